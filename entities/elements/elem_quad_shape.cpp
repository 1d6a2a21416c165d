// Corner angles and the quad diagonal choice.
#include "entities/elements/elem_quad_shape.h"

#include <algorithm>
#include <cmath>

#include "core/records/node_record.h"
#include "core/util/vec_math.h"

namespace {

// Measures the corner angles of triangles and quads and picks the diagonal that splits a quad
// best. The choice first rules out a diagonal whose two triangles would face opposite ways, then
// compares the corner angles of both splits to find the one whose triangles are closer to
// equilateral. It works only on the node positions passed in.
void Diff(const NodeRecord& a, const NodeRecord& b, double d[3])  // a - b
{
    d[0] = a.x - b.x;
    d[1] = a.y - b.y;
    d[2] = a.z - b.z;
}

void QuadCross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double QuadDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero vector stays zero, so a collapsed corner adds nothing to the summed normal.
void QuadUnit(double v[3])
{
    const double l = std::sqrt(QuadDot(v, v));
    if (l <= 0) return;
    for (int i = 0; i < 3; ++i) {
        v[i] /= l;
        if (std::fabs(v[i]) < 1e-8) v[i] = 0;
    }
}

// Largest deviation from 60 degrees of the angles of triangles (a, b, c) and (d, e, f).
double Deviation(const NodeRecord& a, const NodeRecord& b, const NodeRecord& c, const NodeRecord& d,
                 const NodeRecord& e, const NodeRecord& f)
{
    const NodeRecord t1[3] = {a, b, c}, t2[3] = {d, e, f};
    double x[3], y[3];
    Elem_CornerAngles(3, t1, x);
    Elem_CornerAngles(3, t2, y);
    double dev = 0;
    for (int i = 0; i < 3; ++i) {
        dev = std::max(dev, std::fabs(x[i] * 57.29577951308232 - 60));
        dev = std::max(dev, std::fabs(y[i] * 57.29577951308232 - 60));
    }
    return dev;
}

}  // namespace

void Elem_CornerAngles(int32_t n, const NodeRecord* p, double* angles)
{
    if (n != 3 && n != 4) return;
    double c[4][3], sum[3] = {0, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        double toNext[3], toPrev[3];
        Diff(p[(i + 1) % n], p[i], toNext);
        Diff(p[(i + n - 1) % n], p[i], toPrev);
        QuadCross(toNext, toPrev, c[i]);
        QuadUnit(c[i]);
        for (int k = 0; k < 3; ++k) sum[k] += c[i][k];
    }
    // The summed unit normals give the face's overall side, and a corner whose own normal opposes
    // it is reflex. For (0,0), (4,0), (1,1), (0,4) the corner at (1,1) points down while the other
    // three point up, so its 126.87 degrees become 233.13.
    QuadUnit(sum);
    for (int32_t i = 0; i < n; ++i) {
        double toNext[3], toPrev[3];
        Diff(p[(i + 1) % n], p[i], toNext);
        Diff(p[(i + n - 1) % n], p[i], toPrev);
        double a = Vec_AngleBetween(toNext, toPrev);
        if (a != 180.0 && QuadDot(c[i], sum) < 0) a = 360.0 - a;
        angles[i] = a * 0.017453292519943295;
    }
}

int32_t Elem_ChooseQuadDiagonal(const NodeRecord p[4])
{
    double d20[3], d10[3], d30[3], a[3], b[3];
    Diff(p[2], p[0], d20);
    Diff(p[1], p[0], d10);
    Diff(p[3], p[0], d30);
    QuadCross(d20, d10, a);
    QuadCross(d30, d20, b);
    // A negative product means corners 1 and 3 lie on the same side of diagonal 0-2, so that split
    // would fold over.
    if (QuadDot(a, b) < 0) return 1;
    const double dev02 = Deviation(p[0], p[1], p[2], p[0], p[2], p[3]);
    double d31[3], d21[3];
    Diff(p[3], p[1], d31);
    Diff(p[2], p[1], d21);
    QuadCross(d30, d10, a);
    QuadCross(d31, d21, b);
    if (QuadDot(a, b) < 0) return 0;
    const double dev13 = Deviation(p[0], p[1], p[3], p[1], p[2], p[3]);
    // A tie goes to diagonal 1-3.
    return dev02 < dev13 ? 0 : 1;
}
