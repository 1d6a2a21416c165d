// Arc and circle commands applied without dialogs against worked values: centres, swept angles
// and senses, the refusals of each construction, and exactly four (arc) or five (circle) new
// points with one new curve after every success.
#include <cmath>
#include <functional>
#include <string>

#include "geometry/curve_commands.h"
#include "views/workplane.h"
#include "geometry/cmd/curve_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// Each test starts from a reset command state and a workplane equal to the XY plane, so expected
// coordinates can be written as plain X and Y, and a normal Z of 1 means counter-clockwise seen
// from +Z, -1 clockwise.
class ArcCmdTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_CmdReset();
        // The workplane state is changed in place through the pointer, so this must come after the
        // base SetUp and before a command runs.
        WorkplaneState* w = Pick_Workplane();
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
        for (int i = 0; i < 3; i++) {
            w->origin[i] = o[i];
            w->x_axis[i] = x[i];
            w->y_axis[i] = y[i];
            w->normal[i] = n[i];
        }
    }

public:
    struct Arc {
        Vec3 centre, start, mid, end;
        double angle, radius;
        double normalZ;
    };
    // The arc or circle under id: its slot positions, swept angle, radius and the Z of its normal.
    static Arc Get(int32_t id)
    {
        CurveRecord c;
        // Read fills a B-spline record along with the curve; it is static to stay off the stack,
        // and its contents are not used here.
        static BsplineRecord b;
        Read(id, &c, &b);
        Arc a{};
        double n[3], pc[3], s[3], e[3];
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value; a failure is recorded and the function carries on.
        EXPECT_TRUE(Curve_ArcGeometry(&c, n, pc, s, e, &a.angle, &a.radius));
        a.normalZ = n[2];
        double m[3];
        // Slot 2 is the point the curve passes through between start and end, read from its stored
        // point rather than computed from the angle.
        EXPECT_TRUE(Curve_ReadPoint(c.point[2], m));
        a.centre = {pc[0], pc[1], pc[2]};
        a.start = {s[0], s[1], s[2]};
        a.mid = {m[0], m[1], m[2]};
        a.end = {e[0], e[1], e[2]};
        return a;
    }
    static void Near(const Vec3& a, const Vec3& b, const std::string& what)
    {
        EXPECT_LT(Dist(a.data(), b.data()), 1e-9) << what << " (" << a[0] << ", " << a[1] << ", " << a[2] << ")";
    }
};

// Height of the centre above a chord of length 2 at radius 2: sqrt(2^2 - 1^2).
const double R3 = std::sqrt(3.0);

TEST_F(ArcCmdTest, ArcConstructionsGiveTheWorkedCentresAndSweeps)
{
    // For the centre-based cases m is the centre and s1 sets radius 1. The end e90cw is 5 away, so
    // it gives only a direction: counter-clockwise from 0 to -90 degrees is 270.
    const double s[3] = {0, 0, 0}, e[3] = {2, 0, 0}, m[3] = {0, 0, 0}, e90cw[3] = {0, -5, 0}, s1[3] = {1, 0, 0};
    struct Case {
        const char* what;
        std::function<bool()> make;
        Vec3 centre;
        // Worked values: radius 2 over a chord of 2 spans 60 degrees, and a negative radius takes
        // the centre on the other side and the remaining 300. An angle of 450 comes down to 90,
        // while -90 turns the normal over. Chord 1 at radius 1 spans 60, so chord -1 gives 300.
        double angle, normalZ;
        Vec3 mid;  // NaN: not checked
    } cases[] = {
        {"radius 2", [&] { return Curve_ApplyArcRadius(s, e, 2.0); }, {1, R3, 0}, 60, 1, {1, R3 - 2, 0}},
        {"radius -2", [&] { return Curve_ApplyArcRadius(s, e, -2.0); }, {1, -R3, 0}, 300, 1, {NAN, 0, 0}},
        {"angle 450", [&] { return Curve_ArcFromAngle(s, e, 450.0); }, {1, 1, 0}, 90, 1, {NAN, 0, 0}},
        {"angle -90", [&] { return Curve_ArcFromAngle(s, e, -90.0); }, {1, -1, 0}, 90, -1, {NAN, 0, 0}},
        {"chord 2R", [&] { return Curve_ApplyArcChord(m, s1, 2.0, true); }, {0, 0, 0}, 180, 1, {0, 1, 0}},
        {"chord -1", [&] { return Curve_ApplyArcChord(m, s1, -1.0, true); }, {0, 0, 0}, 300, 1, {NAN, 0, 0}},
        {"end 90 clockwise",
         [&] { return Curve_ApplyArcCenterStartEnd(m, s1, e90cw); },
         {0, 0, 0},
         270,
         1,
         {NAN, 0, 0}},
        {"start-end-direction",
         [&] {
             // Leaving the start at right angles to the chord makes the chord a diameter, hence
             // 180 degrees through (1, 1).
             const double v[3] = {0, 1, 0};
             return Curve_ApplyArcTangent(s, e, v);
         },
         {1, 0, 0},
         180,
         NAN,
         {1, 1, 0}},
    };
    for (const Case& k : cases) {
        // The next free ID must be read before the command runs, since it is the ID the new curve
        // will get. Cases share one model, so the counts are compared as differences.
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE], points = PointCount();
        ASSERT_TRUE(k.make()) << k.what;
        EXPECT_EQ(PointCount(), points + 4) << k.what;
        EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE], id + 1) << k.what;
        const Arc a = Get(id);
        Near(a.centre, k.centre, std::string(k.what) + " centre");
        EXPECT_NEAR(a.angle, k.angle, 1e-9) << k.what;
        // NaN marks a value the case leaves unchecked; it needs isnan because NaN compares unequal
        // even to itself.
        if (!std::isnan(k.normalZ)) {
            EXPECT_NEAR(a.normalZ, k.normalZ, 1e-12) << k.what;
        }
        if (!std::isnan(k.mid[0])) {
            Near(a.mid, k.mid, std::string(k.what) + " through point");
        }
    }
    ExpectCountersRecount();
}

TEST_F(ArcCmdTest, RefusalsStoreNothing)
{
    const double o[3] = {0, 0, 0}, x1[3] = {1, 0, 0}, x2[3] = {2, 0, 0}, x3[3] = {3, 0, 0};
    // Several cases sit just past a limit: radius 0.9 is under half the chord of 2, and 2 + 1e-9
    // is just over the diameter, where exactly 2 is accepted above.
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* message;
    } cases[] = {
        {"radius too small", [&] { return Curve_ApplyArcRadius(o, x2, 0.9); }, "Radius is too small."},
        {"angle 720", [&] { return Curve_ArcFromAngle(o, x2, 720.0); }, "Angle is too large."},
        {"chord over 2R", [&] { return Curve_ApplyArcChord(o, x1, 2.0 + 1e-9, true); }, "Chord length is too large."},
        {"collinear arc", [&] { return Curve_ApplyArcThreePoints(o, x1, x2); }, "Points are colinear."},
        {"collinear circle", [&] { return Curve_ApplyCircleThreePoints(o, x1, x3); }, "Points are colinear."},
        {"end on the centre", [&] { return Curve_ApplyArcCenterPoints(o, x1, o, x2); },
         "Unable to create arc or circle."},
        {"tangent along chord",
         [&] {
             // A direction along the chord would need a straight line, which has no centre.
             const double v[3] = {1, 0, 0};
             return Curve_ApplyArcTangent(o, x2, v);
         },
         "Unable to create arc."},
        {"circle radius 0", [&] { return Curve_ApplyCircleRadius(o, 0.0); }, "Unable to create arc or circle."},
        {"first point on centre", [&] { return Curve_ApplyCircleCenterTwoPoints(o, o, x1); }, "Radius is too small."},
        {"angle 0 about the centre", [&] { return Curve_ApplyArcChord(o, x1, 0.0, false); },
         "Unable to create arc or circle."},
    };
    for (const Case& k : cases) {
        // Taken anew for each case, so a refusal that stored something is reported under its own
        // name.
        const auto before = Counters();
        EXPECT_FALSE(k.make()) << k.what;
        EXPECT_NE(LastLine().find(k.message), std::string::npos) << k.what << ": " << LastLine();
        EXPECT_EQ(Counters(), before) << k.what;
    }
}

TEST_F(ArcCmdTest, CirclesStartWhereAskedAndTurnTheWayAsked)
{
    // A unit circle given as its centre and four quarter points; it serves the concentric case and
    // the outside tangent case.
    const int32_t ccw = Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    const double m[3] = {0, 0, 0}, p[3] = {2, 0, 0}, p2[3] = {4, 0, 0}, q1[3] = {1, 0, 0}, q2[3] = {0, 1, 0},
                 q3[3] = {-1, 0, 0};
    const int32_t line = Curve(CURVE_LINE, {{-5, 3, 0}, {5, 3, 0}});
    struct Case {
        const char* what;
        std::function<bool()> make;
        // The start is checked as well because a sign can act on it or on the sense: radius -1.5
        // still starts on +X but turns clockwise, while concentric -3 starts at (-3, 0, 0) and
        // keeps its normal at +1.
        Vec3 centre, start;
        double radius, normalZ;
    } cases[] = {
        {"centre and point", [&] { return Curve_ApplyCircleCenterPoint(m, p); }, {0, 0, 0}, {2, 0, 0}, 2, 1},
        {"diameter", [&] { return Curve_ApplyCircleDiameter(p, p2); }, {3, 0, 0}, {2, 0, 0}, 1, 1},
        {"radius -1.5 clockwise", [&] { return Curve_ApplyCircleRadius(m, -1.5); }, {0, 0, 0}, {1.5, 0, 0}, 1.5, -1},
        {"two points, radius 2", [&] { return Curve_ApplyCircleRadiusPoints(m, p, 2.0); }, {1, R3, 0}, {0, 0, 0}, 2, 1},
        {"concentric -3", [&] { return Curve_ApplyCircleConcentric(ccw, -3.0); }, {0, 0, 0}, {-3, 0, 0}, 3, 1},
        {"three points", [&] { return Curve_ApplyCircleThreePoints(q1, q2, q3); }, {0, 0, 0}, {1, 0, 0}, 1, NAN},
        {"tangent to a line", [&] { return Curve_ApplyCircleTangentCurve(m, line); }, {0, 0, 0}, {0, 3, 0}, 3, 1},
        {"tangent to a circle from outside",
         [&] {
             // The centre is 4 from the unit circle's centre, so the nearest point is (1, 0, 0)
             // and the radius 4 - 1 = 3.
             const double c[3] = {4, 0, 0};
             return Curve_ApplyCircleTangentCurve(c, ccw);
         },
         {4, 0, 0},
         {1, 0, 0},
         3,
         1},
    };
    for (const Case& k : cases) {
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE], points = PointCount();
        // Fatal on failure, because without a new curve there would be no record under id to read.
        ASSERT_TRUE(k.make()) << k.what;
        EXPECT_EQ(PointCount(), points + 5) << k.what;
        const Arc a = Get(id);
        Near(a.centre, k.centre, std::string(k.what) + " centre");
        Near(a.start, k.start, std::string(k.what) + " start");
        EXPECT_NEAR(a.radius, k.radius, 1e-9) << k.what;
        if (!std::isnan(k.normalZ)) {
            EXPECT_NEAR(a.normalZ, k.normalZ, 1e-12) << k.what;
        }
    }
    ExpectCountersRecount();
}

}  // namespace
