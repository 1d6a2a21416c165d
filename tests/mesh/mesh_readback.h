// Reading a meshed model back in the mesh tests: every node and element of the open model, and a
// shell command's output (gmsh, meshio) as text.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    for (int32_t id : Db_Ids(DBT_NODE)) {
        int32_t key = id;
        Db_ReadBytes(DBT_NODE, key, &m.nodes[id], sizeof(NodeRecord));
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        int32_t key = id;
        Db_ReadBytes(DBT_ELEMENT, key, &m.elements[id], sizeof(ElementRecord));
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
    const size_t at = line.find(" " + key + "=") != std::string::npos
                          ? line.find(" " + key + "=") + 1
                          : (line.rfind(key + "=", 0) == 0 ? 0 : std::string::npos);
    if (at == std::string::npos) return std::nan("");
    return std::atof(line.c_str() + at + key.size() + 1);
}

// Our Brick20 slots in gmsh's 20-node order (corners, then edges 0-1, 0-3, 0-4, 1-2, 1-5, 2-3,
// 2-6, 3-7, 4-5, 4-7, 5-6, 6-7); Brick8 as its corners, Wedge6 as gmsh's prism.
inline bool MeshTest_WriteSolidMsh2(const MeshSnapshot& m, const std::string& path)
{
    static const int32_t OUR_EDGES[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                           {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};
    static const int32_t GMSH_EDGES[][2] = {{0, 1}, {0, 3}, {0, 4}, {1, 2}, {1, 5}, {2, 3},
                                            {2, 6}, {3, 7}, {4, 5}, {4, 7}, {5, 6}, {6, 7}};
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%zu\n", m.nodes.size());
    for (const auto& [id, n] : m.nodes) std::fprintf(f, "%d %.17g %.17g %.17g\n", id, n.x, n.y, n.z);
    std::fprintf(f, "$EndNodes\n$Elements\n%zu\n", m.elements.size());
    for (const auto& [id, e] : m.elements) {
        const bool para = e.topology == TOPO_BRICK20;
        if (e.topology == TOPO_WEDGE6) {
            std::fprintf(f, "%d 6 2 1 1 %d %d %d %d %d %d\n", id, e.node[0], e.node[1], e.node[2], e.node[4], e.node[5],
                         e.node[6]);
            continue;
        }
        std::fprintf(f, "%d %d 2 1 1", id, para ? 17 : 5);
        for (int32_t k = 0; k < 8; k++) std::fprintf(f, " %d", e.node[k]);
        if (para)
            for (const auto& g : GMSH_EDGES)
                for (const auto& o : OUR_EDGES)
                    if ((o[1] == g[0] && o[2] == g[1]) || (o[1] == g[1] && o[2] == g[0]))
                        std::fprintf(f, " %d", e.node[o[0]]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "$EndElements\n");
    return std::fclose(f) == 0;
}

// gmsh's own measure of a mesh file (through the script geo it writes): the worst ratio of smallest
// to largest Jacobian determinant over the 3D elements (Plugin AnalyseMeshQuality); -2 when gmsh
// printed none.
inline double MeshTest_GmshWorstJacobianRatio(const std::string& geo, const std::string& msh)
{
    std::ofstream(geo) << "Merge \"" << msh << "\";\n"
                       << "Plugin(AnalyseMeshQuality).JacobianDeterminant = 1;\n"
                       << "Plugin(AnalyseMeshQuality).IGEMeasure = 0;\nPlugin(AnalyseMeshQuality).ICNMeasure = 0;\n"
                       << "Plugin(AnalyseMeshQuality).DimensionOfElements = 3;\nPlugin(AnalyseMeshQuality).Run;\n";
    const std::string out = MeshTest_Shell("gmsh " + geo + " -0 -nopopup -o " + geo + ".msh 2>&1");
    const size_t at = out.find("minJ/maxJ =");
    return at == std::string::npos ? -2 : std::atof(out.c_str() + at + 11);
}
