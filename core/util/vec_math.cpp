// Vector and matrix math with the program's fixed tolerances.
#include "core/util/vec_math.h"

#include <cmath>
#include <cstring>

namespace {

// Lengths and components up to this size count as zero. Where a squared length is compared with
// it, the cut in length is about 3.2e-8.
constexpr double ZERO_LEN = 1e-15;
// Relative size below which Vec_Normalize clears a component, and the cut-off for small pivots and
// near-parallel directions.
constexpr double PARALLEL = 1e-8;

void Sub(const double a[3], const double b[3], double out[3])
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    // All three results are held in locals before the first write, so out may be the same array as
    // a or b.
    double x = a[1] * b[2] - a[2] * b[1];
    double y = a[2] * b[0] - a[0] * b[2];
    double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Len(const double a[3]) { return std::sqrt(Dot(a, a)); }

void Normalize(double v[3], bool normalise) { Vec_Normalize(&v[0], &v[1], &v[2], normalise); }

double Distance(const double a[3], const double b[3])
{
    double d[3];
    Sub(a, b, d);
    return Len(d);
}

// Scales by 1/length when the length is above 0.
void UnitIfAny(double v[3])
{
    double l = Len(v);
    if (l > 0.0) {
        v[0] /= l;
        v[1] /= l;
        v[2] /= l;
    }
}

double Det(const double a[3], const double b[3], const double c[3])
{
    double bc[3];
    Cross(b, c, bc);
    return Dot(a, bc);
}

}  // namespace

// Clamps before the cast because converting an out-of-range double to int32_t is undefined in C++.
// So 2.5 gives 3, -2.5 gives -3, 1e10 gives 2147483647 and NaN gives 0.
int32_t Vec_Round(double v)
{
    if (std::isnan(v)) return 0;
    double r = std::round(v);  // halves away from zero
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(r);
}

int16_t Vec_RoundToShort(double v)
{
    // Vec_Round has already handled NaN and the 32-bit range, so only the 16-bit limits remain:
    // 40000.2 becomes 40000 and then 32767.
    int32_t r = Vec_Round(v);
    if (r > 32767) return 32767;
    if (r < -32768) return -32768;
    return static_cast<int16_t>(r);
}

double Vec_RoundReal(double v)
{
    // Splitting off the whole part avoids the rounding error of v + 0.5. For 0.49999999999999994
    // that sum would round to 1, while here the fraction stays below 0.5 and the result is 0. NaN
    // and infinities pass through.
    double whole = std::trunc(v);
    double frac = v - whole;  // exact
    if (frac >= 0.5) whole += 1.0;
    else if (frac <= -0.5) whole -= 1.0;
    return whole;
}

double Vec_AngleOf(double y, double x)
{
    // Setting a tiny y to plain 0.0 also drops its sign, so y = -1e-16 with x = -1 gives 180 and
    // not -180. Without this step, noise around zero would flip the angle by a full turn.
    if (std::fabs(y) <= ZERO_LEN) y = 0.0;
    if (std::fabs(x) <= ZERO_LEN) x = 0.0;
    if (y == 0.0 && x == 0.0) return 0.0;
    return std::atan2(y, x) * VEC_RAD_TO_DEG;
}

double Vec_Det2(double a, double b, double c, double d) { return a * d - b * c; }

double Vec_Det3(double a, double b, double c, double d, double e, double f, double g, double h, double k)
{
    // Expands along a, d and g, with the arguments read row by row as a b c / d e f / g h k.
    return a * (e * k - f * h) - d * (b * k - c * h) + g * (b * f - c * e);
}

double Vec_Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

void Vec_Cross(const double a[3], const double b[3], double* x, double* y, double* z)
{
    double c[3];
    Cross(a, b, c);
    *x = c[0];
    *y = c[1];
    *z = c[2];
}

double Vec_Dot(const double a[3], const double b[3]) { return Dot(a, b); }

void Vec_Unit(double* x, double* y, double* z)
{
    double l = Vec_Length(*x, *y, *z);
    if (l > ZERO_LEN) {
        *x /= l;
        *y /= l;
        *z /= l;
    }
}

void Vec_Transpose3(double m[3][3])
{
    // Starting j at i + 1 visits each pair across the diagonal once; visiting both halves would
    // swap every pair back.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) Vec_SwapReal(&m[i][j], &m[j][i]);
}

void Vec_MatMul3(const double a[3][3], const double b[3][3], bool transposeA, bool transposeB, double product[3][3])
{
    // The product is built in a local array and copied at the end, because an output that is also
    // an input would otherwise be overwritten while later elements still need it.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) {
                double av = transposeA ? a[k][i] : a[i][k];
                double bv = transposeB ? b[j][k] : b[k][j];
                s += av * bv;
            }
            r[i][j] = s;
        }
    std::memcpy(product, r, sizeof r);
}

double Vec_WrapAngle(double degrees)
{
    // fmod keeps the sign of its first argument, so after this step the angle lies within
    // -360..360 and one correction is enough. For example 630 becomes 270 and then -90. Both 180
    // and -180 are kept as they are.
    if (std::fabs(degrees) > 360.0) degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0) degrees -= 360.0;
    else if (degrees < -180.0) degrees += 360.0;
    return degrees;
}

// The result is signed, positive on the side the normal points to. It is a true distance only for
// a unit normal; otherwise it is scaled by the normal's length.
double Vec_PlaneDistance(const double point[3], const double planePoint[3], const double normal[3])
{
    double d[3];
    Sub(point, planePoint, d);
    return Dot(d, normal);
}

void Vec_SwapReal(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void Vec_SwapInt(int32_t* a, int32_t* b)
{
    int32_t t = *a;
    *a = *b;
    *b = t;
}

void Vec_SwapChar(char* a, char* b)
{
    char t = *a;
    *a = *b;
    *b = t;
}

void Vec_AxesToPoints(double ox, double oy, double oz, double rows[3][3])
{
    // Both axes are copied first because the loop overwrites the rows they come from. With origin
    // (5,0,0) and the x and y axes, the rows become (5,0,0), (6,0,0) and (5,1,0), which
    // Vec_PointsToAxes turns back into axes.
    double ax1[3] = {rows[0][0], rows[0][1], rows[0][2]};
    double ax2[3] = {rows[1][0], rows[1][1], rows[1][2]};
    double o[3] = {ox, oy, oz};
    for (int k = 0; k < 3; ++k) {
        rows[0][k] = o[k];
        rows[1][k] = o[k] + ax1[k];
        rows[2][k] = o[k] + ax2[k];
    }
}

void Vec_Normalize(double* x, double* y, double* z, bool normalise)
{
    double l = Vec_Length(*x, *y, *z);
    // Written as a negated comparison so that a NaN length also returns here, with the vector
    // untouched.
    if (!(l > ZERO_LEN)) return;
    bool zeroed = false;
    double* c[3] = {x, y, z};
    for (double* p : c)
        if (*p != 0.0 && std::fabs(*p) < l * PARALLEL) {
            *p = 0.0;
            zeroed = true;
        }
    if (normalise) {
        // Clearing components shortens the vector slightly, so the length is taken again before
        // dividing.
        if (zeroed) l = Vec_Length(*x, *y, *z);
        *x /= l;
        *y /= l;
        *z /= l;
    }
}

// Compares the squared cosine of the angle at p0 with 1, so the tolerance bounds the squared sine,
// and points on opposite sides of p0 also pass. For (0,0,0), (1,0,0), (2,0,0): ab = 2, aa = 1, bb
// = 4, and 4/4 - 1 = 0.
bool Vec_CollinearTol(const double p0[3], const double p1[3], const double p2[3], double tolerance)
{
    double a[3], b[3];
    Sub(p1, p0, a);
    Sub(p2, p0, b);
    double aa = Dot(a, a), bb = Dot(b, b);
    // A point that nearly coincides with p0 gives no direction and would make the quotient below
    // divide by almost zero. Such points count as collinear.
    if (aa < ZERO_LEN || bb < ZERO_LEN) return true;
    double ab = Dot(a, b);
    return std::fabs(ab * ab / (aa * bb) - 1.0) < tolerance;
}

bool Vec_Collinear(const double p0[3], const double p1[3], const double p2[3])
{
    return Vec_CollinearTol(p0, p1, p2, 1e-11);
}

void Vec_RotationFromAngles(double a, double b, double c, double m[3][3])
{
    double cA = std::cos(a * VEC_DEG_TO_RAD), sA = std::sin(a * VEC_DEG_TO_RAD);
    double cB = std::cos(b * VEC_DEG_TO_RAD), sB = std::sin(b * VEC_DEG_TO_RAD);
    double cC = std::cos(c * VEC_DEG_TO_RAD), sC = std::sin(c * VEC_DEG_TO_RAD);
    m[0][0] = cB * cC;
    m[0][1] = sA * sB * cC + cA * sC;
    m[0][2] = sA * sC - cA * sB * cC;
    m[1][0] = -cB * sC;
    m[1][1] = cA * cC - sA * sB * sC;
    m[1][2] = cA * sB * sC + sA * cC;
    m[2][0] = sB;
    m[2][1] = -sA * cB;
    m[2][2] = cA * cB;
    // Dividing each row by its own length takes out the rounding error of the products above.
    for (int r = 0; r < 3; ++r) {
        double l = Len(m[r]);
        if (l != 0.0)
            for (int k = 0; k < 3; ++k) m[r][k] /= l;
    }
}

void Vec_AnglesFromRotation(const double m[3][3], double* a, double* b, double* c)
{
    // With b at ±90 degrees, cos b vanishes and the entries that a and c are read from are all
    // near 0. Only a combination of a and c is then determined, so a is fixed at 0, which leaves
    // m[0][1] = sin c and m[1][1] = cos c.
    if (std::fabs(m[2][0]) > 0.99999999) {
        *a = 0.0;
        *b = m[2][0] > 0 ? 90.0 : -90.0;
        *c = Vec_AngleOf(m[0][1], m[1][1]);
        return;
    }
    *a = Vec_AngleOf(-m[2][1], m[2][2]);
    *c = Vec_AngleOf(-m[1][0], m[0][0]);
    double cosB;
    // cos b comes from m[0][0] = cos b·cos c or m[1][0] = -cos b·sin c, whichever can be divided.
    // With c = 90 the first would be 0/0, so the second is used. Having both sin b and cos b lets
    // b come from an arctangent, which stays accurate near ±90.
    if (std::fabs(m[0][0]) > PARALLEL) cosB = m[0][0] / std::cos(*c * VEC_DEG_TO_RAD);
    else cosB = -m[1][0] / std::sin(*c * VEC_DEG_TO_RAD);
    *b = Vec_AngleOf(m[2][0], cosB);
}

// The second point fixes x, and the third one only chooses the plane and the side y lies on: z is
// x cross w, and y is z cross x, so y is square to x even when w is not. Three collinear points
// leave rows y and z zero.
void Vec_PointsToAxes(double rows[3][3])
{
    double x[3], w[3], y[3], z[3];
    Sub(rows[1], rows[0], x);
    Sub(rows[2], rows[0], w);
    Cross(x, w, z);
    Cross(z, x, y);
    UnitIfAny(x);
    UnitIfAny(y);
    UnitIfAny(z);
    std::memcpy(rows[0], x, sizeof x);
    std::memcpy(rows[1], y, sizeof y);
    std::memcpy(rows[2], z, sizeof z);
}

void Vec_BiasedPosition(int32_t kind, int32_t i, int32_t n, double bias, bool* degenerate, const double first[3],
                        const double second[3], double* x, double* y, double* z, bool geometric)
{
    auto small = [](double v) { return std::fabs(v) <= ZERO_LEN; };
    int32_t k = i - 1;
    double d[3];
    Sub(second, first, d);
    *degenerate = false;
    bool same = small(d[0]) && small(d[1]) && small(d[2]);
    // At radius 0 the angle has no effect, so two points on the axis at the same height are one
    // point even when their angles differ.
    if (kind == 1 && (small(first[0]) || small(second[0])) && small(d[0]) && small(d[2])) same = true;
    // The same for spherical input: at radius 0 both angles are meaningless, and where the second
    // coordinate is 0 the third one is.
    if (kind == 2 && (((small(first[0]) || small(second[0])) && small(d[0])) ||
                      ((small(first[1]) || small(second[1])) && small(d[0]) && small(d[1]))))
        same = true;
    if (same) {
        *degenerate = true;
        *x = first[0];
        *y = first[1];
        *z = first[2];
        return;
    }
    // A bias that is not a positive number would make the spacing undefined: space evenly.
    if (!(bias > 0.0)) bias = 1.0;
    double w;
    // Tested before the end-point case so that n = 1 yields the first point. It also keeps n - 1
    // and n - 2 from becoming zero divisors further down.
    if (k == 0) {
        w = 0.0;
    } else if (k == n - 1 || n <= 2) {
        *x = second[0];
        *y = second[1];
        *z = second[2];
        return;
    } else if (geometric && n > 3 && bias != 1.0) {
        // Each interval is r times the one before, so over n - 2 steps the last becomes bias times
        // the first. With n = 4 and bias = 4, r is 2 and w is 1/7 and 3/7 for the inner points,
        // giving intervals of 1/7, 2/7 and 4/7.
        double r = std::pow(bias, 1.0 / (n - 2));
        w = (1.0 - std::pow(r, k)) / (1.0 - std::pow(r, n - 1));
    } else if (bias == 1.0) {
        w = static_cast<double>(k) / (n - 1);
    } else {
        // Here the intervals grow by a constant amount. With n = 4 and bias = 3, w is 1/6 and 1/2,
        // giving intervals of 1/6, 1/3 and 1/2. For n = 3 this equals the geometric rule, which is
        // why that one starts above 3.
        w = k * ((k - 1) * (bias - 1.0) / (n - 2) + 2.0) / ((n - 1) * (bias + 1.0));
    }
    double r[3] = {first[0] + w * d[0], first[1] + w * d[1], first[2] + w * d[2]};
    // An end on the axis has no angle of its own, so the angle of the other end is used instead of
    // a blend. Halfway from (0,0,0) to (2,90,0) is therefore (1,90,0) and not (1,45,0).
    if (kind == 1) {
        if (second[0] == 0.0) r[1] = first[1];
        else if (first[0] == 0.0) r[1] = second[1];
    } else if (kind == 2) {
        if (second[0] == 0.0 || second[1] == 0.0) r[2] = first[2];
        else if (first[0] == 0.0 || first[1] == 0.0) r[2] = second[2];
        if (second[0] == 0.0) r[1] = first[1];
        else if (first[0] == 0.0) r[1] = second[1];
    }
    *x = r[0];
    *y = r[1];
    *z = r[2];
}

// Reads the upper triangle only and writes both halves. The pivots of an elimination without row
// exchange decide whether the matrix is accepted, and their product is the determinant that
// divides the cofactors. Nothing is written to m before all three pivots have passed.
bool Vec_InvertSym3(double m[3][3])
{
    double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][1], e = m[1][2], f = m[2][2];
    double p1 = a;
    if (std::fabs(p1) < PARALLEL) return false;
    double p2 = d - b * b / a;
    if (std::fabs(p2) < PARALLEL) return false;
    double e2 = e - b * c / a;  // row 2 after the first elimination
    double p3 = (f - c * c / a) - e2 * e2 / p2;
    if (std::fabs(p3) < PARALLEL) return false;
    double det = p1 * p2 * p3;
    double i00 = (d * f - e * e) / det;
    double i01 = (c * e - b * f) / det;
    double i02 = (b * e - c * d) / det;
    double i11 = (a * f - c * c) / det;
    double i12 = (b * c - a * e) / det;
    double i22 = (a * d - b * b) / det;
    m[0][0] = i00;
    m[0][1] = m[1][0] = i01;
    m[0][2] = m[2][0] = i02;
    m[1][1] = i11;
    m[1][2] = m[2][1] = i12;
    m[2][2] = i22;
    return true;
}

// Splits the offset from base into a part along the axis and a radius r across it. w points from
// the axis to the point and u is 90 degrees ahead by the right-hand rule, so angle 0 gives the
// point itself. With base 0, axis z and point (1,0,0), an angle of 90 gives (0,1,0).
void Vec_RotateAboutAxis(double angle, const double base[3], const double axis[3], const double point[3], double* x,
                         double* y, double* z)
{
    *x = point[0];
    *y = point[1];
    *z = point[2];
    double d[3], u[3], w[3], ax[3] = {axis[0], axis[1], axis[2]};
    Sub(point, base, d);
    Cross(ax, d, u);
    if (std::fabs(u[0]) < ZERO_LEN && std::fabs(u[1]) < ZERO_LEN && std::fabs(u[2]) < ZERO_LEN)
        return;  // the point is on the axis
    Cross(u, ax, w);
    // The length must be taken before d is made unit, because it scales both the axial part and
    // the radius.
    double dl = Len(d);
    Normalize(u, true);
    Normalize(w, true);
    Normalize(ax, true);
    Normalize(d, true);
    double cosPhi = Dot(ax, d);
    if (cosPhi >= 1.0) return;
    double e = dl * cosPhi;
    double r2 = dl * dl - e * e;
    // Rounding can push r2 slightly below 0 for a point close to the axis, and the square root
    // would then be NaN.
    double r = r2 > 0.0 ? std::sqrt(r2) : 0.0;
    double t[3] = {r * std::cos(angle * VEC_DEG_TO_RAD), r * std::sin(angle * VEC_DEG_TO_RAD), e};
    // Clears the residue of cos 90 and the like, about 6e-17, so that quarter turns land on exact
    // coordinates.
    Normalize(t, false);
    *x = base[0] + t[0] * w[0] + t[1] * u[0] + t[2] * ax[0];
    *y = base[1] + t[0] * w[1] + t[1] * u[1] + t[2] * ax[1];
    *z = base[2] + t[0] * w[2] + t[1] * u[2] + t[2] * ax[2];
}

bool Vec_IntersectLinePlane(const double linePoint[3], const double lineDir[3], const double planePoint[3],
                            const double planeNormal[3], double* x, double* y, double* z)
{
    double dir[3] = {lineDir[0], lineDir[1], lineDir[2]};
    double nrm[3] = {planeNormal[0], planeNormal[1], planeNormal[2]};
    Normalize(dir, true);
    Normalize(nrm, true);
    double m = Dot(dir, nrm);
    // m is the sine of the angle between line and plane, so lines within about 0.11 degrees of
    // parallel are refused. A zero direction or normal gives m = 0 and is refused as well, as is
    // NaN. The outputs are then left unwritten.
    if (!(std::fabs(m) > 0.002)) return false;
    double t = (Dot(nrm, planePoint) - Dot(nrm, linePoint)) / m;
    *x = linePoint[0] + t * dir[0];
    *y = linePoint[1] + t * dir[1];
    *z = linePoint[2] + t * dir[2];
    return true;
}

// Snapping near ±1 keeps rounding from passing acos a value outside its domain; angles below
// roughly 0.008 degrees therefore come out as 0. A zero vector has dot product 0 and yields 90.
double Vec_AngleBetween(const double a[3], const double b[3])
{
    double u[3] = {a[0], a[1], a[2]}, v[3] = {b[0], b[1], b[2]};
    Normalize(u, true);
    Normalize(v, true);
    double x = Dot(u, v);
    if (x + PARALLEL > 1.0) return 0.0;
    if (x - PARALLEL < -1.0) return 180.0;
    return std::acos(x) * VEC_RAD_TO_DEG;
}

// The angle is negative when b and reference lie on opposite sides of a. For a = (1,0,0), b =
// (0,-1,0) and reference (0,1,0) the cross products are (0,0,-1) and (0,0,1), so the result is
// -90. A dot product of 0 keeps the sign positive.
double Vec_SignedAngle(const double a[3], const double b[3], const double reference[3])
{
    double ang = Vec_AngleBetween(a, b);
    double ab[3], ar[3];
    Cross(a, b, ab);
    Cross(a, reference, ar);
    return Dot(ab, ar) < 0.0 ? -ang : ang;
}

double Vec_SignedAngleAbout(const double a[3], const double b[3], const double axis[3])
{
    double ang = Vec_AngleBetween(a, b);
    double ab[3];
    Cross(a, b, ab);
    return Dot(ab, axis) < 0.0 ? -ang : ang;
}

// Treats both lines as endless. It first looks for a plane through line A and one point of B: if
// the other point lies in it, the crossing is solved within that plane, otherwise the closest
// approach is used. Parallel and coincident lines return false.
bool Vec_IntersectLines(const double a0[3], const double a1[3], const double b0[3], const double b1[3], double out[3])
{
    double dA[3], e[3], f[3], n1[3], n2[3];
    Sub(a1, a0, dA);
    Sub(b0, a0, e);
    Sub(b1, a0, f);
    Normalize(dA, true);
    Normalize(e, true);
    Normalize(f, true);
    Cross(dA, e, n1);
    Cross(dA, f, n2);

    const double* normal;
    const double* pt;
    double rb0[3], rb1[3];
    Sub(b0, a0, rb0);
    Sub(b1, a0, rb1);
    // A short n1 means that b0 lies on line A and spans no plane with it, so the plane through b1
    // is used and b0 is tested against it. When both normals are usable, the pair with the smaller
    // offset is taken.
    if (Len(n1) < PARALLEL) {
        normal = n2;
        pt = b0;
    } else if (Len(n2) >= PARALLEL) {
        if (std::fabs(Dot(rb1, n1)) > std::fabs(Dot(rb0, n2))) {
            normal = n2;
            pt = b0;
        } else {
            normal = n1;
            pt = b1;
        }
    } else {
        normal = n1;
        pt = b1;
    }
    // Reached with a short normal when both B points lie on line A, which leaves no single
    // crossing point.
    if (Len(normal) < PARALLEL) return false;

    double rp[3];
    Sub(pt, a0, rp);
    if (std::fabs(Dot(rp, normal)) < PARALLEL) {
        // Coplanar: measure both B points along A and across it in the common plane.
        double p[3];
        Cross(normal, dA, p);
        Normalize(p, true);
        double s0 = Dot(rb0, dA), t0 = Dot(rb0, p), s1 = Dot(rb1, dA), t1 = Dot(rb1, p);
        if (std::fabs(t1 - t0) < PARALLEL) return false;
        // Interpolates along B to the place where the offset across A is 0. With A on the x axis,
        // b0 = (1,-1,0) and b1 = (3,1,0), s is 1 and 3 at offsets of equal size and opposite sign,
        // so the crossing is at s = 2.
        double s = s0 - t0 * (s1 - s0) / (t1 - t0);
        for (int k = 0; k < 3; ++k) out[k] = a0[k] + s * dA[k];
        return true;
    }
    // Skew lines: midpoint of the closest approach.
    double uA[3], uB[3], n[3];
    Sub(a1, a0, uA);
    Sub(b1, b0, uB);
    UnitIfAny(uA);
    UnitIfAny(uB);
    Cross(uA, uB, n);
    double nn = Dot(n, n);
    // nn is the squared sine of the angle between the lines, so this refuses angles below about
    // 1e-4 radians before dividing by it.
    if (nn < PARALLEL) return false;
    double tA = Det(rb0, uB, n) / nn;
    double tB = Det(rb0, uA, n) / nn;
    for (int k = 0; k < 3; ++k) out[k] = 0.5 * ((a0[k] + tA * uA[k]) + (b0[k] + tB * uB[k]));
    return true;
}

bool Vec_IntersectSegments(const double a0[3], const double a1[3], const double b0[3], const double b1[3],
                           double out[3])
{
    if (!Vec_IntersectLines(a0, a1, b0, b1, out)) return false;
    auto within = [&](const double* s0, const double* s1) {
        for (int k = 0; k < 3; ++k) {
            // On an axis where the segment has no extent, lo and hi coincide and the slightest
            // rounding in out would fail the test, so that axis is skipped. Note that out has been
            // written even when the result is false.
            if (std::fabs(s1[k] - s0[k]) <= ZERO_LEN) continue;
            double lo = std::fmin(s0[k], s1[k]), hi = std::fmax(s0[k], s1[k]);
            if (out[k] < lo || out[k] > hi) return false;
        }
        return true;
    };
    return within(a0, a1) && within(b0, b1);
}

// q is a cross b, cross b, which points from the point straight towards the line, so the foot is
// where that line meets p0-p1. For point (1,2,0) and the x axis, q is about (0,-0.89,0) and the
// foot is (1,0,0). A point already on the line is returned itself.
void Vec_ProjectOnLine(const double point[3], const double p0[3], const double p1[3], double out[3])
{
    double a[3], b[3], ab[3], q[3];
    Sub(point, p0, a);
    Sub(p1, p0, b);
    Normalize(a, true);
    Normalize(b, true);
    Cross(a, b, ab);
    Cross(ab, b, q);
    if (Len(q) >= ZERO_LEN) {
        double far[3] = {point[0] + q[0], point[1] + q[1], point[2] + q[2]};
        if (Vec_IntersectLines(p0, p1, point, far, out)) return;
    }
    out[0] = point[0];
    out[1] = point[1];
    out[2] = point[2];
}

double Vec_DistanceToSegment(const double point[3], const double s0[3], const double s1[3])
{
    double d10[3], dp0[3], d01[3], dp1[3];
    Sub(s1, s0, d10);
    Sub(point, s0, dp0);
    // For distinct ends, a negative dot product here means the foot lies before s0, and the
    // matching test from s1 finds a foot beyond s1. In between, the perpendicular foot is the
    // nearest point.
    if (Dot(d10, dp0) < 0.0) return Distance(point, s0);
    Sub(s0, s1, d01);
    Sub(point, s1, dp1);
    if (Dot(d01, dp1) >= 0.0) {
        double foot[3];
        Vec_ProjectOnLine(point, s0, s1, foot);
        return Distance(point, foot);
    }
    return Distance(point, s1);
}

double Vec_SegmentDistance(const double p0[3], const double p1[3], const double q0[3], const double q1[3])
{
    double u[3], v[3], r[3];
    Sub(p1, p0, u);
    Sub(q1, q0, v);
    Sub(p0, q0, r);
    double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), ur = Dot(u, r), vr = Dot(v, r);
    // (uu)s - (uv)t = -ur ; (uv)s - (vv)t = -vr
    bool singular = std::fabs(uu) < ZERO_LEN;
    double s = 0.0, t = 0.0;
    if (!singular) {
        // Second pivot after eliminating s. It tends to 0 for parallel segments, which have no
        // single closest pair: u = (1,0,0) and v = (2,0,0) give -4 + 2·2/1 = 0.
        double piv2 = -vv + uv * uv / uu;
        if (std::fabs(piv2) < ZERO_LEN) {
            singular = true;
        } else {
            t = (-vr + uv / uu * ur) / piv2;
            s = (-ur + uv * t) / uu;
        }
    }
    const double lo = ZERO_LEN, hi = 0.999999999999999;
    // The solution holds for endless lines, so it counts only if both parameters fall strictly
    // inside their segments. For (0,0,0)-(2,0,0) and (1,-1,3)-(1,1,3), s and t are both 0.5 and
    // the distance is 3.
    if (!singular && s > lo && s < hi && t > lo && t < hi) {
        double a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = p0[k] + s * u[k];
            b[k] = q0[k] + t * v[k];
        }
        return Distance(a, b);
    }
    // The closest pair lies on an edge of the parameter square: an end point against the other
    // segment. Taking the least of all four also covers parallel segments and the corners.
    double best = Vec_DistanceToSegment(p0, q0, q1);
    best = std::fmin(best, Vec_DistanceToSegment(p1, q0, q1));
    best = std::fmin(best, Vec_DistanceToSegment(q0, p0, p1));
    best = std::fmin(best, Vec_DistanceToSegment(q1, p0, p1));
    return best;
}

// Spans the plane with point 0, the first point that differs from it and the first later one not
// collinear with those two. If no such pair exists, as when all points lie on one line, the result
// is false. The normal is written only on success.
bool Vec_Coplanar(int32_t count, const double (*points)[3], double normal[3])
{
    if (count < 3) return false;
    auto differs = [](const double* a, const double* b) {
        return std::fabs(a[0] - b[0]) > ZERO_LEN || std::fabs(a[1] - b[1]) > ZERO_LEN ||
               std::fabs(a[2] - b[2]) > ZERO_LEN;
    };
    int32_t ip = -1, iq = -1;
    for (int32_t i = 1; i < count && ip < 0; ++i)
        if (differs(points[i], points[0])) ip = i;
    if (ip < 0) return false;
    for (int32_t i = ip + 1; i < count && iq < 0; ++i)
        if (differs(points[i], points[0]) && differs(points[i], points[ip]) &&
            !Vec_Collinear(points[0], points[ip], points[i]))
            iq = i;
    if (iq < 0) return false;
    double a[3], b[3], nrm[3];
    Sub(points[ip], points[0], a);
    Sub(points[iq], points[0], b);
    Cross(a, b, nrm);
    for (int32_t i = 1; i < count; ++i) {
        double d[3];
        Sub(points[i], points[0], d);
        // nrm is not unit, so the limit applies to the point's distance from the plane times the
        // length of nrm.
        if (std::fabs(Dot(d, nrm)) > PARALLEL) return false;
    }
    normal[0] = nrm[0];
    normal[1] = nrm[1];
    normal[2] = nrm[2];
    return true;
}

// A point is inside when it lies on the inner side of all four edges, judged against the normal at
// c1. The corners must follow the outline of a convex quad; either direction works because n turns
// with them. A point on an edge is outside, and height above a flat quad has no effect.
bool Vec_InsideQuad(const double point[3], const double c1[3], const double c2[3], const double c3[3],
                    const double c4[3])
{
    const double* c[5] = {c1, c2, c3, c4, c1};
    double e12[3], e14[3], n[3];
    Sub(c2, c1, e12);
    Sub(c4, c1, e14);
    Cross(e12, e14, n);
    for (int k = 0; k < 4; ++k) {
        double edge[3], to[3], x[3];
        Sub(c[k + 1], c[k], edge);
        Sub(point, c[k], to);
        Cross(edge, to, x);
        if (!(Dot(x, n) > 0.0)) return false;
    }
    return true;
}

bool Vec_Circumcenter(const double a[3], const double b[3], const double c[3], double out[3])
{
    double ba[3], ca[3], ab[3], cb[3], ac[3], bc[3];
    Sub(b, a, ba);
    Sub(c, a, ca);
    Sub(a, b, ab);
    Sub(c, b, cb);
    Sub(a, c, ac);
    Sub(b, c, bc);
    double d1 = Dot(ba, ca), d2 = Dot(ab, cb), d3 = Dot(ac, bc);
    double w1 = d2 * d3, w2 = d3 * d1, w3 = d1 * d2;
    double W = w1 + w2 + w3;
    if (!(W >= ZERO_LEN)) return false;
    // Weights the corners so that the result is equally far from all three; W is four times the
    // squared area, which is 0 for collinear points. For (0,0,0), (2,0,0), (0,2,0) the w values
    // are 16, 0, 0 and the centre is (32/32, 32/32, 0) = (1,1,0).
    for (int k = 0; k < 3; ++k) out[k] = ((w2 + w3) * a[k] + (w3 + w1) * b[k] + (w1 + w2) * c[k]) / (2.0 * W);
    return true;
}

void Vec_Perpendicular(const double v[3], double out[3])
{
    double u[3] = {v[0], v[1], v[2]};
    Normalize(u, true);
    auto nearOne = [](double c) { return std::fabs(std::fabs(c) - 1.0) <= PARALLEL; };
    if (nearOne(u[0])) {
        out[0] = 0, out[1] = 1, out[2] = 0;
    } else if (nearOne(u[1])) {
        out[0] = 1, out[1] = 0, out[2] = 0;
    } else if (nearOne(u[2])) {
        out[0] = 0, out[1] = 1, out[2] = 0;
    } else {
        static const double xAxis[3] = {1, 0, 0}, zAxis[3] = {0, 0, 1};
        // Vectors along the axes were handled above, so u cannot be parallel to the helper axis
        // and the cross product has a direction. A zero v gives a zero result.
        Cross(u, v[0] <= 0.9 ? xAxis : zAxis, out);
        Normalize(out, true);
    }
}

bool Vec_IntersectTwoPlanes(const double point1[3], const double normal1[3], const double point2[3],
                            const double normal2[3], double outPoint[3], double outDir[3])
{
    double u[3];
    Cross(normal1, normal2, u);
    Normalize(u, true);
    double det = Det(normal1, normal2, u);
    if (!(std::fabs(det) >= PARALLEL)) return false;
    // The line is pinned down by a third plane, square to it and through point2, so outPoint is
    // the point of the line nearest to point2.
    double d1 = Dot(point1, normal1), d2 = Dot(point2, normal2), d3 = Dot(point2, u);
    double c23[3], c31[3], c12[3];
    Cross(normal2, u, c23);
    Cross(u, normal1, c31);
    Cross(normal1, normal2, c12);
    for (int k = 0; k < 3; ++k) outPoint[k] = (d1 * c23[k] + d2 * c31[k] + d3 * c12[k]) / det;
    outDir[0] = u[0];
    outDir[1] = u[1];
    outDir[2] = u[2];
    return true;
}

bool Vec_IntersectThreePlanes(const double point1[3], double normal1[3], const double point2[3], double normal2[3],
                              const double point3[3], double normal3[3], double out[3])
{
    // With unit normals the determinant depends only on the directions, so the limit below rejects
    // planes without a single common point whatever lengths were passed in.
    Normalize(normal1, true);
    Normalize(normal2, true);
    Normalize(normal3, true);
    double det = Det(normal1, normal2, normal3);
    if (!(std::fabs(det) >= PARALLEL)) return false;
    double d1 = Dot(point1, normal1), d2 = Dot(point2, normal2), d3 = Dot(point3, normal3);
    double c23[3], c31[3], c12[3];
    Cross(normal2, normal3, c23);
    Cross(normal3, normal1, c31);
    Cross(normal1, normal2, c12);
    // Cramer's rule in vector form. For the planes x = 1, y = 2 and z = 3 the determinant is 1 and
    // the sum is 1·(1,0,0) + 2·(0,1,0) + 3·(0,0,1) = (1,2,3).
    for (int k = 0; k < 3; ++k) out[k] = (d1 * c23[k] + d2 * c31[k] + d3 * c12[k]) / det;
    return true;
}
