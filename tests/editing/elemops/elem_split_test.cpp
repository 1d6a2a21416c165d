// Quad splitting: the diagonal that gives the better triangles, corner angles with reflex corners,
// Quad8 centre nodes, and the loads, temperatures and material angles carried onto the triangles,
// also when a split fails part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "core/records/element_ops_records.h"
#include "editing/modify/elem_split.h"
#include "entities/elements/elem_quad_shape.h"
#include "tests/editing/elemops/elemops_fixture.h"

namespace {

NodeRecord At(double x, double y)
{
    // The braces zero the other fields, so z is 0 and the shapes lie in the XY plane.
    NodeRecord n{};
    n.x = x;
    n.y = y;
    return n;
}

TEST(ElemQuadShape, CornerAnglesAndDiagonalChoice)
{
    // The shape functions take plain node records, so this test needs no open model and does not
    // use the fixture.
    const NodeRecord square[4] = {At(0, 0), At(1, 0), At(1, 1), At(0, 1)};
    double a[4];
    Elem_CornerAngles(4, square, a);
    for (double v : a) EXPECT_NEAR(v, M_PI / 2, 1e-12);
    // A dart: corner 2 points inward and is reflex.
    const NodeRecord dart[4] = {At(0, 0), At(2, 0), At(1, 0.5), At(0, 2)};
    // The two edges at corner 2 enclose about 150.3 degrees, but the interior angle is the other
    // side, about 209.7. The corners come to 90 + 26.6 + 209.7 + 33.7 = 360. An angle taken from
    // the dot product alone would give 150.3 and a sum near 300.5, which the check on the sum
    // would reject.
    Elem_CornerAngles(4, dart, a);
    EXPECT_GT(a[2], M_PI);
    double sum = 0;
    for (double v : a) sum += v;
    EXPECT_NEAR(sum, 2 * M_PI, 1e-9);

    // The result 0 means the diagonal between corners 0 and 2, and 1 the one between 1 and 3. In
    // the parallelogram 1-3 has length 1.41 against 3.16. In the darts the diagonal has to start
    // at the reflex corner, which is corner 2 in one and corner 1 in the other; the other diagonal
    // runs outside the quad.
    const struct {
        NodeRecord p[4];
        int32_t diagonal;
        const char* why;
    } cases[] = {
        {{At(0, 0), At(1, 0), At(1, 1), At(0, 1)}, 1, "a square: equal deviations split along 1-3"},
        {{At(0, 0), At(2, 0), At(3, 1), At(1, 1)}, 1, "a parallelogram: the short diagonal 1-3"},
        {{At(0, 0), At(2, 0), At(1, 1), At(-1, 1)}, 0, "the short diagonal 0-2"},
        {{At(0, 0), At(2, 0), At(1, 0.5), At(0, 2)}, 0, "a dart: 1-3 would fold over"},
        {{At(2, 0), At(1, 0.5), At(0, 2), At(0, 0)}, 1, "the same dart turned: 0-2 would fold over"},
    };
    for (const auto& c : cases) EXPECT_EQ(Elem_ChooseQuadDiagonal(c.p), c.diagonal) << c.why;
}

// Quad 1 is a parallelogram with short diagonal 2-4 and quad 2 a trapezoid with short diagonal
// 5-3. They share edge 2-3. Quad 3 is a separate square, left out of the first split and used as
// the failing quad in the second.
const char* kQuads =
    "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
    "node 1 0 0 0\nnode 2 2 0 0\nnode 3 3 1 0\nnode 4 1 1 0\nnode 5 4 0 0\nnode 6 4 1 0\n"
    "node 7 10 0 0\nnode 8 11 0 0\nnode 9 11 1 0\nnode 10 10 1 0\n"
    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 5 6 3\nelement 3 PLATE Quad4 1 7 8 9 10\n"
    "loadset 1\n";

// A set ignores the corner a triangle starts at and also its direction, so it tells which nodes
// are used and nothing about orientation.
std::set<int32_t> Corners(const ElementRecord& e) { return {e.node[0], e.node[1], e.node[2]}; }

TEST_F(ElemOpsTest, TwoQuadsBecomeFourTrianglesAlongTheShorterDiagonalsWithTheirLoads)
{
    Load(kQuads);
    // Face 1 is the plate's face, and the edges follow from face 3 on: the edge that starts at
    // slot k is face 3 + k. For quad 1, edge 3-4 starts at slot 2 and is face 5; the closing edge
    // of a quad is face 6.
    PutFaceLoad(1, 1, 42, 1, 1, 5.0);  // pressure on the face
    PutFaceLoad(1, 2, 42, 1, 5, 7.0);  // on edge 3-4 of quad 1
    PutFaceLoad(1, 3, 41, 2, 6, 9.0);  // on edge 3-2 (slots 3-0) of quad 2
    TemperatureRecord t{};
    t.temperature = 80;
    int32_t key = 1;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, key, &t, 1));
    // Writing the record does not count it on the element, so the test does that itself. Without
    // this line the consistency check at the end would see a temperature that element 1 does not
    // know of.
    Db_AdjustRefCounts(DBT_ELEMENT, SET_MAIN, 1, 1, 1, DBT_ELEM_TEMP, 1);
    ElementRecord q2 = Element(2);
    q2.materialAngleSet = 1;
    q2.orient[0] = 10;
    PutElement(2, q2);

    const int32_t list = List({1, 2}), made = 8;
    // Emptied first, so that whatever is found in the set later was put there by the split.
    Db_DeleteSet(DBT_ID_BITS, made);
    ASSERT_TRUE(Elem_SplitQuads(0, list, made, false));
    EXPECT_EQ(Count(DBT_ELEMENT), 5);
    QuadSplitRecord s1{}, s2{};
    key = 1;
    // The split leaves one record per quad, stored under the quad's old ID, with the chosen
    // diagonal and the ID of the second triangle. The first triangle keeps the quad's ID.
    ASSERT_TRUE(Db_Read(key, &s1));
    key = 2;
    ASSERT_TRUE(Db_ReadAs(DBT_QUAD_SPLIT, key, &s2));
    EXPECT_EQ(s1.diagonal, 1);
    EXPECT_EQ(s2.diagonal, 1);
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, made, s1.newElement));
    // Each pair of triangles shares the short diagonal: 2-4 and 5-3.
    EXPECT_EQ(Corners(Element(1)), (std::set<int32_t>{1, 2, 4}));
    EXPECT_EQ(Corners(Element(s1.newElement)), (std::set<int32_t>{2, 3, 4}));
    EXPECT_EQ(Corners(Element(2)), (std::set<int32_t>{2, 5, 3}));
    EXPECT_EQ(Corners(Element(s2.newElement)), (std::set<int32_t>{5, 6, 3}));
    for (int32_t id : {1, 2, s1.newElement, s2.newElement}) {
        EXPECT_EQ(Element(id).topology, TOPO_TRIA3) << id;
        // Slot 3 held the quad's fourth corner and must be cleared, because a triangle leaves it
        // empty.
        EXPECT_EQ(Element(id).node[3], 0) << id;
    }
    // The new triangle's angle is the quad's turned to its first edge: 10 + 90 - 180.
    EXPECT_NEAR(Element(s2.newElement).orient[0], -80, 1e-9);
    // The first triangle starts along the quad's first edge, 2-5, so its angle needs no change.
    // The second starts along 5-6, a quarter turn further.
    EXPECT_EQ(Element(2).orient[0], 10);

    const LoadRecord onFace = Load(1, 1), edge = Load(1, 2), edge2 = Load(1, 3);
    EXPECT_EQ(onFace.entity, 1);
    bool copied = false;
    // The ID of the copy is not known in advance. Loads 1 to 3 are taken, so the search starts at
    // 4 and recognises the copy by its element, kind, face and value.
    for (int32_t id = 4; id <= 10; ++id) {
        LoadRecord l{};
        int32_t k = id;
        if (Db_Read(k, &l, 1) && l.entity == s1.newElement && l.kind == 42 && l.dir[0] == 1 && l.value[0] == 5.0)
            copied = true;
    }
    EXPECT_TRUE(copied) << "the pressure on quad 1 was not copied to its second triangle";
    // A load on an edge belongs to one triangle, so it moves with its edge instead of being
    // copied, and its face number changes to the edge's place in that triangle. Edge 3-4 was face
    // 5 of the quad and starts at slot 1 of triangle 2 3 4, hence face 4.
    EXPECT_EQ(edge.entity, s1.newElement);  // edge 3-4 is the second triangle's edge 2 (face 4)
    EXPECT_EQ(edge.dir[0], 4);
    EXPECT_EQ(edge2.entity, 2);  // edge 3-2 closes the first triangle (face 5)
    EXPECT_EQ(edge2.dir[0], 5);
    TemperatureRecord t2{};
    key = s1.newElement;
    ASSERT_TRUE(Db_ReadAs(DBT_ELEM_TEMP, key, &t2, 1));
    EXPECT_EQ(t2.temperature, 80);

    Db_DeleteSet(DBT_ID_BITS, list);
    Db_DeleteSet(DBT_ID_BITS, made);
    // The split records stay in the model after the call, and the caller deletes them once it has
    // read them.
    Db_DeleteSet(DBT_QUAD_SPLIT, SET_MAIN);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, ASplitThatFailsPartWayStillCarriesTheLoadsOfTheQuadsAlreadySplit)
{
    Load(kQuads);
    PutFaceLoad(1, 1, 42, 1, 6, 5.0);  // edge 4-1 of quad 1
    PutFaceLoad(1, 2, 42, 1, 1, 3.0);
    int32_t gone = 10;  // a corner of quad 3
    ASSERT_TRUE(Db_Delete(DBT_NODE, gone));
    const int32_t list = List({1, 3});
    // Quad 1 is split, then quad 3 fails for want of a corner and the call returns false. The work
    // already done is kept, so its loads have to be carried over even on this path.
    EXPECT_FALSE(Elem_SplitQuads(0, list, 0, false));
    EXPECT_EQ(Element(1).topology, TOPO_TRIA3);
    EXPECT_EQ(Element(3).topology, TOPO_QUAD4);
    // Edge 4-1 was face 6 of the quad. In triangle 1 2 4 it starts at slot 2, which makes it face
    // 5. Left at 6, the load would name an edge that a triangle does not have.
    EXPECT_EQ(Load(1, 1).dir[0], 5);  // edge 4-1 closes the first triangle
    int32_t copies = 0;
    // Only the pressure on the whole face is duplicated, so exactly one load appears beyond the
    // two that were there.
    for (int32_t id = 3; id <= 6; ++id) copies += Db_RecordExists(DBT_LOAD, 1, id) ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

TEST_F(ElemOpsTest, AQuad8SplitsIntoTwoTria6SharingANewCentreNode)
{
    Load("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
         "node 1 0 0 0\nnode 2 2 0 0\nnode 3 2 2 0\nnode 4 0 2 0\nnode 5 1 0 0\nnode 6 2 1 0\nnode 7 1 2 0\n"
         "node 8 0 1 0\nelement 1 PLATE Quad8 1 1 2 3 4 5 6 7 8\n");
    const int32_t list = List({1});
    ASSERT_TRUE(Elem_SplitQuads(0, list, 0, false));
    QuadSplitRecord s{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &s));
    const ElementRecord a = Element(1), b = Element(s.newElement);
    EXPECT_EQ(a.topology, TOPO_TRIA6);
    EXPECT_EQ(b.topology, TOPO_TRIA6);
    // Square: diagonal 1-3; the centre node sits on it in both triangles.
    const int32_t centre = a.node[5];
    // The diagonal 2-4 is the second edge of triangle 1 2 4 and the closing edge of triangle 2 3
    // 4, so the same node fills slot 5 in one and slot 6 in the other.
    EXPECT_EQ(b.node[6], centre);
    const NodeRecord c = Node(centre);
    EXPECT_NEAR(c.x, 1, 1e-12);
    EXPECT_NEAR(c.y, 1, 1e-12);
    // Each triangle counts the node once; a second node at the same place would show up as a count
    // of 1.
    EXPECT_EQ(c.refCount[1], 2);
    // Slot 3 stays 0 between the corners and the midside nodes. The old midside nodes 5 to 8 are
    // reused, each on the edge it already belonged to.
    EXPECT_EQ((std::array<int32_t, 7>{a.node[0], a.node[1], a.node[2], a.node[3], a.node[4], a.node[5], a.node[6]}),
              (std::array<int32_t, 7>{1, 2, 4, 0, 5, centre, 8}));
    EXPECT_EQ((std::array<int32_t, 7>{b.node[0], b.node[1], b.node[2], b.node[3], b.node[4], b.node[5], b.node[6]}),
              (std::array<int32_t, 7>{2, 3, 4, 0, 6, 7, centre}));
    Db_DeleteSet(DBT_ID_BITS, list);
    Db_DeleteSet(DBT_QUAD_SPLIT, SET_MAIN);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
