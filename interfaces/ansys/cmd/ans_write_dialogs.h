// The option dialogs of the ANSYS deck writer: 192 (revision, title, solve options, memory), 99
// (master DOF, automatic DOF selection, modes and frequencies) and 422 (random-analysis output).
// Every value lives in the writer's working record; the dialogs keep nothing of their own.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

#include "interfaces/ansys/ansys_writer.h"

intptr_t Ans_OptionsDialog(HWND owner);
intptr_t Ans_DynamicOptionsDialog(HWND owner);
intptr_t Ans_RandomOutputDialog(HWND owner);
// The reader of dialog 99: true when the fields were read (without validate only the two boxes).
bool Ans_ReadDynamicOptions(HWND dlg, bool validate);
// The reader of dialog 192: true when every field was read.
bool Ans_ReadOptions(HWND dlg);
