// Modify > Update Elements commands that change what an element is: its type together with its
// property, its formulation word and its material orientation angle.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The record-level form of the type update: the element takes property `property` of type
// propType, keeping its order; false (and the message) when the topologies do not agree. Sets
// *needsOrientation when a line element now needs an orientation.
bool Mod_SetElementType(int32_t id, int32_t property, int32_t propType, bool* needsOrientation);
