// The plain selection of the solid commands: entities of a type picked into selection list 1.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// Selects entities of a type into list 1 under the title; false on Cancel or an empty selection.
bool Kernel_SelectIds(HWND owner, int32_t type, int32_t title, std::vector<int32_t>* ids);
