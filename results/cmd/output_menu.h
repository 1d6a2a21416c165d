// The output commands of the Model, Output menu and of List, Output, Compare: command IDs to the
// commands with their constant arguments.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// True when id is one of these commands (it has then run).
bool Out_RunMenuCommand(int32_t id, HWND owner);
