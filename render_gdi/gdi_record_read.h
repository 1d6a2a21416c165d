// Reads of one model record by type, set and ID that several drawing files share: the whole
// record, the record type's size, or a given number of bytes.
#pragma once
#include <cstdint>

#include "core/db/db.h"

template <typename Record> bool Gdi_ReadRecord(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD, set);
}

template <typename Record> bool Gdi_ReadRecordSized(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, static_cast<int32_t>(sizeof *r), set);
}

inline bool Gdi_ReadRecordBytes(int32_t type, int32_t set, int32_t id, void* r, int32_t size)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, size, set);
}
