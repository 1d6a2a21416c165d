// Reading a record while clearing its leading counters, with one page lookup.
#include "core/db/db_cleared_read.h"

#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/db_typed.h"
#include "core/db/db_unchanged_write.h"

namespace {
bool DbClearedRead_AllZero(const uint8_t* bytes, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        if (bytes[i] != 0) return false;
    return true;
}
}  // namespace

bool Db_ReadClearingCounters(int32_t type, int32_t set, int32_t id, void* record, int32_t size, int32_t counterBytes)
{
    memset(record, 0, (size_t)(size > 0 ? size : 0));
    const bool plain = !Db_TypeOk(type) || id < ID_MIN || id > ID_MAX || size != g_db.recordSize[type] ||
                       counterBytes < 0 || counterBytes > size || g_db.tracking ||
                       (g_db.autoPlot && g_db.changeLog && Db_LogsChanges(type));
    if (plain) {
        // Anything the one-lookup path does not cover takes the read and the rewrite it stands for.
        if (!Db_AccessRecord(DB_OP_READ, type, 0, set, &id, record, size)) return false;
        memset(record, 0, (size_t)counterBytes);
        Db_WriteBytesUnlessSame(type, set, id, record, size);
        return true;
    }
    Db_BeforeAccess(type, set);
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) return false;
    const DbPageHeader* h = Db_PageHdr(block, slot);
    if (!Db_BitIsSet(h, ri)) return false;
    const uint8_t* rec = (const uint8_t*)h + DB_PAGE_HEADER_SIZE + (size_t)ri * size;
    memcpy(record, rec, (size_t)size);
    if (DbClearedRead_AllZero(rec, counterBytes) && h->journalStamp == *g_db.stampCell) {
        // The rewrite would copy the same bytes, save no journal copy and change no statistic.
        g_db.modified = true;
        return true;
    }
    memset(record, 0, (size_t)counterBytes);
    Db_WriteBytes(type, id, record, size, set);
    return true;
}
