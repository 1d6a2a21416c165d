// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_loads.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_loads.h"
#include "platform/win/win_defs.h"

bool Mod_UpdateLoadPhaseCmd(HWND window);
bool Mod_ScaleLoadCmd(HWND window);
bool Mod_UpdateLoadFunctionsCmd(HWND window);
