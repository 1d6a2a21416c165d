// Shared inside mesh by the option dialogs: whether one of a dialog's check boxes or radio
// buttons is set.
#pragma once
#include <cstdint>

#include "platform/win/win_dialog.h"

inline bool Mesh_IsChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }
