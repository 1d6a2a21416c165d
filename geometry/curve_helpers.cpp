// Small curve helpers: drawing segment counts, the last point slot of a kind, cubic Bezier
// derivatives, planar point-to-segment distances and the circumcircle of three points.
#include <cmath>

#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"

// Computes chord counts, cubic Bezier derivatives, planar distances and circumcircles from the
// arguments alone, with no shared state or call order. The bend vector builds on the Bezier
// tangent, and the segment distance falls back on the distance to the nearer end. The param and
// radius outputs may be null.
int32_t Curve_SegmentsPerCircle(int32_t controlPoints, double angleStep)
{
    // Written as a negated test so that NaN also gives one segment.
    if (!(angleStep > 0)) return 1;
    int32_t count = Vec_Round(360.0 / angleStep);
    // From seven control points on, the count grows with their number. A step of 10 degrees gives
    // 36 segments, and 12 control points double that to 72.
    if (controlPoints >= 7) count = Vec_Round(controlPoints / 6.0 * count);
    return count;
}

int32_t Curve_LastPointSlot(int32_t kind)
{
    switch (kind) {
    case CURVE_LINE: return 1;
    case CURVE_ARC:
    case CURVE_SPLINE: return 3;
    // A B-spline keeps its points in its own record, not in the curve's slots.
    case CURVE_BSPLINE: return 0;
    default: return 4;
    }
}

// The plain first derivative, not scaled to unit length: 3 (p1 - p0) at t = 0 and 3 (p3 - p2) at t
// = 1.
void Curve_BezierTangent(double t, const double (*p)[3], double out[3])
{
    const double s = 1.0 - t;
    for (int i = 0; i < 3; i++)
        out[i] = -3 * s * s * p[0][i] + (3 * s * s - 6 * t * s) * p[1][i] + (6 * t * s - 3 * t * t) * p[2][i] +
                 3 * t * t * p[3][i];
}

void Curve_SplineBendVector(const double (*p)[3], double t, double out[3])
{
    const double s = 1.0 - t;
    double d1[3], d2[3];
    Curve_BezierTangent(t, p, d1);
    for (int i = 0; i < 3; i++)
        d2[i] = 6 * s * p[0][i] + (6 * t - 12 * s) * p[1][i] + (6 * s - 12 * t) * p[2][i] + 6 * t * p[3][i];
    const double l2 = d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2];
    const double l4 = l2 * l2;
    // When the tangent vanishes, as with four equal points, the result is zero instead of a
    // division by zero.
    for (int i = 0; i < 3; i++) out[i] = l4 <= 1e-15 ? 0.0 : d1[i] * d1[i] * d2[i] / l4;
}

double Geom_NearerEndDistance2D(double x1, double y1, double x2, double y2, double x, double y, double* param)
{
    const double d1 = std::hypot(x - x1, y - y1), d2 = std::hypot(x - x2, y - y2);
    // A tie goes to the second end, so a segment of zero length reports parameter 1.
    if (d2 <= d1) {
        if (param) *param = 1.0;
        return d2;
    }
    if (param) *param = 0.0;
    return d1;
}

double Geom_PointSegmentDistance2D(double x1, double y1, double x2, double y2, double x, double y, bool infinite,
                                   double* param)
{
    const double dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
    if (dx > 1e-15 && dy > 1e-15) {
        // The foot and the distance from the segment's own direction: the slope and intercept
        // of the line lose every digit on a segment a rounding off vertical (a slope of 1e15),
        // where a point on the segment measured as far as its nearer end.
        const double ux = x2 - x1, uy = y2 - y1, length2 = ux * ux + uy * uy;
        const double t = ((x - x1) * ux + (y - y1) * uy) / length2;
        if (infinite || (t >= 0 && t <= 1)) {
            if (param) *param = t;
            // The cross product divided by the length is the distance to the line. From (0, 0) to
            // (4, 3) with the point (4, 0), t is 16 / 25 = 0.64 and the distance is 12 / 5 = 2.4.
            return std::fabs((x - x1) * uy - (y - y1) * ux) / std::sqrt(length2);
        }
    } else if (dy <= 1e-15 && dx > 1e-15) {
        if (infinite || (x >= std::fmin(x1, x2) && x <= std::fmax(x1, x2))) {
            if (param) *param = (x - x1) / (x2 - x1);
            return std::fabs(y - y1);
        }
    } else if (dx <= 1e-15 && dy > 1e-15) {
        if (infinite || (y >= std::fmin(y1, y2) && y <= std::fmax(y1, y2))) {
            if (param) *param = (y - y1) / (y2 - y1);
            return std::fabs(x - x1);
        }
    }
    // Reached when the foot lies outside the segment, and for a segment shrunk to a point even if
    // infinite is set.
    return Geom_NearerEndDistance2D(x1, y1, x2, y2, x, y, param);
}

bool Geom_Circumcircle(const double p1[3], const double p2[3], const double p3[3], double centre[3], double* radius)
{
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const double c[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    const double d[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    const double d1 = Vec_Dot(a, b), d2 = Vec_Dot(c, d), d3 = Vec_Dot(b, d);
    // The sum s equals the squared length of a x b, so it is zero for points in line. For (0, 0),
    // (4, 0) and (0, 4), e1 = s = 256 and e2 = e3 = 0, which puts the centre at (2, 2).
    const double e1 = d2 * d3, e2 = d3 * d1, e3 = d1 * d2, s = e1 + e2 + e3;
    if (s < 1e-15) return false;
    for (int i = 0; i < 3; i++) centre[i] = ((e2 + e3) * p1[i] + (e3 + e1) * p2[i] + (e1 + e2) * p3[i]) / (2 * s);
    if (radius) *radius = Vec_Length(p2[0] - centre[0], p2[1] - centre[1], p2[2] - centre[2]);
    return true;
}
