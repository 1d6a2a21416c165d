// Raising one record's reference counter with one page lookup.
#include "core/db/db_counter_add.h"

#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/journal.h"

bool Db_AddToRefCount(int32_t type, int32_t set, int32_t id, int32_t referringKind, int32_t delta)
{
    const int32_t counter = Db_TypeOk(type) ? Db_CounterIndex(referringKind, type) : -1;
    const bool plain = counter < 0 || counter * 4 + 4 > g_db.recordSize[type] || id < ID_MIN || id > ID_MAX ||
                       (type == DBT_CSYS && id < CSYS_FIRST_USER) || set < ID_MIN || set > ID_MAX || g_db.tracking;
    if (plain) return Db_AdjustRefCounts(type, set, id, id, 1, referringKind, delta);
    Db_BeforeAccess(type, set);
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri) || !Db_BitIsSet(Db_PageHdr(block, slot), ri)) return false;
    // What the rewrite of the counter does to an existing record: the model changed, the page's
    // image saved for the journal once a command, the page to be written back.
    g_db.modified = true;
    Journal_SavePage(block, slot);
    uint8_t* at = (uint8_t*)Db_PageHdr(block, slot) + DB_PAGE_HEADER_SIZE + (size_t)ri * g_db.recordSize[type] +
                  (size_t)counter * 4;
    int32_t value;
    memcpy(&value, at, 4);
    value += delta;
    memcpy(at, &value, 4);
    g_db.blocks[block].dirty = 1;
    return true;
}
