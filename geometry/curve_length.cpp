// Curve lengths and the parameter marches along curves (chords of 0.001 in parameter).
#include "geometry/curve_length.h"

#include <cmath>

#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/point_vectors.h"
#include "geometry/spline_math.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr double MARCH_STEP = 0.001;

bool IsAnalytic(int32_t kind) { return kind == CURVE_LINE || kind == CURVE_ARC || kind == CURVE_CIRCLE; }

double ChordSum(const CurveRecord* c, const BsplineRecord* b, double t1, double t2, int32_t m)
{
    if (m < 1) return 0.0;
    double prev[3], cur[3], total = 0.0;
    if (!Curve_EvalPoint(c, b, t1, prev)) return 0.0;
    for (int32_t i = 1; i <= m; i++) {
        if (!Curve_EvalPoint(c, b, t1 + i * (t2 - t1) / m, cur)) return 0.0;
        total += Pt_Dist(prev, cur);
        for (int a = 0; a < 3; a++) prev[a] = cur[a];
    }
    return total;
}

const SolidEngine* EdgeEngine(const CurveRecord* c)
{
    if (c->edgeHandle == 0) return nullptr;
    Kernel_Select(c->engineIndex);
    return Kernel_Current();
}

}  // namespace

double Curve_Length(const CurveRecord* c, const BsplineRecord* b, bool quick)
{
    switch (c->kind) {
    case CURVE_LINE: {
        double p0[3], p1[3];
        if (!Curve_ReadPoint(c->point[0], p0) || !Curve_ReadPoint(c->point[1], p1)) return 0.0;
        return Pt_Dist(p0, p1);
    }
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], a, r;
        if (!Curve_ArcGeometry(c, n, pc, s, e, &a, &r)) return 0.0;
        return a * M_PI / 180.0 * r;
    }
    case CURVE_SPLINE: return ChordSum(c, b, 0.0, 1.0, quick ? 20 : 800);
    case CURVE_BSPLINE:
        if (b == nullptr || !Spline_IsUsable(b)) return 0.0;
        return ChordSum(c, b, 0.0, 1.0, quick ? 5 * b->count : 1000);
    case CURVE_SOLID_EDGE: {
        const SolidEngine* e = EdgeEngine(c);
        return e != nullptr && e->lengthCurve != nullptr ? e->lengthCurve(c->edgeHandle) : 0.0;
    }
    default: return 0.0;
    }
}

double Curve_LengthBetween(const CurveRecord* c, const BsplineRecord* b, double t1, double t2)
{
    if (std::fabs(t2 - t1) <= 1e-8) return 0.0;
    switch (c->kind) {
    case CURVE_SPLINE: return ChordSum(c, b, t1, t2, Vec_Round((t2 - t1) * 800));
    case CURVE_BSPLINE:
        if (b == nullptr || !Spline_IsUsable(b)) return 0.0;
        return ChordSum(c, b, t1, t2, Vec_Round((t2 - t1) * 1000));
    case CURVE_SOLID_EDGE: {
        const SolidEngine* e = EdgeEngine(c);
        return e != nullptr && e->partialLengthCurve != nullptr ? e->partialLengthCurve(c->edgeHandle, t1, t2) : 0.0;
    }
    case CURVE_LINE:
    case CURVE_ARC:
    case CURVE_CIRCLE: return Curve_Length(c, b, false) * (t2 - t1);
    default: return 0.0;
    }
}

double Curve_ParamAtDistance(const CurveRecord* c, const BsplineRecord* b, bool fromStart, double d)
{
    if (IsAnalytic(c->kind)) {
        const double L = Curve_Length(c, b, false);
        if (L == 0.0) return 0.0;
        return fromStart ? d / L : 1.0 - d / L;
    }
    const double step = fromStart ? MARCH_STEP : -MARCH_STEP;
    double t = fromStart ? 0.0 : 1.0;
    double prev[3], cur[3], run = 0.0;
    if (!Curve_EvalPoint(c, b, t, prev)) return fromStart ? 1.0 : 0.0;
    while (run < d && (fromStart ? t < 1.001 : t > -0.001)) {
        t += step;
        const double te = std::fmin(std::fmax(t, 0.0), 1.0);
        if (!Curve_EvalPoint(c, b, te, cur)) break;
        const double chord = Pt_Dist(prev, cur);
        const double before = run;
        run += chord;
        if (run > d - 1e-8) {
            if (chord <= 1e-15) return t;
            return t - step + step * (d - before) / chord;
        }
        for (int a = 0; a < 3; a++) prev[a] = cur[a];
    }
    return 1.0;
}

void Curve_ParamAtLengthStep(const CurveRecord* c, const BsplineRecord* b, int32_t a, double* p)
{
    if (a < 1) return;
    p[0] = 0.0;
    p[a] = 1.0;
    if (IsAnalytic(c->kind)) {
        for (int32_t i = 1; i < a; i++) p[i] = static_cast<double>(i) / a;
        return;
    }
    const double s = Curve_Length(c, b, false) / a;
    double t = 0.0, prev[3], cur[3], run = 0.0;
    int32_t j = 1;
    bool ok = Curve_EvalPoint(c, b, 0.0, prev);
    // The march ends at t = 1; parameters not placed by then (the chords fell short of the
    // measured length) are put at 1.
    while (ok && j < a && t < 1.0 - 1e-12) {
        t += MARCH_STEP;
        if (t > 1.0) t = 1.0;
        if (!Curve_EvalPoint(c, b, t, cur)) break;
        const double chord = Pt_Dist(prev, cur);
        const double before = run;
        run += chord;
        if (run > j * s - 1e-8) {
            p[j] = chord <= 1e-15 ? t : t - MARCH_STEP + MARCH_STEP * (j * s - before) / chord;
            j++;
        }
        for (int q = 0; q < 3; q++) prev[q] = cur[q];
    }
    for (; j < a; j++) p[j] = 1.0;
}

bool Curve_PointAtFraction(const CurveRecord* c, const BsplineRecord* b, double f, double out[3])
{
    if (f == 0.0 || f == 1.0 || IsAnalytic(c->kind)) return Curve_EvalPoint(c, b, f, out);
    const double L = Curve_Length(c, b, false);
    double t = 0.0, prev[3], cur[3], run = 0.0;
    if (!Curve_EvalPoint(c, b, 0.0, prev)) return false;
    while (t < 1.0) {
        t += MARCH_STEP;
        if (!Curve_EvalPoint(c, b, t, cur)) return false;
        const double chord = Pt_Dist(prev, cur);
        const double before = run;
        run += chord;
        if (run > (f - 1e-8) * L) {
            if (chord <= 1e-15) {
                for (int a = 0; a < 3; a++) out[a] = cur[a];
            } else {
                const double h = (f * L - before) / chord;
                for (int a = 0; a < 3; a++) out[a] = prev[a] + h * (cur[a] - prev[a]);
            }
            return true;
        }
        for (int a = 0; a < 3; a++) prev[a] = cur[a];
    }
    return Curve_EvalPoint(c, b, f, out);
}

void Curve_EvenParams(int32_t direction, const CurveRecord* c, const BsplineRecord* b, int32_t count, double* v)
{
    if (count < 1 || IsAnalytic(c->kind)) return;
    if (c->kind == CURVE_SOLID_EDGE && c->point[0] != 0 && c->point[1] != 0) return;
    const double L = Curve_Length(c, b, false);
    if (L <= 0.0) return;
    double prev[3], cur[3], run = 0.0, t = 0.0;
    if (!Curve_EvalPoint(c, b, 0.0, prev)) return;
    int32_t i = 0;
    auto skip = [&]() {
        while (i < count && (v[i] < 1e-8 || v[i] > 0.99999999)) i++;
    };
    skip();
    while (i < count && t < 1.0 - 1e-12) {
        t += MARCH_STEP;
        if (t > 1.0) t = 1.0;
        if (!Curve_EvalPoint(c, b, t, cur)) return;
        const double chord = Pt_Dist(prev, cur);
        const double before = run;
        run += chord;
        // Several values may fall in one step.
        while (i < count) {
            if (direction == 1) {
                const double target = v[i] * L;
                if (!(run > target - 1e-8)) break;
                v[i] = chord <= 1e-15 ? t : t - MARCH_STEP + MARCH_STEP * (target - before) / chord;
            } else {
                if (!(t > v[i] - 1e-8)) break;
                const double h = (v[i] - (t - MARCH_STEP)) / MARCH_STEP;
                v[i] = (before + h * chord) / L;
            }
            i++;
            skip();
        }
        for (int a = 0; a < 3; a++) prev[a] = cur[a];
    }
}

double Curve_NearestEvenParam(const CurveRecord* c, const BsplineRecord* b, const double location[3])
{
    double v = Curve_NearestParam(c, b, location);
    Curve_EvenParams(0, c, b, 1, &v);
    return v;
}
