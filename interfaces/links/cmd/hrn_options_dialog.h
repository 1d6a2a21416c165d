// Dialog 398 "Harnik/G Write Options": the blocks of the neutral file handed to the converter and
// the converter's mode. Every value lives in the running link's HrnActiveOptions.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Hrn_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
