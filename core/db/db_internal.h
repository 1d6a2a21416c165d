// Internals of the model database shared by its own source files: the one state struct
// (defined in db_storage.cpp) and the directory, cache and page-level operations.
#pragma once
#include <cstdint>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/entity_types.h"

constexpr uint16_t DB_NO_BLOCK = 0xFFFF;
constexpr int32_t DB_MAX_BLOCKS = 15000;
constexpr int32_t DB_SET_GROW = 500;
constexpr int32_t DB_PAGE_GROW = 5000;

struct DbCacheBlock {
    uint16_t next;  // toward the newest end, DB_NO_BLOCK for none
    uint16_t prev;  // toward the oldest end
    uint8_t dirty;
    int32_t firstPage;  // first page of the group held, -1 while never used
    uint8_t* mem;       // pagesPerBlock x 4096 bytes
};

// The page a lookup of one (type, set) last reached: a memory-only hint beside the type table's
// own, so that writes that go round several sets of a type (a value per vector for each node)
// find their pages without a directory search.
constexpr int32_t DB_REMEMBERED_SETS = 64;
struct DbRememberedPage {
    int32_t type;  // -1 for none
    int32_t set;
    uint16_t block;
    uint16_t slot;
};

// The page a lookup last found for a page position of a (type, set): a memory-only hint, used only
// when that page is cached and its image is still the live page of the position, so that reads
// that jump about a set of many pages (the nodes of elements) need no walk of its page list.
constexpr int32_t DB_PAGE_HINTS = 8192;

struct DbDirectIndex {
    bool wanted;
    int32_t set;
    int32_t first;  // first IDs covered: first .. last (0..0 for none)
    int32_t last;
    int32_t* pages;  // one page number per page position, -1 for none
};

struct DbState {
    // storage
    CfbStorage* root;
    CfbStorage* sub;
    CfbStream* data;
    char path[1024];
    int32_t lastError;  // compound-file result of the last failed storage call

    // header block and registered cells
    ModelHeader ownHeader;
    ModelHeader* header;
    int32_t* reservedCell;
    int32_t* stampCell;

    // directory
    DbTypeEntry types[DBT_TABLE_SIZE];
    DbSetNode* setNodes;
    int32_t setCap;
    int32_t setCount;
    DbPageNode* pageNodes;
    int32_t pageCap;
    int32_t pageCount;
    int32_t recordSize[DBT_TABLE_SIZE];
    int32_t recordsPerPage[DBT_TABLE_SIZE];

    // cache
    DbCacheSettings settings;
    DbCacheBlock* blocks;
    uint8_t* arena;  // reserved memory of all blocks, or null when blocks are allocated singly
    size_t arenaBytes;
    uint8_t* zeroBlock;  // one block of zeros: written where the data stream grows other than at its end
    int32_t maxBlocks;     // the cache's limit outside a read budget
    int32_t budgetBlocks;  // the limit while a read budget runs (0: none runs)
    int32_t capBlocks;     // blocks the block table and the arena have room for
    int32_t readBudgets;   // read budgets begun and not ended
    int32_t blockCount;
    uint16_t oldest;
    uint16_t newest;
    int32_t pagesPerBlock;
    int32_t bytesPerBlock;
    uint32_t* lookup;  // per page: block << 16 | slot; block 0xFFFF when not cached
    int32_t lookupCap;
    DbDirectIndex direct[DBT_TABLE_SIZE];
    DbRememberedPage remembered[DB_REMEMBERED_SETS];
    int32_t pageHints[DB_PAGE_HINTS];  // page number, -1 for none

    // record interface
    bool tracking;
    bool changeLog;
    bool autoPlot;
    int32_t changeNumber;
    uint32_t removals;  // records of logged types deleted, ever: a command compares it before and after
    bool modified;

    // the scratch-file write failure
    bool writeFailed;
};

extern DbState g_db;

inline uint8_t* Db_PageMem(int32_t block, int32_t slot) { return g_db.blocks[block].mem + (size_t)slot * DB_PAGE_SIZE; }
inline DbPageHeader* Db_PageHdr(int32_t block, int32_t slot) { return (DbPageHeader*)Db_PageMem(block, slot); }
inline bool Db_BitIsSet(const DbPageHeader* h, int32_t s) { return (h->useBits[s >> 4] & (0x8000u >> (s & 15))) != 0; }
inline bool Db_TypeOk(int32_t type) { return type >= 0 && type < DBT_TABLE_SIZE && g_db.recordsPerPage[type] > 0; }

// The pending writer's hook (db_bulk.cpp): called before an access to a set of its type (set -1:
// any of its sets), or before one to any type when type is -1; never while it runs.
extern int32_t g_dbPendingType;
void Db_RunPendingHook(int32_t set);
inline void Db_BeforeAccess(int32_t type, int32_t set)
{
    if (g_dbPendingType >= 0 && (type == g_dbPendingType || type < 0)) Db_RunPendingHook(type < 0 ? -1 : set);
}

// Db_ChangeStamp's counts (db_bulk.cpp); never reset, so that a count seen once is not seen again.
extern uint64_t g_dbChangeStamp[DBT_TABLE_SIZE];
inline void Db_NoteChanged(int32_t type) { g_dbChangeStamp[type]++; }
void Db_NoteAllChanged();

// Directory (db_directory.cpp)
int32_t Db_FindPageBlock(int32_t type, int32_t set, int32_t first);
// Reading past the cache for a walk that only reads: the image of page node p, which the cache
// lacks, as a load would leave it, read with the pages the list names next that the cache lacks
// too, a run at a time (null when it cannot be read so or the read fails: a load then reports it).
// Db_ForgetPageRun drops the run a walk read: between walks any page may change.
const DbPageHeader* Db_PageRunImage(int32_t p);
void Db_ForgetPageRun();
bool Db_AddPageNode(int32_t page, int32_t type, int32_t set, int32_t first);
// Db_AddPageNode without the direct index: links the page node into its set's list.
bool Db_LinkPageNode(int32_t page, int32_t type, int32_t set, int32_t first);
void Db_UnlinkPageNode(int32_t type);
int32_t Db_AllocSetNode();
int32_t Db_AllocPage(bool* fromFreeList);
bool Db_GrowArray(void** array, int32_t* capacity, int32_t spare, int32_t grow, int32_t elementSize, uint8_t fill);
// Grows the page-node array and the block lookup (with its spare group) by half their size (at
// least 5000 entries) at a time until they hold pages entries; false (message printed) when memory
// runs out.
bool Db_GrowPageArrays(int32_t pages);
int32_t Db_NextPageId(int32_t type, int32_t set, int32_t id, bool up);
int32_t Db_NextSetId(int32_t type, int32_t set, bool up);
bool Db_SeekSet(int32_t type, int32_t set);   // moves the type's set cursor; true when the set exists
bool Db_ValidateDirectory(int32_t* badPart);  // checks a directory read from a file

// The per-type statistics of the model header are kept for the main set of these types.
inline bool Db_KeepsStatistics(int32_t type) { return type >= 3 && type <= 59; }
// The types whose writes enter the change log while automatic plotting is on.
inline bool Db_LogsChanges(int32_t type) { return (type >= 3 && type <= 21) || type == 32 || type == 39 || type == 58; }
// Whether a sink takes the counter changes of Db_AdjustRefCounts (db_refcount.cpp).
bool Db_HasRefCountSink();
// Raises counter (a word index) of the record of type at (block, slot, ri) by delta in place, with
// what a rewrite of the record does: the model and the type changed, the page's image saved for
// the journal once a command, the page to be written back (db_refcount.cpp).
void Db_RaiseCounterInPlace(int32_t type, int32_t block, int32_t slot, int32_t ri, int32_t counter, int32_t delta);
// Whether a write of the type enters the change log now.
inline bool Db_WriteIsLogged(int32_t type) { return g_db.autoPlot && g_db.changeLog && Db_LogsChanges(type); }

// Header (db_header_check.cpp): brings every count and ID of a header taken over from a file in
// line with the directory just read and its pages; false (the bad type in *badType) when a page
// cannot be read; with badPage (an open, the pages as the file holds them), also when a page's
// header disagrees with the directory (damage: the page in *badPage).
// A page whose header disagrees with the directory, or whose image does not match the check the
// file holds for it (check true); page -1 when none did.
struct DbBadPage {
    int32_t page, type, set;
    bool check;
};
bool Db_CheckHeader(int32_t* badType, DbBadPage* badPage = nullptr);

// Cache (db_cache.cpp)
// The blocks the cache may hold now: more while a read budget runs.
inline int32_t Db_BlockLimit() { return g_db.budgetBlocks > g_db.maxBlocks ? g_db.budgetBlocks : g_db.maxBlocks; }
bool Db_AddCacheBlock();
void Db_TouchCacheBlock(int32_t block);
int32_t Db_EvictCacheBlock();
bool Db_LoadBlock(int32_t page, int32_t* block, int32_t* slot);
bool Db_TestBit(int32_t block, int32_t slot, int32_t recordIndex);
int32_t Db_ScanBits(int32_t block, int32_t slot, int32_t from, int32_t bound, bool up, bool wanted);
void Db_ClearRemembered();  // the type table's hints, the per-set ones and the per-page ones
inline DbRememberedPage& Db_RememberedOfSet(int32_t type, int32_t set)
{
    return g_db.remembered[((uint32_t)set * 31u + (uint32_t)type) % DB_REMEMBERED_SETS];
}
inline int32_t& Db_PageHint(int32_t type, int32_t set, int32_t first)
{
    const uint32_t position = (uint32_t)(first - 1) / (uint32_t)g_db.recordsPerPage[type];
    return g_db.pageHints[(position + (uint32_t)set * 2654435761u + (uint32_t)type * 40503u) % DB_PAGE_HINTS];
}

// Pages (db_record.cpp)
bool Db_LocatePage(int32_t type, int32_t set, int32_t id, int32_t* block, int32_t* slot, int32_t* recordIndex);
bool Db_LocateOrCreatePage(int32_t type, int32_t set, int32_t id, int32_t* block, int32_t* slot, int32_t* recordIndex);
bool Db_RemovePage(int32_t type, int32_t set, int32_t id);
bool Db_RemoveSet(int32_t type, int32_t set);

// New pages (db_new_pages.cpp): the sorted records from ids[0] on whose pages lie past the last
// page of (type, set), composed and appended to the data stream in runs. Gives how many records
// it stored: 0 when the first one's page is not new or not at the stream's end. *failed after a
// failed write (the fatal dialog shown; pages whose write failed are not registered).
int32_t Db_AppendNewPages(int32_t type, int32_t set, int32_t count, const int32_t* ids, const void* records,
                          int32_t stride, int32_t length, bool* failed);

// Whether every write behind of the data stream went well (with wait, after those queued have
// ended): after a failed one, false, its failure taken up once as a failed write of the caller's
// own (Db_FatalWriteError with its cause). Called where the database next uses the file.
bool Db_WritesBehindOk(bool wait);
// Whether the database's writes of pages go out behind it now: while a read budget runs.
bool Db_WritesBehind();

// Stops the faulting-in of the arena ahead of cached runs of new pages and gives back what it
// faulted in that no block took (db_new_pages.cpp): when a read budget ends or the arena goes.
void Db_StopPrefault();
// Told when the cache takes a new block of the arena: a cache that keeps growing has the arena
// past its blocks faulted in ahead of it by the same helper thread.
void Db_PrefaultGrowing();

// The fatal write failure of the scratch file (db_write_failure.cpp)
void Db_FatalWriteError();
