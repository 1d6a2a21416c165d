// A boundary surface's loops of curves as a planar face of the current solid engine: the
// profile that solids are extruded or revolved from.
#pragma once
#include <cstdint>

// Builds a one-face sheet body from the boundary's curves (lines, arcs, circles, splines and solid
// edges of the current engine; holes as inner loops), coordinates divided by the model's geometry
// scale: a planar face, or a best-fit one when the boundary is not flat. False when the boundary
// cannot be read, a curve cannot be made (an edge of the other engine included), or the engine
// refuses the loops.
bool Kernel_BoundaryToFace(int32_t boundaryId, int32_t* sheet, int32_t* face);
