// Regular meshes between corners: node counts for every corner count in the three coordinate
// systems, arcs that follow a cylindrical system (a quarter circle, a range across the angle's
// wrap in either direction, a full circle from coincident corners), coincident corners refused,
// elements on regularly numbered nodes, and the three-corner mesh with its apex row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_between_internal.h"
#include "tests/support/scratch_model.h"

namespace {

class BetweenTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("between", 100); }
    void TearDown() override
    {
        Mesh_SetBetweenClockwise(false);
        Core_ResetSettings();
        CloseScratchModel();
    }
    // The request starts zeroed, so corners, corner nodes and increments that a test leaves alone
    // stay 0. A bias of 1 in each direction means equal spacing.
    static BetweenRequest Request(int32_t mode, int32_t shape, int32_t corners, int32_t n1, int32_t n2, int32_t n3)
    {
        BetweenRequest r{};
        r.mode = mode;
        r.shape = shape;
        r.right = 1;
        r.corners = corners;
        r.n[0] = n1;
        r.n[1] = n2;
        r.n[2] = n3;
        r.bias[0] = r.bias[1] = r.bias[2] = 1.0;
        return r;
    }
    static void Corner(BetweenRequest* r, int32_t g, double x, double y, double z)
    {
        // The first index is the axis, the second the corner.
        r->coord[0][g] = x;
        r->coord[1][g] = y;
        r->coord[2][g] = z;
    }
    static int32_t Count(int32_t type)
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1))
            n++;
        return n;
    }
    std::vector<NodeRecord> AllNodes()
    {
        // Nodes come back in rising id order. Tests that index the result, such as nodes[6] for
        // the middle of 13, depend on ids following the position along the line.
        std::vector<NodeRecord> out;
        for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
            NodeRecord n;
            EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
            out.push_back(n);
        }
        return out;
    }
};

// Corners of a brick away from the axes of the built-in systems, in the brick order.
constexpr double BRICK[8][3] = {{3, 1, 1}, {4, 1, 1}, {4, 2, 1}, {3, 2, 1}, {3, 1, 2}, {4, 1, 2}, {4, 2, 2}, {3, 2, 2}};

struct CountCase {
    const char* what;
    int32_t corners, shape;
    std::vector<int32_t> given;  // brick slots used as the given corners
    int32_t nodes;
};

TEST_F(BetweenTest, EveryCornerCountMakesItsNodesInEverySystem)
{
    // A direction that shrinks to a point loses its last row and gains one apex node. With 4 nodes
    // a side, three corners give 3 * 4 + 1 = 13; 4T stacks three such layers and a tip, 13 * 3 + 1
    // = 40; five corners give 16 * 3 + 1 = 49, and six give 13 * 4 = 52.
    const std::vector<CountCase> cases = {
        {"2 corners", 2, 0, {0, 1}, 4},
        {"3 corners", 3, 4, {0, 1, 3}, (4 - 1) * 4 + 1},
        {"4 corners", 4, 4, {0, 1, 2, 3}, 4 * 4},
        {"4T", 4, 8, {0, 1, 3, 4}, ((4 - 1) * 4 + 1) * (4 - 1) + 1},
        {"5 corners", 5, 8, {0, 1, 2, 3, 4}, 4 * 4 * (4 - 1) + 1},
        {"6 corners", 6, 8, {0, 1, 3, 4, 5, 7}, ((4 - 1) * 4 + 1) * 4},
        {"8 corners", 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 4 * 4 * 4},
    };
    for (int32_t csys = 0; csys <= 2; csys++)
        for (const CountCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in system " + std::to_string(csys));
            // Without a new model the nodes of the previous case would be added to the count.
            TearDown();
            SetUp();
            // The active system is kept in the model header, so it is set after SetUp has opened
            // the new model.
            Db_Header()->activeId[DBT_CSYS] = csys;
            // Directions a case doesn't have get 0 nodes: the second for two corners, the third
            // unless the shape is 8. The shape is also what tells the flat four-corner case from
            // 4T.
            BetweenRequest r =
                Request(BETWEEN_NODES, c.shape, c.corners, 4, c.corners > 2 ? 4 : 0, c.shape == 8 ? 4 : 0);
            for (size_t g = 0; g < c.given.size(); g++)
                Corner(&r, static_cast<int32_t>(g), BRICK[c.given[g]][0], BRICK[c.given[g]][1], BRICK[c.given[g]][2]);
            // The count worked out beforehand and the count of stored nodes are checked
            // separately, as they must agree.
            EXPECT_EQ(Mesh_BetweenExpectedNodes(r), c.nodes);
            ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
            EXPECT_EQ(Count(DBT_NODE), c.nodes);
            // Nodes stay inside the corners' box in the rectangular system.
            if (csys == 0)
                for (const NodeRecord& n : AllNodes()) {
                    // The other systems are left out because their paths between corners can curve
                    // outside the box.
                    EXPECT_GE(n.x, 3 - 1e-9);
                    EXPECT_LE(n.x, 4 + 1e-9);
                }
        }
}

TEST_F(BetweenTest, CylindricalSystemPlacesNodesOnArcs)
{
    struct ArcCase {
        const char* what;
        double from, to;  // degrees
        bool clockwise;
        double middle;  // expected angle of the middle node, degrees
    };
    // The middle is half the sweep from the start. From 170 to -170 the forward sweep is 20
    // degrees, giving 180, and the clockwise one 340, giving 170 - 170 = 0. Equal corners sweep a
    // whole turn: 30 + 180 = 210, or 30 - 180 = -150, which is the same point.
    const std::vector<ArcCase> cases = {
        {"quarter circle", 0, 90, false, 45},
        {"across the wrap", 170, -170, false, 180},
        {"across the wrap the other way", 170, -170, true, 0},
        {"full circle from coincident corners", 30, 30, false, 210},
        {"full circle clockwise", 30, 30, true, -150},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // TearDown clears this setting, so it must be made after the restart.
        Mesh_SetBetweenClockwise(c.clockwise);
        Db_Header()->activeId[DBT_CSYS] = 1;
        // An odd count puts a node at the exact middle: 13 nodes have 12 intervals, and nodes[6]
        // ends the sixth.
        BetweenRequest r = Request(BETWEEN_NODES, 0, 2, 13, 0, 0);
        const double d = M_PI / 180.0;
        Corner(&r, 0, 2 * std::cos(c.from * d), 2 * std::sin(c.from * d), 0.5);
        Corner(&r, 1, 2 * std::cos(c.to * d), 2 * std::sin(c.to * d), 0.5);
        ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
        const std::vector<NodeRecord> nodes = AllNodes();
        ASSERT_EQ(nodes.size(), 13u);
        for (const NodeRecord& n : nodes) {
            // A constant radius tells an arc from a chord; the middle of a straight line across
            // the quarter circle would be only 1.41 from the axis.
            EXPECT_NEAR(std::hypot(n.x, n.y), 2.0, 1e-9);
            EXPECT_NEAR(n.z, 0.5, 1e-12);
        }
        EXPECT_NEAR(nodes[6].x, 2 * std::cos(c.middle * d), 1e-9);
        EXPECT_NEAR(nodes[6].y, 2 * std::sin(c.middle * d), 1e-9);
        // The last node must land on the second corner. For a full circle that is also the first
        // node's place, and both are kept, so the count is still 13.
        EXPECT_NEAR(nodes[12].x, 2 * std::cos(c.to * d), 1e-9);
        EXPECT_NEAR(nodes[12].y, 2 * std::sin(c.to * d), 1e-9);
    }
}

TEST_F(BetweenTest, CoincidentCornersInARectangularSystemMakeNothing)
{
    BetweenRequest r = Request(BETWEEN_BOTH, TOPO_QUAD4, 4, 3, 3, 0);
    Corner(&r, 0, 0, 0, 0);
    Corner(&r, 1, 1, 0, 0);
    // Corners 1 and 2 share a location, so one side has no length. Here that is refused, whereas
    // in the cylindrical system two equal corners mean a full turn.
    Corner(&r, 2, 1, 0, 0);
    Corner(&r, 3, 0, 1, 0);
    // The refusal must come before anything is stored, which the two zero counts confirm.
    EXPECT_FALSE(Mesh_BetweenGenerate(0, &r, 0));
    EXPECT_EQ(Count(DBT_NODE), 0);
    EXPECT_EQ(Count(DBT_ELEMENT), 0);
}

TEST_F(BetweenTest, TriangleRegionEndsInAnApexRowAndBiasFollowsTheOneSidedRule)
{
    BetweenRequest r = Request(BETWEEN_BOTH, TOPO_QUAD4, 3, 5, 5, 0);
    Corner(&r, 0, 0, 0, 0);
    Corner(&r, 1, 4, 0, 0);
    Corner(&r, 2, 0, 4, 0);
    ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
    // Four rows of 5 nodes and one apex node make 21. Three strips of 4 elements lie between the
    // full rows, and 4 more close the last row to the apex.
    EXPECT_EQ(Count(DBT_NODE), 21);
    EXPECT_EQ(Count(DBT_ELEMENT), 3 * 4 + 4);

    // The restart leaves only the five nodes of the biased line for AllNodes to return.
    TearDown();
    SetUp();
    // Bias 2 over 4 intervals: the last interval twice the first.
    BetweenRequest b = Request(BETWEEN_NODES, 0, 2, 5, 0, 0);
    b.bias[0] = 2.0;
    // Corner 0 is left at the origin by the zeroed request, so the line runs along x from 0 to 10.
    Corner(&b, 1, 10, 0, 0);
    ASSERT_TRUE(Mesh_BetweenGenerate(0, &b, 0));
    const std::vector<NodeRecord> nodes = AllNodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_NEAR((nodes[4].x - nodes[3].x) / (nodes[1].x - nodes[0].x), 2.0, 1e-9);
}

TEST_F(BetweenTest, ElementsOnlyModeWalksRegularNodeIds)
{
    for (int32_t j = 0; j < 3; j++)
        for (int32_t i = 0; i < 3; i++) {
            // Ids go up by 1 along a row and by 10 between rows: 100 to 102, 110 to 112 and 120 to
            // 122.
            NodeRecord n{};
            n.x = i;
            n.y = j;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 100 + 10 * j + i, &n));
        }
    BetweenRequest r = Request(BETWEEN_ELEMS, TOPO_QUAD4, 4, 3, 3, 0);
    // Elements are laid on existing nodes, so no corner coordinates are given, only the first node
    // and the step of 10 between rows, which must match the numbering above.
    r.cornerNode[0] = 100;
    r.increment[0] = 10;
    ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
    ASSERT_EQ(Count(DBT_ELEMENT), 4);
    ElementRecord e;
    // Seeking backward from an id above all those stored finds the highest element id, the last
    // one made.
    const int32_t last = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_BEFORE, SET_MAIN, 99999999, 1);
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, last, &e));
    // The last cell has its lower left corner at i = 1, j = 1, which is node 100 + 10 + 1 = 111,
    // and its nodes go round counter-clockwise.
    EXPECT_EQ(std::vector<int32_t>(e.node, e.node + 4), (std::vector<int32_t>{111, 112, 122, 121}));
}

TEST_F(BetweenTest, AllQuadAndBrickSplitsShareTheirBoundaryNodes)
{
    struct SplitCase {
        const char* what;
        int32_t corners, shape, n3;
        std::vector<std::vector<double>> given;
        int32_t elements;
    };
    // Five nodes a side are 4 intervals, halved to 2 in each part. The triangle's 3 parts hold 2 *
    // 2 quads each, the tetrahedron's 4 parts hold 2 * 2 * 2 bricks each, and the wedge repeats
    // the triangle's 12 over the 2 layers that n3 = 3 gives.
    const std::vector<SplitCase> cases = {
        {"triangle", 3, TOPO_QUAD4, 0, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, 3 * 4},
        {"tetrahedron", 4, TOPO_BRICK8, 5, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}}, 4 * 8},
        {"pyramid", 5, TOPO_BRICK8, 5, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 3}}, 8 * 8},
        {"wedge", 6, TOPO_BRICK8, 3, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 2}, {4, 0, 2}, {0, 4, 2}}, 3 * 4 * 2},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        BetweenRequest r = Request(BETWEEN_BOTH, c.shape, c.corners, 5, 5, c.n3);
        for (size_t g = 0; g < c.given.size(); g++)
            Corner(&r, static_cast<int32_t>(g), c.given[g][0], c.given[g][1], c.given[g][2]);
        ASSERT_TRUE(Mesh_BetweenSplitApplies(r, 0));
        // The split is called directly, after the check that it applies, so the case tests the
        // split itself and not the choice made in Mesh_BetweenGenerate.
        ASSERT_TRUE(Mesh_BetweenSplit(0, r));
        EXPECT_EQ(Count(DBT_ELEMENT), c.elements);
        const std::vector<NodeRecord> nodes = AllNodes();
        // Each part has nodes on the faces it shares with its neighbours. Two nodes at one place
        // would leave the parts unconnected along that seam, so every pair is compared.
        for (size_t i = 0; i < nodes.size(); i++)
            for (size_t j = i + 1; j < nodes.size(); j++)
                EXPECT_GT(std::fabs(nodes[i].x - nodes[j].x) + std::fabs(nodes[i].y - nodes[j].y) +
                              std::fabs(nodes[i].z - nodes[j].z),
                          1e-6)
                    << "coincident nodes left";
        // Three parts of 3 * 3 nodes make 27. The centre is counted three times, which takes off
        // 2, and the 2 other nodes on each of the 3 seams are counted twice, which takes off 6,
        // leaving 19.
        if (c.corners == 3) EXPECT_EQ(nodes.size(), 19u);
    }
    // Unequal spacing or an even count keeps the region whole.
    BetweenRequest r = Request(BETWEEN_BOTH, TOPO_QUAD4, 3, 5, 5, 0);
    r.bias[0] = 2.0;
    EXPECT_FALSE(Mesh_BetweenSplitApplies(r, 0));
    // Building the request again puts the bias back to 1, so the count alone decides: 4 nodes have
    // 3 intervals, which cannot be halved.
    r = Request(BETWEEN_BOTH, TOPO_QUAD4, 3, 4, 4, 0);
    EXPECT_FALSE(Mesh_BetweenSplitApplies(r, 0));
}

}  // namespace
