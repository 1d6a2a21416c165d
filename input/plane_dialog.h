// Plane definition: the dialog every command asking for a plane runs, with its eleven methods
// (three locations, points or nodes, components, bisector, normal, coordinate planes, the view,
// a planar curve and the tangent plane of a surface). Owns the current plane context.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t {
    PLANE_LOCATE = 0,
    PLANE_POINTS = 1,
    PLANE_NODES = 2,
    PLANE_COMPONENTS = 3,
    PLANE_BISECT = 4,
    PLANE_NORMAL = 5,
    PLANE_CSYS_PLANE = 6,
    PLANE_GLOBAL_PLANE = 7,
    PLANE_ALIGN_TO_VIEW = 8,
    PLANE_ALIGN_TO_CURVE = 9,
    PLANE_SURFACE_NORMAL = 10
};
constexpr int32_t PLANE_FIRST_COMMAND = 2501;  // popup command of method m: 2501 + m

// A plane as origin, unit normal and unit in-plane axis, global, in and out; a null normal starts
// as (0, 0, 1), a null axis as (1, 0, 0). True on OK; on Cancel all nine values and the active
// coordinate system are as they were. titleNumber: caption suffix, 0 or less the default.
bool Dlg_DefinePlane(HWND owner, int32_t titleNumber, double origin[3], double normal[3], double axis[3]);

void Plane_Reset();
