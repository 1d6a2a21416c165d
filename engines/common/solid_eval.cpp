// Face and edge evaluation of both engines: the program's parameters and units over the
// geometry library layer's queries.
#include "engines/common/solid_eval.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"

namespace {

// Open CASCADE marks an unbounded parameter with 2e100, which is an ordinary double that isfinite
// accepts. The limit of 1e100 sorts such values out together with NaN and true infinities.
bool Finite(double a) { return std::isfinite(a) && std::fabs(a) < 1e100; }

// Its own inverse, so the same call leads from the engine's order to the kit's and back.
void Swap2(bool swap, double a[2])
{
    if (swap) std::swap(a[0], a[1]);
}

// The face's parameter box in the engine's parameters (u and v exchanged where the rules say).
bool EngineBox(const SolidFaceFrame& f, double box[4])
{
    // The kit's order is u low, u high, v low, v high. With the swap, {0, 6.28, -1, 5} becomes
    // {-1, 5, 0, 6.28}. The rp factor is not applied here.
    double kit[4];
    if (!Occ_FaceUVBox(f.face, kit)) return false;
    const int a = f.swap ? 2 : 0, b = f.swap ? 0 : 2;
    box[0] = kit[a], box[1] = kit[a + 1], box[2] = kit[b], box[3] = kit[b + 1];
    return true;
}

// Linear within the box and not clamped: a fraction of 1.5 lands beyond the high end. The result
// has the swap but no rp factor, so callers undo the swap alone.
bool AtFractions(const SolidEvalRules& r, const SolidFaceFrame& f, const double fr[2], double uv[2])
{
    if (!Finite(fr[0]) || !Finite(fr[1])) return false;
    double box[4];
    if (!SolidEval_RationalBox(r, f, box)) return false;
    uv[0] = box[0] + (box[1] - box[0]) * fr[0];
    uv[1] = box[2] + (box[3] - box[2]) * fr[1];
    return true;
}

void Scaled(const double p[3], double s, double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = p[k] * s;
}

}  // namespace

// The result is finite and above zero in each case, so callers may divide by it. No owning body,
// no attribute or an unusable value all lead to 1.0.
double SolidEval_Scale(int32_t entity)
{
    double s = 1.0;
    const int32_t body = Occ_OwningBody(entity);
    return body != 0 && Occ_AttrGetReal(body, OCC_ATTR_SC, &s) && Finite(s) && s > 0.0 ? s : 1.0;
}

// Bit number kind of the mask decides: kind 3 tests the value 8. The range check keeps the shift
// below 32, where it would be undefined; kind 0 never swaps.
bool SolidEval_Swaps(const SolidEvalRules& rules, int32_t kind)
{
    return kind > 0 && kind < 32 && (rules.swapKinds & (1u << kind)) != 0;
}

// After false the frame is not completely filled and must not be read.
bool SolidEval_Frame(const SolidEvalRules& rules, int32_t face, SolidFaceFrame* frame)
{
    int32_t kind = 0;
    if (!Occ_FaceFacts(face, &kind, &frame->rp, &frame->scale)) return false;
    frame->face = face;
    frame->swap = SolidEval_Swaps(rules, kind);
    return true;
}

// The factor belongs to the program's u or v, so it is applied before the swap. With rp = 4 above
// the high limit, (3, 5) becomes (12, 5), or (5, 12) on a swapped face. Between the two limits rp
// has no effect.
void SolidEval_ToKit(const SolidFaceFrame& f, double u, double v, double kit[2])
{
    if (f.rp > SOLID_RP_HIGH) u *= f.rp;
    else if (f.rp < SOLID_RP_LOW) v /= f.rp;
    kit[0] = u;
    kit[1] = v;
    Swap2(f.swap, kit);
}

// Undoes SolidEval_ToKit in the opposite order, swap first and factor second: (5, 12) goes to (12,
// 5) and then to (3, 5). Changing one of the two functions means changing the other, and the range
// step in ClosedRange.
void SolidEval_FromKit(const SolidFaceFrame& f, const double kit[2], double uv[2])
{
    double e[2] = {kit[0], kit[1]};
    Swap2(f.swap, e);
    if (f.rp > SOLID_RP_HIGH) e[0] /= f.rp;
    else if (f.rp < SOLID_RP_LOW) e[1] *= f.rp;
    uv[0] = e[0];
    uv[1] = e[1];
}

bool SolidEval_RationalBox(const SolidEvalRules& rules, const SolidFaceFrame& f, double box[4])
{
    // The stored box is taken whole or not at all, since mixing its limits with computed ones
    // would give a box of neither kind. It is used as it stands, without a swap. Values collect in
    // b first, so a missing fourth one leaves the caller's box untouched.
    if (rules.storedBox) {
        const OccAttr names[4] = {OCC_ATTR_BOX0, OCC_ATTR_BOX1, OCC_ATTR_BOX2, OCC_ATTR_BOX3};
        double b[4];
        bool all = true;
        for (int k = 0; k < 4 && all; ++k) all = Occ_AttrGetReal(f.face, names[k], &b[k]) && Finite(b[k]);
        if (all) {
            for (int k = 0; k < 4; ++k) box[k] = b[k];
            return true;
        }
    }
    return EngineBox(f, box);
}

// ---------------------------------------------------------------- faces

namespace {
// The rules' frame of a face from its facts, and the kit's parameters of (u, v) in it.
void RulesToKit(const void* rules, int32_t kind, double rp, double u, double v, double kit[2])
{
    // Only rp and swap are set, the two fields SolidEval_ToKit reads; face and scale stay unset
    // here.
    SolidFaceFrame f;
    f.rp = rp;
    f.swap = SolidEval_Swaps(*static_cast<const SolidEvalRules*>(rules), kind);
    SolidEval_ToKit(f, u, v, kit);
}
}  // namespace

bool SolidEval_UVtoXYZ(const SolidEvalRules& r, int32_t face, const double uv[2], double xyz[3])
{
    if (!Finite(uv[0]) || !Finite(uv[1])) return false;
    // One look-up of the face gives its frame and the point: this runs for every point a mesher asks.
    double scale = 1.0, p[3];
    if (!Occ_FaceFactsEval(face, RulesToKit, &r, uv[0], uv[1], &scale, p)) return false;
    Scaled(p, scale, xyz);
    return true;
}

bool SolidEval_SurfaceXYZtoUV(const SolidEvalRules& r, int32_t face, const double xyz[3], double uv[2])
{
    SolidFaceFrame f;
    if (!SolidEval_Frame(r, face, &f)) return false;
    // The kernel works in the body's own units: with factor 1000, a model value of 2500 is looked
    // up as 2.5.
    const double p[3] = {xyz[0] / f.scale, xyz[1] / f.scale, xyz[2] / f.scale};
    double k[2];
    // The whole surface comes first and the trimmed face is the fallback, the reverse of
    // SolidEval_XYZtoUV.
    if (!Occ_SurfaceProject(face, p, k) && !Occ_FaceProject(face, p, k)) return false;
    SolidEval_FromKit(f, k, uv);
    return true;
}

namespace {
// A point on the seam of a periodic surface has two parameters a period apart, and the nearest
// point of the whole surface gives the one in the surface's own range. A face that does not go
// the whole way round (a revolution of 270 degrees, a patch of a cylinder or of a lofted B-spline
// across its seam) holds only the other one: the parameter is moved by the period (a turn, or the
// span of the surface's own range, which is one period of a periodic B-spline) into the face's
// parameter box where it gives the same point there.
void IntoFaceBox(int32_t face, const double p[3], double k[2])
{
    double box[4], own[4];
    if (!Occ_FaceUVBox(face, box)) return;
    // This box is ordered low, low, high, high, unlike the one above, so the span of direction d
    // is own[d + 2] - own[d].
    const bool ranged = Occ_SurfaceBox(face, own) == OCC_OK;  // u low, v low, u high, v high
    // The tolerance grows with the distance from the origin, as rounding does: 1e-7 at the origin,
    // 1e-5 at a distance of 99.
    const double reach = 1e-7 * (1 + std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    for (int d = 0; d < 2; ++d) {
        const double lo = box[2 * d], hi = box[2 * d + 1], slack = 1e-9 * (1 + std::fabs(hi - lo));
        if (!Finite(lo) || !Finite(hi) || (k[d] >= lo - slack && k[d] <= hi + slack)) continue;
        const double span = ranged ? own[d + 2] - own[d] : 0;
        // An unusable span becomes 0, which the loop skips.
        const double periods[2] = {2 * std::acos(-1.0), Finite(span) && span > 0 ? span : 0};
        bool moved = false;
        // Tries plus and minus a turn, then plus and minus the span. Example: a cylinder patch
        // with u from 4.71 to 7.85 and a projected u of 0.1 accepts 0.1 + 6.283 = 6.383.
        for (int i = 0; i < 4 && !moved; ++i) {
            const double by = periods[i / 2] * (i % 2 == 0 ? 1 : -1);
            // Starts from k as it now is, so the pass for v already uses a u that was moved.
            double q[2] = {k[0], k[1]}, at[3];
            q[d] += by;
            if (by == 0 || q[d] < lo - slack || q[d] > hi + slack ||
                !Occ_FaceEval(face, q[0], q[1], at, nullptr, nullptr))
                continue;
            // Being inside the box is not enough: on a surface that does not repeat in this
            // direction, the shifted parameter is a different point, and this comparison rejects
            // it.
            if (std::hypot(at[0] - p[0], at[1] - p[1], at[2] - p[2]) <= reach) {
                k[d] = q[d];
                moved = true;
            }
        }
    }
}
}  // namespace

bool SolidEval_XYZtoUV(const SolidEvalRules& r, int32_t face, const double xyz[3], double uv[2])
{
    SolidFaceFrame f;
    if (!SolidEval_Frame(r, face, &f)) return false;
    const double p[3] = {xyz[0] / f.scale, xyz[1] / f.scale, xyz[2] / f.scale};
    double k[2];
    if (!Occ_FaceProject(face, p, k) && !(r.surfaceFallback && Occ_SurfaceProject(face, p, k))) return false;
    // Works in the kit's parameters, so it has to run before the conversion to the program's.
    IntoFaceBox(face, p, k);
    SolidEval_FromKit(f, k, uv);
    return true;
}

bool SolidEval_RationalUVtoUV(const SolidEvalRules& r, int32_t face, const double fr[2], double uv[2])
{
    SolidFaceFrame f;
    double e[2];
    if (!SolidEval_Frame(r, face, &f) || !AtFractions(r, f, fr, e)) return false;
    uv[0] = e[0];
    uv[1] = e[1];
    return true;
}

bool SolidEval_RationalUVtoXYZ(const SolidEvalRules& r, int32_t face, const double fr[2], double xyz[3])
{
    SolidFaceFrame f;
    double k[2], p[3];
    if (!SolidEval_Frame(r, face, &f) || !AtFractions(r, f, fr, k)) return false;
    Swap2(f.swap, k);
    if (!Occ_FaceEval(face, k[0], k[1], p, nullptr, nullptr)) return false;
    Scaled(p, f.scale, xyz);
    return true;
}

bool SolidEval_FaceNormal(const SolidEvalRules& r, int32_t face, const double uv[2], double n[3])
{
    SolidFaceFrame f;
    if (!SolidEval_Frame(r, face, &f)) return false;
    double k[2];
    SolidEval_ToKit(f, uv[0], uv[1], k);
    return Occ_FaceNormal(face, k[0], k[1], n);
}

bool SolidEval_FaceTangents(const SolidEvalRules& r, int32_t face, const double uv[2], double du[3], double dv[3])
{
    SolidFaceFrame f;
    if (!SolidEval_Frame(r, face, &f)) return false;
    double k[2], p[3], a[3], b[3];
    SolidEval_ToKit(f, uv[0], uv[1], k);
    if (!Occ_FaceEval(face, k[0], k[1], p, a, b)) return false;
    for (int i = 0; i < 3; ++i) {
        // On a swapped face the program's u runs along the kit's v, so the two derivatives trade
        // places. The body's scale is not applied to them.
        du[i] = f.swap ? b[i] : a[i];
        dv[i] = f.swap ? a[i] : b[i];
    }
    return true;
}

bool SolidEval_FaceContainment(const SolidEvalRules& r, int32_t face, int32_t n, const double* fr, uint8_t* inside,
                               double* xyz)
{
    SolidFaceFrame f;
    double box[4];
    // Checking the box once up front makes a face without one fail as a whole, instead of
    // reporting each point as outside. With n = 0 the call succeeds and writes nothing.
    if (n < 0 || !SolidEval_Frame(r, face, &f) || !SolidEval_RationalBox(r, f, box)) return false;
    for (int32_t i = 0; i < n; ++i) {
        inside[i] = 0;
        double k[2], p[3];
        // A position that is not finite counts as outside and the batch goes on. The xyz slot of
        // an outside point is not written.
        if (!AtFractions(r, f, fr + 2 * i, k)) continue;
        Swap2(f.swap, k);
        if (!Occ_FaceContains(face, k[0], k[1])) continue;
        inside[i] = 1;
        if (Occ_FaceEval(face, k[0], k[1], p, nullptr, nullptr)) Scaled(p, f.scale, xyz + 3 * i);
    }
    return true;
}

namespace {
// Closure of a face in the engine's directions; range in program parameters.
bool ClosedRange(const SolidEvalRules& r, int32_t face, SolidFaceFrame* f, bool closed[2], double range[4])
{
    bool kc[2];
    double kr[4];
    if (!SolidEval_Frame(r, face, f) || !Occ_FaceClosed(face, kc, kr)) return false;
    // The kit direction that serves as the program's u: 1 on a swapped face, otherwise 0. Flags
    // and ranges are picked by the same index so they stay together.
    const int a = f->swap ? 1 : 0;
    closed[0] = kc[a];
    closed[1] = kc[1 - a];
    range[0] = kr[2 * a], range[1] = kr[2 * a + 1];
    range[2] = kr[2 * (1 - a)], range[3] = kr[2 * (1 - a) + 1];
    if (f->rp > SOLID_RP_HIGH) range[0] /= f->rp, range[1] /= f->rp;
    else if (f->rp < SOLID_RP_LOW) range[2] *= f->rp, range[3] *= f->rp;
    return true;
}

void AdjustOne(double lo, double hi, double ref, double* x, int32_t* changed)
{
    // Within 0.01 percent of the range a parameter counts as lying on the seam and goes to the end
    // nearer the reference. On 0 to 360 the tolerance is 0.036, so x = 0.01 with reference 350
    // becomes 360.
    const double tol = 0.0001 * std::fabs(hi - lo);
    if (std::fabs(*x - lo) < tol) {
        *changed = 1;
        if (std::fabs(ref - hi) < std::fabs(ref - lo)) *x = hi;
    } else if (std::fabs(*x - hi) < tol) {
        *changed = 1;
        if (std::fabs(ref - hi) > std::fabs(ref - lo)) *x = lo;
    }
    const double period = hi - lo;
    // Moves by one period when the other copy is closer: reference 350 and x = 20 give 380, which
    // may lie outside the range on purpose, to continue from the reference. The small margin keeps
    // a parameter exactly half a period away from flipping through rounding.
    if (std::fabs(*x - ref) > period / 2 + 1e-8) {
        *changed = 1;
        *x += ref < *x ? -period : period;
    }
}
}  // namespace

void SolidEval_AdjustClosedParam(const SolidEvalRules& r, int32_t face, double uref, double vref, double* u, double* v,
                                 int32_t* changed)
{
    *changed = 0;
    SolidFaceFrame f;
    bool closed[2];
    double range[4];
    if (!Finite(uref) || !Finite(vref) || !Finite(*u) || !Finite(*v)) return;
    if (!ClosedRange(r, face, &f, closed, range)) return;
    // A direction that is not closed has no second parameter for the same point and stays as it
    // is.
    if (closed[0]) AdjustOne(range[0], range[1], uref, u, changed);
    if (closed[1]) AdjustOne(range[2], range[3], vref, v, changed);
}

bool SolidEval_FaceIsClosed(const SolidEvalRules& r, int32_t face, uint8_t* uClosed, uint8_t* vClosed, double* uPeriod,
                            double* vPeriod)
{
    *uClosed = *vClosed = 0;
    SolidFaceFrame f;
    bool closed[2];
    double range[4];
    if (!ClosedRange(r, face, &f, closed, range)) return false;
    *uClosed = closed[0];
    *vClosed = closed[1];
    // A period is written for a closed direction only, so the caller must look at the flag first.
    // False means either that neither direction closes or that the face could not be read.
    if (closed[0]) *uPeriod = range[1] - range[0];
    if (closed[1]) *vPeriod = range[3] - range[2];
    return closed[0] || closed[1];
}

bool SolidEval_FaceHasPole(const SolidEvalRules& r, int32_t face, double* pole, uint8_t* poleInU)
{
    *poleInU = r.poleInUOnly ? 1 : 0;
    SolidFaceFrame f;
    double value = 0.0;
    int32_t dir = 0;
    if (!SolidEval_Frame(r, face, &f) || !Occ_FacePole(face, &value, &dir)) return false;
    // dir 0 is the kit's u. The swap turns the answer round: dir 0 on a swapped face is a pole in
    // the program's v.
    const bool inU = (dir == 0) != f.swap;
    if (r.poleInUOnly && !inU) return false;
    // The parameter scale applies to the pole's direction only, as in SolidEval_FromKit.
    if (inU && f.rp > SOLID_RP_HIGH) value /= f.rp;
    else if (!inU && f.rp < SOLID_RP_LOW) value *= f.rp;
    *pole = value;
    *poleInU = inU ? 1 : 0;
    return true;
}

// Such an edge has neither a curve nor a program ID; a stored ID of -1 counts as none.
bool SolidEval_IsUnreportedPole(int32_t edge)
{
    int32_t id = -1;
    return !Occ_EdgeHasCurve(edge) && !(Occ_AttrGetInt(edge, OCC_ATTR_ID, &id) && id != -1);
}

bool SolidEval_FaceIsFourSided(int32_t face, int32_t ids[4])
{
    std::vector<int32_t> loops, edges;
    std::vector<bool> reversed;
    // A face with a hole has a second loop and is refused. The caller's ids are written once
    // exactly four sides are known, so a refusal leaves them alone.
    if (Occ_FaceLoops(face, &loops) != OCC_OK || loops.size() != 1) return false;
    if (Occ_LoopEdges(loops[0], &edges, &reversed) != OCC_OK) return false;
    // The sides are the curves the program holds: a pole's edge it has no curve of is none.
    int32_t found[4], sides = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (SolidEval_IsUnreportedPole(edges[i])) continue;
        if (sides == 4) return false;
        int32_t id = -1;
        Occ_AttrGetInt(edges[i], OCC_ATTR_ID, &id);
        found[sides++] = reversed[i] ? -id : id;
    }
    if (sides != 4) return false;
    for (int i = 0; i < 4; ++i) ids[i] = found[i];
    return true;
}

bool SolidEval_FaceIsPlanar(int32_t face, double normal[3]) { return Occ_FacePlanar(face, normal); }

// ---------------------------------------------------------------- edges

namespace {
bool CurveParam(int32_t edge, double t, double* s, bool* reversed)
{
    double t0, t1;
    if (!Finite(t) || !Occ_EdgeInterval(edge, &t0, &t1, reversed)) return false;
    *s = *reversed ? t1 + t * (t0 - t1) : t0 + t * (t1 - t0);
    return true;
}
// The kernel's tangent points towards growing parameters, against the travel of a reversed edge.
void Negate(bool on, double d[3])
{
    if (on)
        for (int k = 0; k < 3; ++k) d[k] = -d[k];
}
}  // namespace

bool SolidEval_EvalCurve(const SolidEvalRules& r, int32_t edge, double t, double xyz[3])
{
    if (!Finite(t) || Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    const double scale = SolidEval_Scale(edge);
    double p[3];
    // The end of a curve can miss its vertex by the model tolerance. Under this rule the exact
    // ends return the vertex itself, so edges sharing it report the same point. An edge without
    // two vertices falls through to the curve.
    if (r.vertexEnds && (t == 0.0 || t == 1.0)) {
        int32_t ends[2];
        if (Occ_EdgeVertices(edge, ends) == OCC_OK && ends[0] != 0 && ends[1] != 0 &&
            Occ_VertexPoint(ends[t == 0.0 ? 0 : 1], p) == OCC_OK) {
            Scaled(p, scale, xyz);
            return true;
        }
    }
    double s;
    bool reversed;
    if (!CurveParam(edge, t, &s, &reversed) || !Occ_EdgeCurveEval(edge, s, p, nullptr)) return false;
    Scaled(p, scale, xyz);
    return true;
}

bool SolidEval_EvalCurveTangent(int32_t edge, double t, double dir[3])
{
    double s;
    bool reversed;
    if (!CurveParam(edge, t, &s, &reversed) || !Occ_EdgeCurveEval(edge, s, nullptr, dir)) return false;
    Negate(reversed, dir);
    return true;
}

bool SolidEval_EvalCurveEndTangent(int32_t edge, uint8_t atStart, double dir[3])
{
    double t0, t1;
    bool reversed;
    if (!Occ_EdgeInterval(edge, &t0, &t1, &reversed)) return false;
    // The start is the low parameter on a forward edge and the high one on a reversed edge; the
    // comparison covers all four cases.
    const double s = (atStart != 0) != reversed ? t0 : t1;
    if (!Occ_EdgeCurveEval(edge, s, nullptr, dir)) return false;
    Negate(reversed, dir);
    return true;
}

bool SolidEval_XYZtoS(const SolidEvalRules& r, int32_t edge, const double xyz[3], double* t)
{
    double t0, t1, s, period;
    bool reversed;
    if (!Occ_EdgeInterval(edge, &t0, &t1, &reversed)) return false;
    const double scale = SolidEval_Scale(edge);
    const double p[3] = {xyz[0] / scale, xyz[1] / scale, xyz[2] / scale};
    // An interval without length would make the fraction below a division by zero.
    if (std::fabs(t1 - t0) < 1e-15) {
        *t = 0.0;
        return false;
    }
    if (!Occ_EdgeNearest(edge, p, &s, &period)) return false;
    if (period > 0.0 && Finite(period)) {
        // Whole periods at once: a parameter far away takes one step, not a loop.
        const double lo = std::fmin(t0, t1) - r.periodTol, hi = std::fmax(t0, t1) + r.periodTol;
        // Example: interval 5 to 8, period 6.283, s = 0.5 is lifted once to 6.783, which gives the
        // fraction 0.594.
        if (lo > s) s += std::ceil((lo - s) / period) * period;
        // Runs after the lift and brings s down to the high end or below. A point in the gap
        // between the ends can therefore finish below the low end and give a negative fraction.
        if (hi < s) s -= std::ceil((s - hi) / period) * period;
    }
    // The inverse of CurveParam: on the reversed edge from 2 to 6, s = 5 gives (5 - 6) / (2 - 6) =
    // 0.25.
    double frac = reversed ? (s - t1) / (t0 - t1) : (s - t0) / (t1 - t0);
    if (r.wrapMinusOne && std::fabs(frac + 1.0) < 1e-15 && period > 0.0) frac = 1.0;
    *t = frac;
    return true;
}
