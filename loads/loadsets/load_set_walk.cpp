// Walks over the records of one set.
#include "loads/loadsets/load_set_walk.h"

#include "core/record_address.h"

// Both walks go by ID and turn the database's none ID into 0, so that callers can simply loop
// until 0.
int32_t LoadSet_First(int32_t type, int32_t set)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
    return Id_IsNone(id) ? 0 : id;
}

int32_t LoadSet_Next(int32_t type, int32_t set, int32_t id)
{
    const int32_t next = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
    return Id_IsNone(next) ? 0 : next;
}
