// Nonlinear transient forces (kind 12: a force on one freedom that follows the displacement or
// velocity of other nodes, dialog 286) and the Enforced Motion command.
#pragma once
#include "loads/loads/load_nonlinear.h"

#include <cstdint>

#include "platform/win/win_defs.h"

// Creates (loadId 0) or edits a nonlinear force of the active load set. No count message.
bool Load_NonlinearForceCmd(HWND parent, int32_t loadId);
intptr_t Load_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Load_NonlinearDlgEnable(HWND dlg);
bool Load_ReadNonlinearDlg(HWND dlg);

bool Load_EnforcedMotion(HWND parent);
