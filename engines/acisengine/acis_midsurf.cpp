// The second engine's mid-surface rules: its sheet title; the thickness stored on trimmed sheets.
#include "engines/common/solid_midsurf.h"

extern const SolidMidRules SOLID_ENGINE_MID_RULES = SOLID_MID_SECOND_ENGINE;
