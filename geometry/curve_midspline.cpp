// Midspline: the curve midway between two curves. Two straight curves give the line through the
// midpoints of their paired ends; any other pair a B-spline fitted through 20 sampled midpoints.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "platform/win/win_dialog.h"

namespace {

// The loop parameter runs over i / 19, so the first and last samples fall exactly on 0 and 1, the
// ends of the curves.
constexpr int32_t SAMPLES = 20;
constexpr double KNOT_TOLERANCE = 1e-3;

// A solid edge with both of its first two slots filled is treated like a line: it is then
// represented by its evaluated end points alone. Other edges go through the sampled fit.
bool IsStraight(const CurveRecord& c)
{
    return c.kind == CURVE_LINE || (c.kind == CURVE_SOLID_EDGE && c.point[0] != 0 && c.point[1] != 0);
}

void UnitBetween(const double from[3], const double to[3], double out[3])
{
    for (int i = 0; i < 3; i++) out[i] = to[i] - from[i];
    Vec_Normalize(&out[0], &out[1], &out[2], true);
}

// Start direction (P1 - P0) and end direction (Pn-2 - Pn-1) of a B-spline's control polygon.
bool EndDirections(const BsplineRecord& b, double start[3], double end[3])
{
    // Two points are enough: with count 2 the indices count - 2 and count - 1 are 0 and 1, and
    // both legs are the same one seen from either end.
    if (b.count < 2 || b.count > BSPLINE_MAX_POINTS) return false;
    double p[4][3];
    if (!Curve_ReadPoint(b.point[0], p[0]) || !Curve_ReadPoint(b.point[1], p[1]) ||
        !Curve_ReadPoint(b.point[b.count - 2], p[2]) || !Curve_ReadPoint(b.point[b.count - 1], p[3]))
        return false;
    UnitBetween(p[0], p[1], start);
    // Both directions point into the curve, so the end direction runs against the parameter. The
    // pairing of opposite curves relies on this.
    UnitBetween(p[3], p[2], end);
    return true;
}

// Turns the leg from control point `fixed` to `moved` onto the mean direction m.
bool TurnLeg(int32_t fixedId, int32_t movedId, const double m[3])
{
    PointRecord fixed, moved;
    if (!Db_Read(fixedId, &fixed) || !Db_Read(movedId, &moved)) return false;
    const double p0[3] = {fixed.x, fixed.y, fixed.z}, p1[3] = {moved.x, moved.y, moved.z};
    double t[3];
    UnitBetween(p0, p1, t);
    // The leg keeps its length, because the moved point is rotated about the fixed one and its
    // record is rewritten under the same ID.
    const double alpha = Vec_AngleBetween(m, t);
    // A leg already on the mean direction is left alone; its cross product with m would give no
    // usable axis.
    if (std::fabs(alpha) <= 1e-8) return true;
    double axis[3];
    Vec_Cross(t, m, &axis[0], &axis[1], &axis[2]);
    Vec_RotateAboutAxis(alpha, p0, axis, p1, &moved.x, &moved.y, &moved.z);
    return Db_Write(movedId, &moved);
}

// Removes the control points stored so far (they have no curve yet).
void DropPoints(const BsplineRecord& b, int32_t stored)
{
    for (int32_t i = 0; i < stored; i++) {
        int32_t id = b.point[i];
        Db_Delete(DBT_POINT, id);
    }
}

}  // namespace

bool Curve_ApplyMidspline(int32_t curve1, int32_t curve2)
{
    CurveRecord c[2];
    BsplineRecord b[2];
    if (!Curve_ReadById(curve1, &c[0], &b[0]) || !Curve_ReadById(curve2, &c[1], &b[1])) return false;
    double s1[3], e1[3], s2[3], e2[3];
    if (!Curve_EvalPoint(&c[0], &b[0], 0.0, s1) || !Curve_EvalPoint(&c[0], &b[0], 1.0, e1) ||
        !Curve_EvalPoint(&c[1], &b[1], 0.0, s2) || !Curve_EvalPoint(&c[1], &b[1], 1.0, e2))
        return false;
    double d1[3], d2[3];
    for (int i = 0; i < 3; i++) {
        d1[i] = e1[i] - s1[i];
        d2[i] = e2[i] - s2[i];
    }
    // Negative when the chords run against each other: chords (1,0,0) and (-2,0,0) give -2, so the
    // start of the first curve pairs with the end of the second. A closed curve has a zero chord
    // and counts as not opposite.
    const bool opposite = Vec_Dot(d1, d2) < 0;
    if (IsStraight(c[0]) && IsStraight(c[1])) {
        const double* a = opposite ? e2 : s2;
        const double* z = opposite ? s2 : e2;
        return Ent_CreateLine(0.5 * (s1[0] + a[0]), 0.5 * (s1[1] + a[1]), 0.5 * (s1[2] + a[2]), 0.5 * (e1[0] + z[0]),
                              0.5 * (e1[1] + z[1]), 0.5 * (e1[2] + z[2]), true);
    }
    const bool bothBsplines = c[0].kind == CURVE_BSPLINE && c[1].kind == CURVE_BSPLINE;
    double start[2][3], end[2][3];
    // Done before the scratch set or any point is stored, so a refusal here leaves nothing to
    // remove.
    if (bothBsplines && (!EndDirections(b[0], start[0], end[0]) || !EndDirections(b[1], start[1], end[1])))
        return false;
    // The fit takes its points from a point list, so the midpoints go into a scratch set that is
    // deleted on success and failure alike.
    const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    bool ok = true;
    for (int32_t i = 0; i < SAMPLES && ok; i++) {
        const double u = static_cast<double>(i) / (SAMPLES - 1);
        double p[3], q[3];
        // For opposite curves the second is read backwards: u = 0 on the first pairs with 1 on the
        // second.
        ok = Curve_EvalPoint(&c[0], &b[0], u, p) && Curve_EvalPoint(&c[1], &b[1], opposite ? 1.0 - u : u, q);
        PointListRecord r{};
        r.x = 0.5 * (p[0] + q[0]);
        r.y = 0.5 * (p[1] + q[1]);
        r.z = 0.5 * (p[2] + q[2]);
        int32_t entry = i + 1;
        ok = ok && Db_Write(entry, &r, set);
    }
    BsplineRecord nb{};
    nb.order = Curve_SplineOrderSetting();
    nb.count = SAMPLES;
    ok = ok && Spline_FitThroughPoints(SAMPLES, SAMPLES, &nb, set);
    int32_t stored = 0;
    // The set is read again after the fit, and its 20 entries become the control points of the new
    // curve.
    for (int32_t i = 0; i < SAMPLES && ok; i++) {
        PointListRecord r;
        int32_t entry = i + 1;
        ok = Db_Read(entry, &r, set);
        PointRecord pt;
        Ent_InitPoint(&pt, r.x, r.y, r.z);
        const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
        ok = ok && Ent_StorePoint(id, &pt, false, false);
        // Counted only after a successful store, so the first `stored` slots are exactly the
        // points DropPoints has to delete.
        if (ok) nb.point[stored++] = id;
    }
    Db_DeleteSet(DBT_POINT_LIST, set);
    if (!ok) {
        DropPoints(nb, stored);
        return false;
    }
    nb.domainStart = nb.knot[0];
    // The knot vector has count + order entries; with order 4 the last of 24 is knot[23].
    nb.domainEnd = nb.knot[nb.count + nb.order - 1];
    if (bothBsplines) {
        // The second curve's ends pair with the first's in the order the midpoints were taken.
        double ms[3], me[3];
        for (int i = 0; i < 3; i++) {
            // No sign change is needed for an opposite curve, since start and end directions both
            // point inwards.
            ms[i] = 0.5 * (start[0][i] + (opposite ? end[1][i] : start[1][i]));
            me[i] = 0.5 * (end[0][i] + (opposite ? start[1][i] : end[1][i]));
        }
        Vec_Normalize(&ms[0], &ms[1], &ms[2], true);
        Vec_Normalize(&me[0], &me[1], &me[2], true);
        // The outermost control points stay fixed and only their neighbours turn, before knot
        // removal can change the number of points.
        TurnLeg(nb.point[0], nb.point[1], ms);
        TurnLeg(nb.point[nb.count - 1], nb.point[nb.count - 2], me);
    }
    Spline_RemoveKnots(&nb, KNOT_TOLERANCE);
    CurveRecord out;
    Ent_InitCurve(&out, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    out.kind = CURVE_BSPLINE;
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &out, &nb, true);
}
