// Dialog 301 "NASTRAN Power Spectral Density Factors" of the NASTRAN writer: one line per load-set
// pair in the list box, "excited=>applied    factor(function) + factor(function)i"; OK writes the
// pairs as RANDPS cards into the open deck.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Nas_PsdFactorsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Appends the line of a pair, or replaces the selected line.
void Nas_PsdFormatLine(HWND dlg, int32_t excited, int32_t applied, double realFactor, int32_t realFunc,
                       double imagFactor, int32_t imagFunc);
bool Nas_PsdStoreLine(HWND dlg);  // the fields into the selected line; false on a bad field
// The pair of line index; false when there is no such line or it does not read.
bool Nas_PsdParseLine(HWND dlg, int32_t index, int32_t* excited, int32_t* applied, double* realFactor,
                      int32_t* realFunc, double* imagFactor, int32_t* imagFunc);
// Runs the dialog modally over owner: IDOK (pairs written) or IDCANCEL.
intptr_t Nas_PsdFactorsDialog(HWND owner);
