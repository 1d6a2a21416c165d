// Dialog 197 that edits the model's material orientation setting.
#pragma once
#include "entities/elements/elem_orientation.h"

#include <cstdint>

#include "platform/win/win_defs.h"

// Dialog 197 on the model's setting; false (setting unchanged) when cancelled.
bool Elem_MaterialOrientationDlg(HWND window);
