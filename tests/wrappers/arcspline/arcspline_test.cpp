// The arc and B-spline approximation library: arcs within 1e-6 of the circle with exact end
// poles, interior pieces of (rational) B-splines within 1e-6 of the kit's own evaluation, and the
// refusals that leave the output record untouched.
#include <gtest/gtest.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "wrappers/arcspline/arcspline.h"

namespace {

// A curve of our own record evaluated by de Boor (non-rational).
struct Pt {
    double x, y, z;
};
// Weights are ignored, so the result is right only where they are all equal; the tests pass in
// records that ExpectCubicPlain has checked for weights of 1. Points are read as packed x, y, z
// triples.
Pt Eval(const NlibBsplineRecord& r, double t)
{
    const int p = r.order - 1;
    // The search stops at span count - 1, so the end parameter stays in the last real span. With 5
    // poles of order 4 and knots 0 0 0 0 0.5 1 1 1 1, t = 1 gives span 4, the piece from 0.5 to 1.
    // Because the comparison is >=, a repeated interior knot is stepped over to the span after it.
    int span = p;
    while (span < r.count - 1 && t >= r.knots[span + 1]) ++span;
    // Only the p + 1 poles ending at index span influence the curve at t; they are copied and then
    // blended in place.
    std::vector<Pt> d(p + 1);
    for (int j = 0; j <= p; ++j)
        d[j] = {r.points[3 * (span - p + j)], r.points[3 * (span - p + j) + 1], r.points[3 * (span - p + j) + 2]};
    // Each level needs d[j - 1] from the level before, so j must run downwards; upwards it would
    // read values already overwritten.
    for (int k = 1; k <= p; ++k)
        for (int j = p; j >= k; --j) {
            int i = span - p + j;
            double den = r.knots[i + p - k + 1] - r.knots[i];
            // A knot interval of no length gives a = 0, which passes d[j - 1] on instead of
            // dividing by zero.
            double a = den > 0 ? (t - r.knots[i]) / den : 0;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z};
        }
    return d[p];
}

// For records filled by the library only. A record from Input::Record points into that object's
// vectors and must not come here.
void Release(NlibBsplineRecord& r)
{
    NLIB_FreeArray(r.points);
    NLIB_FreeArray(r.weights);
    NLIB_FreeArray(r.knots);
}

// The form shared by all accepted results, whatever the input: cubic, three-dimensional, not
// rational, with count + 4 knots that never decrease. The checks do not stop the test, so the
// loops run even after a count has failed.
void ExpectCubicPlain(const NlibBsplineRecord& r)
{
    EXPECT_EQ(r.order, 4);
    EXPECT_EQ(r.dimension, 3);
    EXPECT_EQ(r.rational, 0);
    EXPECT_EQ(r.knotCount, r.count + 4);
    for (int i = 0; i < r.count; ++i) EXPECT_EQ(r.weights[i], 1.0);
    for (int i = 1; i < r.knotCount; ++i) EXPECT_LE(r.knots[i - 1], r.knots[i]);
}

// One arc: centre c, start point s, plane normal n, and the sweep in degrees, which may be
// negative.
struct Arc {
    const char* name;
    double c[3], s[3], n[3];
    double radius, sweep;
};

TEST(Arcspline, ArcsStayOnTheCircleWithExactEnds)
{
    // Makes the tilted normal (0, r2, r2) a unit vector, which the measurement of the distance
    // from the plane relies on.
    const double r2 = std::sqrt(0.5);
    const Arc arcs[] = {
        {"quarter R10", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, 10, 90},
        {"sweep -90 as 270", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, 10, -90},
        {"full circle", {1, 2, 3}, {6, 2, 3}, {0, 0, 1}, 5, 360},
        {"tilted plane, large radius", {0, 0, 0}, {500, 0, 0}, {0, r2, r2}, 500, 200},
        {"small arc", {0, 0, 0}, {0.01, 0, 0}, {0, 0, -1}, 0.01, 30},
    };
    EXPECT_EQ(WEP(0), 1);
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.name);
        // A negative sweep stands for the rest of the turn, still counterclockwise: -90 becomes
        // 270. The library is given the raw value and has to reach the same end point.
        double sweep = a.sweep < 0 ? 360 + a.sweep : a.sweep;
        // The end point on the circle, counterclockwise about the normal.
        double x[3] = {a.s[0] - a.c[0], a.s[1] - a.c[1], a.s[2] - a.c[2]};
        double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        for (double& v : x) v /= lx;
        // The normal crossed with x gives the in-plane direction a quarter turn on. For a start
        // along (1, 0, 0) and normal (0, 0, 1) that is (0, 1, 0); a reversed normal turns the arc
        // the other way.
        double y[3] = {a.n[1] * x[2] - a.n[2] * x[1], a.n[2] * x[0] - a.n[0] * x[2], a.n[0] * x[1] - a.n[1] * x[0]};
        double ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
        for (double& v : y) v /= ly;
        double rad = sweep * M_PI / 180;
        double e[3];
        for (int i = 0; i < 3; ++i) e[i] = a.c[i] + a.radius * (std::cos(rad) * x[i] + std::sin(rad) * y[i]);
        NlibBsplineRecord out = {};
        ASSERT_EQ(NLIB_ConvertArcToBSpline(a.c, a.s, e, a.n, a.radius, a.sweep, &out), 1);
        ExpectCubicPlain(out);
        if (a.radius <= 10) {  // within the program's 110 poles where the tolerance allows
            EXPECT_LE(out.count, 110);
        }
        // Compared byte for byte, without tolerance: the first and last poles must be the very
        // numbers passed in, not values recomputed from angle and radius.
        EXPECT_EQ(std::memcmp(out.points, a.s, sizeof a.s), 0);
        EXPECT_EQ(std::memcmp(out.points + 3 * (out.count - 1), e, sizeof e), 0);
        double worst = 0, lastAngle = -1;
        bool ccw = true;
        for (int i = 0; i <= 20000; ++i) {
            double t = out.t0 + (out.t1 - out.t0) * i / 20000.0;
            Pt p = Eval(out, t);
            double d[3] = {p.x - a.c[0], p.y - a.c[1], p.z - a.c[2]};
            // Coordinates of the sample in the frame of the arc: px and py in its plane, off along
            // the normal.
            double px = d[0] * x[0] + d[1] * x[1] + d[2] * x[2], py = d[0] * y[0] + d[1] * y[1] + d[2] * y[2];
            double off = d[0] * a.n[0] + d[1] * a.n[1] + d[2] * a.n[2];
            // Joins the radial error and the distance from the plane into one distance from the
            // circle; 3e-7 and 4e-7 count as 5e-7.
            worst = std::max(worst, std::hypot(std::hypot(px, py) - a.radius, off));
            double ang = std::atan2(py, px);
            // Moves the angle from atan2 into 0 to 2 pi. The small margin keeps a start point that
            // rounds to just below zero from jumping to a full turn.
            if (ang < -1e-9) ang += 2 * M_PI;
            // The last sample is left out because a full circle ends at angle 0 again, which would
            // look like a step backwards.
            if (i > 0 && i < 20000 && ang + 1e-9 < lastAngle) ccw = false;
            if (i < 20000) lastAngle = ang;
        }
        EXPECT_LE(worst, 1e-6);
        EXPECT_TRUE(ccw);
        Release(out);
    }
}

TEST(Arcspline, RefusedArcsLeaveTheOutputUntouched)
{
    // The vector along points at the start of the arc, so its cross product with the start
    // direction is zero and it defines no plane for the arc.
    const double c[3] = {0, 0, 0}, s[3] = {10, 0, 0}, e[3] = {0, 10, 0}, n[3] = {0, 0, 1}, along[3] = {1, 0, 0};
    struct Case {
        const char* name;
        const double* normal;
        double radius, sweep;
    } cases[] = {
        {"radius 0", n, 0, 90},
        {"negative radius", n, -1, 90},
        {"sweep 0", n, 10, 0},
        {"NaN sweep", n, 10, std::numeric_limits<double>::quiet_NaN()},
        {"normal along the start", along, 10, 90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NlibBsplineRecord out;
        // A recognisable fill makes a write to the record show up in the comparison. The pointers
        // in it are meaningless, so these records are never released.
        std::memset(&out, 0xA5, sizeof out);
        NlibBsplineRecord before = out;
        EXPECT_EQ(NLIB_ConvertArcToBSpline(c, s, e, k.normal, k.radius, k.sweep, &out), 0);
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    }
}

// An input curve and the kit's own copy of it for reference.
struct Input {
    int order;
    // Three coordinates per pole, not multiplied by the weights, and a flat knot list in which
    // repeated knots are written out.
    std::vector<double> pts, w, knots;
    double t0, t1;
    // The record borrows the vectors' storage, so this object must outlive it and its vectors must
    // not be resized meanwhile. Nothing is checked here, which lets the refusal test pass on
    // spoiled data.
    NlibBsplineRecord Record()
    {
        NlibBsplineRecord r = {};
        r.order = order;
        r.count = static_cast<int32_t>(w.size());
        // Rational input is marked with dimension 4 although points still holds three numbers per
        // pole; the weights travel in their own array.
        r.dimension = 4;
        r.rational = 1;
        r.points = pts.data();
        r.weights = w.data();
        r.knotCount = static_cast<int32_t>(knots.size());
        r.knots = knots.data();
        r.t0 = t0;
        r.t1 = t1;
        return r;
    }
    Handle(Geom_BSplineCurve) Kit()
    {
        int n = static_cast<int>(w.size());
        TColgp_Array1OfPnt p(1, n);
        TColStd_Array1OfReal ww(1, n);
        for (int i = 0; i < n; ++i) {
            p(i + 1) = gp_Pnt(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
            ww(i + 1) = w[i];
        }
        TColStd_Array1OfReal flat(1, static_cast<int>(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) flat(static_cast<int>(i) + 1) = knots[i];
        // The kit wants distinct knots with multiplicities instead of the flat list: 0 0 0 0.5 0.5
        // 1 1 1 becomes 0, 0.5, 1 with 3, 2, 3.
        int distinct = BSplCLib::KnotsLength(flat);
        TColStd_Array1OfReal k(1, distinct);
        TColStd_Array1OfInteger m(1, distinct);
        BSplCLib::Knots(flat, k, m);
        return new Geom_BSplineCurve(p, ww, k, m, order - 1);
    }
};

Input QuarterCircle()
{
    // Exact rational quadratic quarter circle of radius 3, extended by a second quarter.
    const double r = 3, w = std::sqrt(0.5);
    // The range 0.2 to 0.9 starts and ends inside a quarter and crosses the double knot at 0.5
    // where the two quarters meet.
    return Input{
        3, {r, 0, 0, r, r, 0, 0, r, 0, -r, r, 0, -r, 0, 0}, {1, w, 1, w, 1}, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, 0.2, 0.9};
}

Input Wavy(int order)
{
    Input in{order, {}, {}, {}, 0, 0};
    int n = order + 6;
    for (int i = 0; i < n; ++i) {
        in.pts.insert(in.pts.end(), {double(i), std::sin(i * 0.9) * 2, std::cos(i * 0.4)});
        in.w.push_back(1.0);
    }
    // Clamped ends with uniform steps of 1 between them. Order 4 has 10 poles and 14 knots: four
    // 0s, 1 to 6, four 7s. The last knot is 7 for every order, so the piece always runs from 0.7
    // to 5.7, with both ends between knots.
    for (int i = 0; i < n + order; ++i)
        in.knots.push_back(i < order ? 0.0 : (i >= n ? double(n - order + 1) : double(i - order + 1)));
    in.t0 = 0.7;
    in.t1 = n - order + 1 - 1.3;
    return in;
}

TEST(Arcspline, InteriorPiecesFollowTheInputByArcLength)
{
    Input equal = Wavy(5);
    for (double& w : equal.w) w = 2.0;                                            // equal weights: not rational
    Input all[] = {QuarterCircle(), Wavy(4), Wavy(2), Wavy(7), Wavy(26), equal};  // up to degree 25
    for (Input& in : all) {
        SCOPED_TRACE(::testing::Message() << "order " << in.order);
        NlibBsplineRecord rec = in.Record(), out = {};
        ASSERT_EQ(NLIB_GetInteriorBSpline(&rec, &out), 1);
        ExpectCubicPlain(out);
        if (in.order <= 4) {
            EXPECT_LE(out.count, 110);
        }
        EXPECT_EQ(out.t0, 0.0);
        EXPECT_EQ(out.t1, 1.0);
        EXPECT_EQ(out.knots[0], 0.0);
        EXPECT_EQ(out.knots[out.knotCount - 1], 1.0);

        Handle(Geom_BSplineCurve) kit = in.Kit();
        GeomAdaptor_Curve inCurve(kit, in.t0, in.t1);
        // Input serves here only to turn the result into a kit curve, so that both lengths are
        // measured by the same integration.
        Handle(Geom_BSplineCurve) outKit = Input{4,
                                                 std::vector<double>(out.points, out.points + 3 * out.count),
                                                 std::vector<double>(out.count, 1.0),
                                                 std::vector<double>(out.knots, out.knots + out.knotCount),
                                                 0,
                                                 1}
                                               .Kit();
        GeomAdaptor_Curve outCurve(outKit, 0, 1);
        double lenIn = GCPnts_AbscissaPoint::Length(inCurve, 1e-12);
        double lenOut = GCPnts_AbscissaPoint::Length(outCurve, 1e-12);
        EXPECT_NEAR(lenIn, lenOut, 1e-5);
        // Same fraction of the arc length on both curves. The kit's length integration of a
        // curve of high degree is itself only good to some 1e-6, so there the parameter check
        // below carries the tolerance.
        double worstByLength = 0, worstByParameter = 0;
        for (int i = 0; i <= 200; ++i) {
            double f = i / 200.0;
            GCPnts_AbscissaPoint a(inCurve, f * lenIn, in.t0, 1e-12), b(outCurve, f * lenOut, 0.0, 1e-12);
            ASSERT_TRUE(a.IsDone() && b.IsDone());
            gp_Pnt p = kit->Value(a.Parameter());
            Pt q = Eval(out, b.Parameter());
            worstByLength = std::max(worstByLength, p.Distance(gp_Pnt(q.x, q.y, q.z)));
            // The result must also keep the input's parameter, mapped linearly to 0 to 1: for the
            // quarter circle, f = 0.5 belongs to 0.2 + 0.5 * 0.7 = 0.55.
            gp_Pnt p2 = kit->Value(in.t0 + f * (in.t1 - in.t0));
            Pt q2 = Eval(out, f);
            worstByParameter = std::max(worstByParameter, p2.Distance(gp_Pnt(q2.x, q2.y, q2.z)));
        }
        EXPECT_LE(worstByParameter, 1e-6);
        // Among these inputs only order 26 gets the wider limit.
        EXPECT_LE(worstByLength, in.order <= 8 ? 1e-6 : 5e-6);
        Release(out);
    }
}

TEST(Arcspline, BadInteriorInputIsRefusedUntouched)
{
    struct Case {
        const char* name;
        // Changes a fresh quarter circle, or replaces it altogether, so that it becomes
        // unacceptable.
        void (*spoil)(Input&);
    } cases[] = {
        {"weight 0.001", [](Input& in) { in.w[1] = 0.001; }},
        {"weight 25", [](Input& in) { in.w[1] = 25; }},
        {"order 1", [](Input& in) { in.order = 1; }},
        {"degree 26 beyond the kit", [](Input& in) { in = Wavy(27); }},
        {"degree 29", [](Input& in) { in = Wavy(30); }},
        {"fewer points than the order", [](Input& in) { in.order = 6; }},
        {"decreasing knots", [](Input& in) { in.knots[4] = 0.1; }},
        {"NaN point", [](Input& in) { in.pts[4] = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite knot", [](Input& in) { in.knots[7] = std::numeric_limits<double>::infinity(); }},
        {"t0 equal t1", [](Input& in) { in.t1 = in.t0; }},
        {"t0 after t1", [](Input& in) { std::swap(in.t0, in.t1); }},
        {"range before the knots", [](Input& in) { in.t0 = -0.5; }},
        {"range after the knots", [](Input& in) { in.t1 = 1.5; }},
        {"interior knot repeated beyond the degree",
         [](Input& in) {
             // The knot 0.5 appears three times, one more than the degree 2 allows, while the
             // count still fits: 8 knots for 5 poles of order 3.
             in.knots = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1};
             in.pts.resize(15);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in = QuarterCircle();
        c.spoil(in);
        // Taken only after the spoiling, since that may change the order or replace the vectors
        // the record points into.
        NlibBsplineRecord rec = in.Record(), out;
        std::memset(&out, 0x5A, sizeof out);
        NlibBsplineRecord before = out;
        EXPECT_EQ(NLIB_GetInteriorBSpline(&rec, &out), 0);
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    }
    NlibBsplineRecord out = {};
    EXPECT_EQ(NLIB_GetInteriorBSpline(nullptr, &out), 0);
}

}  // namespace
