// Commands that edit a load set's record as a whole: body loads, heat-transfer constants, and the
// nonlinear and dynamic analysis options. Each reads the active set's record into a buffer of its
// own, lets its dialogs edit the buffer and writes it back only on OK, keeping the function
// reference counts of the record right.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadSetRecord;

// Model > Load > Nonlinear Analysis... (dialogs 275 and 276); true when the record was written.
bool Load_SetNonlinearOptionsCmd(HWND parent);
// Model > Load > Dynamic Analysis... (dialogs 278 and 285).
bool Load_SetDynamicOptionsCmd(HWND parent);
// Model > Load > Body... (dialog 126, or the default temperature alone in thermal mode).
bool Load_BodyLoadsCmd(HWND parent);
// Model > Load > Heat Transfer... (dialog 261).
bool Load_HeatTransferCmd(HWND parent);
