// Commands and dialogs declared apart from the model header
// editing/modify/mod_variable_thickness.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_variable_thickness.h"
#include "platform/win/win_defs.h"

// False when the two nodes coincide or a node cannot be read, else true.
bool Mod_VariableThicknessCmd(HWND window);
