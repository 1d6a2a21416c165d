// A small CalculiX deck writer and result reader for tests: nodes, solid and shell elements,
// isotropic materials and sections read from the model, plus nodal loads (*CLOAD), face pressures
// (*DLOAD) and supports that the test gives; runs ccx and reads the element volumes and masses,
// node displacements, element stresses and the total reaction on the supports it prints. A test
// tool, not a product feature.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"

struct CcxLoad {
    int32_t node, dof;  // dof 1 to 3
    double value;
};
struct CcxSupport {
    int32_t node, firstDof, lastDof;
};
// A uniform pressure on face 1 to 6 of a solid element (the model's face numbering, which for
// bricks is CalculiX's P1 to P6).
struct CcxPressure {
    int32_t element, face;
    double value;
};

struct CcxResults {
    std::map<int32_t, double> volume, mass;               // per element
    std::map<int32_t, std::vector<double>> displacement;  // per node: ux, uy, uz
    std::vector<std::vector<double>> stress;              // per integration point: sxx, syy, szz, sxy, sxz, syz
    std::vector<double> reactionTotal;                    // fx, fy, fz summed over the supported nodes
    bool ok = false;
    std::string log;  // what ccx printed, for a failed run
};

namespace ccx_detail {

inline std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.14g", v);  // CalculiX reads at most 20 characters a field
    return b;
}

inline bool ElementLine(const ElementRecord& e, std::string* type, std::vector<int32_t>* nodes)
{
    // Tetra10: corners, then the midside nodes of edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4
    static const int32_t TETRA10[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14};
    static const int32_t TETRA[] = {0, 1, 2, 4}, WEDGE[] = {0, 1, 2, 4, 5, 6}, BRICK[] = {0, 1, 2, 3, 4, 5, 6, 7},
                         QUAD[] = {0, 1, 2, 3}, TRIA[] = {0, 1, 2},
                         // CalculiX puts the top edges' midside nodes before the vertical edges'
        BRICK20[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 12, 13, 14, 15};
    const int32_t* slots = nullptr;
    size_t n = 0;
    switch (e.topology) {
    case TOPO_TETRA4:
        *type = "C3D4";
        slots = TETRA;
        n = 4;
        break;
    case TOPO_TETRA10:
        *type = "C3D10";
        slots = TETRA10;
        n = 10;
        break;
    case TOPO_WEDGE6:
        *type = "C3D6";
        slots = WEDGE;
        n = 6;
        break;
    case TOPO_BRICK8:
        *type = "C3D8";
        slots = BRICK;
        n = 8;
        break;
    case TOPO_BRICK20:
        *type = "C3D20";
        slots = BRICK20;
        n = 20;
        break;
    case TOPO_QUAD4:
        *type = "S4";
        slots = QUAD;
        n = 4;
        break;
    case TOPO_TRIA3:
        *type = "S3";
        slots = TRIA;
        n = 3;
        break;
    default: return false;
    }
    nodes->clear();
    for (size_t k = 0; k < n; ++k) nodes->push_back(e.node[slots[k]]);
    return true;
}

}  // namespace ccx_detail

// Writes <dir>/<name>.inp from the model's nodes, elements, properties and materials, the loads and
// supports given, and the output requests (element volume and mass, displacements, stresses).
inline bool Ccx_WriteDeck(const std::string& dir, const std::string& name, const std::vector<CcxLoad>& loads,
                          const std::vector<CcxSupport>& supports, const std::vector<CcxPressure>& pressures = {})
{
    using ccx_detail::Num;
    std::ostringstream out;
    out << "*NODE, NSET=NALL\n";
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) return false;
        out << id << ", " << Num(n.x) << ", " << Num(n.y) << ", " << Num(n.z) << "\n";
    }
    // (property, element type) -> element lines
    std::map<std::pair<int32_t, std::string>, std::vector<std::string>> groups;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) return false;
        std::string type;
        std::vector<int32_t> nodes;
        if (!ccx_detail::ElementLine(e, &type, &nodes)) return false;
        std::ostringstream line;
        line << id;
        for (size_t k = 0; k < nodes.size(); ++k)
            line << (k == 15 ? ",\n" : ", ") << nodes[k];  // at most 16 entries a line
        groups[{e.property, type}].push_back(line.str());
    }
    std::map<int32_t, std::string> sectionOf;  // property -> element type of its section
    for (auto& [key, lines] : groups) {
        out << "*ELEMENT, TYPE=" << key.second << ", ELSET=P" << key.first << "\n";
        for (auto& l : lines) out << l << "\n";
        sectionOf[key.first] = key.second;
    }
    out << "*ELSET, ELSET=EALL\n";
    for (auto& [prop, type] : sectionOf) out << "P" << prop << "\n";
    std::map<int32_t, bool> materials;
    for (auto& [prop, sectionType] : sectionOf) {
        PropertyRecord p;
        int32_t at = prop;
        if (!Db_Read(at, &p)) return false;
        materials[p.material] = true;
        if (sectionType == "S4" || sectionType == "S3")
            out << "*SHELL SECTION, ELSET=P" << prop << ", MATERIAL=M" << p.material << "\n" << Num(p.value[0]) << "\n";
        else out << "*SOLID SECTION, ELSET=P" << prop << ", MATERIAL=M" << p.material << "\n";
    }
    for (auto& [mat, used] : materials) {
        MaterialRecord m;
        int32_t at = mat;
        if (!Db_Read(at, &m)) return false;
        out << "*MATERIAL, NAME=M" << mat << "\n*ELASTIC\n" << Num(m.value[0]) << ", " << Num(m.value[6]) << "\n";
        out << "*DENSITY\n" << Num(m.value[49]) << "\n";
    }
    if (!supports.empty()) {
        out << "*NSET, NSET=NSUP\n";
        for (const CcxSupport& s : supports) out << s.node << "\n";
    }
    out << "*STEP\n*STATIC\n";
    if (!supports.empty()) {
        out << "*BOUNDARY\n";
        for (const CcxSupport& s : supports) out << s.node << ", " << s.firstDof << ", " << s.lastDof << "\n";
    }
    if (!pressures.empty()) {
        out << "*DLOAD\n";
        for (const CcxPressure& p : pressures) out << p.element << ", P" << p.face << ", " << Num(p.value) << "\n";
    }
    if (!loads.empty()) {
        out << "*CLOAD\n";
        for (const CcxLoad& l : loads) out << l.node << ", " << l.dof << ", " << Num(l.value) << "\n";
    }
    out << "*EL PRINT, ELSET=EALL\nEVOL\n*EL PRINT, ELSET=EALL\nEMAS\n*NODE PRINT, NSET=NALL\nU\n"
           "*EL PRINT, ELSET=EALL\nS\n";
    if (!supports.empty()) out << "*NODE PRINT, NSET=NSUP, TOTALS=YES\nRF\n";
    out << "*END STEP\n";
    std::ofstream(dir + "/" + name + ".inp") << out.str();
    return true;
}

// Runs ccx on <dir>/<name>.inp and reads the printed results.
inline CcxResults Ccx_Run(const std::string& dir, const std::string& name)
{
    CcxResults r;
    const std::string cmd = "cd '" + dir + "' && ccx " + name + " > " + name + ".log 2>&1";
    const int rc = std::system(cmd.c_str());
    {
        std::ifstream logFile(dir + "/" + name + ".log");
        std::stringstream text;
        text << logFile.rdbuf();
        r.log = text.str();
    }
    if (rc != 0) return r;
    std::ifstream in(dir + "/" + name + ".dat");
    std::string line;
    int32_t section = 0;  // 1 volume, 2 mass, 3 displacement, 4 stress, 5 reactions, 6 their total
    while (std::getline(in, line)) {
        if (line.find(" total force (fx") != std::string::npos) {
            section = 6;
            continue;
        }
        if (line.find(" forces (fx") != std::string::npos) {
            section = 5;
            continue;
        }
        if (section == 6) {
            std::istringstream t(line);
            double x;
            while (t >> x) r.reactionTotal.push_back(x);
            if (!r.reactionTotal.empty()) section = 0;
            continue;
        }
        if (line.find(" volume (element") != std::string::npos) {
            section = 1;
            continue;
        }
        if (line.find(" mass (element") != std::string::npos) {
            section = 2;
            continue;
        }
        if (line.find(" displacements (vx") != std::string::npos) {
            section = 3;
            continue;
        }
        if (line.find(" stresses (elem") != std::string::npos) {
            section = 4;
            continue;
        }
        std::istringstream s(line);
        int32_t id = 0;
        if (!(s >> id)) continue;
        std::vector<double> v;
        double x;
        while (s >> x) v.push_back(x);
        if (section == 1 && !v.empty()) r.volume[id] = v[0];
        else if (section == 2 && !v.empty()) r.mass[id] = v[0];
        else if (section == 3 && v.size() >= 3) r.displacement[id] = {v[0], v[1], v[2]};
        else if (section == 4 && v.size() >= 7) r.stress.push_back({v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    r.ok = true;
    return r;
}
