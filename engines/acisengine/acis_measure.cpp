// The second engine's measuring, projection and faceting conventions.
#include "engines/common/solid_measure.h"

extern const SolidMeasureRules SOLID_ENGINE_MEASURE_RULES;
const SolidMeasureRules SOLID_ENGINE_MEASURE_RULES = SOLID_MEASURE_SECOND_ENGINE;

#include "engines/common/solid_facet.h"

extern const SolidFacetRules SOLID_ENGINE_FACET_RULES;
const SolidFacetRules SOLID_ENGINE_FACET_RULES = SOLID_FACET_SECOND_ENGINE;
