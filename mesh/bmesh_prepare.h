// Preparation of a boundary-mesher loop before meshing: its extent, the scaling of small regions,
// point sizes that agree with the spacing, the coincidence and crossing check, and the 3-D spacing.
#pragma once
#include <cstdint>

// Each works on the current option block of the running mesher.
void BMesh_LoopExtent(int32_t loop);
void BMesh_NormaliseScale(int32_t loop);
bool BMesh_FitPointSizes(int32_t loop);  // false (10380) on coincident locations
bool BMesh_CheckBoundary(int32_t loop);  // false on coincident locations (10380) or crossings (10229)
void BMesh_BoundarySpacing(int32_t loop, double* largest, double* mean);
