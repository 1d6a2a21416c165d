// Commands and dialogs declared apart from the model header
// results/output_calculate.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_calculate.h"
#include "platform/win/win_defs.h"

intptr_t Out_DefineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_DefineDlgRead(HWND dlg, bool final, int32_t* dataSet, int32_t* entityId, double* value);
intptr_t Out_CalculateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Out_CalculateDlgRead(HWND dlg, bool final);
