// The rows of the Modify menu's "Update Elements" and "Update Other" popups: command IDs to the
// update commands and element operations that serve them.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// False for a command ID that is not one of these rows.
bool Mod_RunUpdateCommand(int32_t id, HWND owner);
