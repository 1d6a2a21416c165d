// Dialogs 394 "MARC Write Parameters" and 396 (the model definition and each history step) of the
// MARC deck writer. Every value lives in the running writer's options (MarcActiveOptions).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Marc_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
intptr_t Marc_StepDialog(HWND owner);     // IDOK or IDCANCEL
// Validates and stores the fields; false (a field focused) when one is out of range.
bool Marc_ReadOptionsDialog(HWND dlg);
bool Marc_ReadStepDialog(HWND dlg);
// Relabels and enables the step dialog's controls for its phase and the choices made.
void Marc_UpdateStepDialog(HWND dlg);
