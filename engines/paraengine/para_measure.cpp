// The first engine's measuring and projection conventions.
#include "engines/common/solid_measure.h"

extern const SolidMeasureRules SOLID_ENGINE_MEASURE_RULES;
const SolidMeasureRules SOLID_ENGINE_MEASURE_RULES = SOLID_MEASURE_FIRST_ENGINE;
