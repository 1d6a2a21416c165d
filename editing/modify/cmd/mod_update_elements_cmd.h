// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_elements.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_elements.h"
#include "platform/win/win_defs.h"

// 0 when no property was chosen or it cannot be read, else the orientation step's result or 1.
int32_t Mod_UpdateElemTypeCmd(HWND window);
bool Mod_UpdateFormulationCmd(HWND window);
bool Mod_UpdateMaterialAngleCmd(HWND window);
