// Single splines and conics: the cubic through four positions, from equation coefficients, a
// blend between two curve ends, an offset spline, and the ellipse, parabola and hyperbola
// approximated by cubic Bezier splines in the workplane.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "core/workplane_state.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr double LOW = 1e-15, HIGH = 9.99e30, DEG_TO_RAD = 0.017453292519943295;

const double* WorkplaneNormal() { return Pick_Workplane()->normal; }

// Control points of the cubic whose ends are s and e with the tangent lines meeting at k, the
// inner points at fraction 4k/3 of the way to the corner.
void CornerControls(const double s[3], const double e[3], const double k[3], double factor, double c1[3], double c2[3])
{
    for (int i = 0; i < 3; i++) {
        c1[i] = (3 * s[i] + 4 * factor * (k[i] - s[i])) / 3;
        c2[i] = (3 * e[i] + 4 * factor * (k[i] - e[i])) / 3;
    }
}

bool StoreConstructionPoint(const double p[3])
{
    PointRecord r;
    Ent_InitPoint(&r, p[0], p[1], p[2]);
    return Ent_StorePoint(Db_Header()->nextFreeId[DBT_POINT], &r, false, false);
}

// The end of a curve nearer (by parameter) the location: t = 1 from 0.5 on.
double NearEnd(const CurveRecord* c, const BsplineRecord* b, const double near[3])
{
    return Curve_NearestParam(c, b, near) >= 0.5 ? 1.0 : 0.0;
}

}  // namespace

void Curve_BezierInnerPoints(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
                             double q1[3], double q2[3])
{
    const double d0 = Vec_Length(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
    const double d1 = Vec_Length(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
    const double d2 = Vec_Length(p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]);
    const double total = d0 + d1 + d2;
    double t1 = total > 0 ? d0 / total : 1.0 / 3, t2 = total > 0 ? (d0 + d1) / total : 2.0 / 3;
    t1 = std::min(std::max(t1, 0.001), 0.999);
    t2 = std::min(std::max(t2, 0.001), 0.999);
    const double u1 = 1 - t1, u2 = 1 - t2;
    const double k = t2 / u2 - t1 / u1;
    for (int i = 0; i < 3; i++) {
        const double a1 = t1 * t1 * t1 * p3[i] + u1 * u1 * u1 * p0[i] - p1[i];
        const double a2 = t2 * t2 * t2 * p3[i] + u2 * u2 * u2 * p0[i] - p2[i];
        if (std::fabs(k) <= 1e-15) {
            q1[i] = q2[i] = a1 / (-3 * t1 * u1);
            continue;
        }
        const double r1 = a1 / (3 * t1 * u1 * u1), r2 = a2 / (3 * t2 * u2 * u2);
        q2[i] = (r1 - r2) / k;
        q1[i] = -r1 - t1 * q2[i] / u1;
    }
}

// ---- apply functions

bool Curve_ApplySplineEquation(const double coef[12])
{
    double p[4][3];
    for (int axis = 0; axis < 3; axis++) {
        const double pp = coef[4 * axis], q = coef[4 * axis + 1], r = coef[4 * axis + 2], s = coef[4 * axis + 3];
        p[0][axis] = s;
        p[1][axis] = (3 * s + r) / 3;
        p[2][axis] = (6 * p[1][axis] - 3 * s + q) / 3;
        p[3][axis] = 3 * p[2][axis] - 3 * p[1][axis] + s + pp;
    }
    return Ent_CreateSpline(p[0], p[1], p[2], p[3], true);
}

bool Curve_ApplySplineBlend(int32_t curve1, int32_t curve2, const double near1[3], const double near2[3], double factor)
{
    const int32_t ids[2] = {curve1, curve2};
    const double* nears[2] = {near1, near2};
    double e[2][3], t[2][3];
    for (int i = 0; i < 2; i++) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(ids[i], &c, &b)) return false;
        const double end = NearEnd(&c, &b, nears[i]);
        if (!Curve_EvalPoint(&c, &b, end, e[i])) return false;
        double at[3] = {e[i][0], e[i][1], e[i][2]};
        if (!Curve_TangentAt(true, &c, &b, at, t[i])) return false;
        Pt_Unit(t[i]);
    }
    double d[3];
    Pt_Sub(e[1], e[0], d);
    const double half = Pt_Length(d) / 2;
    if (Pt_Length(d) < 1e-8) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLEND_ZERO);
        return false;
    }
    double c1[3], c2[3];
    for (int i = 0; i < 3; i++) {
        c1[i] = e[0][i] + half * factor * t[0][i];
        c2[i] = e[1][i] + half * factor * t[1][i];
    }
    return Ent_CreateSpline(e[0], c1, c2, e[1], true);
}

bool Curve_ApplySplineOffset(int32_t curveId, const double side[3], double distance)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    if (c.kind == CURVE_BSPLINE && b.rational) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NURB_USE, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(curveId));
        return false;
    }
    if (c.kind != CURVE_SPLINE && c.kind != CURVE_BSPLINE) return false;
    if (!Curve_Offset(&c, &b, side, distance)) return false;
    CurveRecord out;
    Ent_InitCurve(&out, c.kind, c.point[0], c.point[1], c.point[2], c.point[3], c.point[4]);
    out.kind = c.kind;
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &out, c.kind == CURVE_BSPLINE ? &b : nullptr, true);
}

bool Curve_ApplyEllipse(const double centre[3], const double axis[3], double r1, double r2)
{
    for (double r : {r1, r2})
        if (!(r > LOW && r < HIGH)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REAL_RANGE, r, LOW, HIGH);
            return false;
        }
    double o[3], tip[3], tipIn[3], u[3], v[3];
    for (int i = 0; i < 3; i++) tipIn[i] = centre[i] + axis[i];
    Curve_ProjectToWorkplane(centre, o);
    Curve_ProjectToWorkplane(tipIn, tip);
    Pt_Sub(tip, o, u);
    if (Pt_Length(u) == 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NORMAL_TO_WP);
        return false;
    }
    Pt_Unit(u);
    Pt_Cross(WorkplaneNormal(), u, v);
    Pt_Unit(v);
    const double k = std::sqrt(2.0) - 1;
    if (!StoreConstructionPoint(o)) return false;
    // Quarter q runs from angle q * 90 to (q + 1) * 90 about o.
    const double su[4] = {r1, 0, -r1, 0}, sv[4] = {0, r2, 0, -r2};
    for (int q = 0; q < 4; q++) {
        const int n = (q + 1) % 4;
        double s[3], e[3], corner[3], c1[3], c2[3];
        for (int i = 0; i < 3; i++) {
            s[i] = o[i] + su[q] * u[i] + sv[q] * v[i];
            e[i] = o[i] + su[n] * u[i] + sv[n] * v[i];
            corner[i] = o[i] + (su[q] + su[n]) * u[i] + (sv[q] + sv[n]) * v[i];
        }
        CornerControls(s, e, corner, k, c1, c2);
        if (!Ent_CreateSpline(s, c1, c2, e, true)) return false;
    }
    return true;
}

bool Curve_ApplyParabola(const double vertex[3], const double focus[3], const double endNear[3])
{
    double v[3], f[3], e[3];
    Curve_ProjectToWorkplane(vertex, v);
    Curve_ProjectToWorkplane(focus, f);
    Curve_ProjectToWorkplane(endNear, e);
    double a[3], b[3], ev[3];
    Pt_Sub(f, v, a);
    const double focal = Pt_Length(a);
    if (focal == 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NORMAL_TO_WP);
        return false;
    }
    Pt_Unit(a);
    Pt_Cross(WorkplaneNormal(), a, b);
    Pt_Unit(b);
    Pt_Sub(e, v, ev);
    if (Vec_Dot(b, ev) < 0)
        for (double& x : b) x = -x;
    double x = Vec_Dot(ev, a), y = Vec_Dot(ev, b);
    if (x >= 0 && y <= std::sqrt(4 * focal * x)) y = std::sqrt(4 * focal * x);
    else x = y * y / (4 * focal);
    double p[3], t[3], vb[3], k[3];
    for (int i = 0; i < 3; i++) p[i] = v[i] + x * a[i] + y * b[i];
    const double d = Vec_Length(p[0] - f[0], p[1] - f[1], p[2] - f[2]);
    for (int i = 0; i < 3; i++) {
        t[i] = f[i] - d * a[i];
        vb[i] = v[i] + b[i];
    }
    // The end tangent of a parabola meets the vertex tangent: no such point when the end is the vertex.
    if (Vec_Length(p[0] - v[0], p[1] - v[1], p[2] - v[2]) < LOW || !Vec_IntersectLines(v, vb, p, t, k)) return false;
    double c1[3], c2[3];
    CornerControls(v, p, k, 0.5, c1, c2);
    if (!StoreConstructionPoint(f)) return false;
    return Ent_CreateSpline(v, c1, c2, p, true);
}

bool Curve_ApplyHyperbola(const double vertex[3], const double toFocus[3], double angle, double h,
                          const double endNear[3])
{
    double v[3], e[3], tipIn[3], tip[3], a[3];
    for (int i = 0; i < 3; i++) tipIn[i] = vertex[i] + toFocus[i];
    Curve_ProjectToWorkplane(vertex, v);
    Curve_ProjectToWorkplane(endNear, e);
    Curve_ProjectToWorkplane(tipIn, tip);
    Pt_Sub(tip, v, a);
    if (Pt_Length(a) == 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NORMAL_TO_WP);
        return false;
    }
    Pt_Unit(a);
    const double theta = angle * DEG_TO_RAD;
    if (std::fabs(std::cos(theta)) < LOW) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_ANGLE);
        return false;
    }
    if (h <= LOW || h >= HIGH) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REAL_RANGE, h, LOW, HIGH);
        return false;
    }
    const double bb = h * std::tan(theta);
    const double ecc = std::sqrt(bb * bb / (h * h) + 1);
    double b[3], ev[3];
    Pt_Cross(WorkplaneNormal(), a, b);
    Pt_Unit(b);
    Pt_Sub(e, v, ev);
    if (Vec_Dot(b, ev) < 0)
        for (double& c : b) c = -c;
    double x = Vec_Dot(ev, a) + h, y = Vec_Dot(ev, b);
    const double inside = (1 - x * x / (h * h)) * bb * bb;
    if (y * y <= inside) y = std::sqrt(std::fabs(inside));
    else x = std::sqrt(std::fabs((y * y / (bb * bb) + 1) * h * h));
    if (std::fabs(bb) < LOW || std::fabs(x - h) < LOW) return false;
    double p[3];
    for (int i = 0; i < 3; i++) p[i] = v[i] + (x - h) * a[i] + y * b[i];
    const double t = (h * y / bb) / (x - h);
    const double k = t * t - t * std::sqrt(t * t - 1);
    const double d = 2 * std::fabs(std::sin(theta) * y + std::cos(theta) * x);
    double tp[3], vb[3], corner[3];
    for (int i = 0; i < 3; i++) {
        tp[i] = v[i] + (d * std::cos(theta) - h) * a[i] + d * std::sin(theta) * b[i];
        vb[i] = v[i] + b[i];
    }
    if (!Vec_IntersectLines(v, vb, p, tp, corner)) return false;
    double c1[3], c2[3];
    CornerControls(v, p, corner, k, c1, c2);
    double o[3], fo[3];
    for (int i = 0; i < 3; i++) {
        o[i] = v[i] - h * a[i];
        fo[i] = v[i] + (ecc - 1) * h * a[i];
    }
    if (!StoreConstructionPoint(o) || !StoreConstructionPoint(fo)) return false;
    return Ent_CreateSpline(v, c1, c2, p, true);
}

// ---- dialogs

namespace {}  // namespace

// ---- commands

namespace {}  // namespace
