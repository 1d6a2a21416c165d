// Program curves as engine curves: the table entries behind Kernel_CurveToBSpline and its
// parameter-space twin Kernel_CurveToUVBSpline, one per engine,
// over that engine's curve makers (B-spline from data, arc, circle, Bezier segment) and its memory.
#include <cmath>
#include <cstring>

#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/binding/engine_bind_thunks.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Control points nearer than this (kernel units) close a B-spline whatever its record says.
constexpr double KERNEL_CLOSED_GAP = 1e-8;

typedef bool (*MakeBCurveFn)(const BCurveData*, int32_t*);
typedef bool (*ArcFn)(const double*, const double*, double, const double*, const double*, double*, double*, int32_t*);
typedef bool (*CircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*BezierFn)(const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*IntervalFn)(int32_t curve, double* t0, double* t1);

// A shape point divided by the scale factor.
bool ReadShapePoint(int32_t id, double scale, double out[3])
{
    if (!Curve_ReadPoint(id, out)) return false;
    for (int i = 0; i < 3; ++i) out[i] /= scale;
    return true;
}
double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

template <int32_t E> struct Curves {
    template <class F> static F Export(int32_t ordinal) { return reinterpret_cast<F>(Kernel_EngineEntry(E, ordinal)); }
    // Engine memory for count doubles; null when the engine cannot give it.
    static double* Doubles(int32_t count)
    {
        void* block = nullptr;
        if (count <= 0 || count > 0x7fffffff / 8) return nullptr;
        if (!Export<SolidAllocFn>(SOLID_ORD_ALLOC)(count * 8, &block)) return nullptr;
        return static_cast<double*>(block);
    }
    static void Release(double* block)
    {
        if (block != nullptr) Export<SolidFreeFn>(SOLID_ORD_FREE)(block);
    }
    // Hands data to the engine's B-spline maker; the vertex and knot arrays go back in every case.
    static bool Make(BCurveData* d, int32_t* handle)
    {
        const bool ok =
            d->vertices != nullptr && d->knots != nullptr && Export<MakeBCurveFn>(SOLID_ORD_MAKE_B_CURVE)(d, handle);
        Release(d->vertices);
        Release(d->knots);
        return ok;
    }
    // flat: a curve of a surface's parameter space, its x and y the parameters (z taken as 0).
    static bool Line(const CurveRecord* c, double scale, int32_t* handle, bool flat = false)
    {
        double a[3], b[3];
        if (!ReadShapePoint(c->point[0], scale, a) || !ReadShapePoint(c->point[1], scale, b)) return false;
        if (flat) a[2] = b[2] = 0.0;
        BCurveData d{};
        d.degree = 1;
        d.vertexCount = 2;
        d.vertexDim = 3;
        d.knotCount = 4;
        d.end = 1.0;
        d.vertices = Doubles(6);
        d.knots = Doubles(4);
        if (d.vertices != nullptr) {
            std::memcpy(d.vertices, a, sizeof a);
            std::memcpy(d.vertices + 3, b, sizeof b);
        }
        if (d.knots != nullptr) {
            const double knots[4] = {0, 0, 1, 1};
            std::memcpy(d.knots, knots, sizeof knots);
        }
        return Make(&d, handle);
    }
    static bool BSpline(const BsplineRecord* b, double scale, double* t0, double* t1, int32_t* handle,
                        bool flat = false)
    {
        const int32_t n = b->count, order = b->order;
        if (n < 2 || n > BSPLINE_MAX_POINTS || order < 2 || order > n || n + order > BSPLINE_MAX_KNOTS) return false;
        const int32_t dim = b->rational ? 4 : 3;
        BCurveData d{};
        d.degree = order - 1;
        d.vertexCount = n;
        d.vertexDim = dim;
        d.rational = b->rational ? 1 : 0;
        d.knotCount = n + order;
        d.periodic = b->periodic ? 1 : 0;
        d.closed = b->closed ? 1 : 0;
        d.start = b->domainStart;
        d.end = b->domainEnd;
        d.vertices = Doubles(n * dim);
        d.knots = Doubles(n + order);
        bool ok = d.vertices != nullptr && d.knots != nullptr;
        double first[3] = {0, 0, 0}, last[3] = {0, 0, 0};
        for (int32_t i = 0; ok && i < n; ++i) {
            double p[3];
            ok = ReadShapePoint(b->point[i], scale, p);
            if (!ok) break;
            if (flat) p[2] = 0.0;
            if (i == 0) std::memcpy(first, p, sizeof p);
            if (i == n - 1) std::memcpy(last, p, sizeof p);
            const double w = b->rational ? static_cast<double>(b->weight[i]) : 1.0;
            for (int k = 0; k < 3; ++k) d.vertices[dim * i + k] = p[k] * w;
            if (b->rational) d.vertices[dim * i + 3] = w;
        }
        if (ok) {
            for (int32_t i = 0; i < n + order; ++i) d.knots[i] = b->knot[i];
            // A parameter-space curve is closed only as its record says.
            if (!flat && Distance(first, last) <= KERNEL_CLOSED_GAP) d.closed = 1;
        } else {
            Release(d.vertices);
            Release(d.knots);
            return false;
        }
        if (!Make(&d, handle)) return false;
        *t0 = b->domainStart;
        *t1 = b->domainEnd;
        return true;
    }
    static bool Arc(const CurveRecord* c, double scale, double* t0, double* t1, int32_t* handle)
    {
        double pc[3], ps[3], pm[3], pe[3];
        if (!ReadShapePoint(c->point[0], scale, pc) || !ReadShapePoint(c->point[1], scale, ps) ||
            !ReadShapePoint(c->point[2], scale, pm) || !ReadShapePoint(c->point[3], scale, pe))
            return false;
        const double u[3] = {ps[0] - pc[0], ps[1] - pc[1], ps[2] - pc[2]};
        const double v[3] = {pm[0] - pc[0], pm[1] - pc[1], pm[2] - pc[2]};
        double n[3];
        Vec_Cross(u, v, &n[0], &n[1], &n[2]);
        Vec_Normalize(&n[0], &n[1], &n[2], true);
        const double radius = (Distance(ps, pc) + Distance(pm, pc)) / 2;
        double a = 0, b = 0;
        int32_t made = 0;
        if (!Export<ArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(pc, n, radius, ps, pe, &a, &b, &made)) return false;
        *t0 = a;
        *t1 = b;
        *handle = made;
        return true;
    }
    static bool Circle(const CurveRecord* c, double scale, int32_t* handle)
    {
        double pc[3], p1[3], p2[3];
        if (!ReadShapePoint(c->point[0], scale, pc) || !ReadShapePoint(c->point[1], scale, p1) ||
            !ReadShapePoint(c->point[2], scale, p2))
            return false;
        const double u[3] = {p1[0] - pc[0], p1[1] - pc[1], p1[2] - pc[2]};
        const double v[3] = {p2[0] - pc[0], p2[1] - pc[1], p2[2] - pc[2]};
        double n[3];
        Vec_Cross(u, v, &n[0], &n[1], &n[2]);
        Vec_Unit(&n[0], &n[1], &n[2]);
        return Export<CircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(pc, n, p1, handle);
    }
    // The whole circle's interval as the engine parametrises it (0 to 1 where the engine reports
    // every curve so; an angle of a full turn otherwise): a caller that trims or embeds the curve
    // over the interval must get the whole circle, not one radian of it.
    static void CircleInterval(int32_t handle, double* t0, double* t1)
    {
        double a = 0.0, b = 1.0;
        auto interval = Export<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL);
        if (interval != nullptr && interval(handle, &a, &b) && std::isfinite(a) && std::isfinite(b) && b > a) {
            *t0 = a;
            *t1 = b;
        }
    }
    static bool Bezier(const CurveRecord* c, double scale, int32_t* handle)
    {
        double p[4][3];
        for (int i = 0; i < 4; ++i)
            if (!ReadShapePoint(c->point[i], scale, p[i])) return false;
        return Export<BezierFn>(SOLID_ORD_MAKE_B_CURVE_FROM_BEZIER)(p[0], p[1], p[2], p[3], handle);
    }

    // The interval is 0 to 1 but for an arc and a circle (the engine's) and a B-spline (its
    // record's range); nothing is written on failure.
    static bool ToBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1, double scale,
                          int32_t* handle)
    {
        if (curve == nullptr || t0 == nullptr || t1 == nullptr || handle == nullptr) return false;
        if (!(scale > 0.0) || !std::isfinite(scale)) return false;
        double a = 0.0, b = 1.0;
        int32_t made = 0;
        bool ok = false;
        switch (curve->kind) {
        case CURVE_LINE: ok = Line(curve, scale, &made); break;
        case CURVE_ARC: ok = Arc(curve, scale, &a, &b, &made); break;
        case CURVE_CIRCLE:
            ok = Circle(curve, scale, &made);
            if (ok) CircleInterval(made, &a, &b);
            break;
        case CURVE_SPLINE: ok = Bezier(curve, scale, &made); break;
        case CURVE_BSPLINE: ok = bspline != nullptr && BSpline(bspline, scale, &a, &b, &made); break;
        default: return false;
        }
        if (!ok) return false;
        *t0 = a;
        *t1 = b;
        *handle = made;
        return true;
    }
    // A curve of a surface's parameter space (x and y read as u and v, nothing scaled): lines,
    // arcs, whole circles (a round hole of a B-spline sheet) and B-splines; cubic segments have no
    // such form.
    static bool ToUVBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1,
                            int32_t* handle)
    {
        if (curve == nullptr || t0 == nullptr || t1 == nullptr || handle == nullptr) return false;
        double a = 0.0, b = 1.0;
        int32_t made = 0;
        bool ok = false;
        switch (curve->kind) {
        case CURVE_LINE: ok = Line(curve, 1.0, &made, true); break;
        case CURVE_ARC: ok = Arc(curve, 1.0, &a, &b, &made); break;
        case CURVE_CIRCLE:
            ok = Circle(curve, 1.0, &made);
            if (ok) CircleInterval(made, &a, &b);
            break;
        case CURVE_BSPLINE: ok = bspline != nullptr && BSpline(bspline, 1.0, &a, &b, &made, true); break;
        default: return false;
        }
        if (!ok) return false;
        *t0 = a;
        *t1 = b;
        *handle = made;
        return true;
    }
};

constexpr int32_t KERNEL_CURVE_MAKERS[] = {SOLID_ORD_ALLOC,
                                           SOLID_ORD_FREE,
                                           SOLID_ORD_MAKE_B_CURVE,
                                           SOLID_ORD_MAKE_B_CURVE_FROM_ARC,
                                           SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE,
                                           SOLID_ORD_MAKE_B_CURVE_FROM_BEZIER};

}  // namespace

void KernelBind_Curves(int32_t engine, SolidEngine* table)
{
    if (table == nullptr) return;
    table->curveToBSpline = nullptr;
    table->curveToUVBSpline = nullptr;
    for (int32_t ordinal : KERNEL_CURVE_MAKERS)
        if (!KernelBind_EngineBuilds(engine, ordinal)) return;
    if (engine == 0) {
        table->curveToBSpline = Curves<0>::ToBSpline;
        table->curveToUVBSpline = Curves<0>::ToUVBSpline;
    }
    if (engine == 1) {
        table->curveToBSpline = Curves<1>::ToBSpline;
        table->curveToUVBSpline = Curves<1>::ToUVBSpline;
    }
}
