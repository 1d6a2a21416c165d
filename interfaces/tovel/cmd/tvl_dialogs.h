// The option dialogs of the Tovel 2 / SPRINT writer: 110 (Tovel 2) and 237 (SPRINT), the version,
// title and the files to write; 109, the plate options, the constraint set and the DOF sets of the
// system definition file. Both fill TvlActiveOptions.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Tvl_OptionsDialog(HWND owner, int32_t dialogId);  // IDOK or IDCANCEL
intptr_t Tvl_SystemDialog(HWND owner);
// Reads dialog 109's fields into TvlActiveOptions; final adds the checks that the sets exist.
bool Tvl_ReadSystemDialog(HWND dlg, bool final);
