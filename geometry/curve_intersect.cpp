// Intersections of two curves (analytic for lines, arcs and circles, a chord march otherwise) and
// of a curve with a solid face through the current solid engine.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "core/records/solid_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/point_vectors.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Finds where two curves meet and where a curve meets a solid face. Both curve entry points load
// positions and then choose by kind: lines and circles are solved directly, and other pairs are
// marched in short chords from the reference outward. Results come as a pair with the one on the
// reference's side first, and a single meeting point fills both. The face search instead turns the
// curve into an engine curve, works in the engine's scale and converts the answer back.
void Copy(const double a[3], double o[3])
{
    for (int i = 0; i < 3; i++) o[i] = a[i];
}
bool IsCircular(int32_t kind) { return kind == CURVE_ARC || kind == CURVE_CIRCLE; }

// Drops p along the normal onto the plane through pc. When no such point is found, p is used as it
// is.
void Project(const double p[3], const double pc[3], const double n[3], double o[3])
{
    if (!Vec_IntersectLinePlane(p, n, pc, n, &o[0], &o[1], &o[2])) Copy(p, o);
}

void CircleNormal(int32_t kind, const double (*pos)[3], double n[3])
{
    bool fallback = false;
    // The last position handed over is slot 3 for an arc and slot 4 for a circle.
    Curve_ArcPlaneNormal(kind, pos[0], pos[1], pos[2], kind == CURVE_ARC ? pos[3] : pos[4], n, &fallback);
}

// Projects the line onto the circle's plane, finds the foot of the centre on it and goes half a
// chord to either side. Neither the line's ends nor an arc's span limits the result: the line
// counts as endless and the arc as a full circle.
bool LineCircle(const double (*line)[3], int32_t kind, const double (*circle)[3], const double ref[3], double r1[3],
                double r2[3])
{
    double n[3], a[3], b[3], f[3];
    CircleNormal(kind, circle, n);
    Project(line[0], circle[0], n, a);
    Project(line[1], circle[0], n, b);
    Vec_ProjectOnLine(circle[0], a, b, f);
    const double p = Pt_Dist(f, circle[0]), r = Pt_Dist(circle[1], circle[0]);
    // Touching is tested before the miss below, so a line that rounding puts just outside the
    // circle still gives its contact point.
    if (std::fabs(p - r) < 1e-13) {
        Copy(f, r1);
        Copy(f, r2);
        return true;
    }
    if (p > r) return false;
    // Half the chord length by Pythagoras: radius 5 and distance 3 give 4.
    const double h = std::sqrt(r * r - p * p);
    double d[3], v[3];
    Pt_Sub(b, a, d);
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    Pt_Sub(ref, f, v);
    // Turning the direction toward the reference is what makes r1 the result on its side.
    if (Vec_Dot(d, v) < 0)
        for (double& x : d) x = -x;
    for (int i = 0; i < 3; i++) {
        r1[i] = f[i] + h * d[i];
        r2[i] = f[i] - h * d[i];
    }
    return true;
}

// Works in the plane of the second circle, with the first one's points projected onto it. As with
// a line, arcs count as full circles.
bool CircleCircle(int32_t kindA, const double (*posA)[3], int32_t kindB, const double (*posB)[3], const double ref[3],
                  double r1[3], double r2[3])
{
    double n[3];
    CircleNormal(kindB, posB, n);
    double a[CURVE_POINT_SLOTS][3] = {};
    const int32_t last = Curve_LastPointSlot(kindA);
    for (int32_t s = 0; s <= last && s < CURVE_POINT_SLOTS; s++) Project(posA[s], posB[0], n, a[s]);
    const double q = Pt_Dist(a[0], posB[0]);
    const double rB = Pt_Dist(posB[1], posB[0]), rA = Pt_Dist(a[1], a[0]);
    double ab[3];
    Pt_Sub(a[0], posB[0], ab);
    // Circles that touch from outside share one point on the line of centres. With rB = 2, rA = 3
    // and q = 5 it lies 2/5 of the way from B's centre to A's. Testing this first lets rounding
    // fall on either side.
    if (std::fabs(q - rB - rA) < 1e-13) {
        for (int i = 0; i < 3; i++) r1[i] = r2[i] = posB[0][i] + ab[i] * rB / q;
        return true;
    }
    // No result when the circles are apart, share a centre or lie one inside the other. Radii 2
    // and 3 at distance 1 give 1 + 2 <= 3, so contact from inside ends here too.
    if (rA + rB < q || q < 1e-15 || q + std::fmin(rA, rB) <= std::fmax(rA, rB)) return false;
    // The distance from B's centre to the common chord, measured toward A's centre. With both
    // radii 5 and centres 6 apart it is 3, and half the chord is 4.
    const double aa = (q * q - rA * rA + rB * rB) / (2 * q);
    double m[3], d[3], v[3];
    for (int i = 0; i < 3; i++) m[i] = posB[0][i] + ab[i] * aa / q;
    Vec_Cross(ab, n, &d[0], &d[1], &d[2]);
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    Pt_Sub(ref, m, v);
    if (Vec_Dot(d, v) < 0)
        for (double& x : d) x = -x;
    // Near contact, rounding can make the difference slightly negative, and the limit at zero
    // keeps the root valid.
    const double h = std::sqrt(std::fmax(rB * rB - aa * aa, 0.0));
    for (int i = 0; i < 3; i++) {
        r1[i] = m[i] + h * d[i];
        r2[i] = m[i] - h * d[i];
    }
    return true;
}

// Gathers a curve's positions: B-spline control points, nothing for an edge, else the five slots.
bool Gather(const CurveRecord* c, const BsplineRecord* b, double (*pos)[3])
{
    // The callers reuse static arrays, so clearing removes positions left by an earlier call.
    // Slots without a point stay at zero.
    std::memset(pos, 0, sizeof(double) * 3 * BSPLINE_MAX_POINTS);
    if (c->kind == CURVE_BSPLINE) {
        if (b == nullptr) return true;
        // The count is held within the array, and a negative one reads nothing.
        const int32_t n = b->count < 0 ? 0 : (b->count > BSPLINE_MAX_POINTS ? BSPLINE_MAX_POINTS : b->count);
        for (int32_t i = 0; i < n; i++)
            if (!Curve_ReadPoint(b->point[i], pos[i])) return false;
        return true;
    }
    if (c->kind == CURVE_SOLID_EDGE) return true;
    for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++)
        if (c->point[s] != 0 && !Curve_ReadPoint(c->point[s], pos[s])) return false;
    return true;
}

double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// One direction of the march; true with the refined point.
bool MarchDirection(const CurveRecord* cA, const BsplineRecord* bA, const CurveRecord* cB, const BsplineRecord* bB,
                    const double ref[3], double t0, double step, const double bLine[2][3], double out[3])
{
    double t = t0, found[3];
    double bu0 = 0.0, bu1 = 1.0;
    bool hit = false;
    // The bounds reach one step beyond the curve so that a last partial chord is still tested.
    // From t = 0.995 a step of 0.01 goes to 1.005, which is clamped to 1, and the next step would
    // leave the range.
    while (t + step > -0.01 + 1e-15 && t + step < 1.01 - 1e-15) {
        double pa[3], pb[3];
        if (!Curve_EvalPoint(cA, bA, Clamp01(t), pa) || !Curve_EvalPoint(cA, bA, Clamp01(t + step), pb)) return false;
        if (cB->kind == CURVE_LINE) {
            hit = Vec_IntersectSegments(pa, pb, bLine[0], bLine[1], found);
        } else {
            double best = 9.99e30;
            // Covers the second curve with 100 chords. The small excess over 1 keeps rounding from
            // dropping the last one.
            for (int32_t j = 0; j * 0.01 + 0.01 <= 1.000000000000001; j++) {
                const double u = j * 0.01;
                double q0[3], q1[3], x[3];
                // A chord of the second curve that cannot be evaluated is passed over, while a
                // failure on the first curve ends the search.
                if (!Curve_EvalPoint(cB, bB, u, q0) || !Curve_EvalPoint(cB, bB, u + 0.01, q1)) continue;
                if (!Vec_IntersectSegments(pa, pb, q0, q1, x)) continue;
                const double dd = Pt_Dist(x, ref);
                // One chord of the first curve may cross the second curve several times. The
                // crossing nearest the reference wins, and its parameter range is kept for the
                // refinement.
                if (dd < best) {
                    best = dd;
                    Copy(x, found);
                    bu0 = u;
                    bu1 = u + 0.01;
                    hit = true;
                }
            }
        }
        // The march stops at the first chord that meets the other curve, so the hit is the first
        // one found from t0 in this direction.
        if (hit) break;
        t += step;
    }
    if (!hit) return false;
    // The step may be negative and t may overshoot, so the range is put in order and clamped
    // before the nearest-point search uses it.
    const double ta0 = Clamp01(std::fmin(t, t + step)), ta1 = Clamp01(std::fmax(t, t + step));
    double p[3], result[3], bestDist = 9.99e30;
    Copy(found, p);
    Copy(found, result);
    // Goes back and forth between the curves: from p to the nearest point q on the second, then
    // from q to the nearest point r on the first. Staying within the chord's range keeps the
    // search from jumping to another crossing. The result starts as the chord crossing.
    for (int32_t pass = 0; pass < 200; pass++) {
        double q[3], r[3], tq, tr;
        if (cB->kind == CURVE_SPLINE || cB->kind == CURVE_BSPLINE || cB->kind == CURVE_SOLID_EDGE)
            Curve_NearestPointInRange(bu0, bu1, p, cB, bB, q, &tq);
        else if (!Curve_NearestPoint(p, cB, bB, q)) break;
        Curve_NearestPointInRange(ta0, ta1, q, cA, bA, r, &tr);
        const double dd = Pt_Dist(r, p);
        // Stops once the moves no longer shrink and keeps the previous result. NaN also ends the
        // loop here.
        if (!(dd < bestDist)) break;
        bestDist = dd;
        Copy(r, result);
        if (dd < 1e-8) break;
        Copy(r, p);
    }
    Copy(result, out);
    return true;
}

}  // namespace

// Searches the first curve in both directions from the parameter nearest the reference. If one
// direction finds nothing, the other's point fills both results, and with two hits the nearer to
// the reference goes into r1.
bool Curve_IntersectMarch(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                          const BsplineRecord* b2, const double reference[3], double r1[3], double r2[3])
{
    // A line as the second curve is tested as one whole segment, so its two ends are evaluated
    // once here.
    double bLine[2][3] = {};
    if (c2->kind == CURVE_LINE && (!Curve_EvalPoint(c2, b2, 0.0, bLine[0]) || !Curve_EvalPoint(c2, b2, 1.0, bLine[1])))
        return false;
    const double t0 = Curve_NearestParam(c1, b1, reference);
    double back[3], fwd[3];
    const bool hb = MarchDirection(c1, b1, c2, b2, reference, t0, -0.01, bLine, back);
    const bool hf = MarchDirection(c1, b1, c2, b2, reference, t0, 0.01, bLine, fwd);
    if (!hb && !hf) return false;
    if (!hb) Copy(fwd, back);
    if (!hf) Copy(back, fwd);
    if (Pt_Dist(back, reference) < Pt_Dist(fwd, reference)) {
        Copy(back, r1);
        Copy(fwd, r2);
    } else {
        Copy(fwd, r1);
        Copy(back, r2);
    }
    return true;
}

bool Curve_IntersectByKind(const CurveRecord* c1, const CurveRecord* c2, const BsplineRecord* b1,
                           const BsplineRecord* b2, const double (*pos1)[3], const double (*pos2)[3],
                           const double reference[3], double r1[3], double r2[3])
{
    const int32_t k1 = c1->kind, k2 = c2->kind;
    if (k1 < CURVE_LINE || k1 > CURVE_SOLID_EDGE || k2 < CURVE_LINE || k2 > CURVE_SOLID_EDGE) return false;
    if (k1 == CURVE_LINE && k2 == CURVE_LINE) {
        if (!Vec_IntersectLines(pos1[0], pos1[1], pos2[0], pos2[1], r1)) return false;
        Copy(r1, r2);
        return true;
    }
    if (k1 == CURVE_LINE && IsCircular(k2)) return LineCircle(pos1, k2, pos2, reference, r1, r2);
    // The line goes first whatever the order of the curves, which does not affect which result is
    // nearer the reference.
    if (IsCircular(k1) && k2 == CURVE_LINE) return LineCircle(pos2, k1, pos1, reference, r1, r2);
    if (IsCircular(k1) && IsCircular(k2)) return CircleCircle(k1, pos1, k2, pos2, reference, r1, r2);
    return Curve_IntersectMarch(c1, b1, c2, b2, reference, r1, r2);
}

bool Curve_IntersectRecords(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                            const BsplineRecord* b2, const double reference[3], double r1[3], double r2[3])
{
    // Solid edges are refused here, while the search by id below lets them through to the march.
    if (c1->kind == CURVE_SOLID_EDGE || c2->kind == CURVE_SOLID_EDGE) return false;
    // Static storage keeps these large arrays off the stack, so calls must not overlap.
    static double pos1[BSPLINE_MAX_POINTS][3], pos2[BSPLINE_MAX_POINTS][3];
    if (!Gather(c1, b1, pos1) || !Gather(c2, b2, pos2)) return false;
    return Curve_IntersectByKind(c1, c2, b1, b2, pos1, pos2, reference, r1, r2);
}

bool Curve_IntersectCurves(int32_t first, int32_t second, const double reference[3], double r1[3], double r2[3])
{
    CurveRecord c1, c2;
    static BsplineRecord b1, b2;
    if (!Curve_ReadById(first, &c1, &b1) || !Curve_ReadById(second, &c2, &b2)) return false;
    static double pos1[BSPLINE_MAX_POINTS][3], pos2[BSPLINE_MAX_POINTS][3];
    if (!Gather(&c1, &b1, pos1) || !Gather(&c2, &b2, pos2)) return false;
    return Curve_IntersectByKind(&c1, &c2, &b1, &b2, pos1, pos2, reference, r1, r2);
}

bool Surf_IntersectCurve(int32_t surfaceId, int32_t curveId, const double reference[3], double out[3])
{
    SurfaceRecord s;
    int32_t id = surfaceId;
    if (!Db_Read(id, &s)) return false;
    if (s.kind != SURF_SOLID_FACE) return false;
    // Makes the face's engine the current one, and it stays selected after the return.
    Kernel_Select(s.engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    // Model lengths are divided by this scale on the way to the engine and multiplied by it on the
    // way back. It is 1 when the engine has no such function or returns a value that is not
    // positive.
    double scale = e->findScale != nullptr ? e->findScale(s.faceHandle, 2) : 1.0;
    if (!(scale > 0)) scale = 1.0;
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const bool para = s.engineIndex == ENGINE_PARASOLID;
    int32_t handle = 0;
    double t0 = 0.0, t1 = 1.0;
    bool made = false;
    auto scaled = [&](int32_t pid, double p[3]) {
        if (!Curve_ReadPoint(pid, p)) return false;
        for (int i = 0; i < 3; i++) p[i] /= scale;
        return true;
    };
    // The range a to z goes into the conversion, which may change it. The engine's own interval
    // then replaces it when that function exists.
    auto viaBSpline = [&](double a, double z) {
        t0 = a;
        t1 = z;
        if (!Kernel_CurveToBSpline(&c, &b, &t0, &t1, scale, &handle)) return false;
        return e->bCurveGetInterval == nullptr || e->bCurveGetInterval(handle, &t0, &t1);
    };
    switch (c.kind) {
    case CURVE_LINE:
        // With this engine lines, arcs and circles are built by direct calls, while the others get
        // a B-spline instead.
        if (para) {
            double p0[3], p1[3];
            if (!scaled(c.point[0], p0) || !scaled(c.point[1], p1) || e->makeLine == nullptr) return false;
            made = e->makeLine(&handle, p0, p1);
            t0 = 0.0;
            // The range of the engine line is its length in engine units: a length of 50 at scale
            // 10 gives 0 to 5.
            t1 = Curve_Length(&c, &b, false) / scale;
        } else {
            made = viaBSpline(b.domainStart, b.domainEnd);
        }
        break;
    case CURVE_ARC:
        if (para) {
            double pc[3], ps[3], pm[3], pe[3], u[3], v[3], n[3];
            if (!scaled(c.point[0], pc) || !scaled(c.point[1], ps) || !scaled(c.point[2], pm) ||
                !scaled(c.point[3], pe) || e->makeArc == nullptr)
                return false;
            Pt_Sub(ps, pc, u);
            Pt_Sub(pm, pc, v);
            // Start and middle, seen from the centre, give a normal that fits the arc's direction
            // from start through middle to end.
            Vec_Cross(u, v, &n[0], &n[1], &n[2]);
            Vec_Normalize(&n[0], &n[1], &n[2], true);
            made = e->makeArc(pc, n, Pt_Length(u), ps, pe, &t0, &t1, &handle);
        } else {
            made = viaBSpline(b.domainStart, b.domainEnd);
        }
        break;
    case CURVE_CIRCLE:
        if (para) {
            double pc[3], ps[3], pm[3], p3[3], u[3], v[3], n[3];
            if (!scaled(c.point[0], pc) || !scaled(c.point[1], ps) || !scaled(c.point[2], pm) ||
                !scaled(c.point[3], p3) || e->makeBCurveFromCircle == nullptr)
                return false;
            Pt_Sub(ps, pc, u);
            Pt_Sub(pm, pc, v);
            Vec_Cross(u, v, &n[0], &n[1], &n[2]);
            Vec_Normalize(&n[0], &n[1], &n[2], true);
            made = e->makeBCurveFromCircle(pc, n, ps, &handle) &&
                   (e->bCurveGetInterval == nullptr || e->bCurveGetInterval(handle, &t0, &t1));
        } else {
            made = viaBSpline(0.0, 1.0);
        }
        break;
    case CURVE_SPLINE:
    case CURVE_BSPLINE:
        t0 = b.domainStart;
        t1 = b.domainEnd;
        made = Kernel_CurveToBSpline(&c, &b, &t0, &t1, scale, &handle);
        break;
    case CURVE_SOLID_EDGE:
        // An edge handle has meaning just within its own engine, so the edge is used only if that
        // engine is the one now selected for the face.
        if (Kernel_IsCurrent(c.engineIndex) && c.edgeHandle != 0 && e->getBodyUsing != nullptr) {
            SolidRecord solid;
            int32_t sid = e->getBodyUsing(c.edgeHandle);
            if (sid >= 1 && Db_Read(sid, &solid)) {
                // The edge of a wire body is passed on directly with the range 0 to 1. For other
                // bodies the engine copies the edge's curve and supplies the range.
                if (e->isBodyWire != nullptr && e->isBodyWire(solid.bodyHandle)) {
                    handle = c.edgeHandle;
                    t0 = 0.0;
                    t1 = 1.0;
                    made = true;
                } else if (e->copyBCurve != nullptr) {
                    made = e->copyBCurve(c.edgeHandle, &handle, &t0, &t1);
                }
            }
        }
        break;
    default: return false;
    }
    // A program curve the engine could not take fails here; an edge without an engine curve
    // goes to the engine without one, which fails there.
    if (!made && c.kind != CURVE_SOLID_EDGE) return false;
    if (!made) handle = 0;
    if (e->findFaceCurveIntersect == nullptr) return false;
    // The reference must be in engine units like the curve, and the answer is scaled back to model
    // units below. At scale 10 a model coordinate of 50 becomes 5 for the engine.
    double r[3] = {reference[0] / scale, reference[1] / scale, reference[2] / scale}, x[3];
    if (!e->findFaceCurveIntersect(s.faceHandle, handle, t0, t1, r, x)) return false;
    for (int i = 0; i < 3; i++) out[i] = x[i] * scale;
    return true;
}
