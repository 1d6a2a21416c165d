// The commands and dialogs of editing/modify/mod_update_curves.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_curves.h"
#include "platform/win/win_defs.h"

bool Mod_UpdateDivisionsCmd(HWND window);
bool Mod_SplineOrderCmd(HWND window);
bool Mod_InsertKnotsCmd(HWND window);
bool Mod_ReverseCurvesCmd(HWND window);
