// Model parameters (dialog 165, Tools Parameters): the model's active defaults, that is the colour,
// next ID and ID increment of each entity kind, the active sets, entities and layer, and the
// merge tolerance. Owns no state of its own.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t APP_PARAMETER_ROWS = 17;

intptr_t App_ParametersCmd(HWND parent);
intptr_t App_ParametersDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void App_FillParameters(HWND dlg);
// Validates every field (reporting and focusing the first refused one); with store, writes them
// into the model. The merge tolerance is taken as soon as it passes, with or without store.
bool App_StoreParameters(HWND dlg, bool store);
// The entity type of row 0..16; 0 outside.
int32_t App_ParameterRowType(int32_t row);
