// The second engine's rules for primitives, Booleans, cuts, sweeps and transforms, and its
// extrusion of a sheet body's face into a solid.
#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_prims.h"

extern const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES;
const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES = SOLID_PRIMS_SECOND_ENGINE;

// The vector in kernel units; the sheet body becomes the solid in place and keeps its scale mark.
ACIS_EXPORT bool Solid_ExtrudeFaceIntoSolid(const double v[3], int32_t body)
{
    return Acis_Guard(false, [&] { return SolidPrims_Extrude(body, v); });
}
