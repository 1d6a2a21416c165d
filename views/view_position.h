// The Select View Position dialog (95): an X and a Y position in percent of the view window.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// True after OK with both values written back; the caption gets the string suffixId appended.
bool View_SelectPositionDialog(HWND parent, double* xPercent, double* yPercent, int32_t suffixId);
