// Dialog 106 "Brantor Model Write" of the Brantor writer: gravitational constant, plate options,
// output and post-processing requests, modal solution and eigenvalue limits. Every value lives in
// the writer's option record (g_BrtWrite).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Brt_OptionsDialog(HWND owner);
// Reads the fields into g_BrtWrite; with check, the combinations are checked and a refusal
// keeps the dialog open (false).
bool Brt_ReadOptions(HWND dlg, bool check);
