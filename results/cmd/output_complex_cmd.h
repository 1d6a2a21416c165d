// The commands and dialogs of results/output_complex.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "results/output_complex.h"
#include "platform/win/win_defs.h"

bool Out_ConvertComplexDlgRead(HWND dlg, bool final);
bool Out_ExpandComplexDlgRead(HWND dlg, bool final);
