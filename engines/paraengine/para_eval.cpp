// The first engine's conventions of its face, edge and loop entries (the entries themselves are
// shared: engines/common/solid_eval_exports.cpp): a pole of a revolved surface lies in u, spheres
// and cones keep theirs in v; the end fractions of an edge answer its vertex points.
#include "engines/common/solid_eval.h"

extern const SolidEvalRules SOLID_ENGINE_EVAL_RULES;
const SolidEvalRules SOLID_ENGINE_EVAL_RULES = SOLID_EVAL_FIRST_ENGINE;
