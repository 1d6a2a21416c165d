// Model > Load > From Output... and From Freebody...: the commands that turn results into loads of
// the active load set.
#pragma once
#include "loads/loadsets/load_from_output.h"

#include <cstdint>

#include "platform/win/win_defs.h"

bool Load_FromOutputCmd(HWND parent);

// Model > Load > From Freebody...: the resultant of the active view's freebody display about its
// summation location and the individual nodal forces and moments become nodal loads of the active
// set. False when there is no active view, its freebody display or load summation is off, or no
// load set is active.
bool Load_FromFreebodyCmd(HWND parent);
