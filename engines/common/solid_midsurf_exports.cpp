// The mid-surface entries both engine libraries export, over the shared routines with the
// engine's own rule table (SOLID_ENGINE_MID_RULES, defined by each engine).
#include "engines/common/solid_engine.h"
#include "engines/common/solid_midsurf.h"
#include "engines/common/solid_prims.h"

extern const SolidMidRules SOLID_ENGINE_MID_RULES;

#define SOLID_MID_EXPORT extern "C" __attribute__((visibility("default")))

SOLID_MID_EXPORT bool Solid_CreateMidFace(int32_t a, int32_t b, uint8_t inSolid)
{
    return SolidPrims_Guarded([&] { return SolidMid_CreateMidFace(SOLID_ENGINE_MID_RULES, a, b, inSolid != 0); });
}
SOLID_MID_EXPORT int32_t Solid_FindOppositeFace(int32_t face, double thickness)
{
    try {
        return SolidMid_FindOppositeFace(SOLID_ENGINE_MID_RULES, face, thickness);
    } catch (const std::exception&) {
        return 0;
    }
}
SOLID_MID_EXPORT bool Solid_IsFaceMidSheet(int32_t face)
{
    return SolidPrims_Guarded([&] { return SolidMid_IsFaceMidSheet(SOLID_ENGINE_MID_RULES, face); });
}
