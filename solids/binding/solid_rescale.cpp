// Rescaling of the solid bodies and their faces for the unit conversion.
#include "solids/binding/solid_rescale.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"

// Carries a unit change into the engines: one pass multiplies the body scales by the factor, the
// other facets the solid faces again. The scales have to be changed first for the new facets to
// show them.
void Kernel_ScaleAllBodies(double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0) return;
    for (int32_t id : Db_Ids(DBT_SOLID)) {
        SolidRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r) || r.bodyHandle == 0) continue;
        Kernel_Select(r.engineIndex);
        auto scaleOf = reinterpret_cast<SolidFindScaleFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_FIND_SCALE));
        auto setScale = reinterpret_cast<SolidSetScaleFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_SET_SCALE));
        if (scaleOf == nullptr || setScale == nullptr) continue;
        const double s = scaleOf(r.bodyHandle, SOLID_SCALE_BODY);
        // An unusable old scale counts as 1: scale 2 with factor 25.4 gives 50.8, scale 0 gives
        // 25.4.
        setScale(r.bodyHandle, (std::isfinite(s) && s > 0.0 ? s : 1.0) * factor);
    }
}

void Kernel_RefacetAllFaces()
{
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        SurfaceRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r) || r.kind != SURF_SOLID_FACE || r.faceHandle == 0) continue;
        Kernel_Select(r.engineIndex);
        // The handle passed is the face's own, not that of its body.
        Kernel_FacetBody(r.engineIndex, r.faceHandle);
    }
}
