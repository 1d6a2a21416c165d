// The generate commands: the selection, the Generation Options dialog, the transformation of each
// repetition, and the Copy, Rotate, Reflect, Scale and Radial Copy menu rows.
#pragma once
#include <cstdint>

#include "editing/copy/copy_generate.h"
#include "platform/win/win_defs.h"

intptr_t Copy_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// operation COPY_*; kind DBT_POINT to DBT_VOLUME, DBT_NODE, DBT_ELEMENT (DBT_SOLID reports "not available").
// True when the command ends normally (also nothing selected or options cancelled).
bool Copy_GenerateCmd(HWND parent, int32_t operation, int32_t kind, int32_t titleId);

// Menu command IDs of the Copy, Rotate, Reflect, Scale and Radial Copy rows; false for any other ID.
bool Copy_RunMenuCommand(int32_t id, HWND window);
