// The zub_Arc functions: one arc (centre, start, a point on it, end) by the constructions of the
// arc commands, in the workplane or, for three points and a start tangent, in space.
#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/msg/message_output.h"
#include "core/util/vec_math.h"
#include "geometry/geom_messages.h"

namespace {

// Turns script arguments into the centre, start, point on the arc and end, and hands them to
// Api_CreateArc, which stores the points and the curve. Where the point on the arc is not given,
// it comes from rotating the start about the centre. The result is the new curve ID, or 0 for
// refused input, and non-finite numbers are refused without a message. The workplane constructions
// project their points first, because their rotations turn about the workplane normal.
// Geom_InstallArcs binds the handlers to their script names.
constexpr int32_t ARC_ERROR_BOX = MSGF_ERROR | MSGF_BOX;
// Serves as a limit for lengths and for bare sines and cosines: in doubles the sine of 180 degrees
// comes out near 1e-16, not 0, so an exact test would miss it.
constexpr double ARC_ZERO = 1e-15;
constexpr double ARC_FAR = 9.99e30;

// Takes colour and layer from the first two script arguments, so a handler's own arguments start
// at a[2]. The final true makes Api_CreateArc report both the new arc and a refusal for coincident
// points.
int32_t Arc(const BasArg* a, const double c[3], const double s[3], const double p[3], const double e[3])
{
    return Api_CreateArc(a[0].l, a[1].l, c, s, p, e, true);
}

// The sign of the radius picks the arc: both run the same way round the normal, positive giving
// the minor arc and negative the major one. With start (0,0), end (2,0) and radius 2, the centre
// is (1,1.732) and the middle point (1,-0.268); with -2 they are (1,-1.732) and (1,-3.732).
const char* ArcRadiusSE(BasArg* a, double* result)
{
    *result = 0;
    const double radius = a[2].d;
    if (!std::isfinite(radius) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3)) return nullptr;
    const bool neg = radius < 0;
    const double r = std::fabs(radius);
    double s[3], e[3], u[3];
    Geom_Project(Geom_Loc(a[3]), s);
    Geom_Project(Geom_Loc(a[4]), e);
    Geom_Sub(e, s, u);
    const double d = Geom_Len(u);
    // No circle through both points has a radius below half their distance. Equal points get past
    // this test and are refused in Api_CreateArc.
    if (d / 2 > r || r < ARC_ZERO || r > ARC_FAR) {
        Msg_Print(ARC_ERROR_BOX, MSG_RADIUS_SMALL);
        return nullptr;
    }
    const double half = std::asin(std::fmin(1.0, d / 2 / r)) * VEC_RAD_TO_DEG;
    Geom_Normalize(u);
    // This point lies one radius from the start along the chord; turning it about the start by 90
    // - half brings it to the centre.
    const double m[3] = {s[0] + r * u[0], s[1] + r * u[1], s[2] + r * u[2]};
    const double* n = Geom_WorkplaneNormal();
    double pc[3], p[3];
    Geom_Rotate(m, s, n, neg ? -(90 - half) : 90 - half, pc);
    Geom_Rotate(s, pc, n, neg ? 180 - half : half, p);
    *result = Arc(a, pc, s, p, e);
    return nullptr;
}

// The end point gives only a direction; the radius comes from the start. With centre (0,0), start
// (2,0) and end (0,5), the sweep is 90 degrees and the stored end is (0,2).
const char* ArcCenterSE(BasArg* a, double* result)
{
    *result = 0;
    if (!Geom_Finite(Geom_Loc(a[2]), 3) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3))
        return nullptr;
    double pc[3], s[3], e[3], cs[3], ce[3], k[3];
    Geom_Project(Geom_Loc(a[2]), pc);
    Geom_Project(Geom_Loc(a[3]), s);
    Geom_Project(Geom_Loc(a[4]), e);
    Geom_Sub(s, pc, cs);
    Geom_Sub(e, pc, ce);
    double ang = Vec_AngleBetween(cs, ce);
    const double* n = Geom_WorkplaneNormal();
    Geom_Cross(cs, ce, k);
    // The angle between two vectors carries no sense of rotation, so the cross product decides it.
    // An end at (0,-5) in the same case gives 270 rather than 90.
    if (Vec_Dot(k, n) < 0) ang = 360 - ang;
    double p[3], e2[3];
    Geom_Rotate(s, pc, n, ang / 2, p);
    Geom_Rotate(s, pc, n, ang, e2);
    *result = Arc(a, pc, s, p, e2);
    return nullptr;
}

const char* ArcAngleSE(BasArg* a, double* result)
{
    *result = 0;
    const double angle = a[2].d;
    if (!std::isfinite(angle) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3)) return nullptr;
    const bool neg = angle < 0;
    double big = std::fabs(angle);
    // Whole turns are dropped: 450 becomes 90. Exactly 360 stays as it is and 720 becomes 0, and
    // both then fail the sine test below, which also protects the division.
    if (big > 360) big = std::fmod(big, 360);
    const double h = big / 2;
    double s[3], e[3], u[3];
    Geom_Project(Geom_Loc(a[3]), s);
    Geom_Project(Geom_Loc(a[4]), e);
    if (h > 180 || std::fabs(std::sin(h * VEC_DEG_TO_RAD)) < ARC_ZERO) {
        Msg_Print(ARC_ERROR_BOX, MSG_ANGLE_LARGE);
        return nullptr;
    }
    Geom_Sub(e, s, u);
    const double d = Geom_Len(u);
    const double r = std::fabs((d / 2) / std::sin(h * VEC_DEG_TO_RAD));
    Geom_Normalize(u);
    const double m[3] = {s[0] + r * u[0], s[1] + r * u[1], s[2] + r * u[2]};
    const double* n = Geom_WorkplaneNormal();
    double pc[3], p[3];
    // For a sweep above 180, 90 - h is negative and the centre falls on the other side of the
    // chord. With start (0,0), end (2,0) and 270 degrees, h is 135, the radius 1.414 and the
    // centre (1,-1).
    Geom_Rotate(m, s, n, neg ? -(90 - h) : 90 - h, pc);
    Geom_Rotate(s, pc, n, neg ? -h : h, p);
    *result = Arc(a, pc, s, p, e);
    return nullptr;
}

// The start fixes the radius, and the end is the start turned by the angle, a negative angle
// turning the opposite way. The middle point is turned by half of that.
const char* ArcAngleCS(BasArg* a, double* result)
{
    *result = 0;
    const double angle = a[2].d;
    if (!std::isfinite(angle) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3)) return nullptr;
    double pc[3], s[3];
    Geom_Project(Geom_Loc(a[3]), pc);
    Geom_Project(Geom_Loc(a[4]), s);
    const bool neg = angle < 0;
    double big = std::fabs(angle);
    if (big > 360) big = std::fmod(big, 360);
    const double* n = Geom_WorkplaneNormal();
    double p[3], e[3];
    Geom_Rotate(s, pc, n, neg ? -big / 2 : big / 2, p);
    Geom_Rotate(s, pc, n, neg ? -big : big, e);
    *result = Arc(a, pc, s, p, e);
    return nullptr;
}

const char* ArcChordCS(BasArg* a, double* result)
{
    *result = 0;
    const double chord = a[2].d;
    if (!std::isfinite(chord) || !Geom_Finite(Geom_Loc(a[3]), 3) || !Geom_Finite(Geom_Loc(a[4]), 3)) return nullptr;
    double pc[3], s[3], cs[3];
    Geom_Project(Geom_Loc(a[3]), pc);
    Geom_Project(Geom_Loc(a[4]), s);
    const bool neg = chord < 0;
    const double ch = std::fabs(chord);
    Geom_Sub(s, pc, cs);
    const double r = Geom_Len(cs);
    // Tested before the chord, so a start on the centre is reported as a radius error and the
    // division by r below cannot meet zero.
    if (r < ARC_ZERO) {
        Msg_Print(ARC_ERROR_BOX, MSG_RADIUS_SMALL);
        return nullptr;
    }
    if (2 * r < ch) {
        Msg_Print(ARC_ERROR_BOX, MSG_CHORD_LARGE);
        return nullptr;
    }
    double ang = 2 * std::asin(std::fmin(1.0, ch / 2 / r)) * VEC_RAD_TO_DEG;
    // A negative chord takes the rest of the circle in the same sense. With radius 2, a chord of 2
    // sweeps 60 degrees and -2 sweeps 300.
    if (neg) ang = 360 - ang;
    const double* n = Geom_WorkplaneNormal();
    double p[3], e[3];
    Geom_Rotate(s, pc, n, ang / 2, p);
    Geom_Rotate(s, pc, n, ang, e);
    *result = Arc(a, pc, s, p, e);
    return nullptr;
}

// Uses the points as given, without projection, so the arc lies in their own plane. Points in one
// line are refused first because their bisectors are parallel and have no crossing.
const char* ArcPoints(BasArg* a, double* result)
{
    *result = 0;
    const double *p1 = Geom_Loc(a[2]), *p2 = Geom_Loc(a[3]), *p3 = Geom_Loc(a[4]);
    if (!Geom_Finite(p1, 3) || !Geom_Finite(p2, 3) || !Geom_Finite(p3, 3)) return nullptr;
    if (Vec_Collinear(p1, p2, p3)) {
        Msg_Print(ARC_ERROR_BOX, MSG_ARC_COLLINEAR);
        return nullptr;
    }
    double pc[3];
    if (!Geom_BisectorCentre(p1, p2, p3, pc)) return nullptr;
    *result = Arc(a, pc, p1, p2, p3);
    return nullptr;
}

// Takes sixteen words and does nothing: the construction has no script form.
const char* ArcCenterPoints(BasArg*, double* result)
{
    *result = 0;
    return nullptr;
}

// Works in the plane of the tangent and the chord, not the workplane. The centre lies on the
// perpendicular to the tangent at the start. With start (0,0), tangent (1,0) and end (1,1), m
// points along y, theta is 45, the radius is 1 and the centre is (0,1).
const char* ArcSEDirection(BasArg* a, double* result)
{
    *result = 0;
    const double *s = Geom_Loc(a[2]), *e = Geom_Loc(a[3]), *tan = Geom_Loc(a[4]);
    if (!Geom_Finite(s, 3) || !Geom_Finite(e, 3) || !Geom_Finite(tan, 6)) return nullptr;
    double t[3], se[3], n[3], m[3];
    Geom_Sub(tan + 3, tan, t);
    Geom_Sub(e, s, se);
    Geom_Cross(t, se, n);
    Geom_Cross(n, t, m);
    // A zero tangent or one parallel to the chord leaves m at zero; 90 degrees then makes the
    // cosine test below refuse it.
    double theta = Geom_Len(m) > 0 ? Vec_AngleBetween(m, se) : 90.0;
    const double chord = Geom_Len(se);
    if (chord < ARC_ZERO || std::fabs(std::cos(theta * VEC_DEG_TO_RAD)) < ARC_ZERO) {
        Msg_Print(ARC_ERROR_BOX, MSG_ARC_TANGENT_CHORD);
        return nullptr;
    }
    const double r = (chord / 2) / std::cos(theta * VEC_DEG_TO_RAD);
    Geom_Normalize(m);
    const double pc[3] = {s[0] + r * m[0], s[1] + r * m[1], s[2] + r * m[2]};
    double k[3];
    Geom_Cross(se, m, k);
    // Theta has no sign, so the side of the chord on which m lies decides whether half the sweep
    // is 90 - theta or 90 + theta. In the case above it is 45, half of the quarter arc.
    if (Vec_Dot(k, n) > 0) theta = -theta;
    double p[3];
    Geom_Rotate(s, pc, n, 90 + theta, p);
    *result = Arc(a, pc, s, p, e);
    return nullptr;
}

}  // namespace

// The handlers are local to this file, so this registration is what makes them reachable from
// outside.
void Geom_InstallArcs()
{
    Api_SetHandler("ArcRadiusSE", ArcRadiusSE);
    Api_SetHandler("ArcCenterSE", ArcCenterSE);
    Api_SetHandler("ArcAngleSE", ArcAngleSE);
    Api_SetHandler("ArcAngleCS", ArcAngleCS);
    Api_SetHandler("ArcChordCS", ArcChordCS);
    Api_SetHandler("ArcPoints", ArcPoints);
    Api_SetHandler("ArcCenterPoints", ArcCenterPoints);
    Api_SetHandler("ArcSEDirection", ArcSEDirection);
}
