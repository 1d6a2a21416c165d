// Modify > Update Elements > Reverse: flips element normals, orients closed shells of planar
// elements outward or inward, or aligns first edges with a vector, keeping face-bound loads on
// their physical faces.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// True for the planar element shapes: 3- and 6-node triangles, 4- and 8-node quadrilaterals.
bool Mod_IsPlanarTopology(int32_t topology);

// Orients the planar elements of bit list `list` consistently across shared edges, each connected
// shell so that its normals point outward (or inward) of the volume it encloses. Gives the number
// of elements reversed.
int32_t Mod_OrientShells(int32_t list, bool outward);
