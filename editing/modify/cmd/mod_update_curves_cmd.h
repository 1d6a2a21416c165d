// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_curves.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_curves.h"
#include "platform/win/win_defs.h"

bool Mod_UpdateDivisionsCmd(HWND window);
bool Mod_SplineOrderCmd(HWND window);
bool Mod_InsertKnotsCmd(HWND window);
bool Mod_ReverseCurvesCmd(HWND window);
