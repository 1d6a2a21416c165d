// The volume of a first-engine body as gmsh sees it: the body written as a part, turned into a
// boundary representation and read by gmsh's Python module, which reports its volumes' masses.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "solids/part_import.h"

// Whether /usr/bin/python3 has the gmsh module.
inline bool GmshAvailable() { return std::system("/usr/bin/python3 -c 'import gmsh' > /dev/null 2>&1") == 0; }

// The summed volume of the body's solids as gmsh measures them (their number in *volumes), working
// in folder; -1 with *why set when a step fails.
inline double GmshBodyVolume(int32_t body, const std::string& folder, std::string* why, int32_t* volumes = nullptr)
{
    const std::string part = folder + "/body.x_t", brep = folder + "/body.brep";
    if (!Xlate_WriteBodies(part.c_str(), &body, 1, 0.0)) return *why = "part not written", -1.0;
    OccFile_Start();
    std::string data, text;
    const bool read =
        OccFile_ReadPart(part.c_str(), &data) == OCC_FILE_OK && Occ_ContainerToBrep(data.data(), data.size(), &text);
    OccFile_Stop();
    if (!read) return *why = "part not read back", -1.0;
    std::ofstream(brep, std::ios::binary) << text;
    const std::string py = "/usr/bin/python3 -c \"import gmsh\n"
                           "gmsh.initialize(); gmsh.option.setNumber('General.Terminal', 0)\n"
                           "gmsh.model.occ.importShapes('" +
                           brep +
                           "'); gmsh.model.occ.synchronize()\n"
                           "v = gmsh.model.getEntities(3)\n"
                           "print(len(v), repr(sum(gmsh.model.occ.getMass(3, t) for d, t in v)))\"";
    FILE* f = popen(py.c_str(), "r");
    if (f == nullptr) return *why = "python not started", -1.0;
    char buf[256] = "";
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    buf[n] = '\0';
    if (pclose(f) != 0) return *why = buf, -1.0;
    char* rest = nullptr;
    const long count = std::strtol(buf, &rest, 10);
    if (volumes != nullptr) *volumes = static_cast<int32_t>(count);
    *why = buf;
    return std::atof(rest);
}
