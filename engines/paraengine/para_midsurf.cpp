// The first engine's mid-surface rules: its sheet title; the thickness stored whenever measured.
#include "engines/common/solid_midsurf.h"

extern const SolidMidRules SOLID_ENGINE_MID_RULES = SOLID_MID_FIRST_ENGINE;
