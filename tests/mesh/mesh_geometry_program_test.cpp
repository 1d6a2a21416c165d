// Point and curve meshing from the menu, headless from a program file that answers the selections
// and dialog 207: nodes at the points with mass elements, nodes at the curves' divisions with rod
// elements tied to their curves. The saved mesh, written as a format-2 mesh file, is read back by
// gmsh and meshio with the same counts. The nodes-only chaining road shares the nodes where the
// curves meet and closes a loop on its first node.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_geom_cmds.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kMeshGeometryProgramSquare = R"(title "Geometry mesh"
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

const char* kMeshGeometryProgram = R"($ geometry mesh
{SGP}<@11701>1<@11702>4<OK><@19507>2<@14002><ON><OK>
{SGU}<@11701>1<@11702>4<OK><@19507>1<@14002><ON><OK>
{FS}
#ECHO(geometry mesh done)
)";

using Mesh = MeshSnapshot;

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
    ASSERT_EQ(BuildModelFromText(kMeshGeometryProgramSquare, dir.File("square.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << kMeshGeometryProgram;
    const TarkoRun run = RunTarko(dir.path, {"square.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("geometry mesh done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("square.mod").c_str(), &s));
    const Mesh m = MeshTest_Read();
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
    MeshTest_Shell("gmsh " + msh + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                       "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'line'), "
                       "sum(len(c.data) for c in m.cells if c.type == 'vertex'))\"");
    // meshio may print a blank line before its answer.
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "22 14 4\n") << "gmsh's copy read by meshio";
}

// An elliptic cylinder (half axes 12 and 4) that gmsh's OpenCASCADE kernel wrote as a STEP file,
// its curves given 12 elements spaced by length through Size Along Curve and meshed with rods:
// the ellipses' elements are of one length. The engine's fraction of an imported ellipse runs
// with its angle: nodes spaced by that fraction lie three times closer at the ends of the long
// axis than at the ends of the short one, so the length spacing must convert it.
TEST(GeometryMeshProgram, ImportedEllipseSizedByLengthGetsEvenElements)
{
    TempFolder dir;
    std::ofstream(dir.File("ellipse.py")) << R"(import sys, gmsh
gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
occ = gmsh.model.occ
occ.extrude([(2, occ.addPlaneSurface([occ.addCurveLoop([occ.addEllipse(0, 0, 0, 12, 4)])]))], 0, 0, 5)
occ.synchronize()
gmsh.write(sys.argv[1])
gmsh.finalize()
)";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {"ellipse.py", dir.File("ellipse.step")}).status, 0);
    ASSERT_EQ(BuildModelFromText(kMeshGeometryProgramSquare, dir.File("e.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << "{FIG}ellipse.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                           "#OPT(N)\n"
                                           "{SMU}<@11701>5<@11702>99<OK><@14001><ON><@11401>12<@14302><ON><OK>\n"
                                           "{SGU}<@11701>5<@11702>99<OK><@19507>1<@14002><ON><OK>\n"
                                           "{FS}\n#ECHO(ellipse done)\n";
    const TarkoRun run = RunTarko(dir.path, {"e.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ellipse done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("e.mod").c_str(), &s));
    const Mesh m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // Element lengths along the ellipses (z 0 and z 5, each read in as halves), by the curve.
    std::map<int32_t, std::vector<double>> lengths;
    for (const auto& [id, e] : m.elements) {
        if (e.topology != TOPO_LINE2) continue;
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]);
        if (std::fabs(a.z - b.z) > 1e-6) continue;  // the seam line
        lengths[e.attachTo].push_back(std::hypot(std::hypot(b.x - a.x, b.y - a.y), b.z - a.z));
    }
    ASSERT_EQ(lengths.size(), 4u) << run.out;
    for (const auto& [curve, l] : lengths) {
        ASSERT_EQ(l.size(), 12u) << "curve " << curve;
        const auto [least, most] = std::minmax_element(l.begin(), l.end());
        // Equal arcs: their chords differ by 4 % where the tips curve more (by the angle, 3 times).
        EXPECT_LT(*most / *least, 1.1) << "curve " << curve << ": " << *least << " to " << *most;
    }
}

}  // namespace

namespace {

// In-process runs of the curve command on a model built from the same square.
class CurveCommandTest : public ::testing::Test {
protected:
    TempFolder dir;
    void SetUp() override
    {
        const std::string text = std::string(kMeshGeometryProgramSquare) + "property 3 BEAM 1 0.01\n";
        ASSERT_EQ(BuildModelFromText(text, dir.File("c.mod")), "");
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(dir.File("c.mod").c_str(), &s));
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
    }
    static int32_t List(std::initializer_list<int32_t> curves)
    {
        Db_DeleteSet(DBT_ID_BITS, 5);
        for (int32_t c : curves) IdList_Add(DBT_ID_BITS, 5, c);
        return 5;
    }
    static std::vector<int32_t> Order(int32_t set)
    {
        std::vector<int32_t> nodes;
        IdOrderEntryRecord r;
        for (int32_t key = 1;; key++) {
            int32_t k = key;
            if (!Db_Read(k, &r, set)) break;
            nodes.push_back(r.entity);
        }
        return nodes;
    }
};

TEST_F(CurveCommandTest, ChainingSharesMeetingNodesAndClosesTheLoop)
{
    ASSERT_TRUE(Mesh_CurvesCmd(0, DBT_ID_RANGES, List({1, 2, 3, 4}), 7, 0));
    const Mesh m = MeshTest_Read();
    EXPECT_TRUE(m.elements.empty());
    // 5 + 4 + 4 + 1 nodes: each later curve starts on the last node, the last ends on the first,
    // which the order lists again to close the loop.
    EXPECT_EQ(m.nodes.size(), 14u);
    EXPECT_EQ(Order(7).size(), 15u);
    EXPECT_EQ(Order(7).back(), Order(7).front());
    const NodeRecord& first = m.nodes.at(Order(7).front());
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
}

TEST_F(CurveCommandTest, ChainingTurnsTheFirstCurveTowardsTheSecond)
{
    // Curve 1 runs 1 -> 2 and curve 4 runs 4 -> 1: the chain walks 2 -> 1 -> 4.
    ASSERT_TRUE(Mesh_CurvesCmd(0, DBT_ID_RANGES, List({1, 4}), 7, 0));
    const std::vector<int32_t> order = Order(7);
    ASSERT_EQ(order.size(), 5u + 2);
    const Mesh m = MeshTest_Read();
    EXPECT_EQ(m.nodes.at(order.front()).x, 10);
    EXPECT_EQ(m.nodes.at(order[4]).x, 0);
    EXPECT_EQ(m.nodes.at(order[4]).y, 0);
    EXPECT_EQ(m.nodes.at(order.back()).y, 10);
}

TEST_F(CurveCommandTest, CurveAttributesGiveOffsetsReleasesAndDirection)
{
    CurveRecord c;
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &c));
    c.meshProperty = 3;
    c.meshOrient[2] = 1;
    c.meshOffsetA[0] = 1;
    c.meshOffsetB[0] = 3;
    c.offsetMode = 0;
    c.orientMode = 2;  // elements run against the curve
    c.releaseA[5] = 1;
    c.releaseB[4] = 1;
    ASSERT_TRUE(Db_Write(key, &c));
    // Without attributes on every curve the automation refuses.
    EXPECT_EQ(MeshCurve(List({1, 2})), 0);
    EXPECT_EQ(MeshCurve(List({1})), -1);
    const Mesh m = MeshTest_Read();
    ASSERT_EQ(m.elements.size(), 4u);
    int32_t withEndARelease = 0, withEndBRelease = 0;
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(e.property, 3);
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]);
        EXPECT_GT(a.x, b.x) << "reversed direction";
        EXPECT_NEAR(e.offsetA[0], 1 + 2 * a.x / 10, 1e-6);
        EXPECT_NEAR(e.offsetB[0], 1 + 2 * b.x / 10, 1e-6);
        EXPECT_EQ(e.orient[2], 1);
        // The curve's end-A releases sit at end B of the element at the curve's start.
        if (e.releaseB[5] != 0) {
            EXPECT_EQ(b.x, 0);
            withEndBRelease++;
        }
        if (e.releaseA[4] != 0) {
            EXPECT_EQ(a.x, 10);
            withEndARelease++;
        }
    }
    EXPECT_EQ(withEndARelease, 1);
    EXPECT_EQ(withEndBRelease, 1);
}

}  // namespace
