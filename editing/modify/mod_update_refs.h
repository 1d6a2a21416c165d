// Modify > Update commands that re-point one reference field of many records: the definition or
// output coordinate system of points, nodes and coordinate systems, the permanent constraints of
// nodes, the property of elements and the material of properties, with the counters kept right.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t { MOD_REF_DEFINITION = 0, MOD_REF_OUTPUT = 1 };

// The current value of the reference field (MOD_REF_...) of a point, node or coordinate system;
// false when the record cannot be read.
bool Mod_ReadCsysReference(int32_t entityType, int32_t field, int32_t id, int32_t* value);

// The record-level forms the commands apply to each selected record; true when it was changed.
bool Mod_SetCsysReference(int32_t entityType, int32_t field, int32_t id, int32_t csys);
bool Mod_SetPropertyReference(int32_t entityType, int32_t id, int32_t newId, int32_t referencedPropType);
