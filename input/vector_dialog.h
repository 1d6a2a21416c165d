// Vector definition: the dialog every command asking for a direction or a vector with a length
// runs, with its thirteen methods (base and tip, points, nodes, components, tangent, surface
// normal, bisector, normal, axes, the view). Owns the current vector context.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t {
    VEC_LOCATE = 0,
    VEC_LOCATE_LENGTH = 1,
    VEC_POINTS = 2,
    VEC_NODES = 3,
    VEC_COMPONENTS = 4,
    VEC_DIRECTION = 5,
    VEC_TANGENT = 6,
    VEC_NORMAL_TO_SURFACE = 7,
    VEC_BISECT = 8,
    VEC_NORMAL = 9,
    VEC_AXIS = 10,
    VEC_GLOBAL_AXIS = 11,
    VEC_NORMAL_TO_VIEW = 12
};
constexpr int32_t VEC_FIRST_COMMAND = 2401;  // popup command of method m: 2401 + m

// Base, unit direction and length, global, in and out. A length at or below 1e-15 or above
// 9.99e30 starts as the size of the given direction; with directionOnly there is no length field
// and the length returned is 1.0. True on OK; on Cancel every value and the active coordinate
// system are as they were. titleNumber as for Dlg_Locate (-999999: the custom title).
bool Dlg_DefineVector(HWND owner, int32_t titleNumber, bool directionOnly, double* length, double base[3],
                      double direction[3]);

void Vector_Reset();
