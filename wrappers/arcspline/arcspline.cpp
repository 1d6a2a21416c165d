// Arc and B-spline approximation over the geometry kit. The only file of the library that sees
// the kit's headers.
#include "wrappers/arcspline/arcspline.h"

#include <BSplCLib.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double NLIB_PI = 3.14159265358979323846;
// Poles a curve of the program holds; the approximations aim to stay within it.
constexpr int32_t NLIB_POLES_AIM = 110;
// Input sizes beyond any curve a geometry file sensibly holds.
constexpr int32_t NLIB_MAX_INPUT_POLES = 1000000;

// Fills out from the kit's curve; false (nothing allocated, out untouched) when the heap refuses.
bool Nlib_CurveToRecord(const Handle(Geom_BSplineCurve) & c, NlibBsplineRecord* out)
{
    const int32_t n = c->NbPoles();
    const int32_t knotCount = c->NbPoles() + c->Degree() + 1;
    TColStd_Array1OfReal flat(1, knotCount);
    c->KnotSequence(flat);
    double* points = static_cast<double*>(std::malloc(sizeof(double) * 3 * n));
    double* weights = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* knots = static_cast<double*>(std::malloc(sizeof(double) * knotCount));
    if (!points || !weights || !knots) {
        std::free(points);
        std::free(weights);
        std::free(knots);
        return false;
    }
    const bool rational = c->IsRational();
    for (int32_t i = 0; i < n; ++i) {
        gp_Pnt p = c->Pole(i + 1);
        points[3 * i] = p.X();
        points[3 * i + 1] = p.Y();
        points[3 * i + 2] = p.Z();
        weights[i] = rational ? c->Weight(i + 1) : 1.0;
    }
    for (int32_t i = 0; i < knotCount; ++i) knots[i] = flat(i + 1);
    out->order = c->Degree() + 1;
    out->count = n;
    out->dimension = rational ? 4 : 3;
    out->rational = rational ? 1 : 0;
    out->points = points;
    out->weights = weights;
    out->knotCount = knotCount;
    out->knots = knots;
    out->periodic = 0;
    out->closed = 0;
    out->t0 = c->FirstParameter();
    out->t1 = c->LastParameter();
    return true;
}

bool Finite3(const double* v) { return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Largest distance from the circle (radius about centre in its plane) over dense samples.
double CircleError(const Handle(Geom_BSplineCurve) & c, const gp_Circ& circle)
{
    double worst = 0;
    const int32_t spans = c->NbKnots() - 1;
    for (int32_t s = 1; s <= spans; ++s) {
        double a = c->Knot(s), b = c->Knot(s + 1);
        for (int32_t j = 0; j <= 16; ++j) {
            gp_Pnt p = c->Value(a + (b - a) * j / 16.0);
            double d = circle.Distance(p);
            if (d > worst) worst = d;
        }
    }
    return worst;
}

// The arc as a C2 cubic through points on it: interpolation with the arc's end tangents, its
// point count raised until the curve stays within the tolerance everywhere.
Handle(Geom_BSplineCurve) ApproximateArc(const gp_Circ& circle, double sweepRad, const gp_Pnt& s, const gp_Pnt& e)
{
    int32_t segments = static_cast<int32_t>(std::ceil(sweepRad / (NLIB_PI / 4)));

    for (int attempt = 0; attempt < 12; ++attempt) {
        const int32_t m = segments + 1;
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, m);
        Handle(TColStd_HArray1OfReal) par = new TColStd_HArray1OfReal(1, m);
        const gp_Ax2& ax = circle.Position();
        for (int32_t i = 0; i < m; ++i) {
            double a = sweepRad * i / segments;
            gp_Pnt p = circle.Location().Translated(gp_Vec(ax.XDirection()) * (circle.Radius() * std::cos(a)) +
                                                    gp_Vec(ax.YDirection()) * (circle.Radius() * std::sin(a)));
            pts->SetValue(i + 1, i == 0 ? s : (i == m - 1 ? e : p));
            par->SetValue(i + 1, a);
        }
        GeomAPI_Interpolate interp(pts, par, Standard_False, 1e-12);
        gp_Vec t0 = gp_Vec(ax.YDirection()) * circle.Radius();
        gp_Vec t1 = (gp_Vec(ax.XDirection()) * -std::sin(sweepRad) + gp_Vec(ax.YDirection()) * std::cos(sweepRad)) *
                    circle.Radius();
        interp.Load(t0, t1, Standard_False);  // the tangents as given: d/d(angle)
        interp.Perform();
        if (!interp.IsDone()) return nullptr;
        Handle(Geom_BSplineCurve) c = interp.Curve();
        double err = CircleError(c, circle);
        if (err <= NLIB_TOLERANCE) return c;
        // The error of cubic interpolation falls with the fourth power of the spacing.
        double grow = std::pow(err / (0.9 * NLIB_TOLERANCE), 0.25);
        int32_t next = static_cast<int32_t>(std::ceil(segments * (grow < 1.05 ? 1.05 : grow)));
        segments = next > segments ? next : segments + 1;
        if (segments > 100000) break;
    }
    return nullptr;
}

// Largest distance between the two curves at the same parameter, sampled densely over every span
// of the approximation (the kit's own error figure is an estimate).
double ParameterError(const Handle(Geom_BSplineCurve) & piece, const Handle(Geom_BSplineCurve) & c)
{
    double worst = 0;
    for (int32_t s = 1; s < c->NbKnots(); ++s) {
        double a = c->Knot(s), b = c->Knot(s + 1);
        for (int32_t j = 0; j <= 12; ++j) {
            double t = a + (b - a) * j / 12.0;
            double d = piece->Value(t).Distance(c->Value(t));
            if (d > worst) worst = d;
        }
    }
    return worst;
}

Handle(Geom_BSplineCurve) ApproximateCubic(const Handle(Geom_BSplineCurve) & piece)
{
    // A polynomial piece of degree 3 or less is already a cubic: raising the degree is exact.
    if (!piece->IsRational() && piece->Degree() <= 3) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(piece->Copy());
        c->IncreaseDegree(3);
        return c;
    }
    // C2 cubics (one pole a span) where the kit reaches the tolerance with them, else C1 (two
    // poles a span); span limits that fit the pole limit first, then more. The target is half the
    // tolerance, so that the result stays within it however the two curves are matched.
    const GeomAbs_Shape shapes[] = {GeomAbs_C2, GeomAbs_C1};
    const int32_t spanLimits[] = {NLIB_POLES_AIM - 3, 500, 5000};
    for (int32_t spans : spanLimits) {
        for (GeomAbs_Shape shape : shapes) {
            GeomConvert_ApproxCurve approx(piece, 0.5 * NLIB_TOLERANCE, shape, shape == GeomAbs_C2 ? spans : spans / 2,
                                           3);
            if (approx.HasResult() && approx.MaxError() <= 0.5 * NLIB_TOLERANCE && approx.Curve()->Degree() == 3 &&
                ParameterError(piece, approx.Curve()) <= 0.5 * NLIB_TOLERANCE)
                return approx.Curve();
        }
    }
    return nullptr;
}

}  // namespace

int32_t WEP(int32_t) { return 1; }

void NLIB_FreeArray(void* block) { std::free(block); }

int32_t NLIB_ConvertArcToBSpline(const double* centre, const double* start, const double* end, const double* normal,
                                 double radius, double sweep, NlibBsplineRecord* out)
{
    if (!out || !Finite3(centre) || !Finite3(start) || !Finite3(end) || !Finite3(normal) || !std::isfinite(radius) ||
        !std::isfinite(sweep))
        return 0;
    if (!(radius > 0) || sweep == 0 || sweep <= -360 || sweep > 360) return 0;
    if (sweep < 0) sweep += 360;
    try {
        gp_Pnt m(centre[0], centre[1], centre[2]), s(start[0], start[1], start[2]), e(end[0], end[1], end[2]);
        gp_Vec x(m, s), n(normal[0], normal[1], normal[2]);
        gp_Vec y = n.Crossed(x);
        if (x.Magnitude() <= 0 || y.Magnitude() <= 0) return 0;
        x.Normalize();
        y.Normalize();
        gp_Ax2 ax(m, gp_Dir(x.Crossed(y)), gp_Dir(x));
        Handle(Geom_BSplineCurve) c = ApproximateArc(gp_Circ(ax, radius), sweep * NLIB_PI / 180.0, s, e);
        if (c.IsNull()) return 0;
        c->SetPole(1, s);
        c->SetPole(c->NbPoles(), e);
        return Nlib_CurveToRecord(c, out) ? 1 : 0;
    } catch (const Standard_Failure&) {
        return 0;
    }
}

int32_t NLIB_GetInteriorBSpline(const NlibBsplineRecord* in, NlibBsplineRecord* out)
{
    if (!in || !out || !in->points || !in->weights || !in->knots) return 0;
    const int32_t k = in->order, n = in->count;
    const int32_t degree = k - 1;
    if (degree < 1 || degree > NLIB_MAX_DEGREE || n < k || n > NLIB_MAX_INPUT_POLES) return 0;
    const int64_t knotCount = static_cast<int64_t>(n) + k;
    for (int64_t i = 0; i < knotCount; ++i)
        if (!std::isfinite(in->knots[i]) || (i > 0 && in->knots[i] < in->knots[i - 1])) return 0;
    for (int64_t i = 0; i < n; ++i) {
        if (!Finite3(in->points + 3 * i)) return 0;
        double w = in->weights[i];
        if (!std::isfinite(w) || w < NLIB_MIN_WEIGHT || w > NLIB_MAX_WEIGHT) return 0;
    }
    const double t0 = in->t0, t1 = in->t1;
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t0 < t1) || t0 < in->knots[degree] || t1 > in->knots[n]) return 0;
    try {
        TColStd_Array1OfReal flat(1, static_cast<int32_t>(knotCount));
        for (int32_t i = 0; i < knotCount; ++i) flat(i + 1) = in->knots[i];
        const int32_t distinct = BSplCLib::KnotsLength(flat);
        TColStd_Array1OfReal knots(1, distinct);
        TColStd_Array1OfInteger mults(1, distinct);
        BSplCLib::Knots(flat, knots, mults);
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int32_t i = 0; i < n; ++i) {
            poles(i + 1) = gp_Pnt(in->points[3 * i], in->points[3 * i + 1], in->points[3 * i + 2]);
            weights(i + 1) = in->weights[i];
        }
        Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, weights, knots, mults, degree);
        if (t0 > curve->FirstParameter() || t1 < curve->LastParameter()) curve->Segment(t0, t1);
        Handle(Geom_BSplineCurve) cubic = ApproximateCubic(curve);
        if (cubic.IsNull()) return 0;
        TColStd_Array1OfReal cubicKnots(1, cubic->NbKnots());
        cubic->Knots(cubicKnots);
        BSplCLib::Reparametrize(0.0, 1.0, cubicKnots);
        cubicKnots(1) = 0.0;
        cubicKnots(cubicKnots.Upper()) = 1.0;
        cubic->SetKnots(cubicKnots);
        return Nlib_CurveToRecord(cubic, out) ? 1 : 0;
    } catch (const Standard_Failure&) {
        return 0;
    }
}
