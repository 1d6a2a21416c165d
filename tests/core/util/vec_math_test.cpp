// Vector and matrix math: rounding, the angle convention, biased spacing, rotations, intersections.
#include <gtest/gtest.h>

#include <cmath>

#include "core/util/vec_math.h"

namespace {

TEST(VecMath, Rounding)
{
    // Halves round away from zero. 0.49999999999999994 is the double just below one half: adding
    // 0.5 gives exactly 1.0, so rounding by adding and truncating would return 1. A value beyond
    // the int range is held at its limit.
    struct Case {
        double v;
        int32_t r;
    } cases[] = {{0.5, 1},           {-0.5, -1}, {0.49999, 0}, {2.5, 3}, {-2.5, -3}, {0.49999999999999994, 0},
                 {1e300, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(Vec_Round(c.v), c.r) << c.v;
    // Values outside the 16-bit range are held at the nearest limit instead of wrapping round.
    EXPECT_EQ(Vec_RoundToShort(40000), 32767);
    EXPECT_EQ(Vec_RoundToShort(-40000), -32768);
    EXPECT_EQ(Vec_RoundReal(2.5), 3.0);
    EXPECT_EQ(Vec_RoundReal(-2.5), -3.0);
    EXPECT_EQ(Vec_RoundReal(2.4999), 2.0);
}

TEST(VecMath, AnglesAndWrap)
{
    // The first argument is the y part and the second the x part: a tiny y with x = -1 must give
    // 180, not something near -90.
    EXPECT_EQ(Vec_AngleOf(1e-16, -1), 180.0);
    EXPECT_EQ(Vec_AngleOf(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Vec_AngleOf(1, 1), 45.0);
    // Whole turns are removed until the angle lies within -180 to 180, and both ends are kept as
    // given: 540 becomes 180, yet -180 is not turned into 180.
    struct Case {
        double in, out;
    } wraps[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {190, -170}, {-360, 0}, {725, 5}};
    for (const Case& c : wraps) EXPECT_DOUBLE_EQ(Vec_WrapAngle(c.in), c.out) << c.in;
    double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, mx[3] = {-1, 0, 0}, zero[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    EXPECT_EQ(Vec_AngleBetween(x, x), 0.0);
    EXPECT_EQ(Vec_AngleBetween(x, mx), 180.0);
    // A zero vector has no direction; the result is 90 instead of a NaN from dividing by its
    // length.
    EXPECT_EQ(Vec_AngleBetween(x, zero), 90.0);
    // The sign follows the right-hand rule about the third vector, so turning that axis round
    // flips the sign of the same angle.
    EXPECT_DOUBLE_EQ(Vec_SignedAngleAbout(x, y, z), 90.0);
    double mz[3] = {0, 0, -1};
    EXPECT_DOUBLE_EQ(Vec_SignedAngleAbout(x, y, mz), -90.0);
}

TEST(VecMath, NormalizeCleansSmallComponents)
{
    double x = 1, y = 1e-9, z = 0;
    // The length is 1 to double precision, so dividing by it would leave y at 1e-9. The exact zero
    // expected below comes from the cleaning that the last argument turns on.
    Vec_Normalize(&x, &y, &z, true);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(z, 0.0);
    double a = 1e-16, b = 0, c = 0;
    Vec_Normalize(&a, &b, &c, true);
    EXPECT_EQ(a, 1e-16);  // too short: unchanged
    x = 3, y = 4, z = 0;
    Vec_Unit(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0.6);
}

TEST(VecMath, RotationAnglesRoundTrip)
{
    double m[3][3];
    Vec_RotationFromAngles(0, 0, 90, m);
    // Row 0 is the local X axis, which a 90 degree turn about Z points along global Y. A matrix
    // with axes in columns would have the 1 and -1 swapped.
    const double expect[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[r][k], expect[r][k], 1e-15);
    double a, b, c;
    Vec_AnglesFromRotation(m, &a, &b, &c);
    EXPECT_NEAR(a, 0, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
    EXPECT_NEAR(c, 90, 1e-12);
    // With the middle angle at 90 the outer two turn about the same line, so only their
    // combination can be recovered. The convention is to return 0 for the first and put it all in
    // the third: 10 + 20 = 30.
    Vec_RotationFromAngles(10, 90, 20, m);
    Vec_AnglesFromRotation(m, &a, &b, &c);
    EXPECT_NEAR(a, 0, 1e-9);
    EXPECT_NEAR(b, 90, 1e-9);
    EXPECT_NEAR(c, 30, 1e-6);
    // The middle angles stay inside -90 to 90, where one set of angles belongs to each matrix, so
    // the same three numbers must come back.
    const double triples[][3] = {{10, 20, 30}, {-45, 60, 170}, {120, -30, -100}};
    for (const auto& t : triples) {
        Vec_RotationFromAngles(t[0], t[1], t[2], m);
        Vec_AnglesFromRotation(m, &a, &b, &c);
        EXPECT_NEAR(a, t[0], 1e-9);
        EXPECT_NEAR(b, t[1], 1e-9);
        EXPECT_NEAR(c, t[2], 1e-9);
    }
    // Rows are the local axes: M·M^T is the identity, and MatMul3 may write over its input.
    Vec_RotationFromAngles(10, 20, 30, m);
    double p[3][3];
    Vec_MatMul3(m, m, false, true, p);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[r][k], r == k ? 1.0 : 0.0, 1e-15);
    double t[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) t[r][k] = m[r][k];
    Vec_Transpose3(t);
    // The output is also the first input. If products were stored as they are formed, m[1][0]
    // would already be overwritten when m[1][1] is summed, and its share would be lost.
    Vec_MatMul3(m, t, false, false, m);
    EXPECT_NEAR(m[1][1], 1.0, 1e-15);
}

TEST(VecMath, AxesAndPoints)
{
    // The rows are an origin, a point along X and a point on the Y side. Subtracting the origin
    // gives (2, 0, 0) and (0, 4, 0), which become unit axes, with Z completing the set.
    double rows[3][3] = {{1, 1, 1}, {3, 1, 1}, {1, 5, 1}};
    Vec_PointsToAxes(rows);
    EXPECT_DOUBLE_EQ(rows[0][0], 1.0);
    EXPECT_DOUBLE_EQ(rows[1][1], 1.0);
    EXPECT_DOUBLE_EQ(rows[2][2], 1.0);
    // The way back puts the origin in row 0 and adds one unit along each axis: 1 + 1 = 2 in x for
    // row 1, and 2 + 1 = 3 in y for row 2.
    Vec_AxesToPoints(1, 2, 3, rows);
    EXPECT_DOUBLE_EQ(rows[0][2], 3.0);
    EXPECT_DOUBLE_EQ(rows[1][0], 2.0);
    EXPECT_DOUBLE_EQ(rows[2][1], 3.0);
}

TEST(VecMath, BiasedPosition)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // In both lists the last gap is 4 times the first. The first list grows by equal amounts, 0.1,
    // 0.2, 0.3, 0.4; the second by an equal factor, the cube root of 4, about 1.587.
    const double lin[] = {0, 0.1, 0.3, 0.6, 1}, geo[] = {0, 0.10980, 0.28410, 0.56079, 1};
    // Starts as true so that the first call has to clear it. It becomes true again below, when
    // both end points are the same.
    bool deg = true;
    double x, y, z;
    for (int i = 1; i <= 5; ++i) {
        Vec_BiasedPosition(0, i, 5, 4.0, &deg, a, b, &x, &y, &z, false);
        EXPECT_NEAR(x, lin[i - 1], 1e-12);
        EXPECT_FALSE(deg);
        Vec_BiasedPosition(0, i, 5, 4.0, &deg, a, b, &x, &y, &z, true);
        EXPECT_NEAR(x, geo[i - 1], 1e-5);
        Vec_BiasedPosition(0, i, 5, 1.0, &deg, a, b, &x, &y, &z, true);
        EXPECT_NEAR(x, (i - 1) / 4.0, 1e-15);
    }
    // With two points there is a single gap, so the bias has nothing to act on and the second
    // point is exactly the end.
    Vec_BiasedPosition(0, 2, 2, 3.0, &deg, a, b, &x, &y, &z, false);
    EXPECT_EQ(x, 1.0);
    Vec_BiasedPosition(0, 3, 5, 2.0, &deg, a, a, &x, &y, &z, false);
    EXPECT_TRUE(deg);
    // Cylindrical: from the axis (radius 0) the angle is the second point's.
    const double c0[3] = {0, 0, 0}, c1[3] = {2, 90, 4};
    // Halfway in radius and height gives 1 and 2. Averaging the angles as well would give 45,
    // hence the check for 90.
    Vec_BiasedPosition(1, 2, 3, 1.0, &deg, c0, c1, &x, &y, &z, false);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 90.0);
    EXPECT_DOUBLE_EQ(z, 2.0);
    // A bias that is not positive spaces evenly instead of dividing by zero.
    Vec_BiasedPosition(0, 2, 5, -1.0, &deg, a, b, &x, &y, &z, false);
    EXPECT_DOUBLE_EQ(x, 0.25);
}

TEST(VecMath, InvertSym3)
{
    // The inverse replaces its input, so an untouched copy is kept for the product that must give
    // the identity.
    double m[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
    double inv[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
    ASSERT_TRUE(Vec_InvertSym3(inv));
    double p[3][3];
    Vec_MatMul3(m, inv, false, false, p);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[r][k], r == k ? 1.0 : 0.0, 1e-14);
    // Row 1 is twice row 0, so the matrix is singular. The call must refuse it and leave the input
    // as it was.
    double s[3][3] = {{1, 2, 3}, {2, 4, 6}, {3, 6, 10}};
    EXPECT_FALSE(Vec_InvertSym3(s));
    EXPECT_EQ(s[1][1], 4.0);
}

TEST(VecMath, RotateAboutAxis)
{
    const double o[3] = {0, 0, 0}, zAxis[3] = {0, 0, 1}, p[3] = {1, 0, 0};
    double x, y, z;
    Vec_RotateAboutAxis(90, o, zAxis, p, &x, &y, &z);
    // The comparison is exact, although the cosine of a rounded quarter turn comes out near 6e-17;
    // such remainders must be cleared from the result.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(z, 0.0);
    const double onAxis[3] = {0, 0, 7};
    Vec_RotateAboutAxis(33, o, zAxis, onAxis, &x, &y, &z);
    EXPECT_EQ(z, 7.0);
    EXPECT_EQ(x, 0.0);
    // The axis does not pass through the origin here. Relative to the base q is (1, 0, 5); half a
    // turn makes it (-1, 0, 5), and adding the base back gives (0, 1, 5).
    const double base[3] = {1, 1, 0}, q[3] = {2, 1, 5};
    Vec_RotateAboutAxis(180, base, zAxis, q, &x, &y, &z);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 1.0, 1e-12);
    EXPECT_NEAR(z, 5.0, 1e-12);
}

TEST(VecMath, LinePlaneNearParallelLimit)
{
    const double lp[3] = {0, 0, 1}, pp[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    double x, y, z;
    for (double deg : {0.1, 0.2}) {
        // The line dips by this many degrees from the plane. 0.1 counts as parallel and 0.2 does
        // not, so the limit lies between them; 0.15 only separates the two cases.
        double d[3] = {std::cos(deg * VEC_DEG_TO_RAD), 0, -std::sin(deg * VEC_DEG_TO_RAD)};
        EXPECT_EQ(Vec_IntersectLinePlane(lp, d, pp, n, &x, &y, &z), deg > 0.15) << deg;
    }
    // The direction is not of unit length, and the point found must not depend on that: one unit
    // down from height 1 is one unit along x.
    const double down[3] = {1, 0, -1};
    ASSERT_TRUE(Vec_IntersectLinePlane(lp, down, pp, n, &x, &y, &z));
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(z, 0.0, 1e-12);
}

TEST(VecMath, LinesSegmentsAndDistances)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {2, 2, 0}, b0[3] = {0, 2, 0}, b1[3] = {2, 0, 0};
    double out[3];
    ASSERT_TRUE(Vec_IntersectLines(a0, a1, b0, b1, out));
    EXPECT_NEAR(out[0], 1, 1e-12);
    EXPECT_NEAR(out[1], 1, 1e-12);
    // Skew lines: midpoint of the closest approach.
    const double c0[3] = {0, 0, 1}, c1[3] = {0, 1, 1};
    const double x0[3] = {0, 0, 0}, x1[3] = {1, 0, 0};
    ASSERT_TRUE(Vec_IntersectLines(x0, x1, c0, c1, out));
    EXPECT_NEAR(out[0], 0, 1e-12);
    EXPECT_NEAR(out[2], 0.5, 1e-12);
    // Parallel lines do not meet.
    const double p0[3] = {0, 1, 0}, p1[3] = {1, 1, 0};
    EXPECT_FALSE(Vec_IntersectLines(x0, x1, p0, p1, out));
    // Segments that would meet only beyond an end do not intersect.
    const double s0[3] = {3, -1, 0}, s1[3] = {3, 1, 0};
    // The lines cross at x = 3, but the first segment ends at x = 1, so the same points pass as
    // lines and fail as segments.
    EXPECT_TRUE(Vec_IntersectLines(x0, x1, s0, s1, out));
    EXPECT_FALSE(Vec_IntersectSegments(x0, x1, s0, s1, out));

    const double pt[3] = {0.5, 2, 0};
    Vec_ProjectOnLine(pt, x0, x1, out);
    EXPECT_NEAR(out[0], 0.5, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    EXPECT_NEAR(Vec_DistanceToSegment(pt, x0, x1), 2.0, 1e-12);
    // The foot on the line would lie before the segment's start, so the distance is to the start
    // itself: 3 and 4 give 5, not the 4 to the line.
    const double left[3] = {-3, 4, 0};
    EXPECT_NEAR(Vec_DistanceToSegment(left, x0, x1), 5.0, 1e-12);

    // Rows 0 and 1 are one segment, rows 2 and 3 the other. Moving both parameters to the starts
    // would give the distance from (0, 0) to (1, 1), about 1.414, so after one is clamped the
    // other has to be found anew.
    const double sq[4][3] = {{0, 0, 0}, {10, 0, 0}, {1, 1, 0}, {20, 2, 0}};
    // Both line parameters fall before the starts, yet q0 stands over the middle of P: distance 1.
    EXPECT_NEAR(Vec_SegmentDistance(sq[0], sq[1], sq[2], sq[3]), 1.0, 1e-12);
    const double y0[3] = {0.5, -1, 1}, y1[3] = {0.5, 1, 1};
    EXPECT_NEAR(Vec_SegmentDistance(x0, x1, y0, y1), 1.0, 1e-12);
    EXPECT_NEAR(Vec_SegmentDistance(x0, x1, p0, p1), 1.0, 1e-12);  // parallel
}

TEST(VecMath, PlanesQuadsAndCircles)
{
    // The first two points coincide, so the first three give no normal; the search has to go on to
    // points that span a plane.
    const double pts[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    double n[3];
    ASSERT_TRUE(Vec_Coplanar(4, pts, n));
    EXPECT_EQ(n[2], 1.0);
    const double off[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.001}};
    EXPECT_FALSE(Vec_Coplanar(4, off, n));
    // Points on one line fit many planes, so no normal can be given and the answer is false, as it
    // is for just two points.
    const double line[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(Vec_Coplanar(3, line, n));
    EXPECT_FALSE(Vec_Coplanar(2, line, n));

    const double q1[3] = {0, 0, 0}, q2[3] = {1, 0, 0}, q3[3] = {1, 1, 0}, q4[3] = {0, 1, 0};
    const double mid[3] = {0.5, 0.5, 0}, out[3] = {1.5, 0.5, 0};
    EXPECT_TRUE(Vec_InsideQuad(mid, q1, q2, q3, q4));
    // A corner does not count as inside.
    EXPECT_FALSE(Vec_InsideQuad(q3, q1, q2, q3, q4));
    EXPECT_FALSE(Vec_InsideQuad(out, q1, q2, q3, q4));

    double cc[3];
    const double ta[3] = {0, 0, 0}, tb[3] = {2, 0, 0}, tc[3] = {0, 2, 0};
    // For a right triangle the centre is the middle of the longest side, here (1, 1). Repeating a
    // corner leaves no circle to find.
    ASSERT_TRUE(Vec_Circumcenter(ta, tb, tc, cc));
    EXPECT_NEAR(cc[0], 1, 1e-12);
    EXPECT_NEAR(cc[1], 1, 1e-12);
    EXPECT_FALSE(Vec_Circumcenter(ta, tb, tb, cc));

    const double vx[3] = {-3, 0, 0}, vg[3] = {1, 2, 3};
    double pp[3];
    Vec_Perpendicular(vx, pp);
    EXPECT_EQ(pp[1], 1.0);
    Vec_Perpendicular(vg, pp);
    EXPECT_NEAR(Vec_Dot(pp, vg), 0.0, 1e-12);
    EXPECT_NEAR(Vec_Length(pp[0], pp[1], pp[2]), 1.0, 1e-12);

    // These normals are writable and not of unit length because the call scales them in place. The
    // planes are z = 5, x = 7 and y = -2, so each one fixes a coordinate of the result.
    double n1[3] = {0, 0, 2}, n2[3] = {1, 0, 0}, n3[3] = {0, 3, 0};
    const double p1[3] = {0, 0, 5}, p2[3] = {7, 9, 9}, p3[3] = {0, -2, 0};
    double xp[3], dir[3];
    ASSERT_TRUE(Vec_IntersectThreePlanes(p1, n1, p2, n2, p3, n3, xp));
    EXPECT_NEAR(xp[0], 7, 1e-12);
    EXPECT_NEAR(xp[1], -2, 1e-12);
    EXPECT_NEAR(xp[2], 5, 1e-12);
    EXPECT_EQ(n1[2], 1.0);  // normalised in place
    // The planes meet in the line x = 7, z = 5. Dropping point2, (7, 9, 9), onto it gives (7, 9,
    // 5). The line may run either way along y, so only the size of its direction is checked.
    ASSERT_TRUE(Vec_IntersectTwoPlanes(p1, n1, p2, n2, xp, dir));
    EXPECT_NEAR(xp[0], 7, 1e-12);
    EXPECT_NEAR(xp[1], 9, 1e-12);  // foot of point2 on the line
    EXPECT_NEAR(xp[2], 5, 1e-12);
    EXPECT_NEAR(std::fabs(dir[1]), 1.0, 1e-12);
    EXPECT_FALSE(Vec_IntersectTwoPlanes(p1, n1, p2, n1, xp, dir));
    EXPECT_NEAR(Vec_PlaneDistance(p2, p1, n1), 4.0, 1e-12);
}

}  // namespace
