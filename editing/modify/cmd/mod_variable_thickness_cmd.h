// The commands and dialogs of editing/modify/mod_variable_thickness.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "editing/modify/mod_variable_thickness.h"
#include "platform/win/win_defs.h"

// False when the two nodes coincide or a node cannot be read, else true.
bool Mod_VariableThicknessCmd(HWND window);
