// The option dialogs of the Vandor command-file writer: 100 "Vandor Write" for structural runs and
// 246 "Vandor Write Heat Transfer". Every value lives in the writer's working record.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Vnd_OptionsDialog(HWND owner);
intptr_t Vnd_HeatOptionsDialog(HWND owner);
// The OK readers: true when every field was read.
bool Vnd_ReadOptions(HWND dlg);
bool Vnd_ReadHeatOptions(HWND dlg);
