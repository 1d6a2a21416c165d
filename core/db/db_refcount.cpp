// Reference counters at the start of referable records, the deletion rules they decide, the
// tracking switches and the change log that the views read to redraw only what changed.
#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/journal_internal.h"
#include "core/db/journal.h"

namespace {

constexpr int32_t DB_REFCOUNT_BYTES = 480;  // the leading part of a record rewritten by a count change

// The counter a reference of the referring kind raises in a record of the referenced type; -1 none.
int32_t CounterFor(int32_t referringKind, int32_t type)
{
    switch (referringKind) {
    case 3: return 5;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return 1;
    case 9: return 3;
    case 10: return type == DBT_FUNCTION ? 1 : 6;
    case 11: return type == DBT_MATERIAL ? 0 : type == DBT_FUNCTION ? 2 : 4;
    case 13:
    case 14:
    case 19: return (type >= DBT_POINT && type <= DBT_SURFACE) ? 3 : 0;
    case 15:
    case 16:
    case 74:
    case 75: return 0;
    case 18:
    case 20:
    case 32: return 2;
    default: return -1;
    }
}

// Bit c set: counter c must be zero before a record of the type may be deleted.
uint32_t CountersThatMatter(int32_t type)
{
    switch (type) {
    case DBT_POINT: return 0x01 | 0x02 | 0x08;
    case DBT_CURVE:
    case DBT_SURFACE: return 0x0F;
    case DBT_NODE: return 0x07;
    case DBT_ELEMENT:
    case DBT_PROPERTY:
    case DBT_CONTACT_SEGMENT: return 0x03;
    case DBT_CSYS: return 0x7F;
    case DBT_MATERIAL: return 0x01;
    case DBT_FUNCTION: return 0x07;
    default: return 0;
    }
}

DbRefCountSink g_sink = nullptr;  // while set, counter changes go here instead of into the records

}  // namespace

void Db_SetRefCountSink(DbRefCountSink sink) { g_sink = sink; }

bool Db_HasRefCountSink() { return g_sink != nullptr; }

int32_t Db_CounterIndex(int32_t referringKind, int32_t type) { return CounterFor(referringKind, type); }

bool Db_AdjustRefCounts(int32_t type, int32_t set, int32_t fromId, int32_t toId, int32_t step, int32_t referringKind,
                        int32_t delta)
{
    if (toId < fromId) toId = fromId;
    if (step <= 0) step = 1;
    if (fromId < ID_MIN || fromId > ID_MAX || (type == DBT_CSYS && fromId < CSYS_FIRST_USER) || !Db_TypeOk(type))
        return Db_RecordExists(type, set, fromId);
    const int32_t counter = CounterFor(referringKind, type);
    const int32_t size = g_db.recordSize[type];
    // Only the counters up to the one changed are read and written back: the rest of the record
    // stays as it is, as a rewrite of its unchanged bytes would leave it.
    const int32_t length = counter >= 0 && counter * 4 + 4 <= size ? counter * 4 + 4 : DB_REFCOUNT_BYTES;
    uint8_t buffer[DB_REFCOUNT_BYTES];
    bool found = false;
    for (int64_t id64 = fromId; id64 <= toId; id64 += step) {
        int32_t id = (int32_t)id64;
        memset(buffer, 0, (size_t)length);
        if (!Db_AccessRecord(DB_OP_READ, type, 0, set, &id, buffer, length)) break;
        if (id64 == fromId) found = true;
        if (g_sink) {
            if (counter >= 0 && counter * 4 + 4 <= size) g_sink(type, set, id, counter, delta);
            continue;
        }
        if (counter >= 0 && counter * 4 + 4 <= size) {
            int32_t value;
            memcpy(&value, buffer + counter * 4, 4);
            value += delta;
            memcpy(buffer + counter * 4, &value, 4);
        }
        bool saved = g_db.changeLog;
        g_db.changeLog = false;
        bool ok = Db_AccessRecord(DB_OP_WRITE, type, 0, set, &id, buffer, length);
        g_db.changeLog = saved;
        if (!ok) break;
    }
    return found;
}

bool Db_AddToRefCount(int32_t type, int32_t set, int32_t id, int32_t referringKind, int32_t delta)
{
    const int32_t counter = Db_TypeOk(type) ? CounterFor(referringKind, type) : -1;
    const bool plain = counter < 0 || counter * 4 + 4 > g_db.recordSize[type] || id < ID_MIN || id > ID_MAX ||
                       (type == DBT_CSYS && id < CSYS_FIRST_USER) || set < ID_MIN || set > ID_MAX || g_db.tracking ||
                       g_sink;
    if (plain) return Db_AdjustRefCounts(type, set, id, id, 1, referringKind, delta);
    Db_BeforeAccess(type, set);
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri) || !Db_BitIsSet(Db_PageHdr(block, slot), ri)) return false;
    Db_RaiseCounterInPlace(type, block, slot, ri, counter, delta);
    return true;
}

void Db_RaiseCounterInPlace(int32_t type, int32_t block, int32_t slot, int32_t ri, int32_t counter, int32_t delta)
{
    g_db.modified = true;
    Db_NoteChanged(type);
    Journal_SavePage(block, slot);
    uint8_t* at = (uint8_t*)Db_PageHdr(block, slot) + DB_PAGE_HEADER_SIZE + (size_t)ri * g_db.recordSize[type] +
                  (size_t)counter * 4;
    int32_t value;
    memcpy(&value, at, 4);
    value += delta;
    memcpy(at, &value, 4);
    g_db.blocks[block].dirty = 1;
}

bool Db_IsUnreferenced(int32_t type, int32_t set, int32_t id)
{
    int32_t counters[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!Db_AccessRecord(DB_OP_READ, type, 0, set, &id, counters, (int32_t)sizeof counters)) return false;
    const uint32_t mask = CountersThatMatter(type);
    const int32_t size = g_db.recordSize[type];
    for (int32_t c = 0; c < 7; c++)
        if ((mask & (1u << c)) && c * 4 + 4 <= size && counters[c] != 0) return false;
    // A point whose field at offset 24 holds 1 is never deletable.
    if (type == DBT_POINT && size >= 28 && counters[6] == 1) return false;
    return true;
}

void Db_SetTracking(bool statistics, bool changeLog)
{
    g_db.tracking = statistics;
    g_db.changeLog = changeLog;
}

int32_t Db_ChangeNumber() { return g_db.changeNumber; }
uint32_t Db_RemovalCount() { return g_db.removals; }

void Db_ClearChangeLog()
{
    const bool rolledBack = Journal_CommandRolledBack();
    Db_DeleteSet(DBT_CHANGE_LOG, SET_MAIN);
    g_db.changeNumber = 0;
    Journal_NoteChangeLogCleared(rolledBack);
}

int32_t Db_NextChange(int32_t type, int32_t set, int32_t* cursor, bool* existed)
{
    for (;;) {
        *cursor = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_NEXT, SET_MAIN, *cursor, 1);
        if (*cursor > ID_MAX || *cursor < ID_MIN) {
            *cursor = ID_NONE_UP;
            return ID_NONE_UP;
        }
        DbChangeEntry e;
        int32_t id = *cursor;
        if (!Db_AccessRecord(DB_OP_READ, DBT_CHANGE_LOG, 0, SET_MAIN, &id, &e, (int32_t)sizeof e)) continue;
        if (e.type == type && e.set == set && Db_RecordExists(type, set, e.id)) {
            if (existed) *existed = e.existed == 1;
            return e.id;
        }
    }
}

bool Db_EnsureLayer(int32_t layer)
{
    if (layer < ID_MIN || layer > ID_MAX) return false;
    if (Db_RecordExists(DBT_LAYER, SET_MAIN, layer)) return true;
    uint8_t record[36];
    memset(record, 0, sizeof record);
    const char* title = layer == 1 ? "Default Layer" : layer == 9999 ? "Construction Layer" : "";
    strncpy((char*)record + 8, title, 25);
    uint16_t color = g_db.header->defaultColor[DBT_LAYER];
    memcpy(record + 34, &color, sizeof color);
    return Db_AccessRecord(DB_OP_WRITE, DBT_LAYER, 0, SET_MAIN, &layer, record, (int32_t)sizeof record);
}
