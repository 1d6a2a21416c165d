// The zub_Spline functions: cubic splines and B-splines through locations a script adds one by
// one, conic arcs as cubics, blends, tangents, polynomial cubics, offsets and mid-curves. Owns the
// script's spline input list, which lives for one script run.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/spline_math.h"

namespace {

// Turns script arguments into stored curves and reports through *result, where 0 means that
// nothing was made. The conic, blend, tangent and polynomial constructions work out four control
// points in ctrl and pass them on with the script's colour and layer. Splines through a list take
// several calls: SplineAddPoint writes locations into a database set tracked by s_input, then
// SplineCreate reads that set back, makes the curve and resets the tracking. The offset and
// mid-curve start from curves already stored and take the new curve's ID from the model header
// before it is used up.
constexpr int32_t SPLINE_ERROR_BOX = MSGF_ERROR | MSGF_BOX;
// Serves both as the exclusive lower limit for lengths and as the tolerance below which distances,
// cosines and divisors count as zero.
constexpr double SPLINE_ZERO = 1e-15;
constexpr double SPLINE_FAR = 9.99e30;

// The locations added so far: records 1 .. count of a point-list set.
struct SplineInputList {
    // The count is also the ID of the newest record, because IDs run from 1 without gaps; the next
    // location goes to count + 1. The set number has a meaning only while count is above 0.
    int32_t count = 0;
    int32_t set = 0;
    // Holds the newest location as stored, after any projection, for the coincidence test.
    double last[3] = {0, 0, 0};
};
SplineInputList s_input;

// With deleteSet false only the tracking is reset and the records stay in the database. The header
// test skips the deletion when no model is there to delete from, as can happen at the end of a
// run.
void CloseInput(bool deleteSet)
{
    if (deleteSet && s_input.count > 0 && Db_Header()) Db_DeleteSet(DBT_POINT_LIST, s_input.set);
    s_input = SplineInputList{};
}

// A list whose set no longer holds its records belongs to a model that was closed: it starts anew.
void CheckInput()
{
    // Testing the newest record is enough, as IDs are gapless. Nothing is deleted here, since the
    // set number may mean something else in the model now open.
    if (s_input.count > 0 && !Db_RecordExists(DBT_POINT_LIST, s_input.set, s_input.count)) s_input = SplineInputList{};
}

// The cubic of a quadratic polygon S, Q, E with weight w.
void ConicControls(const double s[3], const double q[3], const double e[3], double w, double ctrl[4][3])
{
    // The factor says how far the inner controls move from each end towards the corner Q. A weight
    // of 0.5 gives 2/3, which is the exact cubic form of a quadratic; a weight of 0.4142 gives
    // 0.5523, the usual value for a quarter circle.
    const double f = 4 * w / 3;
    for (int k = 0; k < 3; ++k) {
        ctrl[0][k] = s[k];
        ctrl[1][k] = s[k] + f * (q[k] - s[k]);
        ctrl[2][k] = e[k] + f * (q[k] - e[k]);
        ctrl[3][k] = e[k];
    }
}

// The new point's ID is dropped, so a caller cannot take the point back. Call this after the
// checks that can still reject the input.
bool StoreConstructionPoint(const double p[3])
{
    int32_t id;
    const double loc[1][3] = {{p[0], p[1], p[2]}};
    return Geom_StorePoints(1, loc, &id);
}

// Both limits are exclusive. A NaN fails both comparisons and is reported like any other value out
// of range.
bool SplineValueInRange(double v)
{
    if (v > SPLINE_ZERO && v < SPLINE_FAR) return true;
    Msg_Print(SPLINE_ERROR_BOX, MSG_REAL_RANGE, v, SPLINE_ZERO, SPLINE_FAR);
    return false;
}

// Adds one location and answers -1 on success. A nonzero second argument projects it first, and
// the projected location is what gets compared and stored.
const char* SplineAddPoint(BasArg* a, double* result)
{
    *result = 0;
    const double* xyz = Geom_Loc(a[0]);
    if (!Geom_Finite(xyz, 3)) return nullptr;
    CheckInput();
    if (s_input.count == 0) {
        // The set is chosen at the first location and kept for the whole list, so later calls must
        // not search again.
        s_input.set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, SET_MAIN);
        std::memset(s_input.last, 0, sizeof s_input.last);
    }
    double l[3] = {xyz[0], xyz[1], xyz[2]};
    if (a[1].l) Geom_Project(xyz, l);
    // Only neighbours are compared, so a list may return to an earlier location and close on
    // itself. Two locations that differ just along the projection direction do count as coincident
    // once projected.
    if (s_input.count + 1 > 1 &&
        Vec_Length(l[0] - s_input.last[0], l[1] - s_input.last[1], l[2] - s_input.last[2]) < SPLINE_ZERO) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_SPLINE_COINCIDENT);
        return nullptr;
    }
    PointListRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.x = l[0];
    rec.y = l[1];
    rec.z = l[2];
    int32_t id = s_input.count + 1;
    if (!Db_Write(id, &rec, s_input.set)) {
        // A failed first write leaves no list behind, so the next call picks a set again. A later
        // failure keeps the list as it was, because count and last are updated after the write.
        if (s_input.count == 0) CloseInput(false);
        return nullptr;
    }
    s_input.count = id;
    std::memcpy(s_input.last, l, sizeof l);
    // Reaching the limit shows the message but keeps the location and still answers -1; a list
    // that goes past the limit is turned away in SplineCreate.
    if (s_input.count >= BSPLINE_MAX_POINTS) Msg_Print(SPLINE_ERROR_BOX, MSG_SPLINE_TOO_MANY, (long)BSPLINE_MAX_POINTS);
    *result = -1;
    return nullptr;
}

bool ReadEntry(int32_t set, int32_t id, double out[3])
{
    PointListRecord rec;
    if (!Db_Read(id, &rec, set)) return false;
    out[0] = rec.x;
    out[1] = rec.y;
    out[2] = rec.z;
    return true;
}

// Consumes the list in every outcome. Up to three locations make nothing, four make one cubic, and
// more make a B-spline. A nonzero third argument takes the locations as control points; zero makes
// the curve pass through them. The cubic path answers with the result of its create call, the
// B-spline path with 1.
const char* SplineCreate(BasArg* a, double* result)
{
    *result = 0;
    CheckInput();
    const int32_t count = s_input.count, set = s_input.set;
    if (count <= 3) {
        CloseInput(true);
        return nullptr;
    }
    if (count == 4) {
        double p[4][3];
        bool ok = true;
        // The read stands before "&& ok" so that it runs for all four records even after one has
        // failed.
        for (int32_t k = 0; k < 4; ++k) ok = ReadEntry(set, k + 1, p[k]) && ok;
        CloseInput(false);
        if (!ok) return nullptr;
        if (!a[2].l) {
            // The inner controls go to separate arrays because p[1] and p[2] are inputs of the
            // same call.
            double q1[3], q2[3];
            Curve_BezierInnerPoints(p[0], p[1], p[2], p[3], q1, q2);
            std::memcpy(p[1], q1, sizeof q1);
            std::memcpy(p[2], q2, sizeof q2);
        }
        *result = Api_CreateCubicSpline(a[0].l, a[1].l, p, true);
        return nullptr;
    }
    // More locations than a B-spline holds: refused, and the list goes with nothing stored.
    if (count > BSPLINE_MAX_POINTS) {
        CloseInput(true);
        return nullptr;
    }
    // Static storage keeps the previous call's contents, so the record must be cleared before use.
    static BsplineRecord b;
    std::memset(&b, 0, sizeof b);
    b.count = count;
    b.rational = 0;
    // A B-spline needs at least as many control points as its order, so an order setting of 6 with
    // 5 locations becomes 5.
    b.order = std::min(Curve_SplineOrderSetting(), count);
    if (!a[2].l && !Spline_FitThroughPoints(count, count, &b, set)) {
        CloseInput(true);
        return nullptr;
    }
    // The set is walked after the fit, so the points stored are those the fit leaves in it. taken
    // counts the points created so far, which is exactly what must be removed if a later one
    // fails.
    int32_t taken = 0;
    for (int32_t id = Db_NextId(0, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, set, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_POINT_LIST, DB_SEEK_NEXT, set, id, 1)) {
        double p[3];
        if (!ReadEntry(set, id, p)) continue;
        const double loc[1][3] = {{p[0], p[1], p[2]}};
        if (taken >= BSPLINE_MAX_POINTS || !Geom_StorePoints(1, loc, &b.point[taken])) {
            Geom_RemovePoints(taken, b.point);
            CloseInput(true);
            return nullptr;
        }
        ++taken;
    }
    b.count = taken;
    // Uniform knots depend on the number of points, so they are made once b.count is final. On the
    // other path the fit has filled the knots.
    if (a[2].l) Spline_UniformKnots(true, &b);
    b.domainStart = b.knot[0];
    // There are count + order knots: 6 points of order 4 give knots 0 to 9, and the domain ends at
    // knot 9.
    b.domainEnd = b.knot[b.count + b.order - 1];
    CurveRecord c;
    // The curve's own point slots stay 0, as the point IDs are in the B-spline record.
    Ent_InitCurve(&c, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    c.kind = CURVE_BSPLINE;
    c.color = (uint16_t)(a[0].l & 0xFFFF);
    c.layer = a[1].l;
    CloseInput(false);
    if (!Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &c, &b, true)) {
        Geom_RemovePoints(taken, b.point);
        return nullptr;
    }
    *result = 1;
    return nullptr;
}

// Takes vertex, focus and end location, and answers with the curve from the vertex to a point on
// the parabola near the given end. The focus is stored as a point too.
const char* SplineParabola(BasArg* a, double* result)
{
    *result = 0;
    if (!Geom_Finite(Geom_Loc(a[2]), 3) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3))
        return nullptr;
    double v[3], f[3], e[3], u[3], w[3], ve[3];
    Geom_Project(Geom_Loc(a[2]), v);
    Geom_Project(Geom_Loc(a[3]), f);
    Geom_Project(Geom_Loc(a[4]), e);
    Geom_Sub(f, v, u);
    const double fa = Geom_Len(u);
    // Vertex and focus fall together after projection when their line is normal to the workplane;
    // no axis is left then.
    if (fa == 0) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_NORMAL_TO_WP);
        return nullptr;
    }
    Geom_Normalize(u);
    Geom_Cross(Geom_WorkplaneNormal(), u, w);
    Geom_Normalize(w);
    Geom_Sub(e, v, ve);
    // w is turned to the side of the end location, so y is never negative below.
    if (Vec_Dot(w, ve) < 0)
        for (double& x : w) x = -x;
    double x = Vec_Dot(ve, u), y = Vec_Dot(ve, w);
    // Moves the end onto y² = 4·fa·x by raising one coordinate. With fa = 1, the end (1, 3) keeps
    // y and gets x = 9/4 = 2.25, while (4, 3) keeps x and gets y = 4.
    if (x < 0 || std::sqrt(4 * fa * x) < y) x = y * y / (4 * fa);
    else y = std::sqrt(4 * fa * x);
    const double p[3] = {v[0] + y * w[0] + x * u[0], v[1] + y * w[1] + x * u[1], v[2] + y * w[2] + x * u[2]};
    double pf[3];
    Geom_Sub(p, f, pf);
    const double d = Geom_Len(pf);
    // The tangent at p crosses the axis as far behind the vertex as p lies ahead of it. For p =
    // (2.25, 3) and fa = 1, d is 3.25 and t lies at 1 - 3.25 = -2.25. Where this tangent meets the
    // one at the vertex is the corner q.
    const double t[3] = {f[0] - d * u[0], f[1] - d * u[1], f[2] - d * u[2]};
    const double v2[3] = {v[0] + w[0], v[1] + w[1], v[2] + w[2]};
    double q[3];
    if (!Vec_IntersectLines(v, v2, p, t, q)) return nullptr;
    double ctrl[4][3];
    ConicControls(v, q, p, 0.5, ctrl);
    if (!Geom_Finite(&ctrl[0][0], 12) || !StoreConstructionPoint(f)) return nullptr;
    *result = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
    return nullptr;
}

// All four quadrants of the ellipse, counter-clockwise about the workplane normal from the end of
// the first semi-axis; the answer is the first quadrant's curve.
const char* SplineEllipse(BasArg* a, double* result)
{
    *result = 0;
    // r1 is the semi-axis along the given axis vector, r2 the one across it.
    const double r1 = a[4].d, r2 = a[5].d;
    const double* axis = Geom_Loc(a[3]);
    if (!Geom_Finite(Geom_Loc(a[2]), 3) || !Geom_Finite(axis, 6) || !SplineValueInRange(r1) || !SplineValueInRange(r2))
        return nullptr;
    double o[3], tip[3], u[3], v[3];
    Geom_Project(Geom_Loc(a[2]), o);
    // The axis gives a direction only: its vector is moved to the centre before projection, so
    // where the axis itself lies does not matter.
    const double raw[3] = {Geom_Loc(a[2])[0] + axis[3] - axis[0], Geom_Loc(a[2])[1] + axis[4] - axis[1],
                           Geom_Loc(a[2])[2] + axis[5] - axis[2]};
    Geom_Project(raw, tip);
    Geom_Sub(tip, o, u);
    if (Geom_Len(u) == 0) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_NORMAL_TO_WP);
        return nullptr;
    }
    Geom_Normalize(u);
    Geom_Cross(Geom_WorkplaneNormal(), u, v);
    Geom_Normalize(v);
    if (!StoreConstructionPoint(o)) return nullptr;
    // Quadrant k runs from the end of one semi-axis to the next: +u, +v, -u, -v.
    const double ends[4][3] = {{o[0] + r1 * u[0], o[1] + r1 * u[1], o[2] + r1 * u[2]},
                               {o[0] + r2 * v[0], o[1] + r2 * v[1], o[2] + r2 * v[2]},
                               {o[0] - r1 * u[0], o[1] - r1 * u[1], o[2] - r1 * u[2]},
                               {o[0] - r2 * v[0], o[1] - r2 * v[1], o[2] - r2 * v[2]}};
    const double w = std::sqrt(2.0) - 1;
    int32_t first = 0;
    for (int k = 0; k < 4; ++k) {
        const double* s = ends[k];
        // With the centre at 0, r1 = 2 and r2 = 1, the first quadrant runs from (2, 0) to (0, 1)
        // with its corner at (2, 1). Its inner controls become (2, 0.5523) and (1.1046, 1).
        const double* e = ends[(k + 1) % 4];
        // The corner adds the two semi-axis vectors of the quadrant's ends.
        const double q[3] = {s[0] + e[0] - o[0], s[1] + e[1] - o[1], s[2] + e[2] - o[2]};
        double ctrl[4][3];
        ConicControls(s, q, e, w, ctrl);
        const int32_t id = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
        // A failure stops the loop but leaves the quadrants already stored, and the answer is
        // still the first one's ID. It is 0 only if the first quadrant failed.
        if (id == 0) break;
        if (k == 0) first = id;
    }
    *result = first;
    return nullptr;
}

// Takes vertex, axis, end location, the distance ha from centre to vertex, and the asymptote's
// angle to the axis in degrees. Stores the centre and focus as points beside the curve.
const char* SplineHyperbola(BasArg* a, double* result)
{
    *result = 0;
    const double* axis = Geom_Loc(a[3]);
    const double ha = a[5].d, angleDeg = a[6].d;
    if (!Geom_Finite(Geom_Loc(a[2]), 3) || !Geom_Finite(axis, 6) || !Geom_Finite(Geom_Loc(a[4]), 3) ||
        !std::isfinite(ha) || !std::isfinite(angleDeg))
        return nullptr;
    double v[3], e[3], tip[3], u[3], w[3], ve[3];
    Geom_Project(Geom_Loc(a[2]), v);
    Geom_Project(Geom_Loc(a[4]), e);
    const double raw[3] = {Geom_Loc(a[2])[0] + axis[3] - axis[0], Geom_Loc(a[2])[1] + axis[4] - axis[1],
                           Geom_Loc(a[2])[2] + axis[5] - axis[2]};
    Geom_Project(raw, tip);
    Geom_Sub(tip, v, u);
    if (Geom_Len(u) == 0) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_NORMAL_TO_WP);
        return nullptr;
    }
    Geom_Normalize(u);
    const double ang = angleDeg * VEC_DEG_TO_RAD;
    // At 90 degrees the tangent used for hb has no finite value, so the angle is refused before it
    // is taken.
    if (std::fabs(std::cos(ang)) < SPLINE_ZERO) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_BAD_ANGLE);
        return nullptr;
    }
    if (!SplineValueInRange(ha)) return nullptr;
    const double hb = ha * std::tan(ang);
    const double ecc = std::sqrt(hb * hb / (ha * ha) + 1);
    Geom_Cross(Geom_WorkplaneNormal(), u, w);
    Geom_Normalize(w);
    Geom_Sub(e, v, ve);
    if (Vec_Dot(w, ve) < 0)
        for (double& x : w) x = -x;
    // X is measured from the centre, which lies ha behind the vertex: an end 2 beyond the vertex
    // with ha = 3 has X = 5.
    double X = Vec_Dot(ve, u) + ha, y = Vec_Dot(ve, w);
    const double r = hb * hb * (1 - X * X / (ha * ha));
    if (r >= y * y) y = std::sqrt(std::fabs(r));
    else X = std::sqrt(std::fabs(ha * ha * (y * y / (hb * hb) + 1)));
    // Both values are divisors of m below.
    if (std::fabs(hb) < SPLINE_ZERO || std::fabs(X - ha) < SPLINE_ZERO) return nullptr;
    const double p[3] = {v[0] + y * w[0] + (X - ha) * u[0], v[1] + y * w[1] + (X - ha) * u[1],
                         v[2] + y * w[2] + (X - ha) * u[2]};
    // For ha = hb = 3 and the point X = 5, y = 4, m is 12 / 6 = 2 and the weight is 4 - 2·√3 =
    // 0.536. Points near the vertex make m large and bring the weight towards the parabola's 0.5.
    // An m between -1 and 1 makes the root NaN, which the finite test catches.
    const double m = ha * y / (hb * (X - ha));
    const double weight = m * m - m * std::sqrt(m * m - 1);
    if (!std::isfinite(weight)) return nullptr;
    const double s = 2 * std::fabs(std::sin(ang) * y + std::cos(ang) * X);
    double asym[3], v2[3], q[3];
    for (int k = 0; k < 3; ++k) {
        asym[k] = v[k] - ha * u[k] + s * (std::cos(ang) * u[k] + std::sin(ang) * w[k]);
        v2[k] = v[k] + w[k];
    }
    if (!Vec_IntersectLines(v, v2, p, asym, q)) return nullptr;
    double ctrl[4][3];
    ConicControls(v, q, p, weight, ctrl);
    const double centre[3] = {v[0] - ha * u[0], v[1] - ha * u[1], v[2] - ha * u[2]};
    // The focus lies ecc·ha from the centre. With ha = 3 and hb = 4, ecc is 5/3, so it sits 2
    // beyond the vertex.
    const double focus[3] = {v[0] + (ecc - 1) * ha * u[0], v[1] + (ecc - 1) * ha * u[1], v[2] + (ecc - 1) * ha * u[2]};
    if (!Geom_Finite(&ctrl[0][0], 12) || !StoreConstructionPoint(centre) || !StoreConstructionPoint(focus))
        return nullptr;
    *result = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
    return nullptr;
}

// Joins one end of each of two curves. Arguments come in pairs of curve ID and end flag, where a
// nonzero flag picks parameter 1 and zero picks parameter 0.
const char* SplineBlend(BasArg* a, double* result)
{
    *result = 0;
    const double factor = a[6].d;
    if (!std::isfinite(factor)) return nullptr;
    double e[2][3], t[2][3];
    for (int i = 0; i < 2; ++i) {
        CurveRecord c;
        BsplineRecord b;
        const int32_t id = a[2 + 2 * i].l;
        if (id <= 0 || !Curve_ReadById(id, &c, &b)) return nullptr;
        if (!Curve_EvalPoint(&c, &b, a[3 + 2 * i].l ? 1.0 : 0.0, e[i])) return nullptr;
        double at[3] = {e[i][0], e[i][1], e[i][2]};
        if (!Curve_TangentAt(true, &c, &b, at, t[i])) return nullptr;
        Geom_Normalize(t[i]);
    }
    double d[3];
    Geom_Sub(e[1], e[0], d);
    // Half the distance between the ends scales the unit tangents. Ends 10 apart with factor 1 put
    // each inner control 5 from its end; a negative factor puts both on the opposite side.
    // Coincident ends give h = 0 and four equal controls.
    const double h = Geom_Len(d) / 2;
    double ctrl[4][3];
    for (int k = 0; k < 3; ++k) {
        ctrl[0][k] = e[0][k];
        ctrl[1][k] = e[0][k] + h * factor * t[0][k];
        ctrl[2][k] = e[1][k] + h * factor * t[1][k];
        ctrl[3][k] = e[1][k];
    }
    *result = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
    return nullptr;
}

// Each vector argument holds a location and then a direction; the scale is the seventh value of
// the second one. Directions are not normalised, so (0, 2, 0) with scale 1.5 moves the control by
// 3. The end direction points from the end towards its inner control.
const char* SplineTangents(BasArg* a, double* result)
{
    const double *st = Geom_Loc(a[2]), *en = Geom_Loc(a[3]);
    const double s = en[6];
    double ctrl[4][3];
    for (int k = 0; k < 3; ++k) {
        ctrl[0][k] = st[k];
        ctrl[1][k] = st[k] + s * st[3 + k];
        ctrl[2][k] = en[k] + s * en[3 + k];
        ctrl[3][k] = en[k];
    }
    *result = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
    return nullptr;
}

// Converts c3·t³ + c2·t² + c1·t + c0 to control points, with the highest power as the first
// vector. In one coordinate, the coefficients 1, 0, 3, 2 give controls 2, 3, 4 and 6; the outer
// two are the values at t = 0 and t = 1.
const char* SplineEquation(BasArg* a, double* result)
{
    const double *c3 = Geom_Loc(a[2]), *c2 = Geom_Loc(a[3]), *c1 = Geom_Loc(a[4]), *c0 = Geom_Loc(a[5]);
    double ctrl[4][3];
    for (int k = 0; k < 3; ++k) {
        ctrl[0][k] = c0[k];
        ctrl[1][k] = c0[k] + c1[k] / 3;
        ctrl[2][k] = c0[k] + (2 * c1[k] + c2[k]) / 3;
        ctrl[3][k] = c3[k] + c2[k] + c1[k] + c0[k];
    }
    *result = Api_CreateCubicSpline(a[0].l, a[1].l, ctrl, true);
    return nullptr;
}

const char* SplineOffset(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[2].l;
    const double dist = a[3].d;
    if (!std::isfinite(dist) || id <= 0) return nullptr;
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return nullptr;
    if (c.kind == CURVE_BSPLINE && b.rational) {
        Msg_Print(SPLINE_ERROR_BOX, MSG_NURB_USE, Shell_EntityTypeName(DBT_CURVE), (long)id);
        return nullptr;
    }
    double ref[3];
    if (!Geom_ReadPoint(c.kind == CURVE_BSPLINE ? b.point[0] : c.point[0], ref)) return nullptr;
    // The side is told by a point one unit up or down in all three coordinates from the curve's
    // first point: (2, 0, 5) gives (3, 1, 6) for a flag of 1 and (1, -1, 4) otherwise.
    const double sign = a[4].l == 1 ? 1.0 : -1.0;
    const double side[3] = {ref[0] + sign, ref[1] + sign, ref[2] + sign};
    // The offset rewrites c and b in place with the new curve's point IDs; the source curve's
    // stored record is not written here.
    if (!Curve_Offset(&c, &b, side, dist)) return nullptr;
    // Every slot the offset filled: a circle holds its fifth point in the last slot.
    CurveRecord n;
    Ent_InitCurve(&n, c.kind, c.point[0], c.point[1], c.point[2], c.point[3], c.point[4]);
    n.kind = c.kind;
    const int32_t newId = Db_Header()->nextFreeId[DBT_CURVE];
    if (!Ent_StoreCurve(newId, &n, c.kind == CURVE_BSPLINE ? &b : nullptr, true)) {
        // The offset has already made its points, so a curve that cannot be stored must take them
        // with it.
        if (c.kind == CURVE_BSPLINE) Geom_RemovePoints(b.count, b.point);
        else Geom_RemovePoints(CURVE_POINT_SLOTS, c.point);
        return nullptr;
    }
    *result = newId;
    return nullptr;
}

// The mid-curve command's construction; the script's colour and layer go onto its curve.
const char* SplineMidspline(BasArg* a, double* result)
{
    *result = 0;
    if (a[2].l <= 0 || a[3].l <= 0) return nullptr;
    // The ID must be read before the command runs, because storing the curve uses it up. The
    // record is then read back under it to set colour and layer.
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    if (!Curve_ApplyMidspline(a[2].l, a[3].l)) return nullptr;
    CurveRecord c;
    int32_t at = id;
    if (!Db_Read(at, &c)) return nullptr;
    c.color = (uint16_t)(a[0].l & 0xFFFF);
    c.layer = a[1].l;
    Db_Write(at, &c);
    *result = id;
    return nullptr;
}

}  // namespace

// Deletes locations that were added but not used by a SplineCreate, so they do not carry over into
// the next run.
void Api_GeomRunEnded() { CloseInput(true); }

// The handlers are local to this file, so this pairing of name and function is what makes them
// reachable from scripts.
void Geom_InstallSplines()
{
    Api_SetHandler("SplineAddPoint", SplineAddPoint);
    Api_SetHandler("SplineCreate", SplineCreate);
    Api_SetHandler("SplineParabola", SplineParabola);
    Api_SetHandler("SplineEllipse", SplineEllipse);
    Api_SetHandler("SplineHyperbola", SplineHyperbola);
    Api_SetHandler("SplineBlend", SplineBlend);
    Api_SetHandler("SplineTangents", SplineTangents);
    Api_SetHandler("SplineOffset", SplineOffset);
    Api_SetHandler("SplineMidspline", SplineMidspline);
    Api_SetHandler("SplineEquation", SplineEquation);
}
