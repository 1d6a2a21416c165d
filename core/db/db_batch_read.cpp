// Reading a set's records in ID order a batch at a time: a pass over every record of a type that
// works with the database between batches pays one page lookup a batch, not one a record. Pages
// the cache does not hold are read past it, a run at a time, into the batch's own buffer: a walk
// over a type larger than the cache then leaves the cache to the pages it held (those of the
// passes before and after it) instead of turning it over once more.
#include <cstdint>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_internal.h"
#include "core/db/db_unchanged_write.h"
#include "core/db/journal.h"
#include "platform/cfb/cfb.h"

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

// Pages read past the cache in one call: a batch takes a few, as its records need; a walk that goes
// through a whole set (Db_PageRunImage) takes longer runs, for fewer calls.
constexpr int32_t DB_BATCH_RUN_PAGES = 8;
constexpr int32_t DB_WALK_RUN_PAGES = 64;

// The run of pages last read past the cache. It serves only the call of Db_ReadBatch that read it:
// between calls the caller may change any page.
struct DbBatchRun {
    int32_t first = -1;  // page number of the run's first page
    int32_t count = 0;
    alignas(8) uint8_t bytes[DB_WALK_RUN_PAGES * DB_PAGE_SIZE];
};
DbBatchRun g_dbBatchRun;

// The page of the page node p: from the cache when it holds it (its block and slot then in
// *block and *slot, else -1 there), else from the run read past the cache (read when the page is
// not in it: the page and those after it in the file that the list names next, that the cache
// lacks, up to a run). Null when the page cannot be read that way.
const DbPageHeader* DbBatch_Page(int32_t p, int32_t* block, int32_t* slot, int32_t runPages)
{
    *block = *slot = -1;
    const int32_t page = g_db.pageNodes[p].page;
    if (page < 0 || page >= g_db.lookupCap || !g_db.lookup) return nullptr;
    const uint32_t e = g_db.lookup[page];
    if ((e >> 16) != DB_NO_BLOCK) {
        *block = static_cast<int32_t>(e >> 16);
        *slot = static_cast<int32_t>(e & 0xFFFF);
        Db_TouchCacheBlock(*block);
        return Db_PageHdr(*block, *slot);
    }
    DbBatchRun& run = g_dbBatchRun;
    if (run.first >= 0 && page >= run.first && page < run.first + run.count)
        return reinterpret_cast<const DbPageHeader*>(run.bytes + static_cast<size_t>(page - run.first) * DB_PAGE_SIZE);
    if (g_db.pagesPerBlock != 1 || !g_db.data) return nullptr;
    int32_t count = 1;
    for (int32_t q = g_db.pageNodes[p].next; count < runPages && q != -1; q = g_db.pageNodes[q].next) {
        const int32_t next = g_db.pageNodes[q].page;
        if (next != page + count || next >= g_db.pageCount || next >= g_db.lookupCap ||
            (g_db.lookup[next] >> 16) != DB_NO_BLOCK)
            break;
        ++count;
    }
    size_t got = 0;
    run.first = -1;
    const size_t bytes = static_cast<size_t>(count) * DB_PAGE_SIZE;
    if (Cfb_ReadStream(g_db.data, static_cast<uint64_t>(page) * DB_PAGE_SIZE, run.bytes, bytes, &got) != CFB_OK)
        return nullptr;
    // A read that reaches the end of the stream early leaves the rest zero, as a load does.
    if (got < bytes) std::memset(run.bytes + got, 0, bytes - got);
    run.first = page;
    run.count = count;
    return reinterpret_cast<const DbPageHeader*>(run.bytes);
}

// Whether clearing the first counterBytes of the used slots from..to-1 of page h changes the model:
// a counter is not zero, or the page lacks the current journal stamp (the rewrite would stamp it
// and save its image for the journal).
bool DbBatch_ClearChanges(const DbPageHeader* h, int32_t from, int32_t to, int32_t rs, int32_t counterBytes)
{
    if (h->journalStamp != *g_db.stampCell) return true;
    const uint8_t* page = (const uint8_t*)h + DB_PAGE_HEADER_SIZE;
    // The counters are whole words: a record's are tested a word at a time, the bytes of a length
    // that is not whole words after them.
    const int32_t words = counterBytes / 4;
    for (int32_t s = from; s < to; s++) {
        if (!Db_SlotInUse(h->useBits, s)) continue;
        const uint8_t* rec = page + (size_t)s * (size_t)rs;
        uint32_t any = 0;
        for (int32_t w = 0; w < words; w++) {
            uint32_t v;
            memcpy(&v, rec + (size_t)w * 4, 4);
            any |= v;
        }
        for (int32_t b = words * 4; b < counterBytes; b++) any |= rec[b];
        if (any != 0) return true;
    }
    return false;
}

// Clears the first counterBytes of the used slots from..to-1 of the cached page (block, slot) as
// rewriting each such record with its counters cleared does: the page's image saved for the
// journal once, the page to be written back, the model and the type changed.
void DbBatch_ClearCounters(int32_t type, int32_t block, int32_t slot, int32_t from, int32_t to, int32_t rs,
                           int32_t counterBytes)
{
    g_db.modified = true;
    Db_NoteChanged(type);
    Journal_SavePage(block, slot);
    DbPageHeader* h = Db_PageHdr(block, slot);
    uint8_t* page = (uint8_t*)h + DB_PAGE_HEADER_SIZE;
    for (int32_t s = from; s < to; s++)
        if (Db_SlotInUse(h->useBits, s)) memset(page + (size_t)s * (size_t)rs, 0, (size_t)counterBytes);
    g_db.blocks[block].dirty = 1;
}

// Db_ReadBatch, and with counterBytes > 0 the clearing of Db_ReadBatchClearing on the way.
int32_t DbBatch_Read(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max, int32_t counterBytes)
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
    g_dbBatchRun.first = -1;  // a run read by an earlier call may be out of date
    for (; p != -1; p = g_db.pageNodes[p].next) {
        int32_t block, slot;
        const DbPageHeader* h = DbBatch_Page(p, &block, &slot, DB_BATCH_RUN_PAGES);
        if (!h) {
            // Not to be read past the cache (or the read failed): a load reports what fails.
            if (!Db_LoadBlock(g_db.pageNodes[p].page, &block, &slot)) return n > 0 ? n : -1;
            Db_TouchCacheBlock(block);
            h = Db_PageHdr(block, slot);
        }
        if ((int32_t)h->type != type || h->set != set || h->firstId != g_db.pageNodes[p].firstId) {
            cursor->pageNode = -1;
            // The kept node is not this set's page after all: the next call looks the page up.
            if (kept && n == 0) return DbBatch_Read(cursor, ids, records, max, counterBytes);
            return n > 0 ? n : -1;
        }
        kept = false;
        const int32_t first = g_db.pageNodes[p].firstId;
        int32_t s = cursor->nextId > first ? cursor->nextId - first : 0;
        if (counterBytes > 0) {
            // The slots this call hands out from the page: up to the page's end or the batch's.
            int32_t to = s, room = max - n;
            for (; to < rpp && room > 0; to++)
                if (Db_SlotInUse(h->useBits, to)) room--;
            if (DbBatch_ClearChanges(h, s, to, rs, counterBytes)) {
                if (block < 0) {
                    // Read past the cache: the page to change is loaded into it first (the other
                    // pages of the run are not in the cache, so the run still holds them as stored).
                    if (!Db_LoadBlock(g_db.pageNodes[p].page, &block, &slot)) return n > 0 ? n : -1;
                    Db_TouchCacheBlock(block);
                }
                DbBatch_ClearCounters(type, block, slot, s, to, rs, counterBytes);
                h = Db_PageHdr(block, slot);
            }
        }
        const uint8_t* page = (const uint8_t*)h + DB_PAGE_HEADER_SIZE;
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

}  // namespace

const DbPageHeader* Db_PageRunImage(int32_t p)
{
    int32_t block, slot;
    const DbPageHeader* h = DbBatch_Page(p, &block, &slot, DB_WALK_RUN_PAGES);
    return block < 0 ? h : nullptr;
}

void Db_ForgetPageRun() { g_dbBatchRun.first = -1; }

int32_t Db_ReadBatch(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max)
{
    return DbBatch_Read(cursor, ids, records, max, 0);
}

int32_t Db_ReadBatchClearing(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max, int32_t counterBytes)
{
    if (!cursor || !Db_TypeOk(cursor->type) || counterBytes <= 0) return Db_ReadBatch(cursor, ids, records, max);
    const int32_t type = cursor->type;
    const int32_t rs = g_db.recordSize[type];
    if (counterBytes > rs) counterBytes = rs;
    if (g_db.tracking || Db_WriteIsLogged(type)) {
        // A rewrite that keeps statistics or logs a change: each record takes the read and the
        // rewrite it stands for.
        const int32_t n = Db_ReadBatch(cursor, ids, records, max);
        uint8_t* out = static_cast<uint8_t*>(records);
        for (int32_t i = 0; i < n; i++)
            Db_ReadClearingCounters(type, cursor->set, ids[i], out + (size_t)i * (size_t)rs, rs, counterBytes);
        return n;
    }
    return DbBatch_Read(cursor, ids, records, max, counterBytes);
}
