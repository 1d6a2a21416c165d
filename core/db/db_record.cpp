// The record interface: read, write and delete one record, delete a set, and the searches for
// used and free IDs and sets, with the per-type statistics of the model header and the change log.
#include <cstdint>
#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/journal.h"

namespace {

// Takes 64 bits so that candidates Db_NextIdStep computes past the int32 range can be tested
// before they are narrowed.
inline bool IsIdInRange(int64_t v) { return v >= ID_MIN && v <= ID_MAX; }

// A remembered page is a hint: it counts only when the cached image at (block, slot) is the live
// page of this type and set, and covers id. Checked before any division, since most lookups land
// on the page the previous one of the type or set reached. Gives the page's first ID.
inline bool PageHolds(uint16_t block, uint16_t slot, int32_t type, int32_t set, int32_t id, int32_t rpp, int32_t* first)
{
    // The remembered numbers are not kept in step with the cache, so they are bounded before they
    // index the blocks or the memory of one.
    if (block >= g_db.blockCount || slot >= g_db.pagesPerBlock) return false;
    const DbCacheBlock& blk = g_db.blocks[block];
    if (blk.firstPage < 0) return false;
    const DbPageHeader* h = (const DbPageHeader*)(blk.mem + (size_t)slot * DB_PAGE_SIZE);
    // The difference is taken in 64 bits, so it cannot overflow. With rpp 50 and a first ID of
    // 101, IDs 101 to 150 pass and 151 does not.
    if (h->type != type || h->set != set || (int64_t)id < h->firstId || (int64_t)id - h->firstId >= rpp) return false;
    int32_t page = blk.firstPage + slot;
    // The image's own header is not enough. The directory must give the page the same first ID, so
    // that an image left in the cache after its page was given up or reused for other IDs does not
    // count.
    if (h->page != page || page >= g_db.pageCount || g_db.pageNodes[page].firstId != h->firstId) return false;
    *first = h->firstId;
    return true;
}

inline bool RememberedHolds(const DbTypeEntry& te, int32_t type, int32_t set, int32_t id, int32_t rpp, int32_t* first)
{
    return PageHolds(te.cacheBlock, te.cacheSlot, type, set, id, rpp, first);
}

// Makes (block, slot) the remembered page of the type and of its set.
inline void Remember(int32_t type, int32_t set, int32_t block, int32_t slot)
{
    // The place is kept twice: per type, overwritten whenever the type's work moves to another
    // page, and per set, so that work alternating between two sets finds its way back. The set's
    // entry names its type and set because Db_LocatePage compares both before it uses the place.
    DbTypeEntry& te = g_db.types[type];
    te.cacheBlock = (uint16_t)block;
    te.cacheSlot = (uint16_t)slot;
    Db_RememberedOfSet(type, set) = DbRememberedPage{type, set, (uint16_t)block, (uint16_t)slot};
}

// Moves a type's remembered position off a page that no longer belongs to it.
void MoveRememberedOff(int32_t type)
{
    // The new place need not hold a page of the type, since PageHolds rejects it if it does not.
    // Slots wrap within the block; with one page per block the block number moves instead.
    DbTypeEntry& te = g_db.types[type];
    if (g_db.pagesPerBlock > 1) te.cacheSlot = (uint16_t)((te.cacheSlot + 1) % g_db.pagesPerBlock);
    else if (g_db.blockCount > 1) te.cacheBlock = (uint16_t)((te.cacheBlock + 1) % g_db.blockCount);
}

// Stores a record and creates its page if there is none. A length that is zero, negative or above
// the record size means the whole record, so buffer must then hold recordSize bytes: with records
// of 40 bytes, 12 copies 12, while 0 and 64 both copy 40.
bool WriteRecord(int32_t type, int32_t set, int32_t id, const void* buffer, int32_t length)
{
    int32_t block, slot, ri;
    // Must come before any byte changes: it also saves an existing page to the journal.
    if (!Db_LocateOrCreatePage(type, set, id, &block, &slot, &ri)) return false;
    const int32_t rs = g_db.recordSize[type];
    const int32_t len = (length <= 0 || length > rs) ? rs : length;
    DbPageHeader* h = Db_PageHdr(block, slot);
    uint8_t* rec = (uint8_t*)h + DB_PAGE_HEADER_SIZE + (size_t)ri * rs;
    // Read before the bit is set below; the zero fill, the counts and the change log entry all
    // depend on the former state.
    const bool existed = Db_BitIsSet(h, ri);
    memcpy(rec, buffer, (size_t)len);
    // A new record never inherits the bytes of a record deleted from the same slot.
    if (!existed && len < rs) memset(rec + len, 0, (size_t)(rs - len));
    g_db.blocks[block].dirty = 1;
    if (!existed) {
        // Use bits run from the high end of each 16-bit word: record index 18 is word 1, mask
        // 0x8000 >> 2 = 0x2000.
        h->useBits[ri >> 4] |= (uint16_t)(0x8000u >> (ri & 15));
        h->usedCount++;
    }

    ModelHeader* mh = g_db.header;
    if (set == SET_MAIN && Db_KeepsStatistics(type)) {
        // No more records than IDs: a count at that bound stays there rather than overflow.
        if (!existed && mh->recordCount[type] < ID_MAX) mh->recordCount[type]++;
        // h and rec are not used from here on: the searches for a free ID can load other pages,
        // and these may take over the cache block the pointers lead into.
        if (g_db.tracking) {
            if (id > mh->highestId[type]) mh->highestId[type] = id;
            if (id < mh->lowestId[type]) mh->lowestId[type] = id;
            if (!existed && id < ID_MAX)
                mh->nextFreeId[type] = Db_NextId(1, type, DB_SEEK_NEXT, set, id, mh->idIncrement[type]);
            // A search that ran off the upper end leaves a value above ID_MAX. The search then
            // starts again from the lowest ID users may take, so gaps left by deletions are found.
            int32_t nf = mh->nextFreeId[type];
            if (id >= ID_MAX || nf > ID_MAX)
                mh->nextFreeId[type] =
                    Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, set, type == DBT_CSYS ? CSYS_FIRST_USER : 1, 1);
            else if (id < 1 || nf < 1) mh->nextFreeId[type] = Db_NextId(1, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
        }
    }
    // The log entry is itself a record, stored by this same function with the change number as its
    // ID. Db_WriteIsLogged must therefore be false for DBT_CHANGE_LOG, or the call would recurse
    // without end.
    if (Db_WriteIsLogged(type)) {
        DbChangeEntry e{type, set, id, (uint8_t)(existed ? 1 : 0), {0, 0, 0}};
        g_db.changeNumber++;
        WriteRecord(DBT_CHANGE_LOG, SET_MAIN, g_db.changeNumber, &e, sizeof e);
    }
    return true;
}

bool ReadRecord(int32_t type, int32_t set, int32_t id, void* buffer, int32_t length)
{
    int32_t block, slot, ri, first;
    // Reads in ID order stay on one page for hundreds of records: that case costs no call.
    DbTypeEntry& te = g_db.types[type];
    // Type is used as an index here before anything checks it; Db_AccessRecord has already tested
    // type and ID.
    if (RememberedHolds(te, type, set, id, g_db.recordsPerPage[type], &first)) {
        block = te.cacheBlock;
        slot = te.cacheSlot;
        ri = id - first;
        // A block that is already the newest needs no new place in the order of use, which spares
        // the call on runs of reads.
        if (block != g_db.newest) Db_TouchCacheBlock(block);
    } else if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) {
        return false;
    }
    const DbPageHeader* h = Db_PageHdr(block, slot);
    // The page exists but the record does not: buffer is left as it was.
    if (!Db_BitIsSet(h, ri)) return false;
    const int32_t rs = g_db.recordSize[type];
    const int32_t len = (length <= 0 || length > rs) ? rs : length;
    const uint8_t* rec = (const uint8_t*)h + DB_PAGE_HEADER_SIZE + (size_t)ri * rs;
    // A single value (an output value, a flag) is one load, not a call.
    if (len == 4) memcpy(buffer, rec, 4);
    else memcpy(buffer, rec, (size_t)len);
    // A struct longer than the type's records (one of this layout read from a model of an older,
    // shorter one) gets zeros past the record, as the copy of such a model into this layout does:
    // what it held before (a function slot) is no part of the record.
    if (length > rs) memset((uint8_t*)buffer + rs, 0, (size_t)(length - rs));
    return true;
}

// Deletes by clearing the use bit; the record's bytes stay in the page, which is why WriteRecord
// clears the tail of a new record. A missing page gives false, but a record missing from an
// existing page counts as deleted.
bool DeleteRecord(int32_t type, int32_t set, int32_t id)
{
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) return false;
    DbPageHeader* h = Db_PageHdr(block, slot);
    if (!Db_BitIsSet(h, ri)) return true;
    g_db.modified = true;
    // The journal needs the page as it was, so this comes before the bit is cleared.
    Journal_SavePage(block, slot);
    h->useBits[ri >> 4] &= (uint16_t) ~(0x8000u >> (ri & 15));
    g_db.blocks[block].dirty = 1;
    if (h->usedCount > 0) h->usedCount--;
    // A page with no records left goes back to the directory at once. h is not read after this.
    if (h->usedCount == 0) Db_RemovePage(type, set, id);
    if (Db_LogsChanges(type)) g_db.removals++;

    ModelHeader* mh = g_db.header;
    if (set == SET_MAIN && Db_KeepsStatistics(type)) {
        if (mh->recordCount[type] > 0) mh->recordCount[type]--;
        if (g_db.tracking) {
            // The bit is already clear, so the searches find only the remaining records. With 3, 7
            // and 9 stored, deleting 9 makes 7 the highest; deleting 3 makes 7 the lowest.
            if (id >= mh->highestId[type]) mh->highestId[type] = Db_NextId(0, type, DB_SEEK_PREV, set, id, 1);
            if (id <= mh->lowestId[type]) mh->lowestId[type] = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
            if (id == mh->activeId[type]) {
                // The active ID falls back to the nearest lower record, then to the nearest higher
                // one, and to 0 when none is left.
                int32_t a = Db_NextId(0, type, DB_SEEK_PREV, set, id, 1);
                if (a < ID_MIN) a = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
                mh->activeId[type] = a > ID_MAX ? 0 : a;
            }
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- pages

bool Db_LocatePage(int32_t type, int32_t set, int32_t id, int32_t* block, int32_t* slot, int32_t* recordIndex)
{
    // Tries the cheapest source first: the type's remembered place, the set's, the page hint, then
    // the directory with a possible read from the file. True says only that the page exists and is
    // cached; whether the record is in use is for the caller to test. False means there is no such
    // page or it could not be loaded.
    if (!Db_TypeOk(type) || !IsIdInRange(set) || !IsIdInRange(id)) return false;
    const int32_t rpp = g_db.recordsPerPage[type];
    DbTypeEntry& te = g_db.types[type];
    int32_t first;
    if (RememberedHolds(te, type, set, id, rpp, &first)) {
        Db_TouchCacheBlock(te.cacheBlock);
        *recordIndex = id - first;
        *block = te.cacheBlock;
        *slot = te.cacheSlot;
        return true;
    }
    const DbRememberedPage& r = Db_RememberedOfSet(type, set);
    if (r.type == type && r.set == set && PageHolds(r.block, r.slot, type, set, id, rpp, &first)) {
        Db_TouchCacheBlock(r.block);
        te.cacheBlock = r.block;
        te.cacheSlot = r.slot;
        *recordIndex = id - first;
        *block = r.block;
        *slot = r.slot;
        return true;
    }
    // Pages start at IDs 1, 1 + rpp, 1 + 2 * rpp and so on. With rpp 50, ID 120 has index 119 % 50
    // = 19 and its page starts at 101.
    const int32_t ri = (id - 1) % rpp;
    first = id - ri;
    *recordIndex = ri;
    int32_t& hint = Db_PageHint(type, set, first);
    // A lookup entry packs the cache block in the high 16 bits and the slot in the low 16:
    // 0x00030002 is block 3, slot 2. The hint may be stale, so PageHolds still decides below.
    if (hint >= 0 && hint < g_db.pageCount && hint < g_db.lookupCap && (g_db.lookup[hint] >> 16) != DB_NO_BLOCK) {
        const uint16_t hb = (uint16_t)(g_db.lookup[hint] >> 16), hs = (uint16_t)(g_db.lookup[hint] & 0xFFFF);
        int32_t hintFirst;
        if (PageHolds(hb, hs, type, set, id, rpp, &hintFirst)) {
            Db_TouchCacheBlock(hb);
            Remember(type, set, hb, hs);
            *block = hb;
            *slot = hs;
            return true;
        }
    }
    int32_t page = -1;
    const DbDirectIndex& d = g_db.direct[type];
    // The direct index covers one set of the type with one entry per page: with d.first 1 and rpp
    // 50, the page starting at 101 is entry 2. A negative entry falls through to the directory
    // search.
    if (d.pages && d.set == set && first >= d.first && first <= d.last) page = d.pages[(first - d.first) / rpp];
    if (page < 0) page = Db_FindPageBlock(type, set, first);
    if (page < 0) return false;
    int32_t b, s;
    if (!Db_LoadBlock(page, &b, &s)) return false;
    Db_TouchCacheBlock(b);
    Remember(type, set, b, s);
    // Writes through the reference into the hint table, so the next lookup of this page can skip
    // the directory.
    hint = page;
    *block = b;
    *slot = s;
    return true;
}

// Used by writers only: on success the caller may change the page at once. An existing page has
// been saved to the journal; a new one comes back zeroed, with its header filled in and no record
// in use.
bool Db_LocateOrCreatePage(int32_t type, int32_t set, int32_t id, int32_t* block, int32_t* slot, int32_t* recordIndex)
{
    if (!Db_TypeOk(type) || !IsIdInRange(set) || !IsIdInRange(id)) return false;
    g_db.modified = true;
    if (Db_LocatePage(type, set, id, block, slot, recordIndex)) {
        Journal_SavePage(*block, *slot);
        return true;
    }
    const int32_t rpp = g_db.recordsPerPage[type];
    const int32_t ri = (id - 1) % rpp;
    const int32_t first = id - ri;
    // Taken before Db_AllocPage can raise the count, so that an appended page can be told from a
    // reused one below.
    const int32_t pagesBefore = g_db.pageCount;
    bool fromFree = false;
    int32_t page = Db_AllocPage(&fromFree);
    if (page < 0) {
        Db_FatalWriteError();
        return false;
    }
    if (!Db_AddPageNode(page, type, set, first)) {
        // Hand the page number back so that it is not lost from the directory.
        g_db.pageNodes[page] = DbPageNode{g_db.header->freePageHead, -1, 0, page};
        g_db.header->freePageHead = page;
        Db_FatalWriteError();
        return false;
    }
    int32_t b, s;
    bool loaded;
    // With 4 pages per block, page 8 opens the group 8 to 11 and nothing before it needs reading.
    // Page 9 shares its group with page 8, so that group must be loaded instead.
    if (!fromFree && page >= pagesBefore && page % g_db.pagesPerBlock == 0 &&
        (g_db.lookup[page] >> 16) == DB_NO_BLOCK) {
        // A group that starts at a page appended just now holds nothing significant: no read.
        b = Db_EvictCacheBlock();
        loaded = b >= 0;
        if (loaded) {
            s = 0;
            // The new page itself is cleared below; the rest of its group is cleared here.
            if (g_db.pagesPerBlock > 1)
                memset(g_db.blocks[b].mem + DB_PAGE_SIZE, 0, (size_t)g_db.bytesPerBlock - DB_PAGE_SIZE);
            g_db.blocks[b].firstPage = page;
            // Every page of the group gets its entry, not only the new one, so that later pages of
            // the group are found in this block rather than loaded a second time.
            for (int32_t i = 0; i < g_db.pagesPerBlock && page + i < g_db.lookupCap; i++)
                g_db.lookup[page + i] = ((uint32_t)b << 16) | (uint32_t)i;
        }
    } else {
        loaded = Db_LoadBlock(page, &b, &s);
    }
    if (!loaded) {
        // Db_UnlinkPageNode is given only the type and works at the type's current position, so
        // the search must first bring that position to the node just added.
        Db_FindPageBlock(type, set, first);
        Db_UnlinkPageNode(type);
        Db_FatalWriteError();
        return false;
    }
    // A page off the free list still has its former image, which must be saved before the memset
    // wipes it.
    if (fromFree) Journal_SavePage(b, s, type);
    g_db.blocks[b].dirty = 1;
    Db_TouchCacheBlock(b);
    DbPageHeader* h = Db_PageHdr(b, s);
    // Clears the use bits and the used count along with the records. The set, first ID, page and
    // type written after it are what PageHolds compares, so without them the page would not be
    // recognised.
    memset(h, 0, DB_PAGE_SIZE);
    h->journalStamp = *g_db.stampCell;
    h->set = set;
    h->firstId = first;
    h->page = page;
    h->type = (uint8_t)type;
    Remember(type, set, b, s);
    *block = b;
    *slot = s;
    *recordIndex = ri;
    return true;
}

// Accepts any ID of the page, not just the first. Drops the page whether or not records are still
// in it.
bool Db_RemovePage(int32_t type, int32_t set, int32_t id)
{
    if (!Db_TypeOk(type) || !IsIdInRange(id)) return false;
    g_db.modified = true;
    const int32_t rpp = g_db.recordsPerPage[type];
    const int32_t first = id - (id - 1) % rpp;
    int32_t page = Db_FindPageBlock(type, set, first);
    if (page < 0) return false;
    // Relies on the position Db_FindPageBlock just set; no other directory search may come between
    // the two.
    Db_UnlinkPageNode(type);
    DbDirectIndex& d = g_db.direct[type];
    // Otherwise Db_LocatePage would go on taking the removed page's number from the index.
    if (d.pages && d.set == set && first >= d.first && first <= d.last) d.pages[(first - d.first) / rpp] = -1;
    DbTypeEntry& te = g_db.types[type];
    if (te.setCursor != 0 && te.cacheBlock < g_db.blockCount && g_db.lookup[page] >> 16 == te.cacheBlock &&
        (g_db.lookup[page] & 0xFFFF) == te.cacheSlot)
        MoveRememberedOff(type);
    return true;
}

bool Db_RemoveSet(int32_t type, int32_t set)
{
    if (!Db_TypeOk(type) || g_db.types[type].setCursor == 0 || !Db_SeekSet(type, set)) return false;
    g_db.modified = true;
    DbSetNode& sn = g_db.setNodes[g_db.types[type].setCursor];
    DbPageNode* P = g_db.pageNodes;
    ModelHeader* h = g_db.header;
    // Puts all pages but the last on the free list; next is read first because the node is
    // overwritten. For a chain 5, 6, 7, pages 5 and 6 are freed here, leaving 6 at the head, and 7
    // is left to Db_UnlinkPageNode.
    for (int32_t p = sn.firstPage; p != sn.lastPage;) {
        int32_t next = P[p].next;
        P[p] = DbPageNode{h->freePageHead, -1, 0, p};
        h->freePageHead = p;
        p = next;
    }
    // Makes the set a proper chain of one page, with the cursor on it, before the ordinary unlink
    // removes that page.
    P[sn.lastPage].prev = -1;
    sn.firstPage = sn.pageCursor = sn.lastPage;
    Db_UnlinkPageNode(type);
    // The direct index serves one set at a time, so it is dropped only if it was built for this
    // one.
    if (g_db.direct[type].set == set) Db_FreeDirectIndex(type);
    DbTypeEntry& te = g_db.types[type];
    if (te.setCursor != 0 && te.cacheBlock < g_db.blockCount && te.cacheSlot < g_db.pagesPerBlock &&
        g_db.blocks[te.cacheBlock].firstPage >= 0) {
        const DbPageHeader* ph = Db_PageHdr(te.cacheBlock, te.cacheSlot);
        if (ph->type == type && ph->set == set) MoveRememberedOff(type);
    }
    return true;
}

// ---------------------------------------------------------------- record interface

bool Db_AccessRecord(int32_t op, int32_t type, int32_t searchMode, int32_t set, int32_t* id, void* buffer,
                     int32_t length)
{
    // The one entry for all four operations. A nonzero searchMode first replaces *id with the
    // result of a search, and *id keeps that result even when nothing was found and the call
    // returns false.
    if (!Db_TypeOk(type)) return false;
    Db_BeforeAccess(type, set);
    if (op != DB_OP_READ) Db_NoteChanged(type);
    switch (op) {
    case DB_OP_READ:
        if (searchMode != 0) *id = Db_NextId(0, type, searchMode, set, *id, 1);
        if (!IsIdInRange(*id) || !buffer) return false;
        return ReadRecord(type, set, *id, buffer, length);
    case DB_OP_WRITE:
        // A write searches for a free ID, where read and delete search for a used one. With
        // searchMode 0 it writes to *id itself, new or existing.
        if (searchMode != 0) *id = Db_NextId(1, type, searchMode, set, *id, 1);
        if (!IsIdInRange(*id) || !buffer) return false;
        return WriteRecord(type, set, *id, buffer, length);
    case DB_OP_DELETE:
        if (searchMode != 0) *id = Db_NextId(0, type, searchMode, set, *id, 1);
        if (!IsIdInRange(*id)) return false;
        return DeleteRecord(type, set, *id);
    case DB_OP_DELETE_SET: {
        if (!Db_RemoveSet(type, set)) return false;
        if (Db_LogsChanges(type)) g_db.removals++;
        ModelHeader* mh = g_db.header;
        if (set == SET_MAIN && Db_KeepsStatistics(type)) {
            // The counters are set outright rather than record by record. ID_NONE_UP as the lowest
            // and 0 as the highest let the next write replace both.
            mh->recordCount[type] = 0;
            if (g_db.tracking) {
                mh->highestId[type] = 0;
                mh->lowestId[type] = ID_NONE_UP;
                mh->activeId[type] = 0;
            }
        }
        return true;
    }
    default: return false;
    }
}

namespace {

// The page number of (type, set)'s page whose first ID is first, -1 for none.
int32_t DbRecord_PageAt(int32_t type, int32_t set, int32_t first, int32_t rpp)
{
    // Gives only the page number and does not bring the page into the cache, so that Db_NextId can
    // choose how to read it.
    const DbDirectIndex& d = g_db.direct[type];
    if (d.pages && d.set == set && first >= d.first && first <= d.last) return d.pages[(first - d.first) / rpp];
    return Db_FindPageBlock(type, set, first);
}

// The caller must have checked page against lookupCap.
bool DbRecord_Cached(int32_t page) { return (g_db.lookup[page] >> 16) != DB_NO_BLOCK; }

// The first slot from from on that is not in use in the page image h, -1 for none.
int32_t DbRecord_FreeSlotIn(const DbPageHeader* h, int32_t from, int32_t rpp)
{
    for (int32_t s = from; s < rpp;) {
        // Skips 16 records at once when a whole word is in use. With rpp 40, the words for slots 0
        // to 15 and 16 to 31 can be skipped; slots 32 to 39 are tested one by one.
        if ((s & 15) == 0 && s + 15 < rpp && h->useBits[s >> 4] == 0xFFFF) {
            s += 16;
            continue;
        }
        if (!Db_BitIsSet(h, s)) return s;
        s++;
    }
    return -1;
}

}  // namespace

// Finds the nearest used ID, or with free set the nearest unused one. Modes 1 and 3 go up, 2 and 4
// down; 1 and 2 start past id, 3 and 4 at id itself. With nothing found the result is ID_NONE_UP
// or ID_NONE_DOWN, outside the valid range, so callers' loops end on a plain comparison with
// ID_MAX or ID_MIN.
int32_t Db_NextId(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step)
{
    Db_BeforeAccess(type, set);
    if (mode < 1 || mode > 4) return ID_NONE_UP;
    if (step == 0) step = 1;
    // INT32_MIN has no positive counterpart in 32 bits, so the largest step stands in for it.
    if (step < 0) step = step == INT32_MIN ? INT32_MAX : -step;
    if (step != 1) return Db_NextIdStep(free, type, mode, set, id, step);
    // A start below the range moves to ID_MIN and includes it; otherwise the range check further
    // down would report nothing found.
    if (id < ID_MIN && (mode == 1 || mode == 3)) {
        mode = 3;
        id = ID_MIN;
    }
    if (id > ID_MAX && (mode == 2 || mode == 4)) {
        mode = 4;
        id = ID_MAX;
    }
    if (mode == 1) {
        if (id >= ID_MAX) return ID_NONE_UP;
        id++;
        mode = 3;
    } else if (mode == 2) {
        if (id <= ID_MIN) return ID_NONE_DOWN;
        id--;
        mode = 4;
    }
    const bool up = mode == 3;
    if (!Db_TypeOk(type) || !IsIdInRange(set) || !IsIdInRange(id)) return up ? ID_NONE_UP : ID_NONE_DOWN;
    const int32_t rpp = g_db.recordsPerPage[type];
    int32_t block, slot, ri;
    if (!free) {
        if (up) {
            while (id <= ID_MAX) {
                if (Db_LocatePage(type, set, id, &block, &slot, &ri)) {
                    int32_t hit = Db_ScanBits(block, slot, ri, rpp - 1, true, true);
                    // id - ri is the page's first ID: for ID 120 at index 19, a hit at index 30 is
                    // ID 131.
                    if (hit >= 0) return id - ri + hit;
                }
                int32_t next = Db_NextPageId(type, set, id, true);
                // The second test ensures progress: a next page that does not lie beyond id would
                // keep the loop running forever.
                if (next > ID_MAX || next <= id) return ID_NONE_UP;
                id = next;
            }
            return ID_NONE_UP;
        }
        while (id >= ID_MIN) {
            if (Db_LocatePage(type, set, id, &block, &slot, &ri)) {
                int32_t hit = Db_ScanBits(block, slot, ri, 0, false, true);
                if (hit >= 0) return id - ri + hit;
            }
            int32_t prevFirst = Db_NextPageId(type, set, id, false);
            if (prevFirst < ID_MIN || prevFirst >= id) return ID_NONE_DOWN;
            // Continues at the last ID of the previous page: a first ID of 51 with rpp 50 gives
            // 100.
            id = prevFirst + rpp - 1;
        }
        return ID_NONE_DOWN;
    }
    if (up) {
        // The pages the cache lacks are read past it, a run at a time: through the full pages of a
        // large set (the change log's, a mesh's) the search would otherwise turn the cache over,
        // writing back what the cache held, for a search that only reads.
        Db_ForgetPageRun();
        while (id <= ID_MAX) {
            int32_t hit;
            const int32_t first = id - (id - 1) % rpp;
            const int32_t page = DbRecord_PageAt(type, set, first, rpp);
            // No page means no records, so every ID it would cover is free, id included.
            if (page < 0) return id;
            // A cached page must be read from the cache, since it may hold changes the file does
            // not have yet.
            const DbPageHeader* image = page < g_db.pageCount && page < g_db.lookupCap && !DbRecord_Cached(page)
                                            ? Db_PageRunImage(page)
                                            : nullptr;
            if (image) {
                hit = DbRecord_FreeSlotIn(image, id - first, rpp);
            } else {
                if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) return id;
                hit = Db_ScanBits(block, slot, ri, rpp - 1, true, false);
            }
            // The last page can reach beyond ID_MAX, so a free slot there is no valid ID.
            if (hit >= 0) return first + hit > ID_MAX ? ID_NONE_UP : first + hit;
            id = first + rpp;
        }
        return ID_NONE_UP;
    }
    while (id >= ID_MIN) {
        if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) return id;
        int32_t hit = Db_ScanBits(block, slot, ri, 0, false, false);
        if (hit >= 0) return id - ri + hit;
        id = id - ri - 1;
    }
    return ID_NONE_DOWN;
}

// Tests only the IDs a whole number of steps away from id: from 10 with step 5 upwards, 15, 20, 25
// and so on, and 10 itself in mode 3.
int32_t Db_NextIdStep(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step)
{
    Db_BeforeAccess(type, set);
    if (mode < 1 || mode > 4) return ID_NONE_UP;
    if (step == 0) step = 1;
    if (step < 0) step = step == INT32_MIN ? INT32_MAX : -step;
    const bool up = mode == 1 || mode == 3;
    const int32_t none = up ? ID_NONE_UP : ID_NONE_DOWN;
    if (!Db_TypeOk(type) || !IsIdInRange(set)) return none;
    const bool wantUsed = !free;
    const int32_t rpp = g_db.recordsPerPage[type];
    int32_t block, slot, ri;

    // Whether candidate c matches: 1 yes, 0 no, -1 its page does not exist.
    auto test = [&](int64_t c) -> int32_t {
        if (!IsIdInRange(c) || !Db_LocatePage(type, set, (int32_t)c, &block, &slot, &ri)) return -1;
        return Db_TestBit(block, slot, ri) == wantUsed ? 1 : 0;
    };

    if (up ? (id > ID_MAX - step) : (id <= step)) {
        if ((mode == 3 || mode == 4) && test(id) == 1) return id;
        return none;
    }
    const int64_t k0 = (mode == 1 || mode == 2) ? 1 : 0;
    // Candidates are kept in 64 bits, so adding a step near the int32 limit cannot overflow.
    int64_t c = up ? (int64_t)id + k0 * step : (int64_t)id - k0 * step;
    for (;;) {
        int32_t r = test(c);
        if (r == 1) return (int32_t)c;
        if (r == -1) {
            if (free) return (int32_t)c;
            int32_t np = (c >= ID_MIN && c <= ID_MAX) ? Db_NextPageId(type, set, (int32_t)c, up) : none;
            if (up ? np > ID_MAX : np < ID_MIN) return none;
            if (up) {
                // Jumps to the first candidate at or beyond the next page's start, keeping to the
                // steps from id. From 10 with step 7 and a page starting at 100, k = (90 + 6) / 7
                // = 13, giving 101.
                int64_t k = ((int64_t)np - id + step - 1) / step;
                int64_t nc = (int64_t)id + k * step;
                c = nc > c ? nc : c + step;
            } else {
                int64_t lastId = (int64_t)np + rpp - 1;
                // The same jump downwards, to the first candidate at or below the page's last ID.
                // From 300 with step 7 and a page covering 101 to 150, k = (150 + 6) / 7 = 22,
                // giving 146.
                int64_t k = ((int64_t)id - lastId + step - 1) / step;
                int64_t nc = (int64_t)id - k * step;
                c = nc < c ? nc : c - step;
            }
            if (c < 1 || c > INT32_MAX) return none;
            continue;
        }
        if (up) {
            if (c > (int64_t)INT32_MAX - step) return none;
            c += step;
        } else {
            if (c < (int64_t)step + 1) return none;
            c -= step;
        }
    }
}

// Modes as in Db_NextId, but for set numbers.
int32_t Db_NextSet(int32_t free, int32_t type, int32_t mode, int32_t set)
{
    Db_BeforeAccess(type, -1);
    if (mode < 1 || mode > 4 || !Db_TypeOk(type)) return mode == 2 || mode == 4 ? ID_NONE_DOWN : ID_NONE_UP;
    const bool up = mode == 1 || mode == 3;
    int32_t start = set;
    // Db_NextSetId looks strictly past its start, so the inclusive modes begin one set earlier or
    // later.
    if (mode == 3) start = set - 1;
    if (mode == 4) start = set + 1;
    if (!free) return Db_NextSetId(type, start, up);
    for (;;) {
        int32_t n = Db_NextSetId(type, start, up);
        // Walks along adjoining used sets until a gap appears. With sets 1, 2 and 4 in use, mode 3
        // from 1 passes 1 and 2, then meets 4 instead of 3 and returns 3.
        if (n != (up ? start + 1 : start - 1)) break;
        start = n;
    }
    return up ? start + 1 : start - 1;
}

bool Db_RecordExists(int32_t type, int32_t set, int32_t id)
{
    Db_BeforeAccess(type, set);
    // These IDs count as existing in every set, with no record looked up.
    if (type == DBT_CSYS && id >= CSYS_GLOBAL_RECT && id <= CSYS_GLOBAL_SPH) return true;
    if (!IsIdInRange(id)) return false;
    int32_t block, slot, ri;
    if (!Db_LocatePage(type, set, id, &block, &slot, &ri)) return false;
    return Db_TestBit(block, slot, ri);
}

// Kind 1 asks for a used ID no further than bound, kind 0 for a free ID strictly past it. Upwards
// with bound 10, a used 7 gives true, but a free 7 gives false and a free 11 true. *id receives
// the search result even when the answer is false.
bool Db_FindIdInRange(int32_t kind, int32_t type, int32_t set, int32_t start, int32_t bound, int32_t step, int32_t* id)
{
    const bool up = step > 0;
    const int32_t mode = up ? DB_SEEK_AT_OR_AFTER : DB_SEEK_AT_OR_BEFORE;
    if (kind == 1) {
        int32_t found = Db_NextId(0, type, mode, set, start, step);
        if (id) *id = found;
        return up ? (found <= bound && found <= ID_MAX) : (found >= bound && found >= ID_MIN);
    }
    if (kind == 0) {
        int32_t found = Db_NextId(1, type, mode, set, start, step);
        if (id) *id = found;
        return up ? (found > bound && found <= ID_MAX) : (found < bound && found >= 0);
    }
    return false;
}

// Adds to the target set without clearing it first; records copied before a failure stay there.
bool Db_CopySet(int32_t fromType, int32_t fromSet, int32_t toType, int32_t toSet)
{
    if (!Db_TypeOk(fromType) || !Db_TypeOk(toType)) return false;
    uint8_t buffer[DB_PAGE_RECORD_BYTES];
    for (int32_t id = Db_NextId(0, fromType, DB_SEEK_AT_OR_AFTER, fromSet, 1, 1); id <= ID_MAX;
         id = Db_NextId(0, fromType, DB_SEEK_NEXT, fromSet, id, 1)) {
        int32_t rid = id;
        if (!Db_AccessRecord(DB_OP_READ, fromType, 0, fromSet, &rid, buffer, 0)) return false;
        // The source's size is passed, and WriteRecord fits it to the target: from 24 to 40 bytes,
        // a new record gets 16 zero bytes and an existing one keeps its last 16.
        if (!Db_AccessRecord(DB_OP_WRITE, toType, 0, toSet, &rid, buffer, g_db.recordSize[fromType])) return false;
    }
    return true;
}

bool Db_DeleteSet(int32_t type, int32_t set)
{
    int32_t id = 0;
    return Db_AccessRecord(DB_OP_DELETE_SET, type, 0, set, &id, nullptr, 0);
}

// Sets without the record are skipped. Deleting a set's last record can remove the set, but the
// search goes on from its number, so that does no harm.
bool Db_DeleteFromAllSets(int32_t type, int32_t id)
{
    for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); s <= ID_MAX;
         s = Db_NextSet(0, type, DB_SEEK_NEXT, s)) {
        if (!Db_RecordExists(type, s, id)) continue;
        int32_t rid = id;
        if (!Db_AccessRecord(DB_OP_DELETE, type, 0, s, &rid, nullptr, 0)) return false;
    }
    return true;
}

// Searches from set each time, because the set found before is gone. A failed deletion must end
// the loop, or the same set would be found again without end.
void Db_DeleteSetsAfter(int32_t type, int32_t set)
{
    for (int32_t s = Db_NextSet(0, type, DB_SEEK_NEXT, set); s <= ID_MAX; s = Db_NextSet(0, type, DB_SEEK_NEXT, set))
        if (!Db_DeleteSet(type, s)) break;
}

void Db_DeleteAllSets(int32_t type) { Db_DeleteSetsAfter(type, 0); }
