// The page cache: blocks of CacheBlocksPerPage consecutive pages with a least-recently-used
// aging list, the per-page block lookup, write-back and flush in stream order, and the direct
// page indexes that map an ID straight to its page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/db_write_failure.h"
#include "core/db/journal.h"
#include "core/msg/msg_common.h"
#include "platform/cfb/cfb.h"

int32_t Db_MaxCacheBlocks(const DbCacheSettings* settings)
{
    int32_t m = (int16_t)settings->maxCachePages;
    int32_t ppb = (uint16_t)settings->cacheBlocksPerPage;
    if (ppb < 1) ppb = 1;
    int64_t count;
    if (m < 0) {
        uint64_t mem = settings->physicalMemory;
        if (mem == 0) {
            long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
            mem = pages > 0 && size > 0 ? (uint64_t)pages * (uint64_t)size : 0;
        }
        count = (int64_t)((-m / 100.0) * (double)mem / ((double)ppb * DB_PAGE_SIZE));
        if (count < 5) count = 5;
    } else {
        count = m < 1 ? 1 : m;
    }
    return count > DB_MAX_BLOCKS ? DB_MAX_BLOCKS : (int32_t)count;
}

void Db_ClearRemembered()
{
    Db_NoteAllChanged();  // called wherever the pages or the directory are replaced
    for (DbTypeEntry& t : g_db.types) t.cacheBlock = t.cacheSlot = 0;
    for (DbRememberedPage& r : g_db.remembered) r = DbRememberedPage{-1, 0, 0, 0};
    for (int32_t& h : g_db.pageHints) h = -1;
}

bool Db_AddCacheBlock()
{
    if (g_db.blockCount >= Db_BlockLimit() || g_db.blockCount >= g_db.capBlocks) return false;
    // Blocks come from one reserved arena when there is one: the system hands out zeroed memory
    // only as blocks are first used, so the cache still grows one block at a time. A block given
    // back keeps the memory it had (the read-ahead may have traded it for another piece).
    uint8_t* mem = g_db.blocks[g_db.blockCount].mem;
    if (!mem)
        mem = g_db.arena ? g_db.arena + (size_t)g_db.blockCount * (size_t)g_db.bytesPerBlock
                         : (uint8_t*)calloc(1, (size_t)g_db.bytesPerBlock);
    if (!mem) return false;
    int32_t b = g_db.blockCount++;
    g_db.blocks[b] = DbCacheBlock{DB_NO_BLOCK, g_db.newest, 0, -1, mem};
    if (g_db.newest != DB_NO_BLOCK) g_db.blocks[g_db.newest].next = (uint16_t)b;
    g_db.newest = (uint16_t)b;
    if (g_db.oldest == DB_NO_BLOCK) g_db.oldest = (uint16_t)b;
    if (g_db.arena) Db_PrefaultGrowing();
    return true;
}

void Db_TouchCacheBlock(int32_t b)
{
    if (b == g_db.newest) return;
    DbCacheBlock& blk = g_db.blocks[b];
    if (blk.prev != DB_NO_BLOCK) g_db.blocks[blk.prev].next = blk.next;
    if (blk.next != DB_NO_BLOCK) g_db.blocks[blk.next].prev = blk.prev;
    if (b == g_db.oldest) g_db.oldest = blk.next;
    blk.prev = g_db.newest;
    blk.next = DB_NO_BLOCK;
    g_db.blocks[g_db.newest].next = (uint16_t)b;
    g_db.newest = (uint16_t)b;
}

namespace {

// Dirty groups that follow each other in the stream go out in one write: a model filled or walked
// in page order then costs one system call for a run of pages instead of one a page.
constexpr int32_t DB_WRITE_RUN_PAGES = 64;
uint8_t g_dbWriteRun[DB_WRITE_RUN_PAGES * DB_PAGE_SIZE];

// The dirty cached block that holds the group starting at page, or -1.
int32_t DbCache_DirtyGroupAt(int32_t page)
{
    if (page < 0 || page >= g_db.lookupCap) return -1;
    const uint32_t e = g_db.lookup[page];
    if ((e >> 16) == DB_NO_BLOCK || (e & 0xFFFF) != 0) return -1;
    const int32_t b = (int32_t)(e >> 16);
    return g_db.blocks[b].dirty && g_db.blocks[b].firstPage == page ? b : -1;
}

// Writes the groups of count blocks, which hold consecutive groups from firstPage on, in one write
// and marks them clean; on failure every one of them stays dirty.
bool DbCache_WriteGroups(int32_t firstPage, const int32_t* blocks, int32_t count)
{
    // A write made here waits for those behind it anyway; one made behind does not wait.
    const bool behind = Db_WritesBehind();
    if (!Db_WritesBehindOk(!behind)) return false;  // said already, with its cause
    g_db.modified = true;
    const size_t bytes = (size_t)g_db.bytesPerBlock;
    // While a read budget runs, the groups go out behind the caller, from a copy in a buffer of
    // the writer's ring (their blocks are handed out again at once).
    uint8_t* ring = behind ? Cfb_TakeBehindBuffer(g_db.data, bytes * (size_t)count) : nullptr;
    const uint8_t* source = g_db.blocks[blocks[0]].mem;
    if (count > 1 || ring) {
        uint8_t* run = ring ? ring : g_dbWriteRun;
        for (int32_t i = 0; i < count; i++) memcpy(run + (size_t)i * bytes, g_db.blocks[blocks[i]].mem, bytes);
        source = run;
    }
    const uint64_t offset = (uint64_t)firstPage * DB_PAGE_SIZE;
    const int32_t rc = ring ? Db_WriteDataBehind(offset, ring, bytes * (size_t)count)
                            : Db_WriteData(offset, source, bytes * (size_t)count);
    if (rc != CFB_OK) {
        Db_NoteWriteResult(rc);  // for the failure's message, should it follow
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
        return false;
    }
    for (int32_t i = 0; i < count; i++) g_db.blocks[blocks[i]].dirty = 0;
    return true;
}

int32_t DbCache_RunGroups() { return std::max(1, DB_WRITE_RUN_PAGES / g_db.pagesPerBlock); }

// Writes the dirty block b with the dirty cached groups next to it in the stream.
bool DbCache_WriteRunAround(int32_t b)
{
    const int32_t most = DbCache_RunGroups(), step = g_db.pagesPerBlock;
    int32_t first = g_db.blocks[b].firstPage;
    int32_t before = 0;
    while (before + 1 < most && DbCache_DirtyGroupAt(first - step) >= 0) {
        first -= step;
        before++;
    }
    int32_t blocks[DB_WRITE_RUN_PAGES];
    int32_t count = 0;
    for (int32_t page = first; count < most; page += step) {
        const int32_t g = DbCache_DirtyGroupAt(page);
        if (g < 0) break;
        blocks[count++] = g;
    }
    return DbCache_WriteGroups(first, blocks, count);
}

}  // namespace

namespace {

// Removes block b from the aging list.
void DbCache_Unlink(int32_t b)
{
    DbCacheBlock& blk = g_db.blocks[b];
    if (blk.prev != DB_NO_BLOCK) g_db.blocks[blk.prev].next = blk.next;
    if (blk.next != DB_NO_BLOCK) g_db.blocks[blk.next].prev = blk.prev;
    if (b == g_db.oldest) g_db.oldest = blk.next;
    if (b == g_db.newest) g_db.newest = blk.prev;
    blk.prev = blk.next = DB_NO_BLOCK;
}

// Writes the dirty blocks among [from, blockCount) in stream order, consecutive groups in one write.
bool DbCache_WriteDirtyFrom(int32_t from)
{
    struct Dirty {
        int32_t firstPage;
        int32_t block;
    };
    std::vector<Dirty> dirty;
    for (int32_t b = from; b < g_db.blockCount; b++)
        if (g_db.blocks[b].dirty && g_db.blocks[b].firstPage >= 0) dirty.push_back({g_db.blocks[b].firstPage, b});
    if (dirty.empty()) return true;
    std::sort(dirty.begin(), dirty.end(), [](const Dirty& a, const Dirty& b) { return a.firstPage < b.firstPage; });
    g_db.modified = true;
    const int32_t most = DbCache_RunGroups();
    int32_t blocks[DB_WRITE_RUN_PAGES];
    for (size_t i = 0; i < dirty.size();) {
        int32_t count = 0;
        const int32_t first = dirty[i].firstPage;
        while (i < dirty.size() && count < most && dirty[i].firstPage == first + count * g_db.pagesPerBlock)
            blocks[count++] = dirty[i++].block;
        if (!DbCache_WriteGroups(first, blocks, count)) return false;
    }
    return true;
}

// After a read budget: the blocks past the cache's limit are written and their memory goes back
// to the system (the block table keeps it for the next use). False when a write fails; every
// block then stays.
bool DbCache_GiveBack()
{
    const int32_t keep = std::max(1, Db_BlockLimit());
    if (g_db.blockCount <= keep) return true;
    if (!DbCache_WriteDirtyFrom(keep)) return false;
    for (int32_t b = keep; b < g_db.blockCount; b++) {
        DbCacheBlock& blk = g_db.blocks[b];
        if (blk.firstPage >= 0)
            for (int32_t i = 0; i < g_db.pagesPerBlock; i++) {
                const int32_t page = blk.firstPage + i;
                if (page < g_db.lookupCap && (g_db.lookup[page] >> 16) == (uint32_t)b) g_db.lookup[page] = 0xFFFFFFFFu;
            }
        DbCache_Unlink(b);
        if (g_db.arena) madvise(blk.mem, (size_t)g_db.bytesPerBlock, MADV_DONTNEED);  // reads as zeros again
        else {
            free(blk.mem);
            blk.mem = nullptr;
        }
        blk.dirty = 0;
        blk.firstPage = -1;
    }
    g_db.blockCount = keep;
    // The remembered positions of blocks given back are dropped (the pages did not change).
    for (DbTypeEntry& t : g_db.types)
        if (t.cacheBlock >= keep) t.cacheBlock = t.cacheSlot = 0;
    for (DbRememberedPage& r : g_db.remembered)
        if (r.block >= keep) r = DbRememberedPage{-1, 0, 0, 0};
    return true;
}

bool g_dbReadBudgetEnabled = true;

}  // namespace

void Db_SetReadBudgetEnabled(bool on) { g_dbReadBudgetEnabled = on; }

void Db_BeginReadBudget()
{
    if (g_db.readBudgets++ > 0 || !g_dbReadBudgetEnabled) return;
    g_db.budgetBlocks = g_db.capBlocks;
}

void Db_EndReadBudget()
{
    if (g_db.readBudgets <= 0) return;
    if (--g_db.readBudgets > 0) return;
    g_db.budgetBlocks = 0;  // the blocks past the limit go back lazily
    Db_StopPrefault();
}

int32_t Db_EvictCacheBlock()
{
    // A read budget that ended left more blocks than the limit: they go back before any is reused.
    if (g_db.blockCount > Db_BlockLimit() && !DbCache_GiveBack()) return -1;
    if (g_db.blockCount < Db_BlockLimit()) {
        if (g_db.blockCount == 1 && g_db.blocks[0].firstPage == -1) return 0;
        if (Db_AddCacheBlock()) return g_db.newest;
    }
    int32_t b = g_db.oldest;
    Db_TouchCacheBlock(b);
    DbCacheBlock& blk = g_db.blocks[b];
    if (blk.firstPage >= 0) {
        // The block keeps its pages and stays dirty when the write fails; nothing is lost in memory.
        if (blk.dirty && !DbCache_WriteRunAround(b)) return -1;
        for (int32_t i = 0; i < g_db.pagesPerBlock; i++) {
            int32_t page = blk.firstPage + i;
            // Only entries that still name this block: a group never loaded into it is not touched.
            if (page < g_db.lookupCap && (g_db.lookup[page] >> 16) == (uint32_t)b) g_db.lookup[page] = 0xFFFFFFFFu;
        }
    }
    // The memory is not cleared here: a load overwrites it (and zeroes what the stream lacks),
    // and a group appended new is cleared by its creator.
    blk.dirty = 0;
    blk.firstPage = -1;
    return b;
}

namespace {

// A walk through a model larger than the cache misses on one page after the other: after a miss
// on the page that follows the last one read, the next pages not in the cache come in with it in
// one read. Only in a cache of many blocks, so that the blocks given up are long unused.
constexpr int32_t DB_READ_AHEAD_PAGES = 8;
constexpr int32_t DB_READ_AHEAD_MIN_BLOCKS = 1024;
int32_t g_dbNextSequentialPage = -1;  // the page behind the last pages read

// With the blocks in one arena, the read-ahead reads into spare pages at the arena's end and then
// trades them for the blocks it takes: no copy, and a failed read leaves every block as it was.
uint8_t* g_dbReadAheadSpare[DB_READ_AHEAD_PAGES];
bool g_dbReadAheadSpares = false;

// Reads count pages from first (all out of the cache, count 2 or more) and gives each a block; the
// first page's block in *block. False when the read fails, before any block is given up.
bool DbCache_ReadAhead(int32_t first, int32_t count, int32_t* block)
{
    static uint8_t buffer[DB_READ_AHEAD_PAGES * DB_PAGE_SIZE];
    uint8_t* pieces[DB_READ_AHEAD_PAGES];
    for (int32_t i = 0; i < count; i++)
        pieces[i] = g_dbReadAheadSpares ? g_dbReadAheadSpare[i] : buffer + (size_t)i * DB_PAGE_SIZE;
    size_t got = 0;
    if (Cfb_ReadStreamPieces(g_db.data, (uint64_t)first * DB_PAGE_SIZE, pieces, DB_PAGE_SIZE, count, &got) != CFB_OK)
        return false;
    for (int32_t i = 0; i < count; i++) {
        const int32_t b = Db_EvictCacheBlock();
        if (b < 0) {
            if (i == 0) return false;
            break;
        }
        DbCacheBlock& blk = g_db.blocks[b];
        const size_t at = (size_t)i * DB_PAGE_SIZE;
        const size_t have = got > at ? std::min(got - at, (size_t)DB_PAGE_SIZE) : 0;
        if (g_dbReadAheadSpares) {
            g_dbReadAheadSpare[i] = blk.mem;
            blk.mem = pieces[i];
        } else if (have > 0) {
            memcpy(blk.mem, pieces[i], have);
        }
        // A read that reaches the end of the stream early leaves the rest zero.
        if (have < (size_t)DB_PAGE_SIZE) memset(blk.mem + have, 0, DB_PAGE_SIZE - have);
        blk.dirty = 0;
        blk.firstPage = first + i;
        g_db.lookup[first + i] = (uint32_t)b << 16;
        if (i == 0) *block = b;
    }
    return true;
}

}  // namespace

bool Db_LoadBlock(int32_t page, int32_t* block, int32_t* slot)
{
    if (page < 0 || page >= g_db.lookupCap || !g_db.lookup) return false;
    uint32_t e = g_db.lookup[page];
    if ((e >> 16) != DB_NO_BLOCK) {
        *block = (int32_t)(e >> 16);
        *slot = (int32_t)(e & 0xFFFF);
        return true;
    }
    const bool sequential = page == g_dbNextSequentialPage;
    g_dbNextSequentialPage = page + 1;
    if (sequential && g_db.pagesPerBlock == 1 && g_db.data && g_db.maxBlocks >= DB_READ_AHEAD_MIN_BLOCKS &&
        g_db.blockCount >= DB_READ_AHEAD_MIN_BLOCKS) {
        int32_t count = 1;
        while (count < DB_READ_AHEAD_PAGES && page + count < g_db.pageCount && page + count < g_db.lookupCap &&
               (g_db.lookup[page + count] >> 16) == DB_NO_BLOCK)
            count++;
        int32_t b = -1;
        if (count > 1 && DbCache_ReadAhead(page, count, &b)) {
            g_dbNextSequentialPage = page + count;
            // The page asked for is the newest block, as a load of it alone leaves it.
            Db_TouchCacheBlock(b);
            *block = b;
            *slot = 0;
            return true;
        }
    }
    if (!Db_WritesBehindOk(true)) return false;
    int32_t b = Db_EvictCacheBlock();
    if (b < 0) return false;
    int32_t s = page % g_db.pagesPerBlock;
    int32_t first = page - s;
    size_t got = 0;
    int32_t rc = g_db.data ? Cfb_ReadStream(g_db.data, (uint64_t)first * DB_PAGE_SIZE, g_db.blocks[b].mem,
                                            (size_t)g_db.bytesPerBlock, &got)
                           : CFB_E_INVALID;
    if (rc != CFB_OK) {
        memset(g_db.blocks[b].mem, 0, (size_t)g_db.bytesPerBlock);
        Msg_Print(MSGF_ERROR, MSG_DB_READ_FAILED, Cfb_ResultText(rc));
        return false;
    }
    // A read that reaches the end of the stream early leaves the rest zero.
    if (got < (size_t)g_db.bytesPerBlock) memset(g_db.blocks[b].mem + got, 0, (size_t)g_db.bytesPerBlock - got);
    g_db.blocks[b].dirty = 0;
    g_db.blocks[b].firstPage = first;
    for (int32_t i = 0; i < g_db.pagesPerBlock && first + i < g_db.lookupCap; i++)
        g_db.lookup[first + i] = ((uint32_t)b << 16) | (uint32_t)i;
    *block = b;
    *slot = s;
    return true;
}

bool Db_FlushCache()
{
    Db_BeforeAccess(-1, -1);  // records held back by a writer reach the pages before they are saved
    // Its result counts the writes that went out behind it.
    const bool ok =
        Db_WritesBehindOk(true) && DbCache_WriteDirtyFrom(0) && DbCache_GiveBack() && Db_WritesBehindOk(true);
    // What was faulted in ahead of a growing cache that no block took goes back (a read budget's
    // goes back when the budget ends).
    if (g_db.budgetBlocks <= 0) Db_StopPrefault();
    return ok;
}

namespace {

// A read budget's blocks: an eighth of physical memory, at most as many as a block number names.
constexpr int64_t DB_BUDGET_MAX_BLOCKS = DB_NO_BLOCK - 1;
int32_t DbCache_BudgetBlocks()
{
    uint64_t mem = g_db.settings.physicalMemory;
    if (mem == 0) {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
        mem = pages > 0 && size > 0 ? (uint64_t)pages * (uint64_t)size : 0;
    }
    return (int32_t)std::min<int64_t>((int64_t)(mem / 8 / (uint64_t)g_db.bytesPerBlock), DB_BUDGET_MAX_BLOCKS);
}

void FreeBlocks()
{
    g_dbReadAheadSpares = false;  // the spares live in the arena
    Db_StopPrefault();
    if (g_db.arena) {
        munmap(g_db.arena, g_db.arenaBytes);
        g_db.arena = nullptr;
        g_db.arenaBytes = 0;
    } else if (g_db.blocks) {
        for (int32_t b = 0; b < g_db.blockCount; b++) free(g_db.blocks[b].mem);
    }
    // No block keeps memory now, not even those given back.
    if (g_db.blocks) memset(g_db.blocks, 0, (size_t)g_db.capBlocks * sizeof(DbCacheBlock));
    g_db.blockCount = 0;
    g_db.oldest = g_db.newest = DB_NO_BLOCK;
}

void ReserveArena()
{
    const size_t blockBytes = (size_t)g_db.capBlocks * (size_t)g_db.bytesPerBlock;
    // Behind the blocks, the read-ahead's spare pages (only blocks of one page trade with them).
    const bool spares = g_db.pagesPerBlock == 1;
    const size_t bytes = blockBytes + (spares ? (size_t)DB_READ_AHEAD_PAGES * DB_PAGE_SIZE : 0);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;       // blocks are then allocated one by one
    // No huge pages: on a busy machine the kernel compacts memory to find each one, a stall at
    // the first touch that costs more than the small pages' faults it saves (a large results
    // read measured half again as long); the read-ahead faults small pages in beside the reads.
    g_db.arena = (uint8_t*)p;
    g_db.arenaBytes = bytes;
    if (spares) {
        for (int32_t i = 0; i < DB_READ_AHEAD_PAGES; i++)
            g_dbReadAheadSpare[i] = g_db.arena + blockBytes + (size_t)i * DB_PAGE_SIZE;
        g_dbReadAheadSpares = true;
    }
}
}  // namespace

bool Db_StartCache(bool newModel)
{
    Db_NoteAllChanged();
    FreeBlocks();
    free(g_db.blocks);
    g_db.blocks = nullptr;
    int32_t ppb = (uint16_t)g_db.settings.cacheBlocksPerPage;
    g_db.pagesPerBlock = ppb < 1 ? 1 : ppb;
    g_db.bytesPerBlock = g_db.pagesPerBlock * DB_PAGE_SIZE;
    g_db.maxBlocks = Db_MaxCacheBlocks(&g_db.settings);
    g_db.capBlocks = std::max(g_db.maxBlocks, DbCache_BudgetBlocks());
    g_db.blocks = (DbCacheBlock*)calloc((size_t)g_db.capBlocks, sizeof(DbCacheBlock));
    if (g_db.blocks) ReserveArena();
    free(g_db.zeroBlock);
    g_db.zeroBlock = (uint8_t*)calloc(1, (size_t)g_db.bytesPerBlock);
    if (!g_db.blocks || !g_db.zeroBlock || !Db_AddCacheBlock() || !Journal_Start(newModel)) {
        Msg_Print(MSGF_ERROR, MSG_NO_DB_STARTUP_MEMORY);
        return false;
    }
    g_db.blocks[0].firstPage = -1;
    return true;
}

void Db_ResetCache()
{
    FreeBlocks();
    if (g_db.blocks) ReserveArena();
    if (g_db.lookup) memset(g_db.lookup, 0xFF, (size_t)g_db.lookupCap * sizeof(uint32_t));
    if (g_db.blocks) Db_AddCacheBlock();
    Db_ClearRemembered();
}

void Db_Shutdown()
{
    FreeBlocks();
    free(g_db.blocks);
    free(g_db.setNodes);
    free(g_db.pageNodes);
    free(g_db.lookup);
    free(g_db.zeroBlock);
    g_db.zeroBlock = nullptr;
    g_db.blocks = nullptr;
    g_db.setNodes = nullptr;
    g_db.pageNodes = nullptr;
    g_db.lookup = nullptr;
    g_db.maxBlocks = g_db.capBlocks = g_db.budgetBlocks = 0;
    g_db.setCap = g_db.setCount = 0;
    g_db.pageCap = g_db.pageCount = 0;
    g_db.lookupCap = 0;
    Db_FreeAllDirectIndexes();
    memset(g_db.types, 0, sizeof g_db.types);
}

bool Db_TestBit(int32_t block, int32_t slot, int32_t recordIndex)
{
    return Db_BitIsSet(Db_PageHdr(block, slot), recordIndex);
}

int32_t Db_ScanBits(int32_t block, int32_t slot, int32_t from, int32_t bound, bool up, bool wanted)
{
    const uint16_t* bits = Db_PageHdr(block, slot)->useBits;
    const uint16_t skip = wanted ? 0x0000 : 0xFFFF;  // a word with no slot of the wanted kind
    int32_t s = from;
    if (up) {
        while (s <= bound) {
            if ((s & 15) == 0 && s + 15 <= bound && bits[s >> 4] == skip) {
                s += 16;
                continue;
            }
            if (Db_BitIsSet(Db_PageHdr(block, slot), s) == wanted) return s;
            s++;
        }
    } else {
        while (s >= bound) {
            if ((s & 15) == 15 && s - 15 >= bound && bits[s >> 4] == skip) {
                s -= 16;
                continue;
            }
            if (Db_BitIsSet(Db_PageHdr(block, slot), s) == wanted) return s;
            s--;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- direct page indexes

void Db_SetDirectIndex(int32_t type, int32_t set)
{
    if (type < 0 || type >= DBT_TABLE_SIZE) return;
    g_db.direct[type].wanted = true;
    g_db.direct[type].set = set;
}

void Db_FreeDirectIndex(int32_t type)
{
    if (type < 0 || type >= DBT_TABLE_SIZE) return;
    DbDirectIndex& d = g_db.direct[type];
    free(d.pages);
    d.pages = nullptr;
    d.first = d.last = 0;
}

void Db_FreeAllDirectIndexes()
{
    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) Db_FreeDirectIndex(t);
}

namespace {

// The direct index of the type's wanted set over at most `ids` IDs from its first page.
void BuildDirectIndexOver(int32_t type, int64_t ids)
{
    if (!Db_TypeOk(type)) return;
    Db_FreeDirectIndex(type);
    DbDirectIndex& d = g_db.direct[type];
    if (!d.wanted || g_db.types[type].setCursor == 0 || !Db_SeekSet(type, d.set)) return;
    const int32_t rpp = g_db.recordsPerPage[type];
    const DbSetNode& sn = g_db.setNodes[g_db.types[type].setCursor];
    const DbPageNode* P = g_db.pageNodes;
    int64_t n = ids / rpp + 1;
    int64_t first = P[sn.firstPage].firstId;
    int64_t last = std::min<int64_t>(first + (n - 1) * rpp, P[sn.lastPage].firstId);
    if (last < first) last = first;
    int64_t count = (last - first) / rpp + 1;
    int32_t* pages = (int32_t*)malloc((size_t)count * sizeof(int32_t));
    if (!pages) return;
    memset(pages, 0xFF, (size_t)count * sizeof(int32_t));
    for (int32_t p = sn.firstPage; p != -1; p = P[p].next) {
        int64_t pos = (P[p].firstId - first) / rpp;
        if (pos >= count) break;
        pages[pos] = p;
    }
    d.pages = pages;
    d.first = (int32_t)first;
    d.last = (int32_t)last;
}

// The most page positions a whole-set index holds (64 MB of page numbers).
constexpr int64_t DB_WHOLE_INDEX_POSITIONS = int64_t{1} << 24;

}  // namespace

void Db_BuildDirectIndex(int32_t type) { BuildDirectIndexOver(type, g_db.settings.maxCacheLabel); }

void Db_BuildWholeDirectIndex(int32_t type)
{
    if (!Db_TypeOk(type)) return;
    BuildDirectIndexOver(type, DB_WHOLE_INDEX_POSITIONS * g_db.recordsPerPage[type]);
}

void Db_BuildDirectIndexes()
{
    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++)
        if (g_db.direct[t].wanted) Db_BuildDirectIndex(t);
}

void Db_CacheCounters(int32_t* blocksInUse, int32_t* pagesPerBlock, int32_t* maxBlocks)
{
    *blocksInUse = g_db.blockCount;
    *pagesPerBlock = g_db.pagesPerBlock;
    *maxBlocks = g_db.maxBlocks;
}
