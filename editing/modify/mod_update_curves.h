// Modify > Update Other commands on geometry: surface divisions, the order of B-spline curves,
// knot insertion at a picked location and curve reversal.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The cores over curve or surface IDs; each gives the number updated.
int32_t Mod_SetSurfaceDivisions(const int32_t* ids, int32_t count, int32_t s, int32_t t);
int32_t Mod_SetSplineOrder(const int32_t* ids, int32_t count, int32_t order);
int32_t Mod_InsertKnotAt(const int32_t* ids, int32_t count, const double location[3]);
int32_t Mod_ReverseCurves(const int32_t* ids, int32_t count);
