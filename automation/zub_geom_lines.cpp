// zub_PointCreate and the zub_Line functions: a point, or a straight line with two new end points,
// by the constructions of the Geometry menu's line commands.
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
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"

namespace {

// Script handlers that construct a point or a straight line, with the colour in a[0] and the layer
// in a[1]. Most reduce their construction to two locations and pass them to Api_CreateLineBetween,
// whose return value becomes the script's answer. The point handler and the one joining two
// existing points store their record themselves under the next free ID. The angled and tangent
// constructions first put their locations through Geom_Project, then rotate a trial point about a
// centre to find an end.
constexpr int32_t LINE_ERROR_BOX = MSGF_ERROR | MSGF_BOX;
// Margin by which a location must lie outside a circle before a tangent is drawn from it.
constexpr double LINE_ZERO = 1e-15;
// Starting value for the nearest-candidate search, larger than any distance expected in a model.
constexpr double LINE_FAR = 9.99e30;

bool ReadCurve(int32_t id, CurveRecord* c, BsplineRecord* b)
{
    if (id <= 0) return false;
    return Curve_ReadById(id, c, b);
}

// The first two points of a stored curve.
bool CurveEnds(int32_t curveId, double p1[3], double p2[3])
{
    CurveRecord c;
    BsplineRecord b;
    if (!ReadCurve(curveId, &c, &b)) return false;
    return Geom_ReadPoint(c.point[0], p1) && Geom_ReadPoint(c.point[1], p2);
}

const char* PointCreate(BasArg* a, double* result)
{
    *result = 0;
    const double xyz[3] = {a[2].d, a[3].d, a[4].d};
    if (!Geom_Finite(xyz, 3)) return nullptr;
    PointRecord p;
    Ent_InitPoint(&p, xyz[0], xyz[1], xyz[2]);
    p.color = (uint16_t)(a[0].l & 0xFFFF);
    p.layer = a[1].l;
    // The ID is read from the header before storing and is reported only if the store succeeds;
    // otherwise the answer stays 0.
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    if (Ent_StorePoint(id, &p, false, false)) *result = id;
    return nullptr;
}

const char* LineEndpoints(BasArg* a, double* result)
{
    *result = Api_CreateLineBetween(a[0].l, a[1].l, Geom_Loc(a[2]), Geom_Loc(a[3]));
    return nullptr;
}

// Joins two existing points by ID, so the line refers to those points and no new ones are made.
const char* LinePoints(BasArg* a, double* result)
{
    *result = 0;
    double p[3], q[3];
    // The coordinates are not used afterwards; the reads only prove that both points exist.
    if (!Geom_ReadPoint(a[2].l, p) || !Geom_ReadPoint(a[3].l, q)) return nullptr;
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_LINE, a[2].l, a[3].l, 0, 0, 0);
    c.color = (uint16_t)(a[0].l & 0xFFFF);
    c.layer = a[1].l;
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    if (Ent_StoreCurve(id, &c, nullptr, true)) *result = id;
    return nullptr;
}

// A line of the Horizontal/Vertical Line Length from the projected location at the angle to the
// curve's tangent at the point nearest it.
int32_t LineAngleToCurve(int32_t colour, int32_t layer, double angle, const double xyz[3], int32_t curveId)
{
    if (!Geom_Finite(xyz, 3) || !std::isfinite(angle)) return 0;
    double f[3];
    Geom_Project(xyz, f);
    CurveRecord c;
    BsplineRecord b;
    if (!ReadCurve(curveId, &c, &b)) return 0;
    // Curve_TangentAt gets its own copy of the location, so f remains the line's start and the
    // centre of rotation.
    double at[3] = {f[0], f[1], f[2]}, t[3] = {0, 0, 0};
    if (!Curve_TangentAt(false, &c, &b, at, t)) return 0;
    Geom_Normalize(t);
    const double len = Curve_LineLengthSetting();
    // The end at angle zero, one line length along the tangent. With f at the origin, tangent
    // (1,0,0) and length 2 it is (2,0,0), and an angle of 180 turns it to (-2,0,0).
    const double e0[3] = {f[0] + len * t[0], f[1] + len * t[1], f[2] + len * t[2]};
    double e[3];
    Geom_Rotate(e0, f, Geom_WorkplaneNormal(), angle, e);
    return Api_CreateLineBetween(colour, layer, f, e);
}

const char* LinePerp(BasArg* a, double* result)
{
    *result = LineAngleToCurve(a[0].l, a[1].l, 90.0, Geom_Loc(a[2]), a[3].l);
    return nullptr;
}

const char* LineAngletoCurve(BasArg* a, double* result)
{
    *result = LineAngleToCurve(a[0].l, a[1].l, a[2].d, Geom_Loc(a[3]), a[4].l);
    return nullptr;
}

// The same construction as LineAngleToCurve, with the work plane's X axis in place of a curve's
// tangent.
const char* LineAtAngle(BasArg* a, double* result)
{
    *result = 0;
    const double* xyz = Geom_Loc(a[3]);
    if (!Geom_Finite(xyz, 3) || !std::isfinite(a[2].d)) return nullptr;
    double f[3], x[3];
    Geom_Project(xyz, f);
    // Copied because the next step normalises in place, which must not alter the work plane's own
    // axis.
    std::memcpy(x, Geom_WorkplaneXAxis(), sizeof x);
    Geom_Normalize(x);
    const double len = Curve_LineLengthSetting();
    const double e0[3] = {f[0] + len * x[0], f[1] + len * x[1], f[2] + len * x[2]};
    double e[3];
    Geom_Rotate(e0, f, Geom_WorkplaneNormal(), a[2].d, e);
    *result = Api_CreateLineBetween(a[0].l, a[1].l, f, e);
    return nullptr;
}

// Offsets the curve's two points within the work plane, towards the side where the last position
// lies.
const char* LineParallel(BasArg* a, double* result)
{
    *result = 0;
    const double dist = a[2].d;
    if (!std::isfinite(dist)) return nullptr;
    double p1[3], p2[3], lp[3];
    if (!CurveEnds(a[3].l, p1, p2)) return nullptr;
    Geom_Project(Db_Header()->lastPosition, lp);
    // Both ends are projected before the cross product, so the offset is square to the line as
    // seen in the work plane.
    Geom_Project(p1, p1);
    Geom_Project(p2, p2);
    double dir[3], d[3], rel[3];
    Geom_Sub(p2, p1, dir);
    Geom_Cross(dir, Geom_WorkplaneNormal(), d);
    Geom_Normalize(d);
    for (double& v : d) v *= dist;
    Geom_Sub(lp, p1, rel);
    // The last position decides the side, so the sign of the distance matters only when this
    // product is zero. For a line from (0,0,0) to (10,0,0), normal (0,0,1) and distance 2, d
    // starts as (0,-2,0); a last position of (3,5,0) gives -10, so d becomes (0,2,0).
    if (Vec_Dot(d, rel) < 0)
        for (double& v : d) v = -v;
    const double s[3] = {p1[0] + d[0], p1[1] + d[1], p1[2] + d[2]};
    const double e[3] = {p2[0] + d[0], p2[1] + d[1], p2[2] + d[2]};
    *result = Api_CreateLineBetween(a[0].l, a[1].l, s, e);
    return nullptr;
}

// Shifts the curve's two points along a given direction in space, without projecting them.
const char* LineOffset(BasArg* a, double* result)
{
    *result = 0;
    const double* base = Geom_Loc(a[2]);
    const double dist = a[3].d;
    if (!Geom_Finite(base, 6) || !std::isfinite(dist)) return nullptr;
    double p1[3], p2[3];
    if (!CurveEnds(a[4].l, p1, p2)) return nullptr;
    double d[3];
    // a[2] holds two points and only their direction counts. From (0,0,0) to (0,0,4) with distance
    // 3 the shift is (0,0,3), and a negative distance reverses it.
    Geom_Sub(base + 3, base, d);
    Geom_Normalize(d);
    for (double& v : d) v *= dist;
    const double s[3] = {p1[0] + d[0], p1[1] + d[1], p1[2] + d[2]};
    const double e[3] = {p2[0] + d[0], p2[1] + d[1], p2[2] + d[2]};
    *result = Api_CreateLineBetween(a[0].l, a[1].l, s, e);
    return nullptr;
}

// Draws from the given location to one of the two points where a tangent touches the arc or
// circle; the low byte of a[4] chooses which.
const char* LinePointTangent(BasArg* a, double* result)
{
    *result = 0;
    const double* xyz = Geom_Loc(a[2]);
    const int32_t curveId = a[3].l;
    if (!Geom_Finite(xyz, 3)) return nullptr;
    CurveRecord c;
    BsplineRecord b;
    if (!ReadCurve(curveId, &c, &b)) return nullptr;
    if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) {
        Msg_Print(LINE_ERROR_BOX, MSG_CHOOSE_ARCS, Shell_EntityTypeName(DBT_CURVE), (long)curveId);
        return nullptr;
    }
    double bp[3] = {0, 0, 0}, cp[3], ap[3], t[3];
    Geom_ReadPoint(c.point[2], bp);
    if (!Geom_ReadPoint(c.point[0], cp) || !Geom_ReadPoint(c.point[1], ap)) return nullptr;
    double ca[3], cb[3], n[3];
    Geom_Sub(ap, cp, ca);
    Geom_Sub(bp, cp, cb);
    // The rotation axis comes from the stored points, before the projections below overwrite them.
    // Its direction follows the curve from its start towards point[2].
    Geom_Cross(ca, cb, n);
    Geom_Project(cp, cp);
    Geom_Project(ap, ap);
    Geom_Project(bp, bp);
    Geom_Project(xyz, t);
    const double dT = Geom_Dist(t, cp), r = Geom_Dist(ap, cp);
    // A location inside or on the circle has no usable tangent. The test also keeps r / dT below 1
    // for the arcsine and rules out division by zero.
    if (!(r + LINE_ZERO < dT && dT >= LINE_ZERO)) {
        Msg_Print(LINE_ERROR_BOX, MSG_TANGENT_INSIDE);
        return nullptr;
    }
    // The angle at the centre between the location and a tangent point, whose cosine is r / dT.
    // With r 5 and dT 10 the arcsine is 30 degrees, so alpha is 60.
    const double alpha = 90.0 - std::asin(r / dT) * VEC_RAD_TO_DEG;
    double va[3], vt[3], vb[3];
    Geom_Sub(ap, cp, va);
    Geom_Sub(t, cp, vt);
    Geom_Sub(bp, cp, vb);
    const double phi = Vec_SignedAngle(va, vt, vb);
    double q[3];
    // phi turns the start point towards the location, and alpha then steps to either side. With
    // phi 40 and alpha 60 the choices are 100 and -20 degrees.
    Geom_Rotate(ap, cp, n, (a[4].l & 0xFF) ? phi + alpha : phi - alpha, q);
    Geom_Project(q, q);
    *result = Api_CreateLineBetween(a[0].l, a[1].l, t, q);
    return nullptr;
}

// Finds the common tangents of two circular curves and draws the one whose touching point on the
// first curve is nearest the location in a[4].
const char* LineTangentTangent(BasArg* a, double* result)
{
    *result = 0;
    const double* nearLoc = Geom_Loc(a[4]);
    if (!Geom_Finite(nearLoc, 3)) return nullptr;
    double cc[2][3], aa[2][3], bb[2][3], z[2][3], r[2];
    for (int i = 0; i < 2; ++i) {
        CurveRecord c;
        BsplineRecord b;
        if (!ReadCurve(a[2 + i].l, &c, &b)) return nullptr;
        if (!Geom_ReadPoint(c.point[0], cc[i]) || !Geom_ReadPoint(c.point[1], aa[i]) ||
            !Geom_ReadPoint(c.point[2], bb[i]))
            return nullptr;
        double u[3], v[3];
        Geom_Sub(aa[i], cc[i], u);
        Geom_Sub(bb[i], cc[i], v);
        // The radius is measured on the stored points, before the loop below projects them.
        r[i] = Vec_Length(u[0], u[1], u[2]);
        Geom_Cross(u, v, z[i]);
    }
    // Both normals must point the same way, or the paired angles below would turn in opposite
    // senses on the two circles.
    if (Vec_Dot(z[0], z[1]) < 0)
        for (double& v : z[1]) v = -v;
    for (int i = 0; i < 2; ++i) {
        Geom_Project(cc[i], cc[i]);
        Geom_Project(aa[i], aa[i]);
        Geom_Project(bb[i], bb[i]);
    }
    const double D = Geom_Dist(cc[1], cc[0]);
    const double dr = r[0] - r[1];
    // With the centres no further apart than the difference of the radii, one circle lies within
    // the other or touches it from inside, so no pair of outer tangents exists.
    if (std::fabs(dr) >= D) {
        Msg_Print(LINE_ERROR_BOX, MSG_TOO_CLOSE);
        return nullptr;
    }
    double u[3];
    Geom_Sub(cc[1], cc[0], u);
    Geom_Normalize(u);
    // Trial points on the line of centres: m0 on the first circle facing the second, m1 on the
    // second facing the first. All angles below are measured from these.
    const double m0[3] = {cc[0][0] + r[0] * u[0], cc[0][1] + r[0] * u[1], cc[0][2] + r[0] * u[2]};
    const double m1[3] = {cc[1][0] - r[1] * u[0], cc[1][1] - r[1] * u[1], cc[1][2] - r[1] * u[2]};
    double theta = Vec_AngleOf(std::sqrt(D * D - dr * dr), std::fabs(dr));
    // Tangent points on a smaller first circle lean away from the second, so the angle is replaced
    // by its supplement: 70 becomes 110.
    if (r[0] < r[1]) theta = 180.0 - theta;
    // Outer tangents touch both circles in the same direction from their centres. As m1 faces the
    // opposite way to m0, its angle differs by 180: 60 on the first circle pairs with -120 on the
    // second.
    double angle0[4] = {theta, -theta, 0, 0}, angle1[4] = {theta - 180.0, 180.0 - theta, 0, 0};
    int count = 2;
    // Tangents crossing between the circles exist only when the circles are fully apart. Radii
    // adding up to 5 with centres 10 apart give beta 60, and the same angle serves both circles
    // because m0 and m1 face each other.
    if (r[0] + r[1] < D) {
        const double beta = 90.0 - std::asin((r[0] + r[1]) / D) * VEC_RAD_TO_DEG;
        angle0[2] = beta;
        angle0[3] = -beta;
        angle1[2] = beta;
        angle1[3] = -beta;
        count = 4;
    }
    double best = LINE_FAR, from[3] = {0, 0, 0};
    int pick = -1;
    for (int k = 0; k < count; ++k) {
        double kp[3];
        Geom_Rotate(m0, cc[0], z[0], angle0[k], kp);
        Geom_Project(kp, kp);
        const double d = Geom_Dist(kp, nearLoc);
        // A strict comparison, so on a tie the earlier candidate stays, and outer tangents come
        // before crossing ones.
        if (d < best) {
            best = d;
            pick = k;
            std::memcpy(from, kp, sizeof from);
        }
    }
    // Reached with no pick when no candidate distance compares below LINE_FAR, as with a NaN.
    if (pick < 0) return nullptr;
    double to[3];
    // The index carries over from the first circle, so angle0 and angle1 must keep their entries
    // in the same order.
    Geom_Rotate(m1, cc[1], z[1], angle1[pick], to);
    *result = Api_CreateLineBetween(a[0].l, a[1].l, from, to);
    return nullptr;
}

}  // namespace

// The handlers are local to this source file, so scripts reach them through the names registered
// here.
void Geom_InstallLines()
{
    Api_SetHandler("PointCreate", PointCreate);
    Api_SetHandler("LineEndpoints", LineEndpoints);
    Api_SetHandler("LinePoints", LinePoints);
    Api_SetHandler("LinePerp", LinePerp);
    Api_SetHandler("LineParallel", LineParallel);
    Api_SetHandler("LineAngletoCurve", LineAngletoCurve);
    Api_SetHandler("LineOffset", LineOffset);
    Api_SetHandler("LinePointTangent", LinePointTangent);
    Api_SetHandler("LineTangentTangent", LineTangentTangent);
    Api_SetHandler("LineAtAngle", LineAtAngle);
}
