// Model > Load > Combine...: the dialog that adds load sets, scaled, into one target set.
#pragma once
#include "platform/win/win_defs.h"

// Runs dialog 298 after making sure a load set is active; true when any combination was done.
bool Load_CombineSetsCmd(HWND parent);
