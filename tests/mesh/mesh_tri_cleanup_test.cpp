// Triangle clean-up: a flat triangle beside a convex quad is absorbed into three triangles sharing
// its wide corner, never beside a non-convex quad (where one new triangle would be inverted) or
// another triangle; an obtuse pair swaps its diagonal keeping both triangles' orientation and its
// nodes' element counters, a pair of right triangles does not.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_tri_cleanup.h"
#include "tests/support/scratch_model.h"

namespace {

constexpr int32_t kList = 3;

class CleanupTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("tclean", 100); }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Nodes(const std::vector<std::pair<double, double>>& xy)
    {
        for (size_t k = 0; k < xy.size(); k++) {
            NodeRecord n{};
            n.x = xy[k].first;
            n.y = xy[k].second;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, static_cast<int32_t>(k + 1), &n));
        }
    }
    void Element(int32_t id, std::vector<int32_t> nodes)
    {
        ElementRecord e{};
        e.elemType = ELEM_PLATE;
        e.topology = nodes.size() == 4 ? TOPO_QUAD4 : TOPO_TRIA3;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
        IdList_Add(DBT_ID_BITS, kList, id);
    }
    static double Area(const ElementRecord& e)
    {
        const int32_t n = e.topology == TOPO_QUAD4 ? 4 : 3;
        double a = 0;
        for (int32_t k = 0; k < n; k++) {
            NodeRecord p, q;
            Get(DBT_NODE, SET_MAIN, e.node[k], &p);
            Get(DBT_NODE, SET_MAIN, e.node[(k + 1) % n], &q);
            a += p.x * q.y - q.x * p.y;
        }
        return a / 2;
    }
    // Topologies of the list's elements and the sum of their signed areas; every area positive.
    void Check(int32_t quads, int32_t triangles, double total)
    {
        int32_t q = 0, t = 0;
        double sum = 0;
        for (int32_t id = IdList_Next(DBT_ID_BITS, kList, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, kList, id)) {
            ElementRecord e;
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            (e.topology == TOPO_QUAD4 ? q : t)++;
            EXPECT_GT(Area(e), 0) << "element " << id;
            sum += Area(e);
        }
        EXPECT_EQ(q, quads);
        EXPECT_EQ(t, triangles);
        EXPECT_NEAR(sum, total, 1e-9);
    }
};

TEST_F(CleanupTest, FlatTriangleIsAbsorbedOnlyIntoAConvexQuad)
{
    struct Case {
        const char* what;
        double x3, y3;  // the quad's fourth corner
        bool absorbed;
    };
    for (const Case& c : {Case{"convex quad", 0, 4, true}, Case{"reflex corner", 3, 1, false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Nodes({{0, 0}, {4, 0}, {4, 4}, {c.x3, c.y3}, {2, -0.3}});
        Element(1, {1, 2, 3, 4});
        Element(2, {2, 1, 5});  // 163 degrees at node 5, its long edge on the quad's first edge
        Mesh_AbsorbFlatTriangles(kList);
        if (c.absorbed) {
            Check(0, 3, 16 + 0.6);  // the quad's area and the triangle's
        } else {
            ElementRecord q;
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &q));
            EXPECT_EQ(q.topology, TOPO_QUAD4);
            EXPECT_TRUE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 2));
        }
    }
}

TEST_F(CleanupTest, FlatTriangleBesideATriangleStays)
{
    Nodes({{0, 0}, {4, 0}, {2, 3}, {2, -0.3}});
    Element(1, {1, 2, 3});
    Element(2, {2, 1, 4});
    Mesh_AbsorbFlatTriangles(kList);
    Check(0, 2, 6 + 0.6);
}

TEST_F(CleanupTest, ObtusePairSwapsKeepingOrientation)
{
    Nodes({{0, 0}, {4, 0}, {2, 0.5}, {2, -0.5}});
    Element(1, {1, 2, 3});
    Element(2, {2, 1, 4});
    ASSERT_TRUE(Mesh_SwapObtuseTriangles(0, kList));
    Check(0, 2, 2);
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    // The diagonal now runs between nodes 3 and 4.
    EXPECT_TRUE((e.node[0] == 3 || e.node[1] == 3 || e.node[2] == 3) &&
                (e.node[0] == 4 || e.node[1] == 4 || e.node[2] == 4));
}

// The swap hands the diagonal's references on: the element counters of the nodes that left it
// fall and those of the new diagonal's ends rise, as the elements name them.
TEST_F(CleanupTest, ObtusePairSwapKeepsTheNodesElementCounters)
{
    Nodes({{0, 0}, {4, 0}, {2, 0.5}, {2, -0.5}});
    const int32_t tris[2][3] = {{1, 2, 3}, {2, 1, 4}};
    for (int32_t k = 0; k < 2; k++) {
        ElementRecord e{};
        e.elemType = ELEM_PLATE;
        e.topology = TOPO_TRIA3;
        for (int32_t i = 0; i < 3; i++) e.node[i] = tris[k][i];
        ASSERT_TRUE(Elem_Store(k + 1, &e, false, false));
        IdList_Add(DBT_ID_BITS, kList, k + 1);
    }
    ASSERT_TRUE(Mesh_SwapObtuseTriangles(0, kList));
    int32_t named[5] = {0, 0, 0, 0, 0};
    for (int32_t id = 1; id <= 2; id++) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        for (int32_t i = 0; i < 3; i++) named[e.node[i]]++;
    }
    EXPECT_EQ(named[3], 2);  // the swap was made
    for (int32_t n = 1; n <= 4; n++) {
        NodeRecord r;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, n, &r));
        EXPECT_EQ(r.refCount[1], named[n]) << "node " << n;
    }
}

TEST_F(CleanupTest, RightTrianglePairIsLeftAlone)
{
    Nodes({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Element(1, {1, 2, 3});
    Element(2, {1, 3, 4});
    ASSERT_TRUE(Mesh_SwapObtuseTriangles(0, kList));
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    EXPECT_EQ(std::vector<int32_t>(e.node, e.node + 3), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
