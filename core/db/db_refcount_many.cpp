// Raising one counter of many records of a type and set at once: a pass that changes the counter
// of most nodes (the loads an expansion stores, the element uses a recount tallies) raises each in
// place with one page lookup, with the statistics kept, instead of a read and a rewrite of every
// record. IDs in ascending order take their pages a run at a time, past the cache.
#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/journal.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "platform/cfb/cfb.h"

namespace {

// Whether a rewrite of the existing record id with statistics kept changes nothing in the header
// beyond the highest and lowest IDs (which the pass keeps up itself).
bool DbMany_PlainStatistics(int32_t type, int32_t set, int32_t id)
{
    if (!g_db.tracking || set != SET_MAIN || !Db_KeepsStatistics(type)) return true;
    const int32_t nf = g_db.header->nextFreeId[type];
    return id >= 1 && id < ID_MAX && nf >= 1 && nf <= ID_MAX;
}

// One record's change the single way: found through the cache, raised in place.
bool DbMany_AddOne(int32_t type, int32_t set, int32_t counter, int32_t referringKind, bool plain, int32_t id,
                   int32_t delta)
{
    if (plain || id < ID_MIN || id > ID_MAX || (type == DBT_CSYS && id < CSYS_FIRST_USER) ||
        !DbMany_PlainStatistics(type, set, id))
        return Db_AdjustRefCounts(type, set, id, id, 1, referringKind, delta);
    Db_BeforeAccess(type, set);
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri) || !Db_BitIsSet(Db_PageHdr(block, slot), ri)) return false;
    // With statistics kept, the rewrite also raises or lowers the highest and lowest IDs to the record.
    Db_RaiseCounterInPlace(type, block, slot, ri, counter, delta);
    ModelHeader* mh = g_db.header;
    if (g_db.tracking && set == SET_MAIN && Db_KeepsStatistics(type)) {
        if (id > mh->highestId[type]) mh->highestId[type] = id;
        if (id < mh->lowestId[type]) mh->lowestId[type] = id;
    }
    return true;
}

// ---- ascending IDs: pages a run at a time ----

constexpr int32_t DB_MANY_RUN_PAGES = 64;  // pages read, changed and written back in one call each

// A page of the run: its stream page, its first ID and the IDs of the call it holds.
struct DbManyPage {
    int32_t page, firstId, from, to;
};

struct DbManyPass {
    int32_t type, set, counter, count;
    const int32_t* ids;
    const int32_t* deltas;
    uint8_t* found;
    int32_t hits;
    DbManyPage run[DB_MANY_RUN_PAGES];
    int32_t runCount;
    alignas(8) uint8_t bytes[DB_MANY_RUN_PAGES * DB_PAGE_SIZE];
};
DbManyPass g_dbMany;

void DbMany_Note(DbManyPass& m, int32_t i, bool exists)
{
    if (m.found) m.found[i] = exists ? 1 : 0;
    if (exists) m.hits++;
}

// Raises the counters of the IDs from..to-1 in the page image h (the slots not in use are missing).
void DbMany_RaiseIn(DbManyPass& m, DbPageHeader* h, int32_t firstId, int32_t from, int32_t to)
{
    const int32_t rs = g_db.recordSize[m.type];
    uint8_t* base = (uint8_t*)h + DB_PAGE_HEADER_SIZE;
    for (int32_t i = from; i < to; i++) {
        const int32_t ri = m.ids[i] - firstId;
        const bool exists = Db_BitIsSet(h, ri);
        if (exists) {
            uint8_t* at = base + (size_t)ri * rs + (size_t)m.counter * 4;
            int32_t value;
            memcpy(&value, at, 4);
            value += m.deltas ? m.deltas[i] : 1;
            memcpy(at, &value, 4);
        }
        DbMany_Note(m, i, exists);
    }
}

// The IDs of one page changed through the cache: the page loaded (or found) there.
void DbMany_ThroughCache(DbManyPass& m, const DbManyPage& pg)
{
    int32_t block, slot;
    if (!Db_LoadBlock(pg.page, &block, &slot)) {
        for (int32_t i = pg.from; i < pg.to; i++) DbMany_Note(m, i, false);
        return;
    }
    Db_TouchCacheBlock(block);
    DbPageHeader* h = Db_PageHdr(block, slot);
    if ((int32_t)h->type != m.type || h->set != m.set || h->firstId != pg.firstId) {
        for (int32_t i = pg.from; i < pg.to; i++) DbMany_Note(m, i, false);
        return;
    }
    for (int32_t i = pg.from; i < pg.to; i++) {
        const int32_t ri = m.ids[i] - pg.firstId;
        const bool exists = Db_BitIsSet(h, ri);
        if (exists) Db_RaiseCounterInPlace(m.type, block, slot, ri, m.counter, m.deltas ? m.deltas[i] : 1);
        DbMany_Note(m, i, exists);
    }
}

// A changed page image whose write failed becomes a dirty cache block, so that nothing is lost:
// the cache writes it back later (or says again that it cannot).
void DbMany_Adopt(int32_t page, const uint8_t* image)
{
    const int32_t b = Db_EvictCacheBlock();
    if (b < 0) return;
    DbCacheBlock& blk = g_db.blocks[b];
    memcpy(blk.mem, image, DB_PAGE_SIZE);
    blk.dirty = 1;
    blk.firstPage = page;
    g_db.lookup[page] = (uint32_t)b << 16;
}

// Writes the run's images k0..k1-1 (consecutive stream pages) in one write.
void DbMany_WriteImages(DbManyPass& m, int32_t k0, int32_t k1)
{
    if (k1 <= k0) return;
    const uint8_t* from = m.bytes + (size_t)k0 * DB_PAGE_SIZE;
    const int32_t rc = Db_WriteData((uint64_t)m.run[k0].page * DB_PAGE_SIZE, from,
                                       (size_t)(k1 - k0) * DB_PAGE_SIZE);
    if (rc == CFB_OK) return;
    Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
    for (int32_t k = k0; k < k1; k++) DbMany_Adopt(m.run[k].page, m.bytes + (size_t)k * DB_PAGE_SIZE);
}

// The pages gathered, none in the cache and in consecutive stream order: read in one call, changed
// and written back in one. A page that is not the one the directory names, or whose image is not
// yet saved for the journal of the running command, goes through the cache after the others.
void DbMany_FlushRun(DbManyPass& m)
{
    const int32_t n = m.runCount;
    m.runCount = 0;
    if (n == 0) return;
    size_t got = 0;
    const size_t bytes = (size_t)n * DB_PAGE_SIZE;
    if (Cfb_ReadStream(g_db.data, (uint64_t)m.run[0].page * DB_PAGE_SIZE, m.bytes, bytes, &got) != CFB_OK ||
        got < bytes) {
        for (int32_t k = 0; k < n; k++) DbMany_ThroughCache(m, m.run[k]);
        return;
    }
    bool inBuffer[DB_MANY_RUN_PAGES];
    const int32_t stamp = *g_db.stampCell;
    bool changed = false;
    for (int32_t k = 0; k < n; k++) {
        DbPageHeader* h = (DbPageHeader*)(m.bytes + (size_t)k * DB_PAGE_SIZE);
        inBuffer[k] = (int32_t)h->type == m.type && h->set == m.set && h->firstId == m.run[k].firstId &&
                      h->journalStamp == stamp;
        if (!inBuffer[k]) continue;
        DbMany_RaiseIn(m, h, m.run[k].firstId, m.run[k].from, m.run[k].to);
        changed = true;
    }
    if (changed) {
        // What a raise in place does: the model and the type changed.
        g_db.modified = true;
        Db_NoteChanged(m.type);
    }
    int32_t k0 = 0;
    for (int32_t k = 0; k <= n; k++) {
        if (k < n && inBuffer[k]) continue;
        DbMany_WriteImages(m, k0, k);
        k0 = k + 1;
    }
    for (int32_t k = 0; k < n; k++)
        if (!inBuffer[k]) DbMany_ThroughCache(m, m.run[k]);
}

// Ascending IDs, counters raised without statistics to keep: every page of the set is reached
// once through its page list.
int32_t DbMany_AddAscending(int32_t type, int32_t set, int32_t counter, int32_t count, const int32_t* ids,
                            const int32_t* deltas, uint8_t* found)
{
    DbManyPass& m = g_dbMany;
    m.type = type;
    m.set = set;
    m.counter = counter;
    m.count = count;
    m.ids = ids;
    m.deltas = deltas;
    m.found = found;
    m.hits = 0;
    m.runCount = 0;
    Db_BeforeAccess(type, set);
    const int32_t rpp = g_db.recordsPerPage[type];
    int32_t p = Db_SeekSet(type, set) ? g_db.setNodes[g_db.types[type].setCursor].firstPage : -1;
    int32_t i = 0;
    while (i < count) {
        while (p != -1 && (int64_t)g_db.pageNodes[p].firstId + rpp <= ids[i]) p = g_db.pageNodes[p].next;
        if (p == -1 || ids[i] < g_db.pageNodes[p].firstId) {
            DbMany_Note(m, i++, false);  // no page holds it
            continue;
        }
        const int32_t firstId = g_db.pageNodes[p].firstId, page = g_db.pageNodes[p].page;
        int32_t to = i + 1;
        while (to < count && (int64_t)ids[to] - firstId < rpp) to++;
        const DbManyPage pg{page, firstId, i, to};
        i = to;
        const bool cached = page >= 0 && page < g_db.lookupCap && (g_db.lookup[page] >> 16) != DB_NO_BLOCK;
        if (cached || page < 0 || page >= g_db.pageCount) {
            DbMany_FlushRun(m);
            DbMany_ThroughCache(m, pg);
            continue;
        }
        if (m.runCount > 0 && (m.runCount == DB_MANY_RUN_PAGES || m.run[m.runCount - 1].page + 1 != page))
            DbMany_FlushRun(m);
        m.run[m.runCount++] = pg;
    }
    DbMany_FlushRun(m);
    return m.hits;
}

bool DbMany_Ascending(int32_t count, const int32_t* ids)
{
    for (int32_t i = 0; i < count; i++)
        if (ids[i] < ID_MIN || ids[i] > ID_MAX || (i > 0 && ids[i] <= ids[i - 1])) return false;
    return true;
}

}  // namespace

int32_t Db_AddToRefCounts(int32_t type, int32_t set, int32_t referringKind, int32_t count, const int32_t* ids,
                          const int32_t* deltas, uint8_t* found)
{
    if (count <= 0 || ids == nullptr) return 0;
    const int32_t counter = Db_TypeOk(type) ? Db_CounterIndex(referringKind, type) : -1;
    const bool plain = counter < 0 || counter * 4 + 4 > g_db.recordSize[type] || set < ID_MIN || set > ID_MAX ||
                       Db_HasRefCountSink();
    // The run path changes no statistics and reads past the cache only where pages are one a block.
    if (!plain && g_db.data && g_db.pagesPerBlock == 1 && g_db.lookup &&
        !(g_db.tracking && set == SET_MAIN && Db_KeepsStatistics(type)) &&
        !(type == DBT_CSYS && ids[0] < CSYS_FIRST_USER) && DbMany_Ascending(count, ids))
        return DbMany_AddAscending(type, set, counter, count, ids, deltas, found);
    int32_t hits = 0;
    for (int32_t i = 0; i < count; i++) {
        const bool exists = DbMany_AddOne(type, set, counter, referringKind, plain, ids[i], deltas ? deltas[i] : 1);
        if (found) found[i] = exists ? 1 : 0;
        if (exists) hits++;
    }
    return hits;
}
