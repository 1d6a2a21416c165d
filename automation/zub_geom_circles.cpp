// The zub_Circle functions: one full circle (centre, start and three quarter points) by the
// constructions of the circle commands.
#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"

namespace {

// Reduces the circle constructions to a centre, a start and a third point, and passes these to
// Api_CreateCircle, which derives the quarter points and stores the curve. The start sets the
// radius; the third point sets only the plane and the sense of rotation. CircleTangentTangent goes
// another way: the geometry command stores the circle and the handler then edits the record.
// Handlers put the new curve ID in the result, or 0 when nothing was created. Geom_InstallCircles
// registers them.
constexpr int32_t CIRCLE_ERROR_BOX = MSGF_ERROR | MSGF_BOX;
constexpr double CIRCLE_ZERO = 1e-15;
constexpr double CIRCLE_FAR = 9.99e30;

// Colour and layer are the first two script arguments, and the final true turns on the messages of
// Api_CreateCircle. The point q need not lie on the circle, but it must not be in line with c and
// s.
int32_t Circle(const BasArg* a, const double c[3], const double s[3], const double q[3])
{
    return Api_CreateCircle(a[0].l, a[1].l, c, s, q, true);
}

const char* CircleRadius(BasArg* a, double* result)
{
    *result = 0;
    if (!Geom_Finite(Geom_Loc(a[2]), 3) || !Geom_Finite(Geom_Loc(a[3]), 3)) return nullptr;
    double pc[3], s[3], q[3];
    Geom_Project(Geom_Loc(a[2]), pc);
    Geom_Project(Geom_Loc(a[3]), s);
    // A quarter turn about the workplane normal gives a third point that makes the circle's normal
    // agree with the workplane's.
    Geom_Rotate(s, pc, Geom_WorkplaneNormal(), 90, q);
    *result = Circle(a, pc, s, q);
    return nullptr;
}

// Places the start on the workplane X axis at the radius. A negative radius keeps the start but
// turns the third point the other way, which reverses the circle's normal. A zero radius puts the
// start on the centre and is refused in Api_CreateCircle.
const char* CircleCenter(BasArg* a, double* result)
{
    *result = 0;
    const double radius = a[2].d;
    if (!std::isfinite(radius) || std::fabs(radius) > CIRCLE_FAR || !Geom_Finite(Geom_Loc(a[3]), 3)) return nullptr;
    double pc[3], x[3], q[3];
    Geom_Project(Geom_Loc(a[3]), pc);
    const double r = std::fabs(radius);
    // Geom_WorkplaneXAxis returns a pointer into the workplane, so the axis is copied before being
    // normalized in place.
    std::memcpy(x, Geom_WorkplaneXAxis(), sizeof x);
    Geom_Normalize(x);
    const double s[3] = {pc[0] + r * x[0], pc[1] + r * x[1], pc[2] + r * x[2]};
    Geom_Rotate(s, pc, Geom_WorkplaneNormal(), radius < 0 ? -90 : 90, q);
    *result = Circle(a, pc, s, q);
    return nullptr;
}

// Two circles of a given radius pass through two points, and the sign of the radius chooses one.
// With points (0,0) and (2,0) and radius 2, b is 60 and the centre (1,1.732); with -2 it is
// (1,-1.732).
const char* CircleTwoPoints(BasArg* a, double* result)
{
    *result = 0;
    const double radius = a[2].d;
    if (!std::isfinite(radius) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3)) return nullptr;
    const bool neg = radius < 0;
    const double r = std::fabs(radius);
    double p1[3], p2[3], u[3];
    Geom_Project(Geom_Loc(a[3]), p1);
    Geom_Project(Geom_Loc(a[4]), p2);
    Geom_Sub(p2, p1, u);
    const double d = Geom_Len(u);
    if (d / 2 > r || r < CIRCLE_ZERO || r > CIRCLE_FAR) {
        Msg_Print(CIRCLE_ERROR_BOX, MSG_RADIUS_SMALL);
        return nullptr;
    }
    const double b = 90 - std::asin(std::fmin(1.0, d / 2 / r)) * VEC_RAD_TO_DEG;
    Geom_Normalize(u);
    // One radius from the first point towards the second; rotating it about the first point by b
    // gives the centre.
    const double m[3] = {p1[0] + r * u[0], p1[1] + r * u[1], p1[2] + r * u[2]};
    double pc[3];
    Geom_Rotate(m, p1, Geom_WorkplaneNormal(), neg ? -b : b, pc);
    *result = Circle(a, pc, p1, p2);
    return nullptr;
}

const char* CirclePointsOnArc(BasArg* a, double* result)
{
    *result = 0;
    const double *p1 = Geom_Loc(a[2]), *p2 = Geom_Loc(a[3]), *p3 = Geom_Loc(a[4]);
    if (!Geom_Finite(p1, 3) || !Geom_Finite(p2, 3) || !Geom_Finite(p3, 3)) return nullptr;
    if (Vec_Collinear(p1, p3, p2)) {
        Msg_Print(CIRCLE_ERROR_BOX, MSG_ARC_COLLINEAR);
        return nullptr;
    }
    // The bisectors of the chords point1-point3 and point3-point2.
    double pc[3];
    // If the first and third points are opposite ends of a diameter, they and the centre span no
    // plane, so the second point is used instead. With (1,0), (0,1) and (-1,0) the centre is (0,0)
    // and the second point, (0,1), fixes the plane.
    if (!Geom_BisectorCentre(p1, p3, p2, pc)) return nullptr;
    *result = Vec_Collinear(pc, p1, p3) ? Circle(a, pc, p1, p2) : Circle(a, pc, p1, p3);
    return nullptr;
}

// Finds the tangent point t from the given centre, then makes a circle starting at t. Lines, arcs
// and circles are handled; other kinds leave 0 without a message.
const char* CirclePointTangent(BasArg* a, double* result)
{
    *result = 0;
    if (!Geom_Finite(Geom_Loc(a[3]), 3)) return nullptr;
    CurveRecord c;
    BsplineRecord b;
    if (a[2].l <= 0 || !Curve_ReadById(a[2].l, &c, &b)) return nullptr;
    double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 0}, pc[3], t[3];
    Geom_ReadPoint(c.point[0], a0);
    Geom_ReadPoint(c.point[1], a1);
    // Projects in place, here and in CircleConcentric, so Curve_ProjectToWorkplane has to accept
    // one array as input and output.
    Geom_Project(a0, a0);
    Geom_Project(a1, a1);
    Geom_Project(Geom_Loc(a[3]), pc);
    const double* n = Geom_WorkplaneNormal();
    if (c.kind == CURVE_LINE) {
        double d[3], u[3], rel[3];
        Geom_Sub(a0, pc, rel);
        if (Geom_Len(rel) < CIRCLE_ZERO) {
            Msg_Print(CIRCLE_ERROR_BOX, MSG_RADIUS_SMALL);
            return nullptr;
        }
        Geom_Sub(a1, a0, d);
        // The vector u is perpendicular to the line within the workplane, and s is the signed
        // distance to it. For the line from (0,3) to (5,3) and centre (1,1), s is 2 and t is
        // (1,3). The line counts as endless, so t may lie beyond its ends.
        Geom_Cross(n, d, u);
        Geom_Normalize(u);
        const double s = Vec_Dot(u, rel);
        // The sign of s depends on which way the line was drawn; flipping u makes it point from
        // the centre to the line either way.
        if (s < 0)
            for (double& x : u) x = -x;
        for (int k = 0; k < 3; ++k) t[k] = pc[k] + std::fabs(s) * u[k];
    } else if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        double v[3], ra[3];
        Geom_Sub(a0, pc, v);
        Geom_Sub(a1, a0, ra);
        const double dc = Geom_Len(v), r = Geom_Len(ra);
        if (std::fabs(dc - r) < CIRCLE_ZERO) {
            Msg_Print(CIRCLE_ERROR_BOX, MSG_RADIUS_SMALL);
            return nullptr;
        }
        Geom_Normalize(v);
        // The factor is signed. With the given centre 5 from the curve's centre and a curve radius
        // of 2, t lies 3 towards that centre; with the given centre 1 away, inside, the factor is
        // -1 and t lies outward.
        for (int k = 0; k < 3; ++k) t[k] = pc[k] + (dc - r) * v[k];
    } else {
        return nullptr;
    }
    double q[3];
    Geom_Rotate(t, pc, n, 90, q);
    *result = Circle(a, pc, t, q);
    return nullptr;
}

// The fillet command's tangent circle: its offsets are found and removed there; the script gives
// the circle its colour and layer and announces it.
const char* CircleTangentTangent(BasArg* a, double* result)
{
    *result = 0;
    const double radius = a[4].d;
    const double* nearLoc = Geom_Loc(a[5]);
    if (!std::isfinite(radius) || !Geom_Finite(nearLoc, 3) || a[2].l <= 0 || a[3].l <= 0) return nullptr;
    // Read before the command runs, because this is the ID under which the new circle is looked up
    // afterwards.
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    if (!Curve_ApplyCircleTangent(a[2].l, a[3].l, nearLoc, radius)) return nullptr;
    CurveRecord c;
    int32_t at = id;
    if (!Db_Read(at, &c)) return nullptr;
    c.color = (uint16_t)(a[0].l & 0xFFFF);
    c.layer = a[1].l;
    Db_Write(at, &c);
    Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Shell_EntityTypeName(DBT_CURVE), (long)id);
    *result = id;
    return nullptr;
}

// Keeps the plane of the source curve by scaling its start and second point directions to the new
// radius. A negative radius moves both to the opposite side, which leaves the normal unchanged:
// from (2,0) and (0,2), radius -3 gives (-3,0) and (0,-3).
const char* CircleConcentric(BasArg* a, double* result)
{
    *result = 0;
    const double radius = a[3].d;
    if (!std::isfinite(radius) || std::fabs(radius) > CIRCLE_FAR) return nullptr;
    CurveRecord c;
    BsplineRecord b;
    if (a[2].l <= 0 || !Curve_ReadById(a[2].l, &c, &b)) return nullptr;
    double pc[3], pa[3], pb[3];
    // Lines stored by StoreCurveOnPoints have 0 in the third slot, so this read fails for them and
    // nothing is created.
    if (!Geom_ReadPoint(c.point[0], pc) || !Geom_ReadPoint(c.point[1], pa) || !Geom_ReadPoint(c.point[2], pb))
        return nullptr;
    Geom_Project(pc, pc);
    Geom_Project(pa, pa);
    Geom_Project(pb, pb);
    double u[3], v[3];
    Geom_Sub(pa, pc, u);
    Geom_Sub(pb, pc, v);
    Geom_Normalize(u);
    Geom_Normalize(v);
    const double s[3] = {pc[0] + radius * u[0], pc[1] + radius * u[1], pc[2] + radius * u[2]};
    const double q[3] = {pc[0] + radius * v[0], pc[1] + radius * v[1], pc[2] + radius * v[2]};
    *result = Circle(a, pc, s, q);
    return nullptr;
}

}  // namespace

// Makes the file-local handlers available under the names given here.
void Geom_InstallCircles()
{
    Api_SetHandler("CircleRadius", CircleRadius);
    Api_SetHandler("CircleCenter", CircleCenter);
    Api_SetHandler("CircleTwoPoints", CircleTwoPoints);
    Api_SetHandler("CirclePointsOnArc", CirclePointsOnArc);
    Api_SetHandler("CirclePointTangent", CirclePointTangent);
    Api_SetHandler("CircleTangentTangent", CircleTangentTangent);
    Api_SetHandler("CircleConcentric", CircleConcentric);
}
