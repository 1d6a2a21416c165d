// Offsets of lines, arcs, circles, cubic splines and B-splines.
#include "geometry/curve_offset.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/geom_hooks.h"
#include "geometry/point_vectors.h"
#include "geometry/spline_math.h"

namespace {

struct OffsetState {
    // Null until a source is set; OffsetSpline then takes +Z as the normal.
    void (*workplaneNormal)(double normal[3]);
};
OffsetState s_offset;

// The first two passes may give up and retry with a narrower radius band; the last accepts as many
// knots as fit.
constexpr int32_t OFFSET_PASSES = 3;

// Stores a position as a new point with the active defaults; 0 when the write fails.
int32_t StoreNewPoint(const double p[3])
{
    PointRecord rec;
    Ent_InitPoint(&rec, p[0], p[1], p[2]);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    if (Id_IsNone(id) || !Ent_StorePoint(id, &rec, false, false)) return 0;
    return id;
}

void DeletePoint(int32_t id)
{
    if (id != 0) Geom_DeleteEntity(DBT_POINT, id);
}

// D x (E x D) is the part of E perpendicular to the line, so F points towards the side. For a line
// along X from the origin and side (3,4,0), F is (0,400,0) and both ends move by d in +Y.
bool OffsetLine(const double side[3], double d, double (*pos)[3])
{
    double D[3], E[3], X[3], F[3];
    Pt_Sub(pos[1], pos[0], D);
    Pt_Sub(side, pos[0], E);
    Pt_Cross(E, D, X);
    Pt_Cross(D, X, F);
    // No direction exists when the side lies on the line or the line has no length.
    if (Pt_Length(F) < 1e-15) return false;
    Pt_Unit(F);
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 3; i++) pos[j][i] += d * F[i];
    return true;
}

// Moves each point but the centre in slot 0 along its own radius, so centre and angles are kept.
bool OffsetArc(int32_t kind, const double side[3], double d, double (*pos)[3])
{
    double n[3], q[3];
    bool fallback = false;
    Curve_ArcPlaneNormal(kind, pos[0], pos[1], pos[2], kind == CURVE_ARC ? pos[3] : pos[4], n, &fallback);
    if (!Vec_IntersectLinePlane(side, n, pos[0], n, &q[0], &q[1], &q[2]))
        for (int i = 0; i < 3; i++) q[i] = side[i];
    double sp[3], qp[3];
    Pt_Sub(pos[1], pos[0], sp);
    Pt_Sub(q, pos[0], qp);
    const double r = Pt_Length(sp);
    // A side inside the circle shrinks it: radius 10 and d = 3 give 7. A distance larger than the
    // radius is refused before any position changes.
    if (Pt_Length(qp) < r) {
        if (r < d) return false;
        d = -d;
    }
    const int32_t last = Curve_LastPointSlot(kind);
    for (int32_t s = 1; s <= last; s++) {
        double u[3];
        Pt_Sub(pos[s], pos[0], u);
        Pt_Unit(u);
        for (int i = 0; i < 3; i++) pos[s][i] += d * u[i];
    }
    return true;
}

bool OffsetSpline(const CurveRecord* c, const double side[3], double d, double (*pos)[3])
{
    double C[3], a[3], b[3], n[3];
    Pt_Sub(pos[3], pos[0], a);
    Pt_Sub(pos[1], pos[0], b);
    Pt_Cross(a, b, C);
    if (s_offset.workplaneNormal != nullptr) {
        s_offset.workplaneNormal(n);
    } else {
        n[0] = n[1] = 0.0;
        n[2] = 1.0;
    }
    // The curve's own plane replaces the default normal when the points are not in a line and the
    // third control point lies within 1e-8 of the plane of the other three. Its length does not
    // matter, as only directions are taken from it.
    if (Pt_Length(C) > 1e-15 && std::fabs(Vec_PlaneDistance(pos[2], pos[0], C)) < 1e-8)
        for (int i = 0; i < 3; i++) n[i] = C[i];
    double q[3] = {side[0], side[1], side[2]}, t[3];
    // Moves q to the nearest curve point. A side beyond either end of the curve makes the whole
    // offset fail here, with pos untouched.
    if (!Curve_TangentAt(false, c, nullptr, q, t)) return false;
    double v[3], x[3];
    Pt_Sub(side, q, v);
    Pt_Cross(t, v, x);
    // n . (t x v) equals (n x t) . v, so after this flip n crossed with a tangent points towards
    // the side, which is how each control point gets its direction below.
    if (Vec_Dot(n, x) < 0)
        for (int i = 0; i < 3; i++) n[i] = -n[i];
    // Results are collected apart because the loop still needs all the original positions for
    // tangents and bends.
    double moved[4][3];
    for (int j = 0; j < 4; j++) {
        double loc[3] = {pos[j][0], pos[j][1], pos[j][2]}, tj[3], w[3];
        if (!Curve_TangentAt(false, c, nullptr, loc, tj)) {
            // A control point whose nearest curve point lies outside the curve: use the end.
            const double tt = j < 2 ? 0.0 : 1.0;
            Curve_BezierTangent(tt, pos, tj);
            Pt_Unit(tj);
        }
        Pt_Cross(n, tj, w);
        Pt_Unit(w);
        double factor = 1.0;
        // The inner control points generally lie off the curve and move further than d, by the
        // mean bend times their distance h from it. A mean bend of 0.1 and h = 2 give a factor of
        // 1.2; the end points move by exactly d.
        if (j == 1 || j == 2) {
            double np[3];
            Curve_NearestPoint(pos[j], c, nullptr, np);
            double e[3];
            Pt_Sub(pos[j], np, e);
            const double h = Pt_Length(e);
            const double t1 = Curve_NearestParam(c, nullptr, pos[j]);
            const double t2 = Curve_NearestParam(c, nullptr, pos[j == 1 ? 2 : 1]);
            // The third sample lies midway between this point's parameter and its nearer end: 0.3
            // gives 0.15 for the second control point, 0.7 gives 0.85 for the third.
            const double t3 = j == 1 ? t1 / 2 : (t1 + 1) / 2;
            double k = 0.0;
            for (double tt : {t1, t2, t3}) {
                double bv[3];
                Curve_SplineBendVector(pos, tt, bv);
                k += Pt_Length(bv);
            }
            factor = 1.0 + (k / 3.0) * h;
        }
        for (int i = 0; i < 3; i++) moved[j][i] = pos[j][i] + factor * d * w[i];
    }
    std::memcpy(pos, moved, sizeof moved);
    return true;
}

// Scratch points of a B-spline offset, removed on every way out.
struct OffsetScratch {
    std::vector<int32_t> copies;  // copies of the input's control points
    BsplineRecord work;
    std::vector<int32_t> made;  // points of the output stored so far

    // Can be called at any stage. While the copies are being made work.count is still 0, so the
    // list alone removes them; the final clearing makes a repeated call harmless.
    void DropPass()
    {
        for (int32_t i = 0; i < work.count && i < BSPLINE_MAX_POINTS; i++) {
            const int32_t id = work.point[i];
            if (id == 0) continue;
            // The work curve's reference has to be released before its point is deleted.
            Db_AdjustRefCounts(DBT_POINT, SET_MAIN, id, 0, 1, DBT_CURVE, -1);
            DeletePoint(id);
        }
        for (int32_t id : copies) {
            int32_t x = id;
            // Catches copies that the work curve no longer names after knot insertion; those
            // deleted in the loop above no longer exist and are skipped.
            if (Db_RecordExists(DBT_POINT, SET_MAIN, id)) Db_Delete(DBT_POINT, x);
        }
        copies.clear();
        std::memset(&work, 0, sizeof work);
    }
    void DropOutput()
    {
        for (int32_t id : made) DeletePoint(id);
        made.clear();
    }
};

}  // namespace

void Curve_SetWorkplaneNormalSource(void (*source)(double normal[3])) { s_offset.workplaneNormal = source; }

// Changes positions only and stores nothing. For a cubic, c must still name the points whose
// positions are in pos, since tangents and nearest points are read through it.
bool Curve_OffsetPoints(int32_t kind, const double side[3], double d, const CurveRecord* c, double (*pos)[3])
{
    switch (kind) {
    case CURVE_LINE: return OffsetLine(side, d, pos);
    case CURVE_ARC:
    case CURVE_CIRCLE: return OffsetArc(kind, side, d, pos);
    case CURVE_SPLINE: return OffsetSpline(c, side, d, pos);
    default: return false;
    }
}

// Gives c or b new point IDs but does not store the curve; the old points are left in place.
bool Curve_Offset(CurveRecord* c, BsplineRecord* b, const double side[3], double d)
{
    if (c->kind == CURVE_BSPLINE) {
        if (b == nullptr) return false;
        static BsplineRecord out;
        // The output is cleared before the input is read, so the two must be different records.
        // Copying back only on success keeps b intact after a failure.
        if (!Curve_OffsetBSpline(c, b, &out, side, d)) return false;
        std::memcpy(b, &out, sizeof out);
        return true;
    }
    if (c->kind < CURVE_LINE || c->kind > CURVE_SPLINE) return false;
    double pos[CURVE_POINT_SLOTS][3] = {};
    for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++)
        if (c->point[s] != 0 && !Curve_ReadPoint(c->point[s], pos[s])) return false;
    if (!Curve_OffsetPoints(c->kind, side, d, c, pos)) return false;
    int32_t ids[CURVE_POINT_SLOTS] = {0, 0, 0, 0, 0};
    for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++) {
        if (c->point[s] == 0) continue;
        ids[s] = StoreNewPoint(pos[s]);
        if (ids[s] == 0) {
            // Undoes the points stored for the earlier slots; empty slots hold 0 and are skipped.
            for (int32_t k = 0; k < s; k++) DeletePoint(ids[k]);
            return false;
        }
    }
    // The IDs are switched only once every point is stored, so a failure leaves c unchanged.
    for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++)
        if (c->point[s] != 0) c->point[s] = ids[s];
    return true;
}

// Copies the control points, adds knots where the curve bends tightly relative to d, then moves
// each control point of the refined copy sideways. The input is only read; on success the caller
// owns the new points in out.
bool Curve_OffsetBSpline(const CurveRecord* c, const BsplineRecord* in, BsplineRecord* out, const double side[3],
                         double d)
{
    std::memset(out, 0, sizeof *out);
    if (!Spline_IsUsable(in)) return false;
    const int32_t n = in->count, k = in->order, K = n + k;
    static OffsetScratch sc;
    sc.copies.clear();
    sc.made.clear();
    std::memset(&sc.work, 0, sizeof sc.work);
    // Multiples of d that bound the radii worth refining: with d = 2, extra knots go where the
    // radius is between 0.8 and 6.
    double lower = 0.4, upper = 3.0;
    const double L = Curve_Length(c, in, false);
    std::vector<double> knots;
    double N[3] = {0, 0, 0};
    for (int32_t pass = 1; pass <= OFFSET_PASSES; pass++) {
        std::memset(&sc.work, 0, sizeof sc.work);
        knots.clear();
        static double positions[BSPLINE_MAX_POINTS][3];
        for (int32_t i = 0; i < n; i++) {
            PointRecord p;
            int32_t id = in->point[i];
            if (!Db_Read(id, &p)) {
                sc.DropPass();
                return false;
            }
            // The copy is scratch: it counts only the one reference of the work curve and refers to
            // nothing, so releasing it changes no other record's counters.
            std::memset(p.refCount, 0, sizeof p.refCount);
            p.refCount[1] = 1;
            p.defCsys = 0;
            p.meshProperty = 0;
            int32_t cid = Db_Header()->nextFreeId[DBT_POINT];
            if (Id_IsNone(cid) || !Db_Write(cid, &p)) {
                sc.DropPass();
                return false;
            }
            sc.copies.push_back(cid);
            sc.work.point[i] = cid;
            sc.work.weight[i] = in->weight[i];
            positions[i][0] = p.x;
            positions[i][1] = p.y;
            positions[i][2] = p.z;
        }
        sc.work.order = k;
        sc.work.count = n;
        sc.work.rational = in->rational;
        for (int32_t i = 0; i < K; i++) sc.work.knot[i] = in->knot[i];
        sc.work.domainStart = in->knot[0];
        sc.work.domainEnd = in->knot[K - 1];

        const double t = Curve_NearestParam(c, in, side);
        if (t < 0 || t > 1) {
            sc.DropPass();
            return false;
        }
        double q[3], T[3], v[3];
        Curve_EvalPoint(c, in, t, q);
        Spline_EvalTangent(in, t, positions, T);
        Pt_Sub(side, q, v);
        // N crossed with a tangent points towards the side: T = (1,0,0) and v = (0,2,0) give N =
        // (0,0,2), and N x T = (0,2,0). The same N serves all control points, so they move to one
        // side consistently.
        Pt_Cross(T, v, N);

        bool narrowed = false;
        const double k0 = in->knot[0], span = in->knot[K - 1] - in->knot[0];
        // Covers the knot spans that carry the curve: order 4 with 7 points gives i = 3 to 6. A
        // curve already at the point limit gets no extra knots.
        for (int32_t i = k - 1; i <= n - 1 && n < BSPLINE_MAX_POINTS; i++) {
            const double width = in->knot[i + 1] - in->knot[i];
            if (width == 0.0) continue;
            bool stop = false;
            for (int32_t s = 1; s <= 7; s++) {
                const double u = in->knot[i] + s * width / 7.0;
                // Knots keep their own range while the curve functions take 0 to 1: with knots
                // from 0 to 4, u = 1 becomes 0.25.
                const double tn = span > 0 ? (u - k0) / span : 0.0;
                const double rho = Curve_RadiusAtParam(c, in, tn, span > 0 ? width / span : width);
                if (d * upper > rho && rho > lower * d) knots.push_back(u);
                // Each inserted knot adds one control point, so the list must stop when points and
                // new knots together reach the limit.
                if (static_cast<int32_t>(knots.size()) + n == BSPLINE_MAX_POINTS) {
                    stop = true;
                    break;
                }
            }
            if (stop) {
                if (pass < OFFSET_PASSES) narrowed = true;
                break;
            }
        }
        if (narrowed) {
            // Narrows the band from both sides, 0.4 to 3 becoming about 0.53 to 2.25, so that the
            // next pass asks for fewer knots.
            upper *= 0.75;
            lower *= 1.333333;
            sc.DropPass();
            continue;
        }
        for (double u : knots) Spline_InsertKnot(&sc.work, u);
        static double wp[BSPLINE_MAX_POINTS][3];
        if (!Spline_ReadControlPoints(&sc.work, wp)) {
            sc.DropPass();
            return false;
        }
        CurveRecord refined = *c;
        refined.kind = CURVE_BSPLINE;
        // Read after the insertions, which may have raised the count above n.
        const int32_t rn = sc.work.count;
        for (int32_t j = 0; j < rn; j++) {
            // The end points are pinned to 0 and 1 instead of searched, so the result does not
            // depend on how close the nearest-point search gets.
            double tj = j == 0 ? 0.0 : (j == rn - 1 ? 1.0 : Curve_NearestParam(&refined, &sc.work, wp[j]));
            if (tj < 0 || tj > 1) {
                sc.DropOutput();
                sc.DropPass();
                return false;
            }
            double qj[3];
            if (j == 0 || j == rn - 1) {
                // An end point stands for its own curve point, which makes h zero and its shift
                // exactly d.
                for (int a = 0; a < 3; a++) qj[a] = wp[j][a];
            } else {
                Curve_EvalPoint(&refined, &sc.work, tj, qj);
            }
            double e[3];
            Pt_Sub(wp[j], qj, e);
            const double h = Pt_Length(e);
            double T2[3];
            Spline_EvalTangent(&sc.work, tj, wp, T2);
            for (int a = 0; a < 3; a++) T2[a] = L > 0 ? T2[a] / L : T2[a];
            const double kk = Pt_Length(T2);
            double W[3];
            Pt_Cross(N, T2, W);
            Pt_Unit(W);
            double np[3];
            // A control point off the curve is moved further in proportion to h: kk = 0.5, h = 0.2
            // and d = 2 give a shift of 2.2.
            for (int a = 0; a < 3; a++) np[a] = wp[j][a] + (1.0 + kk * h) * d * W[a];
            const int32_t id = StoreNewPoint(np);
            if (id == 0) {
                sc.DropOutput();
                sc.DropPass();
                return false;
            }
            // Recorded at once, so that a failure on a later point can still remove this one.
            sc.made.push_back(id);
            out->point[j] = id;
        }
        out->order = sc.work.order;
        out->count = rn;
        for (int32_t i = 0; i < rn + sc.work.order; i++) out->knot[i] = sc.work.knot[i];
        out->rational = 0;
        out->domainStart = 0.0;
        out->domainEnd = 1.0;
        // The new points now belong to out and must not be dropped; only the scratch copies are
        // removed.
        sc.made.clear();
        sc.DropPass();
        return true;
    }
    return false;
}
