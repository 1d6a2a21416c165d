// Element reversal and first-edge alignment: every topology reversed twice is itself and once
// flips its normal or volume sign with each midside node still between its edge's corners; line
// ends swap with what belongs to them; face-bound loads follow their physical face or edge.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "core/records/element_ops_records.h"
#include "editing/modify/mod_update_direction.h"
#include "entities/elements/elem_reverse.h"
#include "entities/elements/elem_types.h"
#include "tests/editing/elemops/elemops_fixture.h"

namespace {

// Corners 1 to 8 of the unit cube; the node between corners a < b is 100 a + b.
std::array<double, 3> Pos(int32_t id)
{
    // Row 0 is a filler that lets corner ids 1 to 8 index the table directly.
    static const double kCube[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    if (id <= 8) return {kCube[id][0], kCube[id][1], kCube[id][2]};
    // A midside id splits into its two corners, so the recursion goes one level deep: 102 gives
    // corners 1 and 2 and the point (0.5, 0, 0).
    const auto a = Pos(id / 100), b = Pos(id % 100);
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The smaller corner goes first, so an edge has one id whichever way it is walked: Mid(3, 2) and
// Mid(2, 3) are both 203.
int32_t Mid(int32_t a, int32_t b) { return a < b ? 100 * a + b : 100 * b + a; }

// Builds a record from a slot-to-id map of its corners. Midside ids are derived from the corners
// at the two ends of each edge, so the corners must be filled first; all other fields stay zero.
ElementRecord Make(int32_t topology, std::map<int32_t, int32_t> corners)
{
    ElementRecord e{};
    e.topology = topology;
    for (auto [slot, id] : corners) e.node[slot] = id;
    int32_t mid[ELEM_NODE_SLOTS], a[ELEM_NODE_SLOTS], b[ELEM_NODE_SLOTS];
    const int32_t n = Elem_MidsideSlots(topology, mid, a, b);
    for (int32_t i = 0; i < n; ++i) e.node[mid[i]] = Mid(e.node[a[i]], e.node[b[i]]);
    return e;
}

// The sign of the planar normal's Z or of the solid's corner triple product.
double Orientation(const ElementRecord& e)
{
    auto d = [&](int32_t s, int32_t t) {
        const auto p = Pos(e.node[s]), q = Pos(e.node[t]);
        return std::array<double, 3>{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    };
    // Relies on the planar topologies having values no greater than TOPO_QUAD8. Their test corners
    // lie in Z = 0, so Z is the only component of the normal that can differ from zero.
    if (e.topology <= TOPO_QUAD8) {
        const auto u = d(0, 1), v = d(0, 2);
        return u[0] * v[1] - u[1] * v[0];
    }
    // The third corner is in slot 3 for bricks but in slot 2 for tetras and wedges, whose corner
    // maps skip slot 3. Slot 4 is the first corner off the base in all of them. Every solid
    // therefore starts with the edges (1,0,0), (0,1,0) and (0,0,1), a product of 1.
    const auto u = d(0, 1), v = d(0, e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20 ? 3 : 2), w = d(0, 4);
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

TEST(ElemReverse, EveryTopologyFlipsOnceAndReturnsAfterTwoWithMidsideNodesOnTheirEdges)
{
    // Slots are not consecutive for every shape: a tetra uses 0, 1, 2 and 4, a wedge 0 to 2 and 4
    // to 6.
    const std::map<int32_t, int32_t> tria{{0, 1}, {1, 2}, {2, 3}}, quad{{0, 1}, {1, 2}, {2, 3}, {3, 4}},
        tetra{{0, 1}, {1, 2}, {2, 4}, {4, 5}}, wedge{{0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 6}, {6, 8}},
        brick{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
    const struct {
        int32_t topology;
        const std::map<int32_t, int32_t>* corners;
    } cases[] = {{TOPO_TRIA3, &tria},   {TOPO_TRIA6, &tria},    {TOPO_QUAD4, &quad},   {TOPO_QUAD8, &quad},
                 {TOPO_TETRA4, &tetra}, {TOPO_TETRA10, &tetra}, {TOPO_WEDGE6, &wedge}, {TOPO_WEDGE15, &wedge},
                 {TOPO_BRICK8, &brick}, {TOPO_BRICK20, &brick}};
    for (const auto& c : cases) {
        const ElementRecord before = Make(c.topology, *c.corners);
        // A flat or collapsed start would have no sign to flip, so the case stops here.
        ASSERT_NE(Orientation(before), 0.0) << c.topology;
        ElementRecord e = before;
        Elem_ReverseNodeOrder(&e, true);
        // The product is negative only if the two signs differ.
        EXPECT_LT(Orientation(e) * Orientation(before), 0.0) << "topology " << c.topology;
        int32_t mid[ELEM_NODE_SLOTS], a[ELEM_NODE_SLOTS], b[ELEM_NODE_SLOTS];
        const int32_t n = Elem_MidsideSlots(c.topology, mid, a, b);
        // The expected id comes from the corners now at the ends of the edge, so midside nodes
        // have to move with them. If corners 2 and 4 of a Quad8 trade slots, the slot that held
        // 102 must hold 104.
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(e.node[mid[i]], Mid(e.node[a[i]], e.node[b[i]]))
                << "topology " << c.topology << " slot " << mid[i];
        Elem_ReverseNodeOrder(&e, true);
        // Comparing the whole record also catches a change to a field that the checks above do not
        // look at.
        EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0) << "topology " << c.topology;
    }
}

TEST(ElemReverse, LineEndsSwapWithTheOffsetsAndReleasesTheirTypeCarries)
{
    // The last row is a beam with the flag off, which must come back untouched although its type
    // could swap everything.
    const struct {
        int32_t type;
        bool flag, offsets, releases;
    } cases[] = {{ELEM_BEAM, true, true, true},
                 {ELEM_BAR, true, true, true},
                 {ELEM_CURVED_BEAM, true, true, false},
                 {ELEM_ROD, true, false, false},
                 {ELEM_BEAM, false, false, false}};
    for (const auto& c : cases) {
        ElementRecord e{};
        e.topology = TOPO_LINE2;
        e.elemType = c.type;
        e.node[0] = 10;
        e.node[1] = 20;
        // Each end gets its value at a different index, so a swap shows up in entries that started
        // at zero: offsetA[2] can become -2.5 only by taking it from end B. The values move
        // without a change of sign.
        e.offsetA[1] = 1.5;
        e.offsetB[2] = -2.5;
        e.releaseA[3] = 1;
        e.releaseB[5] = 1;
        const ElementRecord before = e;
        Elem_ReverseNodeOrder(&e, c.flag);
        EXPECT_EQ(e.node[0], c.flag ? 20 : 10) << c.type;
        EXPECT_EQ(e.offsetA[2], c.offsets ? -2.5 : 0.0) << c.type;
        EXPECT_EQ(e.offsetB[1], c.offsets ? 1.5 : 0.0) << c.type;
        EXPECT_EQ(e.releaseA[5], c.releases ? 1 : 0) << c.type;
        EXPECT_EQ(e.releaseB[3], c.releases ? 1 : 0) << c.type;
        if (!c.flag) {
            EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);
        }
    }
}

class ElemDirectionModel : public ElemOpsTest {
protected:
    void SetUp() override
    {
        // Elements 1 and 3 cover the same 2 x 1 rectangle, without and with midside nodes. Element
        // 2 is a triangle beside it, and element 4 runs from node 2 back to node 1, against X.
        Load("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 ROD 1 1.0\n"
             "node 1 0 0 0\nnode 2 2 0 0\nnode 3 2 1 0\nnode 4 0 1 0\nnode 5 4 0 0\nnode 6 3 0.5 0\n"
             "node 7 1 0 0\nnode 8 2 0.5 0\nnode 9 1 1 0\nnode 10 0 0.5 0\n"
             "element 1 PLATE Quad4 1 1 2 3 4\n"
             "element 2 PLATE Tria3 1 2 5 6\n"
             "element 3 PLATE Quad8 1 1 2 3 4 7 8 9 10\n"
             "element 4 ROD Line2 2 2 1\n"
             "loadset 1\n");
    }
};

TEST_F(ElemDirectionModel, FirstEdgeAlignmentRotatesCornersAndMidsidesOrTurnsALineAround)
{
    const struct {
        int32_t element;
        double v[3];
        std::array<int32_t, 8> nodes;
    } cases[] = {
        {1, {-1, 0, 0}, {3, 4, 1, 2, 0, 0, 0, 0}},     // edge 2 (3 to 4) runs along -X
        {1, {0, 0, 1}, {1, 2, 3, 4, 0, 0, 0, 0}},      // perpendicular to all: the first edge stays
        {1, {0, -5, 0}, {4, 1, 2, 3, 0, 0, 0, 0}},     // edge 3 (4 to 1), any length
        {2, {-1, -0.5, 0}, {6, 2, 5, 0, 0, 0, 0, 0}},  // the triangle's closing edge
        {3, {0, 1, 0}, {2, 3, 4, 1, 8, 9, 10, 7}},     // midside slots turn with their edges
        {4, {1, 0, 0}, {1, 2, 0, 0, 0, 0, 0, 0}},      // a ROD running against X is turned around
    };
    for (const auto& c : cases) {
        // Works on a copy that is never stored, so the three rows for element 1 all start from the
        // loaded node order.
        ElementRecord e = Element(c.element);
        // Marks end A. The line must carry the mark to end B when it turns, even though it is a
        // ROD, whose offsets stay put in the reversal test above.
        e.offsetA[0] = 7;
        // The edge is chosen by direction, not by the vector's length. For the triangle, (-1,
        // -0.5, 0) is exactly the run from node 6 at (3, 0.5) to node 2 at (2, 0), so node 6 comes
        // first.
        Elem_AlignFirstEdge(&e, c.v);
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(e.node[k], c.nodes[k]) << "element " << c.element << " slot " << k;
        if (c.element == 4) {
            EXPECT_EQ(e.offsetB[0], 7);
        }
    }
}

TEST_F(ElemDirectionModel, FaceLoadsFollowTheirFaceOrEdgeThroughAReversal)
{
    // Faces 1 and 2 are the sides and edges count from 3. Reversed, plate 1 2 3 4 reads 2 1 4 3,
    // so edge 2-3 moves from face 4 to the closing face 6. Triangle 2 5 6 reads 5 2 6, so edge 6-2
    // moves from face 5 to face 4.
    const struct {
        int32_t element, face, expected;
    } cases[] = {
        {1, 1, 2}, {1, 2, 1},  // the two sides of the plate change places
        {1, 3, 3},             // nodes 1-2 are still candidate edge 3 as 2-1
        {1, 4, 6},             // nodes 2-3 now run as the closing edge
        {2, 5, 4},             // the triangle's closing edge 6-2 is found by its node pair
        {2, 3, 3},
    };
    int32_t id = 0;
    // Loads get ids 1 to 6 in table order, which the checks below rely on when they count again
    // from zero.
    for (const auto& c : cases) PutFaceLoad(1, ++id, 42, c.element, c.face, 1.0);
    PutFaceLoad(1, ++id, 43, 1, 4, 20.0);  // a temperature is not face-bound (nor counted as a load)
    // Takes one load reference off element 1 for the temperature load just added.
    Db_AdjustRefCounts(DBT_ELEMENT, SET_MAIN, 1, 1, 1, DBT_LOAD, -1);
    // Must run before the reversal, while the elements still have the node order the face numbers
    // refer to; the remap then finds each face in the new order. Both calls have to name the same
    // set, 5.
    ASSERT_TRUE(Elem_SaveFaceLoads(5));
    for (int32_t el : {1, 2}) {
        ElementRecord e = Element(el);
        Elem_ReverseNodeOrder(&e, true);
        PutElement(el, e);
    }
    ASSERT_TRUE(Elem_RemapFaceLoads(5));
    id = 0;
    for (const auto& c : cases)
        EXPECT_EQ(Load(1, ++id).dir[0], c.expected) << "element " << c.element << " face " << c.face;
    // The temperature load keeps its 4, while the face-bound load with the same number on the same
    // element went to 6.
    EXPECT_EQ(Load(1, ++id).dir[0], 4);
    // The saved faces are temporary, and the remap must leave none behind.
    EXPECT_FALSE(Db_RecordExists(DBT_FACE_LOAD, 5, 1));
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, ClosedShellsOrientOutwardOrInward)
{
    // A unit cube of six quads around nodes 11 to 18, two of them facing the wrong way.
    Load("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
         "node 11 0 0 0\nnode 12 1 0 0\nnode 13 1 1 0\nnode 14 0 1 0\n"
         "node 15 0 0 1\nnode 16 1 0 1\nnode 17 1 1 1\nnode 18 0 1 1\n"
         "element 1 PLATE Quad4 1 11 14 13 12\nelement 2 PLATE Quad4 1 15 16 17 18\n"
         "element 3 PLATE Quad4 1 11 12 16 15\nelement 4 PLATE Quad4 1 12 13 17 16\n"
         "element 5 PLATE Quad4 1 14 18 17 13\nelement 6 PLATE Quad4 1 11 15 18 14\n");
    // Elements 2 and 4 turned inward.
    for (int32_t el : {2, 4}) {
        ElementRecord e = Element(el);
        Elem_ReverseNodeOrder(&e, false);
        PutElement(el, e);
    }
    const int32_t list = List({1, 2, 3, 4, 5, 6});
    // The result counts the elements turned, here just the two reversed above.
    EXPECT_EQ(Mod_OrientShells(list, true), 2);
    // Positive when the normal points away from the cube. The middle of corners 0 and 2 is the
    // centre of a square face in either node order, so the test holds after a reversal. Element 1
    // has normal (0, 0, -1) and offset (0, 0, -0.5), which gives 0.5.
    auto outwardZ = [&](int32_t el) {  // normal . (centroid - cube centre)
        const ElementRecord e = Element(el);
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            const NodeRecord n = Node(e.node[k]);
            p[k][0] = n.x;
            p[k][1] = n.y;
            p[k][2] = n.z;
        }
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double c[3] = {(p[0][0] + p[2][0]) / 2 - 0.5, (p[0][1] + p[2][1]) / 2 - 0.5,
                             (p[0][2] + p[2][2]) / 2 - 0.5};
        return nrm[0] * c[0] + nrm[1] * c[1] + nrm[2] * c[2];
    };
    for (int32_t el = 1; el <= 6; ++el) EXPECT_GT(outwardZ(el), 0) << el;
    // All six face outward after the first call, so asking for inward has to turn every one.
    EXPECT_EQ(Mod_OrientShells(list, false), 6);
    for (int32_t el = 1; el <= 6; ++el) EXPECT_LT(outwardZ(el), 0) << el;
    Db_DeleteSet(DBT_ID_BITS, list);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
