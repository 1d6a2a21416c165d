// Surfaces meshed from the menu, headless from a program file answering dialog 207: two adjacent
// mapped plates share their common curve's nodes after the merge, every quad keeps the surface's
// orientation, and gmsh and meshio read the saved mesh with the same counts. A three-sided surface
// closes on its apex with triangles; the automation entry meshes a list without a dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_surface_cmd.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Two 10 x 10 plates side by side sharing line 2; a triangle above them on lines 6, 8, 9.
const char* kMeshSurfaceProgramPlates = R"(title "Surface mesh"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
point 1 0 0 0
point 2 10 0 0
point 3 10 10 0
point 4 0 10 0
point 5 20 0 0
point 6 20 10 0
point 7 5 18 0
line 1 1 2 mesh=4 bias=1
line 2 2 3 mesh=4 bias=1
line 3 3 4 mesh=4 bias=1
line 4 4 1 mesh=4 bias=1
line 5 2 5 mesh=4 bias=1
line 6 5 6 mesh=4 bias=1
line 7 6 3 mesh=4 bias=1
line 8 4 3 mesh=4 bias=1
line 9 3 7 mesh=4 bias=1
line 10 7 4 mesh=4 bias=1
surface 1 0 1 2 3 4
surface 2 0 5 6 7 2 rev=0001
surface 3 3 8 9 10 0
)";

const char* kMeshSurfaceProgram = R"($ surface mesh
{SGF}<@11701>1<@11702>2<OK><@19507>1<@14002><ON><@14103><ON><@13002><ON><OK>
{FS}
#ECHO(surface mesh done)
)";

using MeshSurfaceProgramMesh = MeshSnapshot;

// Signed area (z component) of a planar polygon element.
double MeshSurfaceProgramArea(const MeshSurfaceProgramMesh& m, const ElementRecord& e)
{
    const int32_t corners = e.topology == TOPO_QUAD4 ? 4 : 3;
    double a = 0;
    for (int32_t k = 0; k < corners; k++) {
        const NodeRecord &p = m.nodes.at(e.node[k]), &q = m.nodes.at(e.node[(k + 1) % corners]);
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

TEST(SurfaceMeshProgram, AdjacentPlatesShareTheirCurveAfterTheMerge)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kMeshSurfaceProgramPlates, dir.File("plates.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << kMeshSurfaceProgram;
    const TarkoRun run = RunTarko(dir.path, {"plates.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("surface mesh done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plates.mod").c_str(), &s));
    const MeshSurfaceProgramMesh m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // 5 x 5 grid nodes each; the 5 on line 2 merged.
    EXPECT_EQ(m.nodes.size(), 45u);
    ASSERT_EQ(m.elements.size(), 32u);
    double total = 0;
    for (const auto& [id, e] : m.elements) {
        ASSERT_EQ(e.topology, TOPO_QUAD4);
        EXPECT_EQ(e.property, 1);
        EXPECT_TRUE(e.attachTo == 1 || e.attachTo == 2);
        const double a = MeshSurfaceProgramArea(m, e);
        EXPECT_NEAR(a, 6.25, 1e-9) << "element " << id;
        total += a;
    }
    EXPECT_NEAR(total, 200, 1e-9);

    const std::string msh = dir.File("plates.msh"), back = dir.File("back.msh");
    {
        std::ofstream f(msh);
        f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
        for (const auto& [id, n] : m.nodes) f << id << " " << n.x << " " << n.y << " " << n.z << "\n";
        f << "$EndNodes\n$Elements\n" << m.elements.size() << "\n";
        for (const auto& [id, e] : m.elements)
            f << id << " 3 2 0 " << e.attachTo << " " << e.node[0] << " " << e.node[1] << " " << e.node[2] << " "
              << e.node[3] << "\n";
        f << "$EndElements\n";
    }
    MeshTest_Shell("gmsh " + msh + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                       "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'quad'))\"");
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "45 32\n") << "gmsh's copy read by meshio";
}

TEST(SurfaceMeshAutomation, ThreeSidedSurfaceClosesOnItsApex)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kMeshSurfaceProgramPlates, dir.File("tri.mod")), "");
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("tri.mod").c_str(), &s));
    Db_Header()->activeId[DBT_PROPERTY] = 1;
    Db_DeleteSet(DBT_ID_BITS, 1);
    IdList_Add(DBT_ID_BITS, 1, 3);
    EXPECT_EQ(MeshSurface(1, 1), -1);
    const MeshSurfaceProgramMesh m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // Rows of 5, 5, 5, 5 nodes and the apex: 3 rows of quads and one row of triangles.
    EXPECT_EQ(m.nodes.size(), 21u);
    int32_t quads = 0, triangles = 0;
    double total = 0;
    for (const auto& [id, e] : m.elements) {
        (e.topology == TOPO_QUAD4 ? quads : triangles)++;
        const double a = MeshSurfaceProgramArea(m, e);
        EXPECT_NE(a, 0) << "element " << id;
        total += a;
    }
    EXPECT_EQ(quads, 12);
    EXPECT_EQ(triangles, 4);
    // Every element has the same orientation: the signed areas add up to the triangle's area.
    EXPECT_NEAR(std::fabs(total), 40, 1e-6);
}

TEST(SurfaceMeshHardPoints, GridHonoursMovedAndInsertedPoints)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(std::string(kMeshSurfaceProgramPlates) +
                                     "point 8 3.4 2.6 0\npoint 9 0.6 0.5 0\npoint 10 40 40 0\n",
                                 dir.File("hard.mod")),
              "");
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("hard.mod").c_str(), &s));
    Db_Header()->activeId[DBT_PROPERTY] = 1;
    // Point 8 near a free node (moved there), point 9 in a corner element whose nodes are all
    // fixed or too far (split), point 10 off the surface (reported, the others still made).
    HardPointsRecord hard{};
    hard.point[0] = 8;
    hard.point[1] = 9;
    hard.point[2] = 10;
    int32_t key = 1;
    ASSERT_TRUE(Db_Write(key, &hard));
    Db_DeleteSet(DBT_ID_BITS, 1);
    IdList_Add(DBT_ID_BITS, 1, 1);
    EXPECT_EQ(MeshSurface(1, 1), -1);
    const MeshSurfaceProgramMesh m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    auto nodeAt = [&](double x, double y) {
        for (const auto& [id, n] : m.nodes)
            if (std::fabs(n.x - x) < 1e-6 && std::fabs(n.y - y) < 1e-6) return true;
        return false;
    };
    EXPECT_TRUE(nodeAt(3.4, 2.6));
    EXPECT_TRUE(nodeAt(0.6, 0.5));
    EXPECT_FALSE(nodeAt(2.5, 2.5)) << "the node nearest point 8 moved onto it";
    double total = 0;
    for (const auto& [id, e] : m.elements) {
        const double a = MeshSurfaceProgramArea(m, e);
        EXPECT_GT(a, 0) << "element " << id;
        total += a;
    }
    EXPECT_NEAR(total, 100, 1e-9);
    EXPECT_GT(m.elements.size(), 16u);
}

}  // namespace

// A 10 x 5 plate with 4 divisions along its foot and 6 along its top: answering Yes to the free
// mesh question meshes it through its edges (dialog 175 follows), each edge keeping its own
// divisions; No meshes a grid whose opposite divisions were made equal.
TEST(SurfaceMeshProgram, UnequalSidesMeshedThroughTheirEdgesOrAsAnEqualisedGrid)
{
    const char* plate = R"(title "Unequal"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
point 1 0 0 0
point 2 10 0 0
point 3 10 5 0
point 4 0 5 0
line 1 1 2 mesh=4 bias=1
line 2 2 3 mesh=3 bias=1
line 3 3 4 mesh=6 bias=1
line 4 4 1 mesh=3 bias=1
surface 1 0 1 2 3 4
)";
    struct Case {
        const char* answers;
        bool edges;
    };
    const Case cases[] = {
        {"#OPT(Y)<@19507>1<OK>", true},
        {"#OPT(N)<@19507>1<@14002><ON><@14103><ON><OK>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(plate, dir.File("plate.mod")), "");
        std::ofstream(dir.File("mesh.prg"))
            << "$ unequal\n{SGF}<@11701>1<@11702>1<OK>" << c.answers << "\n{FS}\n#ECHO(unequal done)\n";
        const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "mesh.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("unequal done"), std::string::npos) << run.out;
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
        const MeshSurfaceProgramMesh m = MeshTest_Read();
        ModelDirect_Reset();
        Cfb_Reset();
        ASSERT_FALSE(m.elements.empty());
        int32_t foot = 0, top = 0;
        for (const auto& [id, n] : m.nodes) {
            foot += std::fabs(n.y) < 1e-9;
            top += std::fabs(n.y - 5) < 1e-9;
        }
        if (c.edges) {
            EXPECT_EQ(foot, 5);
            EXPECT_EQ(top, 7);
        } else {
            EXPECT_EQ(foot, top) << "opposite sides equalised for the grid";
            EXPECT_EQ(m.elements.size(), static_cast<size_t>((foot - 1) * 3));
        }
        double total = 0;
        for (const auto& [id, e] : m.elements) {
            const double a = MeshSurfaceProgramArea(m, e);
            EXPECT_GT(a, 0) << "element " << id << " turned over";
            total += a;
        }
        EXPECT_NEAR(total, 50, 1e-6);
    }
}
