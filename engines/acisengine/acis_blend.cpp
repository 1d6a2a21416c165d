// The second engine's rules for blends, shells, offsets, stitching and sheet-face removal.
#include "engines/common/solid_blend.h"

extern const SolidBlendRules SOLID_ENGINE_BLEND_RULES;
const SolidBlendRules SOLID_ENGINE_BLEND_RULES = SOLID_BLEND_SECOND_ENGINE;
