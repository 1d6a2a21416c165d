// Walking and reading the records of one set, for the load and constraint set commands.
#pragma once
#include <cstdint>

#include "core/db/db.h"

// The first and next ID of the type in the set; 0 when there is none.
int32_t LoadSet_First(int32_t type, int32_t set);
int32_t LoadSet_Next(int32_t type, int32_t set, int32_t id);

template <typename T> bool LoadSet_Read(int32_t type, int32_t set, int32_t id, T* out)
{
    int32_t at = id;
    return Db_ReadAs(type, at, out, set);
}

// Copies the loads, geometric loads, element and nodal temperatures of set from into set to under
// their own IDs through the stores; false at the first failed read or store.
bool LoadSet_CopyContents(int32_t from, int32_t to);
