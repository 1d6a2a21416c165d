// Nearest points and parameters, tangents and the radius of curvature of curves.
#include <cmath>

#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/point_vectors.h"
#include "geometry/spline_math.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Selecting the edge's engine changes the current engine, and it stays selected afterwards.
// Callers must check the result and the table entries they use for null.
const SolidEngine* EngineOfEdge(const CurveRecord* c)
{
    if (c->edgeHandle == 0) return nullptr;
    Kernel_Select(c->engineIndex);
    return Kernel_Current();
}

// The location projected along the arc's normal onto its plane.
void ProjectToPlane(const double loc[3], const double pc[3], const double n[3], double q[3])
{
    // The line through the location along n meets the plane at the foot of the perpendicular. If
    // no intersection is found, the location is used unprojected.
    if (!Vec_IntersectLinePlane(loc, n, pc, n, &q[0], &q[1], &q[2]))
        for (int i = 0; i < 3; i++) q[i] = loc[i];
}

}  // namespace

// Samples the range evenly, then repeats on a window one step either side of the best sample, for
// at most ten passes. With range 0 to 1 and a best sample at 0.37, the second pass covers 0.36 to
// 0.38 in steps of 0.0002.
void Curve_NearestPointInRange(double from, double to, const double location[3], const CurveRecord* c,
                               const BsplineRecord* b, double out[3], double* t)
{
    int32_t n;
    if (from == 0.0 && to == 1.0) {
        n = 100;
    } else {
        n = Vec_RoundToShort((to - from) / 0.01);
        // Short ranges still get ten intervals: a range of 0.05 would give only five. The number
        // is set once and kept for the later passes.
        if (n <= 10) n = 10;
    }
    double best = 9.99e30, bestT = 0.0;
    for (int32_t pass = 0; pass < 10; pass++) {
        const double step = (to - from) / n;
        for (int32_t j = 0; j <= n; j++) {
            const double u = from + j * step;
            double p[3];
            // A parameter that cannot be evaluated is skipped; the search goes on with the others.
            if (!Curve_EvalPoint(c, b, u, p)) continue;
            const double d = Pt_Dist(p, location);
            // On equal distances the parameter sampled first wins. The best is kept across passes,
            // so a later pass can only improve it.
            if (d < best) {
                best = d;
                bestT = u;
            }
        }
        from = std::fmax(bestT - step, 0.0);
        to = std::fmin(bestT + step, 1.0);
        double a[3] = {0, 0, 0}, z[3] = {0, 0, 0};
        Curve_EvalPoint(c, b, from, a);
        Curve_EvalPoint(c, b, to, z);
        // Ends the search once the ends of the window are less than 1e-8 apart in space, however
        // wide the window still is in the parameter.
        if (Pt_Dist(a, z) < 1e-8) break;
    }
    Curve_EvalPoint(c, b, bestT, out);
    *t = bestT;
}

// The result may lie outside 0 to 1 when the location is beyond an end. Failures return 0.0 as
// well, so a caller cannot tell them from the start of the curve.
double Curve_NearestParam(const CurveRecord* c, const BsplineRecord* b, const double location[3])
{
    switch (c->kind) {
    case CURVE_LINE: {
        double p0[3], p1[3], f[3];
        if (!Curve_ReadPoint(c->point[0], p0) || !Curve_ReadPoint(c->point[1], p1)) return 0.0;
        const double len = Pt_Dist(p0, p1);
        if (len < 1e-15) return 0.0;
        Vec_ProjectOnLine(location, p0, p1, f);
        const double d[3] = {f[0] - p0[0], f[1] - p0[1], f[2] - p0[2]};
        const double e[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double t = Pt_Dist(f, p0) / len;
        // The distance has no sign, so the direction supplies it: on a line from x = 0 to 10, a
        // foot at x = -5 gives -0.5.
        return Vec_Dot(d, e) < 0 ? -t : t;
    }
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], A, r, q[3];
        if (!Curve_ArcGeometry(c, n, pc, s, e, &A, &r) || A <= 0) return 0.0;
        ProjectToPlane(location, pc, n, q);
        const double sp[3] = {s[0] - pc[0], s[1] - pc[1], s[2] - pc[2]};
        const double qp[3] = {q[0] - pc[0], q[1] - pc[1], q[2] - pc[2]};
        double a = Vec_AngleBetween(sp, qp);
        double x[3];
        Vec_Cross(sp, qp, &x[0], &x[1], &x[2]);
        // The angle between two vectors stops at 180 degrees; the cross product tells which side
        // of the start it lies on, extending it to a full turn about n.
        if (Vec_Dot(x, n) < 0) a = 360.0 - a;
        // Past an arc, the nearer end decides the sign. With a 90 degree arc, 300 becomes -60 and
        // t = -0.67, while 200 stays and gives 2.22. A circle has no gap and keeps its angle.
        if (c->kind == CURVE_ARC && a > A && 360.0 - a < a - A) a -= 360.0;
        return a / A;
    }
    case CURVE_SPLINE:
    case CURVE_BSPLINE: {
        if (c->kind == CURVE_BSPLINE && b == nullptr) return 0.0;
        double p[3], t = 0.0;
        // The cubic is searched beyond its ends, so t can show that a location lies past one; the
        // B-spline search stays within its range.
        if (c->kind == CURVE_SPLINE) Curve_NearestPointInRange(-1.0, 2.0, location, c, b, p, &t);
        else Curve_NearestPointInRange(0.0, 1.0, location, c, b, p, &t);
        return t;
    }
    case CURVE_SOLID_EDGE: {
        const SolidEngine* e = EngineOfEdge(c);
        if (e == nullptr || e->projectOntoCurve == nullptr || e->xyzToS == nullptr) return 0.0;
        double p[3], t = 0.0;
        if (!e->projectOntoCurve(c->edgeHandle, location, true, p)) return 0.0;
        if (!e->xyzToS(c->edgeHandle, p, &t)) return 0.0;
        // Values within 1e-5 of an end snap to it, and negative ones become 0 too.
        if (t < 1e-5) t = 0.0;
        if (std::fabs(t - 1.0) < 1e-5) t = 1.0;
        return t;
    }
    default: return 0.0;
    }
}

bool Curve_NearestPoint(const double location[3], const CurveRecord* c, const BsplineRecord* b, double out[3])
{
    switch (c->kind) {
    case CURVE_LINE: {
        double p0[3], p1[3];
        if (!Curve_ReadPoint(c->point[0], p0) || !Curve_ReadPoint(c->point[1], p1)) return false;
        // The foot lies on the unbounded line, so it can be beyond either end point.
        Vec_ProjectOnLine(location, p0, p1, out);
        return true;
    }
    case CURVE_SPLINE:
    case CURVE_BSPLINE: {
        if (c->kind == CURVE_BSPLINE && b == nullptr) return false;
        double t;
        if (c->kind == CURVE_SPLINE) Curve_NearestPointInRange(-1.0, 2.0, location, c, b, out, &t);
        else Curve_NearestPointInRange(0.0, 1.0, location, c, b, out, &t);
        return true;
    }
    case CURVE_SOLID_EDGE: {
        const SolidEngine* e = EngineOfEdge(c);
        return e != nullptr && e->projectOntoCurve != nullptr &&
               e->projectOntoCurve(c->edgeHandle, location, false, out);
    }
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], A, r, q[3];
        if (!Curve_ArcGeometry(c, n, pc, s, e, &A, &r)) return false;
        ProjectToPlane(location, pc, n, q);
        const double d = Pt_Dist(q, pc);
        if (d == 0.0) {  // the centre: every point of the circle is as near; take the start
            for (int i = 0; i < 3; i++) out[i] = s[i];
            return true;
        }
        // Scales the vector from the centre to the radius: with r = 5 and q 3 units away, the
        // result is 5 units out in the same direction. The sweep of an arc is not considered, so
        // the point can lie outside it.
        for (int i = 0; i < 3; i++) out[i] = pc[i] + r * (q[i] - pc[i]) / d;
        return true;
    }
    default: return false;
    }
}

// On success location is moved onto the curve and tangent is a unit vector there. With outward
// set, the tangent is turned by the half of the curve the location is nearest to.
bool Curve_TangentAt(bool outward, const CurveRecord* c, const BsplineRecord* b, double location[3], double tangent[3])
{
    // The cases below overwrite location, while the outward test at the end needs the one passed
    // in.
    const double kept[3] = {location[0], location[1], location[2]};
    switch (c->kind) {
    case CURVE_LINE: {
        double p0[3], p1[3], f[3];
        if (!Curve_ReadPoint(c->point[0], p0) || !Curve_ReadPoint(c->point[1], p1)) return false;
        Vec_ProjectOnLine(location, p0, p1, f);
        for (int i = 0; i < 3; i++) location[i] = f[i];
        if (outward) {
            // At the start point f - p0 would have no direction, so the whole line supplies it.
            if (Pt_Dist(f, p0) < 1e-15)
                for (int i = 0; i < 3; i++) tangent[i] = p1[i] - f[i];
            else
                for (int i = 0; i < 3; i++) tangent[i] = f[i] - p0[i];
        } else {
            for (int i = 0; i < 3; i++) tangent[i] = p1[i] - p0[i];
        }
        break;
    }
    case CURVE_SPLINE: {
        const double t = Curve_NearestParam(c, b, location);
        // A location past an end of the cubic is refused before location is changed.
        if (t < 0 || t > 1) return false;
        double p[4][3];
        for (int i = 0; i < 4; i++)
            if (!Curve_ReadPoint(c->point[i], p[i])) return false;
        if (!Curve_EvalPoint(c, b, t, location)) return false;
        Curve_BezierTangent(t, p, tangent);
        break;
    }
    case CURVE_BSPLINE: {
        if (b == nullptr) return false;
        const double t = Curve_NearestParam(c, b, location);
        if (t < 0 || t > 1) return false;
        if (!Curve_EvalPoint(c, b, t, location)) return false;
        double ctrl[BSPLINE_MAX_POINTS][3];
        if (!Spline_IsUsable(b) || !Spline_ReadControlPoints(b, ctrl)) {
            // Without usable control points the tangent falls back to +X and the call still
            // succeeds.
            tangent[0] = 1;
            tangent[1] = tangent[2] = 0;
        } else {
            Spline_EvalTangent(b, t, ctrl, tangent);
        }
        break;
    }
    case CURVE_SOLID_EDGE: {
        const SolidEngine* e = EngineOfEdge(c);
        if (e == nullptr || !e->projectOntoCurve || !e->xyzToS || !e->evalCurveTangent) return false;
        double p[3], t;
        if (!e->projectOntoCurve(c->edgeHandle, location, true, p)) return false;
        for (int i = 0; i < 3; i++) location[i] = p[i];
        if (!e->xyzToS(c->edgeHandle, p, &t)) return false;
        if (!e->evalCurveTangent(c->edgeHandle, t, tangent)) return false;
        break;
    }
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], A, r, p[3];
        if (!Curve_NearestPoint(location, c, b, p)) return false;
        if (!Curve_ArcGeometry(c, n, pc, s, e, &A, &r)) return false;
        for (int i = 0; i < 3; i++) location[i] = p[i];
        const double rp[3] = {p[0] - pc[0], p[1] - pc[1], p[2] - pc[2]};
        // The normal crossed with the radius vector points the way the parameter grows.
        Vec_Cross(n, rp, &tangent[0], &tangent[1], &tangent[2]);
        break;
    }
    default: return false;
    }
    // In the first half the parameter direction leads into the curve, so it is reversed: t = 0.2
    // flips, 0.5 and above stay.
    if (outward && Curve_NearestParam(c, b, kept) < 0.5)
        for (int i = 0; i < 3; i++) tangent[i] = -tangent[i];
    Vec_Normalize(&tangent[0], &tangent[1], &tangent[2], true);
    return true;
}

bool Curve_TangentById(bool outward, int32_t curveId, double location[3], double tangent[3])
{
    CurveRecord c;
    // Shared by successive calls, each of which overwrites it.
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    return Curve_TangentAt(outward, &c, &b, location, tangent);
}

// The evaluated point serves only to find the tangent and is not handed back. It is projected onto
// the curve again, so the limits of Curve_TangentAt apply.
bool Curve_PointAndTangentById(bool outward, int32_t curveId, double t, double tangent[3])
{
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    double p[3];
    if (!Curve_EvalPoint(&c, &b, t, p)) return false;
    return Curve_TangentAt(outward, &c, &b, p, tangent);
}

double Curve_RadiusAtParam(const CurveRecord* c, const BsplineRecord* b, double t, double step)
{
    double pm[3], p[3], pp[3];
    if (!Curve_EvalPoint(c, b, t - 0.1 * step, pm) || !Curve_EvalPoint(c, b, t, p) ||
        !Curve_EvalPoint(c, b, t + 0.1 * step, pp))
        return 0.0;
    const double a[3] = {pm[0] - p[0], pm[1] - p[1], pm[2] - p[2]};
    const double z[3] = {pp[0] - p[0], pp[1] - p[1], pp[2] - p[2]};
    const double phi = Vec_AngleBetween(a, z);
    if (phi < 1e-8) return 0.0;
    if (std::fabs(phi - 180.0) < 1e-8 || std::fabs(90.0 - phi / 2.0) < 1e-8) return 9.99e30;
    // Half the mean chord over the tangent of half the turning angle. On a circle of radius 10
    // with points 2 degrees apart, the chords are 0.349, phi is 178, and 0.1745 / tan(1 degree)
    // gives about 9.998.
    return ((Pt_Dist(pm, p) + Pt_Dist(pp, p)) / 4.0) / std::tan((90.0 - phi / 2.0) * VEC_DEG_TO_RAD);
}
