// The DXF import command: the file chooser, dialog 193 "DXF Read Options" and the read through
// Dxf_ReadFile (its entry, Dxf_Import, is declared with the other geometry imports).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Dxf_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
