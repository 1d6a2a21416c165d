// The construction layer of the solid engines: curves and surfaces handed to an engine, or kept
// underneath a boundary surface, are moved there with their points, and back to the active layer.
#pragma once
#include <cstdint>

// The model's construction-layer setting (9999 when unset).
int32_t Kernel_ConstructionLayer();
// Puts the curve and its points on the construction layer (construction true) or on the active
// layer; false for a solid edge (kind 5) or a curve that cannot be read.
bool Kernel_SetCurveLayer(int32_t curveId, bool construction);
// Every edge curve of the surface with its points, then the surface itself; false when the
// surface's curves or record cannot be read.
bool Kernel_SetSurfaceLayer(int32_t surfaceId, bool construction);
