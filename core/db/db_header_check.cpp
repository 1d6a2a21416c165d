// The check of a model header taken over from a file: its record counts and ID statistics are
// recomputed from the directory and the use bits of the pages it names, the output data-set
// counter from the stored output, and every other count and ID is brought into the range the
// database and its callers work in.
#include <cstring>
#include <vector>

#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/journal.h"
#include "platform/cfb/cfb.h"

namespace {

// What the main set of a type really holds.
struct MainSetFacts {
    int32_t count;      // records
    int32_t lowest;     // ID_NONE_UP when none
    int32_t highest;    // 0 when none
    int32_t firstFree;  // first free ID at or after the type's first ID; ID_NONE_UP when none
};

inline bool SlotUsed(const DbPageHeader& h, int32_t s) { return (h.useBits[s >> 4] & (0x8000u >> (s & 15))) != 0; }

// Pages whose headers are read with one stream read when they follow one another in the file.
constexpr int32_t HEADER_CHECK_RUN_PAGES = 64;

bool g_checkPages = false;  // an open's check: the pages as the file holds them
int32_t g_checkFailed = -1;  // the first page whose image does not match the file's check of it

// The headers of the n pages that follow one another from page first, into hs. A run is read
// whole with one stream read, its headers taken from it; a single page reads its header alone,
// but for an open's check, which reads every page whole and takes its check. Bytes the stream does
// not hold read as zero. When a run's read fails, each page is read on its own, so that only a page
// that cannot be read fails the scan, as it does a page at a time.
bool ReadHeaderRun(int32_t first, int32_t n, std::vector<uint8_t>* run, DbPageHeader* hs)
{
    if (!g_db.data) return false;
    const uint64_t at = (uint64_t)first * DB_PAGE_SIZE;
    size_t got = 0;
    auto noteChecks = [&](const uint8_t* pages, int32_t from, int32_t count) {
        for (int32_t i = 0; i < count; i++)
            if (!Db_NotePageRead(first + from + i, pages + (size_t)i * DB_PAGE_SIZE) && g_checkFailed < 0)
                g_checkFailed = first + from + i;
    };
    if (n > 1 || g_checkPages) {
        const size_t want = (size_t)n * DB_PAGE_SIZE;
        if (run->size() < want) run->resize(want);
        if (Cfb_ReadStream(g_db.data, at, run->data(), want, &got) == CFB_OK) {
            memset(run->data() + got, 0, want - got);
            for (int32_t i = 0; i < n; i++) memcpy(&hs[i], run->data() + (size_t)i * DB_PAGE_SIZE, sizeof hs[i]);
            if (g_checkPages) noteChecks(run->data(), 0, n);
            return true;
        }
    }
    if (run->size() < (size_t)DB_PAGE_SIZE) run->resize(DB_PAGE_SIZE);
    for (int32_t i = 0; i < n; i++) {
        memset(&hs[i], 0, sizeof hs[i]);
        const size_t want = g_checkPages ? (size_t)DB_PAGE_SIZE : sizeof hs[i];
        if (Cfb_ReadStream(g_db.data, at + (uint64_t)i * DB_PAGE_SIZE, run->data(), want, &got) != CFB_OK)
            return false;
        memset(run->data() + got, 0, want - got);
        memcpy(&hs[i], run->data(), sizeof hs[i]);
        if (g_checkPages) noteChecks(run->data(), i, 1);
    }
    return true;
}

// Where a page's header disagrees with the directory: the first such page, its type and set.
struct BadPage {
    int32_t page = -1, type = 0, set = 0;
    bool check = false;
};
BadPage g_badPage;

// Whether a page's header bears out what the directory says of the page: every page the program
// writes carries its own number, its type, its set and its first ID, and holds at least one record
// (an emptied page leaves the directory), as many as its count says. A page zeroed, swapped with
// another or written over, or its use bits cleared, fails here.
bool HeaderAgrees(const DbPageHeader& ph, int32_t page, int32_t type, int32_t set, int32_t firstId, int32_t rpp)
{
    if (ph.page != page || ph.type != (uint8_t)type || ph.set != set || ph.firstId != firstId) return false;
    int32_t used = 0;
    for (int32_t slot = 0; slot < rpp && slot < 1024; slot++) used += SlotUsed(ph, slot) ? 1 : 0;
    return used > 0 && used == ph.usedCount;
}

bool NoteIfBad(const DbPageHeader& ph, int32_t page, int32_t type, int32_t set, int32_t firstId, int32_t rpp)
{
    if (!g_checkPages) return true;
    // A page unlike the file's check of it is damage, whatever its header says.
    if (g_checkFailed == page) {
        g_badPage = BadPage{page, type, set, true};
        return false;
    }
    if (HeaderAgrees(ph, page, type, set, firstId, rpp)) return true;
    g_badPage = BadPage{page, type, set, false};
    return false;
}

// The run of pages that follow p in the file as they do in its set (at most a read's worth):
// its length, and in *after the page the set goes on with past it.
int32_t PageRunFrom(int32_t p, int32_t* after)
{
    const DbPageNode* P = g_db.pageNodes;
    int32_t n = 1;
    *after = P[p].next;
    while (n < HEADER_CHECK_RUN_PAGES && *after == p + n) {
        *after = P[*after].next;
        n++;
    }
    return n;
}

// Walks the pages of the type's main set in ID order, reading each page's use bits from the data
// stream (the directory has been validated, so every link is sound). Bytes the stream does not
// hold read as zero, as the cache reads them; false only when the stream cannot be read.
bool ScanMainSet(int32_t type, int32_t from, std::vector<uint8_t>* run, MainSetFacts* out)
{
    *out = MainSetFacts{0, ID_NONE_UP, 0, from};
    const int32_t rpp = g_db.recordsPerPage[type];
    const int32_t cursor = type < DBT_TABLE_SIZE ? g_db.types[type].setCursor : 0;
    if (cursor == 0 || rpp <= 0) return true;
    const DbSetNode* S = g_db.setNodes;
    int32_t s = cursor;
    while (S[s].prev != -1 && S[s].set > SET_MAIN) s = S[s].prev;
    while (S[s].next != -1 && S[s].set < SET_MAIN) s = S[s].next;
    if (S[s].set != SET_MAIN) return true;

    const DbPageNode* P = g_db.pageNodes;
    int64_t free = from;  // candidate for the first free ID
    bool freeKnown = false;
    DbPageHeader hs[HEADER_CHECK_RUN_PAGES];
    for (int32_t p = S[s].firstPage; p != -1;) {
        int32_t after;
        const int32_t n = PageRunFrom(p, &after);
        if (!ReadHeaderRun(p, n, run, hs)) return false;
        for (int32_t i = 0; i < n; i++) {
            const DbPageHeader& ph = hs[i];
            const int64_t first = P[p + i].firstId;
            if (!NoteIfBad(ph, p + i, type, SET_MAIN, P[p + i].firstId, rpp)) return false;
            if (!freeKnown && free < first) freeKnown = true;
            for (int32_t slot = 0; slot < rpp; slot++) {
                const int64_t id = first + slot;
                const bool used = SlotUsed(ph, slot) && id <= ID_MAX;  // no record can lie past the last ID
                if (!freeKnown && id == free) {
                    if (used) free++;
                    else freeKnown = true;
                }
                if (!used) continue;
                out->count++;
                if (id < out->lowest) out->lowest = (int32_t)id;
                if (id > out->highest) out->highest = (int32_t)id;
            }
        }
        p = after;
    }
    out->firstFree = free > ID_MAX ? ID_NONE_UP : (int32_t)free;
    return true;
}

// The highest output data-set number the stored output uses: the highest set of values that holds
// a page, and the data set named by any output vector (one may name a set whose values are all
// gone). Vector pages are read whole, a page at a time. False only when the stream cannot be read.
bool HighestDataSetInUse(int32_t* highest)
{
    *highest = 0;
    const DbSetNode* S = g_db.setNodes;
    const DbPageNode* P = g_db.pageNodes;
    // Every set of a type lies on one list in set order: its start, from the type's cursor.
    auto firstSetNode = [&](int32_t type) {
        int32_t s = type < DBT_TABLE_SIZE ? g_db.types[type].setCursor : 0;
        if (s == 0) return -1;
        while (S[s].prev != -1) s = S[s].prev;
        return s;
    };
    for (int32_t s = firstSetNode(DBT_OUTPUT_DATA); s != -1; s = S[s].next)
        if (S[s].firstPage != -1 && S[s].set > *highest && S[s].set <= ID_MAX) *highest = S[s].set;

    const int32_t rs = g_db.recordSize[DBT_OUTPUT_VECTOR], rpp = g_db.recordsPerPage[DBT_OUTPUT_VECTOR];
    if (rs < (int32_t)sizeof(int32_t) || rpp <= 0 || !g_db.data) return true;
    std::vector<uint8_t> page(DB_PAGE_SIZE);
    for (int32_t s = firstSetNode(DBT_OUTPUT_VECTOR); s != -1; s = S[s].next) {
        for (int32_t p = S[s].firstPage; p != -1; p = P[p].next) {
            size_t got = 0;
            if (Cfb_ReadStream(g_db.data, (uint64_t)p * DB_PAGE_SIZE, page.data(), page.size(), &got) != CFB_OK)
                return false;
            memset(page.data() + got, 0, page.size() - got);
            DbPageHeader ph;
            memcpy(&ph, page.data(), sizeof ph);
            for (int32_t slot = 0; slot < rpp; slot++) {
                const size_t at = DB_PAGE_HEADER_SIZE + (size_t)slot * rs;
                if (!SlotUsed(ph, slot) || at + sizeof(int32_t) > page.size()) continue;
                int32_t dataSet;  // the vector record's first field
                memcpy(&dataSet, page.data() + at, sizeof dataSet);
                if (dataSet > *highest && dataSet <= ID_MAX) *highest = dataSet;
            }
        }
    }
    return true;
}

// The headers of every page of the sets the scan of the main sets does not read (every set of a
// type past the header's, every other set of the rest), a run of consecutive pages at a time.
bool CheckOtherPages(std::vector<uint8_t>* run)
{
    const DbSetNode* S = g_db.setNodes;
    const DbPageNode* P = g_db.pageNodes;
    DbPageHeader hs[HEADER_CHECK_RUN_PAGES];
    for (int32_t type = 0; type < DBT_TABLE_SIZE; type++) {
        int32_t s = g_db.types[type].setCursor;
        const int32_t rpp = g_db.recordsPerPage[type];
        if (s == 0 || rpp <= 0) continue;
        while (S[s].prev != -1) s = S[s].prev;
        for (; s != -1; s = S[s].next) {
            if (S[s].set == SET_MAIN && type < MODEL_HEADER_TYPES) continue;  // read by the scan
            for (int32_t p = S[s].firstPage; p != -1;) {
                int32_t after;
                const int32_t n = PageRunFrom(p, &after);
                if (!ReadHeaderRun(p, n, run, hs)) {
                    g_badPage = BadPage{p, type, S[s].set, false};
                    return false;
                }
                for (int32_t i = 0; i < n; i++)
                    if (!NoteIfBad(hs[i], p + i, type, S[s].set, P[p + i].firstId, rpp)) return false;
                p = after;
            }
        }
    }
    return true;
}

inline bool IsId(int32_t v) { return v >= ID_MIN && v <= ID_MAX; }
inline void KeepIn(int32_t* v, int32_t lo, int32_t hi, int32_t otherwise)
{
    if (*v < lo || *v > hi) *v = otherwise;
}

}  // namespace

bool Db_CheckHeader(int32_t* badType, DbBadPage* badPage)
{
    ModelHeader* h = g_db.header;
    *badType = 0;
    g_badPage = BadPage{};
    g_checkPages = badPage != nullptr;
    g_checkFailed = -1;
    if (badPage) *badPage = DbBadPage{-1, 0, 0, false};
    auto pageFailed = [&] {
        if (g_badPage.page < 0) return false;
        *badType = g_badPage.type;
        if (badPage) *badPage = DbBadPage{g_badPage.page, g_badPage.type, g_badPage.set, g_badPage.check};
        return true;
    };
    std::vector<uint8_t> run;  // one run of pages at a time, shared by every type
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; t++) {
        const int32_t from = t == DBT_CSYS ? CSYS_FIRST_USER : ID_MIN;
        MainSetFacts f;
        if (!ScanMainSet(t, from, &run, &f)) {
            *badType = t;
            pageFailed();
            return false;
        }
        if (Db_KeepsStatistics(t)) {
            // Derived: what the record interface keeps for these types, known now exactly.
            h->recordCount[t] = f.count;
            h->highestId[t] = f.highest;
            h->lowestId[t] = f.lowest;
        } else {
            // Kept by no one here: only brought into what the main set allows.
            if (h->recordCount[t] < 0) h->recordCount[t] = 0;
            if (h->recordCount[t] > f.count) h->recordCount[t] = f.count;
            KeepIn(&h->highestId[t], 0, ID_MAX, 0);
            if (h->lowestId[t] != ID_NONE_UP) KeepIn(&h->lowestId[t], ID_MIN, ID_MAX, ID_NONE_UP);
        }
        // The next ID to hand out is a position, not a fact: it is kept while it is an ID.
        if (!IsId(h->nextFreeId[t])) h->nextFreeId[t] = f.firstFree;
        if (h->idIncrement[t] < 1) h->idIncrement[t] = 1;
        if (h->idIncrement[t] > ID_MAX) h->idIncrement[t] = ID_MAX;
        KeepIn(&h->activeId[t], 0, ID_MAX, 0);
    }
    if (g_checkPages && !CheckOtherPages(&run)) {
        pageFailed();
        return false;
    }
    KeepIn(&h->nodeOutputCsys, 0, ID_MAX, 0);
    for (int32_t& view : h->windowViews) KeepIn(&view, 0, ID_MAX, 0);
    // The last data-set number handed out: below what the output uses, or at or past the last ID
    // (when no new output vector could be made), it is recounted from the stored output.
    int32_t inUse = 0;
    if (!HighestDataSetInUse(&inUse)) {
        *badType = DBT_OUTPUT_VECTOR;
        return false;
    }
    if (h->highestOutputSet < inUse || h->highestOutputSet >= ID_MAX) h->highestOutputSet = inUse;
    if (h->journalStamp < 0) h->journalStamp = 0;
    if (h->journalStamp > JOURNAL_STAMP_MAX) h->journalStamp = JOURNAL_STAMP_MAX;
    return true;
}
