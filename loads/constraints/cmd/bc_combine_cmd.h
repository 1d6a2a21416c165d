// Model > Constraint > Combine...: the command over the combine dialog.
#pragma once
#include "loads/constraints/bc_combine.h"

#include <cstdint>

#include "platform/win/win_defs.h"

// Runs dialog 298 on constraint sets after making sure one is active; true when any was combined.
bool Bc_CombineSetsCmd(HWND parent);
