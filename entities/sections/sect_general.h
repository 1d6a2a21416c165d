// The general section solver's results and outline: the 25 values of an integrated section mesh
// printed, and the outline of the mesh kept as the section's outline.
#pragma once
#include <cstdint>

#include "entities/sections/sect_integrate.h"

void Sect_PrintResults(const double* result);
// Chains the boundary edges of the mesh (coordinates relative to the centroid, as the integration
// leaves them) into loops, drops nearly straight points and stores the outline into *set (0: a new
// free set). The result's perimeter becomes the length of the first loop.
void Sect_OutlineFromMesh(int32_t* set, const SectionMesh& mesh, double* result);
