// Mid-surface sheets between opposite faces of thin walls, the opposite-face search and the
// mid-sheet test, over the geometry library layer's ray picks. Everything here is measured in kernel units
// and converted with the body's scale factor only where the model sees it.
#include "engines/common/solid_midsurf.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engines/common/solid_io.h"
#include "engines/common/solid_midsurf_fit.h"
#include "engines/common/solid_prims.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"
#include "platform/occ/occ_measure.h"

namespace {

const double PI = std::acos(-1.0);
constexpr double FAR_AWAY = 9.99e30;

double DotProduct(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void CrossInto(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
bool Unit(double v[3])
{
    const double len = std::sqrt(DotProduct(v, v));
    if (!(len > 1e-14) || !std::isfinite(len)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= len;
    return true;
}
double Dist(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(DotProduct(d, d));
}
// Every component within tol.
bool Near3(const double a[3], const double b[3], double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}
bool SameOrOpposite(const double a[3], const double b[3], double tol)
{
    const double nb[3] = {-b[0], -b[1], -b[2]};
    return Near3(a, b, tol) || Near3(a, nb, tol);
}
// Foot of p on the line through o along unit d.
void Foot(const double p[3], const double o[3], const double d[3], double out[3])
{
    const double w[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double t = DotProduct(w, d);
    for (int k = 0; k < 3; ++k) out[k] = o[k] + t * d[k];
}
void AnyPerpendicular(const double n[3], double out[3])
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    CrossInto(n, std::fabs(n[0]) < 0.9 ? x : y, out);
    Unit(out);
}

int32_t IdOf(int32_t handle)
{
    int32_t id = -1;
    return Occ_AttrGetInt(handle, OCC_ATTR_ID, &id) ? id : -1;
}

// The inset n x n parameter grid of a face: the box pulled in by a twentieth at the low ends, then
// by a twentieth of the narrowed span at the high ends; the high bounds are never sampled. visit
// gets the pairs inside the face and stops the walk by answering true. False without a box.
bool InsetGrid(int32_t face, int n, const std::function<bool(double, double)>& visit)
{
    double box[4];
    if (!Occ_FaceUVBox(face, box)) return false;
    const double uLo = box[0] + 0.05 * (box[1] - box[0]), vLo = box[2] + 0.05 * (box[3] - box[2]);
    const double uHi = box[1] - 0.05 * (box[1] - uLo), vHi = box[3] - 0.05 * (box[3] - vLo);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = uLo + (static_cast<double>(i) / n) * (uHi - uLo);
            const double v = vLo + (static_cast<double>(j) / n) * (vHi - vLo);
            if (Occ_FaceContains(face, u, v) && visit(u, v)) return true;
        }
    return true;
}

// The first point of the face's 10 x 10 inset grid inside it (kernel units).
bool InteriorPoint(int32_t face, double p[3])
{
    bool found = false;
    InsetGrid(face, 10, [&](double u, double v) {
        found = Occ_FaceEval(face, u, v, p, nullptr, nullptr);
        return found;
    });
    return found;
}

// The face's point and its unit normal turned into the material (the face's normal points out).
bool InwardRay(int32_t face, double u, double v, double p[3], double d[3])
{
    double n[3];
    if (!Occ_FaceEval(face, u, v, p, nullptr, nullptr) || !Occ_FaceNormal(face, u, v, n)) return false;
    for (int k = 0; k < 3; ++k) d[k] = -n[k];
    return Unit(d);
}

// The nearest face a ray meets when no other face is met at the same distance; 0 otherwise.
int32_t FirstHit(int32_t body, const double p[3], const double d[3], double t0, double t1, double hit[3])
{
    std::vector<OccRayHit> hits;
    if (Occ_RayPick(body, p, d, t0, t1, &hits) != OCC_OK || hits.empty()) return 0;
    if (hits.size() > 1 && std::fabs(hits[1].t - hits[0].t) <= 1e-9) return 0;
    for (int k = 0; k < 3; ++k) hit[k] = hits[0].xyz[k];
    return hits[0].face;
}

double FaceArea(int32_t face)
{
    OccMassProps m;
    return Occ_MassProps(face, 2, &m) ? m.amount : 0.0;
}

// ---------------------------------------------------------------- sheet builders

// A square of side the body box's diagonal on the plane midway between two planes (their
// bisector when they meet), centred on the box centre's projection.
int32_t MidPlaneSheet(int32_t body, const double pA[3], const double nA[3], const double pB[3], double nB[3])
{
    if (DotProduct(nA, nB) < 0)
        for (int k = 0; k < 3; ++k) nB[k] = -nB[k];
    double s[3] = {nA[0] + nB[0], nA[1] + nB[1], nA[2] + nB[2]};
    double box[6];
    if (!Unit(s) || !Occ_Box(body, box)) return 0;
    const double lo[3] = {box[0], box[1], box[2]}, hi[3] = {box[3], box[4], box[5]};
    const double diag = Dist(lo, hi);
    const double o[3] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
    double m[3];
    if (SameOrOpposite(nA, nB, 1e-8)) {
        double w[3] = {o[0] - pA[0], o[1] - pA[1], o[2] - pA[2]};
        double o1[3], q[3];
        double t = DotProduct(w, nA);
        for (int k = 0; k < 3; ++k) o1[k] = o[k] - t * nA[k];
        for (int k = 0; k < 3; ++k) w[k] = o1[k] - pB[k];
        t = DotProduct(w, nA);
        for (int k = 0; k < 3; ++k) q[k] = o1[k] - t * nA[k];
        for (int k = 0; k < 3; ++k) m[k] = 0.5 * (o1[k] + q[k]);
    } else {
        // A point x on both planes, then the box centre projected on the bisector through it.
        double e[3], c1[3], c2[3];
        CrossInto(nA, nB, e);
        const double ee = DotProduct(e, e);
        if (!(ee > 1e-16)) return 0;
        CrossInto(nB, e, c1);
        CrossInto(e, nA, c2);
        const double dA = DotProduct(nA, pA), dB = DotProduct(nB, pB);
        double x[3];
        for (int k = 0; k < 3; ++k) x[k] = (dA * c1[k] + dB * c2[k]) / ee;
        const double w[3] = {o[0] - x[0], o[1] - x[1], o[2] - x[2]};
        const double t = DotProduct(w, s);
        for (int k = 0; k < 3; ++k) m[k] = o[k] - t * s[k];
    }
    double ref[3];
    AnyPerpendicular(s, ref);
    int32_t sheet = 0;
    if (diag <= 0 || Occ_MakeRectangleSheet(m, s, ref, diag, diag, &sheet) != OCC_OK) return 0;
    return sheet;
}

// Angle of p about the axis (g, d) from ref, in (-pi, pi], and its axial position from g.
void AxialAngle(const double p[3], const double g[3], const double d[3], const double ref[3], double* z, double* angle)
{
    const double w[3] = {p[0] - g[0], p[1] - g[1], p[2] - g[2]};
    *z = DotProduct(w, d);
    double side[3];
    CrossInto(d, ref, side);
    *angle = std::atan2(DotProduct(w, side), DotProduct(w, ref));
}

// The axial and angular extent of faces about the axis (g, d) with the angle measured from ref.
bool Extent(const int32_t* faces, int n, const double g[3], const double d[3], const double ref[3], double* zLo,
            double* zHi, double* aLo, double* aHi)
{
    *zLo = *aLo = FAR_AWAY;
    *zHi = *aHi = -FAR_AWAY;
    for (int f = 0; f < n; ++f) {
        double box[4];
        if (!Occ_FaceUVBox(faces[f], box)) return false;
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const double u = box[0] + i * (box[1] - box[0]) / 10, v = box[2] + j * (box[3] - box[2]) / 10;
                double p[3], z, a;
                if (!Occ_FaceEval(faces[f], u, v, p, nullptr, nullptr)) return false;
                AxialAngle(p, g, d, ref, &z, &a);
                *zLo = std::fmin(*zLo, z), *zHi = std::fmax(*zHi, z);
                *aLo = std::fmin(*aLo, a), *aHi = std::fmax(*aHi, a);
            }
    }
    // A face that goes round the axis takes the whole turn.
    if (*aHi - *aLo > 1.9 * PI) *aLo = -PI, *aHi = PI;
    return *zHi > *zLo && *aHi > *aLo;
}

// The sheet of a surface of revolution about (g, d) whose radius is rLo at axial position zLo and
// rHi at zHi (a cylinder when they agree), over the faces' angular range; the axial range reaches
// a tenth beyond the faces' at each end.
int32_t MidRevolvedSheet(int32_t a, int32_t b, const double g[3], const double d[3], double zLo, double zHi, double rLo,
                         double rHi)
{
    double pa[3], ref[3];
    if (!InteriorPoint(a, pa)) return 0;
    double foot[3];
    Foot(pa, g, d, foot);
    for (int k = 0; k < 3; ++k) ref[k] = pa[k] - foot[k];
    if (!Unit(ref)) return 0;
    const int32_t faces[2] = {a, b};
    double fzLo, fzHi, aLo, aHi;
    if (!Extent(faces, 2, g, d, ref, &fzLo, &fzHi, &aLo, &aHi)) return 0;
    const double slope = (rHi - rLo) / (zHi - zLo);
    const double margin = 0.1 * (fzHi - fzLo);
    double z0 = fzLo - margin, z1 = fzHi + margin;
    auto radiusAt = [&](double z) { return rLo + slope * (z - zLo); };
    int32_t surface = 0, sheet = 0;
    double base[3], axis[3] = {d[0], d[1], d[2]};
    // The surface's angle starts at the faces' first angle (its range starts at 0): seen along a
    // reversed axis that is the faces' last angle.
    const double turn = slope < -1e-9 ? aHi : aLo;
    double side[3], start[3];
    CrossInto(d, ref, side);
    for (int k = 0; k < 3; ++k) start[k] = std::cos(turn) * ref[k] + std::sin(turn) * side[k];
    double box[4] = {0, 0, aHi - aLo, 0};
    if (std::fabs(slope) <= 1e-9) {
        for (int k = 0; k < 3; ++k) base[k] = g[k] + z0 * d[k];
        if (Occ_MakeCylinderSurface(base, axis, start, radiusAt(z0), &surface) != OCC_OK) return 0;
        box[3] = z1 - z0;
    } else {
        // The cone grows along its axis from the narrow end.
        if (slope < 0) {
            for (double& c : axis) c = -c;
            std::swap(z0, z1);
        }
        if (!(radiusAt(z0) > 0) || !(radiusAt(z1) > 0)) return 0;
        for (int k = 0; k < 3; ++k) base[k] = g[k] + z0 * d[k];
        const double half = std::atan(std::fabs(slope));
        if (Occ_MakeConeSurface(base, axis, start, radiusAt(z0), half, &surface) != OCC_OK) return 0;
        // The kit measures the cone's v along its generatrix.
        box[3] = std::fabs(z1 - z0) / std::cos(half);
    }
    const int32_t rc = Occ_SurfaceSheet(surface, box, &sheet);
    Occ_Delete(surface);
    return rc == OCC_OK ? sheet : 0;
}

// ---------------------------------------------------------------- the cases

struct Made {
    int32_t sheet = 0;
    double thick = 0.0;    // kernel units, 0 when not measured
    bool refused = false;  // the pair does not face: no further case is tried
};

Made PlanePair(int32_t body, int32_t a, int32_t b)
{
    Made m;
    double nA[3], nB[3], pA[3], pB[3];
    if (!Occ_FacePlanar(a, nA) || !Occ_FacePlanar(b, nB)) return m;
    if (!InteriorPoint(a, pA) || !InteriorPoint(b, pB)) return m;
    // The two sides of a wall face away from each other, B behind A.
    const double w[3] = {pB[0] - pA[0], pB[1] - pA[1], pB[2] - pA[2]};
    if (!(DotProduct(nA, nB) < 0) || !(DotProduct(w, nA) < 0) || !(DotProduct(w, nB) > 0)) {
        m.refused = true;
        return m;
    }
    m.sheet = MidPlaneSheet(body, pA, nA, pB, nB);
    if (m.sheet != 0 && SameOrOpposite(nA, nB, 1e-8)) m.thick = std::fabs(DotProduct(w, nA));
    return m;
}

bool Coaxial(const double pA[3], const double dA[3], const double pB[3], const double dB[3], double dirTol)
{
    if (!SameOrOpposite(dA, dB, dirTol)) return false;
    double foot[3];
    Foot(pB, pA, dA, foot);
    return Dist(foot, pB) < 0.005;
}

Made CylinderPair(int32_t a, int32_t b)
{
    Made m;
    double pA[3], dA[3], rA, pB[3], dB[3], rB;
    if (!Ps_FitCylinderToFace(a, pA, dA, &rA) || !Ps_FitCylinderToFace(b, pB, dB, &rB)) return m;
    if (!Coaxial(pA, dA, pB, dB, 0.005) || std::fabs(rA - rB) <= 1e-9) return m;
    const double rm = 0.5 * (rA + rB);
    m.sheet = MidRevolvedSheet(a, b, pA, dA, 0.0, 1.0, rm, rm);
    if (m.sheet != 0) m.thick = std::fabs(rA - rB);
    return m;
}

// Radius of a fitted cone at axial position z along the unit axis d through g.
double ConeRadius(const double p[3], const double dc[3], double r, double half, const double g[3], const double d[3],
                  double z)
{
    const double w[3] = {p[0] - g[0], p[1] - g[1], p[2] - g[2]};
    const double zp = DotProduct(w, d);
    const double grow = DotProduct(dc, d) > 0 ? 1.0 : -1.0;  // the cone widens along d or against it
    return r + grow * std::tan(half) * (z - zp);
}

Made ConePair(int32_t a, int32_t b)
{
    Made m;
    double pA[3], dA[3], rA, hA, pB[3], dB[3], rB, hB;
    if (!Ps_FitConeToFace(a, pA, dA, &rA, &hA) || !Ps_FitConeToFace(b, pB, dB, &rB, &hB)) return m;
    if (!Coaxial(pA, dA, pB, dB, 0.05)) return m;
    // The mid surface's radius is the mean of the two radii at every axial position.
    const double z0 = -1.0, z1 = 1.0;
    auto mean = [&](double z) {
        return 0.5 * (ConeRadius(pA, dA, rA, hA, pA, dA, z) + ConeRadius(pB, dB, rB, hB, pA, dA, z));
    };
    m.sheet = MidRevolvedSheet(a, b, pA, dA, z0, z1, mean(z0), mean(z1));
    // The wall is measured across, by rays.
    double half = 0;
    if (m.sheet != 0 && SolidMid_MeasureHalfThickness(a, b, &half)) m.thick = 2 * half;
    return m;
}

Made OffsetPair(int32_t a, int32_t b)
{
    Made m;
    double half = 0;
    if (!SolidMid_MeasureHalfThickness(a, b, &half) || !(half > 0)) return m;
    int32_t sa = 0, sb = 0;
    if (Occ_OffsetFace(a, -half, &sa) != OCC_OK) sa = 0;
    if (Occ_OffsetFace(b, -half, &sb) != OCC_OK) sb = 0;
    auto area = [](int32_t sheet) {
        std::vector<int32_t> faces;
        Occ_Parts(sheet, OCC_CLASS_FACE, &faces);
        return faces.empty() ? 0.0 : FaceArea(faces[0]);
    };
    if (sa != 0 && sb != 0) {
        const bool keepA = area(sa) >= area(sb);
        Occ_Delete(keepA ? sb : sa);
        m.sheet = keepA ? sa : sb;
    } else {
        m.sheet = sa != 0 ? sa : sb;
    }
    if (m.sheet != 0) {
        Occ_AttrStrip(m.sheet, OCC_ATTR_ID);
        m.thick = 2 * half;
    }
    return m;
}

// The piece of the sheet inside the solid (the one nearest face a's interior point when the
// solid cuts it into several); 0 when the cut fails. The sheet itself goes in every case.
int32_t TrimToSolid(int32_t sheet, int32_t body, int32_t a)
{
    int32_t copy = 0, cut = 0;
    if (Occ_Copy(body, &copy) != OCC_OK) {
        Occ_Delete(sheet);
        return 0;
    }
    Occ_AttrStrip(copy, OCC_ATTR_ID);
    const int32_t rc = Occ_Boolean(sheet, copy, OCC_BOOL_INTERSECT, 0.0, &cut);
    Occ_Delete(copy);
    Occ_Delete(sheet);
    if (rc != OCC_OK || cut == 0) return 0;
    std::vector<int32_t> pieces;
    if (Occ_Lumps(cut, &pieces) != OCC_OK || pieces.empty()) return cut;
    Occ_Delete(cut);
    double p[3];
    int32_t best = 0;
    double bestDist = FAR_AWAY;
    if (InteriorPoint(a, p)) {
        for (int32_t piece : pieces) {
            std::vector<int32_t> faces;
            double uv[2], q[3];
            if (Occ_Parts(piece, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) continue;
            if (!Occ_SurfaceProject(faces[0], p, uv) || !Occ_FaceEval(faces[0], uv[0], uv[1], q, nullptr, nullptr))
                continue;
            const double dd = Dist(p, q);
            if (dd < bestDist) bestDist = dd, best = piece;
        }
    }
    for (int32_t piece : pieces)
        if (piece != best) Occ_Delete(piece);
    return best;
}

}  // namespace

bool SolidMid_MeasureHalfThickness(int32_t a, int32_t b, double* half)
{
    const int32_t s = FaceArea(b) < FaceArea(a) ? b : a, o = s == a ? b : a;
    const int32_t body = Occ_OwningBody(s);
    if (body == 0) return false;
    int counted = 0;
    double d = 0;
    bool spread = false;
    InsetGrid(s, 5, [&](double u, double v) {
        double p[3], dir[3], hit[3];
        if (!InwardRay(s, u, v, p, dir)) return false;
        // The ray is turned into the material; the solid itself is never turned inside out.
        if (FirstHit(body, p, dir, 1e-6, -1.0, hit) != o) return false;
        const double e = Dist(p, hit);
        if (counted++ == 0) {
            d = e;
        } else if (std::fabs(d - e) / e > 0.025) {
            spread = true;
            return true;
        } else {
            d = 0.5 * (d + e);
        }
        return false;
    });
    if (spread || counted < 10) return false;
    *half = 0.5 * d;
    return true;
}

bool SolidMid_CreateMidFace(const SolidMidRules& r, int32_t a, int32_t b, bool inSolid)
{
    if (a == b || Occ_Class(a) != OCC_CLASS_FACE || Occ_Class(b) != OCC_CLASS_FACE) return false;
    const int32_t body = Occ_OwningBody(a);
    if (body == 0 || Occ_OwningBody(b) != body || Occ_BodyType(body) != OCC_BODY_SOLID) return false;
    const double s = SolidPrims_ScaleOf(a);
    const int32_t idA = IdOf(a), idB = IdOf(b);

    Made m = PlanePair(body, a, b);
    if (m.refused) return false;
    if (m.sheet == 0) m = CylinderPair(a, b);
    if (m.sheet == 0) m = ConePair(a, b);
    if (m.sheet == 0) m = OffsetPair(a, b);
    if (m.sheet == 0) return false;

    int32_t sheet = m.sheet;
    if (inSolid) {
        sheet = TrimToSolid(sheet, body, a);
        if (sheet == 0) return false;
    }
    int32_t split = 0, warnings = 0;
    if (Occ_HasSeams(sheet) && Occ_SplitClosedFaces(sheet, &split, &warnings) == OCC_OK) Occ_Adopt(sheet, split);
    Occ_AttrSetReal(sheet, OCC_ATTR_SC, s, true);
    Occ_AttrSetInt(sheet, OCC_ATTR_F1, idA, false);
    Occ_AttrSetInt(sheet, OCC_ATTR_F2, idB, false);
    if (m.thick > 0 && (inSolid || !r.thickOnlyInSolid)) Occ_AttrSetReal(sheet, OCC_ATTR_TH, m.thick * s, true);
    if (!SolidPrims_Report(sheet, r.title)) {
        Occ_Delete(sheet);
        return false;
    }
    return true;
}

int32_t SolidMid_FindOppositeFace(const SolidMidRules& r, int32_t face, double thickness)
{
    if (Occ_Class(face) != OCC_CLASS_FACE || !std::isfinite(thickness) || !(thickness > 0)) return 0;
    const int32_t body = Occ_OwningBody(face);
    if (body == 0) return 0;
    const double s = SolidPrims_ScaleOf(face);
    const double tk = s == 1.0 ? thickness : thickness / s;
    std::vector<int32_t> faces;
    if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK) return 0;
    std::vector<PsTallyEntry> table(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) table[i] = {faces[i], 0, FAR_AWAY, -FAR_AWAY};
    const bool grid = InsetGrid(face, 10, [&](double u, double v) {
        double p[3], d[3], hit[3];
        if (!InwardRay(face, u, v, p, d)) return false;
        const int32_t j =
            r.oppositeRayBounded ? FirstHit(body, p, d, tk / 10, 2 * tk, hit) : FirstHit(body, p, d, 1e-4, -1.0, hit);
        if (j != 0) Ps_TallyByKey(table.data(), static_cast<int32_t>(table.size()), j, Dist(p, hit));
        return false;
    });
    if (!grid) return 0;
    int32_t best = 0, chosen = 0;
    for (const PsTallyEntry& e : table)
        if (e.count > best && e.largest < tk) best = e.count, chosen = e.key;
    return chosen == 0 ? 0 : IdOf(chosen);
}

bool SolidMid_IsFaceMidSheet(const SolidMidRules& r, int32_t face)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    const int32_t sheetBody = Occ_OwningBody(face);
    int32_t id[2] = {-1, -1};
    if (sheetBody == 0 || !Occ_AttrGetInt(sheetBody, OCC_ATTR_F1, &id[0]) ||
        !Occ_AttrGetInt(sheetBody, OCC_ATTR_F2, &id[1]))
        return false;
    const SolidRecordCallback record = Solid_Registration().record;
    if (record == nullptr) return false;
    int32_t src[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        if (id[k] < 0 || !record(SOLID_OP_QUERY, SOLID_KIND_SURFACE, id[k], SOLID_MODEL_SET, &src[k], nullptr) ||
            Occ_Class(src[k]) != OCC_CLASS_FACE)
            return false;
    const int32_t body = Occ_OwningBody(src[0]);
    if (body == 0) return false;
    // Each source described: planar (normal) or cylindrical (axis and radius).
    struct Source {
        bool planar = false, round = false;
        double n[3], p[3], d[3], r = 0;
    } desc[2];
    for (int k = 0; k < 2; ++k) {
        double uv[4];
        if (Occ_FacePlanar(src[k], desc[k].n) && Occ_FaceUVBox(src[k], uv) &&
            Occ_FaceEval(src[k], uv[0], uv[2], desc[k].p, nullptr, nullptr))
            desc[k].planar = true;
        else desc[k].round = Ps_FitCylinderToFace(src[k], desc[k].p, desc[k].d, &desc[k].r);
    }
    auto matches = [&](int k, int32_t j) {
        if (j == src[k]) return true;
        if (desc[0].planar && desc[1].planar) {
            double n[3], uv[4], q[3];
            if (!Occ_FacePlanar(j, n) || !SameOrOpposite(n, desc[k].n, 1e-8)) return false;
            if (!Occ_FaceUVBox(j, uv) || !Occ_FaceEval(j, uv[0], uv[2], q, nullptr, nullptr)) return false;
            const double w[3] = {q[0] - desc[k].p[0], q[1] - desc[k].p[1], q[2] - desc[k].p[2]};
            return std::fabs(DotProduct(w, desc[k].n)) <= 1e-8;
        }
        if (desc[0].round && desc[1].round) {
            double p[3], d[3], rr;
            if (!Ps_FitCylinderToFace(j, p, d, &rr)) return false;
            if (r.midSheetMeasures && std::fabs(rr - desc[k].r) > 1e-8) return false;
            return Coaxial(desc[k].p, desc[k].d, p, d, 1e-8);
        }
        return false;
    };
    bool found[2] = {false, false};
    double dist[2] = {0, 0};
    bool mid = false;
    InsetGrid(face, 5, [&](double u, double v) {
        double p[3], n[3];
        if (!Occ_FaceEval(face, u, v, p, nullptr, nullptr) || !Occ_FaceNormal(face, u, v, n)) return false;
        for (double sign : {1.0, -1.0}) {
            const double d[3] = {sign * n[0], sign * n[1], sign * n[2]};
            double hit[3];
            const int32_t j = FirstHit(body, p, d, 1e-4, -1.0, hit);
            if (j == 0) continue;
            for (int k = 0; k < 2; ++k)
                if (!found[k] && matches(k, j)) {
                    found[k] = true;
                    dist[k] = desc[0].round && desc[1].round && j != src[k] ? 0.0 : Dist(p, hit);
                }
            if (found[0] && found[1]) {
                if (!r.midSheetMeasures) return mid = true;
                if (dist[0] == 0.0 && dist[1] == 0.0) return mid = true;
                if (dist[0] > 0 && std::fabs(dist[0] - dist[1]) / dist[0] < 0.01) return mid = true;
            }
        }
        return false;
    });
    return mid;
}
