// The Between command's split into all-quad or all-brick pieces, shared by its command and tests.
#pragma once
#include <cstdint>

#include "mesh/mesh_between.h"

// True when the region may be split: both nodes and elements, a rectangular system, equal
// spacing, and the node counts the split needs (equal and odd in the split directions).
bool Mesh_BetweenSplitApplies(const BetweenRequest& r, int32_t csys);
// Meshes the pieces (corners taken from the request as entered) and merges their shared nodes.
bool Mesh_BetweenSplit(HWND window, const BetweenRequest& r);
