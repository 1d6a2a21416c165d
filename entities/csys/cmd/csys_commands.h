// The coordinate-system define and edit commands (Model, Coord Sys and Modify, Edit, Coord Sys)
// with the define dialog (42) and the angles dialog (38). Owns nothing between runs: the offered
// ID, default kind, colour and active layer live in the model header.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Defines a new system (id below 1) or edits system id; true when a system was stored.
bool Csys_DefineCmd(HWND window, int32_t id);
// Selects systems and runs the define command on each in ascending order, stopping at the first
// that stores nothing.
bool Csys_EditCmd(HWND window);
