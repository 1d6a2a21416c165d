// Reading a set's records in ID order a batch at a time: a pass over every record of a type that
// works with the database between batches pays one page lookup a batch, not one a record.
#include <cstdint>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_internal.h"

void Db_StartBatch(DbBatchCursor* cursor, int32_t type, int32_t set, int32_t fromId)
{
    cursor->type = type;
    cursor->set = set;
    cursor->nextId = fromId < ID_MIN ? ID_MIN : fromId;
    cursor->done = false;
    cursor->pageNode = -1;
    cursor->pageFirst = 0;
}

namespace {

// Whether the page node the cursor kept is still the live page of its IDs in the set: linked into
// a page list (a freed node is not) and, once loaded, headed for the type and set.
bool DbBatch_KeptNodeLive(const DbBatchCursor* cursor, const DbSetNode& sn)
{
    const int32_t p = cursor->pageNode;
    if (p < 0 || p >= g_db.pageCount || g_db.pageNodes[p].firstId != cursor->pageFirst) return false;
    const int32_t prev = g_db.pageNodes[p].prev;
    return prev == -1 ? sn.firstPage == p : prev < g_db.pageCount && g_db.pageNodes[prev].next == p;
}

}  // namespace

int32_t Db_ReadBatch(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max)
{
    if (!cursor || !ids || !records || max <= 0 || !Db_TypeOk(cursor->type)) return -1;
    const int32_t type = cursor->type, set = cursor->set;
    Db_BeforeAccess(type, set);
    if (cursor->done || set < ID_MIN || set > ID_MAX || cursor->nextId > ID_MAX || !Db_SeekSet(type, set)) return 0;
    const int32_t rs = g_db.recordSize[type], rpp = g_db.recordsPerPage[type];
    const int32_t next = cursor->nextId;
    DbSetNode& sn = g_db.setNodes[g_db.types[type].setCursor];
    int32_t p = cursor->pageNode;
    bool kept = DbBatch_KeptNodeLive(cursor, sn);
    if (!kept) {
        // The lookup leaves the set's page cursor on the page of next's run of IDs, or next to it.
        Db_FindPageBlock(type, set, next - (next - 1) % rpp);
        p = g_db.setNodes[g_db.types[type].setCursor].pageCursor;
    }
    while (p != -1 && (int64_t)g_db.pageNodes[p].firstId + rpp <= next) p = g_db.pageNodes[p].next;
    uint8_t* out = static_cast<uint8_t*>(records);
    int32_t n = 0;
    for (; p != -1; p = g_db.pageNodes[p].next) {
        int32_t block, slot;
        if (!Db_LoadBlock(g_db.pageNodes[p].page, &block, &slot)) return n > 0 ? n : -1;
        Db_TouchCacheBlock(block);
        const DbPageHeader* h = Db_PageHdr(block, slot);
        if ((int32_t)h->type != type || h->set != set || h->firstId != g_db.pageNodes[p].firstId) {
            cursor->pageNode = -1;
            // The kept node is not this set's page after all: the next call looks the page up.
            if (kept && n == 0) return Db_ReadBatch(cursor, ids, records, max);
            return n > 0 ? n : -1;
        }
        kept = false;
        const uint8_t* page = (const uint8_t*)h + DB_PAGE_HEADER_SIZE;
        const int32_t first = g_db.pageNodes[p].firstId;
        int32_t s = cursor->nextId > first ? cursor->nextId - first : 0;
        for (; s < rpp && n < max; s++) {
            if (!Db_SlotInUse(h->useBits, s)) continue;
            ids[n] = first + s;
            memcpy(out + (size_t)n * (size_t)rs, page + (size_t)s * (size_t)rs, (size_t)rs);
            n++;
        }
        cursor->pageNode = p;
        cursor->pageFirst = first;
        if ((int64_t)first + s > ID_MAX) {
            cursor->done = true;
            return n;
        }
        cursor->nextId = first + s;
        if (n >= max) return n;
    }
    cursor->done = true;
    return n;
}
