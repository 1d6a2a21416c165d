// Dialog 389 "LS-DYNA3D Analysis Control" of the LS-DYNA deck writer: the load, constraint and
// initial-condition sets, damping, part options, times and output requests. Every value lives in
// the running writer's options (DynaActiveOptions).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Dyna_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
