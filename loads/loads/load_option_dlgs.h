// The option dialogs the load command runs after the definition dialog: the direction of a
// directional elemental heat flux (260). All work on the command's working block.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadEntryState;

intptr_t Load_RunDirectionalFluxDlg(HWND parent, LoadEntryState* block);
intptr_t Load_DirectionalFluxDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
