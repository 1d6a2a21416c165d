// The commands and dialogs of editing/modify/mod_update_loads.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_loads.h"
#include "platform/win/win_defs.h"

bool Mod_UpdateLoadPhaseCmd(HWND window);
bool Mod_ScaleLoadCmd(HWND window);
bool Mod_UpdateLoadFunctionsCmd(HWND window);
