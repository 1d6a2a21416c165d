// Curve lengths and the parameter marches along curves (chords of 0.001 in parameter), and the
// marches of the solid edges asked last, kept for their divisions.
#include "geometry/curve_length.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// A solid edge's running length at every step of the march, kept for the edges asked last: the
// divisions of one edge are asked by every face it bounds and by the sizing stages, and one march
// costs a thousand engine evaluations. An entry is known again by its engine, its handle and its
// points at two fractions, so that a handle the engine gives to another edge is not mistaken for
// the one measured.
constexpr int32_t EDGE_MARCH_STEPS = 1000;
constexpr int32_t EDGE_MARCH_SLOTS = 32;
constexpr double EDGE_PROBE_T[2] = {1.0 / 3.0, 2.0 / 3.0};
// Fractions where the engine's partial length tells an edge whose fraction is its length
// fraction (a line, a circle or an arc of one) from others; neither is a symmetry point of an
// ellipse or of a curve mirrored about its middle.
constexpr double EDGE_UNIFORM_F[2] = {0.3, 0.55};
constexpr double EDGE_UNIFORM_TOL = 1e-6;
constexpr double EDGE_END_T = 1e-9;  // the march's first and last stations, just inside the ends

struct EdgeMarch {
    int32_t engine = -1, edge = 0;
    double probe[2][3] = {};
    bool uniform = false;   // the edge fraction is the length fraction: nothing to convert
    bool measured = false;  // run holds the march (only for edges that are not uniform)
    double run[EDGE_MARCH_STEPS + 1] = {};
};

EdgeMarch g_edgeMarch[EDGE_MARCH_SLOTS];
int32_t g_edgeMarchNext = 0;

bool EdgeUniform(const SolidEngine* e, int32_t edge)
{
    if (e->lengthCurve == nullptr || e->partialLengthCurve == nullptr) return true;
    const double L = e->lengthCurve(edge);
    if (!(L > 0.0)) return true;
    for (const double f : EDGE_UNIFORM_F) {
        const double part = e->partialLengthCurve(edge, 0.0, f);
        if (!(std::fabs(part - f * L) <= EDGE_UNIFORM_TOL * L)) return false;
    }
    return true;
}

// The march of a solid edge whose fraction is not its length fraction, or null for one whose
// fraction is (and for an edge that cannot be evaluated: its values stay as they are).
const EdgeMarch* EdgeMarchOf(const CurveRecord* c)
{
    const SolidEngine* e = EdgeEngine(c);
    if (e == nullptr || e->evalCurve == nullptr) return nullptr;
    double probe[2][3];
    for (int32_t k = 0; k < 2; k++)
        if (!e->evalCurve(c->edgeHandle, EDGE_PROBE_T[k], probe[k])) return nullptr;
    for (const EdgeMarch& m : g_edgeMarch)
        if (m.engine == c->engineIndex && m.edge == c->edgeHandle && std::memcmp(m.probe, probe, sizeof probe) == 0)
            return m.uniform || !m.measured ? nullptr : &m;
    EdgeMarch& m = g_edgeMarch[g_edgeMarchNext];
    g_edgeMarchNext = (g_edgeMarchNext + 1) % EDGE_MARCH_SLOTS;
    m.engine = c->engineIndex;
    m.edge = c->edgeHandle;
    std::memcpy(m.probe, probe, sizeof probe);
    m.uniform = EdgeUniform(e, c->edgeHandle);
    m.measured = false;
    if (m.uniform) return nullptr;
    // The march runs along the curve: an engine that answers the vertex points at exactly 0 and 1
    // would add the gap of a vertex off its curve (a translated edge) to the first and last step.
    double prev[3], cur[3];
    if (!e->evalCurve(c->edgeHandle, EDGE_END_T, prev)) return nullptr;
    m.run[0] = 0.0;
    for (int32_t i = 1; i <= EDGE_MARCH_STEPS; i++) {
        const double t = i == EDGE_MARCH_STEPS ? 1.0 - EDGE_END_T : static_cast<double>(i) / EDGE_MARCH_STEPS;
        if (!e->evalCurve(c->edgeHandle, t, cur)) return nullptr;
        m.run[i] = m.run[i - 1] + Pt_Dist(prev, cur);
        for (int a = 0; a < 3; a++) prev[a] = cur[a];
    }
    if (!(m.run[EDGE_MARCH_STEPS] > 0.0)) return nullptr;
    m.measured = true;
    return &m;
}

// The march's running length at edge fraction t (clamped to the edge).
double MarchRun(const EdgeMarch& m, double t)
{
    const double s = std::fmin(std::fmax(t, 0.0), 1.0) * EDGE_MARCH_STEPS;
    const int32_t k = std::min(static_cast<int32_t>(s), EDGE_MARCH_STEPS - 1);
    return m.run[k] + (s - k) * (m.run[k + 1] - m.run[k]);
}

// Length fractions to edge fractions (direction 1) or back, against the march's own length so
// that the fraction 1 is the edge's end; 0, 1 and values outside stay as they are.
void EdgeEvenParams(const EdgeMarch& m, int32_t direction, int32_t count, double* v)
{
    const double total = m.run[EDGE_MARCH_STEPS];
    for (int32_t i = 0; i < count; i++) {
        if (!(v[i] >= 1e-8 && v[i] <= 0.99999999)) continue;
        if (direction == 1) {
            const double target = v[i] * total;
            const double* at = std::upper_bound(m.run, m.run + EDGE_MARCH_STEPS + 1, target);
            const int32_t k = static_cast<int32_t>(at - m.run) - 1;
            if (k < 0 || k >= EDGE_MARCH_STEPS) continue;
            const double chord = m.run[k + 1] - m.run[k];
            const double h = chord > 1e-15 ? (target - m.run[k]) / chord : 0.0;
            v[i] = (k + h) / EDGE_MARCH_STEPS;
        } else {
            v[i] = MarchRun(m, v[i]) / total;
        }
    }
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
        // The engine measures between fractions of the kit curve's interval whatever the edge's
        // sense, the edge fraction runs along the edge: on an edge whose fraction is not its
        // length fraction the piece is taken from the edge's march, in the engine's length.
        const EdgeMarch* m = t1 < t2 ? EdgeMarchOf(c) : nullptr;
        if (m != nullptr)
            return (MarchRun(*m, t2) - MarchRun(*m, t1)) / m->run[EDGE_MARCH_STEPS] * Curve_Length(c, b, false);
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
    if (c->kind == CURVE_SOLID_EDGE) {
        // The engine's edge fraction runs linearly over the kit curve's own parameter: the length
        // fraction on lines and circles, not on ellipses, B-splines and most translated edges.
        const EdgeMarch* m = EdgeMarchOf(c);
        if (m != nullptr) EdgeEvenParams(*m, direction, count, v);
        return;
    }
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
