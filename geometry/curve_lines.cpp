// Lines from positions and curves: the apply functions behind the line commands, each of which
// builds and stores its line.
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
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "core/msg/message_ask.h"
#include "core/workplane_state.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr double LINES_ZERO = 1e-15;
constexpr double LINES_RAD_TO_DEG = 57.29577951308232;
constexpr double FAR = 9.99e30;

bool CreateLine(const double a[3], const double b[3])
{
    return Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], true);
}

bool ReadLineEnds(int32_t lineId, double a[3], double b[3])
{
    CurveRecord c;
    BsplineRecord bs;
    return Curve_ReadById(lineId, &c, &bs) && Curve_ReadPoint(c.point[0], a) && Curve_ReadPoint(c.point[1], b);
}

// Centre, start and third point of an arc or circle, and its radius.
bool ReadArcPoints(int32_t curveId, double k[3], double r[3], double t[3])
{
    CurveRecord c;
    BsplineRecord bs;
    return Curve_ReadById(curveId, &c, &bs) && Curve_ReadPoint(c.point[0], k) && Curve_ReadPoint(c.point[1], r) &&
           Curve_ReadPoint(c.point[2], t);
}

}  // namespace

// ---- apply functions

bool Curve_ApplyAxisLine(const double p[3], bool horizontal, double halfLength)
{
    double c[3];
    Curve_ProjectToWorkplane(p, c);
    const WorkplaneState* w = Pick_Workplane();
    const double* a = horizontal ? w->x_axis : w->y_axis;
    double s[3], e[3];
    for (int i = 0; i < 3; i++) {
        s[i] = c[i] - halfLength * a[i];
        e[i] = c[i] + halfLength * a[i];
    }
    return CreateLine(s, e);
}

bool Curve_ApplyLinePoints(const double a[3], const double b[3], bool projected)
{
    double pa[3] = {a[0], a[1], a[2]}, pb[3] = {b[0], b[1], b[2]};
    if (projected) {
        Curve_ProjectToWorkplane(a, pa);
        Curve_ProjectToWorkplane(b, pb);
    }
    return CreateLine(pa, pb);
}

bool Curve_ApplyLineAngle(const double origin[3], int32_t curveId, const double side[3], double angle, double length)
{
    const WorkplaneState* w = Pick_Workplane();
    double o[3], d[3] = {1, 0, 0};
    Curve_ProjectToWorkplane(origin, o);
    if (curveId == 0) {
        std::memcpy(d, w->x_axis, sizeof d);
    } else {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(curveId, &c, &b)) return false;
        double at[3] = {o[0], o[1], o[2]};
        if (!Curve_TangentAt(false, &c, &b, at, d)) return false;
        double s[3], v[3], n[3];
        Curve_ProjectToWorkplane(side, s);
        Pt_Sub(s, o, v);
        Pt_Unit(v);
        Pt_Unit(d);
        if (Vec_Dot(v, d) < 0) angle = 180.0 - angle;
        Pt_Cross(d, v, n);
        Pt_Unit(n);
        if (Vec_Dot(n, w->normal) < 0) angle = -angle;
    }
    Pt_Unit(d);
    double tip[3], e[3];
    for (int i = 0; i < 3; i++) tip[i] = o[i] + length * d[i];
    Pt_Rotate(angle, o, w->normal, tip, e);
    return CreateLine(o, e);
}

bool Curve_ApplyLineParallel(int32_t lineId, double offset, const double side[3])
{
    double a[3], b[3], s[3];
    if (!ReadLineEnds(lineId, a, b)) return false;
    Curve_ProjectToWorkplane(side, s);
    Curve_ProjectToWorkplane(a, a);
    Curve_ProjectToWorkplane(b, b);
    double ab[3], n[3], as[3];
    Pt_Sub(b, a, ab);
    Pt_Cross(ab, Pick_Workplane()->normal, n);
    Pt_Unit(n);
    Pt_Sub(s, a, as);
    const double sign = Vec_Dot(n, as) < 0 ? -1.0 : 1.0;
    double p[3], q[3];
    for (int i = 0; i < 3; i++) {
        p[i] = a[i] + sign * offset * n[i];
        q[i] = b[i] + sign * offset * n[i];
    }
    return CreateLine(p, q);
}

bool Curve_ApplyLineOffset(int32_t lineId, const double vector[3])
{
    double a[3], b[3];
    if (!ReadLineEnds(lineId, a, b)) return false;
    for (int i = 0; i < 3; i++) {
        a[i] += vector[i];
        b[i] += vector[i];
    }
    return CreateLine(a, b);
}

bool Curve_ApplyLineMidway(int32_t line1, int32_t line2)
{
    double a1[3], b1[3], a2[3], b2[3];
    if (!ReadLineEnds(line1, a1, b1) || !ReadLineEnds(line2, a2, b2)) return false;
    for (double* p : {a1, b1, a2, b2}) Curve_ProjectToWorkplane(p, p);
    double d1[3], d2[3];
    Pt_Sub(b1, a1, d1);
    Pt_Sub(b2, a2, d2);
    const bool opposite = Vec_Dot(d1, d2) < 0;
    const double* pa = opposite ? b2 : a2;
    const double* pb = opposite ? a2 : b2;
    double s[3], e[3];
    for (int i = 0; i < 3; i++) {
        s[i] = 0.5 * (a1[i] + pa[i]);
        e[i] = 0.5 * (b1[i] + pb[i]);
    }
    return CreateLine(s, e);
}

bool Curve_ApplyLineTangentPoint(int32_t curveId, const double end[3], const double side[3])
{
    double k[3], r[3], t[3];
    if (!ReadArcPoints(curveId, k, r, t)) return false;
    double rk[3], tk[3], wAxis[3];
    Pt_Sub(r, k, rk);
    Pt_Sub(t, k, tk);
    Pt_Cross(rk, tk, wAxis);
    double p[3], s[3];
    for (double* q : {k, r, t}) Curve_ProjectToWorkplane(q, q);
    Curve_ProjectToWorkplane(end, p);
    Curve_ProjectToWorkplane(side, s);
    const double d = Pt_Dist(p, k), radius = Pt_Dist(r, k);
    if (d <= radius + LINES_ZERO || d < LINES_ZERO) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TANGENT_INSIDE);
        return false;
    }
    const double a = 90.0 - std::asin(radius / d) * LINES_RAD_TO_DEG;
    double pk[3];
    Pt_Sub(r, k, rk);
    Pt_Sub(t, k, tk);
    Pt_Sub(p, k, pk);
    const double b = Vec_SignedAngle(rk, pk, tk);
    double q1[3], q2[3];
    Pt_Rotate(b + a, k, wAxis, r, q1);
    Pt_Rotate(b - a, k, wAxis, r, q2);
    Curve_ProjectToWorkplane(q1, q1);
    Curve_ProjectToWorkplane(q2, q2);
    return CreateLine(p, Pt_Dist(q1, s) < Pt_Dist(q2, s) ? q1 : q2);
}

bool Curve_ApplyLineTangentTwo(int32_t curve1, int32_t curve2, const double near[3])
{
    double k1[3], r1p[3], t1[3], k2[3], r2p[3], t2[3];
    if (!ReadArcPoints(curve1, k1, r1p, t1) || !ReadArcPoints(curve2, k2, r2p, t2)) return false;
    const double r1 = Pt_Dist(r1p, k1), r2 = Pt_Dist(r2p, k2);
    double a[3], b[3], w1[3], w2[3];
    Pt_Sub(r1p, k1, a);
    Pt_Sub(t1, k1, b);
    Pt_Cross(a, b, w1);
    Pt_Sub(r2p, k2, a);
    Pt_Sub(t2, k2, b);
    Pt_Cross(a, b, w2);
    if (Vec_Dot(w1, w2) < 0)
        for (double& v : w2) v = -v;
    for (double* q : {k1, r1p, t1, k2, r2p, t2}) Curve_ProjectToWorkplane(q, q);
    const double dist = Pt_Dist(k1, k2);
    if (std::fabs(r1 - r2) >= dist) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_CLOSE);
        return false;
    }
    double u[3], q1[3], q2[3];
    Pt_Sub(k2, k1, u);
    Pt_Unit(u);
    for (int i = 0; i < 3; i++) {
        q1[i] = k1[i] + r1 * u[i];
        q2[i] = k2[i] - r2 * u[i];
    }
    double theta = Vec_AngleOf(std::sqrt(dist * dist - (r1 - r2) * (r1 - r2)), std::fabs(r1 - r2));
    if (r1 < r2) theta = 180.0 - theta;
    double first[4], second[4];
    first[0] = theta, second[0] = theta - 180.0;
    first[1] = -theta, second[1] = 180.0 - theta;
    int32_t count = 2;
    if (r1 + r2 < dist) {
        const double phi = 90.0 - std::asin((r1 + r2) / dist) * LINES_RAD_TO_DEG;
        first[2] = phi, second[2] = phi;
        first[3] = -phi, second[3] = -phi;
        count = 4;
    }
    double best = FAR, chosen[3] = {0, 0, 0};
    int32_t pick = -1;
    for (int32_t i = 0; i < count; i++) {
        double e[3];
        Pt_Rotate(first[i], k1, w1, q1, e);
        Curve_ProjectToWorkplane(e, e);
        const double d = Pt_Dist(e, near);
        if (d < best) {
            best = d;
            pick = i;
            std::memcpy(chosen, e, sizeof chosen);
        }
    }
    if (pick < 0) return false;
    double f[3];
    Pt_Rotate(second[pick], k2, w2, q2, f);
    return CreateLine(chosen, f);
}

bool Curve_ApplyRectangle(const double a0[3], const double b0[3])
{
    const WorkplaneState* w = Pick_Workplane();
    double a[3], b[3], g[3], h[3];
    Curve_ProjectToWorkplane(a0, a);
    Curve_ProjectToWorkplane(b0, b);
    double ax[3], ay[3], bx[3], by[3];
    for (int i = 0; i < 3; i++) {
        ax[i] = a[i] + w->x_axis[i];
        ay[i] = a[i] + w->y_axis[i];
        bx[i] = b[i] + w->x_axis[i];
        by[i] = b[i] + w->y_axis[i];
    }
    Vec_IntersectLines(a, ax, b, by, g);
    Vec_IntersectLines(b, bx, a, ay, h);
    if (Pt_Dist(a, g) < LINES_ZERO || Pt_Dist(g, b) < LINES_ZERO || Pt_Dist(b, h) < LINES_ZERO ||
        Pt_Dist(h, a) < LINES_ZERO) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_LINE);
        return false;
    }
    ModelHeader* hd = Db_Header();
    int32_t ids[4];
    const double* corners[4] = {a, b, g, h};
    for (int32_t i = 0; i < 4; i++) {
        PointRecord p;
        Ent_InitPoint(&p, corners[i][0], corners[i][1], corners[i][2]);
        ids[i] = hd->nextFreeId[DBT_POINT];
        if (!Ent_StorePoint(ids[i], &p, false, false)) return false;
    }
    const int32_t sides[4][2] = {{ids[0], ids[2]}, {ids[2], ids[1]}, {ids[3], ids[1]}, {ids[0], ids[3]}};
    for (const auto& sd : sides) {
        CurveRecord c;
        Ent_InitCurve(&c, CURVE_LINE, sd[0], sd[1], 0, 0, 0);
        if (!Ent_StoreCurve(hd->nextFreeId[DBT_CURVE], &c, nullptr, true)) return false;
    }
    return true;
}

bool Curve_ApplyLineFromPoints(int32_t from, int32_t to)
{
    // The same point twice would make a line of zero length.
    if (from == to) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_LINE);
        return false;
    }
    PointRecord p[2];
    int32_t ids[2] = {from, to};
    const bool read = Db_Read(ids[0], &p[0]) && Db_Read(ids[1], &p[1]);
    if (!read) return false;
    if (p[0].pointKind == POINT_SOLID_VERTEX || p[1].pointKind == POINT_SOLID_VERTEX) {
        // Points of a solid's vertices are not shared with the program's own curves: copy them.
        for (int32_t i = 0; i < 2; i++) {
            std::memset(p[i].refCount, 0, sizeof p[i].refCount);
            p[i].pointKind = POINT_ORDINARY;
            p[i].vertexHandle = 0;
            p[i].fileFlag = 0;
            ids[i] = Db_Header()->nextFreeId[DBT_POINT];
            if (!Ent_StorePoint(ids[i], &p[i], false, false)) return false;
        }
    }
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_LINE, ids[0], ids[1], 0, 0, 0);
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &c, nullptr, true);
}

// ---- commands
