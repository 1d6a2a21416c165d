// The option dialogs of the ABAQUS deck writer: 393 (options), 235 (element options) and 236 (one
// load step), and their readers. Every value lives in the running writer's options.
#pragma once
#include <cstdint>

#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/win/win_defs.h"

// Each runs its dialog modally over owner and ends with IDOK or IDCANCEL.
intptr_t Abq_OptionsDialog(HWND owner);
intptr_t Abq_ElementOptionsDialog(HWND owner);
intptr_t Abq_StepDialog(HWND owner);
bool Abq_ReadOptions(HWND dlg, bool validate);
bool Abq_ReadElementOptions(HWND dlg, bool validate);
bool Abq_ReadStepDialog(HWND dlg, bool validate);
void Abq_UpdateStepFields(HWND dlg);
// Copies a chosen text file into the deck where it is being written.
void Abq_CopyIncludeFile(HWND parent);
