// Mesh smoothing: the 3x3 patch with a displaced centre, a single quadrilateral (nothing moves),
// midside nodes put back on their edges, a move that would invert an element or thin a triangle
// patch refused, an inverted triangle of a patch set right, a centre with sixty neighbours, the
// parameter-plane road when the surface cannot be loaded, and a plane round a pole whose means
// would fold the surface's triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/smooth_node_record.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_smooth.h"
#include "tests/support/scratch_model.h"

namespace {

class SmoothTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("smooth", 200); }
    void TearDown() override { CloseScratchModel(); }
    static void Node(int32_t id, double x, double y, double z = 0)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Element(int32_t id, int32_t topology, std::vector<int32_t> nodes, int32_t list = 10)
    {
        ElementRecord e{};
        e.elemType = topology == TOPO_TRIA6 || topology == TOPO_QUAD8 ? ELEM_PLATE_PARABOLIC : ELEM_PLATE;
        e.topology = topology;
        for (size_t i = 0; i < nodes.size(); i++) e.node[i] = nodes[i];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
        ASSERT_TRUE(IdList_Add(DBT_ID_BITS, list, id));
    }
    static NodeRecord At(int32_t id)
    {
        NodeRecord n;
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        return n;
    }
    static bool Smooth(uint8_t method, double tolerance, int32_t iterations, int32_t elementList = 10)
    {
        return Mesh_SmoothCmd(0, elementList, -1, 1, 0, &method, &tolerance, &iterations, 0, nullptr, 0, 0, 1);
    }
    // A 4x4 grid of nodes (IDs 1..16 row by row, spacing 1) with 3x3 quadrilaterals.
    static void Patch()
    {
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) Node(j * 4 + i + 1, i, j);
        int32_t id = 1;
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                const int32_t a = j * 4 + i + 1;
                Element(id++, TOPO_QUAD4, {a, a + 1, a + 5, a + 4});
            }
    }
};

TEST_F(SmoothTest, PatchInteriorNodesGoToTheMeanOfTheirEdgeNeighbours)
{
    Patch();
    Node(6, 1.4, 1.3);  // an interior node displaced
    ASSERT_TRUE(Smooth(1, 1e-9, 200));
    // Converged: each interior node is the mean of its four edge neighbours, the grid again.
    const int32_t interior[] = {6, 7, 10, 11};
    for (int32_t id : interior) {
        const NodeRecord n = At(id);
        EXPECT_NEAR(n.x, (id - 1) % 4, 1e-6) << id;
        EXPECT_NEAR(n.y, (id - 1) / 4, 1e-6) << id;
    }
    for (int32_t id = 1; id <= 16; id++) {
        if (id == 6 || id == 7 || id == 10 || id == 11) continue;
        EXPECT_EQ(At(id).x, (id - 1) % 4) << id;
        EXPECT_EQ(At(id).y, (id - 1) / 4) << id;
    }
    EXPECT_NE(LastLine().find("Completed in"), std::string::npos) << LastLine();
    // The working records are gone.
    EXPECT_TRUE(Id_IsNone(Db_NextId(0, DBT_SMOOTH_NODE, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1)));
}

TEST_F(SmoothTest, OnePassMovesFromThePositionsBeforeThePass)
{
    Patch();
    Node(6, 1.4, 1.3);
    ASSERT_TRUE(Smooth(1, 0.0, 1));
    // Node 6's neighbours 2, 5, 7, 10 had not moved: its new place is their mean.
    EXPECT_NEAR(At(6).x, 1.0, 1e-12);
    EXPECT_NEAR(At(6).y, 1.0, 1e-12);
    // Node 7 saw node 6 at (1.4, 1.3): mean of (3,1), (2,0), (2,2), (1.4,1.3).
    EXPECT_NEAR(At(7).x, (3 + 2 + 2 + 1.4) / 4, 1e-12);
    EXPECT_NEAR(At(7).y, (1 + 0 + 2 + 1.3) / 4, 1e-12);
    EXPECT_NE(LastLine().find("Stopped after 1 passes"), std::string::npos) << LastLine();
}

TEST_F(SmoothTest, CentroidalMovesTheDisplacedNodeBack)
{
    Patch();
    Node(6, 1.4, 1.3);
    ASSERT_TRUE(Smooth(0, 1e-9, 200));
    EXPECT_LT(std::hypot(At(6).x - 1, At(6).y - 1), 0.05);
}

TEST_F(SmoothTest, SingleQuadNothingMoves)
{
    Node(1, 0, 0);
    Node(2, 2, 0);
    Node(3, 2, 1);
    Node(4, 0.3, 1.4);
    Element(1, TOPO_QUAD4, {1, 2, 3, 4});
    ASSERT_TRUE(Smooth(1, 0.001, 10));
    EXPECT_EQ(At(4).x, 0.3);
    EXPECT_NE(LastLine().find("in 1 passes"), std::string::npos) << LastLine();
}

TEST_F(SmoothTest, MidsideNodesReturnToTheirStraightEdges)
{
    // Two Tria6 over a square, every midside node off its edge; no corner is free to move.
    Node(1, 0, 0);
    Node(2, 2, 0);
    Node(3, 2, 2);
    Node(4, 0, 2);
    Node(5, 1, -0.3);  // 1-2
    Node(6, 2.2, 1);   // 2-3
    Node(7, 1, 1.2);   // 3-1 (shared diagonal)
    Node(8, 1, 2.1);   // 3-4
    Node(9, -0.1, 1);  // 4-1
    Element(1, TOPO_TRIA6, {1, 2, 3, 0, 5, 6, 7});
    Element(2, TOPO_TRIA6, {1, 3, 4, 0, 7, 8, 9});
    ASSERT_TRUE(Smooth(1, 0.001, 10));
    EXPECT_NEAR(At(7).x, 1, 1e-12);
    EXPECT_NEAR(At(7).y, 1, 1e-12);
    // Only corner nodes are fixed by the free edges: the outer midsides go back on their edges too.
    EXPECT_NEAR(At(5).y, 0, 1e-12);
    EXPECT_NEAR(At(6).x, 2, 1e-12);
    EXPECT_EQ(At(1).x, 0);
}

TEST_F(SmoothTest, MoveThatWouldInvertAnElementIsRefused)
{
    // An L-shaped fan around node 7 at (0.5, 0.5): the mean of the outline lies outside the L.
    const double outline[6][2] = {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}};
    for (int i = 0; i < 6; i++) Node(i + 1, outline[i][0], outline[i][1]);
    Node(7, 0.5, 0.5);
    for (int i = 0; i < 6; i++) Element(i + 1, TOPO_TRIA3, {i + 1, (i + 1) % 6 + 1, 7});
    ASSERT_TRUE(Smooth(1, 0.001, 5));
    for (int i = 0; i < 6; i++) {
        const NodeRecord a = At(i + 1), b = At((i + 1) % 6 + 1), c = At(7);
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "element " << i + 1;
    }
}

TEST_F(SmoothTest, MoveThatMakesTheSmallestAngleOfATrianglePatchWorseIsRefused)
{
    // Fans whose centre would go to the mean of the rim, where the patch's smallest angle would
    // be smaller than it is now: a rim with one short edge (9.1 degrees to 7.1), and a fan just
    // above the angle a patch may keep (33.6 degrees to 30.8).
    struct Case {
        std::vector<std::pair<double, double>> rim;
        double x, y;
    } cases[] = {
        {{{0, -1}, {0.2, -1}, {5, 0}, {0, 5}, {-5, 0}}, 0.1, -0.2},
        {{{1.4, 0}, {0.4, 1.1}, {-0.3, 0.6}, {-1.2, 0}, {-0.2, -0.7}, {0.4, -1.3}}, 0.14, -0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rim.size());
        Db_DeleteSet(DBT_ID_BITS, 10);
        const int32_t n = static_cast<int32_t>(c.rim.size());
        for (int32_t i = 0; i < n; i++) Node(i + 1, c.rim[i].first, c.rim[i].second);
        Node(n + 1, c.x, c.y);
        for (int32_t i = 0; i < n; i++) Element(i + 1, TOPO_TRIA3, {i + 1, (i + 1) % n + 1, n + 1});
        ASSERT_TRUE(Smooth(1, 0.0, 1));
        EXPECT_EQ(At(n + 1).x, c.x);
        EXPECT_EQ(At(n + 1).y, c.y);
    }
}

TEST_F(SmoothTest, InvertedTriangleOfAPatchIsSetRight)
{
    // A hexagon fan whose centre lies just outside the bottom rim edge: that triangle is turned
    // over, the other five are sound, and the move to the mean of the rim sets it right.
    for (int i = 0; i < 6; i++) Node(i + 1, std::cos(i * M_PI / 3), std::sin(i * M_PI / 3));
    Node(7, 0, -0.9);
    for (int i = 0; i < 6; i++) Element(i + 1, TOPO_TRIA3, {i + 1, (i + 1) % 6 + 1, 7});
    ASSERT_TRUE(Smooth(1, 0.0, 1));
    EXPECT_NEAR(At(7).x, 0, 1e-12);
    EXPECT_NEAR(At(7).y, 0, 1e-12);
}

TEST_F(SmoothTest, FanOfSixtyTrianglesMovesItsCentreToTheMeanOfTheRim)
{
    // A centre node with sixty neighbours, more than a fixed-size neighbour table could hold.
    constexpr int32_t RIM = 60;
    const double PI = 3.14159265358979323846;
    for (int32_t k = 0; k < RIM; k++) Node(k + 1, std::cos(2 * PI * k / RIM), std::sin(2 * PI * k / RIM));
    Node(RIM + 1, 0.3, -0.2);
    for (int32_t k = 0; k < RIM; k++) Element(k + 1, TOPO_TRIA3, {k + 1, (k + 1) % RIM + 1, RIM + 1});
    ASSERT_TRUE(Smooth(1, 1e-12, 5));
    EXPECT_NEAR(At(RIM + 1).x, 0, 1e-12);
    EXPECT_NEAR(At(RIM + 1).y, 0, 1e-12);
    EXPECT_EQ(At(1).x, 1.0);
}

TEST_F(SmoothTest, ParameterPlaneWithoutASurfaceRestoresTheNodes)
{
    Patch();
    Node(6, 1.4, 1.3, 5.0);
    for (int32_t id = 1; id <= 16; id++) {
        PointListRecord p{};
        p.x = ((id - 1) % 4) / 3.0;
        p.y = ((id - 1) / 4) / 3.0;
        ASSERT_TRUE(Put(71, 3, id, &p));
    }
    SurfaceRecord surface{};
    uint8_t method = 1;
    double tolerance = 0.001;
    int32_t iterations = 10;
    EXPECT_FALSE(Mesh_SmoothCmd(0, 10, -1, 1, 0, &method, &tolerance, &iterations, 999, &surface, 0, 3, 0));
    EXPECT_EQ(At(6).x, 1.4);
    EXPECT_EQ(At(6).z, 5.0);
    EXPECT_EQ(At(1).z, 0.0);
}

}  // namespace

namespace {
// A disc's polar plane: x the angle, y the distance from the centre, where the line y = 0 is one
// point (a pole of the plane).
bool PolarPoint(const void*, double x, double y, double point[3])
{
    point[0] = y * std::cos(x);
    point[1] = y * std::sin(x);
    point[2] = 0;
    return true;
}
}  // namespace

TEST_F(SmoothTest, PlaneMovesThatFoldTheSurfaceAreRefused)
{
    // A unit disc in its polar plane: the pole (its plane angle the mean of its neighbours'), four
    // rim nodes and the rim's start again at 2 pi (the seam), all fixed, and a free node just off
    // the pole at 200 degrees. Every triangle turns counter-clockwise on the disc; in the plane
    // some turn either way. The mean of the free node's plane neighbours lies at 144 degrees, 0.8
    // out, across the edges from the pole to the rim's start and between the rim nodes at 90 and
    // 180 degrees: a move there that the plane allows folds the disc.
    const double pi = std::acos(-1.0);
    const double plane[7][2] = {{pi, 0},      {0, 1},          {pi / 2, 1},           {pi, 1},
                                {1.5 * pi, 1}, {2 * pi, 1}, {200 * pi / 180, 0.05}};
    for (int32_t i = 0; i < 7; i++) Node(i + 1, plane[i][0], plane[i][1]);
    const std::vector<std::vector<int32_t>> triangles = {{2, 3, 7}, {3, 4, 7}, {4, 5, 7},
                                                         {5, 1, 7}, {5, 6, 1}, {1, 7, 2}};
    for (size_t k = 0; k < triangles.size(); k++) Element(static_cast<int32_t>(k) + 1, TOPO_TRIA3, triangles[k]);
    for (int32_t id = 1; id <= 6; id++) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 20, id));
    // Twice the area each triangle has on the disc, counter-clockwise positive.
    auto turn = [](const std::vector<int32_t>& t) {
        double p[3][3];
        for (int k = 0; k < 3; k++) {
            const NodeRecord n = At(t[static_cast<size_t>(k)]);
            PolarPoint(nullptr, n.x, n.y, p[k]);
        }
        return (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    };
    for (const std::vector<int32_t>& t : triangles) ASSERT_GT(turn(t), 0);
    SmoothNeighbours nodes;
    Mesh_BuildSmoothingNeighbours(10, 1, &nodes, nullptr);
    const SmoothingOptions options{1, 0.0, 5, 20};
    const SmoothSurfacePlane polar{PolarPoint, nullptr, false};
    ASSERT_TRUE(Mesh_SmoothNodes(&options, nodes, 20, 10, 0, &polar));
    for (const std::vector<int32_t>& t : triangles) EXPECT_GT(turn(t), 0) << t[0] << " " << t[1] << " " << t[2];
}
