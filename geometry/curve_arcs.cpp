// Arcs and circles from positions and curves: the three constructors that turn positions into
// stored arcs and circles (also used by surface constructions and readers) and the apply
// functions behind the arc and circle commands.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "core/workplane_state.h"

namespace {

// Builds arcs and circles by reducing each way of describing them to a centre and points on the
// curve. The apply functions project their input onto the workplane where the construction depends
// on it, work out the centre, and finish in Curve_ArcThroughPoints or Curve_CircleFromPoints,
// which check for coinciding points and store the result. Angles are in degrees throughout, with
// conversion only around the trigonometric calls. Constructions through three given points keep
// the plane of those points instead of the workplane.
constexpr double ZERO = 1e-15;
constexpr double RAD_TO_DEG = 57.29577951308232;

const double* Normal() { return Pick_Workplane()->normal; }
void Refuse(int32_t msg) { Msg_Print(MSGF_ERROR | MSGF_BOX, msg); }

// Centre of the circle through start and end of radius r (|chord| / 2 <= r), left of the chord
// seen from the normal's tip, or right of it with `right`; h is the half angle in degrees.
bool CentreFromRadius(const double s[3], const double e[3], double r, bool right, double centre[3], double* h)
{
    double d[3];
    Pt_Sub(e, s, d);
    const double half = Pt_Length(d) / 2;
    // A chord longer than the diameter has no circle, and asin below would be given a value above
    // 1.
    if (half > r || r < ZERO) {
        Refuse(MSG_RADIUS_SMALL);
        return false;
    }
    *h = std::asin(half / r) * RAD_TO_DEG;
    Pt_Unit(d);
    double c0[3];
    for (int i = 0; i < 3; i++) c0[i] = s[i] + r * d[i];
    // c0 lies at distance r from s along the chord, and turning it about s brings it to the
    // centre. With chord 6 and r 5, half is 3 and h is 36.87, so the turn is 53.13 degrees and the
    // centre lies 4 from the chord's middle.
    Pt_Rotate(right ? -(90.0 - *h) : 90.0 - *h, s, Normal(), c0, centre);
    return true;
}

// Centre of the circle through three points from two chord bisectors in their plane.
bool CentreOfThree(const double a[3], const double b[3], const double c[3], double centre[3])
{
    double ab[3], ac[3], bc[3], n[3];
    Pt_Sub(b, a, ab);
    Pt_Sub(c, a, ac);
    Pt_Sub(c, b, bc);
    Pt_Cross(ab, ac, n);
    Pt_Unit(n);
    double m1[3], m2[3], d1[3], d2[3], m1b[3], m2b[3];
    // Crossing the plane normal with a chord gives the direction of its bisector; a second point
    // on each bisector makes the lines to intersect.
    Pt_Cross(n, ab, d1);
    Pt_Cross(n, bc, d2);
    for (int i = 0; i < 3; i++) {
        m1[i] = 0.5 * (a[i] + b[i]);
        m2[i] = 0.5 * (b[i] + c[i]);
        m1b[i] = m1[i] + d1[i];
        m2b[i] = m2[i] + d2[i];
    }
    return Vec_IntersectLines(m1, m1b, m2, m2b, centre);
}

}  // namespace

// Takes centre, start, a point between and end, in that order, and stores four points and then the
// curve that refers to them. Nothing checks that the three outer points are equally far from the
// centre, so callers must see to it.
bool Curve_ArcThroughPoints(const double a[3], const double b[3], const double c[3], const double d[3], bool report)
{
    const double* p[4] = {a, b, c, d};
    // The pairs are compared before anything is stored, so a refusal here leaves no loose points
    // in the model.
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            if (Pt_Dist(p[i], p[j]) <= 0.0) {
                if (report) Refuse(MSG_ARC_COINCIDENT);
                return false;
            }
    int32_t ids[4];
    for (int i = 0; i < 4; i++) {
        PointRecord pt;
        Ent_InitPoint(&pt, p[i][0], p[i][1], p[i][2]);
        // Looked up again for each point, since storing one uses up the ID.
        ids[i] = Db_Header()->nextFreeId[DBT_POINT];
        if (!Ent_StorePoint(ids[i], &pt, false, false)) return false;
    }
    CurveRecord curve;
    Ent_InitCurve(&curve, CURVE_ARC, ids[0], ids[1], ids[2], ids[3], 0);
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &curve, nullptr, report);
}

// Only p sets the radius; q gives the plane and the turning sense. With m at the origin, p (2,0,0)
// and q (0,5,0), the axis is +z and the quarter points are (0,2,0), (-2,0,0) and (0,-2,0).
bool Curve_CircleFromPoints(const double m[3], const double p[3], const double q[3], bool report)
{
    double pm[3], qm[3], axis[3];
    Pt_Sub(p, m, pm);
    Pt_Sub(q, m, qm);
    Pt_Cross(pm, qm, axis);
    // When m, p and q lie on one line the cross product vanishes and there is no axis to turn
    // about.
    if (Pt_Dist(p, m) <= 0.0 || Pt_Dist(p, q) <= 0.0 || Pt_Length(axis) <= ZERO) {
        if (report) Refuse(MSG_ARC_COINCIDENT);
        return false;
    }
    double p90[3], p180[3], p270[3];
    Pt_Rotate(90.0, m, axis, p, p90);
    Pt_Rotate(180.0, m, axis, p, p180);
    Pt_Rotate(270.0, m, axis, p, p270);
    return Ent_CreateCircle(m, p, p90, p180, p270, report);
}

bool Curve_ArcFromAngle(const double s0[3], const double e0[3], double alpha)
{
    const bool clockwise = alpha < 0;
    alpha = std::fabs(alpha);
    // Whole turns are dropped, so 450 becomes 90, but exactly 360 stays.
    if (alpha > 360.0) alpha = std::fmod(alpha, 360.0);
    const double h = alpha / 2;
    double s[3], e[3];
    Curve_ProjectToWorkplane(s0, s);
    Curve_ProjectToWorkplane(e0, e);
    // The sine is the divisor below. It vanishes for 0 and for a full 360, where a chord fixes no
    // radius.
    if (h > 180.0 || std::fabs(std::sin(h / RAD_TO_DEG)) < ZERO) {
        Refuse(MSG_ANGLE_LARGE);
        return false;
    }
    double d[3];
    Pt_Sub(e, s, d);
    // A chord of 10 and an angle of 90 give h 45 and r = 5 / 0.7071 = 7.07.
    const double r = std::fabs((Pt_Length(d) / 2) / std::sin(h / RAD_TO_DEG));
    Pt_Unit(d);
    double c0[3], centre[3], through[3];
    for (int i = 0; i < 3; i++) c0[i] = s[i] + r * d[i];
    // Past 180 degrees 90 - h turns negative, which puts the centre on the other side of the
    // chord, so major arcs need no case of their own. For 270 the turn is -45.
    Pt_Rotate(clockwise ? -(90.0 - h) : 90.0 - h, s, Normal(), c0, centre);
    Pt_Rotate(clockwise ? -h : h, centre, Normal(), s, through);
    return Curve_ArcThroughPoints(centre, s, through, e, true);
}

// ---- apply functions

bool Curve_ApplyArcCenterStartEnd(const double m0[3], const double s0[3], const double e0[3])
{
    double m[3], s[3], e[3];
    Curve_ProjectToWorkplane(m0, m);
    Curve_ProjectToWorkplane(s0, s);
    Curve_ProjectToWorkplane(e0, e);
    double sm[3], em[3], n[3];
    Pt_Sub(s, m, sm);
    Pt_Sub(e, m, em);
    double alpha = Vec_AngleBetween(sm, em);
    Pt_Cross(sm, em, n);
    // The angle between two vectors never exceeds 180. A cross product against the normal means
    // the end lies clockwise of the start, so the long way round is taken: an end 90 degrees
    // clockwise gives an arc of 270.
    if (Vec_Dot(n, Normal()) < 0) alpha = 360.0 - alpha;
    double through[3], end[3];
    Pt_Rotate(alpha / 2, m, Normal(), s, through);
    // The end is made by turning s, so the given end supplies a direction only and the radius
    // stays that of the start.
    Pt_Rotate(alpha, m, Normal(), s, end);
    return Curve_ArcThroughPoints(m, s, through, end, true);
}

// Both arcs run counter-clockwise from s to e; the sign of the radius only picks the side of the
// centre.
bool Curve_ApplyArcRadius(const double s0[3], const double e0[3], double radius)
{
    const bool major = radius < 0;
    radius = std::fabs(radius);
    double s[3], e[3], centre[3], through[3], h;
    Curve_ProjectToWorkplane(s0, s);
    Curve_ProjectToWorkplane(e0, e);
    if (!CentreFromRadius(s, e, radius, major, centre, &h)) return false;
    // h is half the minor angle, so the middle of the major arc is 180 - h from the start. With
    // chord 6 and radius 5 that is 143.13 degrees instead of 36.87.
    Pt_Rotate(major ? 180.0 - h : h, centre, Normal(), s, through);
    return Curve_ArcThroughPoints(centre, s, through, e, true);
}

bool Curve_ApplyArcChord(const double m0[3], const double s0[3], double value, bool chord)
{
    double m[3], s[3];
    Curve_ProjectToWorkplane(m0, m);
    Curve_ProjectToWorkplane(s0, s);
    bool clockwise = false;
    double alpha;
    // A negative value means clockwise for an angle but the major arc for a chord, which is why
    // clockwise stays false in the chord case.
    if (!chord) {
        clockwise = value < 0;
        alpha = std::fabs(value);
        if (alpha > 360.0) alpha = std::fmod(alpha, 360.0);
    } else {
        const bool major = value < 0;
        const double length = std::fabs(value), r = Pt_Dist(s, m);
        if (r < ZERO) {
            Refuse(MSG_RADIUS_SMALL);
            return false;
        }
        if (length > 2 * r) {
            Refuse(MSG_CHORD_LARGE);
            return false;
        }
        // With r 5 and a chord of 6 this is 73.74 degrees; a chord of -6 gives 286.26.
        alpha = 2 * std::asin((length / 2) / r) * RAD_TO_DEG;
        if (major) alpha = 360.0 - alpha;
    }
    const double sign = clockwise ? -1.0 : 1.0;
    double through[3], end[3];
    Pt_Rotate(sign * alpha / 2, m, Normal(), s, through);
    Pt_Rotate(sign * alpha, m, Normal(), s, end);
    return Curve_ArcThroughPoints(m, s, through, end, true);
}

bool Curve_ApplyArcThreePoints(const double s[3], const double t[3], const double e[3])
{
    // Three points on one line have parallel bisectors and so no centre.
    if (Vec_Collinear(s, t, e)) {
        Refuse(MSG_ARC_COLLINEAR);
        return false;
    }
    double centre[3];
    if (!CentreOfThree(s, t, e, centre)) return false;
    return Curve_ArcThroughPoints(centre, s, t, e, true);
}

bool Curve_ApplyArcCenterPoints(const double m[3], const double s[3], const double e[3], const double t[3])
{
    const double r = Pt_Dist(s, m);
    if (r < ZERO) {
        Refuse(MSG_RADIUS_SMALL);
        return false;
    }
    // Only s fixes the radius. The other two points are pulled along their rays from m onto that
    // circle: with r 5, an end 8 away moves in to 5.
    double ue[3], ut[3], e2[3], t2[3];
    Pt_Sub(e, m, ue);
    Pt_Sub(t, m, ut);
    Pt_Unit(ue);
    Pt_Unit(ut);
    for (int i = 0; i < 3; i++) {
        e2[i] = m[i] + r * ue[i];
        t2[i] = m[i] + r * ut[i];
    }
    return Curve_ArcThroughPoints(m, s, t2, e2, true);
}

// The centre lies on the perpendicular to v at s, at the distance that makes it equally far from s
// and e. For s at the origin, e (2,0,0) and v (0,1,0), w points along +x, theta is 0, r is 1 and
// the centre is (1,0,0).
bool Curve_ApplyArcTangent(const double s[3], const double e[3], const double v[3])
{
    double es[3], n[3], w[3];
    Pt_Sub(e, s, es);
    Pt_Cross(v, es, n);
    // Perpendicular to the tangent within the arc's plane, on the side where e lies.
    Pt_Cross(n, v, w);
    double theta = Vec_AngleBetween(w, es);
    const double cosT = std::cos(theta / RAD_TO_DEG);
    // A tangent along the chord leaves no direction towards the centre.
    if (Pt_Length(es) < ZERO || Pt_Length(w) < ZERO || std::fabs(cosT) < ZERO) {
        Refuse(MSG_ARC_TANGENT_CHORD);
        return false;
    }
    const double r = (Pt_Length(es) / 2) / cosT;
    Pt_Unit(w);
    double centre[3], x[3];
    for (int i = 0; i < 3; i++) centre[i] = s[i] + r * w[i];
    Pt_Cross(es, w, x);
    // The angle comes unsigned, so this restores its sign; theta + 90 is then half the sweep. A
    // tangent 45 degrees off the chord gives -45, a middle point at 45 and an arc of 90.
    if (Vec_Dot(x, n) > 0) theta = -theta;
    double through[3];
    Pt_Rotate(theta + 90.0, centre, n, s, through);
    return Curve_ArcThroughPoints(centre, s, through, e, true);
}

bool Curve_ApplyCircleCenterPoint(const double m0[3], const double p0[3])
{
    double m[3], p[3], q[3];
    Curve_ProjectToWorkplane(m0, m);
    Curve_ProjectToWorkplane(p0, p);
    // A quarter turn about the normal gives q a position off the line through m and p, which the
    // circle needs for its axis.
    Pt_Rotate(90.0, m, Normal(), p, q);
    return Curve_CircleFromPoints(m, p, q, true);
}

bool Curve_ApplyCircleDiameter(const double p0[3], const double p20[3])
{
    double p[3], p2[3], m[3], q[3];
    Curve_ProjectToWorkplane(p0, p);
    Curve_ProjectToWorkplane(p20, p2);
    for (int i = 0; i < 3; i++) m[i] = 0.5 * (p[i] + p2[i]);
    Pt_Rotate(90.0, m, Normal(), p, q);
    return Curve_CircleFromPoints(m, p, q, true);
}

bool Curve_ApplyCircleRadius(const double m0[3], double radius)
{
    const bool clockwise = radius < 0;
    radius = std::fabs(radius);
    double m[3], x[3], p[3], q[3];
    Curve_ProjectToWorkplane(m0, m);
    // Copied because Pt_Unit works in place and the workplane's own axis must not change.
    std::memcpy(x, Pick_Workplane()->x_axis, sizeof x);
    Pt_Unit(x);
    for (int i = 0; i < 3; i++) p[i] = m[i] + radius * x[i];
    // A negative quarter turn reverses the axis that Curve_CircleFromPoints derives, so the circle
    // runs clockwise.
    Pt_Rotate(clockwise ? -90.0 : 90.0, m, Normal(), p, q);
    return Curve_CircleFromPoints(m, p, q, true);
}

bool Curve_ApplyCircleRadiusPoints(const double p10[3], const double p20[3], double radius)
{
    const bool clockwise = radius < 0;
    radius = std::fabs(radius);
    double p1[3], p2[3], centre[3], h;
    Curve_ProjectToWorkplane(p10, p1);
    Curve_ProjectToWorkplane(p20, p2);
    // A negative radius puts the centre right of the line from p1 to p2, and the circle then turns
    // from p1 towards p2 clockwise.
    if (!CentreFromRadius(p1, p2, radius, clockwise, centre, &h)) return false;
    return Curve_CircleFromPoints(centre, p1, p2, true);
}

// Relies on the point order of arcs and circles, centre first and then two points on the curve.
// The new circle therefore starts in the same direction from the centre as the old one.
bool Curve_ApplyCircleConcentric(int32_t curveId, double radius)
{
    CurveRecord c;
    BsplineRecord b;
    double m[3], a[3], bb[3];
    if (!Curve_ReadById(curveId, &c, &b) || !Curve_ReadPoint(c.point[0], m) || !Curve_ReadPoint(c.point[1], a) ||
        !Curve_ReadPoint(c.point[2], bb))
        return false;
    for (double* v : {m, a, bb}) Curve_ProjectToWorkplane(v, v);
    double ua[3], ub[3], p[3], q[3];
    Pt_Sub(a, m, ua);
    Pt_Sub(bb, m, ub);
    Pt_Unit(ua);
    Pt_Unit(ub);
    for (int i = 0; i < 3; i++) {
        p[i] = m[i] + radius * ua[i];
        q[i] = m[i] + radius * ub[i];
    }
    return Curve_CircleFromPoints(m, p, q, true);
}

bool Curve_ApplyCircleThreePoints(const double p1[3], const double p2[3], const double p3[3])
{
    if (Vec_Collinear(p1, p2, p3)) {
        Refuse(MSG_ARC_COLLINEAR);
        return false;
    }
    double centre[3];
    if (!CentreOfThree(p1, p3, p2, centre)) return false;
    // When p3 lies opposite p1 the centre is on their line and gives no axis, so p2 takes its
    // place. With p1 (5,0,0) and p3 (-5,0,0) about the origin, p2 is used.
    return Curve_CircleFromPoints(centre, p1, Vec_Collinear(centre, p1, p3) ? p2 : p3, true);
}

bool Curve_ApplyCircleCenterTwoPoints(const double m[3], const double p[3], const double q[3])
{
    if (Pt_Dist(p, m) < ZERO) {
        Refuse(MSG_RADIUS_SMALL);
        return false;
    }
    return Curve_CircleFromPoints(m, p, q, true);
}

// Finds the point p where the new circle touches the curve; its distance from m becomes the
// radius.
bool Curve_ApplyCircleTangentCurve(const double m0[3], int32_t curveId)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    double m[3], g0[3] = {0, 0, 0}, g1[3] = {0, 0, 0}, p[3];
    Curve_ProjectToWorkplane(m0, m);
    if (!Curve_ReadPoint(c.point[0], g0)) std::memset(g0, 0, sizeof g0);
    if (!Curve_ReadPoint(c.point[1], g1)) std::memset(g1, 0, sizeof g1);
    Curve_ProjectToWorkplane(g0, g0);
    Curve_ProjectToWorkplane(g1, g1);
    if (c.kind == CURVE_LINE) {
        if (Pt_Dist(g0, m) < ZERO) {
            Refuse(MSG_RADIUS_SMALL);
            return false;
        }
        double g[3], u[3], gm[3];
        Pt_Sub(g1, g0, g);
        Pt_Cross(Normal(), g, u);
        Pt_Unit(u);
        Pt_Sub(g0, m, gm);
        // The signed distance from m to the line along u, which makes p the foot of the
        // perpendicular. For m at the origin and the line y = 3 drawn towards +x, u is +y, t is 3
        // and p is (0,3,0).
        const double t = Vec_Dot(u, gm);
        const double sign = t < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 3; i++) p[i] = m[i] + std::fabs(t) * sign * u[i];
    } else if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        const double rho = Pt_Dist(g1, g0), d = Pt_Dist(g0, m);
        // A centre on the curve itself would give a circle of radius zero.
        if (std::fabs(d - rho) < ZERO) {
            Refuse(MSG_RADIUS_SMALL);
            return false;
        }
        double u[3];
        Pt_Sub(g0, m, u);
        Pt_Unit(u);
        // Outside the curve, with d 10 and rho 3, p lies 7 from m towards g0. Inside, with d 2 and
        // rho 5, the factor is -3, so p lies on the far side from g0 and the circle touches from
        // within.
        for (int i = 0; i < 3; i++) p[i] = m[i] + (d - rho) * u[i];
    } else {
        // Other curve kinds are turned down without a message.
        return false;
    }
    double q[3];
    Pt_Rotate(90.0, m, Normal(), p, q);
    return Curve_CircleFromPoints(m, p, q, true);
}

// ---- commands
