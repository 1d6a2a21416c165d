// Clean-up of triangles in a surface mesh: a flat triangle beside a quad is absorbed into it (the
// quad split into three triangles through the triangle's wide corner), and obtuse triangle pairs
// swap their shared diagonal when that brings their angles closer to 60 degrees. Nodes never move;
// a change is made only where the pair's quadrilateral is convex and every new triangle keeps the
// orientation of the elements it replaces.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Splits element id (a three-node triangle or four-node quad of list elementList) on its edge slot
// with node through that edge: a triangle into two triangles, a quad into three. The element is
// replaced by copies under free element IDs. False when it cannot be read or a copy not stored.
bool Mesh_SplitElementEdge(int32_t id, int32_t slot, int32_t node, int32_t elementList);

void Mesh_AbsorbFlatTriangles(int32_t elementList);
bool Mesh_SwapObtuseTriangles(HWND parent, int32_t elementList);
