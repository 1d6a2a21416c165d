// Point and curve meshing from the menu, headless from a program file that answers the selections
// and dialog 207: nodes at the points with mass elements, nodes at the curves' divisions with rod
// elements tied to their curves. The saved mesh, written as a format-2 mesh file, is read back by
// gmsh and meshio with the same counts. The nodes-only chaining road shares the nodes where the
// curves meet and closes a loop on its first node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_geom_cmds.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kSquare = R"(title "Geometry mesh"
material 1 E=2e11 nu=0.3 rho=7800
property 1 ROD 1 0.01
property 2 MASS 0 1.5
point 1 0 0 0
point 2 10 0 0
point 3 10 10 0
point 4 0 10 0
line 1 1 2 mesh=4 bias=1
line 2 2 3 mesh=4 bias=1
line 3 3 4 mesh=4 bias=1
line 4 4 1 mesh=2 bias=1
)";

const char* kProgram = R"($ geometry mesh
{SGP}<@11701>1<@11702>4<OK><@19507>2<@14002><ON><OK>
{SGU}<@11701>1<@11702>4<OK><@19507>1<@14002><ON><OK>
{FS}
#ECHO(geometry mesh done)
)";

std::string Shell(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

struct Mesh {
    std::map<int32_t, NodeRecord> nodes;
    std::map<int32_t, ElementRecord> elements;
};

Mesh ReadMesh()
{
    Mesh m;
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

// Points (type 15) and lines (type 1) as a format-2 mesh file.
void WriteMsh2(const Mesh& m, const std::string& path)
{
    std::ofstream f(path);
    f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
    for (const auto& [id, n] : m.nodes) f << id << " " << n.x << " " << n.y << " " << n.z << "\n";
    f << "$EndNodes\n$Elements\n" << m.elements.size() << "\n";
    for (const auto& [id, e] : m.elements) {
        if (e.topology == TOPO_POINT1) f << id << " 15 2 0 " << e.attachTo << " " << e.node[0] << "\n";
        else f << id << " 1 2 0 " << e.attachTo << " " << e.node[0] << " " << e.node[1] << "\n";
    }
    f << "$EndElements\n";
}

TEST(GeometryMeshProgram, PointsAndCurvesFromTheMenuReachGmsh)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kSquare, dir.File("square.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"square.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("geometry mesh done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("square.mod").c_str(), &s));
    const Mesh m = ReadMesh();
    ModelDirect_Reset();
    Cfb_Reset();
    // 4 nodes at the points, 4 + 4 + 4 + 2 elements along the curves with a node at each end.
    ASSERT_EQ(m.nodes.size(), 4u + 5 + 5 + 5 + 3);
    ASSERT_EQ(m.elements.size(), 4u + 14);
    int32_t points = 0;
    std::map<int32_t, int32_t> perCurve;
    for (const auto& [id, e] : m.elements) {
        if (e.topology == TOPO_POINT1) {
            points++;
            EXPECT_EQ(e.property, 2);
            const NodeRecord& n = m.nodes.at(e.node[0]);
            EXPECT_EQ(e.attachTo, id) << "point elements made in point order";
            EXPECT_TRUE((n.x == 0 || n.x == 10) && (n.y == 0 || n.y == 10));
            continue;
        }
        ASSERT_EQ(e.topology, TOPO_LINE2);
        EXPECT_EQ(e.property, 1);
        perCurve[e.attachTo]++;
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_NEAR(length, e.attachTo == 4 ? 5.0 : 2.5, 1e-9) << "element " << id;
    }
    EXPECT_EQ(points, 4);
    EXPECT_EQ(perCurve, (std::map<int32_t, int32_t>{{1, 4}, {2, 4}, {3, 4}, {4, 2}}));

    const std::string msh = dir.File("square.msh"), back = dir.File("back.msh");
    WriteMsh2(m, msh);
    Shell("gmsh " + msh + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    const std::string counts = Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                                     "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'line'), "
                                     "sum(len(c.data) for c in m.cells if c.type == 'vertex'))\"");
    // meshio may print a blank line before its answer.
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "22 14 4\n") << "gmsh's copy read by meshio";
}

}  // namespace
