// The model database: every entity is a fixed-size record addressed by (entity type, set, ID),
// kept in 4096-byte pages of a compound file ("Mod00000" with "DBInfo", "DBDir", "DBData").
// Owns the current model's storage, directory, page cache, direct page indexes and change log.
#pragma once
#include <cstdint>
#include <vector>

#include "core/model_header.h"
#include "core/record_address.h"

struct CfbStorage;
struct CfbStream;

// Cache settings (preferences MaxCachePages, CacheBlocksPerPage, MaxCacheLabel).
struct DbCacheSettings {
    int32_t maxCachePages = 5000;     // blocks; negative: percent of physical memory
    int32_t cacheBlocksPerPage = 1;   // pages per cache block
    int32_t maxCacheLabel = 1000000;  // IDs spanned by a direct page index
    uint64_t physicalMemory = 0;      // bytes; 0 asks the system
};

constexpr int32_t DBT_CHANGE_LOG = 72;
constexpr int32_t DB_ALL_RECORD = 0;  // length 0: the whole record

enum : int32_t { DB_OP_READ = 0, DB_OP_WRITE = 1, DB_OP_DELETE = 2, DB_OP_DELETE_SET = 3 };
enum : int32_t {
    DB_SEEK_NONE = 0,
    DB_SEEK_NEXT = 1,
    DB_SEEK_PREV = 2,
    DB_SEEK_AT_OR_AFTER = 3,
    DB_SEEK_AT_OR_BEFORE = 4
};

// ---- settings, registration, state ----
void Db_Configure(const DbCacheSettings* settings);  // used by the next Db_StartCache
void Db_SetAutoPlot(bool on);                        // preference AutoPlotOn
int32_t Db_MaxCacheBlocks(const DbCacheSettings* settings);
void Db_SetRecordSize(int32_t index, int32_t size, void* cell);
void Db_RegisterAllRecordSizes();  // the record size of every entity type 0..111
int32_t Db_RecordSize(int32_t type);
int32_t Db_RecordsPerPage(int32_t type);
ModelHeader* Db_Header();                    // the registered header block (or the database's own)
void Db_InitNewHeader(ModelHeader* header);  // the database's part of a new model's header
bool Db_IsModified();
void Db_SetModified(bool modified);
void Db_Reset();  // tests: everything back to the start-up state

// ---- storage ----
bool Db_CreateStorage(bool resetState, bool create, const char* path, const char* subStorageName);
void Db_CloseStorage();
int32_t Db_OpenStream(bool mustExist, CfbStorage* storage, const char* name, CfbStream** out);
bool Db_DestroyElement(const char* name);
int64_t Db_DataSize();
// The bytes the model's data pages may still grow by before the storage format's limit on one
// stream; -1 when no model storage is open.
int64_t Db_DataBytesLeft();
// The page cache's counters: blocks in use, pages per block and the most blocks it may hold.
void Db_CacheCounters(int32_t* blocksInUse, int32_t* pagesPerBlock, int32_t* maxBlocks);
bool Db_SetDataPages(int32_t n);
int32_t Db_PageCount();
double Db_ReadStorageVersion(const char* path);
const char* Db_StoragePath();
int32_t Db_LastStorageError();  // compound-file result of the last failed create or open
CfbStorage* Db_RootStorage();
CfbStorage* Db_ModelStorage();  // the model's own storage, which holds its data and body streams

// ---- header and directory ----
bool Db_ReadWriteInfo(bool read, bool write);
bool Db_ReadWriteDirectory(bool allocate, bool read, bool write);

// ---- cache and direct indexes ----
bool Db_StartCache(bool newModel);
bool Db_FlushCache();
void Db_ResetCache();
void Db_Shutdown();
void Db_SetDirectIndex(int32_t type, int32_t set);
void Db_BuildDirectIndex(int32_t type);
// The direct index over the whole of the wanted set (up to 2^24 pages), for work that reads a
// large set in no order; the next Db_BuildDirectIndex(es) returns to the settings' span.
void Db_BuildWholeDirectIndex(int32_t type);
void Db_BuildDirectIndexes();
void Db_FreeDirectIndex(int32_t type);
void Db_FreeAllDirectIndexes();

// ---- records ----
bool Db_AccessRecord(int32_t op, int32_t type, int32_t searchMode, int32_t set, int32_t* id, void* buffer,
                     int32_t length);
int32_t Db_NextId(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step);
int32_t Db_NextIdStep(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step);
int32_t Db_NextSet(int32_t free, int32_t type, int32_t mode, int32_t set);
bool Db_RecordExists(int32_t type, int32_t set, int32_t id);
bool Db_FindIdInRange(int32_t kind, int32_t type, int32_t set, int32_t start, int32_t bound, int32_t step, int32_t* id);
bool Db_CopySet(int32_t fromType, int32_t fromSet, int32_t toType, int32_t toSet);
bool Db_DeleteSet(int32_t type, int32_t set);
bool Db_DeleteFromAllSets(int32_t type, int32_t id);
void Db_DeleteAllSets(int32_t type);
void Db_DeleteSetsAfter(int32_t type, int32_t set);

// ---- many records of one type and set at a time (db_bulk.cpp) ----
// Writes count records into one set: ids strictly ascending (checked first: false before anything
// is written otherwise), record i at records + i * stride, length bytes of it (0: the whole record).
// Each page is found or made, and saved to the journal, once for its run of IDs. The records, the
// header's counts and the change log end as the same writes one by one in ID order leave them.
// Stops at the first failed page (false); the pages written before it stay. Pages past the set's
// last page at the end of the data stream are composed in memory and go out in runs, each run in
// the one write that extends the stream (a failed run registers none of its pages).
bool Db_WriteSorted(int32_t type, int32_t set, int32_t count, const int32_t* ids, const void* records, int32_t stride,
                    int32_t length);
// Tests: off, every new page is made the single way (zeros to extend the stream, then the page).
void Db_SetNewPageRuns(bool on);
// Tests and benchmarks: off, the runs of new pages are written by the caller while a read budget
// runs too (on, they go out behind it, on the compound-file layer's writer thread).
void Db_SetWriteBehind(bool on);
// Between Db_BeginReadBudget and Db_EndReadBudget (a results read; pairs nest) the cache may grow
// past its limit to an eighth of physical memory (at most 65534 blocks), and the new pages that
// sorted writes append stay in it, their stream extended but their content written only when
// the cache must give a block up or is flushed (the model saved). After the outermost end the
// blocks past the limit are written and given back at the next cache miss or flush.
// Pays where a read's pages mostly fit in the budget and its clean-up reads them back; a read far
// larger than the budget only moves its writes (the memory's first use costs what they saved).
void Db_BeginReadBudget();
void Db_EndReadBudget();
struct DbReadBudgetScope {
    DbReadBudgetScope() { Db_BeginReadBudget(); }
    ~DbReadBudgetScope() { Db_EndReadBudget(); }
    DbReadBudgetScope(const DbReadBudgetScope&) = delete;
    DbReadBudgetScope& operator=(const DbReadBudgetScope&) = delete;
};
// Tests: off, a read budget changes nothing (new pages go out as they are composed).
void Db_SetReadBudgetEnabled(bool on);
// Between Db_BeginKeepNewPages and Db_EndKeepNewPages (pairs nest) the new pages that sorted writes
// append stay in the cache as they do within a read budget, but only in the blocks the cache may
// still add within its own limit: a read into a new model (an empty cache) leaves its first pages
// there for the passes after it, without the budget's fresh memory.
void Db_BeginKeepNewPages();
void Db_EndKeepNewPages();
struct DbKeepNewPagesScope {
    DbKeepNewPagesScope() { Db_BeginKeepNewPages(); }
    ~DbKeepNewPagesScope() { Db_EndKeepNewPages(); }
    DbKeepNewPagesScope(const DbKeepNewPagesScope&) = delete;
    DbKeepNewPagesScope& operator=(const DbKeepNewPagesScope&) = delete;
};
// Hands every page of the type's set to visit, lowest IDs first: the page's first ID, its use bits
// (slot s in use: word s / 16 has bit 0x8000 >> (s % 16)), its number of slots, and its records
// (slot s at records + s * record size). visit may not touch the database. Stops when visit returns
// false (result true) or a page cannot be read (false); a set out of range holds nothing.
// A writer that holds records of one type back to write them together (the output store's
// batch) installs a hook while it holds any: every other access to that type through the database
// first calls it with the set reached (-1: any set, as a search across sets or a flush of the
// cache reaches), so that it writes what it holds there. Null removes it.
typedef void (*DbPendingHook)(int32_t set);
void Db_SetPendingHook(int32_t type, DbPendingHook hook);

// A count that rises at every write or delete of a record of the type and, for every type, when
// the database is reset, its cache restarted, a model's directory loaded or pages put back from
// the journal: what a caller remembers of a type's records holds while the count is unchanged.
uint64_t Db_ChangeStamp(int32_t type);

typedef bool (*DbPageVisitor)(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots,
                              const uint8_t* records, int32_t recordSize);
bool Db_VisitPages(int32_t type, int32_t set, DbPageVisitor visit, void* context);
// The same walk from the page that holds fromId, or the first page after it: a caller that must
// touch the database between pages stops the walk and goes on from the next page's first ID.
bool Db_VisitPagesFrom(int32_t type, int32_t set, int32_t fromId, DbPageVisitor visit, void* context);
// Whether slot s of a page a visitor was handed holds a record.
inline bool Db_SlotInUse(const uint16_t* useBits, int32_t slot)
{
    return (useBits[slot >> 4] & (0x8000u >> (slot & 15))) != 0;
}

// ---- records of a set in ID order, a batch at a time ----
// Db_ReadBatch copies the next records from the cursor on (each record's bytes as Db_Read gives
// them, one after the other at the type's record size) and their IDs, at most max; it returns how
// many, 0 when none is left, -1 when a page cannot be read. The database may be used and changed
// between batches: each batch goes on from the ID after the last one handed out.
struct DbBatchCursor {
    int32_t type;
    int32_t set;
    int32_t nextId;     // the lowest ID not handed out yet
    int32_t pageNode;   // the page node last read, -1 for none
    int32_t pageFirst;  // its first ID, to tell whether it is still that page
    bool done;
};
void Db_StartBatch(DbBatchCursor* cursor, int32_t type, int32_t set, int32_t fromId);
int32_t Db_ReadBatch(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max);
// As Db_ReadBatch, and each record handed out has its first counterBytes cleared, in the model as
// in the copy, as Db_ReadClearingCounters would clear it; a page whose records it hands out already
// hold zero counters and that carries the current journal stamp is left unchanged (and may be read
// past the cache). For a pass that recounts the references of every record of a type.
int32_t Db_ReadBatchClearing(DbBatchCursor* cursor, int32_t* ids, void* records, int32_t max, int32_t counterBytes);

// ---- reference counters, tracking, change log ----
// Adds delta to the counter that the referring kind raises in each record fromId, fromId + step, ...
// toId (stops at the first missing record). Returns whether the record fromId exists, as
// Db_RecordExists tells it, so that a caller need not look it up first.
bool Db_AdjustRefCounts(int32_t type, int32_t set, int32_t fromId, int32_t toId, int32_t step, int32_t referringKind,
                        int32_t delta);
// The same for the one record id, its counter raised in place with one page lookup (for passes
// that change the counters of many records one after the other).
bool Db_AddToRefCount(int32_t type, int32_t set, int32_t id, int32_t referringKind, int32_t delta);
// Db_AddToRefCount for each of count records ids[i] with deltas[i] (1 each without deltas), also
// while statistics are kept (a record's rewrite then raises the highest or lowers the lowest ID of
// its type to it). found[i] (when given) tells whether record ids[i] exists; returns how many do.
int32_t Db_AddToRefCounts(int32_t type, int32_t set, int32_t referringKind, int32_t count, const int32_t* ids,
                          const int32_t* deltas, uint8_t* found);
bool Db_IsUnreferenced(int32_t type, int32_t set, int32_t id);
// While a sink is installed, Db_AdjustRefCounts leaves the records alone and hands each change of
// an existing record's counter (type, set, ID, counter index, delta) to the sink: a recount can
// then be compared with the stored counters without writing. Null removes it.
typedef void (*DbRefCountSink)(int32_t type, int32_t set, int32_t id, int32_t counter, int32_t delta);
void Db_SetRefCountSink(DbRefCountSink sink);
// The counter (0 to 6) that a reference of the referring kind raises in a record of the type; -1 none.
int32_t Db_CounterIndex(int32_t referringKind, int32_t type);
void Db_SetTracking(bool statistics, bool changeLog);
int32_t Db_NextChange(int32_t type, int32_t set, int32_t* cursor, bool* existed);
int32_t Db_ChangeNumber();
// Records of the types the change log follows that were deleted (sets among them), counted since
// start: what a command removed shows as a difference, even where it wrote nothing.
uint32_t Db_RemovalCount();
void Db_ClearChangeLog();  // delete the log and restart the change numbers at 1
bool Db_EnsureLayer(int32_t layer);

// ---- compaction and audit ----
// Removes the free pages from "DBData" and renumbers pages and nodes consecutively. A read or
// write that fails stops it with false and a consistent model (the pages moved so far keep their
// new numbers, the rest stay where they were).
bool Db_Compact();
// Walks the directory and the cache, prints a line for every inconsistency; returns their number.
int32_t Db_Audit();

#include "core/db/db_typed.h"  // Db_Read, Db_Write, Db_Ids: the typed forms of the record calls

// The records of R's type in a set from fromId on in ID order, read a batch at a time
// (Db_ReadBatch), for a pass over a set that may use the database between records:
//   for (DbBatchWalk<ElementRecord> walk; walk.Next();) { walk.Id() ... walk.Record() ... }
// A record changed after its batch was read is seen as it was when read; Record() is the walk's
// own copy, which the caller may change. Broken() tells a walk that ended at a page that cannot be
// read from one that saw every record; ResumeId() is then the lowest ID it did not hand out.
template <DbRecord R> class DbBatchWalk {
  public:
    explicit DbBatchWalk(int32_t set = SET_MAIN, int32_t batch = 256, int32_t fromId = ID_MIN)
        : records_(batch > 0 ? batch : 1), ids_(records_.size())
    {
        Db_StartBatch(&cursor_, R::DB_TYPE, set, fromId);
    }
    bool Broken() const { return count_ < 0; }
    int32_t ResumeId() const { return cursor_.nextId; }
    // Moves to the next record; false when none is left or a page cannot be read.
    bool Next()
    {
        if (++at_ >= count_) {
            count_ = Db_ReadBatch(&cursor_, ids_.data(), records_.data(), (int32_t)records_.size());
            at_ = 0;
            if (count_ <= 0) return false;
        }
        return true;
    }
    int32_t Id() const { return ids_[(size_t)at_]; }
    R& Record() { return records_[(size_t)at_]; }

  private:
    DbBatchCursor cursor_;
    std::vector<R> records_;
    std::vector<int32_t> ids_;
    int32_t count_ = 0, at_ = 0;
};
