// The faceting entries of one engine library, over the shared routines with the engine's own rule
// table (SOLID_ENGINE_FACET_RULES, defined by each engine).
#include "engines/common/solid_facet.h"

extern const SolidFacetRules SOLID_ENGINE_FACET_RULES;

#define SOLID_FACET_EXPORT extern "C" __attribute__((visibility("default")))

// hatch points at the two hatch interval counts (u, v): bytes or 32-bit integers by the engine.
SOLID_FACET_EXPORT bool Solid_FacetBody(int32_t entity, double quality, const void* hatch)
{
    int32_t counts[2] = {0, 0};
    if (hatch != nullptr) {
        if (SOLID_ENGINE_FACET_RULES.hatchBytes) {
            const uint8_t* b = static_cast<const uint8_t*>(hatch);
            counts[0] = b[0], counts[1] = b[1];
        } else {
            const int32_t* i = static_cast<const int32_t*>(hatch);
            counts[0] = i[0], counts[1] = i[1];
        }
    }
    return SolidFacet_Body(SOLID_ENGINE_FACET_RULES, entity, quality, counts);
}
// value and size: the quality and a model size (first engine) or a tolerance and an unused value.
SOLID_FACET_EXPORT bool Solid_FacetCurve(int32_t edge, double value, double size, int32_t max, double* points,
                                         double* params, int32_t* count)
{
    return SolidFacet_Curve(SOLID_ENGINE_FACET_RULES, edge, value, size, max, points,
                            SOLID_ENGINE_FACET_RULES.curveByQuality ? nullptr : params, count);
}
