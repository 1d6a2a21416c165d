// The free edges of a volume or solid, marked for the stitching and repair commands.
#pragma once
#include <cstdint>

// Gives every curve that bounds only one surface of the volume or solid (its free edges) the
// View Show colour; the number of curves marked, -1 when the surfaces cannot be listed.
int32_t Kernel_MarkFreeEdges(int32_t id);
