// The commands and dialogs of results/output_compare.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
#pragma once
#include <cstdint>

#include "results/output_compare.h"
#include "platform/win/win_defs.h"

void Out_CompareCmd();
intptr_t Out_CompareDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_CompareDlgRead(HWND dlg, bool final);
bool Out_ErrorEstimateCmd(HWND owner);
intptr_t Out_ErrorEstimateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
