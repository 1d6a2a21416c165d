// Typed record access: each record struct names the entity type it is stored as (DB_TYPE), so a
// read, write or walk takes the type and the length from the struct, and a struct whose size is
// not the record size of its type does not compile. The untyped forms below serve a struct kept
// in several types (the type is given) and buffers of raw words or bytes.
#pragma once
#include <cstdint>

#include "core/db/db_record_sizes.h"

// A struct without DB_TYPE, or of another size than its type's records, is not a record struct.
// Defined before db.h is included: db.h includes this file at its end and uses it after that, so
// either header may be included first.
template <class R>
concept DbRecord = sizeof(R) == (size_t)Db_RecordSizeOf(R::DB_TYPE);

#include "core/db/db.h"

// ---- a record struct in its own type ----
template <DbRecord R> inline bool Db_Read(int32_t id, R* r, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_READ, R::DB_TYPE, DB_SEEK_NONE, set, &id, r, (int32_t)sizeof(R));
}
template <DbRecord R> inline bool Db_Write(int32_t id, const R* r, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_WRITE, R::DB_TYPE, DB_SEEK_NONE, set, &id, const_cast<R*>(r), (int32_t)sizeof(R));
}

// Reads the first record of R's type above *id and moves *id to it: while (Db_ReadNext(&id, &r)).
// False when none is left.
template <DbRecord R> inline bool Db_ReadNext(int32_t* id, R* r, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_READ, R::DB_TYPE, DB_SEEK_NEXT, set, id, r, (int32_t)sizeof(R));
}

// ---- a struct kept in a type given at run time (its length read or written, capped at the record) ----
// and the deletion of a record of any type.
template <class R> inline bool Db_ReadAs(int32_t type, int32_t id, R* r, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, set, &id, r, (int32_t)sizeof(R));
}
template <class R> inline bool Db_WriteAs(int32_t type, int32_t id, const R* r, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, set, &id, const_cast<R*>(r), (int32_t)sizeof(R));
}
inline bool Db_Delete(int32_t type, int32_t id, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_DELETE, type, DB_SEEK_NONE, set, &id, nullptr, 0);
}

// ---- raw words or bytes: `length` bytes, or the whole record when it is 0 ----
inline bool Db_ReadBytes(int32_t type, int32_t id, void* buffer, int32_t length, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, set, &id, buffer, length);
}
inline bool Db_WriteBytes(int32_t type, int32_t id, const void* buffer, int32_t length, int32_t set = SET_MAIN)
{
    return Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, set, &id, const_cast<void*>(buffer), length);
}

// ---- the IDs of the records of a type in a set, lowest first: for (int32_t id : Db_Ids(type, set)) ----
// Each step searches from the ID just visited, so the body may delete that record or add others.
struct DbIdRange {
    int32_t type, set, first, last;
    struct Iter {
        int32_t type, set, id, last;
        int32_t operator*() const { return id; }
        Iter& operator++()
        {
            id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
            return *this;
        }
        bool operator!=(const Iter&) const { return Id_IsValid(id) && id <= last; }
    };
    Iter begin() const { return {type, set, Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, first, 1), last}; }
    Iter end() const { return {type, set, ID_NONE_UP, last}; }
};
inline DbIdRange Db_Ids(int32_t type, int32_t set = SET_MAIN, int32_t first = ID_MIN, int32_t last = ID_MAX)
{
    return {type, set, first, last};
}
// The number of records of a type in a set.
inline int32_t Db_CountRecords(int32_t type, int32_t set = SET_MAIN)
{
    int32_t n = 0;
    for (DbIdRange::Iter it = Db_Ids(type, set).begin(); Id_IsValid(it.id); ++it) n++;
    return n;
}
