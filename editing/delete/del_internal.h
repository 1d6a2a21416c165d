// Helpers shared by the files of entity deletion.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/db/db.h"
#include "core/record_address.h"

// The referring kind under which geometry and contact segments count the properties they name.
constexpr int32_t DEL_KIND_MESH_ATTRIBUTE = 74;

// Lowers by one the counter of (type, main set, id) for the referring kind; ID 0, missing records
// and counters already at zero are passed over.
void Del_Release(int32_t type, int32_t id, int32_t kind);

// Each ID of (type, set) in ascending order, as id.
#define DEL_FOR_EACH(id, type, set)                                                                                    \
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); !Id_IsNone(id);                         \
         id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))

// Record (type, set, id) whole into *record, zeroed first; false when it cannot be read.
template <typename T> bool Del_ReadRecord(int32_t type, int32_t set, int32_t id, T* record)
{
    std::memset(record, 0, sizeof *record);
    return Db_ReadBytes(type, id, record, DB_ALL_RECORD, set);
}
// Deletes record (type, set, id); true when the store deleted it.
bool Del_DeleteRecord(int32_t type, int32_t set, int32_t id);
// Empties bit lists and range lists first to last.
void Del_ClearLists(int32_t first, int32_t last);
