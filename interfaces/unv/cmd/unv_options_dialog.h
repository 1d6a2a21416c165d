// Dialog 245 of the universal-file writer: part name, unit system, temperature mode and the
// factors of the user-defined unit system, over the writer's options.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Unv_OptionsDialog(HWND owner);
// List position of a unit-system code and back (position 8 is code 10, position 9 code 9).
int32_t Unv_UnitListPosition(int32_t code);
int32_t Unv_UnitListCode(int32_t position);
