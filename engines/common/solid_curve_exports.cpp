// The curve entries of one engine library: B-spline records to kernel curves, the curve makers,
// reversing, intervals, joining and the edge to program curve conversion, over the kernel's free
// curves with the engine's own rule table (SOLID_ENGINE_CURVE_RULES, defined by each engine).
#include <cmath>
#include <cstring>
#include <vector>

#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "platform/occ/occ.h"

#define SOLID_CURVE_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" bool Solid_Alloc(int32_t size, void** block);
extern "C" bool Solid_Free(void* block);

namespace {

const SolidCurveRules& CurveRules() { return SOLID_ENGINE_CURVE_RULES; }

constexpr double SOLID_JOIN_GAP = 1e-8;     // ends farther apart than this are not joined
constexpr int32_t SOLID_REFIT_POINTS = 50;  // points of the re-fit of a long edge

bool FiniteValues(const double* p, int n)
{
    if (p == nullptr) return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(p[i])) return false;
    return true;
}

// Engine memory holding a copy of values; null on failure.
template <class T> T* EngineCopy(const std::vector<T>& values)
{
    void* block = nullptr;
    const size_t bytes = values.size() * sizeof(T);
    if (bytes == 0 || bytes > 0x7fffffff || !Solid_Alloc(static_cast<int32_t>(bytes), &block) || block == nullptr)
        return nullptr;
    std::memcpy(block, values.data(), bytes);
    return static_cast<T*>(block);
}

}  // namespace

SOLID_CURVE_EXPORT bool Solid_MakeBCurve(const BCurveData* data, int32_t* curve)
{
    if (data == nullptr || curve == nullptr) return false;
    BCurveData d = *data;
    if (CurveRules().dimFromFlag) d.vertexDim = d.rational ? 4 : 3;
    if (!SolidCurve_CheckBCurve(d)) return false;
    std::vector<double> knots;
    std::vector<int32_t> mult;
    SolidCurve_CompressKnots(d.knots, d.knotCount, &knots, &mult);
    OccNurbsForm form;
    form.degree[0] = d.degree;
    form.count[0] = d.vertexCount;
    form.dim = d.vertexDim;
    form.rational = d.rational != 0;
    form.vertices = d.vertices;
    form.knots[0] = static_cast<int32_t>(knots.size());
    form.knot[0] = knots.data();
    form.mult[0] = mult.data();
    int32_t made = 0;
    if (Occ_MakeBCurve(form, &made) != OCC_OK) return false;
    const bool whole = std::fabs(d.start) <= 1e-8 && std::fabs(d.end - 1.0) <= 1e-8;
    if (CurveRules().readsRange && !whole) {
        // The wanted range as a curve of its own; the whole curve stays in the session.
        int32_t cut = 0;
        if (!std::isfinite(d.start) || !std::isfinite(d.end) || Occ_CurveToBCurve(made, d.start, d.end, &cut) != OCC_OK)
            return false;
        made = cut;
    }
    *curve = made;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_ReverseBCurve(int32_t curve)
{
    // Only a free curve turns; an edge of a body is left alone.
    return Occ_Class(curve) == OCC_CLASS_CURVE && Occ_CurveReverse(curve) == OCC_OK;
}

SOLID_CURVE_EXPORT bool Solid_BCurveGetInterval(int32_t curve, double* t0, double* t1)
{
    if (t0 == nullptr || t1 == nullptr) return false;
    if (CurveRules().unitInterval) {
        *t0 = 0.0;
        *t1 = 1.0;
        return true;
    }
    return Occ_CurveInterval(curve, t0, t1) == OCC_OK;
}

SOLID_CURVE_EXPORT bool Solid_MakeBCurveFromLine(const double points[6], int32_t* curve)
{
    if (curve == nullptr || !FiniteValues(points, 6)) return false;
    int32_t made = 0;
    const int32_t rc = CurveRules().straightLine ? Occ_MakeLineCurve(points, points + 3, &made)
                                                 : Occ_MakeLineBCurve(points, points + 3, &made);
    if (rc != OCC_OK) return false;
    *curve = made;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_MakeBCurveFromArc(const double centre[3], const double normal[3], double radius,
                                                const double start[3], const double end[3], double* t0, double* t1,
                                                int32_t* curve)
{
    if (curve == nullptr || t0 == nullptr || t1 == nullptr || !FiniteValues(centre, 3) || !FiniteValues(normal, 3) ||
        !FiniteValues(start, 3) || !FiniteValues(end, 3))
        return false;
    if (CurveRules().arcFromPoints) {
        // The arc is given by its centre and points alone: the radius is the start point's distance.
        radius = std::sqrt((start[0] - centre[0]) * (start[0] - centre[0]) +
                           (start[1] - centre[1]) * (start[1] - centre[1]) +
                           (start[2] - centre[2]) * (start[2] - centre[2]));
    }
    double a = 0.0, b = 0.0;
    int32_t made = 0;
    if (Occ_MakeArcBCurve(centre, normal, radius, start, end, &a, &b, &made) != OCC_OK) return false;
    *t0 = a;
    *t1 = b;
    *curve = made;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_MakeBCurveFromCircle(const double centre[3], double normal[3], const double point[3],
                                                   int32_t* curve)
{
    if (curve == nullptr || !FiniteValues(centre, 3) || !FiniteValues(normal, 3) || !FiniteValues(point, 3))
        return false;
    const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(len > 0.0)) return false;
    for (int i = 0; i < 3; ++i) normal[i] /= len;  // normalised in the caller's array
    const double d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
    const double radius = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    int32_t made = 0;
    // The reference direction is the in-plane part of d: the circle starts at the point's angle.
    if (Occ_MakeCircleCurve(centre, normal, d, radius, &made) != OCC_OK) return false;
    *curve = made;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_MakeBCurveFromBezier(const double p0[3], const double p1[3], const double p2[3],
                                                   const double p3[3], int32_t* curve)
{
    if (curve == nullptr || !FiniteValues(p0, 3) || !FiniteValues(p1, 3) || !FiniteValues(p2, 3) ||
        !FiniteValues(p3, 3))
        return false;
    double pts[12];
    const double* ps[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) pts[3 * i + k] = ps[i][k];
    int32_t made = 0;
    if (Occ_MakeBezierCurve(pts, &made) != OCC_OK) return false;
    *curve = made;
    return true;
}

// A B-spline copy of a curve or an edge; the source is not changed.
SOLID_CURVE_EXPORT bool Solid_CopyBCurve(int32_t source, int32_t* bcurve, double* t0, double* t1)
{
    if (bcurve == nullptr || t0 == nullptr || t1 == nullptr) return false;
    double a = 0.0, b = 0.0;
    int32_t made = 0;
    if (Occ_CurveInterval(source, &a, &b) != OCC_OK || Occ_CurveToBCurve(source, a, b, &made) != OCC_OK) return false;
    if (CurveRules().unitInterval) {
        a = 0.0;
        b = 1.0;
    } else if (Occ_Class(source) == OCC_CLASS_EDGE && Occ_CurveInterval(made, &a, &b) != OCC_OK) {
        Occ_Delete(made);
        return false;  // an edge's copy reports its own interval, a curve's the source's
    }
    *bcurve = made;
    *t0 = a;
    *t1 = b;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_JoinBCurves(int32_t a, int32_t b, int32_t* curve)
{
    if (curve == nullptr) return false;
    int32_t made = 0;
    if (Occ_JoinCurves(a, b, SOLID_JOIN_GAP, &made) != OCC_OK) return false;
    *curve = made;
    return true;
}

SOLID_CURVE_EXPORT bool Solid_ConvertEdgeToTARKOCurve(int32_t edge, BCurveData* out)
{
    if (out == nullptr) return false;
    OccBCurveOut c;
    if (Occ_CurveToNurbs(edge, CurveRules().maxPoles, CurveRules().refitLarger ? SOLID_REFIT_POINTS : 0, &c) != OCC_OK)
        return false;
    if (c.line) {
        double* v = EngineCopy(c.vertices);
        if (v == nullptr) return false;
        out->kind = SOLID_CURVE_KIND_LINE;
        out->vertices = v;
        return true;
    }
    double* v = EngineCopy(c.vertices);
    double* k = EngineCopy(c.knots);
    if (v == nullptr || k == nullptr) {
        if (v != nullptr) Solid_Free(v);
        if (k != nullptr) Solid_Free(k);
        return false;
    }
    out->kind = SOLID_CURVE_KIND_BSPLINE;
    out->degree = c.degree;
    out->vertexCount = c.poles;
    out->vertexDim = c.rational ? 4 : 3;
    out->rational = c.rational ? 1 : 0;
    out->vertices = v;
    out->knots = k;
    out->knotCount = static_cast<int32_t>(c.knots.size());  // the full sequence, repeated knots written out
    out->periodic = 0;                                      // always handed back clamped and non-periodic
    out->closed = c.closed ? 1 : 0;
    return true;
}
