// Dialog 229 "Pondrel-III / Quodex Model Write" of the Pondrel writer: structure type, units,
// gravity constant, the modal method and cut-off values, and the print and post requests. Every
// value lives in the writer's option record (PndActiveOptions).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Pnd_OptionsDialog(HWND owner);
// The OK reader: true when every field was read (a refused field keeps the dialog open).
bool Pnd_ReadOptions(HWND dlg);
