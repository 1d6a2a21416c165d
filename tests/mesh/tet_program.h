// A solid tet-meshed as a user would: a program file run on a new solids model makes (or imports)
// the solid, meshes it with Mesh > Geometry > Solids, and the mesh is read back from the saved model.
#pragma once
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

// Runs make (the program lines that give the solid) and then the tet meshing at size, with the
// Solids dialog's controls set by options (before its OK), in dir; the mesh goes to *mesh. An
// empty string, or what went wrong with the run's output.
inline std::string TetProgram_Mesh(const TempFolder& dir, const std::string& make, const std::string& size,
                                   const std::string& options, MeshSnapshot* mesh)
{
    const std::string made =
        BuildModelFromText("title \"Solids\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("m.mod"));
    if (!made.empty()) return made;
    std::ofstream(dir.File("tet.prg")) << "#DELAY(1)\n"
                                       << make << "{~1340}<@10501>" << size << "<OK><@19507>1<@12004><PUSH>" << options
                                       << "<OK><OK>\n{FS}\n#ECHO(tet done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "tet.prg"});
    if (run.status != 0 || run.out.find("tet done") == std::string::npos)
        return "exit " + std::to_string(run.status) + ": " + run.out + run.err;
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(dir.File("m.mod").c_str(), &settings)) return "the meshed model does not open";
    *mesh = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    return "";
}
