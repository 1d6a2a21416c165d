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
    const double turn[2] = {data->uLow, data->uHigh};
    if (Occ_MakeBoundedSheet(data->surface, curves.data(), loopOf.data(), static_cast<int32_t>(curves.size()),
                             tolerance, &sheet, turn) != OCC_OK)
        return false;
    if (!Occ_Check(sheet)) {
        Occ_Delete(sheet);
        return false;
    }
    // A closed boundary curve gets a second vertex half-way round.
    std::vector<int32_t> edges, faces;
    if (Occ_Parts(sheet, OCC_CLASS_EDGE, &edges) == OCC_OK) SolidSheet_SplitRings(sheet, edges);
    if (Occ_Parts(sheet, OCC_CLASS_FACE, &faces) != OCC_OK || faces.size() != 1) {
        Occ_Delete(sheet);
        return false;
    }
    // A face round its whole surface (a sphere's, a torus's) is split at its seams, as every other
    // body the engine makes: the meshers take no face that meets itself along a seam. The first
    // piece stands for the face.
    int32_t split = 0, warnings = 0;
    if (Occ_HasSeams(sheet) && Occ_SplitClosedFaces(sheet, &split, &warnings) == OCC_OK) {
        if (Occ_Adopt(sheet, split) != OCC_OK) Occ_Delete(split);
        faces.clear();
        if (Occ_Parts(sheet, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) {
            Occ_Delete(sheet);
            return false;
        }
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
    const bool made = std::fabs(half) < 1e-9 ? Occ_MakeCylinderSurface(loc, dir, ref, radius, &surface) == OCC_OK
                                             : Occ_MakeConeSurface(loc, dir, ref, radius, half, &surface) == OCC_OK;
    if (!made) return false;
    double box[4] = {0, 0, 0, 0};
    if (Occ_SurfaceBox(surface, box) != OCC_OK) {
        Occ_Delete(surface);
        return false;
    }
    // The kit's cone runs v along its slant: the sheet reaches the height along the axis.
    const double v1 = height / std::cos(half);
    const double lower[4] = {0.0, 0.0, box[2] / 2, v1}, upper[4] = {box[2] / 2, 0.0, box[2], v1};
    int32_t halves[2] = {0, 0};
    const bool ok = Occ_SurfaceSheet(surface, lower, &halves[0]) == OCC_OK &&
                    Occ_SurfaceSheet(surface, upper, &halves[1]) == OCC_OK;
    Occ_Delete(surface);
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
    if (Occ_MakeSpunSurface(profile, point, dir, &s) != OCC_OK) return false;
    if (Occ_SurfaceBox(s, box) != OCC_OK) {
        Occ_Delete(s);
        return false;
    }
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeTabulatedSurf(int32_t curve, const double vec[3], int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(vec, 3)) return false;
    int32_t s = 0;
    if (Occ_MakeSweptSurface(curve, vec, &s) != OCC_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeCylindricalBSurf(const double point[3], double dir[3], int32_t, double radius,
                                            int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(point, 3) || !SolidSheet_Finite(dir, 3) || !SolidSheet_Unit(dir))
        return false;
    int32_t s = 0;
    if (Occ_MakeCylinderSurface(point, dir, nullptr, radius, &s) != OCC_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeToroidalBSurf(const double centre[3], double dir[3], double major, double minor,
                                         int32_t* surface)
{
    if (surface == nullptr || !SolidSheet_Finite(centre, 3) || !SolidSheet_Finite(dir, 3) || !SolidSheet_Unit(dir))
        return false;
    int32_t s = 0;
    if (Occ_MakeTorusSurface(centre, dir, major, minor, &s) != OCC_OK) return false;
    *surface = s;
    return true;
}

PARA_EXPORT bool Solid_MakeFaceFromPoints(const double* points, int32_t m, int32_t n)
{
    if (points == nullptr || m < 2 || n < 2 || static_cast<int64_t>(m) * n > (1 << 20)) return false;
    int32_t surface = 0, sheet = 0;
    double box[4] = {0, 0, 0, 0};
    if (Occ_MakeGridSurface(points, m, n, &surface) != OCC_OK) return false;
    const bool ok = Occ_SurfaceBox(surface, box) == OCC_OK && Occ_SurfaceSheet(surface, box, &sheet) == OCC_OK;
    Occ_Delete(surface);
    if (!ok) return false;
    SolidSheet_HandOver(sheet, "Coons Surface", true);
    return true;
}

// The sheet (or a face's body) becomes a solid in place, without program IDs; the caller saves it.
PARA_EXPORT bool Solid_ExtrudeFaceIntoSolid(const double vec[3], int32_t entity)
{
    if (!SolidSheet_Finite(vec, 3)) return false;
    const int32_t body = Occ_Class(entity) == OCC_CLASS_FACE ? Occ_OwningBody(entity) : entity;
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    int32_t solid = 0;
    if (Occ_SweepIntoSolid(entity, vec, &solid) != OCC_OK) return false;
    if (Occ_Adopt(body, solid) != OCC_OK) {
        Occ_Delete(solid);
        return false;
    }
    Occ_AttrStrip(body, OCC_ATTR_ID);
    Solid_SetScale(body, SolidSheet_ModelScale());
    int32_t split = 0, warnings = 0;
    if (Occ_SplitClosedFaces(body, &split, &warnings) == OCC_OK && Occ_Adopt(body, split) != OCC_OK) Occ_Delete(split);
    return true;
}

namespace {
constexpr int32_t PARA_MAX_SP_CURVES = 9;  // the caller's array holds this many
}  // namespace

PARA_EXPORT bool Solid_MakeSPCurve(int32_t surface, int32_t bcurve, int32_t* count, int32_t* curves)
{
    if (count == nullptr || curves == nullptr) return false;
    int32_t made = 0;
    if (Occ_MakeCurveOnSurface(surface, bcurve, true, 0.0, 0.0, 1e-6, &made) != OCC_OK) return false;
    *count = 1;
    curves[0] = made;
    return true;
}

PARA_EXPORT bool Solid_MakeSPCurveFrom3D(int32_t surface, int32_t curve, int32_t* count, int32_t* curves, double start,
                                         double end, double tolerance)
{
    if (count == nullptr || curves == nullptr) return false;
    int32_t made = 0;
    if (Occ_MakeCurveOnSurface(surface, curve, false, start, end, tolerance, &made) != OCC_OK) return false;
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
    if (Occ_SurfaceSheet(data->surface, box, &sheet) != OCC_OK) {
        // A box the surface does not hold: the surface's own box.
        double own[4];
        if (Occ_SurfaceBox(data->surface, own) != OCC_OK || Occ_SurfaceSheet(data->surface, own, &sheet) != OCC_OK)
            return false;
    }
    if (!Occ_Check(sheet)) {
        Occ_Delete(sheet);
        return false;
    }
    std::vector<int32_t> before, after, edges;
    Occ_Parts(sheet, OCC_CLASS_FACE, &before);
    int32_t imprinted = 0;
    const int32_t rc = Occ_ImprintProjected(sheet, curves.data(), n, nullptr, tolerance, &imprinted, &edges);
    if (rc != OCC_OK && rc != OCC_SILENT_IMPRINT) {
        Occ_Delete(sheet);
        return false;
    }
    int32_t result = sheet;
    if (rc == OCC_OK) {
        Occ_Delete(sheet);
        Occ_Parts(imprinted, OCC_CLASS_FACE, &after);
        result = imprinted;
        if (after.size() != before.size()) {
            std::vector<int32_t> chosen;
            for (int32_t f : after) {
                std::vector<int32_t> fe;
                if (Occ_FaceEdges(f, &fe) != OCC_OK || fe.size() != edges.size()) continue;
                if (std::all_of(fe.begin(), fe.end(),
                                [&](int32_t e) { return std::find(edges.begin(), edges.end(), e) != edges.end(); })) {
                    chosen.push_back(f);
                    break;
                }
            }
            if (chosen.empty() && static_cast<int32_t>(edges.size()) != n) {
                for (int32_t e : edges) {
                    std::vector<int32_t> ef;
                    if (Occ_EdgeFaces(e, &ef) != OCC_OK) continue;
                    for (int32_t f : ef)
                        if (std::find(chosen.begin(), chosen.end(), f) == chosen.end()) chosen.push_back(f);
                }
            }
            int32_t kept = 0;
            if (chosen.empty() ||
                Occ_SheetOfFaces(chosen.data(), static_cast<int32_t>(chosen.size()), &kept) != OCC_OK) {
                Occ_Delete(imprinted);
                return false;
            }
            Occ_Delete(imprinted);
            result = kept;
        }
    }
    int32_t split = 0, warnings = 0;
    if (Occ_SplitClosedFaces(result, &split, &warnings) == OCC_OK && Occ_Adopt(result, split) != OCC_OK)
        Occ_Delete(split);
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
    if (Occ_MakeApexLoftSurface(points, RUNS, 5, points + 3 * 34, &surface) != OCC_OK) return false;
    const bool ok = Occ_SurfaceBox(surface, box) == OCC_OK && Occ_SurfaceSheet(surface, box, &sheet) == OCC_OK;
    Occ_Delete(surface);
    if (!ok) return false;
    SolidSheet_HandOver(sheet, "3-Sided Surface", true);
    return true;
}
