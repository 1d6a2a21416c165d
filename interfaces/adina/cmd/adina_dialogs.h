// Dialog 253 "ADINA Model Write" of the ADINA input file writer: the title, the DOF sets, the
// static loads and the eigenvalue options. Every value lives in the running writer's state
// (AdinaActiveWriter).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Adina_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
// Reads every field into the state; false with the offending field focused.
bool Adina_ReadOptions(HWND dlg);
