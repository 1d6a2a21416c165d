// Many records of one type and set at a time: sorted writes that find each page once for its run
// of IDs, and a walk of a set's pages that reads every used slot where it lies.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/db_internal.h"

int32_t g_dbPendingType = -1;
uint64_t g_dbChangeStamp[DBT_TABLE_SIZE];

uint64_t Db_ChangeStamp(int32_t type) { return type >= 0 && type < DBT_TABLE_SIZE ? g_dbChangeStamp[type] : 0; }

void Db_NoteAllChanged()
{
    for (uint64_t& c : g_dbChangeStamp) c++;
}

namespace {

DbPendingHook s_pendingHook = nullptr;

inline bool InRange(int64_t v) { return v >= ID_MIN && v <= ID_MAX; }

// The header's next free ID after the writes, as the last of the single writes would leave it:
// lastNew is the index of the last record that did not exist before (-1 when none did).
void TrackNextFree(int32_t type, int32_t set, int32_t count, const int32_t* ids, int32_t lastNew)
{
    ModelHeader* mh = g_db.header;
    int32_t from = 0;
    if (lastNew >= 0) {
        from = lastNew;
        // Every ID above it was in use at its single write too: the search sees the same pages.
        if (ids[lastNew] < ID_MAX)
            mh->nextFreeId[type] = Db_NextId(1, type, DB_SEEK_NEXT, set, ids[lastNew], mh->idIncrement[type]);
    }
    for (int32_t i = from; i < count; i++) {
        const int32_t id = ids[i];
        const int32_t nf = mh->nextFreeId[type];
        if (id >= ID_MAX || nf > ID_MAX)
            mh->nextFreeId[type] =
                Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, set, type == DBT_CSYS ? CSYS_FIRST_USER : 1, 1);
        else if (id < 1 || nf < 1) mh->nextFreeId[type] = Db_NextId(1, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    }
}

// Whether every ID is in range and each is above the one before; the test runs without an early
// exit inside a stretch (a loop the compiler turns into wide compares), a stretch at a time.
bool DbBulk_IdsRiseInRange(int32_t count, const int32_t* ids)
{
    // Rising from an ID in range up to a last one in range: every ID between lies in range.
    if (!InRange(ids[0]) || !InRange(ids[count - 1])) return false;
    constexpr int32_t STRIDE = 4096;
    for (int32_t i = 1; i < count; i += STRIDE) {
        const int32_t end = std::min(count, i + STRIDE);
        int32_t bad = 0;
        for (int32_t k = i; k < end; k++) bad |= (int32_t)(ids[k] <= ids[k - 1]);
        if (bad) return false;
    }
    return true;
}

// The change-log entries of a logged sorted write, gathered in the order of its records and
// stored a stretch at a time as one sorted write of the log's own type (which is not logged).
constexpr int32_t DB_LOG_STRETCH = 16384;
std::vector<DbChangeEntry> g_dbLogEntries;
std::vector<int32_t> g_dbLogNumbers;

// Numbers the gathered entries on from the last change, as their single writes would one by one,
// and stores them. A number past the last ID is counted but not stored, as a single write's entry
// is not.
bool DbBulk_StoreLog()
{
    const int32_t n = (int32_t)g_dbLogEntries.size();
    if (n == 0) return true;
    g_dbLogNumbers.resize((size_t)n);
    int32_t stored = 0;
    for (int32_t k = 0; k < n; k++) {
        if (g_db.changeNumber < INT32_MAX) g_db.changeNumber++;
        if (InRange(g_db.changeNumber)) g_dbLogNumbers[(size_t)stored++] = g_db.changeNumber;
    }
    const bool ok = stored == 0 || Db_WriteSorted(DBT_CHANGE_LOG, SET_MAIN, stored, g_dbLogNumbers.data(),
                                                  g_dbLogEntries.data(), (int32_t)sizeof(DbChangeEntry), 0);
    g_dbLogEntries.clear();
    return ok;
}

inline void DbBulk_Log(int32_t type, int32_t set, int32_t id, bool existed)
{
    g_dbLogEntries.push_back(DbChangeEntry{type, set, id, (uint8_t)(existed ? 1 : 0), {0, 0, 0}});
}

}  // namespace

void Db_SetPendingHook(int32_t type, DbPendingHook hook)
{
    s_pendingHook = hook;
    g_dbPendingType = hook && type >= 0 ? type : -1;
}

void Db_RunPendingHook(int32_t set)
{
    DbPendingHook hook = s_pendingHook;
    const int32_t type = g_dbPendingType;
    // While it writes, its own accesses go straight through; it removes itself when done.
    g_dbPendingType = -1;
    if (hook) hook(set);
    if (s_pendingHook == hook && hook) g_dbPendingType = type;
}

bool Db_WriteSorted(int32_t type, int32_t set, int32_t count, const int32_t* ids, const void* records, int32_t stride,
                    int32_t length)
{
    Db_BeforeAccess(type, set);
    if (!Db_TypeOk(type) || !InRange(set) || count < 0) return false;
    if (count == 0) return true;
    if (!ids || !records) return false;
    if (!DbBulk_IdsRiseInRange(count, ids)) return false;
    Db_NoteChanged(type);  // once for the call

    const int32_t rs = g_db.recordSize[type];
    const int32_t len = (length <= 0 || length > rs) ? rs : length;
    const int32_t rpp = g_db.recordsPerPage[type];
    const bool stats = set == SET_MAIN && Db_KeepsStatistics(type);
    const bool logs = Db_WriteIsLogged(type);
    ModelHeader* mh = g_db.header;
    const uint8_t* src = (const uint8_t*)records;
    int32_t lastNew = -1;
    bool ok = true;

    // A logged write gathers its records' entries (its records are stored first, its entries
    // after them, a stretch at a time) and numbers them in the order of the records.
    g_dbLogEntries.clear();
    int32_t i = 0;
    while (i < count) {
        if (logs && (int32_t)g_dbLogEntries.size() >= DB_LOG_STRETCH && !DbBulk_StoreLog()) {
            ok = false;
            break;
        }
        // Past the set's last page: new pages composed and written in runs (a stretch of the log
        // at a time when logged, so that the entries held stay few).
        bool failed = false;
        const int32_t want = logs ? std::min(count - i, DB_LOG_STRETCH) : count - i;
        const int32_t added =
            Db_AppendNewPages(type, set, want, ids + i, src + (size_t)i * stride, stride, length, &failed);
        if (added > 0) {
            lastNew = i + added - 1;
            if (stats && mh->recordCount[type] < ID_MAX)
                mh->recordCount[type] = (int32_t)std::min<int64_t>((int64_t)mh->recordCount[type] + added, ID_MAX);
            for (int32_t k = i; logs && k < i + added; k++) DbBulk_Log(type, set, ids[k], false);
            i += added;
        }
        if (failed) {
            ok = false;
            break;
        }
        if (added > 0) continue;
        int32_t block, slot, ri;
        if (!Db_LocateOrCreatePage(type, set, ids[i], &block, &slot, &ri)) {
            ok = false;
            break;
        }
        const int32_t first = ids[i] - ri;
        DbPageHeader* h = Db_PageHdr(block, slot);
        uint8_t* base = (uint8_t*)h + DB_PAGE_HEADER_SIZE;
        // Whole records of consecutive IDs (the common case, a vector of values): the stretch is
        // copied at once and its use bits set a word at a time.
        while (len == rs && i < count && (int64_t)ids[i] - first < rpp) {
            const int32_t r0 = ids[i] - first;
            int32_t n = 1;
            while (i + n < count && ids[i + n] == ids[i] + n && r0 + n < rpp) n++;
            for (int32_t k = 0; logs && k < n; k++) DbBulk_Log(type, set, ids[i + k], Db_BitIsSet(h, r0 + k));
            uint8_t* rec = base + (size_t)r0 * rs;
            if (stride == rs) memcpy(rec, src + (size_t)i * stride, (size_t)n * rs);
            else
                for (int32_t k = 0; k < n; k++) memcpy(rec + (size_t)k * rs, src + (size_t)(i + k) * stride, (size_t)rs);
            int32_t fresh = 0, lastFreshSlot = -1;
            for (int32_t r = r0; r < r0 + n;) {
                const int32_t w = r >> 4, lo = r & 15;
                const int32_t hi = std::min(16, lo + (r0 + n - r));  // bits lo .. hi - 1 of word w
                const uint16_t mask = (uint16_t)((0xFFFFu >> lo) & ~(0xFFFFu >> hi));
                const uint16_t added = (uint16_t)(mask & ~h->useBits[w]);
                if (added) {
                    fresh += __builtin_popcount(added);
                    lastFreshSlot = w * 16 + 15 - __builtin_ctz(added);
                    h->useBits[w] |= added;
                }
                r += hi - lo;
            }
            h->usedCount = (uint16_t)(h->usedCount + fresh);
            if (fresh > 0) lastNew = i + (lastFreshSlot - r0);
            // No more records than IDs: a count at that bound stays there.
            if (stats && fresh > 0 && mh->recordCount[type] < ID_MAX)
                mh->recordCount[type] = (int32_t)std::min<int64_t>((int64_t)mh->recordCount[type] + fresh, ID_MAX);
            i += n;
        }
        for (; i < count && (int64_t)ids[i] - first < rpp; i++) {
            const int32_t r = ids[i] - first;
            uint8_t* rec = base + (size_t)r * rs;
            const bool existed = Db_BitIsSet(h, r);
            if (logs) DbBulk_Log(type, set, ids[i], existed);
            if (len == 4) memcpy(rec, src + (size_t)i * stride, 4);  // a value: one store, not a call
            else memcpy(rec, src + (size_t)i * stride, (size_t)len);
            // A new record never inherits the bytes of a record deleted from the same slot.
            if (!existed && len < rs) memset(rec + len, 0, (size_t)(rs - len));
            if (!existed) {
                h->useBits[r >> 4] |= (uint16_t)(0x8000u >> (r & 15));
                h->usedCount++;
                lastNew = i;
                if (stats && mh->recordCount[type] < ID_MAX) mh->recordCount[type]++;
            }
        }
        g_db.blocks[block].dirty = 1;
    }
    // Every record stored has its entry, also when the write stopped early.
    if (logs && !DbBulk_StoreLog()) ok = false;

    if (stats && g_db.tracking && i > 0) {
        if (ids[i - 1] > mh->highestId[type]) mh->highestId[type] = ids[i - 1];
        if (ids[0] < mh->lowestId[type]) mh->lowestId[type] = ids[0];
        TrackNextFree(type, set, i, ids, lastNew < i ? lastNew : -1);
    }
    return ok;
}

bool Db_VisitPages(int32_t type, int32_t set, DbPageVisitor visit, void* context)
{
    return Db_VisitPagesFrom(type, set, ID_MIN, visit, context);
}

namespace {

// Where the last walk stopped: a caller that goes on from the next page's first ID (a writer that
// stops a walk every few thousand records) starts from there instead of from the set's first page,
// while no write or delete of the type (nor a reload of the directory) came between, which the
// type's change count tells. Memory only: the directory's own cursors stay where they were.
struct DbVisitResume {
    int32_t type = -1, set = 0, page = -1, firstId = 0;
    uint64_t stamp = 0;
};
DbVisitResume g_dbVisitResume;

// The page node to start a walk of (type, set) for fromId from: the last walk's stopping page
// when it still is the set's page it was and lies at or before fromId, else the set's first page.
int32_t DbVisit_StartPage(int32_t type, int32_t set, int32_t fromId)
{
    const DbSetNode& sn = g_db.setNodes[g_db.types[type].setCursor];
    const DbVisitResume& r = g_dbVisitResume;
    const int32_t p = r.page;
    if (r.type != type || r.set != set || r.stamp != g_dbChangeStamp[type] || p < 0 || p >= g_db.pageCount ||
        r.firstId > fromId)
        return sn.firstPage;
    const DbPageNode& n = g_db.pageNodes[p];
    const bool linked =
        n.prev == -1 ? sn.firstPage == p : n.prev >= 0 && n.prev < g_db.pageCount && g_db.pageNodes[n.prev].next == p;
    return linked && n.firstId == r.firstId ? p : sn.firstPage;
}

}  // namespace

bool Db_VisitPagesFrom(int32_t type, int32_t set, int32_t fromId, DbPageVisitor visit, void* context)
{
    if (!visit || !Db_TypeOk(type)) return false;
    Db_BeforeAccess(type, set);
    if (!InRange(set) || !Db_SeekSet(type, set)) return true;  // the set holds nothing
    const int32_t rs = g_db.recordSize[type];
    const int32_t rpp = g_db.recordsPerPage[type];
    // The walk follows the page list only; visit cannot change it, nor touch the database. The
    // pages the cache lacks are read past it, a run at a time, into the run's own buffer: a walk
    // through a set larger than the cache (a whole-model write) would otherwise turn the cache over.
    int32_t p = DbVisit_StartPage(type, set, fromId);
    while (p != -1 && g_db.pageNodes[p].firstId + rpp <= fromId) p = g_db.pageNodes[p].next;
    Db_ForgetPageRun();
    bool ok = true;
    for (; p != -1; p = g_db.pageNodes[p].next) {
        const DbPageHeader* h = Db_PageRunImage(p);
        if (!h) {
            int32_t block, slot;
            if (!Db_LoadBlock(g_db.pageNodes[p].page, &block, &slot)) {
                ok = false;
                break;
            }
            Db_TouchCacheBlock(block);
            h = Db_PageHdr(block, slot);
        }
        if (!visit(context, g_db.pageNodes[p].firstId, h->useBits, rpp, (const uint8_t*)h + DB_PAGE_HEADER_SIZE, rs)) {
            g_dbVisitResume = DbVisitResume{type, set, p, g_db.pageNodes[p].firstId, g_dbChangeStamp[type]};
            break;
        }
    }
    Db_ForgetPageRun();  // between walks any page may change
    return ok;
}
