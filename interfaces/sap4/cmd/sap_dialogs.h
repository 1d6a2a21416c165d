// The option dialog 234 "SAP Model Write" of the SAP4 deck writer and its control routines. Every
// value lives in the running writer's options (SapActiveOptions).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Sap_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
// Dialog 291: each OK adds a load case (Sap_AddLoadCase) and stays open; Cancel ends it.
intptr_t Sap_LoadCaseDialog(HWND owner);
// Dialog 296: a time history's damping and ground motions, or the response spectrum.
intptr_t Sap_DynamicDialog(HWND owner);
void Sap_EnableOptionControls(HWND dlg);
// Reads the gravity fields (and, with final, everything else) into the options; false with the
// offending field focused.
bool Sap_ReadOptionControls(HWND dlg, bool final);
