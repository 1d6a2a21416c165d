// Conics and splines applied without dialogs: conic ends on their curves (y^2 = 4ax and
// x^2/h^2 - y^2/b^2 = 1), the ellipse's quarters, the equation and blend splines, splines through
// positions (Bezier for four, B-spline beyond, the order lowered to the count) and along a chain
// of curves, with the 110-point limit refused before anything is stored.
#include <cmath>
#include <string>

#include "core/records/point_record.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "input/param_dialogs.h"
#include "views/workplane.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class ConicSplineTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        Curve_CmdReset();
        WorkplaneState* w = Pick_Workplane();
        for (int i = 0; i < 3; i++) {
            w->origin[i] = 0;
            w->x_axis[i] = i == 0;
            w->y_axis[i] = i == 1;
            w->normal[i] = i == 2;
        }
    }

public:
    static int32_t NextCurve() { return Db_Header()->nextFreeId[DBT_CURVE]; }
    static std::vector<Vec3> Slots(int32_t id)
    {
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        std::vector<Vec3> out;
        for (int i = 0; i < 4; i++) {
            double p[3] = {0, 0, 0};
            EXPECT_TRUE(Curve_ReadPoint(c.point[i], p));
            out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }
    static Vec3 At(int32_t id, double t)
    {
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        double p[3] = {0, 0, 0};
        EXPECT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        return {p[0], p[1], p[2]};
    }
};

TEST_F(ConicSplineTest, ConicEndsLieOnTheirCurves)
{
    // Parabola with vertex at the origin and focus (1, 0): y^2 = 4x. The end is moved onto the
    // curve across (behind the vertex) or along (ahead of it) the axis.
    const double v[3] = {0, 0, 0}, f[3] = {1, 0, 0};
    struct Case {
        Vec3 near, end;
    } parabolas[] = {{{-3, 2, 5}, {1, 2, 0}}, {{4, 0.5, 0}, {4, 4, 0}}};
    for (const Case& k : parabolas) {
        const int32_t id = NextCurve();
        ASSERT_TRUE(Curve_ApplyParabola(v, f, k.near.data()));
        const auto s = Slots(id);
        EXPECT_LT(Dist(s[3].data(), k.end.data()), 1e-12);
        // Exact cubic form of the parabola: the midpoint lies on y^2 = 4x too.
        const Vec3 m = At(id, 0.5);
        EXPECT_NEAR(m[1] * m[1], 4 * m[0], 1e-12);
    }
    // Hyperbola: vertex (1, 0), axis +X, asymptote 45 degrees, h = 1: x^2 - y^2 = 1 about (0, 0).
    const double hv[3] = {1, 0, 0}, axis[3] = {1, 0, 0}, near[3] = {3, 2, 0};
    const int32_t id = NextCurve(), points = PointCount();
    ASSERT_TRUE(Curve_ApplyHyperbola(hv, axis, 45.0, 1.0, near));
    EXPECT_EQ(PointCount(), points + 2 + 4);  // centre, focus and the spline's four points
    const auto s = Slots(id);
    EXPECT_NEAR(s[3][0] * s[3][0] - s[3][1] * s[3][1], 1.0, 1e-12);
    EXPECT_NEAR(s[3][1], 2.0, 1e-12);

    struct Refusal {
        double angle, h;
        const char* message;  // nullptr: refused without a message
    } refusals[] = {{90, 1, "Invalid Angle."},
                    {270, 1, "Invalid Angle."},
                    {45, 0, "is not within Allowable Range"},
                    {0, 1, nullptr}};
    for (const Refusal& r : refusals) {
        const auto before = Counters();
        const int32_t lines = Msg_LineCount();
        EXPECT_FALSE(Curve_ApplyHyperbola(hv, axis, r.angle, r.h, near)) << r.angle;
        if (r.message) EXPECT_NE(LastLine().find(r.message), std::string::npos) << LastLine();
        else EXPECT_EQ(Msg_LineCount(), lines);
        EXPECT_EQ(Counters(), before);
    }
    const auto before = Counters();
    EXPECT_FALSE(Curve_ApplyParabola(v, f, v));  // the end tangent is undefined at the vertex
    EXPECT_EQ(Counters(), before);
}

TEST_F(ConicSplineTest, EllipseQuartersAndTheSingleSplines)
{
    const double o[3] = {1, 1, 7}, axis[3] = {0, 2, 0};
    const int32_t first = NextCurve(), points = PointCount();
    ASSERT_TRUE(Curve_ApplyEllipse(o, axis, 2.0, 2.0));
    EXPECT_EQ(PointCount(), points + 17);
    EXPECT_EQ(NextCurve(), first + 4);
    const double k = 4.0 / 3 * (std::sqrt(2.0) - 1);  // 0.5523: of the way to the corner
    const auto q = Slots(first);
    const Vec3 s = {1, 3, 0}, corner = {-1, 3, 0};
    EXPECT_LT(Dist(q[0].data(), s.data()), 1e-12);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(q[1][i], s[i] + k * (corner[i] - s[i]), 1e-12);
    for (int32_t id = first; id < first + 4; id++) {
        const Vec3 m = At(id, 0.5);
        EXPECT_NEAR(std::hypot(m[0] - 1, m[1] - 1), 2.0, 1e-3);
    }
    const double along[3] = {0, 0, 3};
    EXPECT_FALSE(Curve_ApplyEllipse(o, along, 2.0, 1.0));
    EXPECT_NE(LastLine().find("Vector is Normal to Workplane."), std::string::npos);

    // x = t^3 + 2t, y = 3t^2 - 1, z = 4: the spline follows the equation.
    const double coef[12] = {1, 0, 2, 0, 0, 3, 0, -1, 0, 0, 0, 4};
    int32_t id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineEquation(coef));
    for (double t : {0.0, 0.3, 1.0}) {
        const Vec3 p = At(id, t);
        EXPECT_NEAR(p[0], t * t * t + 2 * t, 1e-12);
        EXPECT_NEAR(p[1], 3 * t * t - 1, 1e-12);
        EXPECT_NEAR(p[2], 4, 1e-12);
    }
    const double zero[12] = {0};
    id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineEquation(zero));
    for (const Vec3& p : Slots(id)) EXPECT_EQ(p, Vec3({0, 0, 0}));

    // Blend factor 1: the inner points at half the end-to-end distance along the end tangents.
    const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {2, 0, 0}});
    const int32_t b = Curve(CURVE_LINE, {{6, 3, 0}, {6, 5, 0}});
    const double n1[3] = {1.9, 0, 0}, n2[3] = {6, 3.1, 0};
    id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineBlend(a, b, n1, n2, 1.0));
    const auto bl = Slots(id);
    EXPECT_LT(Dist(bl[1].data(), Vec3({4.5, 0, 0}).data()), 1e-12);
    EXPECT_LT(Dist(bl[2].data(), Vec3({6, 0.5, 0}).data()), 1e-12);
    ExpectCountersRecount();
}

TEST_F(ConicSplineTest, BezierInnerPointsUseChordLengthParameters)
{
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {3, 0, 0};
    double q1[3], q2[3];
    Curve_BezierInnerPoints(p0, p1, p2, p3, q1, q2);
    EXPECT_NEAR(q1[0], 1.0, 1e-12);  // equal spacing: the straight cubic's own thirds
    EXPECT_NEAR(q2[0], 2.0, 1e-12);
    const double pts[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 2.5, 0}, {4, 0, 0}};
    int32_t id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineThroughPoints(pts, 4, false, false));
    // The curve passes through the inner positions at their chord-length parameters.
    const double d0 = std::hypot(1, 2), d1 = std::hypot(2, 0.5), d2 = std::hypot(1, 2.5);
    const Vec3 at1 = At(id, d0 / (d0 + d1 + d2)), at2 = At(id, (d0 + d1) / (d0 + d1 + d2));
    EXPECT_LT(Dist(at1.data(), pts[1]), 1e-9);
    EXPECT_LT(Dist(at2.data(), pts[2]), 1e-9);
    id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineThroughPoints(pts, 4, false, true));
    const auto ctrl = Slots(id);
    for (int i = 0; i < 4; i++) EXPECT_LT(Dist(ctrl[i].data(), pts[i]), 1e-15);
}

TEST_F(ConicSplineTest, SplinesThroughFiveOrMorePositionsAreBsplines)
{
    const double pts[6][3] = {{0, 0, 2}, {1, 1, 2}, {2, 0, 2}, {3, 1, 2}, {4, 0, 2}, {5, 1, 2}};
    struct Case {
        int32_t count, orderSetting, order;
        bool project, control;
    } cases[] = {{5, 3, 3, false, false}, {6, 4, 4, true, true}, {5, 10, 5, false, false}};
    for (const Case& k : cases) {
        GeomDefaults d;
        GeomParams_GetDefaults(&d);
        d.splineOrder = static_cast<uint8_t>(k.orderSetting);
        GeomParams_SetDefaults(d);
        const int32_t id = NextCurve(), points = PointCount();
        ASSERT_TRUE(Curve_ApplySplineThroughPoints(pts, k.count, k.project, k.control));
        EXPECT_EQ(PointCount(), points + k.count);
        CurveRecord c;
        static BsplineRecord b;
        Read(id, &c, &b);
        EXPECT_EQ(c.kind, CURVE_BSPLINE);
        EXPECT_EQ(b.order, k.order);
        EXPECT_EQ(b.count, k.count);
        if (k.control) {
            EXPECT_EQ(b.knot[0], 0.0);
            EXPECT_EQ(b.knot[k.count + k.order - 1], 1.0);
        } else {
            EXPECT_LT(Dist(At(id, 0).data(), pts[0]), 1e-9);
            EXPECT_LT(Dist(At(id, 1).data(), pts[k.count - 1]), 1e-9);
        }
        if (k.project) {
            for (int i = 0; i <= 10; i++) EXPECT_NEAR(At(id, i / 10.0)[2], 0.0, 1e-12);
        }
    }
    const auto before = Counters();
    EXPECT_FALSE(Curve_ApplySplineThroughPoints(pts, 3, false, false));
    EXPECT_EQ(Counters(), before);
    ExpectCountersRecount();
}

TEST_F(ConicSplineTest, SplineAlongChainedCurves)
{
    // Three lines end to end, entered in any order; the chain starts at the lowest ID.
    const int32_t l1 = Curve(CURVE_LINE, {{0, 0, 0}, {2, 0, 0}});
    const int32_t l2 = Curve(CURVE_LINE, {{4, 1, 0}, {2, 0, 0}});  // drawn backwards
    const int32_t l3 = Curve(CURVE_LINE, {{4, 1, 0}, {6, 1, 0}});
    const int32_t loose = Curve(CURVE_LINE, {{0, 5, 0}, {1, 5, 0}});
    std::vector<int32_t> chain;
    const int32_t picked[4] = {l3, loose, l1, l2};
    ASSERT_TRUE(Curve_ChainCurves(picked, 4, &chain));
    EXPECT_EQ(chain, std::vector<int32_t>({l1, l2, l3}));  // the loose line is dropped
    const int32_t id = NextCurve();
    ASSERT_TRUE(Curve_ApplySplineAlongCurves(picked, 4));
    EXPECT_LT(Dist(At(id, 0).data(), Vec3({0, 0, 0}).data()), 1e-9);
    EXPECT_LT(Dist(At(id, 1).data(), Vec3({6, 1, 0}).data()), 1e-9);
    ExpectCountersRecount();

    // A branch at the end of the second curve.
    const int32_t branch = Curve(CURVE_LINE, {{4, 1, 0}, {4, 3, 0}});
    const int32_t withBranch[4] = {l1, l2, l3, branch};
    EXPECT_FALSE(Curve_ChainCurves(withBranch, 4, &chain));
    EXPECT_NE(LastLine().find("do not form a single connected loop"), std::string::npos);

    // Two lines of 60 divisions each need more samples than a B-spline holds: refused first.
    const int32_t m1 = Curve(CURVE_LINE, {{0, 9, 0}, {5, 9, 0}});
    const int32_t m2 = Curve(CURVE_LINE, {{5, 9, 0}, {9, 9, 0}});
    for (int32_t mid : {m1, m2}) {
        CurveRecord c;
        static BsplineRecord b;
        Read(mid, &c, &b);
        c.meshDivisions = 60;
        int32_t at = mid;
        ASSERT_TRUE(Db_Write(at, &c));
    }
    const auto before = Counters();
    const int32_t pair[2] = {m1, m2};
    EXPECT_FALSE(Curve_ApplySplineAlongCurves(pair, 2));
    EXPECT_EQ(Counters(), before);
}

TEST_F(ConicSplineTest, OffsetSplinesKeepTheirKind)
{
    const int32_t cubic = Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    const int32_t bs = BSpline({{0, 5, 0}, {1, 6, 0}, {2, 6, 0}, {3, 5, 0}, {4, 5, 0}}, 3);
    for (int32_t id : {cubic, bs}) {
        CurveRecord before;
        static BsplineRecord b;
        Read(id, &before, &b);
        const double side[3] = {1.5, id == cubic ? 3.0 : 9.0, 0};
        const int32_t made = NextCurve();
        ASSERT_TRUE(Curve_ApplySplineOffset(id, side, 0.5)) << id;
        CurveRecord c;
        Read(made, &c, &b);
        EXPECT_EQ(c.kind, before.kind);
        // The ends of both lie half a unit from the curve; the B-spline's offset is refined until
        // its inner samples do too (the cubic's inner points are moved, not fitted).
        CurveRecord orig;
        Read(id, &orig, &b);
        const std::vector<double> ts =
            id == cubic ? std::vector<double>{0.0, 1.0} : std::vector<double>{0.0, 0.3, 0.5, 1.0};
        for (double t : ts) {
            const Vec3 o = At(made, t);
            double q[3];
            Read(id, &orig, &b);
            ASSERT_TRUE(Curve_NearestPoint(o.data(), &orig, &b, q));
            EXPECT_NEAR(Dist(o.data(), q), 0.5, 5e-3) << id << " at " << t;
        }
    }
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}});
    const double side[3] = {0, 1, 0};
    EXPECT_FALSE(Curve_ApplySplineOffset(line, side, 0.5));
    ExpectCountersRecount();
}

}  // namespace
