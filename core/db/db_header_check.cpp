// The check of a model header taken over from a file: its record counts and ID statistics are
// recomputed from the directory and the use bits of the pages it names, and every other count
// and ID is brought into the range the database and its callers work in.
#include <cstring>

#include "core/db/db_internal.h"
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

// Walks the pages of the type's main set in ID order, reading each page's use bits from the data
// stream (the directory has been validated, so every link is sound). Bytes the stream does not
// hold read as zero, as the cache reads them; false only when the stream cannot be read.
bool ScanMainSet(int32_t type, int32_t from, MainSetFacts* out)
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
    for (int32_t p = S[s].firstPage; p != -1; p = P[p].next) {
        DbPageHeader ph;
        memset(&ph, 0, sizeof ph);
        size_t got = 0;
        if (!g_db.data || Cfb_ReadStream(g_db.data, (uint64_t)p * DB_PAGE_SIZE, &ph, sizeof ph, &got) != CFB_OK)
            return false;
        const int64_t first = P[p].firstId;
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
    out->firstFree = free > ID_MAX ? ID_NONE_UP : (int32_t)free;
    return true;
}

inline bool IsId(int32_t v) { return v >= ID_MIN && v <= ID_MAX; }
inline void KeepIn(int32_t* v, int32_t lo, int32_t hi, int32_t otherwise)
{
    if (*v < lo || *v > hi) *v = otherwise;
}

}  // namespace

bool Db_CheckHeader(int32_t* badType)
{
    ModelHeader* h = g_db.header;
    *badType = 0;
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; t++) {
        const int32_t from = t == DBT_CSYS ? CSYS_FIRST_USER : ID_MIN;
        MainSetFacts f;
        if (!ScanMainSet(t, from, &f)) {
            *badType = t;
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
    KeepIn(&h->nodeOutputCsys, 0, ID_MAX, 0);
    for (int32_t& view : h->windowViews) KeepIn(&view, 0, ID_MAX, 0);
    if (h->highestOutputSet < 0) h->highestOutputSet = 0;
    if (h->highestOutputSet > ID_MAX) h->highestOutputSet = ID_MAX;
    if (h->journalStamp < 0) h->journalStamp = 0;
    if (h->journalStamp > JOURNAL_STAMP_MAX) h->journalStamp = JOURNAL_STAMP_MAX;
    return true;
}
