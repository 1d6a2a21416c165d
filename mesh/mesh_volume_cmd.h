// Mesh > Geometry > Volume: a mapped three-dimensional grid of nodes in brick, wedge, pyramid and
// tetrahedron volumes and solid elements through the grid generator.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// listSet 0 asks for the volumes and dialog 207; with a list only nodes are made and no merge runs.
bool Mesh_VolumesCmd(HWND parent, int32_t rangeType, int32_t listSet);
