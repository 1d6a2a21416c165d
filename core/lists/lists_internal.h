// Helpers shared by the source files of the ID lists, link lists and record stores.
#pragma once
#include <cstdint>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"

constexpr int32_t LISTS_TYPE_NAME_CHARS = 21;

// The record store under the lists: the model database, or one a converter installs.
const ListStore* Lists_Store();

inline bool Lists_Read(int32_t type, int32_t set, int32_t id, void* buf, int32_t len = 0)
{
    if (const ListStore* s = Lists_Store()) return s->read(type, set, id, buf, len);
    return Db_ReadBytes(type, id, buf, len, set);
}
inline bool Lists_Write(int32_t type, int32_t set, int32_t id, const void* buf, int32_t len = 0)
{
    if (const ListStore* s = Lists_Store()) return s->write(type, set, id, buf, len);
    return Db_WriteBytes(type, id, const_cast<void*>(buf), len, set);
}
inline bool Lists_Delete(int32_t type, int32_t set, int32_t id)
{
    if (const ListStore* s = Lists_Store()) return s->remove(type, set, id);
    return Db_Delete(type, id, set);
}
inline bool Lists_DeleteSet(int32_t type, int32_t set)
{
    if (const ListStore* s = Lists_Store()) return s->deleteSet(type, set);
    return Db_DeleteSet(type, set);
}
// The used ID after id (mode 1) or the first at or after id (mode 3), step 1.
inline int32_t Lists_NextUsed(int32_t type, int32_t set, int32_t id)
{
    if (const ListStore* s = Lists_Store()) return s->nextId(0, type, DB_SEEK_NEXT, set, id, 1);
    return Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
}
// The last used ID at or before id.
inline int32_t Lists_LastUsed(int32_t type, int32_t set, int32_t id)
{
    if (const ListStore* s = Lists_Store()) return s->nextId(0, type, DB_SEEK_AT_OR_BEFORE, set, id, 1);
    return Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, id, 1);
}
inline int32_t Lists_FirstUsed(int32_t type, int32_t set)
{
    if (const ListStore* s = Lists_Store()) return s->nextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1);
    return Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1);
}

// The name of an entity type as messages print it (at most 20 characters; empty when unknown).
void Lists_TypeName(int32_t type, char out[LISTS_TYPE_NAME_CHARS]);
