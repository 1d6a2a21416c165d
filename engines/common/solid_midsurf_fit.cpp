// Circle fits at stations along a face: the cylinder and cone recognisers of the mid-surface work.
#include "engines/common/solid_midsurf_fit.h"

#include <cmath>

#include "core/util/vec_math.h"
#include "platform/occ/occ_eval.h"

namespace {

double DistanceBetween(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}
// Unit vector from a to b; false when they coincide.
bool UnitFromTo(const double a[3], const double b[3], double out[3])
{
    const double len = DistanceBetween(a, b);
    if (!(len > 1e-12)) return false;
    for (int k = 0; k < 3; ++k) out[k] = (b[k] - a[k]) / len;
    return true;
}
double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Ten circles at stations along one direction; swap puts the stations along v. stationDiv is the
// divisor of the station spacing, acrossDiv of the three points' spacing, shift of their drift.
// Answers 1 when all circles were made, 0 when a circle failed, -1 when a point did not evaluate.
int Circles(const SolidMidSampler& eval, const double box[4], bool swap, double stationDiv, double acrossDiv,
            double shiftDiv, double c[10][3], double r[10])
{
    const double sLo = swap ? box[2] : box[0], sSpan = 0.9 * (swap ? box[3] - box[2] : box[1] - box[0]);
    const double tLo = swap ? box[0] : box[2], tSpan = 0.9 * (swap ? box[1] - box[0] : box[3] - box[2]);
    for (int i = 0; i < 10; ++i) {
        const double s = sLo + (i / stationDiv) * sSpan;
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            double t = tLo + (k / acrossDiv) * tSpan;
            if (k == 0) t += (i / shiftDiv) * tSpan;
            if (k == 2) t -= (i / shiftDiv) * tSpan;
            const bool ok = swap ? eval(t, s, p[k]) : eval(s, t, p[k]);
            if (!ok) return -1;
        }
        if (!SolidMid_CircleOf(p[0], p[1], p[2], c[i], &r[i])) return 0;
    }
    return 1;
}

// Whether the centres first..last-1 step along the line from C_0 to C_9 within the tolerance.
bool Aligned(const double c[10][3], int segments, double axis[3])
{
    if (!UnitFromTo(c[0], c[9], axis)) return false;
    for (int i = 0; i < segments; ++i) {
        double e[3];
        if (!UnitFromTo(c[i], c[i + 1], e)) return false;
        if (1.0 - std::fabs(Dot3(axis, e)) > 0.001) return false;
    }
    return true;
}

// One cylinder pass: 1 fitted, 0 this pass failed, -1 the face is no cylinder at all.
int CylinderPass(const SolidMidSampler& eval, const double box[4], bool swap, double point[3], double dir[3],
                 double* radius)
{
    double c[10][3], r[10];
    const int made = Circles(eval, box, swap, 9.0, 2.0, 50.0, c, r);
    if (made <= 0) return made;
    double sum = 0, lo = r[0], hi = r[0];
    for (int i = 0; i < 10; ++i) sum += r[i], lo = std::fmin(lo, r[i]), hi = std::fmax(hi, r[i]);
    const double mean = sum / 10.0;
    if (!(mean > 0.0) || (hi - lo) / mean > 0.01) return 0;
    double axis[3];
    if (!Aligned(c, 9, axis)) return 0;
    double f[3], g[3];
    if (!UnitFromTo(c[8], c[9], f) || !UnitFromTo(c[0], c[1], g) || 1.0 - std::fabs(Dot3(f, g)) > 0.001) return -1;
    for (int k = 0; k < 3; ++k) point[k] = c[0][k], dir[k] = g[k];
    *radius = mean;
    return 1;
}

int ConePass(const SolidMidSampler& eval, const double box[4], bool swap, double point[3], double dir[3],
             double* radius, double* halfAngle)
{
    double c[10][3], r[10];
    const int made = Circles(eval, box, swap, 10.0, 3.0, 100.0, c, r);
    if (made <= 0) return made;
    double axis[3];
    // The first pass leaves the last segment untested; the second tests all nine.
    if (!Aligned(c, swap ? 9 : 8, axis)) return 0;
    double slope[9], mean = 0;
    for (int i = 0; i < 9; ++i) {
        const double step = DistanceBetween(c[i], c[i + 1]);
        if (!(step > 0.0)) return 0;
        slope[i] = (r[i + 1] - r[i]) / step;
        mean += slope[i] / 9.0;
    }
    if (std::fabs(mean) < 1e-8) {
        mean = 0.0;
    } else {
        for (double s : slope)
            if (std::fabs(s - mean) / std::fabs(mean) > 0.005) return 0;
    }
    const int start = mean < 0 ? 9 : 0, end = mean < 0 ? 0 : 9;
    if (!UnitFromTo(c[start], c[end], dir)) return 0;
    for (int k = 0; k < 3; ++k) point[k] = c[end][k];
    *radius = r[end];
    *halfAngle = std::atan(std::fabs(r[0] - r[9]) / DistanceBetween(c[0], c[9]));
    return 1;
}

bool FaceSampler(int32_t face, SolidMidSampler* eval, double box[4])
{
    if (!Occ_FaceUVBox(face, box)) return false;
    *eval = [face](double u, double v, double xyz[3]) { return Occ_FaceEval(face, u, v, xyz, nullptr, nullptr); };
    return true;
}

}  // namespace

bool SolidMid_CircleOf(const double a[3], const double b[3], const double c[3], double centre[3], double* radius)
{
    // Points closer to a line than this fraction of their spread make no circle.
    double ab[3], ac[3];
    for (int k = 0; k < 3; ++k) ab[k] = b[k] - a[k], ac[k] = c[k] - a[k];
    const double cr[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]};
    const double area2 = std::sqrt(Dot3(cr, cr)), spread = std::fmax(Dot3(ab, ab), Dot3(ac, ac));
    if (!(spread > 0.0) || area2 <= 1e-12 * spread) return false;
    if (!Vec_Circumcenter(a, b, c, centre)) return false;
    *radius = (DistanceBetween(centre, a) + DistanceBetween(centre, b) + DistanceBetween(centre, c)) / 3.0;
    return std::isfinite(*radius);
}

bool SolidMid_FitCylinder(const SolidMidSampler& eval, const double box[4], double point[3], double dir[3],
                          double* radius)
{
    for (bool swap : {false, true}) {
        const int pass = CylinderPass(eval, box, swap, point, dir, radius);
        if (pass != 0) return pass > 0;
    }
    return false;
}

bool SolidMid_FitCone(const SolidMidSampler& eval, const double box[4], double point[3], double dir[3], double* radius,
                      double* halfAngle)
{
    for (bool swap : {false, true}) {
        const int pass = ConePass(eval, box, swap, point, dir, radius, halfAngle);
        if (pass < 0) return false;
        if (pass > 0) return true;
    }
    return false;
}

bool Ps_FitCylinderToFace(int32_t face, double point[3], double dir[3], double* radius)
{
    SolidMidSampler eval;
    double box[4];
    return FaceSampler(face, &eval, box) && SolidMid_FitCylinder(eval, box, point, dir, radius);
}

bool Ps_FitConeToFace(int32_t face, double point[3], double dir[3], double* radius, double* halfAngle)
{
    SolidMidSampler eval;
    double box[4];
    return FaceSampler(face, &eval, box) && SolidMid_FitCone(eval, box, point, dir, radius, halfAngle);
}
