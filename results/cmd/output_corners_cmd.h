// The commands and dialogs of results/output_corners.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "results/output_corners.h"
#include "platform/win/win_defs.h"

intptr_t Out_CornerDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_CornerDlgRead(HWND dlg, bool final);
