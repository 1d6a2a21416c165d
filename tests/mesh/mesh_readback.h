// Reading a meshed model back in the mesh tests: every node and element of the open model, and a
// shell command's output (gmsh, meshio) as text.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"

inline std::string MeshTest_Shell(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

struct MeshSnapshot {
    std::map<int32_t, NodeRecord> nodes;
    std::map<int32_t, ElementRecord> elements;
};

inline MeshSnapshot MeshTest_Read()
{
    MeshSnapshot m;
    for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t key = id;
        Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, &m.nodes[id], sizeof(NodeRecord));
    }
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t key = id;
        Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &m.elements[id], sizeof(ElementRecord));
    }
    return m;
}

// The snapshot's triangles and quadrilaterals as a format-2 mesh file (elementary tag = the
// geometry each element was meshed on); false when the file cannot be written.
inline bool MeshTest_WriteMsh2(const MeshSnapshot& m, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%zu\n", m.nodes.size());
    for (const auto& [id, n] : m.nodes) std::fprintf(f, "%d %.17g %.17g %.17g\n", id, n.x, n.y, n.z);
    size_t count = 0;
    for (const auto& [id, e] : m.elements) count += e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4;
    std::fprintf(f, "$EndNodes\n$Elements\n%zu\n", count);
    for (const auto& [id, e] : m.elements) {
        if (e.topology == TOPO_TRIA3)
            std::fprintf(f, "%d 2 2 0 %d %d %d %d\n", id, e.attachTo, e.node[0], e.node[1], e.node[2]);
        else if (e.topology == TOPO_QUAD4)
            std::fprintf(f, "%d 3 2 0 %d %d %d %d %d\n", id, e.attachTo, e.node[0], e.node[1], e.node[2], e.node[3]);
    }
    std::fprintf(f, "$EndElements\n");
    return std::fclose(f) == 0;
}

// One figure of meshqa's line (for example "min_angle"); NaN when absent.
inline double MeshTest_Figure(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=") != std::string::npos ? line.find(" " + key + "=") + 1
                                                                     : (line.rfind(key + "=", 0) == 0 ? 0 : std::string::npos);
    if (at == std::string::npos) return std::nan("");
    return std::atof(line.c_str() + at + key.size() + 1);
}
