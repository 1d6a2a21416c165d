// Check-box and enabled-state helpers that the option dialogs of the import and export interfaces
// share: whether a control is enabled, and checking or clearing a check box.
#pragma once
#include <cstdint>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

inline void DlgButton_SetChecked(HWND dlg, int32_t id, bool on) { Win_CheckDlgButton(dlg, id, on ? 1 : 0); }
inline bool DlgButton_IsEnabled(HWND dlg, int32_t id) { return Win_IsWindowEnabled(Win_GetDlgItem(dlg, id)) != 0; }
