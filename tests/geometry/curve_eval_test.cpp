// Curve evaluation: lines beyond their ends, spline end snapping, the arc frame (long side,
// normal fallbacks), nearest parameters before and after an arc, tangents, the radius of
// curvature, drawing segment counts, planar distances, the circumcircle, and the solid-edge paths
// through the recording engine.
#include "geometry/curve_length.h"
#include "tests/geometry/geometry_fixture.h"
#include "tests/support/fake_engine.h"
#include "views/view_draw_state.h"
#include "views/view_geom_sampling.h"

namespace {

using CurveEvalTest = GeometryTest;

// Returns only the curve record. The B-spline data goes into a static scratch record that each
// call overwrites, so the tests here pass nullptr for it and use the helper only for kinds that
// are evaluated without it.
CurveRecord ReadCurve(int32_t id)
{
    CurveRecord c;
    static BsplineRecord b;
    EXPECT_TRUE(Curve_ReadById(id, &c, &b));
    return c;
}

TEST_F(CurveEvalTest, LineAndSplineParameters)
{
    const CurveRecord line = ReadCurve(Curve(CURVE_LINE, {{0, 0, 0}, {2, 0, 0}}));
    double p[3];
    // A parameter past 1 is not clamped: 1.5 on a line of length 2 gives x = 3, one unit beyond
    // its end.
    ASSERT_TRUE(Curve_EvalPoint(&line, nullptr, 1.5, p));
    EXPECT_EQ(p[0], 3.0);
    const double before[3] = {-1, 1, 0}, after[3] = {5, -1, 0};
    // Nearest parameters on a line run past the ends as well. The offset in y drops out and x is
    // divided by the length 2, so -1 gives -0.5 and 5 gives 2.5.
    EXPECT_DOUBLE_EQ(Curve_NearestParam(&line, nullptr, before), -0.5);
    EXPECT_DOUBLE_EQ(Curve_NearestParam(&line, nullptr, after), 2.5);

    const CurveRecord spl = ReadCurve(Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}));
    // The comparison below is exact, so a parameter this close to 0 must give the stored end point
    // itself. Plain evaluation would leave x near 3e-16.
    ASSERT_TRUE(Curve_EvalPoint(&spl, nullptr, 1e-16, p));
    EXPECT_EQ(Vec3({p[0], p[1], p[2]}), Vec3({0, 0, 0}));
    ASSERT_TRUE(Curve_EvalPoint(&spl, nullptr, 0.5, p));
    // The four points act as cubic Bezier control points with weights 1/8, 3/8, 3/8, 1/8 at t =
    // 0.5: x = (3*1 + 3*3 + 4) / 8 = 2 and y = (3*2 + 3*2) / 8 = 1.5.
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], 1.5);
    CurveRecord bad = spl;
    bad.kind = 9;
    EXPECT_FALSE(Curve_EvalPoint(&bad, nullptr, 0.5, p));
    // For an unknown kind the parameter comes back as 0, which looks like a hit at the start. Only
    // the functions returning bool report the failure.
    EXPECT_EQ(Curve_NearestParam(&bad, nullptr, before), 0.0);
    EXPECT_FALSE(Curve_NearestPoint(before, &bad, nullptr, p));
}

TEST_F(CurveEvalTest, ArcFrame)
{
    // Slot 2 on the long side: the arc runs the long way, 270 degrees.
    const CurveRecord arc = ReadCurve(Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}}));
    double n[3], pc[3], s[3], e[3], a, r;
    // Slot 2 lies exactly opposite the start, so centre, start and slot 2 are on one line and
    // cannot fix the plane. The end point has to settle it, and with it the direction of travel.
    ASSERT_TRUE(Curve_ArcGeometry(&arc, n, pc, s, e, &a, &r));
    EXPECT_NEAR(a, 270.0, 1e-9);
    double p[3];
    // A third of 270 degrees is 90, run clockwise from (1, 0) to (0, -1). The short way round
    // would give a positive y instead.
    ASSERT_TRUE(Curve_EvalPoint(&arc, nullptr, 1.0 / 3, p));
    EXPECT_NEAR(p[1], -1.0, 1e-12);  // through the slot-2 side
    EXPECT_NEAR(Curve_Length(&arc, nullptr, false), 1.5 * M_PI, 1e-12);

    const CurveRecord circle =
        ReadCurve(Curve(CURVE_CIRCLE, {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}, {1, -1, 0}}));
    // Centre (1, 1) and radius 2: a quarter turn from the start (3, 1) reaches (1, 3), the point
    // in slot 2.
    ASSERT_TRUE(Curve_EvalPoint(&circle, nullptr, 0.25, p));
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[1], 3.0, 1e-12);

    // Nearest parameters just before the start and just after the end of a quarter arc.
    const CurveRecord quarter = ReadCurve(Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0.6, 0.8, 0}, {0, 1, 0}}));
    // Both points lie about 2.86 degrees outside the 90 degree arc, so the parameters are about
    // -0.032 and 1.032. An angle wrapped to 0..360 would turn the first into about 3.97, which the
    // lower and upper bounds rule out.
    const double justBefore[3] = {1, -0.05, 0}, justAfter[3] = {-0.05, 1, 0};
    const double tb = Curve_NearestParam(&quarter, nullptr, justBefore);
    const double ta = Curve_NearestParam(&quarter, nullptr, justAfter);
    EXPECT_LT(tb, 0.0);
    EXPECT_GT(tb, -0.1);
    EXPECT_GT(ta, 1.0);
    EXPECT_LT(ta, 1.1);
}

TEST_F(CurveEvalTest, ArcNormalFallbacks)
{
    const double pc[3] = {0, 0, 0}, s[3] = {0, 0, 1}, m[3] = {0, 0, -1}, f[3] = {0, 1, 0};
    double n[3];
    bool fb = false;
    Curve_ArcPlaneNormal(CURVE_ARC, pc, s, m, f, n, &fb);  // from the end point
    EXPECT_TRUE(fb);
    // This is f x s, not s x f: an arc that leaves s and passes the opposite point m reaches f the
    // long way round, so the normal is turned over.
    EXPECT_EQ(Vec3({n[0], n[1], n[2]}), Vec3({1, 0, 0}));
    const double f2[3] = {0, 0, 3};
    Curve_ArcPlaneNormal(CURVE_ARC, pc, s, m, f2, n, &fb);  // end collinear too: global X
    // With all the points on Z the normal is s x X, here (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    EXPECT_EQ(Vec3({n[0], n[1], n[2]}), Vec3({0, 1, 0}));
    const double sx[3] = {2, 0, 0}, mx[3] = {-2, 0, 0}, fx[3] = {5, 0, 0};
    Curve_ArcPlaneNormal(CURVE_ARC, pc, sx, mx, fx, n, &fb);  // along X: global Y
    // Crossing s with X would give zero here, so Y takes its place: (2, 0, 0) x (0, 1, 0), scaled
    // to unit length, is (0, 0, 1).
    EXPECT_EQ(Vec3({n[0], n[1], n[2]}), Vec3({0, 0, 1}));
}

TEST_F(CurveEvalTest, TangentsAndCurvature)
{
    const CurveRecord line = ReadCurve(Curve(CURVE_LINE, {{0, 0, 0}, {4, 0, 0}}));
    double loc[3] = {0.5, 1, 0}, t[3];
    ASSERT_TRUE(Curve_TangentAt(true, &line, nullptr, loc, t));
    EXPECT_EQ(Vec3({t[0], t[1], t[2]}), Vec3({-1, 0, 0}));  // points out of the start
    // The location is both input and output: the call moves it onto the curve, so callers must not
    // expect their own point back.
    EXPECT_EQ(loc[1], 0.0);
    double far[3] = {3.5, 1, 0};
    ASSERT_TRUE(Curve_TangentAt(true, &line, nullptr, far, t));
    EXPECT_EQ(Vec3({t[0], t[1], t[2]}), Vec3({1, 0, 0}));
    // A straight line has no finite radius, and the result is exactly this large number rather
    // than infinity or an error.
    EXPECT_EQ(Curve_RadiusAtParam(&line, nullptr, 0.5, 0.1), 9.99e30);

    const CurveRecord circle =
        ReadCurve(Curve(CURVE_CIRCLE, {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}}));
    EXPECT_NEAR(Curve_RadiusAtParam(&circle, nullptr, 0.3, 0.01), 5.0, 1e-4);
    double on[3] = {0, 7, 0};
    ASSERT_TRUE(Curve_TangentAt(false, &circle, nullptr, on, t));
    // The point at distance 7 is pulled in along its radius to 5. With the first argument false
    // the tangent follows increasing parameter, which is -X at the top of this circle.
    EXPECT_NEAR(on[1], 5.0, 1e-12);
    EXPECT_NEAR(t[0], -1.0, 1e-12);
}

TEST_F(CurveEvalTest, SegmentsAndPlanarHelpers)
{
    EXPECT_EQ(Curve_SegmentsPerCircle(4, 10), 36);
    EXPECT_EQ(Curve_SegmentsPerCircle(6, 10), 36);
    // 360 / 10 gives 36 segments for the two calls above, while 12 as first argument doubles that
    // to 72.
    EXPECT_EQ(Curve_SegmentsPerCircle(12, 10), 72);
    // Indexed by k. Slots count from 0, so a curve of two points ends in slot 1 and one of four in
    // slot 3.
    const int32_t slots[] = {1, 3, 4, 3, 0, 4};
    for (int32_t k = 0; k <= 5; k++) EXPECT_EQ(Curve_LastPointSlot(k), slots[k]) << k;

    struct {
        double x1, y1, x2, y2, x, y;
        bool infinite;
        double dist, param;
    } cases[] = {
        {0, 0, 4, 4, 0, 4, false, std::sqrt(8.0), 0.5},  // sloped, foot inside
        {0, 0, 4, 0, 2, 3, false, 3, 0.5},               // horizontal
        {1, 0, 1, 4, 4, 1, false, 3, 0.25},              // vertical
        {0, 0, 4, 0, 7, 4, false, 5, 1},                 // beyond the second end: the nearer end
        {0, 0, 4, 0, 7, 4, true, 4, 1.75},               // the infinite line
        {0, 0, 4, 0, -3, 4, false, 5, 0},                // beyond the first end
    };
    for (const auto& c : cases) {
        // No row expects -9, so a call that leaves the parameter unwritten fails the check below.
        double param = -9;
        EXPECT_NEAR(Geom_PointSegmentDistance2D(c.x1, c.y1, c.x2, c.y2, c.x, c.y, c.infinite, &param), c.dist, 1e-12);
        EXPECT_NEAR(param, c.param, 1e-12);
    }
    const double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {-1, 0, 0}, q[3] = {2, 0, 0};
    double centre[3], r;
    // The angle at p2 is a right angle, so the centre is the middle of p1 and p3. Points p1, q and
    // p3 share a line and have no circle.
    ASSERT_TRUE(Geom_Circumcircle(p1, p2, p3, centre, &r));
    const double origin[3] = {0, 0, 0};
    EXPECT_NEAR(Dist(centre, origin), 0.0, 1e-12);
    EXPECT_NEAR(r, 1.0, 1e-12);
    EXPECT_FALSE(Geom_Circumcircle(p1, q, p3, centre, &r));

    // The arc block: segment count from the view's angle step.
    const double pos[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    ViewDrawState view{};
    view.segmentAngle = 10;
    int32_t seg = 0;
    double a, rad, axes[3][3];
    // Fills the sweep, radius and axes that the point call below needs, so it has to run first.
    // The half circle divided by 10 degree steps gives 18 segments.
    Curve_ArcSetup(&view, CURVE_ARC, pos, &seg, &a, &rad, axes);
    EXPECT_EQ(seg, 18);
    double out[3];
    // The first argument is a fraction of the sweep: 0.5 of 180 degrees is the top of the arc.
    Curve_ArcPointAtAngle(0.5, a, rad, axes, pos, out);
    EXPECT_NEAR(out[1], 1.0, 1e-12);
}

// Every kind-5 path makes the edge's own engine current first.
TEST_F(CurveEvalTest, SolidEdgeRunsOnItsOwnEngine)
{
    FakeEngine::Install(1);
    CurveRecord edge{};
    edge.kind = CURVE_SOLID_EDGE;
    edge.edgeHandle = FakeEngine::EDGE;
    edge.engineIndex = 1;
    double p[3];
    ASSERT_TRUE(Curve_EvalPoint(&edge, nullptr, 0.25, p));
    EXPECT_EQ(p[0], 2.5);
    CurveEvalBlock* block = new CurveEvalBlock{};
    const int32_t id = 500;
    // The block carries a curve id and no handle of its own here, so the edge must be stored under
    // that id before the block is evaluated.
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, id, &edge));
    block->kind = CURVE_SOLID_EDGE;
    block->curveId = id;
    // Makes another engine current on purpose. Otherwise engine 1 would still be selected from the
    // call before, and a path that forgot to select it would pass.
    Kernel_Select(0);
    ASSERT_TRUE(Curve_EvalBlock(block, 0.5, p));
    EXPECT_EQ(p[0], 5.0);
    Kernel_Select(0);
    Curve_EvalSegment(nullptr, CURVE_SOLID_EDGE, block->pos, &edge, nullptr, 0.1, p, false);
    EXPECT_EQ(p[0], 1.0);
    delete block;
    // Each recorded call ends in "@" and the number of the engine it ran on.
    for (const std::string& call : FakeEngine::Get().calls) EXPECT_EQ(call.substr(call.size() - 2), "@1") << call;

    // The nearest parameter snaps to the ends within 1e-5.
    const double loc[3] = {5, 3, 0};
    FakeEngine::Get().xyzToSResult = 0.999995;
    EXPECT_EQ(Curve_NearestParam(&edge, nullptr, loc), 1.0);
    FakeEngine::Get().xyzToSResult = 0.000004;
    EXPECT_EQ(Curve_NearestParam(&edge, nullptr, loc), 0.0);
    FakeEngine::Get().xyzToSResult = -1;
    EXPECT_DOUBLE_EQ(Curve_NearestParam(&edge, nullptr, loc), 0.5);
    // A writable copy, because the tangent call moves the location it is given.
    double t[3], l2[3] = {5, 3, 0};
    ASSERT_TRUE(Curve_TangentAt(false, &edge, nullptr, l2, t));
    EXPECT_EQ(Vec3({t[0], t[1], t[2]}), Vec3({1, 0, 0}));
    EXPECT_EQ(Curve_Length(&edge, nullptr, false), 10.0);
    // Without a handle evaluation fails, but the length has no failure flag and is simply 0.
    edge.edgeHandle = 0;
    EXPECT_FALSE(Curve_EvalPoint(&edge, nullptr, 0.5, p));
    EXPECT_EQ(Curve_Length(&edge, nullptr, false), 0.0);
}

}  // namespace
