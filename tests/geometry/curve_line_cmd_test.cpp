// Line commands applied without dialogs: positions projected onto a tilted workplane, angles and
// sides, tangents to arcs and circles, rectangles, lines between stored points and midsplines,
// with their refusals storing nothing and every counter agreeing with Update Database.
#include <cmath>
#include <string>

#include "core/records/point_record.h"
#include "geometry/curve_commands.h"
#include "views/workplane.h"
#include "geometry/cmd/curve_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// Each test calls a line command directly and then judges it by what is stored. The usual path is
// to take NextCurve before the command, pass that ID to Created afterwards to check that one curve
// was added, and let Ends follow the curve's two point IDs to coordinates. Refused commands are
// judged by the last message line and by unchanged point or curve counts. The workplane is state
// shared through a pointer, so SetUp puts it back to the global XY plane before a test body may
// tilt it.
class LineCmdTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_CmdReset();
        SetWorkplane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }
    // Writes straight into the state that Pick_Workplane points to. The axes are copied as given,
    // with no normalising or orthogonality check here, so callers must pass unit vectors at right
    // angles.
    static void SetWorkplane(Vec3 o, Vec3 x, Vec3 y, Vec3 n)
    {
        WorkplaneState* w = Pick_Workplane();
        for (int i = 0; i < 3; i++) {
            w->origin[i] = o[i];
            w->x_axis[i] = x[i];
            w->y_axis[i] = y[i];
            w->normal[i] = n[i];
        }
    }

public:
    // The next free ID is the one the next stored curve receives, so it has to be read before the
    // command under test, not after it.
    static int32_t NextCurve() { return Db_Header()->nextFreeId[DBT_CURVE]; }
    // End points of a stored line.
    static std::pair<Vec3, Vec3> Ends(int32_t id)
    {
        CurveRecord c;
        // One static record serves every call, and its contents last only until the next Read into
        // it.
        static BsplineRecord b;
        Read(id, &c, &b);
        double p[3], q[3];
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns a pair.
        EXPECT_TRUE(Curve_ReadPoint(c.point[0], p));
        EXPECT_TRUE(Curve_ReadPoint(c.point[1], q));
        return {{p[0], p[1], p[2]}, {q[0], q[1], q[2]}};
    }
    static void ExpectNear(const Vec3& got, const Vec3& want, const char* what)
    {
        for (int i = 0; i < 3; i++) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " axis " << i;
    }
    // The last curve was the one created (and only one curve since `before`).
    static int32_t Created(int32_t before)
    {
        // The counter must have moved by exactly one: if before is 7, it must now be 8 and the new
        // curve is 7. A command that stored two curves, or none, fails here.
        EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE], before + 1);
        return before;
    }
};

TEST_F(LineCmdTest, AxisLinesAreTwiceTheLengthAndCentredOnTheProjection)
{
    // A workplane tilted about X by 90 degrees: X stays, Y becomes global Z, normal -Y.
    SetWorkplane({0, 5, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    // Projected onto the plane y = 5 this becomes (2, 5, 3). The horizontal line then runs 1.5 to
    // either side along X, from 0.5 to 3.5, and the other one along global Z, from 1.5 to 4.5.
    const double p[3] = {2, 9, 3};
    struct Case {
        bool horizontal;
        Vec3 start, end;
    } cases[] = {{true, {0.5, 5, 3}, {3.5, 5, 3}}, {false, {2, 5, 1.5}, {2, 5, 4.5}}};
    for (const Case& c : cases) {
        const int32_t id = NextCurve();
        ASSERT_TRUE(Curve_ApplyAxisLine(p, c.horizontal, 1.5));
        const auto [s, e] = Ends(Created(id));
        ExpectNear(s, c.start, "start");
        ExpectNear(e, c.end, "end");
    }
    EXPECT_NE(LastLine().find("Created."), std::string::npos);
    ExpectCountersRecount();
}

TEST_F(LineCmdTest, ProjectedLineAlongTheNormalIsRefusedButTheUnprojectedOneIsMade)
{
    // The points differ only in z, along the workplane normal, so both project to (1, 1, 0) and
    // the projected line would have no length.
    const double a[3] = {1, 1, 0}, b[3] = {1, 1, 4};
    // The same ID is used after the refusal, so Created also proves that the refused call did not
    // use up a curve ID.
    const int32_t points = PointCount(), id = NextCurve();
    EXPECT_FALSE(Curve_ApplyLinePoints(a, b, true));
    EXPECT_NE(LastLine().find("Unable to Create Zero Length Line."), std::string::npos);
    EXPECT_EQ(PointCount(), points);
    ASSERT_TRUE(Curve_ApplyLinePoints(a, b, false));
    ExpectNear(Ends(Created(id)).second, {1, 1, 4}, "end");
}

TEST_F(LineCmdTest, AngledLinesFollowTheSideAndTheCurveDirection)
{
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    const double origin[3] = {1, 0, 2};  // projected to (1, 0, 0)
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Case {
        const char* what;
        int32_t curve;
        // The side location selects a direction by its position relative to the line and the
        // origin point. Its y sign gives left or right, and its x tells ahead (2 is past the
        // origin's 1) from behind (0 is before it).
        Vec3 side;
        Vec3 end;
    } cases[] = {
        {"from workplane X", 0, {0, 0, 0}, {1 + 2 * c30, 2 * s30, 0}},
        {"left of the line", line, {2, 1, 0}, {1 + 2 * c30, 2 * s30, 0}},
        {"right of the line", line, {2, -1, 0}, {1 + 2 * c30, -2 * s30, 0}},
        {"behind, left", line, {0, 1, 0}, {1 - 2 * c30, 2 * s30, 0}},
    };
    for (const Case& c : cases) {
        const int32_t id = NextCurve();
        const double side[3] = {c.side[0], c.side[1], c.side[2]};
        ASSERT_TRUE(Curve_ApplyLineAngle(origin, c.curve, side, 30.0, 2.0)) << c.what;
        const auto [s, e] = Ends(Created(id));
        ExpectNear(s, {1, 0, 0}, c.what);
        ExpectNear(e, c.end, c.what);
    }
    ExpectCountersRecount();
}

TEST_F(LineCmdTest, ParallelOffsetAndMidlineKeepTheLineShape)
{
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    // The side point is 3 away while the requested offset is 2. The result lies at y = 2 or -2, so
    // the side location supplies only the direction, not the distance.
    for (double side : {3.0, -3.0}) {
        const int32_t id = NextCurve();
        const double s[3] = {1, side, 0};
        ASSERT_TRUE(Curve_ApplyLineParallel(line, 2.0, s));
        const auto [a, b] = Ends(Created(id));
        const double y = side > 0 ? 2.0 : -2.0;
        ExpectNear(a, {0, y, 0}, "parallel start");
        ExpectNear(b, {4, y, 0}, "parallel end");
    }
    int32_t id = NextCurve();
    // The vector points along the workplane normal, so this end at z = 5 also shows that an offset
    // is not projected.
    const double v[3] = {0, 0, 5};
    ASSERT_TRUE(Curve_ApplyLineOffset(line, v));
    ExpectNear(Ends(Created(id)).second, {4, 0, 5}, "offset end");

    // Drawn in opposite directions: each start pairs with the other's end, no cross-over.
    const int32_t back = Curve(CURVE_LINE, {{6, 2, 0}, {0, 2, 0}});
    id = NextCurve();
    ASSERT_TRUE(Curve_ApplyLineMidway(line, back));
    // The start (0, 0) pairs with the other line's end (0, 2) to give (0, 1), and (4, 0) pairs
    // with (6, 2) to give (5, 1).
    const auto [a, b] = Ends(Created(id));
    ExpectNear(a, {0, 1, 0}, "midline start");
    ExpectNear(b, {5, 1, 0}, "midline end");
    ExpectCountersRecount();
}

TEST_F(LineCmdTest, TangentFromAPointPicksTheSideAndRefusesPointsOnTheCircle)
{
    // From a point at distance 2, the tangents to a unit circle touch where the cosine is 1/2, at
    // 60 degrees either side of the X axis: (0.5, 0.866) and (0.5, -0.866).
    const double h = std::sqrt(3.0) / 2;
    const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    const double end[3] = {2, 0, 0};
    for (double sy : {1.0, -1.0}) {
        const int32_t id = NextCurve();
        const double side[3] = {0, sy, 0};
        ASSERT_TRUE(Curve_ApplyLineTangentPoint(circle, end, side));
        const auto [p, t] = Ends(Created(id));
        ExpectNear(p, {2, 0, 0}, "end");
        ExpectNear(t, {0.5, sy * h, 0}, "tangent point");
    }
    const int32_t points = PointCount();
    const double onCircle[3] = {0, 1, 0}, side[3] = {1, 1, 0};
    EXPECT_FALSE(Curve_ApplyLineTangentPoint(circle, onCircle, side));
    EXPECT_NE(LastLine().find("Tangent is undefined."), std::string::npos);
    EXPECT_EQ(PointCount(), points);
}

TEST_F(LineCmdTest, TangentToTwoCirclesTakesTheCandidateNearestThePick)
{
    const int32_t c1 = Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    const int32_t c2 = Curve(CURVE_CIRCLE, {{4, 0, 0}, {5, 0, 0}, {4, 1, 0}, {3, 0, 0}, {4, -1, 0}});
    // Crossing tangents of equal circles touch the first at (1/2, +-sqrt(3)/2) and the second at
    // its mirror image; outer tangents run along y = +-1.
    const double h = std::sqrt(3.0) / 2;
    struct Case {
        // The pick lies closest to one of the four touch points on the first circle. For example,
        // (0.6, 0.9) is about 0.11 from (0.5, 0.866) but about 0.61 from (0, 1), so the crossing
        // tangent is expected.
        Vec3 near, a, b;
    } cases[] = {
        {{0, 1.2, 0}, {0, 1, 0}, {4, 1, 0}},
        {{0, -1.2, 0}, {0, -1, 0}, {4, -1, 0}},
        {{0.6, 0.9, 0}, {0.5, h, 0}, {3.5, -h, 0}},
        {{0.6, -0.9, 0}, {0.5, -h, 0}, {3.5, h, 0}},
    };
    for (const Case& c : cases) {
        const int32_t id = NextCurve();
        const double m[3] = {c.near[0], c.near[1], c.near[2]};
        ASSERT_TRUE(Curve_ApplyLineTangentTwo(c1, c2, m));
        const auto [a, b] = Ends(Created(id));
        ExpectNear(a, c.a, "on first");
        ExpectNear(b, c.b, "on second");
    }
    // This circle shares the centre of the first and lies wholly inside it, so no line can touch
    // both.
    const int32_t inner = Curve(CURVE_CIRCLE, {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {-0.5, 0, 0}, {0, -0.5, 0}});
    const int32_t points = PointCount();
    const double m[3] = {0, 1, 0};
    EXPECT_FALSE(Curve_ApplyLineTangentTwo(c1, inner, m));
    EXPECT_NE(LastLine().find("too close together"), std::string::npos);
    EXPECT_EQ(PointCount(), points);
    ExpectCountersRecount();
}

TEST_F(LineCmdTest, RectangleStoresFourSharedCornersOrRefusesAFlatOne)
{
    const double a[3] = {0, 0, 1}, b[3] = {3, 2, 1};
    const int32_t points = PointCount(), first = NextCurve();
    ASSERT_TRUE(Curve_ApplyRectangle(a, b));
    // Four new points for four sides, not eight: neighbouring sides must use the same corner
    // point.
    EXPECT_EQ(PointCount(), points + 4);
    EXPECT_EQ(NextCurve(), first + 4);
    // The sides do not run head to tail. Both X sides go from x = 0 to 3 and both Y sides from y =
    // 0 to 2, and the z of 1 in the picks is projected away.
    const Vec3 want[4][2] = {
        {{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {3, 2, 0}}, {{0, 2, 0}, {3, 2, 0}}, {{0, 0, 0}, {0, 2, 0}}};
    for (int32_t i = 0; i < 4; i++) {
        const auto [s, e] = Ends(first + i);
        ExpectNear(s, want[i][0], "side start");
        ExpectNear(e, want[i][1], "side end");
    }
    ExpectCountersRecount();
    // It differs from the first corner in x and z only, so the projected rectangle has no height.
    // No side may be stored, not even the two that would have length 3.
    const double flat[3] = {3, 0, 0};
    EXPECT_FALSE(Curve_ApplyRectangle(a, flat));
    EXPECT_NE(LastLine().find("Unable to Create Zero Length Line."), std::string::npos);
    EXPECT_EQ(PointCount(), points + 4);
    EXPECT_EQ(NextCurve(), first + 4);
}

TEST_F(LineCmdTest, LineFromPointsSharesPointsRefusesOneTwiceAndCopiesSolidVertices)
{
    const int32_t p = Pt(0, 0, 0), q = Pt(1, 2, 3);
    int32_t id = NextCurve();
    ASSERT_TRUE(Curve_ApplyLineFromPoints(p, q));
    CurveRecord c;
    static BsplineRecord b;
    Read(Created(id), &c, &b);
    // IDs are compared rather than coordinates, because an equal copy of the point would not count
    // as sharing.
    EXPECT_EQ(c.point[0], p);
    EXPECT_EQ(c.point[1], q);

    const int32_t points = PointCount();
    id = NextCurve();
    EXPECT_FALSE(Curve_ApplyLineFromPoints(p, p));
    EXPECT_NE(LastLine().find("Unable to Create Zero Length Line."), std::string::npos);
    EXPECT_EQ(NextCurve(), id);
    EXPECT_EQ(PointCount(), points);

    PointRecord vertex;
    int32_t vid = q;
    ASSERT_TRUE(Db_Read(vid, &vertex));
    // Only q is changed, yet the line made next must copy both ends: p is expected to differ too,
    // and the point count rises by 2.
    vertex.pointKind = POINT_SOLID_VERTEX;
    vertex.vertexHandle = 77;
    ASSERT_TRUE(Db_Write(vid, &vertex));
    ASSERT_TRUE(Curve_ApplyLineFromPoints(p, q));
    Read(Created(id), &c, &b);
    EXPECT_NE(c.point[0], p);
    EXPECT_NE(c.point[1], q);
    EXPECT_EQ(PointCount(), points + 2);
    PointRecord copy;
    ASSERT_TRUE(Db_Read(c.point[1], &copy));
    // The copy keeps the coordinates but not the tie to the solid: its kind is ordinary and its
    // handle is 0.
    EXPECT_EQ(copy.pointKind, POINT_ORDINARY);
    EXPECT_EQ(copy.vertexHandle, 0);
    EXPECT_EQ(copy.z, 3.0);
    ExpectCountersRecount();
}

TEST_F(LineCmdTest, MidsplineOfLinesIsALineAndOfArcsAFittedBspline)
{
    const int32_t l1 = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    // It runs against the first line, so the start (0, 0, 0) has to pair with this line's end (0,
    // 2, 3), giving (0, 1, 1.5).
    const int32_t l2 = Curve(CURVE_LINE, {{4, 2, 3}, {0, 2, 3}});
    int32_t id = NextCurve();
    ASSERT_TRUE(Curve_ApplyMidspline(l1, l2));  // not projected: the z of the second counts
    const auto [s, e] = Ends(Created(id));
    ExpectNear(s, {0, 1, 1.5}, "start");
    ExpectNear(e, {4, 1, 1.5}, "end");

    // Two concentric half circles of radii 1 and 3: the midpoints lie on the radius-2 half circle.
    const int32_t a1 = Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    const int32_t a2 = Curve(CURVE_ARC, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {-3, 0, 0}});
    id = NextCurve();
    ASSERT_TRUE(Curve_ApplyMidspline(a1, a2));
    CurveRecord c;
    static BsplineRecord b;
    Read(Created(id), &c, &b);
    EXPECT_EQ(c.kind, CURVE_BSPLINE);
    EXPECT_EQ(b.order, 3);
    EXPECT_LE(b.count, 20);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        double p[3];
        ASSERT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        // The tolerance is wide because a fitted quadratic B-spline only approximates a circle.
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 2e-2) << t;
    }
    ExpectCountersRecount();
}

}  // namespace
