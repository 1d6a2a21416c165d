// Commands and dialogs declared apart from the model header
// results/output_corners.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_corners.h"
#include "platform/win/win_defs.h"

intptr_t Out_CornerDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_CornerDlgRead(HWND dlg, bool final);
