// Nearest parameters and points of a location on a surface, surface normals, and the mesh
// division parameter of an edge in the direction its surface side runs.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Answers where a location falls on a surface and which way the surface faces there. Solid faces
// go to the solid engine, planar boundaries to a direct formula, and other kinds to a grid search
// that narrows in on the nearest parameters. Those parameters then feed the evaluation of a point
// or a normal. Kernel_Select has to come before Kernel_Current, because the engine used is the one
// selected last. The last function is separate and works only on edge divisions.
constexpr int32_t SEARCH_MAX_PASSES = 200;  // the window shrinks to a third a pass: far more than enough

double PointDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The shrinking grid search over the normalised parameters of a loaded definition.
void GridSearch(const SurfaceDefinition* d, const double L[3], double tolerance, double* bu, double* bv)
{
    double ulo = 0, uhi = 1, vlo = 0, vhi = 1, step = 0.1, spread = 2.0, best = 9.99e30, abstol = 0;
    double lo[3] = {9.99e30, 9.99e30, 9.99e30}, hi[3] = {-9.99e30, -9.99e30, -9.99e30};
    *bu = 0;
    *bv = 0;
    for (int32_t pass = 0; pass < SEARCH_MAX_PASSES; pass++) {
        // The small addition keeps rounding from losing the last sample when the quotient lands
        // just under a whole number. A step of 0 gives one sample instead of a division by zero.
        const int32_t nu = step > 0 ? static_cast<int32_t>(std::floor((uhi - ulo) / step + 1e-9)) + 1 : 1;
        const int32_t nv = step > 0 ? static_cast<int32_t>(std::floor((vhi - vlo) / step + 1e-9)) + 1 : 1;
        for (int32_t i = 0; i < nu; i++) {
            const double u = ulo + i * step;
            for (int32_t j = 0; j < nv; j++) {
                const double v = vlo + j * step;
                double p[3];
                Surf_EvalDefinition(d, true, u, v, p);
                if (pass == 0)
                    for (int c = 0; c < 3; c++) {
                        if (p[c] < lo[c]) lo[c] = p[c];
                        if (p[c] > hi[c]) hi[c] = p[c];
                    }
                // No distance is shorter than its largest axis difference, so this cheap test
                // skips the square root for points that cannot win.
                if (std::fabs(p[0] - L[0]) < best && std::fabs(p[1] - L[1]) < best && std::fabs(p[2] - L[2]) < best) {
                    const double dist = PointDistance(p, L);
                    if (dist < best) {
                        best = dist;
                        *bu = u;
                        *bv = v;
                        // Waits for the second pass, because the absolute tolerance is known only
                        // once the first has measured the surface.
                        if (pass >= 1 && best < abstol) return;
                    }
                }
            }
        }
        // The tolerance is relative to the size of the surface: a sampled box with a diagonal of
        // 50 and a tolerance of 0.001 stop the search at 0.05.
        if (pass == 0) abstol = PointDistance(lo, hi) * tolerance;
        ulo = *bu - spread * step;
        uhi = *bu + spread * step;
        vlo = *bv - spread * step;
        vhi = *bv + spread * step;
        spread = 0.5;
        step = (uhi - ulo) / 3;
        double a[3], b[3];
        Surf_EvalDefinition(d, true, ulo, vlo, a);
        Surf_EvalDefinition(d, true, uhi, vhi, b);
        // Stops once the window's opposite corners are within tolerance. Written as a negation, it
        // also stops when the distance is not a number.
        if (!(PointDistance(a, b) > abstol)) return;
    }
}

}  // namespace

// The parameters are normalised for kinds searched by the grid, while a solid face returns
// whatever its engine uses. They should go back only to an evaluator for the same surface.
bool Surf_ProjectOnDefinition(int32_t surfaceId, const SurfaceRecord* record, const double location[3],
                              double tolerance, double* u, double* v)
{
    if (record->kind == SURF_SOLID_FACE) {
        Kernel_Select(record->engineIndex);
        const SolidEngine* e = Kernel_Current();
        // A failed engine call fails the projection: its outputs are not to be trusted.
        return e != nullptr && e->xyzToUV != nullptr && e->xyzToUV(record->faceHandle, location, u, v);
    }
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, record, &d, false, false, false)) return false;
    if (d->kindInEffect == SURF_BOUNDARY) Surf_PlanarBoundaryToUV(d, true, location, u, v);
    else GridSearch(d, location, tolerance, u, v);
    Surf_FreeDefinition(&d);
    return true;
}

// The result is not scaled to unit length; callers in need of a direction normalise it. There is
// no error return: a failed engine call shows up as a zero vector.
void Surf_NormalOnDefinition(const SurfaceDefinition* d, double u, double v, double normal[3])
{
    if (d->kindInEffect == SURF_SOLID_FACE) {
        Kernel_Select(d->engineIndex);
        const SolidEngine* e = Kernel_Current();
        if (e == nullptr || e->evalFaceNormal == nullptr || !e->evalFaceNormal(d->faceHandle, u, v, normal))
            normal[0] = normal[1] = normal[2] = 0.0;
        return;
    }
    if (d->kindInEffect == SURF_BOUNDARY) {
        std::memcpy(normal, d->normal, sizeof d->normal);
        return;
    }
    double tu[3], tv[3];
    Surf_EvalTangents(d, u, v, tu, tv);
    // The order of the tangents sets the side the normal points to; swapping them would flip it.
    Vec_Cross(tu, tv, &normal[0], &normal[1], &normal[2]);
}

bool Surf_NormalNearPoint(int32_t surfaceId, bool coarse, const double location[3], double normal[3])
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return false;
    // This copy serves the normal alone. The projection below loads and frees its own, so this one
    // must be released on both ways out.
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &d, false, false, false)) return false;
    double u = 0, v = 0;
    if (!Surf_ProjectOnDefinition(surfaceId, &s, location, coarse ? SURF_TOL_COARSE : SURF_TOL_FINE, &u, &v)) {
        Surf_FreeDefinition(&d);
        return false;
    }
    Surf_NormalOnDefinition(d, u, v, normal);
    Vec_Normalize(&normal[0], &normal[1], &normal[2], true);
    Surf_FreeDefinition(&d);
    return true;
}

bool Surf_NormalAtParam(int32_t surfaceId, double u, double v, double normal[3])
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return false;
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &d, false, false, false)) return false;
    Surf_NormalOnDefinition(d, u, v, normal);
    Vec_Normalize(&normal[0], &normal[1], &normal[2], true);
    Surf_FreeDefinition(&d);
    return true;
}

// A solid face goes through the engine to parameters and back to a point. A boundary with listed
// underlying surfaces is projected onto those, and the rest use the parameter search followed by
// an evaluation.
bool Surf_ProjectPoint(const double location[3], double tolerance, int32_t surfaceId, const SurfaceRecord* record,
                       double out[3])
{
    if (record->kind == SURF_SOLID_FACE) {
        Kernel_Select(record->engineIndex);
        const SolidEngine* e = Kernel_Current();
        double u = 0, v = 0;
        return e != nullptr && e->xyzToUV != nullptr && e->uvToXYZ != nullptr &&
               e->xyzToUV(record->faceHandle, location, &u, &v) && e->uvToXYZ(record->faceHandle, u, v, out);
    }
    if (record->kind == SURF_BOUNDARY &&
        Id_IsValid(Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_AT_OR_AFTER, surfaceId, ID_MIN, 1)))
        return Surf_ProjectOntoUnderlying(location, surfaceId, out);
    double u = 0, v = 0;
    if (!Surf_ProjectOnDefinition(surfaceId, record, location, tolerance, &u, &v)) return false;
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, record, &d, false, false, false)) return false;
    Surf_EvalDefinition(d, true, u, v, out);
    Surf_FreeDefinition(&d);
    return true;
}

// Entries that cannot be read or are not solid faces are skipped. All remaining handles go to one
// engine, the one selected for the last face, so the faces have to belong to the same engine.
bool Surf_ProjectOntoUnderlying(const double location[3], int32_t boundaryId, double out[3])
{
    std::vector<int32_t> faces;
    for (int32_t id : Db_Ids(DBT_BOUNDARY_SURFACES, boundaryId)) {
        BoundarySurfaceEntry entry;
        int32_t key = id;
        if (!Db_Read(key, &entry, boundaryId)) continue;
        SurfaceRecord s;
        if (!Db_Read(entry.surface, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        faces.push_back(s.faceHandle);
    }
    const SolidEngine* e = Kernel_Current();
    return e != nullptr && e->projectOntoSurfaces != nullptr &&
           e->projectOntoSurfaces(static_cast<int32_t>(faces.size()), faces.data(), location, out);
}

double Curve_BiasedParamOriented(bool sideDirection, bool reversed, int32_t i, int32_t n, double bias, int32_t centre,
                                 int32_t kind, const double* explicitParams)
{
    // The edge runs against its side when both flags are equal. Spacing centred on the edge is
    // left as it is.
    if (sideDirection == reversed && centre == 0) {
        // A bias of 1 has no inverse that differs from it, and 0 has none at all. Others are
        // inverted, so 2 becomes 0.5 and the growth runs the other way.
        if (std::fabs(bias - 1.0) > 1e-15 && std::fabs(bias) > 1e-15) {
            bias = 1.0 / bias;
            if (explicitParams != nullptr)
                return 1.0 - Curve_BiasedParam(n - 1 - i, n, bias, centre, kind, explicitParams);
        }
    }
    return Curve_BiasedParam(i, n, bias, centre, kind, explicitParams);
}
