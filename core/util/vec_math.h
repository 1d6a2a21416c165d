// Vector and matrix math: rounding, 3-vectors and 3x3 matrices, the rotation-angle convention,
// biased spacing along a line, rotation about an axis, intersections and distances.
// All values are doubles, angles cross every interface in degrees; the tolerances are fixed.
#pragma once
#include <cstdint>

constexpr double VEC_DEG_TO_RAD = 0.017453292519943295;
constexpr double VEC_RAD_TO_DEG = 57.29577951308232;

// Rounding (halves away from zero; results outside the target range are clamped).
int32_t Vec_Round(double v);
int16_t Vec_RoundToShort(double v);
double Vec_RoundReal(double v);

double Vec_AngleOf(double y, double x);  // degrees in -180..180; components up to 1e-15 count as 0
double Vec_Det2(double a, double b, double c, double d);
double Vec_Det3(double a, double b, double c, double d, double e, double f, double g, double h, double k);
double Vec_Length(double x, double y, double z);
void Vec_Cross(const double a[3], const double b[3], double* x, double* y, double* z);
double Vec_Dot(const double a[3], const double b[3]);
void Vec_Unit(double* x, double* y, double* z);
void Vec_Transpose3(double m[3][3]);
// product = op(A)·op(B); product may be A or B.
void Vec_MatMul3(const double a[3][3], const double b[3][3], bool transposeA, bool transposeB, double product[3][3]);
double Vec_WrapAngle(double degrees);
double Vec_PlaneDistance(const double point[3], const double planePoint[3], const double normal[3]);
void Vec_SwapReal(double* a, double* b);
void Vec_SwapInt(int32_t* a, int32_t* b);
void Vec_SwapChar(char* a, char* b);
// rows 0 and 1 hold two axis vectors; they become origin, origin + axis 1 and origin + axis 2.
void Vec_AxesToPoints(double ox, double oy, double oz, double rows[3][3]);

// Components below length·1e-8 become exactly 0; with normalise the vector is then made unit.
// Vectors of length up to 1e-15 are left unchanged.
void Vec_Normalize(double* x, double* y, double* z, bool normalise);
bool Vec_Collinear(const double p0[3], const double p1[3], const double p2[3]);
bool Vec_CollinearTol(const double p0[3], const double p1[3], const double p2[3], double tolerance);

// Rows of the rotated x, y, z axes for the angles a (about x), b (new y), c (newest z) in degrees.
void Vec_RotationFromAngles(double a, double b, double c, double m[3][3]);
void Vec_AnglesFromRotation(const double m[3][3], double* a, double* b, double* c);
// rows: origin, a point on the first axis, a point in the first plane -> unit x, y, z axes.
void Vec_PointsToAxes(double rows[3][3]);

// Position of point i of n (from 1) between first and second, given in rectangular (kind 0),
// cylindrical (1) or spherical (2) coordinates, the last interval bias times the first.
void Vec_BiasedPosition(int32_t kind, int32_t i, int32_t n, double bias, bool* degenerate, const double first[3],
                        const double second[3], double* x, double* y, double* z, bool geometric);

bool Vec_InvertSym3(double m[3][3]);  // false (m unchanged) when a pivot is below 1e-8
void Vec_RotateAboutAxis(double angle, const double base[3], const double axis[3], const double point[3], double* x,
                         double* y, double* z);
bool Vec_IntersectLinePlane(const double linePoint[3], const double lineDir[3], const double planePoint[3],
                            const double planeNormal[3], double* x, double* y, double* z);
double Vec_AngleBetween(const double a[3], const double b[3]);
double Vec_SignedAngle(const double a[3], const double b[3], const double reference[3]);
double Vec_SignedAngleAbout(const double a[3], const double b[3], const double axis[3]);
// Intersection of the lines a0-a1 and b0-b1, or the midpoint of their closest approach.
bool Vec_IntersectLines(const double a0[3], const double a1[3], const double b0[3], const double b1[3], double out[3]);
bool Vec_IntersectSegments(const double a0[3], const double a1[3], const double b0[3], const double b1[3],
                           double out[3]);
void Vec_ProjectOnLine(const double point[3], const double p0[3], const double p1[3], double out[3]);
double Vec_DistanceToSegment(const double point[3], const double s0[3], const double s1[3]);
double Vec_SegmentDistance(const double p0[3], const double p1[3], const double q0[3], const double q1[3]);
// True when all points lie in one plane (the normal, not unit, is returned); false below 3 points.
bool Vec_Coplanar(int32_t count, const double (*points)[3], double normal[3]);
bool Vec_InsideQuad(const double point[3], const double c1[3], const double c2[3], const double c3[3],
                    const double c4[3]);
bool Vec_Circumcenter(const double a[3], const double b[3], const double c[3], double out[3]);
void Vec_Perpendicular(const double v[3], double out[3]);
bool Vec_IntersectTwoPlanes(const double point1[3], const double normal1[3], const double point2[3],
                            const double normal2[3], double outPoint[3], double outDir[3]);
// The three normals are normalised in place.
bool Vec_IntersectThreePlanes(const double point1[3], double normal1[3], const double point2[3], double normal2[3],
                              const double point3[3], double normal3[3], double out[3]);
