// Sum of forces of a load set: point forces and their moment arms, pressures on faces, distributed
// loads, loads on geometry counted through their expansion (which leaves the set as it was), the
// kinds that do not count, and the face geometry it rests on.
#include <cmath>

#include "entities/elements/elem_face_geometry.h"
#include "loads/loadsets/load_sum_forces.h"
#include "tests/loads/expand_fixture.h"

namespace {

using SumForcesTest = ExpandTest;

LoadRecord Nodal(int32_t kind, int32_t entity, double x, double y, double z)
{
    LoadRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = kind;
    r.entity = entity;
    r.value[0] = x;
    r.value[1] = y;
    r.value[2] = z;
    r.dir[0] = r.dir[1] = r.dir[2] = 1;
    return r;
}

TEST_F(SumForcesTest, ForcesPressuresAndDistributedLoadsAboutALocation)
{
    const double origin[3] = {0, 0, 0};
    LoadRecord f = Nodal(1, Node(0, 0, 5), 10, 0, 0);
    ASSERT_TRUE(Load_StoreRecord(1, -1, &f, false));
    SumForcesTotals t;
    Load_SumForces(1, origin, false, nullptr, nullptr, &t);
    EXPECT_DOUBLE_EQ(t.totalForce[0], 10.0);
    EXPECT_DOUBLE_EQ(t.totalMoment[1], 50.0);

    // A uniform pressure on face 1 of a unit quadrilateral counter-clockwise from +Z; loads that do
    // not count change nothing.
    const int32_t quad = Element(ELEM_PLATE, TOPO_QUAD4, {Node(0, 0, 0), Node(1, 0, 0), Node(1, 1, 0), Node(0, 1, 0)});
    LoadRecord p = Nodal(42, quad, 4.0, 0, 0);
    p.dir[0] = 1;
    ASSERT_TRUE(Load_StoreRecord(1, -1, &p, false));
    LoadRecord disp = Nodal(3, 2, 1, 1, 1);
    ASSERT_TRUE(Load_StoreRecord(1, -1, &disp, false));
    LoadRecord heat = Nodal(10, 2, 100, 0, 0);
    ASSERT_TRUE(Load_StoreRecord(1, -1, &heat, false));
    Load_SumForces(1, origin, false, nullptr, nullptr, &t);
    EXPECT_NEAR(t.pressureForce[2], 4.0, 1e-12);
    EXPECT_NEAR(t.totalForce[0], 10.0, 1e-12);
    EXPECT_NEAR(t.totalMoment[0], 0.5 * 4.0, 1e-12);  // arm (0.5, 0.5, 0) x (0, 0, 4)
    EXPECT_NEAR(t.totalMoment[1], 50.0 - 0.5 * 4.0, 1e-12);

    // Only the partial model's members count.
    std::vector<int32_t> none;
    Load_SumForces(1, origin, false, &none, &none, &t);
    EXPECT_EQ(t.totalForce[0] + t.totalForce[2], 0.0);

    // 0 to 10 along a 10-long line element in global Y.
    Expand_RemoveExpanded(1, true);
    const int32_t line = Element(ELEM_PLOT_ONLY, TOPO_LINE2, {Node(0, 0, 0), Node(10, 0, 0)});
    LoadRecord d = Nodal(41, line, 0.0, 10.0, 0);
    d.dir[0] = 5;
    ASSERT_TRUE(Load_StoreRecord(2, -1, &d, false));
    Load_SumForces(2, origin, false, nullptr, nullptr, &t);
    EXPECT_NEAR(t.pressureForce[1], 50.0, 1e-9);
    EXPECT_NEAR(t.totalMoment[2], 1000.0 / 3.0, 0.2);  // midpoints of 25 segments
}

TEST_F(SumForcesTest, GeometricLoadsCountThroughTheirExpansion)
{
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
    SurfaceMesh(s, 2.0, 1.0, 4, 2, TOPO_QUAD8);
    GeometryLoadRecord g = GeomLoad(162, s, 0, 0, -3.0);
    g.midsideAdjust = 1;
    StoreGeom(g);
    const auto before = Dump();
    const double about[3] = {1, 2, 0};
    SumForcesTotals t;
    Load_SumForces(1, about, false, nullptr, nullptr, &t);
    EXPECT_EQ(t.totalForce[2], 0.0);  // without the expansion nothing counts
    Load_SumForces(1, about, true, nullptr, nullptr, &t);
    EXPECT_NEAR(t.totalForce[2], -6.0, 1e-9);
    // The resultant acts at the centre (1, 0.5): about (1, 2) its moment is (0 - ... ) x.
    EXPECT_NEAR(t.totalMoment[0], (0.5 - 2.0) * -6.0, 1e-9);
    EXPECT_NEAR(t.totalMoment[1], 0.0, 1e-9);
    EXPECT_EQ(Dump(), before);

    const int32_t first = Msg_LineCount() + 1;
    Load_ListSumForces(1, 0, about, t);
    const std::string listed = LinesSince(first);
    EXPECT_NE(listed.find("Summation of Forces, Moments and Pressures for Set 1 (CSys 0)"), std::string::npos);
    EXPECT_NE(listed.find("FZ =          -6."), std::string::npos) << listed;
    EXPECT_NE(listed.find("MX =           9."), std::string::npos) << listed;
}

TEST_F(SumForcesTest, FaceGeometryOfPlanarAndSolidFaces)
{
    const int32_t a = Node(0, 0, 0), b = Node(2, 0, 0), c = Node(2, 1, 0), d = Node(0, 1, 0);
    const int32_t quad = Element(ELEM_PLATE, TOPO_QUAD4, {a, b, c, d});
    int32_t topology = 0;
    double centre[3], normal[3], area = 0;
    ASSERT_TRUE(Elem_FaceGeometry(quad, 1, &topology, centre, normal, &area));
    EXPECT_NEAR(area, 2.0, 1e-12);
    EXPECT_NEAR(centre[0], 1.0, 1e-12);
    EXPECT_NEAR(normal[2], 1.0, 1e-12);
    ASSERT_TRUE(Elem_FaceGeometry(quad, 2, &topology, centre, normal, &area));
    EXPECT_NEAR(normal[2], -1.0, 1e-12);  // the back face
    EXPECT_FALSE(Elem_FaceGeometry(quad, 7, &topology, centre, normal, &area));
    EXPECT_FALSE(Elem_FaceGeometry(999, 1, &topology, centre, normal, &area));
    // Edge 1-2 (face 4): normal in the plane, towards the side of the element.
    ASSERT_TRUE(Elem_FaceGeometry(quad, 4, &topology, centre, normal, &area));
    EXPECT_NEAR(normal[0], -1.0, 1e-12);
    EXPECT_NEAR(centre[0], 2.0, 1e-12);
    EXPECT_NEAR(centre[1], 0.5, 1e-12);
}

}  // namespace
