// Curve offsets: lines, arcs growing, shrinking and to radius 0, planar and non-planar cubic
// splines, B-splines (refined and at the 110-point limit), and failures that leave no points.
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class CurveOffsetTest : public GeometryTest {
public:
    static Vec3 P(int32_t id)
    {
        double p[3] = {0, 0, 0};
        EXPECT_TRUE(Curve_ReadPoint(id, p));
        return {p[0], p[1], p[2]};
    }
    static double Radius(const CurveRecord& c)
    {
        const Vec3 a = P(c.point[0]), b = P(c.point[1]);
        return Dist(a.data(), b.data());
    }
};

TEST_F(CurveOffsetTest, Line)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    CurveRecord c, orig;
    static BsplineRecord b;
    Read(id, &c, &b);
    orig = c;
    const int32_t points = PointCount();
    const double onLine[3] = {7, 0, 0};
    EXPECT_FALSE(Curve_Offset(&c, &b, onLine, 0.5));
    EXPECT_EQ(std::memcmp(&c, &orig, sizeof c), 0);
    EXPECT_EQ(PointCount(), points);
    const double below[3] = {1, -3, 0};
    ASSERT_TRUE(Curve_Offset(&c, &b, below, 0.5));
    EXPECT_EQ(PointCount(), points + 2);
    EXPECT_EQ(P(c.point[0]), Vec3({0, -0.5, 0}));
    EXPECT_EQ(P(c.point[1]), Vec3({4, -0.5, 0}));
    for (int s = 2; s < 5; s++) EXPECT_EQ(c.point[s], 0);
    EXPECT_NE(c.point[0], orig.point[0]);
}

TEST_F(CurveOffsetTest, ArcGrowsShrinksAndStopsAtTheCentre)
{
    const int32_t id = Curve(CURVE_ARC, {{1, 1, 0}, {3, 1, 0}, {1 + std::sqrt(2.0), 1 + std::sqrt(2.0), 0}, {1, 3, 0}});
    CurveRecord c;
    static BsplineRecord b;
    Read(id, &c, &b);
    const double outside[3] = {9, 9, 4}, inside[3] = {1.5, 1.2, -3};
    struct {
        const double* side;
        double d;
        bool ok;
        double radius;
    } cases[] = {
        {outside, 0.5, true, 2.5}, {inside, 0.5, true, 1.5}, {inside, 2.0, true, 0.0}, {inside, 2.5, false, 0}};
    for (const auto& k : cases) {
        CurveRecord o = c;
        const int32_t points = PointCount();
        ASSERT_EQ(Curve_Offset(&o, &b, k.side, k.d), k.ok) << k.d;
        if (!k.ok) {
            EXPECT_EQ(PointCount(), points);
            continue;
        }
        EXPECT_EQ(P(o.point[0]), P(c.point[0]));
        for (int s = 1; s <= 3; s++) {
            const Vec3 q = P(o.point[s]), centre = P(c.point[0]);
            EXPECT_NEAR(Dist(q.data(), centre.data()), k.radius, 1e-12) << s;
        }
    }
}

TEST_F(CurveOffsetTest, SplinesStayInTheirPlane)
{
    // In the plane z = x: offset within it; the ends move by exactly the distance.
    const int32_t id = Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 2, 1}, {3, 2, 3}, {4, 0, 4}});
    CurveRecord c, o;
    static BsplineRecord b;
    Read(id, &c, &b);
    o = c;
    const double side[3] = {2, 0, 2};
    ASSERT_TRUE(Curve_Offset(&o, &b, side, 0.25));
    const double planePoint[3] = {0, 0, 0}, normal[3] = {1, 0, -1};
    for (int s = 0; s < 4; s++) {
        const Vec3 q = P(o.point[s]);
        EXPECT_NEAR(Vec_PlaneDistance(q.data(), planePoint, normal), 0.0, 1e-9) << s;
    }
    for (int s : {0, 3}) {
        const Vec3 a = P(c.point[s]), q = P(o.point[s]);
        EXPECT_NEAR(Dist(a.data(), q.data()), 0.25, 1e-9) << s;
        EXPECT_LT(q[1], a[1] + 1e-12);  // toward the side location
    }
    // Not planar: offset in the workplane (global Z normal), so z stays.
    const int32_t id2 = Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 0.5}});
    Read(id2, &c, &b);
    o = c;
    ASSERT_TRUE(Curve_Offset(&o, &b, side, 0.25));
    for (int s = 0; s < 4; s++) EXPECT_NEAR(P(o.point[s])[2], P(c.point[s])[2], 1e-12) << s;
}

TEST_F(CurveOffsetTest, BSplineOffsetIsAtTheDistance)
{
    const int32_t id = BSpline({{0, 0, 0}, {2, 3, 0}, {4, -1, 0}, {6, 2, 0}, {8, 0, 0}, {10, 1, 0}}, 4);
    CurveRecord c;
    static BsplineRecord b, original;
    Read(id, &c, &b);
    original = b;
    const int32_t points = PointCount();
    const double side[3] = {5, -6, 0};
    const double d = 0.05;
    ASSERT_TRUE(Curve_Offset(&c, &b, side, d));
    EXPECT_GE(b.count, original.count);
    EXPECT_EQ(b.rational, 0);
    EXPECT_EQ(b.domainEnd, 1.0);
    EXPECT_EQ(PointCount(), points + b.count);  // the scratch copies are gone
    // The end control points move by exactly the distance, across the curve toward the side.
    for (int32_t end : {0, 1}) {
        const Vec3 was = P(original.point[end == 0 ? 0 : original.count - 1]);
        const Vec3 now = P(b.point[end == 0 ? 0 : b.count - 1]);
        EXPECT_NEAR(Dist(was.data(), now.data()), d, 1e-12);
    }
    // Moving the control points, not the curve, keeps the offset curve near the distance on
    // the side of the side location: between d and twice d for this curve.
    for (double t = 0.05; t < 1.0; t += 0.1) {
        double p[3], q[3], tan[3];
        ASSERT_TRUE(Curve_EvalPoint(&c, &b, t, p));
        ASSERT_TRUE(Curve_NearestPoint(p, &c, &original, q));
        EXPECT_GT(Dist(p, q), d * 0.9) << t;
        EXPECT_LT(Dist(p, q), d * 2.0) << t;
        double at[3] = {q[0], q[1], q[2]};
        ASSERT_TRUE(Curve_TangentAt(false, &c, &original, at, tan));
        // side of p and of the side location relative to the original curve at q (in the XY plane)
        const double sp = tan[0] * (p[1] - q[1]) - tan[1] * (p[0] - q[0]);
        const double ss = tan[0] * (side[1] - q[1]) - tan[1] * (side[0] - q[0]);
        EXPECT_GT(sp * ss, 0) << t;
    }
    ExpectCountersRecount();
}

// Where the curve bends on the scale of the distance, knots go in before the points move; a curve
// that would pass 110 control points that way is refined with narrower windows and stays at 110.
TEST_F(CurveOffsetTest, BSplineRefinesWhereItBends)
{
    const int32_t id = BSpline({{0, 0, 0}, {4, 0, 0}, {4.3, 0.15, 0}, {4.3, 0.45, 0}, {4, 0.6, 0}, {0, 0.6, 0}}, 3);
    CurveRecord c;
    static BsplineRecord b, original;
    Read(id, &c, &b);
    original = b;
    int32_t points = PointCount();
    const double side[3] = {2, 0.3, 0};  // inside the hairpin
    ASSERT_TRUE(Curve_Offset(&c, &b, side, 0.1));
    EXPECT_GT(b.count, original.count);
    EXPECT_EQ(PointCount(), points + b.count);
    const Vec3 first = P(b.point[0]);
    EXPECT_NEAR(first[1], 0.1, 1e-12);
    ExpectCountersRecount();

    std::vector<Vec3> zigzag;
    for (int i = 0; i < 100; i++) zigzag.push_back({i * 0.1, (i % 2) * 0.1, 0});
    const int32_t z = BSpline(zigzag, 3);
    Read(z, &c, &b);
    points = PointCount();
    const double below[3] = {5, -3, 0};
    ASSERT_TRUE(Curve_Offset(&c, &b, below, 0.05));
    EXPECT_GT(b.count, 100);
    EXPECT_LE(b.count, 110);
    EXPECT_EQ(PointCount(), points + b.count);
}

TEST_F(CurveOffsetTest, BSplineAtTheLimitAndFailuresLeaveNothing)
{
    std::vector<Vec3> many;
    for (int i = 0; i < 110; i++) many.push_back({i * 0.1, std::sin(i * 0.3), 0});
    const int32_t id = BSpline(many, 3);
    CurveRecord c;
    static BsplineRecord b, keep;
    Read(id, &c, &b);
    keep = b;
    const double side[3] = {5, -6, 0};
    int32_t points = PointCount();
    ASSERT_TRUE(Curve_Offset(&c, &b, side, 0.01));
    EXPECT_EQ(b.count, 110);
    EXPECT_EQ(PointCount(), points + 110);

    // A control point that cannot be read: the offset fails, stores nothing, leaves the record.
    b = keep;
    int32_t gone = b.point[60];
    ASSERT_TRUE(Db_Delete(DBT_POINT, gone));
    points = PointCount();
    EXPECT_FALSE(Curve_Offset(&c, &b, side, 0.01));
    EXPECT_EQ(std::memcmp(&b, &keep, sizeof b), 0);
    EXPECT_EQ(PointCount(), points);
    CurveRecord edge{};
    edge.kind = CURVE_SOLID_EDGE;
    EXPECT_FALSE(Curve_Offset(&edge, &b, side, 0.01));
}

}  // namespace
