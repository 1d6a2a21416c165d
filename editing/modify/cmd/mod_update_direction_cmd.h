// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_direction.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_direction.h"
#include "platform/win/win_defs.h"

bool Mod_UpdateDirectionCmd(HWND window);
