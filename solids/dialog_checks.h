// Whether a check box or radio button of a dialog is checked: the test the solid and translator
// dialogs share.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "platform/win/win_dialog.h"

inline bool SolidDlg_IsChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }
