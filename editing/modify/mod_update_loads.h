// Modify > Update Other commands on the loads of the active load set: the phase of dynamic loads,
// scaling (multiply, then add) and the function a value follows. Loads made by the expansion of
// loads on geometry are never changed: they are counted and reported.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The first kind of the pair a load kind belongs to (2 to 1; 4, 6 and 8 to 3, 5 and 7); any other
// kind stands for itself.
int32_t Mod_LoadKindFamily(int32_t kind);

// The cores over the entities of selection list 1 and the active load set. categoryKind is the
// category's load kind (1 forces, 9 nodal temperatures, 42 pressures ...), entityType 7, 8, 3, 4
// or 5. valueIndex picks the value of heat flux, convection and radiation; slot the function
// slot. *skipped is set when an expanded load or temperature was left alone. False when a record
// cannot be written back.
bool Mod_ScaleLoads(int32_t categoryKind, int32_t entityType, int32_t valueIndex, double multiply, double add,
                    bool* skipped);
bool Mod_SetLoadFunctions(int32_t categoryKind, int32_t entityType, int32_t slot, int32_t function, bool* skipped);
// Sets the phase of the dynamic loads of the selected entities; gives whether one was skipped.
bool Mod_SetLoadPhase(int32_t entityType, double phase, bool thermal);
