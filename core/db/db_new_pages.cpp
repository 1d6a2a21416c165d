// Sorted records whose pages lie past the last page of their type and set: each new page is
// composed in memory as the single writes leave it, and a run of them extends the data stream in
// one write that carries their content, so they are neither written as zeros first nor held in
// the cache until their write-back. While a read budget runs, or a read asks for its new pages to
// be kept, they are composed in cache blocks instead and stay there, dirty: the run only extends
// the stream (as its write would), and their content goes out when the cache gives the blocks up
// or is flushed. While a budget runs, the arena's blocks past those taken are faulted in ahead of
// the runs by a helper thread. While a budget runs, the runs that go out as they are composed are
// written behind (the compound-file layer's writer thread makes the system call while the next
// run is composed); a failure of such a write is taken up at the next access of the file.
#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/journal.h"
#include "core/db/db_write_failure.h"
#include "platform/cfb/cfb.h"

namespace {

// Pages composed before they go out in one write (whole cache blocks, at least one).
constexpr int32_t DB_NEW_PAGES_RUN = 64;
std::vector<uint8_t> g_dbNewPagesBuffer;
std::vector<uint8_t> g_dbNewPagesLastGroup;  // the last group of a run written behind, for the cache
bool g_dbNewPageRuns = true;
bool g_dbWriteBehind = true;
int32_t g_dbKeepNewPages = 0;  // Db_BeginKeepNewPages begun and not ended

// The cached runs of a read take arena blocks the system has not handed out yet, and the first
// touch of each (a fault that has the memory found and zeroed) costs about what composing its
// pages does. A helper thread faults in the arena past the blocks handed out, a stretch ahead of
// the runs, so that the faults overlap the read; the stretch it faulted that no run took goes
// back when the budget ends. Only arena memory no block has held yet is faulted in or given back
// (blocks given back keep theirs, which the read-ahead may have traded for another piece).
constexpr size_t DB_PREFAULT_AHEAD = (size_t)32 << 20;  // bytes faulted in past those handed out
constexpr size_t DB_PREFAULT_STEP = (size_t)2 << 20;    // one call of the thread
// A growing cache is faulted in ahead from this size on, as far again past its blocks.
constexpr size_t DB_PREFAULT_GROWING = (size_t)8 << 20;
struct DbPrefault {
    std::mutex lock;
    std::condition_variable wake, idle;
    uint8_t* arena = nullptr;  // the arena being faulted in (null: none)
    size_t done = 0;           // offsets in it: faulted in up to done, asked for up to wanted
    size_t wanted = 0;
    bool busy = false;  // a call of the thread runs outside the lock
    int32_t untouched = 0;  // no block from this one on has held memory (blocks gain it in order)
};
DbPrefault* g_dbPrefault = nullptr;  // never destroyed: its thread waits on it until the process ends
bool g_dbPrefaultForked = false;      // in a child made by fork, which has no such thread

void DbPrefault_Run(DbPrefault* p)
{
    std::unique_lock<std::mutex> hold(p->lock);
    for (;;) {
        p->wake.wait(hold, [p] { return p->arena && p->done < p->wanted; });
        uint8_t* at = p->arena + p->done;
        const size_t n = std::min(DB_PREFAULT_STEP, p->wanted - p->done);
        p->busy = true;
        hold.unlock();
        madvise(at, n, MADV_POPULATE_WRITE);  // a hint: a failure leaves the faults to the runs
        hold.lock();
        p->busy = false;
        p->done += n;
        p->idle.notify_all();
    }
}

// The offset of the first arena block no block has held: every block past it is still unused.
size_t DbPrefault_Untouched(DbPrefault* p)
{
    int32_t b = std::max(g_db.blockCount, p->arena == g_db.arena ? p->untouched : 0);
    while (b < g_db.capBlocks && g_db.blocks[b].mem) b++;
    p->untouched = b;
    return (size_t)b * (size_t)g_db.bytesPerBlock;
}

// Asks for the stretch past the blocks handed out to be faulted in: while a budget runs, or, with
// growing true, while the cache grows past DB_PREFAULT_GROWING (then a stretch of that length, so
// that a cache that stops growing holds little more than it used, and that goes back at a flush).
void DbPrefault_Ahead(bool growing)
{
    if (!g_db.arena || (g_db.budgetBlocks <= 0 && !growing)) return;
    const size_t inUse = (size_t)g_db.blockCount * (size_t)g_db.bytesPerBlock;
    if (g_db.budgetBlocks <= 0 && inUse < DB_PREFAULT_GROWING) return;
    if (g_dbPrefaultForked) return;
    if (!g_dbPrefault) {
        g_dbPrefault = new DbPrefault;
        pthread_atfork(nullptr, nullptr, [] { g_dbPrefaultForked = true; });
        std::thread(DbPrefault_Run, g_dbPrefault).detach();
    }
    DbPrefault* p = g_dbPrefault;
    std::lock_guard<std::mutex> hold(p->lock);
    const size_t from = DbPrefault_Untouched(p);
    const int32_t limit = std::min(g_db.capBlocks, Db_BlockLimit());
    const size_t ahead = g_db.budgetBlocks > 0 ? DB_PREFAULT_AHEAD : std::min(DB_PREFAULT_GROWING, inUse);
    const size_t end = std::min((size_t)limit * (size_t)g_db.bytesPerBlock, from + ahead);
    if (p->arena != g_db.arena) {
        p->arena = g_db.arena;
        p->done = p->wanted = from;
    }
    if (!p->busy && p->done < from) p->done = from;
    // Asked for a step at a time, so that the thread is not woken for every run.
    if (end >= p->wanted + DB_PREFAULT_STEP) {
        p->wanted = end;
        p->wake.notify_one();
    }
}

// The first ID of the last page of (type, set), 0 when the set has no pages. The directory's
// cursors are saved with the model, so this walk only reads them.
int32_t DbNewPages_LastFirstId(int32_t type, int32_t set)
{
    int32_t c = g_db.types[type].setCursor;
    if (c == 0) return 0;
    const DbSetNode* S = g_db.setNodes;
    while (S[c].set < set && S[c].next != -1) c = S[c].next;
    while (S[c].set > set && S[c].prev != -1) c = S[c].prev;
    return S[c].set == set ? g_db.pageNodes[S[c].lastPage].firstId : 0;
}

// Sets the use bits of slots from .. to - 1 (slot r is bit 0x8000 >> (r & 15) of word r >> 4): the
// words between the first and the last whole.
inline void DbNewPages_SetUseBits(uint16_t* bits, int32_t from, int32_t to)
{
    const int32_t w0 = from >> 4, w1 = (to - 1) >> 4;
    const uint16_t head = (uint16_t)(0xFFFFu >> (from & 15));
    const uint16_t tail = (uint16_t)~(0x7FFFu >> ((to - 1) & 15));  // bits 0 .. (to - 1) & 15
    if (w0 == w1) {
        bits[w0] |= (uint16_t)(head & tail);
        return;
    }
    bits[w0] |= head;
    for (int32_t w = w0 + 1; w < w1; w++) bits[w] = 0xFFFFu;
    bits[w1] |= tail;
}

// Fills the page at mem (whatever it held) with the records of ids[from ..] that it covers, every
// byte they leave zero; gives the index after the last of them.
int32_t DbNewPages_Compose(uint8_t* mem, int32_t type, int32_t set, int32_t first, int32_t page, int32_t from,
                           int32_t count, const int32_t* ids, const uint8_t* src, int32_t stride, int32_t len)
{
    const int32_t rs = g_db.recordSize[type];
    const int32_t rpp = g_db.recordsPerPage[type];
    memset(mem, 0, DB_PAGE_HEADER_SIZE);
    DbPageHeader* h = (DbPageHeader*)mem;
    h->journalStamp = *g_db.stampCell;
    h->set = set;
    h->firstId = first;
    h->page = page;
    h->type = (uint8_t)type;
    uint8_t* base = mem + DB_PAGE_HEADER_SIZE;
    int32_t i = from;
    int32_t filled = 0;  // slots before it are written or zeroed
    while (i < count && (int64_t)ids[i] - first < rpp) {
        const int32_t r0 = ids[i] - first;
        // The IDs rise, so those from i on that fill the page in a row are the most that can
        // follow when the last of them is ids[i] + m - 1; else they are counted one by one.
        const int32_t m = std::min(rpp - r0, count - i);
        int32_t n = 1;
        if ((int64_t)ids[i + m - 1] - ids[i] == m - 1) n = m;
        else
            while (ids[i + n] == ids[i] + n) n++;
        uint8_t* rec = base + (size_t)r0 * rs;
        if (r0 > filled) memset(base + (size_t)filled * rs, 0, (size_t)(r0 - filled) * rs);
        if (stride == rs && len == rs) memcpy(rec, src + (size_t)i * stride, (size_t)n * rs);
        else {
            if (len < rs) memset(rec, 0, (size_t)n * rs);
            for (int32_t k = 0; k < n; k++) memcpy(rec + (size_t)k * rs, src + (size_t)(i + k) * stride, (size_t)len);
        }
        filled = r0 + n;
        DbNewPages_SetUseBits(h->useBits, r0, r0 + n);
        h->usedCount = (uint16_t)(h->usedCount + n);
        i += n;
    }
    memset(base + (size_t)filled * rs, 0, (size_t)(DB_PAGE_RECORD_BYTES - filled * rs));
    return i;
}

// The group of the last page written is kept in the cache as it is on disk (clean): the next
// values of the set fill that page further without reading it back.
void DbNewPages_KeepLastGroup(int32_t type, int32_t set, int32_t groupFirst, const uint8_t* group, int32_t slot)
{
    const int32_t b = Db_EvictCacheBlock();
    if (b < 0) return;  // it is on disk; a later access reads it
    DbCacheBlock& blk = g_db.blocks[b];
    memcpy(blk.mem, group, (size_t)g_db.bytesPerBlock);
    blk.dirty = 0;
    blk.firstPage = groupFirst;
    for (int32_t i = 0; i < g_db.pagesPerBlock && groupFirst + i < g_db.lookupCap; i++)
        g_db.lookup[groupFirst + i] = ((uint32_t)b << 16) | (uint32_t)i;
    DbTypeEntry& te = g_db.types[type];
    te.cacheBlock = (uint16_t)b;
    te.cacheSlot = (uint16_t)slot;
    Db_RememberedOfSet(type, set) = DbRememberedPage{type, set, (uint16_t)b, (uint16_t)slot};
}

// Registers n new pages whose first IDs are first[], in the order the single writes take them, so
// that the directory and its cursors end as theirs do. A page that cannot be registered goes to
// the free list and ends it with false; *stored is then the index, from done, after the records
// the pages registered before it hold.
bool DbNewPages_Register(int32_t type, int32_t set, const int32_t* first, int32_t n, int32_t done, int32_t count,
                         const int32_t* ids, int32_t* stored)
{
    for (int32_t p = 0; p < n; p++) {
        const int32_t page = g_db.pageCount++;
        if (Db_AddPageNode(page, type, set, first[p])) continue;
        g_db.pageNodes[page] = DbPageNode{g_db.header->freePageHead, -1, 0, page};
        g_db.header->freePageHead = page;
        int32_t k = done;
        while (k < count && ids[k] < first[p]) k++;
        *stored = k;
        return false;
    }
    return true;
}

// The cached form: the run's pages composed into blocks of their own, the stream extended over
// them, the pages registered and the blocks left dirty. Gives the index after the records stored
// and the number of pages in *pages (0: nothing was done, the caller writes the run itself).
int32_t DbNewPages_CachedRun(int32_t type, int32_t set, int32_t done, int32_t count, const int32_t* ids,
                             const uint8_t* src, int32_t stride, int32_t len, int32_t runPages, int32_t* first,
                             int32_t* pages, bool* failed)
{
    const int32_t ppb = g_db.pagesPerBlock, rpp = g_db.recordsPerPage[type];
    const int32_t at = g_db.pageCount;
    int32_t blocks[DB_NEW_PAGES_RUN > 0 ? DB_NEW_PAGES_RUN : 1];
    std::vector<int32_t> manyBlocks;
    int32_t* block = blocks;
    if (runPages / ppb > DB_NEW_PAGES_RUN) {
        manyBlocks.resize((size_t)(runPages / ppb));
        block = manyBlocks.data();
    }
    int32_t n = 0, next = done, groups = 0;
    while (next < count && n < runPages) {
        const int32_t page = at + n;
        if (n % ppb == 0) {
            // The stream's end must be where the pages go: a cached page there would be stale.
            bool cached = false;
            for (int32_t i = 0; i < ppb; i++)
                cached = cached || (page + i < g_db.lookupCap && (g_db.lookup[page + i] >> 16) != DB_NO_BLOCK);
            if (cached) break;
            // A block for the group; those of this run are the newest, so none of them is taken.
            // Its memory is not cleared: every page composed into it is written whole.
            const int32_t b = Db_EvictCacheBlock();
            if (b < 0) {
                *failed = true;
                break;
            }
            block[groups++] = b;
            // Taken: a block that holds no group would be handed out again.
            g_db.blocks[b].firstPage = page;
        }
        uint8_t* mem = Db_PageMem(block[groups - 1], n % ppb);
        first[n] = ids[next] - (ids[next] - 1) % rpp;
        next = DbNewPages_Compose(mem, type, set, first[n], page, next, count, ids, src, stride, len);
        n++;
    }
    *pages = n;
    DbPrefault_Ahead(false);
    // The pages of the last group that the run leaves empty are what an extension leaves: zeros.
    if (n % ppb != 0)
        memset(Db_PageMem(block[groups - 1], n % ppb), 0, (size_t)(ppb - n % ppb) * DB_PAGE_SIZE);
    // On failure the blocks taken hold nothing; no page is registered.
    auto release = [&]() {
        for (int32_t g = 0; g < groups; g++) g_db.blocks[block[g]].firstPage = -1;
        return done;
    };
    if (*failed || n == 0) return release();
    if (!Db_GrowPageArrays(g_db.pageCount + n)) {
        *failed = true;
        return release();
    }
    g_db.modified = true;
    if (const int32_t rc = Db_SetDataSize((uint64_t)(at + groups * ppb) * DB_PAGE_SIZE); rc != CFB_OK) {
        Db_NoteWriteResult(rc);  // the cause the failure's message names
        *failed = true;
        return release();
    }
    for (int32_t g = 0; g < groups; g++) {
        DbCacheBlock& blk = g_db.blocks[block[g]];
        blk.dirty = 1;
        blk.firstPage = at + g * ppb;
        for (int32_t i = 0; i < ppb && blk.firstPage + i < g_db.lookupCap; i++)
            g_db.lookup[blk.firstPage + i] = ((uint32_t)block[g] << 16) | (uint32_t)i;
    }
    int32_t stored = done;
    if (!DbNewPages_Register(type, set, first, n, done, count, ids, &stored)) {
        *failed = true;
        return stored;
    }
    const int32_t last = block[groups - 1], slot = (n - 1) % ppb;
    g_db.types[type].cacheBlock = (uint16_t)last;
    g_db.types[type].cacheSlot = (uint16_t)slot;
    Db_RememberedOfSet(type, set) = DbRememberedPage{type, set, (uint16_t)last, (uint16_t)slot};
    return next;
}

// A run is kept in the cache only while a read budget runs or a read keeps its new pages, and the
// cache has room for it in blocks not yet used: pages kept before are not written to make room
// (once the cache or the budget is full, runs go out as they are composed, and the pages kept
// wait for an eviction, the save or the give-back).
bool DbNewPages_KeepInCache(int32_t runPages)
{
    const int64_t groups = runPages / g_db.pagesPerBlock, limit = Db_BlockLimit();
    return (g_db.budgetBlocks > 0 || g_dbKeepNewPages > 0) && limit >= 4 * groups &&
           (int64_t)g_db.blockCount + groups <= limit;
}

}  // namespace

void Db_PrefaultGrowing() { DbPrefault_Ahead(true); }

void Db_StopPrefault()
{
    DbPrefault* p = g_dbPrefault;
    if (!p || g_dbPrefaultForked) return;
    std::unique_lock<std::mutex> hold(p->lock);
    if (!p->arena) return;
    p->wanted = 0;
    p->idle.wait(hold, [p] { return !p->busy; });
    if (p->arena == g_db.arena) {
        // A step faults in the huge pages it reaches into whole: they reach at most a step past it.
        const size_t from = DbPrefault_Untouched(p);
        const size_t end = std::min(p->done + DB_PREFAULT_STEP, (size_t)g_db.capBlocks * (size_t)g_db.bytesPerBlock);
        if (end > from) madvise(p->arena + from, end - from, MADV_DONTNEED);  // reads as zeros again
    }
    p->arena = nullptr;
    p->done = 0;
    p->untouched = 0;
}

void Db_SetNewPageRuns(bool on) { g_dbNewPageRuns = on; }

void Db_SetWriteBehind(bool on) { g_dbWriteBehind = on; }

bool Db_WritesBehind() { return g_dbWriteBehind && g_db.budgetBlocks > 0; }

bool Db_WritesBehindOk(bool wait)
{
    if (!g_db.data) return true;
    const int32_t rc = Cfb_WriteBehindResult(g_db.data, wait);
    if (rc == CFB_OK || rc == CFB_E_INVALID) return true;
    // The same failure as a write of the caller's own: said once with its cause, the model read-only.
    if (!g_db.writeFailed) {
        Db_NoteWriteResult(rc);
        Db_FatalWriteError();
    }
    return false;
}

void Db_BeginKeepNewPages() { g_dbKeepNewPages++; }

void Db_EndKeepNewPages()
{
    if (g_dbKeepNewPages > 0) g_dbKeepNewPages--;
}

int32_t Db_AppendNewPages(int32_t type, int32_t set, int32_t count, const int32_t* ids, const void* records,
                          int32_t stride, int32_t length, bool* failed)
{
    *failed = false;
    if (count > 0 && !Db_WritesBehindOk(false)) {
        *failed = true;
        return 0;
    }
    const int32_t rs = g_db.recordSize[type];
    const int32_t rpp = g_db.recordsPerPage[type];
    const int32_t ppb = g_db.pagesPerBlock;
    const int32_t len = (length <= 0 || length > rs) ? rs : length;
    // Only past the stream's end: a page from the free list, or a block group begun by pages
    // already taken, is written the single way.
    if (count <= 0 || !g_dbNewPageRuns || !g_db.data || g_db.header->freePageHead != -1 || g_db.pageCount % ppb != 0 ||
        Journal_WatchesNewPages())
        return 0;
    const int32_t lastFirst = DbNewPages_LastFirstId(type, set);
    if (lastFirst > 0 && (int64_t)ids[0] < (int64_t)lastFirst + rpp) return 0;

    const int32_t runPages = std::max(ppb, DB_NEW_PAGES_RUN / ppb * ppb);
    if (g_dbNewPagesBuffer.size() < (size_t)runPages * DB_PAGE_SIZE)
        g_dbNewPagesBuffer.resize((size_t)runPages * DB_PAGE_SIZE);
    const bool behind = Db_WritesBehind();
    const uint8_t* src = (const uint8_t*)records;
    int32_t firsts[DB_NEW_PAGES_RUN > 0 ? DB_NEW_PAGES_RUN : 1];
    std::vector<int32_t> manyFirsts;
    int32_t* first = firsts;
    if (runPages > DB_NEW_PAGES_RUN) {
        manyFirsts.resize((size_t)runPages);
        first = manyFirsts.data();
    }

    int32_t done = 0;
    while (done < count) {
        if (DbNewPages_KeepInCache(runPages)) {
            int32_t pages = 0;
            done = DbNewPages_CachedRun(type, set, done, count, ids, src, stride, len, runPages, first, &pages, failed);
            if (pages == 0 || *failed) break;
            continue;
        }
        // The stream's end must be where the pages go: a cached group there would be stale.
        const int32_t at = g_db.pageCount;
        // A buffer of the writer's ring while the runs are written behind, else the one of its own.
        uint8_t* ring = behind ? Cfb_TakeBehindBuffer(g_db.data, (size_t)runPages * DB_PAGE_SIZE) : nullptr;
        uint8_t* buffer = ring ? ring : g_dbNewPagesBuffer.data();
        int32_t pages = 0, next = done;
        while (next < count && pages < runPages) {
            const int32_t page = at + pages;
            if (page < g_db.lookupCap && (g_db.lookup[page] >> 16) != DB_NO_BLOCK) break;
            uint8_t* mem = buffer + (size_t)pages * DB_PAGE_SIZE;
            first[pages] = ids[next] - (ids[next] - 1) % rpp;
            next = DbNewPages_Compose(mem, type, set, first[pages], page, next, count, ids, src, stride, len);
            pages++;
        }
        if (pages == 0) {
            Cfb_GiveBackBehindBuffer(ring);
            break;
        }
        const int32_t groups = (pages + ppb - 1) / ppb;
        // The rest of the last group is what an extension leaves there: zeros.
        memset(buffer + (size_t)pages * DB_PAGE_SIZE, 0, (size_t)(groups * ppb - pages) * DB_PAGE_SIZE);
        if (!Db_GrowPageArrays(g_db.pageCount + pages)) {
            Cfb_GiveBackBehindBuffer(ring);
            *failed = true;
            break;
        }
        g_db.modified = true;
        // The ring's buffer goes to the writer: the last group kept in the cache is copied out of
        // it first (a write-back may take the buffer again once it is written).
        const uint8_t* lastGroup = buffer + (size_t)(groups - 1) * g_db.bytesPerBlock;
        if (ring && next == count) {
            g_dbNewPagesLastGroup.assign(lastGroup, lastGroup + g_db.bytesPerBlock);
            lastGroup = g_dbNewPagesLastGroup.data();
        }
        const uint64_t offset = (uint64_t)at * DB_PAGE_SIZE;
        const size_t bytes = (size_t)groups * g_db.bytesPerBlock;
        if (const int32_t rc = ring ? Db_WriteDataBehind(offset, ring, bytes)
                                    : Db_WriteData(offset, buffer, bytes);
            rc != CFB_OK) {
            Db_NoteWriteResult(rc);
            *failed = true;
            break;
        }
        if (!DbNewPages_Register(type, set, first, pages, done, count, ids, &done)) {
            *failed = true;
            break;
        }
        done = next;
        if (done == count)
            DbNewPages_KeepLastGroup(type, set, at + (pages - 1) / ppb * ppb, lastGroup, (pages - 1) % ppb);
    }
    if (*failed) Db_FatalWriteError();
    return done;
}
