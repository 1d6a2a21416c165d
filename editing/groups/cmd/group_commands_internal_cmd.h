// Commands and dialogs declared apart from the model header
// editing/groups/group_commands_internal.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/groups/group_commands_internal.h"

// Clipping planes of a screen shape (method 0 rectangle of corners 0 and 2, 1 to 3: a polygon of
// method + 1 corners) for the screen axes h, v, d, and of a box of eight corners.
void Grp_ScreenPlanes(GroupRecord* g, int32_t method, bool inside, const double corners[4][3], const double h[3],
                      const double v[3], const double d[3]);
void Grp_VolumePlanes(GroupRecord* g, bool inside, const double corners[8][3]);
