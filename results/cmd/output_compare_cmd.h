// Commands and dialogs declared apart from the model header
// results/output_compare.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_compare.h"
#include "platform/win/win_defs.h"

void Out_CompareCmd();
intptr_t Out_CompareDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_CompareDlgRead(HWND dlg, bool final);
bool Out_ErrorEstimateCmd(HWND owner);
intptr_t Out_ErrorEstimateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
