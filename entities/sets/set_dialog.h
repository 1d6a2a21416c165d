// The create-or-activate dialog of load sets, constraint sets, groups, output sets, layers and
// solids: it lists the members, creates a new member under a typed ID (titled), retitles an
// existing one, and makes it the active one of the model header. Owns the open dialog's state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Runs the dialog of type 12, 17, 24, 28, 33 or 39; true when it ended with OK (or Reset).
bool Set_CreateActivateDlg(HWND parent, int32_t type);
// The dialog's reader: with store off (a field was left) it only shows a typed existing member;
// with store on it creates, retitles and activates. False keeps the dialog open.
bool Set_ReadDialog(HWND dlg, bool store);
