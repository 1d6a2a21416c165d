// Unit conversion of the whole model: the walk over every record family that carries a
// dimensional quantity. Solid bodies and their faces belong to the
// solid engines; their rescaling goes through hooks that the solid layer installs.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct UnitFactorTable;

struct UnitsHooks {
    void (*scaleSolids)(double lengthFactor);  // every solid body's scale times the factor
    void (*refacetSolidFaces)();               // faces of solids tessellated again
    // The outline of a section (set), its points' first two doubles times the factor.
    void (*scaleSectionOutline)(int32_t outlineSet, double lengthFactor);
};
void Units_SetHooks(const UnitsHooks* hooks);  // null: none

void Units_Convert(UnitFactorTable* table);

void Units_Reset();  // tests: no hooks
