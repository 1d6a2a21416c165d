// Quad splitting: each selected Quad4 or Quad8 becomes two triangles along its better diagonal,
// keeping its midside nodes (a Quad8 gets a centre node), material angle, element temperatures
// and face-bound loads. A menu command and a service of the meshers.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// elementList 0 selects interactively; the new triangles go to bit list newElementList when it is
// not 0; ask puts the question once before the first split. Set 1 of type 68 afterwards maps each
// split quad to its diagonal and new triangle. True when finished (also when cancelled or no quad
// was found); false when the user declined or a record could not be read or written (the quads
// split so far stay split and keep their loads).
bool Elem_SplitQuads(HWND window, int32_t elementList, int32_t newElementList, bool ask);
