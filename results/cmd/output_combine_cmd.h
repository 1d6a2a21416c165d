// Commands and dialogs declared apart from the model header
// results/output_combine.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_combine.h"
#include "platform/win/win_defs.h"

// The command of mode 0, 1 or 2 (dialogs 134, 137, 136); any other mode does nothing.
void Out_CombineCmd(int32_t mode);
intptr_t Out_CombineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// final 0 reads the source set only; 1 reads and checks the whole dialog into the options.
bool Out_CombineDlgRead(HWND dlg, bool final);
