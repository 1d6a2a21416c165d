// The option dialogs of the load command: the multiplier of a load on geometry (316, from the
// definition dialog's "Advanced..."), the direction of a directional elemental heat flux (260) and
// the thermostat of a heat load in the thermal mode (408). All work on the command's working block.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadEntryState;

intptr_t Load_RunDirectionalFluxDlg(HWND parent, LoadEntryState* block);
intptr_t Load_DirectionalFluxDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

intptr_t Load_RunAdvancedDlg(HWND parent, LoadEntryState* block);
intptr_t Load_AdvancedDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Load_AdvancedDlgEnable(HWND dlg);
bool Load_ReadAdvancedDlg(HWND dlg);

intptr_t Load_RunThermostatDlg(HWND parent, LoadEntryState* block);
intptr_t Load_ThermostatDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Load_ThermostatDlgEnable(HWND dlg);
