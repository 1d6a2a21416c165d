// Recognising a B-spline surface that is a surface of revolution: its boundary iso curves are
// circular arcs about one axis, and the centres of circles across the surface line up along it;
// the surface is then replaced by its profile spun about the axis.
#include <algorithm>
#include <cmath>

#include "core/util/vec_math.h"
#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_measure.h"

namespace {

constexpr double PS_PARALLEL = 0.001;  // |a x b| below this: parallel directions
constexpr double PS_IN_LINE = 0.001;   // 1 - |cos| above this: centres off the line

void Sub(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
double Len(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
bool Unit(double v[3])
{
    const double n = Len(v);
    if (!(n > 0.0) || !std::isfinite(n)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= n;
    return true;
}
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Cross(const double a[3], const double b[3], double out[3])
{
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    for (int i = 0; i < 3; ++i) out[i] = c[i];
}

// The four boundary iso curves, made on first need and deleted with the set.
struct Isos {
    int32_t surface = 0;
    double box[4] = {0, 0, 0, 0};     // u low, v low, u high, v high
    int32_t curve[4] = {0, 0, 0, 0};  // U0, U1, V0, V1
    ~Isos()
    {
        for (int32_t c : curve)
            if (c != 0) Occ_Delete(c);
    }
    int32_t Get(int k)
    {
        if (curve[k] == 0) {
            const bool constantU = k < 2;
            const double value = constantU ? (k == 0 ? box[0] : box[2]) : (k == 2 ? box[1] : box[3]);
            if (Occ_FaceIsoCurve(surface, constantU, value, &curve[k]) != OCC_OK) curve[k] = 0;
        }
        return curve[k];
    }
};

bool At(int32_t curve, double t, double p[3]) { return Occ_CurveEval(curve, t, p) == OCC_OK; }

}  // namespace

bool Ps_CurveIsArc(int32_t curve)
{
    double t0 = 0, t1 = 0;
    if (Occ_CurveInterval(curve, &t0, &t1) != OCC_OK) return false;
    const double d = t1 - t0, a = t0 + 0.05 * d, b = t1 - 0.05 * d;
    double p[10][3];
    for (int i = 0; i < 10; ++i)
        if (!At(curve, a + i * (b - a) / 9, p[i])) return false;
    double c0[3], ci[3], length = 0;
    if (!Vec_Circumcenter(p[0], p[1], p[2], c0)) return false;
    if (!Occ_CurveLength(curve, 0.0, 1.0, &length)) return false;
    const double tol = std::max(0.01 * length, 1e-8);
    for (int i = 1; i <= 6; ++i) {
        if (!Vec_Circumcenter(p[i], p[i + 1], p[i + 2], ci)) return false;
        double d3[3];
        Sub(ci, c0, d3);
        if (Len(d3) > tol) return false;
    }
    return true;
}

bool Ps_ArcFrame(int32_t curve, double centre[3], double start[3], double end[3], double axis[3])
{
    double t0 = 0, t1 = 0;
    if (Occ_CurveInterval(curve, &t0, &t1) != OCC_OK) return false;
    const double d = t1 - t0, a = t0 + 0.05 * d, b = t1 - 0.05 * d, m = (a + b) / 2;
    double pa[3], pm[3], pb[3], ra[3], rm[3];
    if (!At(curve, a, pa) || !At(curve, m, pm) || !At(curve, b, pb)) return false;
    if (!Vec_Circumcenter(pa, pm, pb, centre)) return false;
    Sub(pa, centre, ra);
    Sub(pm, centre, rm);
    Cross(ra, rm, axis);
    if (!Unit(axis)) return false;
    return At(curve, t0, start) && At(curve, t1, end);
}

bool Ps_DirectionsParallel(double a[3], double b[3])
{
    if (!Unit(a) || !Unit(b)) return false;
    double c[3];
    Cross(a, b, c);
    return Len(c) < PS_PARALLEL;
}

namespace {

// Circle centres of rows across one direction line up along the other. acrossU: the circles run
// across u and their rows step along v.
bool CentresInLine(int32_t surface, const double box[4], bool acrossU)
{
    const double du = 0.9 * (box[2] - box[0]), dv = 0.9 * (box[3] - box[1]);
    const double across0 = acrossU ? box[0] : box[1], along0 = acrossU ? box[1] : box[0];
    const double dAcross = acrossU ? du : dv, dAlong = acrossU ? dv : du;
    double k[10][3];
    for (int r = 0; r <= 9; ++r) {
        const double along = along0 + (r / 9.0) * dAlong;
        double p[3][3];
        for (int c = 0; c < 3; ++c) {
            double across = across0 + (c / 2.0) * dAcross;
            if (c == 0) across += (r / 50.0) * dAcross;
            if (c == 2) across -= (r / 50.0) * dAcross;
            const double u = acrossU ? across : along, v = acrossU ? along : across;
            if (Occ_SurfaceEval(surface, u, v, p[c]) != OCC_OK) return false;
        }
        if (!Vec_Circumcenter(p[0], p[1], p[2], k[r])) return false;
    }
    double axis[3];
    Sub(k[9], k[0], axis);
    if (!Unit(axis)) return false;
    for (int r = 0; r <= 8; ++r) {
        double d[3];
        Sub(k[r + 1], k[r], d);
        if (!Unit(d) || 1 - std::fabs(Dot(axis, d)) > PS_IN_LINE) return false;
    }
    double a[3], b[3];
    Sub(k[9], k[8], a);
    Sub(k[1], k[0], b);
    return Unit(a) && Unit(b) && 1 - std::fabs(Dot(a, b)) <= PS_IN_LINE;
}

}  // namespace

bool Ps_CircleCentresInLineV(int32_t surface)
{
    double box[4];
    return Occ_SurfaceBox(surface, box) == OCC_OK && CentresInLine(surface, box, true);
}
bool Ps_CircleCentresInLineU(int32_t surface)
{
    double box[4];
    return Occ_SurfaceBox(surface, box) == OCC_OK && CentresInLine(surface, box, false);
}

bool Ps_LineProfileEnds(int32_t curve, double first[3], double second[3])
{
    OccBCurveOut c;
    if (Occ_CurveToNurbs(curve, 1 << 20, 0, &c) != OCC_OK || c.poles != 2) return false;
    const int dim = c.rational ? 4 : 3;
    for (int i = 0; i < 3; ++i) {
        first[i] = c.vertices[i] / (c.rational ? c.vertices[3] : 1.0);
        second[i] = c.vertices[dim + i] / (c.rational ? c.vertices[dim + 3] : 1.0);
    }
    return true;
}

// Both ends move out by 0.05 L along the line's unnormalised direction (0.05 L^2 each).
void Ps_LengthenLineProfile(int32_t* curve)
{
    double s[3], e[3], d[3];
    if (!Ps_LineProfileEnds(*curve, s, e)) return;
    Sub(e, s, d);
    const double l = Len(d);
    if (l < 1e-8) return;
    double s2[3], e2[3];
    for (int i = 0; i < 3; ++i) s2[i] = s[i] - 0.05 * l * d[i], e2[i] = e[i] + 0.05 * l * d[i];
    int32_t longer = 0;
    if (Occ_MakeLineBCurve(s2, e2, &longer) != OCC_OK) return;
    Occ_Delete(*curve);
    *curve = longer;
}

PARA_EXPORT bool Solid_ConvertBSurfToRevolvedBSurf(int32_t* surface, double box[4], uint8_t* fullTurn)
{
    if (surface == nullptr || box == nullptr || fullTurn == nullptr || Occ_Class(*surface) != OCC_CLASS_SURFACE)
        return false;
    Isos iso;
    iso.surface = *surface;
    if (Occ_SurfaceBox(*surface, iso.box) != OCC_OK) return false;
    // The arcs of a pair of opposite boundary curves about one axis through both centres.
    double c[3], n[3], theta[2] = {0, 0};
    auto pair = [&](int k0, int k1) {
        const int32_t a = iso.Get(k0), b = iso.Get(k1);
        if (a == 0 || b == 0 || !Ps_CurveIsArc(a) || !Ps_CurveIsArc(b)) return false;
        double s0[3], e0[3], c1[3], s1[3], e1[3], n1[3];
        if (!Ps_ArcFrame(a, c, s0, e0, n) || !Ps_ArcFrame(b, c1, s1, e1, n1)) return false;
        double na[3] = {n[0], n[1], n[2]}, nb[3] = {n1[0], n1[1], n1[2]}, dc[3];
        if (!Ps_DirectionsParallel(na, nb)) return false;
        Sub(c1, c, dc);
        double nc[3] = {n[0], n[1], n[2]};
        if (!Ps_DirectionsParallel(nc, dc)) return false;
        auto sweep = [](const double cc[3], const double s[3], const double e[3], const double axis[3]) {
            double d[3], rs[3], re[3];
            Sub(e, s, d);
            if (Len(d) < 1e-8) return 360.0;
            Sub(s, cc, rs);
            Sub(e, cc, re);
            Unit(rs);
            Unit(re);
            return Vec_SignedAngleAbout(rs, re, axis);
        };
        theta[0] = sweep(c, s0, e0, n);
        theta[1] = sweep(c1, s1, e1, n1);
        return true;
    };
    bool alongU = false;  // the arcs run along u (the v-iso curves are the circles)
    if (pair(0, 1)) {
        alongU = false;
    } else if (pair(2, 3)) {
        alongU = true;
    } else {
        return false;
    }
    if (!(alongU ? Ps_CircleCentresInLineV(*surface) : Ps_CircleCentresInLineU(*surface))) return false;
    for (double& t : theta)
        if (t < 0) t += 360.0;
    const double angle = std::max(theta[0], theta[1]);
    const bool full = std::fabs(angle - 360.0) < 1e-8;
    // The profile: a copy of the boundary curve across the arcs, a line along the axis lengthened.
    int32_t profile = 0;
    double t0 = 0, t1 = 0;
    const int32_t across = iso.Get(alongU ? 0 : 2);
    if (across == 0 || Occ_CurveInterval(across, &t0, &t1) != OCC_OK ||
        Occ_CurveToBCurve(across, t0, t1, &profile) != OCC_OK)
        return false;
    double s[3], e[3];
    if (Ps_LineProfileEnds(profile, s, e)) {
        double d[3], axis[3] = {n[0], n[1], n[2]};
        Sub(e, s, d);
        if (Ps_DirectionsParallel(d, axis)) Ps_LengthenLineProfile(&profile);
    }
    int32_t spun = 0;
    const bool made =
        Occ_MakeSpunSurface(profile, c, n, &spun) == OCC_OK && Occ_CurveInterval(profile, &t0, &t1) == OCC_OK;
    Occ_Delete(profile);
    if (!made) {
        if (spun != 0) Occ_Delete(spun);
        return false;
    }
    // The kit's spun surface takes the angle as u and the profile's parameter as v.
    Occ_Delete(*surface);
    *surface = spun;
    box[0] = 0.0;
    box[1] = t0;
    box[2] = angle * 0.017453292519943295;
    box[3] = t1;
    if (full) *fullTurn = 1;
    return true;
}
