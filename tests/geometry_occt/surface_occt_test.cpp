// Surface evaluation against Open CASCADE: a revolved surface against Geom_SurfaceOfRevolution of
// the same arc about the same axis, and a Bezier surface against Geom_BezierSurface on the same
// 4 x 4 net; points agree to 1e-9.
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>

#include "tests/geometry/surface_fixture.h"

namespace {

double Gap(const double p[3], const gp_Pnt& q)
{
    return std::sqrt((p[0] - q.X()) * (p[0] - q.X()) + (p[1] - q.Y()) * (p[1] - q.Y()) +
                     (p[2] - q.Z()) * (p[2] - q.Z()));
}

}  // namespace

TEST_F(SurfaceTest, RevolvedSurfaceMatchesTheKitsSurfaceOfRevolution)
{
    const double h = std::sqrt(0.5);
    // Profile (edge 1): a half circle in the XZ plane from (1, 0, 0) over (2, 0, 1) to (1, 0, 2);
    // edges 0 and 2 quarter arcs about Z, edge 3 the profile turned a quarter.
    const int32_t e0 = Curve(CURVE_ARC, {{0, 0, 0}, {0, 1, 0}, {h, h, 0}, {1, 0, 0}});
    const int32_t e1 = Curve(CURVE_ARC, {{1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {1, 0, 2}});
    const int32_t e2 = Curve(CURVE_ARC, {{0, 0, 2}, {1, 0, 2}, {h, h, 2}, {0, 1, 2}});
    const int32_t e3 = Curve(CURVE_ARC, {{0, 1, 1}, {0, 1, 2}, {0, 2, 1}, {0, 1, 0}});
    const int32_t s = Surface(SURF_REVOLVED, {e0, e1, e2, e3});
    SurfaceRecord r = ReadSurface(s);
    SurfaceDefinition* d = nullptr;
    ASSERT_TRUE(Surf_LoadDefinition(nullptr, s, &r, &d, false, false, false));

    Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 1), gp_Pnt(1, 0, 2)).Value();
    Geom_SurfaceOfRevolution rev(arc, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    const double t0 = arc->FirstParameter(), t1 = arc->LastParameter();
    double worst = 0;
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 20; j++) {
            const double u = i / 20.0, v = j / 20.0;
            double p[3];
            Surf_EvalDefinition(d, true, u, v, p);
            worst = std::max(worst, Gap(p, rev.Value((1 - u) * M_PI / 2, t0 + v * (t1 - t0))));
        }
    EXPECT_LT(worst, 1e-9);
    Surf_FreeDefinition(&d);
}

TEST_F(SurfaceTest, BezierSurfaceMatchesTheKitsBezierSurface)
{
    // Boundary of four cubic splines over a wavy square, two interior splines across it.
    const int32_t c0 = Curve(CURVE_SPLINE, {{0, 0, 0}, {1, 0, 0.5}, {2, 0, -0.5}, {3, 0, 0}});
    const int32_t c1 = Curve(CURVE_SPLINE, {{3, 0, 0}, {3, 1, 0.3}, {3, 2, 0.1}, {3, 3, 0}});
    const int32_t c2 = Curve(CURVE_SPLINE, {{3, 3, 0}, {2, 3, 0.2}, {1, 3, -0.2}, {0, 3, 0}});
    const int32_t c3 = Curve(CURVE_SPLINE, {{0, 3, 0}, {0, 2, 0.4}, {0, 1, 0.1}, {0, 0, 0}});
    const int32_t c4 = Curve(CURVE_SPLINE, {{1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {1, 3, 0}});
    const int32_t c5 = Curve(CURVE_SPLINE, {{2, 3, 0}, {2, 2, -1}, {2, 1, -1}, {2, 0, 0}});
    const int32_t s = Surface(SURF_BEZIER, {c0, c1, c2, c3, c4, c5});
    SurfaceRecord r = ReadSurface(s);
    SurfaceDefinition* d = nullptr;
    ASSERT_TRUE(Surf_LoadDefinition(nullptr, s, &r, &d, false, false, false));
    // The net passes through the boundary curves' ends.
    EXPECT_LT(Dist(d->edge[0].pos[0], Vec3{0, 0, 0}.data()), 1e-12);
    EXPECT_LT(Dist(d->edge[3].pos[3], Vec3{3, 3, 0}.data()), 1e-12);
    EXPECT_LT(Dist(d->edge[3].pos[0], Vec3{0, 3, 0}.data()), 1e-12);
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            poles.SetValue(i + 1, j + 1, gp_Pnt(d->edge[i].pos[j][0], d->edge[i].pos[j][1], d->edge[i].pos[j][2]));
    Geom_BezierSurface bez(poles);
    double worst = 0;
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 20; j++) {
            double p[3];
            Surf_EvalDefinition(d, true, i / 20.0, j / 20.0, p);
            worst = std::max(worst, Gap(p, bez.Value(i / 20.0, j / 20.0)));
        }
    EXPECT_LT(worst, 1e-9);
    Surf_FreeDefinition(&d);
}
