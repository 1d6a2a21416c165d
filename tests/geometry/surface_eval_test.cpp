// Surface topology lists, definitions, evaluation, projection and normals.
#include "geometry/curve_length.h"
#include "tests/geometry/surface_fixture.h"

// Checks surface code against shapes whose answers can be worked out by hand: straight-edged
// quads, a triangle, a quarter cylinder and a quad shrunk to one point. The fixture stores curves
// and surfaces in the database and returns their ids, and the tests pass those ids to the list,
// evaluation, projection and load calls. Projection and loading also take the surface record, so
// it is read after the surface is stored. Lists, library arrays and loaded definitions belong to
// the caller and are released here.
TEST_F(SurfaceTest, TopologyListsOfSurfacesAndBoundaries)
{
    const int32_t a = Line({0, 0, 0}, {1, 0, 0}), b = Line({1, 0, 0}, {0, 1, 0}), c = Line({0, 1, 0}, {0, 0, 0});
    const int32_t tri = Surface(SURF_COONS, {a, b, c}, {0, 0, 1});
    int32_t f = 0, n = 0, loops = 0;
    int32_t* list = nullptr;
    ASSERT_TRUE(Surf_GetCurves(tri, &f, &n, &list));
    EXPECT_EQ(f, 0);
    // The plain list ignores direction, so c appears as a positive id although its reversed flag
    // is set.
    EXPECT_EQ(std::vector<int32_t>(list, list + n), (std::vector<int32_t>{a, b, c}));
    Surf_FreeCurves(f, list);
    ASSERT_TRUE(Surf_GetOrientedCurves(tri, &f, &loops, &n, &list));
    // In the oriented list a reversed curve has its id negated and a 0 ends the loop. This is why
    // three curves give four entries.
    EXPECT_EQ(std::vector<int32_t>(list, list + n), (std::vector<int32_t>{a, b, -c, 0}));
    Surf_FreeCurves(f, list);

    // A boundary: an outer loop of three curves and a hole of one circle.
    const int32_t circle =
        Curve(CURVE_CIRCLE, {{0.3, 0.3, 0}, {0.4, 0.3, 0}, {0.3, 0.4, 0}, {0.2, 0.3, 0}, {0.3, 0.2, 0}});
    auto* bnd = new BoundaryRecord{};
    const int32_t ids[4] = {a, b, c, circle};
    // The first and last flags delimit a loop, so the circle carries both, being a loop by itself.
    const uint8_t flags[4] = {BND_LOOP_FIRST, 0, BND_LOOP_LAST | BND_REVERSED,
                              BND_LOOP_FIRST | BND_LOOP_LAST | BND_HOLE};
    for (int i = 0; i < 4; i++) {
        bnd->curve[i] = ids[i];
        bnd->curveFlags[i] = flags[i];
    }
    ASSERT_TRUE(Surf_StoreBoundary(30, bnd, false));
    ASSERT_TRUE(Surf_GetOrientedCurves(30, &f, &loops, &n, &list));
    EXPECT_EQ(loops, 2);
    // A 0 follows the end of either loop, so the hole's circle starts again after the outer loop's
    // 0.
    EXPECT_EQ(std::vector<int32_t>(list, list + n), (std::vector<int32_t>{a, b, -c, 0, circle, 0}));
    Surf_FreeCurves(f, list);
    int32_t s = 0, e = 0;
    ASSERT_TRUE(Curve_EndPoints(circle, &s, &e));
    // A full circle starts and ends on the same point, so it adds no separate end point to the
    // list below.
    EXPECT_EQ(s, e);
    ASSERT_TRUE(Surf_GetPoints(30, false, &f, &n, &list));
    EXPECT_EQ(n, 6 + 4);  // the three lines' six ends and the circle's four rim points, no centre
    // Strictly rising ids prove that the list is sorted and holds no point twice.
    for (int i = 1; i < n; i++) EXPECT_LT(list[i - 1], list[i]);
    Surf_FreePoints(f, list);
    delete bnd;
}

TEST_F(SurfaceTest, ReversingABsplineRestartsItsKnotsAndDomain)
{
    const int32_t id = BSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 3);
    CurveRecord c;
    BsplineRecord b;
    Read(id, &c, &b);
    // Four points and order 3 give 4 + 3 = 7 knots. Moving them off zero lets the test tell a
    // restart at 0 from knots left where they were.
    for (int i = 0; i < b.count + b.order; i++) b.knot[i] = 2 + 3 * b.knot[i];  // 2 .. 5
    // The domain has to move with the knots, since both describe the same parameter range.
    b.domainStart = 2;
    b.domainEnd = 5;
    const int32_t first = b.point[0], last = b.point[3];
    ASSERT_TRUE(Curve_Reverse(&c, &b));
    EXPECT_EQ(b.point[0], last);
    EXPECT_EQ(b.point[3], first);
    EXPECT_DOUBLE_EQ(b.knot[0], 0.0);
    // Reversal keeps the length of the range and drops its offset: 2 .. 5 becomes 0 .. 3, because
    // 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(b.knot[b.count + b.order - 1], 3.0);
    EXPECT_DOUBLE_EQ(b.domainStart, 0.0);
    EXPECT_DOUBLE_EQ(b.domainEnd, 3.0);

    NlibBsplineRecord lib{};
    ASSERT_TRUE(Curve_ToLibraryCurve(&b, &lib));
    EXPECT_EQ(lib.knotCount, 7);
    EXPECT_EQ(lib.dimension, 3);
    // The first coordinate is now the x of the old last point (3, 1, 0).
    EXPECT_DOUBLE_EQ(lib.points[0], 3.0);
    // The conversion allocates these three arrays and the caller frees them.
    std::free(lib.points);
    std::free(lib.weights);
    std::free(lib.knots);
    b.point[1] = 9999;  // a missing control point
    EXPECT_FALSE(Curve_ToLibraryCurve(&b, &lib));
}

TEST_F(SurfaceTest, BilinearCoonsAndRuledOnStraightEdgesAgree)
{
    // The third corner is lifted to z = 1, so the quad is twisted and the agreement is tested off
    // a plane. At u = v = 0.5 the bilinear point is the corner average (1, 0.5, 0.25).
    const Vec3 P[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 0}};
    const int32_t bil = Quad(SURF_BILINEAR, P[0], P[1], P[2], P[3]);
    const int32_t coons = Quad(SURF_COONS, P[0], P[1], P[2], P[3]);
    const int32_t ruled = Quad(SURF_RULED, P[0], P[1], P[2], P[3]);
    // The parameter corners go round in the same order as P, so index k matches in both.
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; k++) {
        double p[3];
        Eval(bil, uv[k][0], uv[k][1], p);
        EXPECT_LT(Dist(p, P[k].data()), 1e-12);
    }
    // A step of 0.25 is exact in binary, so the loops reach 1 and cover the edges too.
    for (double u = 0; u <= 1; u += 0.25)
        for (double v = 0; v <= 1; v += 0.25) {
            double a[3], b[3], c[3];
            Eval(bil, u, v, a);
            Eval(coons, u, v, b);
            Eval(ruled, u, v, c);
            EXPECT_LT(Dist(a, b), 1e-12);
            EXPECT_LT(Dist(a, c), 1e-12);
        }
}

TEST_F(SurfaceTest, ThreeSidedCoonsCollapsesTheTopSide)
{
    const int32_t a = Line({0, 0, 0}, {1, 0, 0}), b = Line({1, 0, 0}, {0, 1, 0}), c = Line({0, 1, 0}, {0, 0, 0});
    // Slot 3 stays 0, which makes the surface three-sided.
    const int32_t tri = Surface(SURF_COONS, {a, b, c});
    for (double u = 0; u <= 1; u += 0.25) {
        double p[3];
        Eval(tri, u, 1, p);
        EXPECT_LT(Dist(p, Vec3{0, 1, 0}.data()), 1e-12);  // where the second curve ends
        // Here the loop value serves as v. The third curve is drawn from (0, 1, 0) down to the
        // origin, yet y rises with v, so the surface follows it backwards.
        Eval(tri, 0, u, p);
        EXPECT_LT(Dist(p, Vec3{0, u, 0}.data()), 1e-12);  // the third curve along u = 0
    }
}

TEST_F(SurfaceTest, RevolvedSurfaceTurnsItsProfile)
{
    // Profile: a line at radius 1 from z 0 to 2 (edge 1); edges 0 and 2 quarter arcs about Z.
    const int32_t e0 = Curve(CURVE_ARC, {{0, 0, 0}, {0, 1, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {1, 0, 0}});
    const int32_t e1 = Line({1, 0, 0}, {1, 0, 2});
    const int32_t e2 = Curve(CURVE_ARC, {{0, 0, 2}, {1, 0, 2}, {std::sqrt(0.5), std::sqrt(0.5), 2}, {0, 1, 2}});
    const int32_t e3 = Line({0, 1, 2}, {0, 1, 0});
    const int32_t s = Surface(SURF_REVOLVED, {e0, e1, e2, e3});
    for (double u = 0; u <= 1; u += 0.125)
        for (double v = 0; v <= 1; v += 0.25) {
            double p[3];
            Eval(s, u, v, p);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12);
            EXPECT_NEAR(p[2], 2 * v, 1e-12);
        }
    double p[3];
    Eval(s, 1, 0.5, p);
    EXPECT_LT(Dist(p, Vec3{1, 0, 1}.data()), 1e-12);  // edge 1 at u = 1
    Eval(s, 0, 0.5, p);
    EXPECT_LT(Dist(p, Vec3{0, 1, 1}.data()), 1e-12);  // its turned copy at u = 0
}

TEST_F(SurfaceTest, ProjectionReturnsTheParametersOfAnEvaluatedPoint)
{
    const int32_t e0 = Curve(CURVE_ARC, {{0, 0, 0}, {0, 1, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {1, 0, 0}});
    const int32_t e1 = Line({1, 0, 0}, {1, 0, 2});
    const int32_t e2 = Curve(CURVE_ARC, {{0, 0, 2}, {1, 0, 2}, {std::sqrt(0.5), std::sqrt(0.5), 2}, {0, 1, 2}});
    const int32_t e3 = Line({0, 1, 2}, {0, 1, 0});
    // With equal arcs at both ends and straight sides, the Coons blend is exactly the cylinder:
    // the side terms and the corner correction cancel, leaving the arc point at height 2v.
    const int32_t coons = Surface(SURF_COONS, {e0, e1, e2, e3});
    const SurfaceRecord r = ReadSurface(coons);
    for (const auto& uv : {std::array<double, 2>{0.3, 0.6}, {0.9, 0.1}, {0.5, 0.5}, {0.0, 1.0}}) {
        // Starting at -1, outside the parameter range, shows up a projection that returns true
        // without setting u and v.
        double p[3], u = -1, v = -1;
        Eval(coons, uv[0], uv[1], p);
        ASSERT_TRUE(Surf_ProjectOnDefinition(coons, &r, p, SURF_TOL_FINE, &u, &v));
        EXPECT_NEAR(u, uv[0], 1e-6);
        EXPECT_NEAR(v, uv[1], 1e-6);
        double q[3];
        ASSERT_TRUE(Surf_ProjectPoint(p, SURF_TOL_FINE, coons, &r, q));
        EXPECT_LT(Dist(p, q), 1e-7);
    }
    // The normal of the cylinder points along the radius.
    double n[3];
    const double at[3] = {std::sqrt(0.5), std::sqrt(0.5), 1};
    ASSERT_TRUE(Surf_NormalNearPoint(coons, false, at, n));
    // The point's x and y form a vector of length 1, so the dot product is 1 for a radial unit
    // normal. The absolute value accepts a normal pointing either way.
    EXPECT_NEAR(std::fabs(n[0] * at[0] + n[1] * at[1]), 1.0, 1e-3);
    EXPECT_NEAR(n[2], 0.0, 1e-3);

    // A degenerate surface (all on one point) ends after one refinement.
    const int32_t dot = Quad(SURF_BILINEAR, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    double u = 0, v = 0;
    const double loc[3] = {5, 5, 5};
    const SurfaceRecord dr = ReadSurface(dot);
    // Only success is checked, since all parameters give the same point and no pair is the right
    // one.
    EXPECT_TRUE(Surf_ProjectOnDefinition(dot, &dr, loc, SURF_TOL_FINE, &u, &v));
}

TEST_F(SurfaceTest, PlanarityOfSurfaces)
{
    const int32_t flat = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    // Three corners lie in z = 0 and the third one sits at z = 1, so no plane holds all four.
    const int32_t twisted = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0});
    double corners[4][3];
    EXPECT_TRUE(Surf_IsPlanar(flat, corners));
    EXPECT_DOUBLE_EQ(corners[2][0], 1.0);
    EXPECT_FALSE(Surf_IsPlanar(twisted, nullptr));
    // Mirroring turns the bias 2.0 into its reciprocal 0.5 for the same division 1 of 3.
    EXPECT_DOUBLE_EQ(Curve_BiasedParamOriented(false, false, 1, 3, 2.0, 0, 0, nullptr),
                     Curve_BiasedParam(1, 3, 0.5, 0, 0, nullptr));  // side 2, unreversed: mirrored
    EXPECT_DOUBLE_EQ(Curve_BiasedParamOriented(true, false, 1, 3, 2.0, 0, 0, nullptr),
                     Curve_BiasedParam(1, 3, 2.0, 0, 0, nullptr));  // side 0: as it is
}

TEST_F(SurfaceTest, BrokenRecordsFailTheLoadCleanly)
{
    // A B-spline edge whose counts do not fit its record.
    const int32_t bs = BSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3);
    CurveRecord c;
    BsplineRecord b;
    Read(bs, &c, &b);
    // The curve was made from three points. The false count is written back before the surface is
    // built, so the surface record is sound and the load fails on its edge.
    b.count = 500;
    WriteBack(bs, &b);
    const int32_t s =
        Surface(SURF_COONS, {bs, Line({2, 0, 0}, {2, 1, 0}), Line({2, 1, 0}, {0, 1, 0}), Line({0, 1, 0}, {0, 0, 0})});
    SurfaceRecord r = ReadSurface(s);
    SurfaceDefinition* d = nullptr;
    EXPECT_FALSE(Surf_LoadDefinition(nullptr, s, &r, &d, true, true, false));
    EXPECT_EQ(d, nullptr);

    // A boundary mapped onto a boundary, and one mapped onto a missing surface.
    auto* bnd = new BoundaryRecord{};
    // The boundary is stored under this same id, so it maps onto itself.
    bnd->mappingSurface = 60;
    ASSERT_TRUE(Surf_StoreBoundary(60, bnd, false));
    SurfaceRecord br = ReadSurface(60);
    EXPECT_FALSE(Surf_LoadDefinition(nullptr, 60, &br, &d, false, false, false));
    bnd->mappingSurface = 4444;
    ASSERT_TRUE(Surf_StoreBoundary(61, bnd, false));
    br = ReadSurface(61);
    EXPECT_FALSE(Surf_LoadDefinition(nullptr, 61, &br, &d, false, false, false));
    EXPECT_EQ(d, nullptr);
    delete bnd;

    // A reused definition with equalised divisions frees each array once (the sanitizer build checks).
    const int32_t q = Quad(SURF_COONS, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    r = ReadSurface(q);
    ASSERT_TRUE(Surf_LoadDefinition(nullptr, q, &r, &d, true, true, false));
    // The second load receives the definition left by the first through d, so the arrays already
    // in it must be neither leaked nor released twice.
    ASSERT_TRUE(Surf_LoadDefinition(nullptr, q, &r, &d, true, true, false));
    Surf_FreeDefinition(&d);
    EXPECT_EQ(d, nullptr);
}
