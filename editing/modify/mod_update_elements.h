// Modify > Update Elements commands that change what an element is: its type together with its
// property, its formulation word and its material orientation angle.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// 0 when no property was chosen or it cannot be read, else the orientation step's result or 1.
int32_t Mod_UpdateElemTypeCmd(HWND window);
bool Mod_UpdateFormulationCmd(HWND window);
bool Mod_UpdateMaterialAngleCmd(HWND window);

// The record-level form of the type update: the element takes property `property` of type
// propType, keeping its order; false (and the message) when the topologies do not agree. Sets
// *needsOrientation when a line element now needs an orientation.
bool Mod_SetElementType(int32_t id, int32_t property, int32_t propType, bool* needsOrientation);
