// Solid edges of wire bodies as program curves; the curve conversions it uses, which geometry
// shares, are in geometry/engine_curves.h.
#pragma once
#include <cstdint>

#include "geometry/engine_curves.h"

// After curves were made from surfaces: every first-engine edge curve on a wire body becomes a
// program curve and those wire solids are deleted; the number of solids deleted.
int32_t Kernel_ConvertWireEdges();
