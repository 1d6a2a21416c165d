// Modify > Edit > Load: every load of one type on chosen entities of the active load set, opened
// one after another in the create command in edit mode (nonlinear forces in their own command).
#pragma once
#include "loads/loads/load_edit.h"

#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

bool Load_EditCmd(HWND parent);
