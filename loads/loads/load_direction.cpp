// Resolution of load directions into components.
#include "loads/loads/load_direction.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"

namespace {

// Turns a magnitude and a direction method into three components on the load record.
// Load_ResolveDirection takes the direction from the stored vector, from a curve tangent or from a
// surface normal; the last two need a place, which is the given location or else the node the load
// sits on. Nothing is written to the values until the direction is known, so a failed call leaves
// them as they were.
bool NodePosition(int32_t nodeId, double out[3])
{
    NodeRecord n;
    int32_t at = nodeId;
    if (!Db_Read(at, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

bool Place(const GeometryLoadRecord& r, const double* location, double out[3])
{
    if (location) {
        std::memcpy(out, location, 3 * sizeof(double));
        return true;
    }
    return NodePosition(r.load.entity, out);
}

bool SurfaceNormal(int32_t surfaceId, const SurfaceDefinition* given, const double at[3], double normal[3])
{
    SurfaceRecord s;
    int32_t id = surfaceId;
    if (!Db_Read(id, &s)) return false;
    SurfaceDefinition* own = nullptr;
    const SurfaceDefinition* d = given;
    if (d == nullptr) {
        // The definition is loaded, and later freed, only when the caller gave none; a given one
        // stays the caller's.
        if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &own, false, false, false)) return false;
        d = own;
    }
    double u = 0, v = 0;
    const bool ok = Surf_ProjectOnDefinition(surfaceId, &s, at, SURF_TOL_FINE, &u, &v);
    if (ok) Surf_NormalOnDefinition(d, u, v, normal);
    if (own) Surf_FreeDefinition(&own);
    return ok;
}

}  // namespace

bool Load_ResolveDirection(GeometryLoadRecord* r, const double* location, const SurfaceDefinition* surface)
{
    const int32_t method = r->dirMethod;
    if (method <= LOAD_DIR_COMPONENTS || method > LOAD_DIR_SURFACE) return true;
    // Saved first because the loop below overwrites value[0]. The method stays set on the record,
    // so a second call would take the X component for the magnitude; resolve each copy once.
    const double magnitude = r->load.value[0];
    double dir[3] = {0, 0, 0};
    if (method == LOAD_DIR_VECTOR || method == LOAD_DIR_PLANE) {
        Vec_Normalize(&r->dirVector[0], &r->dirVector[1], &r->dirVector[2], true);
        std::memcpy(dir, r->dirVector, sizeof dir);
    } else if (method == LOAD_DIR_CURVE) {
        double at[3];
        if (!Place(*r, location, at)) return false;
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(r->dirEntity, &c, &b)) return false;
        if (!Curve_TangentAt(false, &c, &b, at, dir)) return false;
    } else {
        double at[3];
        if (!Place(*r, location, at)) return false;
        if (!SurfaceNormal(r->dirEntity, surface, at, dir)) return false;
    }
    Vec_Normalize(&dir[0], &dir[1], &dir[2], true);
    for (int i = 0; i < 3; ++i) {
        LoadRec_SetComponent(r->load, i, true);
        // Magnitude 10 along (3, 0, 4) has the unit direction (0.6, 0, 0.8) and gives 6, 0 and 8.
        r->load.value[i] = magnitude * dir[i];
    }
    return true;
}
