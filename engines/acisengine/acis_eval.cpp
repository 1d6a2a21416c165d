// The second engine's conventions of its face, edge and loop entries (the entries themselves are
// shared: engines/common/solid_eval_exports.cpp): latitude in u on cones, spheres, tori and
// revolved surfaces, so poles are u values; rational parameters over the stored box.
#include "engines/common/solid_eval.h"

extern const SolidEvalRules SOLID_ENGINE_EVAL_RULES;
const SolidEvalRules SOLID_ENGINE_EVAL_RULES = SOLID_EVAL_SECOND_ENGINE;
