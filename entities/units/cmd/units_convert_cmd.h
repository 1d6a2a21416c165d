// Tools > Convert Units: the command over the conversion of the whole model.
#pragma once
#include "entities/units/units_convert.h"

#include <cstdint>

#include "platform/win/win_defs.h"

// Dialog 83 on a table of its own; on OK the model is converted. False (nothing changed) on Cancel.
bool Units_ConvertCmd(HWND window);
