// The commands and dialogs of editing/modify/mod_update_elements.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_elements.h"
#include "platform/win/win_defs.h"

// 0 when no property was chosen or it cannot be read, else the orientation step's result or 1.
int32_t Mod_UpdateElemTypeCmd(HWND window);
bool Mod_UpdateFormulationCmd(HWND window);
bool Mod_UpdateMaterialAngleCmd(HWND window);
