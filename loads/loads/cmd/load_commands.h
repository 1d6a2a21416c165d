// The load menu's commands by their command IDs, so that the shell wires one call for all of them.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Runs load command id (1225, 1226, 1252, 1254, 1259-1262, 1459, 1721); its result.
bool Load_MenuCmd(HWND parent, int32_t id);
