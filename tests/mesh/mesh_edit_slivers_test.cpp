// Sliver removal on a flat triangulated rectangle with one 2-degree sliver: the angle pass
// collapses the sliver's short edge and deletes the two triangles on it, the mesh still covers
// the rectangle with triangles facing one way and every corner of the rectangle stays in use;
// a collapse reconnects elements outside the selection; a collapse that would turn elements over
// in both directions is refused with nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_edit_slivers.h"
#include "tests/support/scratch_model.h"

namespace {

// Builds a 7 by 4 rectangle of eight triangles around a thin one, then checks what edge collapses
// do to it. SetUp stores the nodes first and then the triangles that use them, with ids 1 to 8 in
// table order. A test puts element ids into list 1, calls the removal code and uses Look to reduce
// the stored mesh to a count, a signed area, a facing flag and the nodes in use. Comparing those
// figures shows whether the mesh still covers the rectangle without gaps or turned triangles.
class SliverTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("slivers", 100);
        // Puts node 3 about 0.105 above node 2, so triangle 1-2-3 has its 2-degree angle at node 1
        // and its short edge between nodes 2 and 3.
        const double q = 3 * std::tan(2.0 * M_PI / 180.0);
        Node(1, 0, 0);
        Node(2, 3, 0);
        Node(3, 3, q);
        Node(10, -2, -2);
        Node(11, 5, -2);
        Node(12, 5, 2);
        Node(13, -2, 2);
        const std::vector<std::vector<int32_t>> tris = {{10, 11, 2}, {10, 2, 1}, {11, 12, 2}, {2, 12, 3},
                                                        {1, 2, 3},   {1, 3, 13}, {3, 12, 13}, {10, 1, 13}};
        for (size_t k = 0; k < tris.size(); k++) {
            ElementRecord e{};
            e.elemType = ELEM_PLATE;
            e.topology = TOPO_TRIA3;
            for (int32_t i = 0; i < 3; i++) e.node[i] = tris[k][i];
            ASSERT_TRUE(Elem_Store(static_cast<int32_t>(k + 1), &e, false, false));
        }
    }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Node(int32_t id, double x, double y)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    NodeRecord At(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        return n;
    }
    struct Mesh {
        int32_t elements = 0;
        double area = 0;
        bool positive = true;
        std::set<int32_t> used;
    };
    Mesh Look()
    {
        Mesh m;
        for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
             id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
            ElementRecord e;
            EXPECT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            const NodeRecord a = At(e.node[0]), b = At(e.node[1]), c = At(e.node[2]);
            // The area is signed and taken in the xy plane: counterclockwise corners give a
            // positive value, so a triangle turned over shows up as negative and also lowers the
            // sum.
            const double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            m.positive = m.positive && area > 0;
            m.area += area;
            m.elements++;
            for (int32_t k = 0; k < 3; k++) m.used.insert(e.node[k]);
        }
        return m;
    }
};

TEST_F(SliverTest, AnglePassCollapsesTheSliverAndKeepsTheMeshWhole)
{
    for (int32_t id = 1; id <= 8; id++) IdList_Add(DBT_ID_BITS, 1, id);
    int32_t weights = 0;
    ASSERT_TRUE(Mesh_FeatureNodeWeights(0, 1, &weights));
    double longest, average, shortest, largest, smallest;
    ASSERT_TRUE(Sliver_Statistics(1, &longest, &average, &shortest, &largest, &smallest));
    EXPECT_LE(smallest, 2.0 + 1e-9);
    // The length pass is off and the angle pass runs with a limit of 5 degrees. The result counts
    // triangles, not edges: collapsing edge 2-3 deletes elements 4 and 5, which leaves 6 of 8.
    EXPECT_EQ(Sliver_RemovePasses(0, 1, weights, false, true, 0.0, 5.0), 2);
    const Mesh m = Look();
    EXPECT_EQ(m.elements, 6);
    EXPECT_TRUE(m.positive);
    EXPECT_NEAR(m.area, 28.0, 1e-9);
    for (int32_t corner : {10, 11, 12, 13}) EXPECT_TRUE(m.used.count(corner)) << corner;
    // Either end of the edge may survive, so the check asks only that exactly one of them is still
    // in use.
    EXPECT_NE(m.used.count(2), m.used.count(3)) << "one of the edge's nodes is gone";
    // Nothing is left to remove.
    EXPECT_EQ(Sliver_RemovePasses(0, 1, weights, false, true, 0.0, 5.0), 0);
}

TEST_F(SliverTest, CollapseReconnectsElementsOutsideTheSelection)
{
    IdList_Add(DBT_ID_BITS, 1, 5);  // the sliver alone
    int32_t deleted = 0;
    // Edge 1 of element 5 runs from its second corner to its third, nodes 2 and 3. Element 4
    // shares that edge and is deleted with it, although it is not in the list.
    ASSERT_TRUE(Mesh_CollapseEdge(1, 0, 5, 1, &deleted));
    EXPECT_EQ(deleted, 2);
    const Mesh m = Look();
    EXPECT_EQ(m.elements, 6);
    EXPECT_TRUE(m.positive);
    EXPECT_NEAR(m.area, 28.0, 1e-9);
    const int32_t gone = m.used.count(2) ? 3 : 2;
    EXPECT_EQ(m.used.count(gone), 0u);
    // The dropped node's record can still be read, but its use counter must be down to 0.
    EXPECT_EQ(At(gone).refCount[1], 0);
}

TEST_F(SliverTest, CollapseThatTurnsElementsOverIsRefused)
{
    IdList_Add(DBT_ID_BITS, 1, 2);
    int32_t deleted = 0;
    const Mesh before = Look();
    // Both directions fail: moving node 10 onto node 2 turns element 8 over, and moving node 2
    // onto node 10 turns element 4 over.
    EXPECT_FALSE(Mesh_CollapseEdge(1, 0, 2, 0, &deleted));  // edge 10-2
    const Mesh after = Look();
    EXPECT_EQ(after.elements, before.elements);
    EXPECT_EQ(after.used, before.used);
    EXPECT_EQ(deleted, 0);
}

}  // namespace
