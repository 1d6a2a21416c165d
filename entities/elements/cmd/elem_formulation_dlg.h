// Dialog 397 that edits the formulation word of the active element type.
#pragma once
#include "entities/elements/elem_formulation.h"

#include <cstdint>

#include "platform/win/win_defs.h"

// Runs dialog 397 on the active element type; true when it ended with OK.
bool Prop_FormulationDialog(HWND window);
