// Remeshing a patch of a 4 by 4 quad plate: an interior patch remeshed through its boundary nodes
// stays connected (the only free edges are the plate's own), the whole plate refined 3:1 along its
// boundary and unrefined 2:1 keeps its corners and covers the same area with elements facing one
// way, and a selection whose free edges do not chain (two patches) changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_refine.h"
#include "entities/elements/elem_store.h"
#include "render_gdi/gdi_free_edges.h"
#include "tests/support/scratch_model.h"

namespace {

// Fixture that gives a test the 16-quad plate in a scratch model, together with the helpers to
// pick a patch, choose boundary nodes and measure the result. A test fills the REFINE_ELEMENTS
// and, if wanted, REFINE_CHOSEN_NODES lists first, then calls Refine_Remesh, which takes no list
// argument, and finally reads the mesh back through Measure.
class RefineTest : public ScratchModelTest {
protected:
    // Filled once in SetUp and passed to each remesh. It is a member so that it outlives the test
    // body and still exists when TearDown clears the current options.
    BoundaryMeshOptions mesher{};
    void SetUp() override
    {
        OpenScratchModel("refine", 200);
        BetweenRequest r{};
        r.mode = BETWEEN_BOTH;
        r.shape = TOPO_QUAD4;
        r.right = 1;
        r.corners = 4;
        // Five nodes along a side of length 4 give four unit quads, so the plate has 25 nodes and
        // 16 elements and its area is 16.
        r.n[0] = r.n[1] = 5;
        r.bias[0] = r.bias[1] = r.bias[2] = 1.0;
        const double c[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        for (int32_t g = 0; g < 4; g++) {
            r.coord[0][g] = c[g][0];
            r.coord[1][g] = c[g][1];
        }
        ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
        Mesh_BoundaryMeshDialog(0, &mesher, 4, 0, false, false, nullptr);
    }
    void TearDown() override
    {
        // The loops and the current options are cleared separately from the model, so that neither
        // carries over into the next test.
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        Core_ResetSettings();
        CloseScratchModel();
    }
    std::vector<int32_t> Ids(int32_t type)
    {
        std::vector<int32_t> out;
        // Seeking again from id + 1 visits the ids in rising order and skips gaps. The ids are
        // copied out first, so a caller can change the model while it walks the result.
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1))
            out.push_back(id);
        return out;
    }
    NodeRecord At(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        return n;
    }
    // Elements whose centre lies inside the box go into the element list.
    void Select(double x0, double y0, double x1, double y1)
    {
        // Adds to the list without emptying it: two calls select two patches, and a second
        // selection in the same test needs the set deleted beforehand.
        for (int32_t id : Ids(DBT_ELEMENT)) {
            ElementRecord e;
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            double cx = 0, cy = 0;
            for (int32_t k = 0; k < 4; k++) {
                cx += At(e.node[k]).x / 4;
                cy += At(e.node[k]).y / 4;
            }
            // Centres of the unit quads lie at 0.5, 1.5, 2.5 and 3.5. The box 1 to 3 therefore
            // takes 1.5 and 2.5 in both directions, which makes four elements.
            if (cx > x0 && cx < x1 && cy > y0 && cy < y1) IdList_Add(DBT_ID_BITS, REFINE_ELEMENTS, id);
        }
    }
    // Every node on the boundary of the box becomes a chosen boundary node.
    void ChooseBoxBoundary(double x0, double y0, double x1, double y1)
    {
        for (int32_t id : Ids(DBT_NODE)) {
            const NodeRecord n = At(id);
            // Both tests are needed. The edge test alone accepts the whole line through a side:
            // for a box from 1 to 3, the node (1, 4) lies on x = 1 but outside the box.
            const bool inside = n.x > x0 - 1e-9 && n.x < x1 + 1e-9 && n.y > y0 - 1e-9 && n.y < y1 + 1e-9;
            const bool edge = std::fabs(n.x - x0) < 1e-9 || std::fabs(n.x - x1) < 1e-9 || std::fabs(n.y - y0) < 1e-9 ||
                              std::fabs(n.y - y1) < 1e-9;
            if (inside && edge) IdList_Add(DBT_ID_BITS, REFINE_CHOSEN_NODES, id);
        }
    }
    struct Shape {
        int32_t freeEdges = 0;
        double area = 0;
        bool allPositive = true;
        bool freeOnOutside = true;
    };
    // Lists 30 and 31 are scratch space here, holding the elements and the free edges found among
    // them. Both are deleted at the end, so Measure can be called several times in one test.
    Shape Measure()
    {
        Shape s;
        Db_DeleteSet(DBT_ID_BITS, 30);
        for (int32_t id : Ids(DBT_ELEMENT)) {
            IdList_Add(DBT_ID_BITS, 30, id);
            ElementRecord e;
            EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            const int32_t k = e.topology == TOPO_QUAD4 ? 4 : 3;
            double a = 0;
            for (int32_t i = 0; i < k; i++) {
                const NodeRecord p = At(e.node[i]), q = At(e.node[(i + 1) % k]);
                // Shoelace sum over the element's edges, in x and y only. The unit quad (0,0),
                // (1,0), (1,1), (0,1) adds 0, 0.5, 0.5 and 0, giving 1; listed the other way round
                // it would give -1.
                a += 0.5 * (p.x * q.y - q.x * p.y);
            }
            // Written as a negated comparison so that a NaN area fails too. The signed area goes
            // into the total, so a flipped element lowers the sum instead of hiding in it.
            if (!(a > 1e-12)) s.allPositive = false;
            s.area += a;
        }
        s.freeEdges = Gdi_BuildFreeEdges(30, 31);
        // The free edge records are numbered from 1 up to the returned count.
        for (int32_t id = 1; id <= s.freeEdges; id++) {
            int32_t nodes[3];
            int32_t key = id;
            EXPECT_TRUE(Db_ReadBytes(65, key, nodes, sizeof nodes, 31));
            // The first two entries of the record are the edge's end nodes; the third is not
            // looked at. An end counts as outside when it lies on one of the lines x = 0, x = 4, y
            // = 0 or y = 4.
            for (int32_t k = 0; k < 2; k++) {
                const NodeRecord n = At(nodes[k]);
                if (!(std::fabs(n.x) < 1e-9 || std::fabs(n.y) < 1e-9 || std::fabs(n.x - 4) < 1e-9 ||
                      std::fabs(n.y - 4) < 1e-9))
                    s.freeOnOutside = false;
            }
        }
        Db_DeleteSet(65, 31);
        Db_DeleteSet(DBT_ID_BITS, 30);
        return s;
    }
};

TEST_F(RefineTest, InteriorPatchRemeshedStaysConnected)
{
    Select(1, 1, 3, 3);
    ASSERT_EQ(IdList_Count(DBT_ID_BITS, REFINE_ELEMENTS, 0, false), 4);
    RefineOptions o;
    Refine_DefaultOptions(&o, REFINE_REMESH);
    ASSERT_TRUE(Refine_Remesh(0, o, &mesher));
    const Shape s = Measure();
    // Four plate sides of four edges each. If the new patch did not share its boundary nodes with
    // the quads around it, its 8 boundary edges would be free on both sides and the count would be
    // 32.
    EXPECT_EQ(s.freeEdges, 16);
    EXPECT_TRUE(s.freeOnOutside);
    EXPECT_TRUE(s.allPositive);
    EXPECT_NEAR(s.area, 16.0, 1e-9);
}

TEST_F(RefineTest, RefineThreeToOneThenUnrefineKeepsTheOutline)
{
    // Ids are kept with the positions because the later check is about the same nodes surviving,
    // not about new nodes at the same places. Of the 25 nodes, 9 are interior, which leaves 16.
    std::vector<std::pair<int32_t, NodeRecord>> outline;
    for (int32_t id : Ids(DBT_NODE)) {
        const NodeRecord n = At(id);
        if (n.x == 0 || n.y == 0 || n.x == 4 || n.y == 4) outline.push_back({id, n});
    }
    ASSERT_EQ(outline.size(), 16u);
    Select(0, 0, 4, 4);
    ChooseBoxBoundary(0, 0, 4, 4);
    RefineOptions o;
    Refine_DefaultOptions(&o, REFINE_REFINE);
    o.ratio = 3;
    ASSERT_TRUE(Refine_Remesh(0, o, &mesher));
    Shape s = Measure();
    // Each of the 16 boundary edges is split in three: 16 * 3 = 48.
    EXPECT_EQ(s.freeEdges, 48);
    EXPECT_TRUE(s.freeOnOutside);
    EXPECT_TRUE(s.allPositive);
    EXPECT_NEAR(s.area, 16.0, 1e-9);
    // The plate's original boundary nodes are still there, where they were.
    for (const auto& [id, was] : outline) {
        NodeRecord n;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n)) << id;
        // Compared exactly, since a node that is kept has no reason to move even by a rounding
        // error.
        EXPECT_EQ(n.x, was.x);
        EXPECT_EQ(n.y, was.y);
    }

    // The lists still hold the ids chosen for the first pass, and both helpers only add. They are
    // emptied so that the second pass works on the refined mesh alone.
    Db_DeleteSet(DBT_ID_BITS, REFINE_ELEMENTS);
    Db_DeleteSet(DBT_ID_BITS, REFINE_CHOSEN_NODES);
    Select(0, 0, 4, 4);
    ChooseBoxBoundary(0, 0, 4, 4);
    Refine_DefaultOptions(&o, REFINE_UNREFINE);
    ASSERT_TRUE(Refine_Remesh(0, o, &mesher));
    s = Measure();
    // The 48 boundary edges are merged two by two: 48 / 2 = 24.
    EXPECT_EQ(s.freeEdges, 24);
    EXPECT_TRUE(s.freeOnOutside);
    EXPECT_TRUE(s.allPositive);
    EXPECT_NEAR(s.area, 16.0, 1e-9);
    int32_t corners = 0;
    // Dropping every other boundary node must not take a corner. The area would shrink if one were
    // cut off, and this count shows directly that all four remain.
    for (int32_t id : Ids(DBT_NODE)) {
        const NodeRecord n = At(id);
        if ((n.x == 0 || n.x == 4) && (n.y == 0 || n.y == 4)) corners++;
    }
    EXPECT_EQ(corners, 4);
}

TEST_F(RefineTest, TwoSeparatePatchesChangeNothing)
{
    // Each box holds a single quad, centred at (0.5, 0.5) and (3.5, 3.5), so the free edges form
    // two loops that share no node.
    Select(0, 0, 1, 1);
    Select(3, 3, 4, 4);
    const size_t nodes = Ids(DBT_NODE).size(), elements = Ids(DBT_ELEMENT).size();
    RefineOptions o;
    Refine_DefaultOptions(&o, REFINE_REMESH);
    EXPECT_FALSE(Refine_Remesh(0, o, &mesher));
    EXPECT_EQ(Ids(DBT_NODE).size(), nodes);
    EXPECT_EQ(Ids(DBT_ELEMENT).size(), elements);
}

TEST_F(RefineTest, LineElementSplitsIntoEqualSegmentsWithItsEndsKept)
{
    NodeRecord a{}, b{};
    // The bar runs from x = 0 to x = 9, so three segments put the new nodes at 3 and 6.
    b.x = 9;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 100, &a));
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 101, &b));
    ElementRecord bar{};
    bar.elemType = ELEM_BAR;
    bar.topology = TOPO_LINE2;
    bar.node[0] = 100;
    bar.node[1] = 101;
    // End A has no offset and end B has 3.0, so the offset should grow linearly along the bar: 1
    // at the first cut, 2 at the second and 3 at the far end.
    bar.offsetB[1] = 3.0;
    bar.releaseA[4] = 1;
    bar.releaseB[5] = 1;
    ASSERT_TRUE(Elem_Store(500, &bar, false, false));
    IdList_Add(DBT_ID_BITS, 7, 500);
    // Read after the bar is stored and before the split, since the split takes its new ids from
    // here. The first segment keeps id 500 and the other two get firstNew and firstNew + 1.
    const int32_t firstNew = Db_Header()->nextFreeId[DBT_ELEMENT];
    ASSERT_TRUE(Refine_SplitLineElements(0, DBT_ID_BITS, 7, 3));
    ElementRecord s1, s2, s3;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 500, &s1));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, firstNew, &s2));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, firstNew + 1, &s3));
    EXPECT_EQ(s1.node[0], 100);
    EXPECT_EQ(s1.node[1], s2.node[0]);
    EXPECT_EQ(s2.node[1], s3.node[0]);
    EXPECT_EQ(s3.node[1], 101);
    EXPECT_NEAR(At(s1.node[1]).x, 3.0, 1e-12);
    EXPECT_NEAR(At(s2.node[1]).x, 6.0, 1e-12);
    EXPECT_NEAR(s1.offsetB[1], 1.0, 1e-12);
    EXPECT_NEAR(s2.offsetA[1], 1.0, 1e-12);
    EXPECT_NEAR(s3.offsetB[1], 3.0, 1e-12);
    // Releases belong to the ends of the original bar. The first segment keeps the one at A and
    // the last the one at B; at the cuts they must be clear, or the split would add hinges inside
    // the bar.
    EXPECT_EQ(s1.releaseA[4], 1);
    EXPECT_EQ(s2.releaseA[4], 0);
    EXPECT_EQ(s1.releaseB[5], 0);
    EXPECT_EQ(s3.releaseB[5], 1);
    // One segment still hangs on each original end node, so the count in this slot has to be 1
    // after the split.
    EXPECT_EQ(At(100).refCount[1], 1);
    EXPECT_EQ(At(101).refCount[1], 1);
}

}  // namespace
