// Dialog 83 that edits a table of unit conversion factors.
#pragma once
#include "entities/units/units_factors.h"

#include <cstdint>

#include "platform/win/win_defs.h"

void Units_FillDlg(HWND dlg, bool base, bool derived, UnitFactorTable* t);
bool Units_ReadDlg(HWND dlg, bool base, bool derived, UnitFactorTable* t);
intptr_t Units_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Runs dialog 83 on the table (reset at the start); true on OK.
bool Units_FactorsDialog(HWND window, UnitFactorTable* t);
