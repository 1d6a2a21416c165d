// The general section solver's driver: the section picked as a surface (meshed for the purpose,
// or its existing mesh) or as selected plate-like elements, its axes, the mesh turned into
// section coordinates and integrated, the results printed, and the outline of the mesh kept.
#pragma once
#include <cstdint>

#include "entities/sections/sect_general.h"
#include "platform/win/win_defs.h"

enum : int32_t { SECT_KIND_SURFACE = 5, SECT_KIND_ELEMENTS = 8 };

// kind 5 (surface) or 8 (elements); quiet prints neither axes nor results; outlineSet (may be
// null, quiet only) receives the outline of the mesh (a new free set when it holds 0); surfaceId
// 0 asks; origin and yAxis (may be null) fix the axes of a given surface; keepSize skips the
// refinement to 500 elements; result (may be null) receives the 25 values. True once the
// integration ran and succeeded; false on cancel, a failed mesh or a failed integration.
bool Sect_ComputeGeneral(HWND owner, int32_t kind, bool quiet, int32_t* outlineSet, int32_t surfaceId,
                         const double* origin, const double* yAxis, bool keepSize, double* result);
