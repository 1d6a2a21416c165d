// The Design Optimization dialog (360) over the goal, design variable and design constraint
// records; the records as they were are kept in a backup set while it runs.
#pragma once
#include <cstdint>

#include "entities/properties/opt_setup.h"
#include "platform/win/win_defs.h"

constexpr int32_t OPT_DLG = 360;
constexpr int32_t OPT_BACKUP_SET = 99999999;

// Edits the optimization records; Cancel restores every one of them as it was. True after OK.
bool Opt_SetupCmd(HWND window);
intptr_t Opt_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
