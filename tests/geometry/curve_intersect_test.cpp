// Curve intersections: lines (parallel, skew, beyond their ends), line with circle (crossing,
// tangent), circle with circle (crossing, touching, concentric, one inside the other), a spline
// with a line on either side of the reference, and the curve-with-face path through the engine.
#include "core/records/surface_record.h"
#include "geometry/curve_offset.h"
#include "tests/geometry/geometry_fixture.h"
#include "tests/support/fake_engine.h"

namespace {

using CurveIntersectTest = GeometryTest;

TEST_F(CurveIntersectTest, Lines)
{
    const int32_t a = Curve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}});
    const int32_t parallel = Curve(CURVE_LINE, {{0, 1, 0}, {1, 1, 0}});
    // Starts at y = 1 and x = 5, while the first line ends at x = 1, so the crossing (5, 0, 0)
    // lies outside both. Lines are intersected as if they had no ends.
    const int32_t beyond = Curve(CURVE_LINE, {{5, 1, 0}, {5, 2, 0}});
    const int32_t skew = Curve(CURVE_LINE, {{3, -1, 2}, {3, 1, 2}});
    const double ref[3] = {0, 0, 0};
    double r1[3], r2[3];
    EXPECT_FALSE(Curve_IntersectCurves(a, parallel, ref, r1, r2));
    ASSERT_TRUE(Curve_IntersectCurves(a, beyond, ref, r1, r2));
    EXPECT_EQ(Vec3({r1[0], r1[1], r1[2]}), Vec3({5, 0, 0}));
    // A single crossing fills both results, so callers can read either one.
    EXPECT_EQ(Vec3({r2[0], r2[1], r2[2]}), Vec3({5, 0, 0}));
    ASSERT_TRUE(Curve_IntersectCurves(a, skew, ref, r1, r2));
    EXPECT_NEAR(r1[0], 3, 1e-12);
    // Lines that pass without meeting still count. The closest points are (3, 0, 0) and (3, 0, 2),
    // and the result is halfway between them, at z = 1.
    EXPECT_NEAR(r1[2], 1, 1e-12);
    EXPECT_FALSE(Curve_IntersectCurves(a, 999, ref, r1, r2));
}

TEST_F(CurveIntersectTest, LineWithCircle)
{
    const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}});
    const int32_t across = Curve(CURVE_LINE, {{-5, 1, 0}, {5, 1, 0}});
    const int32_t tangent = Curve(CURVE_LINE, {{-5, 2, 0}, {5, 2, 0}});
    const int32_t apart = Curve(CURVE_LINE, {{-5, 3, 0}, {5, 3, 0}});
    const double right[3] = {4, 0, 0}, left[3] = {-4, 0, 0};
    double r1[3], r2[3];
    ASSERT_TRUE(Curve_IntersectCurves(across, circle, right, r1, r2));
    // At y = 1 on radius 2 the crossings are at x = +-sqrt(4 - 1). The one nearer the reference
    // comes first, so the reference on the left below swaps them, whichever curve is passed first.
    EXPECT_NEAR(r1[0], std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(r2[0], -std::sqrt(3.0), 1e-12);
    ASSERT_TRUE(Curve_IntersectCurves(circle, across, left, r1, r2));
    EXPECT_NEAR(r1[0], -std::sqrt(3.0), 1e-12);
    ASSERT_TRUE(Curve_IntersectCurves(tangent, circle, right, r1, r2));
    // A tangent line gives the one contact point twice, and a caller that wants two distinct
    // points has to compare them.
    EXPECT_EQ(Vec3({r1[0], r1[1], r1[2]}), Vec3({0, 2, 0}));
    EXPECT_EQ(Vec3({r2[0], r2[1], r2[2]}), Vec3({0, 2, 0}));
    EXPECT_FALSE(Curve_IntersectCurves(apart, circle, right, r1, r2));
}

TEST_F(CurveIntersectTest, CircleWithCircle)
{
    // Builds a circle on the X axis from its centre and the four quarter points, in the slot order
    // the circle kind expects.
    auto circle = [&](double cx, double r) {
        return Curve(CURVE_CIRCLE, {{cx, 0, 0}, {cx + r, 0, 0}, {cx, r, 0}, {cx - r, 0, 0}, {cx, -r, 0}});
    };
    const int32_t a = circle(0, 2), crossing = circle(3, 2), touching = circle(5, 3), concentric = circle(0, 1),
                  inner = circle(0.5, 1), innerTouch = circle(1, 1);
    const double up[3] = {1.5, 5, 0};
    double r1[3], r2[3];
    ASSERT_TRUE(Curve_IntersectCurves(a, crossing, up, r1, r2));
    EXPECT_NEAR(r1[0], 1.5, 1e-12);
    // Equal circles 3 apart meet halfway, at x = 1.5, with y = +-sqrt(2 * 2 - 1.5 * 1.5). The
    // reference is above, so the positive one is first.
    EXPECT_NEAR(r1[1], std::sqrt(4 - 2.25), 1e-12);
    EXPECT_NEAR(r2[1], -std::sqrt(4 - 2.25), 1e-12);
    ASSERT_TRUE(Curve_IntersectCurves(a, touching, up, r1, r2));
    // Centres 5 apart with radii 2 and 3 touch from outside at x = 2, reported twice like the
    // tangent line.
    EXPECT_NEAR(r1[0], 2, 1e-12);
    EXPECT_EQ(Vec3({r1[0], r1[1], r1[2]}), Vec3({r2[0], r2[1], r2[2]}));
    EXPECT_FALSE(Curve_IntersectCurves(a, concentric, up, r1, r2));
    EXPECT_FALSE(Curve_IntersectCurves(a, inner, up, r1, r2));
    // The centre distance 1 equals 2 - 1, so the small circle touches from inside at (2, 0). That
    // contact is reported as no intersection, unlike one from outside.
    EXPECT_FALSE(Curve_IntersectCurves(a, innerTouch, up, r1, r2));
}

TEST_F(CurveIntersectTest, SplineWithLineByMarching)
{
    // An arch crossing y = 0.5 twice, at x = 1 - 1/sqrt(2) and 1 + 1/sqrt(2) (y = 2x - x^2).
    const int32_t arch = Curve(CURVE_SPLINE, {{0, 0, 0}, {2.0 / 3, 4.0 / 3, 0}, {4.0 / 3, 4.0 / 3, 0}, {2, 0, 0}});
    const int32_t line = Curve(CURVE_LINE, {{-1, 0.5, 0}, {3, 0.5, 0}});
    const double xl = 1 - std::sqrt(0.5), xr = 1 + std::sqrt(0.5);
    // The first two references mirror each other about the top at x = 1, so each must pick the
    // crossing on its own side. The third sits almost at the arch's end, with both crossings
    // behind it.
    const double leftOfTop[3] = {0.8, 0.9, 0}, rightOfTop[3] = {1.2, 0.9, 0}, nearEnd[3] = {1.99, 0, 0},
                 nearLeft[3] = {0.1, 0.5, 0};
    double r1[3], r2[3];
    ASSERT_TRUE(Curve_IntersectCurves(arch, line, leftOfTop, r1, r2));
    // The spline crossings are found numerically, hence 1e-6 here against 1e-12 for lines and
    // circles.
    EXPECT_NEAR(r1[0], xl, 1e-6);
    EXPECT_NEAR(r2[0], xr, 1e-6);
    ASSERT_TRUE(Curve_IntersectCurves(arch, line, rightOfTop, r1, r2));
    EXPECT_NEAR(r1[0], xr, 1e-6);
    EXPECT_NEAR(r2[0], xl, 1e-6);
    // Crossings on one side of the reference's nearest point only: both results are that one.
    ASSERT_TRUE(Curve_IntersectCurves(arch, line, nearEnd, r1, r2));
    // Going back from the end the right crossing is met first. The left one is not reported,
    // although it exists.
    EXPECT_NEAR(r1[0], xr, 1e-6);
    EXPECT_NEAR(r2[0], xr, 1e-6);
    // The line first: the march runs on the line against the arch.
    ASSERT_TRUE(Curve_IntersectCurves(line, arch, nearLeft, r1, r2));
    // The reference is at (0.1 + 1) / 4 = 0.275 on the line and the left crossing at about 0.323,
    // so both crossings lie ahead and the nearer comes first.
    EXPECT_NEAR(r1[0], xl, 1e-6);
    EXPECT_NEAR(r1[1], 0.5, 1e-6);

    CurveRecord c, e{};
    static BsplineRecord b;
    Read(arch, &c, &b);
    e.kind = CURVE_SOLID_EDGE;
    EXPECT_FALSE(Curve_IntersectRecords(&c, &b, &e, &b, nearLeft, r1, r2));
}

TEST_F(CurveIntersectTest, CurveWithSolidFace)
{
    const int32_t line = Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}});
    SurfaceRecord s{};
    s.kind = SURF_BILINEAR;
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 1, &s));
    const double ref[3] = {0, 0, 0};
    double out[3];
    // The surface exists but is of another kind, so the call returns false before any engine is
    // installed in this test.
    EXPECT_FALSE(Surf_IntersectCurve(1, line, ref, out));  // not a solid face
    FakeEngine::Install(0);
    FakeEngine::Get().scale = 2.0;
    s.kind = SURF_SOLID_FACE;
    s.faceHandle = FakeEngine::FACE;
    s.engineIndex = 0;
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 2, &s));
    ASSERT_TRUE(Surf_IntersectCurve(2, line, ref, out));
    EXPECT_EQ(Vec3({out[0], out[1], out[2]}), Vec3({2, 4, 6}));  // engine units times the scale
    const auto& calls = FakeEngine::Get().calls;
    // Stops the test before calls[1] is read from a list that is too short.
    ASSERT_GE(calls.size(), 3u);
    // The line is first built as an engine curve, and the intersection with the face is the last
    // call.
    EXPECT_EQ(calls[1], "MakeLine@0");
    EXPECT_EQ(calls.back(), "FindFaceCurveIntersect(21)@0");
    EXPECT_FALSE(Surf_IntersectCurve(3, line, ref, out));  // no such surface
}

}  // namespace
