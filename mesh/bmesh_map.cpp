// Mesh coordinates to model points and the parameter-plane transforms of the boundary mesher.
#include "mesh/bmesh_map.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_pole_development.h"
#include "solids/binding/engine_table.h"

namespace {

// An absolute floor, compared alike with lengths, products of lengths and the stretch's divisor;
// it does not grow with the model.
constexpr double BMESH_TINY = 1e-15;
// Rows from here up count as the apex of a three-sided surface, where 1 - v is too small to divide
// by.
constexpr double BMESH_APEX_V = 0.999999999999999;
constexpr int32_t SIDES_THREE = 2;
constexpr int32_t KIND_REVOLVED = 2;

// Height h and apex foot c of the triangle that a three-sided surface's edge lengths make.
void TriangleShape(const double L[4], double* h, double* c, bool* scaled)
{
    // L[0] is the base, L[2] the leg from its u = 0 end and L[1] the leg from its u = 1 end, so c
    // is a fraction of the base measured from u = 0. The shape starts as equilateral, and lengths
    // that prove unusable leave it so.
    const double L0 = L[0], L1 = L[1], L2 = L[2];
    *h = 0.866 * L0;
    *c = 0.5;
    *scaled = 0.866 * L0 > BMESH_TINY;
    if (!*scaled) return;
    // Heron's formula gives the squared area a, and the height is twice the area over the base.
    // With L[0] = 5, L[1] = 4 and L[2] = 3, s is 6, a is 36 and h is 12 / 5 = 2.4. Lengths that
    // cannot close a triangle give an a of zero or less, and the equilateral height stays.
    const double s = (L2 + L0 + L1) / 2;
    const double a = s * (s - L2) * (s - L0) * (s - L1);
    if (a > BMESH_TINY) *h = 2 * std::sqrt(a) / L0;
    if (L2 * L2 - *h * *h > BMESH_TINY && L1 * L1 - *h * *h > BMESH_TINY) {
        // p and q are the legs' projections on the base. For sides 3, 4 and 5 they are 1.8 and
        // 3.2, so both estimates of c are 0.36. A projection longer than the base puts the foot
        // outside it, with c above 1 or below 0.
        const double p = std::sqrt(L2 * L2 - *h * *h), q = std::sqrt(L1 * L1 - *h * *h);
        if (p > L0) *c = p / L0;
        else if (q > L0) *c = (L0 - q) / L0;
        else *c = (p / L0 + (L0 - q) / L0) / 2;
    }
}

// Asked of the opposite edges 0 and 2 together, this decides which parameter of a revolved surface
// gets the varying width.
bool IsArc(const SurfaceDefinition* d, int32_t edge) { return d->edge[edge].kind == 1 || d->edge[edge].kind == 2; }

}  // namespace

void BMesh_ParamToLength(const BoundaryMeshOptions* o, double* u, double* v)
{
    const double* L = o->edgeLengths;
    const SurfaceDefinition* d = o->surfaceDefinition;
    if (d && d->sideCode == SIDES_THREE) {
        double h, c;
        bool scaled;
        TriangleShape(L, &h, &c, &scaled);
        *u = (*u - c) * (1 - *v) + c;
        // v changes only after u, because u's narrowing towards the apex uses the original v.
        if (scaled) *v = h * *v / (0.866 * L[0]);
    } else if (d && d->kind == KIND_REVOLVED && IsArc(d, 0) && IsArc(d, 2)) {
        *u = (L[2] * *v + (1 - *v) * L[0]) * (*u - 0.5);
        *v = (L[1] + L[3]) * *v;
    } else if (d && d->kind == KIND_REVOLVED) {
        *v = (L[3] * *u + (1 - *u) * L[1]) * (*v - 0.5);
        *u = (L[0] + L[2]) * *u;
    } else {
        *u = (L[0] + L[2]) * *u;
        *v = (L[1] + L[3]) * *v;
    }
}

// Where one parameter's width depends on the other, the other is recovered first, the reverse of
// the order in BMesh_ParamToLength.
void BMesh_LengthToParam(const BoundaryMeshOptions* o, double* x, double* y)
{
    const double* L = o->edgeLengths;
    const SurfaceDefinition* d = o->surfaceDefinition;
    if (d && d->sideCode == SIDES_THREE) {
        double h, c;
        bool scaled;
        TriangleShape(L, &h, &c, &scaled);
        // At the apex every u falls on the same point and cannot be recovered, so the next step
        // answers 0.5 there instead of dividing by nearly zero.
        if (scaled) *y = 0.866 * L[0] * *y / h;
        *x = *y < BMESH_APEX_V ? c + (*x - c) / (1 - *y) : 0.5;
    } else if (d && d->kind == KIND_REVOLVED && IsArc(d, 0) && IsArc(d, 2)) {
        *y = *y / (L[1] + L[3]);
        *x = *x / (L[2] * *y + (1 - *y) * L[0]) + 0.5;
    } else if (d && d->kind == KIND_REVOLVED) {
        *x = *x / (L[0] + L[2]);
        *y = *y / (L[3] * *x + (1 - *x) * L[1]) + 0.5;
    } else {
        *x = *x / (L[0] + L[2]);
        *y = *y / (L[1] + L[3]);
    }
}

void BMesh_StretchParam(const BoundaryMeshOptions* o, double* u, double* v)
{
    // A pole development replaces the stretch altogether; A, B and C are then not read.
    if (o->poleDevelopment != nullptr) {
        Mesh_UndevelopPole(o->poleDevelopment, *u, *v, u, v);
        return;
    }
    // The moved parameter is scaled about A by a factor that is 1 where the other parameter equals
    // C, or B with stretchSwap set. With A = 0.5, B = 0, C = 1 and neither flag set, u = 0.6 at v
    // = 0.5 becomes 0.5 + 0.1 * 1 / 0.5 = 0.7.
    const double A = o->stretch[0], B = o->stretch[1], C = o->stretch[2];
    // The stretch acts on v (flag set) or on u; the other parameter measures the distance.
    double* moved = o->stretchFlag ? v : u;
    const double across = o->stretchFlag ? *u : *v;
    const double d = o->stretchSwap ? across - C : across - B;
    if (std::fabs(d) <= BMESH_TINY) return;
    *moved = o->stretchSwap ? A + (*moved - A) * (B - C) / d : A + (*moved - A) * (C - B) / d;
}

bool BMesh_PlaneToModel(const BoundaryRecord* boundary, double x, double y, double point[3])
{
    // The mappings are undone from the outside in: first the scale set by BMesh_NormaliseScale,
    // then edge lengths, then the stretch. Each step expects the numbers the one before it yields,
    // so the order must stay. A planar boundary works without an option block; a surface one does
    // not.
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    if (o && o->scaled && o->coordinateScale != 0) {
        x /= o->coordinateScale;
        y /= o->coordinateScale;
    }
    if (boundary->mappingKind == BND_MAP_PLANAR) {
        for (int i = 0; i < 3; i++)
            point[i] =
                x * boundary->planeX[i] + y * boundary->planeY[i] + boundary->planeOffset * boundary->planeNormal[i];
        return true;
    }
    if (boundary->mappingKind != BND_MAP_SURFACE || !o || !o->surfaceDefinition) return false;
    double u = x, v = y;
    if (o->lengthMapping) BMesh_LengthToParam(o, &u, &v);
    if (o->stretchOn) BMesh_StretchParam(o, &u, &v);
    Surf_EvalMeshParams(o->surfaceDefinition, u, v, point);
    return true;
}

bool BMesh_ParamLoopsToPlane(const BoundaryMeshOptions* o, BoundaryRecord* boundary, int32_t firstLoop, int32_t count)
{
    if (!o->surfaceDefinition) return false;
    for (int32_t loop = firstLoop; loop < firstLoop + count; loop++)
        for (int32_t p = BMesh_FirstPoint(loop); p <= BMesh_LastPoint(loop);
             p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
            BoundaryPointRecord pt;
            if (!BMesh_ReadPoint(loop, p, &pt)) continue;
            double m[3];
            Surf_EvalMeshParams(o->surfaceDefinition, pt.x, pt.y, m);
            // Only the components along planeX and planeY are kept. BMesh_PlaneToModel adds
            // planeOffset along the normal again, so the way back is exact for points on that
            // plane when the axes are perpendicular unit vectors.
            pt.x = m[0] * boundary->planeX[0] + m[1] * boundary->planeX[1] + m[2] * boundary->planeX[2];
            pt.y = m[0] * boundary->planeY[0] + m[1] * boundary->planeY[1] + m[2] * boundary->planeY[2];
            if (!BMesh_WritePoint(loop, p, &pt)) return false;
        }
    // The kind changes only once every loop is written, since from then on BMesh_PlaneToModel
    // takes stored x and y as plane coordinates.
    boundary->mappingKind = BND_MAP_PLANAR;
    return true;
}

void BMesh_ProjectNodesToSurface(const BoundaryMeshOptions* o, BoundaryRecord* boundary, int32_t parameterSet,
                                 int32_t nodeList, int32_t boundaryNodes)
{
    // Set before the surface is read, so the boundary is parametric even when an early return
    // moves no node.
    boundary->mappingKind = BND_MAP_SURFACE;
    SurfaceRecord surface;
    int32_t key = o->projectionSurface;
    if (!Db_Read(key, &surface)) return;
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, o->projectionSurface, &surface, &d, false, false, false)) return;
    // A solid face answers in its engine's own parameters; every other surface in [0, 1].
    const bool normalised = surface.kind != SURF_SOLID_FACE;
    // On a face closed in u or v the projection answers within the surface's own period, which
    // need not be where the boundary's parameters lie (a hole shifted across the seam, a face
    // whose range starts past the period): the found parameters are brought into the boundary's
    // range by whole periods, so what reads them next sees one connected (u, v) patch.
    bool closed[2] = {false, false};
    double period[2] = {0.0, 0.0};
    // low above high means that no boundary parameter was read; the period shift tests for this
    // and then leaves the found values alone.
    double low[2] = {9.99e30, 9.99e30}, high[2] = {-9.99e30, -9.99e30};
    if (!normalised) {
        Kernel_Select(surface.engineIndex);
        const SolidEngine* e = Kernel_Current();
        uint8_t uc = 0, vc = 0;
        if (e != nullptr && e->faceIsClosed != nullptr &&
            e->faceIsClosed(surface.faceHandle, &uc, &vc, &period[0], &period[1])) {
            // A direction flagged closed but with a zero period counts as open, since adding that
            // period would move nothing.
            closed[0] = uc != 0 && std::fabs(period[0]) > 0.0;
            closed[1] = vc != 0 && std::fabs(period[1]) > 0.0;
            if (boundaryNodes != 0 && (closed[0] || closed[1]))
                for (int32_t id = IdList_Next(DBT_ID_BITS, boundaryNodes, -1); Id_IsValid(id);
                     id = IdList_Next(DBT_ID_BITS, boundaryNodes, id)) {
                    PointListRecord r;
                    int32_t at = id;
                    if (!Db_Read(at, &r, parameterSet)) continue;
                    low[0] = std::min(low[0], r.x), high[0] = std::max(high[0], r.x);
                    low[1] = std::min(low[1], r.y), high[1] = std::max(high[1], r.y);
                }
        }
    }
    for (int32_t id = IdList_Next(DBT_ID_BITS, nodeList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, nodeList, id)) {
        if (boundaryNodes != 0 && IdList_Contains(DBT_ID_BITS, boundaryNodes, id)) continue;
        NodeRecord n;
        key = id;
        if (!Db_Read(key, &n)) continue;
        const double at[3] = {n.x, n.y, n.z};
        double u = 0, v = 0;
        if (!Surf_ProjectOnDefinition(o->projectionSurface, &surface, at, SURF_TOL_FINE, &u, &v)) continue;
        double p[3];
        Surf_EvalDefinition(d, normalised, u, v, p);
        n.x = p[0];
        n.y = p[1];
        n.z = p[2];
        key = id;
        // When the node cannot be written, its parameters are not stored either, so no new (u, v)
        // is kept for a place that was not saved.
        if (!Db_Write(key, &n)) continue;
        double uv[2] = {u, v};
        for (int d = 0; d < 2; d++) {
            if (!closed[d] || low[d] > high[d]) continue;
            // With a period of 6.28 and boundary parameters from 7 to 9, a found value of 1 is
            // raised once to 7.28.
            const double p = std::fabs(period[d]);
            // Bounded: a parameter far outside (a bad answer) is left where it is.
            for (int k = 0; k < 8 && uv[d] < low[d]; k++) uv[d] += p;
            for (int k = 0; k < 8 && uv[d] > high[d]; k++) uv[d] -= p;
        }
        PointListRecord r{};
        r.x = uv[0];
        r.y = uv[1];
        key = id;
        Db_Write(key, &r, parameterSet);
    }
    // The returns above all come before a definition has been loaded, so this is the one place
    // that releases it.
    Surf_FreeDefinition(&d);
}
