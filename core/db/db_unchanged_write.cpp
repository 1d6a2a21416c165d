// Rewriting a record that may already hold the bytes written, without dirtying its page then, and
// reading a record while clearing its leading counters with one page lookup.
#include "core/db/db_unchanged_write.h"

#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/db_typed.h"

namespace {

// A write of the type that touches no statistic and enters no change log: rewriting a record with
// the bytes it holds then changes nothing but the model's changed mark, once its page has the
// current journal stamp (no journal copy is due).
bool DbUnchanged_WritesQuietly(int32_t type) { return !g_db.tracking && !Db_WriteIsLogged(type); }
bool DbUnchanged_Stamped(const DbPageHeader* h) { return h->journalStamp == *g_db.stampCell; }

bool DbUnchanged_AllZero(const uint8_t* bytes, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        if (bytes[i] != 0) return false;
    return true;
}

}  // namespace

bool Db_WriteBytesUnlessSame(int32_t type, int32_t set, int32_t id, const void* buffer, int32_t length)
{
    if (Db_TypeOk(type) && buffer != nullptr && DbUnchanged_WritesQuietly(type)) {
        Db_BeforeAccess(type, set);
        int32_t block, slot, ri;
        if (Db_LocatePage(type, set, id, &block, &slot, &ri)) {
            const DbPageHeader* h = Db_PageHdr(block, slot);
            const int32_t rs = g_db.recordSize[type];
            const int32_t len = (length <= 0 || length > rs) ? rs : length;
            const uint8_t* rec = (const uint8_t*)h + DB_PAGE_HEADER_SIZE + (size_t)ri * rs;
            if (Db_BitIsSet(h, ri) && DbUnchanged_Stamped(h) && std::memcmp(rec, buffer, (size_t)len) == 0) {
                g_db.modified = true;
                return true;
            }
        }
    }
    return Db_WriteBytes(type, id, buffer, length, set);
}

bool Db_ReadClearingCounters(int32_t type, int32_t set, int32_t id, void* record, int32_t size, int32_t counterBytes)
{
    memset(record, 0, (size_t)(size > 0 ? size : 0));
    const bool plain = !Db_TypeOk(type) || id < ID_MIN || id > ID_MAX || size != g_db.recordSize[type] ||
                       counterBytes < 0 || counterBytes > size || !DbUnchanged_WritesQuietly(type);
    if (plain) {
        // Anything the one-lookup path does not cover takes the read and the rewrite it stands for.
        if (!Db_AccessRecord(DB_OP_READ, type, 0, set, &id, record, size)) return false;
        if (counterBytes > 0) memset(record, 0, (size_t)(counterBytes < size ? counterBytes : size));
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
    memset(record, 0, (size_t)counterBytes);
    if (DbUnchanged_AllZero(rec, counterBytes) && DbUnchanged_Stamped(h)) {
        // The rewrite would copy the same bytes, save no journal copy and change no statistic.
        g_db.modified = true;
        return true;
    }
    Db_WriteBytes(type, id, record, size, set);
    return true;
}
