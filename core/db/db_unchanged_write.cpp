// Rewriting a record that may already hold the bytes written, without dirtying its page then.
#include "core/db/db_unchanged_write.h"

#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/db_typed.h"

bool Db_WriteBytesUnlessSame(int32_t type, int32_t set, int32_t id, const void* buffer, int32_t length)
{
    if (Db_TypeOk(type) && buffer != nullptr && !g_db.tracking &&
        !(g_db.autoPlot && g_db.changeLog && Db_LogsChanges(type))) {
        Db_BeforeAccess(type, set);
        int32_t block, slot, ri;
        if (Db_LocatePage(type, set, id, &block, &slot, &ri)) {
            const DbPageHeader* h = Db_PageHdr(block, slot);
            const int32_t rs = g_db.recordSize[type];
            const int32_t len = (length <= 0 || length > rs) ? rs : length;
            const uint8_t* rec = (const uint8_t*)h + DB_PAGE_HEADER_SIZE + (size_t)ri * rs;
            // The write would copy the same bytes, save no journal copy (the page has the stamp
            // already) and change no statistic: only the model's changed mark is due.
            if (Db_BitIsSet(h, ri) && h->journalStamp == *g_db.stampCell && std::memcmp(rec, buffer, (size_t)len) == 0) {
                g_db.modified = true;
                return true;
            }
        }
    }
    return Db_WriteBytes(type, id, buffer, length, set);
}
