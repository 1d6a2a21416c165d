// Commands and dialogs declared apart from the model header
// results/output_complex.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_complex.h"
#include "platform/win/win_defs.h"

bool Out_ConvertComplexDlgRead(HWND dlg, bool final);
bool Out_ExpandComplexDlgRead(HWND dlg, bool final);
