// This engine's sheet rules and the sheet entries only it builds: curves on surfaces, trimmed faces
// from a surface and boundary loops or by imprinting, the cone sheet, free surfaces of
// revolution, tabulated, cylindrical and toroidal surfaces, the point-grid sheet and a sheet swept
// into a solid.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engines/common/solid_sheets.h"
#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"

extern "C" int32_t Solid_SetScale(int32_t body, double scale);

extern const SolidSheetRules SOLID_ENGINE_SHEET_RULES = {
    /*extrudedTitle*/ "Extruded Surface",
    /*planeFromNormal*/ false,
    /*closedInHalves*/ true,
    /*sphereScaled*/ false,
    /*sphereEnclosed*/ false,
    /*imprintOnly*/ false};

namespace {

// The angle between two vectors; 0 or pi where rounding carries the cosine past 1.
double Angle(const double a[3], const double b[3])
{
    const double na = SolidSheet_Norm(a), nb = SolidSheet_Norm(b);
    if (!(na > 0.0) || !(nb > 0.0)) return 0.0;
    const double d = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
    if (d + 1e-8 > 1.0) return 0.0;
    if (d - 1e-8 < -1.0) return M_PI;
    return std::acos(d);
}

}  // namespace

PARA_EXPORT bool Solid_MakeTrimmedFace(const TrimmedFaceData* data, int32_t* body, int32_t* face, double tolerance)
{
    if (data == nullptr || body == nullptr || face == nullptr) return false;
    std::vector<int32_t> curves, loopOf;
    if (!SolidSheet_Loops(data->outerLoops, data->innerLoops, data->curveCount, data->curves, &curves, &loopOf))
        return false;
    int32_t sheet = 0;
    if (Kn_MakeBoundedSheet(data->surface, curves.data(), loopOf.data(), static_cast<int32_t>(curves.size()), tolerance,
                            &sheet) != KN_OK)
        return false;
    if (!Kn_Check(sheet)) {
        Kn_Delete(sheet);
        return false;
    }
    // A closed boundary curve gets a second vertex half-way round.
    std::vector<int32_t> edges, faces;
    if (Kn_Parts(sheet, KN_CLASS_EDGE, &edges) == KN_OK) SolidSheet_SplitRings(sheet, edges);
    if (Kn_Parts(sheet, KN_CLASS_FACE, &faces) != KN_OK || faces.size() != 1) {
        Kn_Delete(sheet);
        return false;
    }
    *body = sheet;
    *face = faces[0];
    return true;
}

PARA_EXPORT bool Solid_MakeConicalFace(double base[3], const double axis[3], double height, double basePoint[3],
                                       double topPoint[3], double baseRadius, double topRadius)
{
    if (!SolidSheet_Finite(base, 3) || !SolidSheet_Finite(axis, 3) || !SolidSheet_Finite(basePoint, 3) ||
        !SolidSheet_Finite(topPoint, 3) || !std::isfinite(height) || !std::isfinite(baseRadius) ||
        !std::isfinite(topRadius))
        return false;
    const double g = SolidSheet_ModelScale();
    for (int i = 0; i < 3; ++i) base[i] /= g, basePoint[i] /= g, topPoint[i] /= g;
    height /= g, baseRadius /= g, topRadius /= g;
    double a[3] = {axis[0], axis[1], axis[2]};
    if (!SolidSheet_Unit(a) || !(height > 0.0)) return false;
    // Based at the narrower end, opening toward the wider one.
    double loc[3], dir[3], radius, half;
    const double ref[3] = {basePoint[0] - base[0], basePoint[1] - base[1], basePoint[2] - base[2]};
    if (baseRadius > topRadius) {
        for (int i = 0; i < 3; ++i) loc[i] = base[i] + height * a[i], dir[i] = -a[i];
        radius = topRadius;
        const double slant[3] = {basePoint[0] - topPoint[0], basePoint[1] - topPoint[1], basePoint[2] - topPoint[2]};
        half = Angle(dir, slant);
    } else {
        for (int i = 0; i < 3; ++i) loc[i] = base[i], dir[i] = a[i];
        radius = baseRadius;
        const double slant[3] = {topPoint[0] - basePoint[0], topPoint[1] - basePoint[1], topPoint[2] - basePoint[2]};
        half = Angle(dir, slant);
    }
    int32_t surface = 0;
    // Equal radii make no cone: the cylinder of that radius stands in.
    const bool made = std::fabs(half) < 1e-9 ? Kn_MakeCylinderSurface(loc, dir, ref, radius, &surface) == KN_OK
                                             : Kn_MakeConeSurface(loc, dir, ref, radius, half, &surface) == KN_OK;
    if (!made) return false;
    double box[4] = {0, 0, 0, 0};
    if (Kn_SurfaceBox(surface, box) != KN_OK) {
        Kn_Delete(surface);
        return false;
    }
    // The kit's cone runs v along its slant: the sheet reaches the height along the axis.
    const double v1 = height / std::cos(half);
    const double lower[4] = {0.0, 0.0, box[2] / 2, v1}, upper[4] = {box[2] / 2, 0.0, box[2], v1};
    int32_t halves[2] = {0, 0};
    const bool ok =
        Kn_SurfaceSheet(surface, lower, &halves[0]) == KN_OK && Kn_SurfaceSheet(surface, upper, &halves[1]) == KN_OK;
    Kn_Delete(surface);
    if (!ok) {
        SolidSheet_DeleteAll({halves[0], halves[1]});  // both halves or none
        return false;
    }
    SolidSheet_HandOver(halves[0], "Conical Surface", true);
    SolidSheet_HandOver(halves[1], "Conical Surface", true);
    return true;
}

PARA_EXPORT bool Solid_MakeRevSurf(int32_t profile, const double point[3], const double dir[3], int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(point, 3) || !SolidSheet_Finite(dir, 3)) return false;
    int32_t s = 0;
    double box[4];
    if (Kn_MakeSpunSurface(profile, point, dir, &s) != KN_OK) return false;
    if (Kn_SurfaceBox(s, box) != KN_OK) {
        Kn_Delete(s);
        return false;
    }
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeTabulatedSurf(int32_t curve, const double vec[3], int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(vec, 3)) return false;
    int32_t s = 0;
    if (Kn_MakeSweptSurface(curve, vec, &s) != KN_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeCylindricalBSurf(const double point[3], double dir[3], int32_t, double radius,
                                            int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(point, 3) || !SolidSheet_Finite(dir, 3) || !SolidSheet_Unit(dir))
        return false;
    int32_t s = 0;
    if (Kn_MakeCylinderSurface(point, dir, nullptr, radius, &s) != KN_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeToroidalBSurf(const double centre[3], double dir[3], double major, double minor,
                                         int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(centre, 3) || !SolidSheet_Finite(dir, 3) || !SolidSheet_Unit(dir))
        return false;
    int32_t s = 0;
    if (Kn_MakeTorusSurface(centre, dir, major, minor, &s) != KN_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeFaceFromPoints(const double* points, int32_t m, int32_t n)
{
    if (points == nullptr || m < 2 || n < 2 || static_cast<int64_t>(m) * n > (1 << 20)) return false;
    int32_t surface = 0, sheet = 0;
    double box[4] = {0, 0, 0, 0};
    if (Kn_MakeGridSurface(points, m, n, &surface) != KN_OK) return false;
    const bool ok = Kn_SurfaceBox(surface, box) == KN_OK && Kn_SurfaceSheet(surface, box, &sheet) == KN_OK;
    Kn_Delete(surface);
    if (!ok) return false;
    SolidSheet_HandOver(sheet, "Coons Surface", true);
    return true;
}

// The sheet (or a face's body) becomes a solid in place, without program IDs; the caller saves it.
PARA_EXPORT bool Solid_ExtrudeFaceIntoSolid(const double vec[3], int32_t entity)
{
    if (!SolidSheet_Finite(vec, 3)) return false;
    const int32_t body = Kn_Class(entity) == KN_CLASS_FACE ? Kn_OwningBody(entity) : entity;
    if (Kn_Class(body) != KN_CLASS_BODY) return false;
    int32_t solid = 0;
    if (Kn_SweepIntoSolid(entity, vec, &solid) != KN_OK) return false;
    if (Kn_Adopt(body, solid) != KN_OK) {
        Kn_Delete(solid);
        return false;
    }
    Kn_AttrStrip(body, KN_ATTR_ID);
    Solid_SetScale(body, SolidSheet_ModelScale());
    int32_t split = 0, warnings = 0;
    if (Kn_SplitClosedFaces(body, &split, &warnings) == KN_OK && Kn_Adopt(body, split) != KN_OK) Kn_Delete(split);
    return true;
}

namespace {
constexpr int32_t PARA_MAX_SP_CURVES = 9;  // the caller's array holds this many
}  // namespace

PARA_EXPORT bool Solid_MakeSPCurve(int32_t surface, int32_t bcurve, int32_t* count, int32_t* curves)
{
    if (count == nullptr || curves == nullptr) return false;
    int32_t made = 0;
    if (Kn_MakeCurveOnSurface(surface, bcurve, true, 0.0, 0.0, 1e-6, &made) != KN_OK) return false;
    *count = 1;
    curves[0] = made;
    return true;
}

PARA_EXPORT bool Solid_MakeSPCurveFrom3D(int32_t surface, int32_t curve, int32_t* count, int32_t* curves, double start,
                                         double end, double tolerance)
{
    if (count == nullptr || curves == nullptr) return false;
    int32_t made = 0;
    if (Kn_MakeCurveOnSurface(surface, curve, false, start, end, tolerance, &made) != KN_OK) return false;
    static_assert(PARA_MAX_SP_CURVES >= 1);
    *count = 1;
    curves[0] = made;
    return true;
}

// A sheet of the surface's box with the boundary curves imprinted along its normal; the face the
// curves enclose becomes the sheet (or the faces their edges bound, or the whole sheet when the
// curves divide nothing).
PARA_EXPORT bool Solid_MakeImprintTrimmedFace(const TrimmedFaceData* data, int32_t* body, double tolerance)
{
    if (data == nullptr || body == nullptr || data->curves == nullptr) return false;
    const int32_t n = data->curveCount;
    if (n < 1 || n > SOLID_TRIM_MAX_CURVES) return false;
    std::vector<int32_t> curves;
    for (int32_t i = 0; i < n; ++i) {
        if (data->curves[i].curve == 0) return false;
        curves.push_back(data->curves[i].curve);
    }
    const double box[4] = {data->uLow, data->vLow, data->uHigh, data->vHigh};
    int32_t sheet = 0;
    if (Kn_SurfaceSheet(data->surface, box, &sheet) != KN_OK) {
        // A box the surface does not hold: the surface's own box.
        double own[4];
        if (Kn_SurfaceBox(data->surface, own) != KN_OK || Kn_SurfaceSheet(data->surface, own, &sheet) != KN_OK)
            return false;
    }
    if (!Kn_Check(sheet)) {
        Kn_Delete(sheet);
        return false;
    }
    std::vector<int32_t> before, after, edges;
    Kn_Parts(sheet, KN_CLASS_FACE, &before);
    int32_t imprinted = 0;
    const int32_t rc = Kn_ImprintProjected(sheet, curves.data(), n, nullptr, tolerance, &imprinted, &edges);
    if (rc != KN_OK && rc != KN_SILENT_IMPRINT) {
        Kn_Delete(sheet);
        return false;
    }
    int32_t result = sheet;
    if (rc == KN_OK) {
        Kn_Delete(sheet);
        Kn_Parts(imprinted, KN_CLASS_FACE, &after);
        result = imprinted;
        if (after.size() != before.size()) {
            std::vector<int32_t> chosen;
            for (int32_t f : after) {
                std::vector<int32_t> fe;
                if (Kn_FaceEdges(f, &fe) != KN_OK || fe.size() != edges.size()) continue;
                if (std::all_of(fe.begin(), fe.end(),
                                [&](int32_t e) { return std::find(edges.begin(), edges.end(), e) != edges.end(); })) {
                    chosen.push_back(f);
                    break;
                }
            }
            if (chosen.empty() && static_cast<int32_t>(edges.size()) != n) {
                for (int32_t e : edges) {
                    std::vector<int32_t> ef;
                    if (Kn_EdgeFaces(e, &ef) != KN_OK) continue;
                    for (int32_t f : ef)
                        if (std::find(chosen.begin(), chosen.end(), f) == chosen.end()) chosen.push_back(f);
                }
            }
            int32_t kept = 0;
            if (chosen.empty() || Kn_SheetOfFaces(chosen.data(), static_cast<int32_t>(chosen.size()), &kept) != KN_OK) {
                Kn_Delete(imprinted);
                return false;
            }
            Kn_Delete(imprinted);
            result = kept;
        }
    }
    int32_t split = 0, warnings = 0;
    if (Kn_SplitClosedFaces(result, &split, &warnings) == KN_OK && Kn_Adopt(result, split) != KN_OK) Kn_Delete(split);
    *body = result;
    return true;
}

// Five runs of 10, 8, 6, 6 and 4 section points, then the apex: a sheet through the sections
// closing at the apex.
PARA_EXPORT bool Solid_MakeTriangularFaceFromPoints(const double* points)
{
    if (points == nullptr) return false;
    static const int32_t RUNS[5] = {10, 8, 6, 6, 4};
    int32_t surface = 0, sheet = 0;
    double box[4] = {0, 0, 0, 0};
    if (Kn_MakeApexLoftSurface(points, RUNS, 5, points + 3 * 34, &surface) != KN_OK) return false;
    const bool ok = Kn_SurfaceBox(surface, box) == KN_OK && Kn_SurfaceSheet(surface, box, &sheet) == KN_OK;
    Kn_Delete(surface);
    if (!ok) return false;
    SolidSheet_HandOver(sheet, "3-Sided Surface", true);
    return true;
}
