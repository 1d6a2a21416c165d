// Dialog 111 "ALGOR Model Write" of the ALGOR model file writer: gravitational constants, the
// boundary and constraint sets, the plate formulation, the static loads and the modal controls.
// Every value lives in the running writer's options (AlgorActiveOptions).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Algor_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
// Reads the constants and the plate formulation (and, with full, everything else) into the
// options; false with the offending field focused.
bool Algor_ReadOptions(HWND dlg, bool full);
