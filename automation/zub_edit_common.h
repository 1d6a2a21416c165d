// Small helpers the editing families of the script interface share: the members of a script list
// and whole-record reads and writes of the main set.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"

// The members of script list `list` in ascending order.
inline std::vector<int32_t> Zub_ListMembers(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_SCRIPT_LIST, list, id))
        ids.push_back(id);
    return ids;
}

// Record id of the type in the main set, cleared first; false for an ID below 1 or no record.
template <typename R> bool Zub_ReadRecord(int32_t type, int32_t id, R* r)
{
    std::memset(r, 0, sizeof *r);
    int32_t key = id;
    return id > 0 && Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

template <typename R> bool Zub_WriteRecord(int32_t type, int32_t id, R* r)
{
    int32_t key = id;
    return Db_WriteBytes(type, key, r, DB_ALL_RECORD);
}
