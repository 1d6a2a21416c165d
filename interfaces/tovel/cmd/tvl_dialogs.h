// The option dialogs of the Tovel 2 / SPRINT writer: 110 (Tovel 2) and 237 (SPRINT), the version,
// title and the files to write; 109, the plate options, the constraint set and the DOF sets of the
// system definition file; 107, the dynamic solution options, and 108, the excitation or damping
// table written straight into the open solution file. All fill TvlActiveOptions.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Tvl_OptionsDialog(HWND owner, int32_t dialogId);  // IDOK or IDCANCEL
intptr_t Tvl_SystemDialog(HWND owner);
// Reads dialog 109's fields into TvlActiveOptions; final adds the checks that the sets exist.
bool Tvl_ReadSystemDialog(HWND dlg, bool final);
intptr_t Tvl_DynamicDialog(HWND owner);
intptr_t Tvl_DynamicDetailDialog(HWND owner, bool transient);
// Reads dialog 107's fields into TvlActiveOptions; final adds the checks that the set exists.
bool Tvl_ReadDynamicDialog(HWND dlg, bool final);
