// Midside nodes and order conversion: one node per distinct edge shared by the elements that meet
// there, each tied to the geometry it lies on; conversion back to linear keeps the nodes as free
// nodes; an element with a missing corner stays linear instead of getting an empty midside slot.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/lists/geom_links.h"
#include "editing/modify/elem_order.h"
#include "entities/elements/elem_midside.h"
#include "entities/elements/elem_types.h"
#include "tests/editing/elemops/elemops_fixture.h"

namespace {

// Every midside slot of the element holds a node at the middle of its edge.
void ExpectMidsideOnEdges(int32_t id)
{
    // An ASSERT here ends only this helper, not the calling test, so a failed element does not
    // stop the checks that follow in the caller.
    const ElementRecord e = ElemOpsTest::Element(id);
    int32_t mid[ELEM_NODE_SLOTS], a[ELEM_NODE_SLOTS], b[ELEM_NODE_SLOTS];
    // The three arrays run in parallel: mid[i] is the slot of a midside node, a[i] and b[i] are
    // the slots of the corners at the ends of its edge. A count of zero means the topology has no
    // midside slots, which is how an element left linear is caught.
    const int32_t n = Elem_MidsideSlots(e.topology, mid, a, b);
    ASSERT_GT(n, 0) << "element " << id << " is not parabolic";
    for (int32_t i = 0; i < n; ++i) {
        // Checked before the reads below, because an empty slot holds 0 and there would be no node
        // record to compare.
        ASSERT_NE(e.node[mid[i]], 0) << "element " << id << " slot " << mid[i];
        const NodeRecord m = ElemOpsTest::Node(e.node[mid[i]]), p = ElemOpsTest::Node(e.node[a[i]]),
                         q = ElemOpsTest::Node(e.node[b[i]]);
        EXPECT_NEAR(m.x, (p.x + q.x) / 2, 1e-12) << "element " << id << " slot " << mid[i];
        EXPECT_NEAR(m.y, (p.y + q.y) / 2, 1e-12);
        EXPECT_NEAR(m.z, (p.z + q.z) / 2, 1e-12);
    }
}

// Quads 1 and 2 meet along edge 2-5. The tetrahedron and the brick stand apart from them and from
// each other, so that one edge is the only one two converted elements share. Element 5 is already
// a Quad8 and element 6 is a rod; both go into the conversion list to show that they come out
// unchanged.
const char* kMixed =
    "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\nproperty 3 ROD 1 1.0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
    "node 11 5 0 0\nnode 12 6 0 0\nnode 13 5 1 0\nnode 14 5 0 1\n"
    "node 21 0 0 5\nnode 22 1 0 5\nnode 23 1 1 5\nnode 24 0 1 5\nnode 25 0 0 6\nnode 26 1 0 6\nnode 27 1 1 6\n"
    "node 28 0 1 6\n"
    "node 31 9 0 0\nnode 32 10 0 0\nnode 33 10 1 0\nnode 34 9 1 0\nnode 35 9.5 0 0\nnode 36 10 0.5 0\n"
    "node 37 9.5 1 0\nnode 38 9 0.5 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
    "element 3 SOLID Tetra4 2 11 12 13 14\n"
    "element 4 SOLID Brick8 2 21 22 23 24 25 26 27 28\n"
    "element 5 PLATE Quad8 1 31 32 33 34 35 36 37 38\n"
    "element 6 ROD Line2 3 1 3\n";

TEST_F(ElemOpsTest, ParabolicConversionSharesOneNodePerEdgeAndLeavesOtherTopologiesAlone)
{
    Load(kMixed);
    const int32_t nodesBefore = Count(DBT_NODE);
    // Full copies taken before the conversion, for the byte comparison further down.
    const ElementRecord quad8 = Element(5), rod = Element(6);
    const int32_t list = List({1, 2, 3, 4, 5, 6});
    // The second argument picks the direction: true gives parabolic elements, false linear ones.
    // The last one, 9, is the ID set in which the conversion lists the nodes it creates.
    ASSERT_TRUE(Elem_ConvertOrder(0, true, false, 0, list, 9));
    // 7 for the two quads (their shared edge once), 6 for the tetrahedron, 12 for the brick.
    EXPECT_EQ(Count(DBT_NODE) - nodesBefore, 25);
    // The set holds as many IDs as the model gained nodes, so a shared midside node is listed
    // once.
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 9, 0, false), 25);
    const struct {
        int32_t id, topology, type;
    } expected[] = {{1, TOPO_QUAD8, ELEM_PLATE_PARABOLIC},
                    {2, TOPO_QUAD8, ELEM_PLATE_PARABOLIC},
                    {3, TOPO_TETRA10, ELEM_SOLID_PARABOLIC},
                    {4, TOPO_BRICK20, ELEM_SOLID_PARABOLIC}};
    // Topology and element type have to change together; a Quad8 that still carried the linear
    // plate type would be an inconsistent record.
    for (const auto& x : expected) {
        const ElementRecord e = Element(x.id);
        EXPECT_EQ(e.topology, x.topology) << x.id;
        EXPECT_EQ(e.elemType, x.type) << x.id;
        ExpectMidsideOnEdges(x.id);
    }
    const ElementRecord q1 = Element(1), q2 = Element(2), tet = Element(3);
    // Quad 1 has the corners 1 2 5 4, so edge 2-5 is its second edge and fills slot 5. Quad 2 has
    // 2 3 6 5, where the same edge runs from 5 back to 2 and closes the quad in slot 7. The two
    // quads run along it in opposite directions, so the lookup of an edge must not depend on the
    // order of its ends.
    EXPECT_EQ(q1.node[5], q2.node[7]);  // edge 2-5 of both quads
    // refCount[1] is the number of elements that use the node: two for the shared edge, one for
    // edge 1-2, which belongs to quad 1 alone.
    EXPECT_EQ(Node(q1.node[5]).refCount[1], 2);
    EXPECT_EQ(Node(q1.node[4]).refCount[1], 1);
    // The six edges of a tetrahedron fill slots 8 to 10 and 12 to 14. Slot 11 is a gap in the
    // numbering and must stay 0, so code that walks the midside nodes cannot assume that the slots
    // are contiguous.
    for (int32_t slot : {8, 9, 10, 12, 13, 14}) EXPECT_NE(tet.node[slot], 0) << slot;
    EXPECT_EQ(tet.node[11], 0);
    const ElementRecord quad8After = Element(5), rodAfter = Element(6);
    // Comparing whole records also catches a change in a field that no other check here looks at.
    EXPECT_EQ(std::memcmp(&quad8, &quad8After, sizeof quad8), 0);
    EXPECT_EQ(std::memcmp(&rod, &rodAfter, sizeof rod), 0);
    Db_DeleteSet(DBT_ID_BITS, list);
    Db_DeleteSet(DBT_ID_BITS, 9);
    // Db_NextSet gives a value above ID_MAX when no set of the type is left. A DBT_ID_ORDER set
    // found here would be one the conversion made for its edge lookup and did not delete.
    EXPECT_FALSE(Db_NextSet(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, ID_MIN) <= ID_MAX) << "edge tables left behind";
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, LinearConversionKeepsTheFormerMidsideNodesAsFreeNodes)
{
    Load(kMixed);
    const int32_t list = List({1, 2, 5});
    ASSERT_TRUE(Elem_ConvertOrder(0, true, false, 0, list, 0));
    // One node of each origin: the midside node that the first conversion made for edge 2-5, and
    // node 35, which element 5 had from the start. Both IDs are read now because the way back
    // clears the slots.
    const int32_t shared = Element(1).node[5], own = Element(5).node[4];
    const int32_t nodes = Count(DBT_NODE);
    ASSERT_TRUE(Elem_ConvertOrder(0, false, false, 0, list, 0));
    for (int32_t id : {1, 2, 5}) {
        const ElementRecord e = Element(id);
        EXPECT_EQ(e.topology, TOPO_QUAD4) << id;
        EXPECT_EQ(e.elemType, ELEM_PLATE) << id;
        // The old midside slots must be zeroed and not merely ignored, since a leftover ID would
        // still look like a reference to the node.
        for (int32_t k = 4; k < ELEM_NODE_SLOTS; ++k) EXPECT_EQ(e.node[k], 0) << id << " slot " << k;
    }
    // Going back to linear neither deletes nor creates a node.
    EXPECT_EQ(Count(DBT_NODE), nodes);
    // The shared node was counted twice, so reaching 0 shows that both quads gave up their
    // reference.
    EXPECT_EQ(Node(shared).refCount[1], 0);
    EXPECT_EQ(Node(own).refCount[1], 0);
    Db_DeleteSet(DBT_ID_BITS, list);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, AnElementWithAMissingCornerStaysLinearAndIsReported)
{
    Load(kMixed);
    int32_t gone = 3;  // a corner of quad 2 only
    // Element 2 keeps the ID of the deleted node in its second slot, which is the state the
    // conversion has to cope with. Quad 1 does not use node 3.
    ASSERT_TRUE(Db_Delete(DBT_NODE, gone));
    const int32_t list = List({1, 2});
    // One element that cannot be converted does not make the call fail: it still returns true, and
    // quad 1 is converted.
    ASSERT_TRUE(Elem_ConvertOrder(0, true, false, 0, list, 0));
    EXPECT_EQ(Element(1).topology, TOPO_QUAD8);
    ExpectMidsideOnEdges(1);
    const ElementRecord q2 = Element(2);
    EXPECT_EQ(q2.topology, TOPO_QUAD4);
    EXPECT_EQ(q2.elemType, ELEM_PLATE);
    for (int32_t k = 4; k < ELEM_NODE_SLOTS; ++k) EXPECT_EQ(q2.node[k], 0);
    // Edge 2-5 also belongs to quad 2. That quad stays linear and must not be counted on the
    // midside node, or the counter would be 2 with one real user.
    EXPECT_EQ(Node(Element(1).node[5]).refCount[1], 1);  // counted by quad 1 only
    EXPECT_NE(LastLine().find("Element 2 not converted"), std::string::npos) << LastLine();
}

// A square surface over lines 1 to 4 (points 1 to 4); nodes tied by hand as a mesher ties them:
// corner nodes to their points, edge nodes to their curves, interior nodes to the surface.
const char* kPlate =
    "point 1 0 0 0\npoint 2 2 0 0\npoint 3 2 2 0\npoint 4 0 2 0\n"
    "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n"
    "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 1 1 0\nnode 5 0 1 0\nnode 6 2 1 0\nnode 7 2 2 0\n"
    "node 8 0 2 0\nnode 9 1 2 0\n"
    "element 1 PLATE Quad4 1 1 2 4 5\nelement 2 PLATE Quad4 1 2 3 6 4\nelement 3 PLATE Tria3 1 3 7 8\n"
    "element 4 PLATE Tria3 1 4 6 9\n";

TEST_F(ElemOpsTest, MidsideNodesAreTiedToTheCurveOrSurfaceTheirEdgeLiesOn)
{
    Load(kPlate);
    const struct {
        int32_t type, id, node;
    } ties[] = {{DBT_POINT, 1, 1}, {DBT_CURVE, 1, 2}, {DBT_POINT, 2, 3}, {DBT_SURFACE, 1, 4},
                {DBT_CURVE, 4, 5}, {DBT_CURVE, 2, 6}, {DBT_POINT, 3, 7}, {DBT_POINT, 4, 8}};  // node 9 has no tie
    for (const auto& t : ties) ASSERT_TRUE(IdList_AddGeomLink(t.type, t.id, t.node));
    for (int32_t id = 1; id <= 4; ++id) {
        ElementRecord e = Element(id);
        // Each element is attached to surface 1, the surface expected below for edges that follow
        // no curve.
        e.attachTo = 1;
        PutElement(id, e);
    }
    const int32_t list = List({1, 2, 3, 4});
    ASSERT_TRUE(Elem_ConvertOrder(0, true, false, 0, list, 0));
    const struct {
        int32_t element, slot, type, id;
        const char* why;
    } expected[] = {
        {1, 4, DBT_CURVE, 1, "a vertex and a node of a curve through it"},
        {1, 5, DBT_SURFACE, 1, "a curve node and an interior node"},
        {1, 7, DBT_CURVE, 4, "a curve node and the vertex it ends at"},
        {2, 4, DBT_CURVE, 1, "the curve's node and its other vertex"},
        {2, 5, DBT_CURVE, 2, "a vertex and a node of the next curve"},
        {3, 4, DBT_CURVE, 2, "two vertices of one curve"},
        {3, 5, DBT_CURVE, 3, "two vertices of one curve"},
        {3, 6, DBT_SURFACE, 1, "two vertices with no common curve"},
        {4, 4, DBT_SURFACE, 1, "an interior node and a curve node"},
        {4, 5, 0, 0, "an end without a tie"},
    };
    for (const auto& x : expected) {
        const int32_t node = Element(x.element).node[x.slot];
        ASSERT_NE(node, 0) << x.why;
        int32_t foundType = 0, foundId = 0;
        // A row with type 0 expects no tie at all. It asks about surface 1 instead, and the answer
        // has to be no.
        const bool linked = IdList_FindGeomLink(x.type == 0 ? DBT_SURFACE : x.type, x.type == 0 ? 1 : x.id, node, false,
                                                &foundType, &foundId) > 0;
        EXPECT_EQ(linked, x.type != 0) << "element " << x.element << " slot " << x.slot << ": " << x.why;
        // The tie must also be the only one: the node is looked up on points, curves and surfaces
        // 1 to 4, skipping just the expected entry. For a row with type 0 nothing is skipped.
        for (const int32_t other : {DBT_POINT, DBT_CURVE, DBT_SURFACE})
            for (int32_t g = 1; g <= 4; ++g) {
                if (other == x.type && g == x.id) continue;
                EXPECT_EQ(IdList_FindGeomLink(other, g, node, false, &foundType, &foundId), 0)
                    << "element " << x.element << " slot " << x.slot << " also on " << other << " " << g;
            }
    }
}

}  // namespace
