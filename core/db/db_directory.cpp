// The in-memory directory: per type a sorted doubly linked list of set nodes, per set a sorted
// doubly linked list of page nodes, and the free lists of both. Cursors keep walks short.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/db_write_failure.h"
#include "core/db/journal.h"
#include "platform/cfb/cfb.h"

// Enlarges an array that holds spare elements beyond its counted capacity. With capacity 1000,
// spare 8 and grow 500, it goes from 1008 to 1508 elements and the capacity becomes 1500. On
// failure the array and its capacity are unchanged. On success the array may have moved, so
// pointers into it taken earlier must be fetched again.
bool Db_GrowArray(void** array, int32_t* capacity, int32_t spare, int32_t grow, int32_t elementSize, uint8_t fill)
{
    size_t oldCount = (size_t)*capacity + (size_t)spare;
    size_t newCount = oldCount + (size_t)grow;
    void* p = realloc(*array, newCount * (size_t)elementSize);
    if (!p) {
        Msg_Print(MSGF_ERROR, MSG_NO_DIRECTORY_MEMORY);
        return false;
    }
    // Only the added elements are filled; the spare ones at the old end keep their contents.
    memset((uint8_t*)p + oldCount * (size_t)elementSize, fill, (size_t)grow * (size_t)elementSize);
    *array = p;
    *capacity += grow;
    return true;
}

// Returns the page node that starts exactly at first, or -1. As a side effect it leaves the type's
// cursor on the set, or on a neighbour of where the set would be, and, when the set exists, the
// set's page cursor on the page or a neighbour of its place. Insertion, removal and the next-ID
// searches below depend on those cursors.
int32_t Db_FindPageBlock(int32_t type, int32_t set, int32_t first)
{
    DbTypeEntry& te = g_db.types[type];
    if (te.setCursor == 0) return -1;
    DbSetNode* S = g_db.setNodes;
    int32_t c = te.setCursor;
    if (S[c].set < set) {
        while (S[c].set < set && S[c].next != -1) c = S[c].next;
    } else if (S[c].set > set) {
        while (S[c].set > set && S[c].prev != -1) c = S[c].prev;
    }
    te.setCursor = c;
    // The set is absent, so no page cursor is touched.
    if (S[c].set != set) return -1;

    DbPageNode* P = g_db.pageNodes;
    DbSetNode& sn = S[c];
    int32_t p;
    if (first <= 1) {
        p = sn.firstPage;
    } else if (first >= ID_MAX) {
        p = sn.lastPage;
    } else {
        // Starts from the cursor, the first page or the last, whichever is closest in IDs. With
        // pages starting at 1 to 901 and the cursor at 401, a search for 801 has distances 400,
        // 800 and 100 and starts from the last page. The differences are 64-bit so that they
        // cannot overflow.
        p = sn.pageCursor;
        int64_t dc = (int64_t)first - P[p].firstId;
        if (dc < 0) dc = -dc;
        int64_t df = (int64_t)first - P[sn.firstPage].firstId;
        int64_t dl = (int64_t)P[sn.lastPage].firstId - first;
        if (df < dc) p = sn.firstPage;
        else if (dl < dc) p = sn.lastPage;
    }
    // On a miss the walk can stop on either side of the gap. With pages at 1, 101 and 401, a
    // search for 301 that starts at 1 stops at 401, while one that starts at 401 stops at 101.
    // Code that uses the cursor after a miss must compare before assuming a side.
    if (P[p].firstId < first) {
        while (P[p].firstId < first && P[p].next != -1) p = P[p].next;
    } else if (P[p].firstId > first) {
        while (P[p].firstId > first && P[p].prev != -1) p = P[p].prev;
    }
    sn.pageCursor = p;
    return P[p].firstId == first ? p : -1;
}

// Takes a set node from the free list, or appends one, and returns its index, or -1 when memory
// runs out. The node is not linked to anything yet. Appending may move the array, so references
// into setNodes do not survive this call.
int32_t Db_AllocSetNode()
{
    ModelHeader* h = g_db.header;
    int32_t s = h->freeSetHead;
    if (s != -1) {
        h->freeSetHead = g_db.setNodes[s].next;
        // Clears the free-list link and the old contents to -1, the state an appended node has.
        memset(&g_db.setNodes[s], 0xFF, sizeof(DbSetNode));
        return s;
    }
    if (g_db.setCount >= g_db.setCap &&
        !Db_GrowArray((void**)&g_db.setNodes, &g_db.setCap, 0, DB_SET_GROW, sizeof(DbSetNode), 0xFF))
        return -1;
    // setCount must already be at least 1 here: a set placed at node 0 would read as an empty type
    // through setCursor.
    return g_db.setCount++;
}

namespace {

// A page made after the type's direct index was built enters it where its position lies within the
// span: a lookup that found -1 there would take the page's IDs for free ones.
void DirectIndexAdd(int32_t type, int32_t set, int32_t first, int32_t page)
{
    DbDirectIndex& d = g_db.direct[type];
    const int32_t rpp = g_db.recordsPerPage[type];
    // Each index entry covers one page's worth of IDs. With d.first 1 and 50 records per page, the
    // page starting at 101 goes to entry 2. Pages of another set or outside the span are not
    // entered.
    if (d.pages && d.set == set && rpp > 0 && first >= d.first && first <= d.last) d.pages[(first - d.first) / rpp] = page;
}

}  // namespace

// Links a page and keeps the direct index in step. Db_LinkPageNode alone leaves that index
// untouched.
bool Db_AddPageNode(int32_t page, int32_t type, int32_t set, int32_t first)
{
    if (!Db_LinkPageNode(page, type, set, first)) return false;
    DirectIndexAdd(type, set, first, page);
    return true;
}

// Puts an already allocated page into the sorted lists and creates the set node if this is the
// set's first page. False when a page with the same first ID is already there or no set node can
// be had; the page is then in no list. On success both cursors rest on the new page.
bool Db_LinkPageNode(int32_t page, int32_t type, int32_t set, int32_t first)
{
    Journal_NoteDirectoryChange(type);
    DbTypeEntry& te = g_db.types[type];
    if (te.setCursor == 0) {
        int32_t s = Db_AllocSetNode();
        if (s < 0) return false;
        g_db.setNodes[s] = DbSetNode{-1, -1, set, page, page, page};
        g_db.pageNodes[page] = DbPageNode{-1, -1, first, page};
        te.setCursor = s;
        return true;
    }
    // Does two jobs: it refuses a duplicate, and it places the cursors beside the insertion point
    // for the code below.
    if (Db_FindPageBlock(type, set, first) >= 0) return false;
    int32_t c = te.setCursor;
    if (g_db.setNodes[c].set == set) {
        DbSetNode& sn = g_db.setNodes[c];
        DbPageNode* P = g_db.pageNodes;
        int32_t n = sn.pageCursor;
        DbPageNode& node = P[page];
        node.firstId = first;
        node.page = page;
        // The cursor may be on either side of the gap. Inserting 301 between 101 and 401 goes
        // before the cursor if it is on 401 and after it if it is on 101; both give the same
        // order.
        if (first < P[n].firstId) {
            node.next = n;
            node.prev = P[n].prev;
            if (node.prev != -1) P[node.prev].next = page;
            P[n].prev = page;
        } else {
            node.prev = n;
            node.next = P[n].next;
            if (node.next != -1) P[node.next].prev = page;
            P[n].next = page;
        }
        // A missing neighbour on either side means the page is the new first or last one of the
        // set.
        if (node.prev == -1) sn.firstPage = page;
        if (node.next == -1) sn.lastPage = page;
        sn.pageCursor = page;
        return true;
    }
    int32_t s = Db_AllocSetNode();  // may move the set-node array
    if (s < 0) return false;
    // Fetched only after the allocation, since growing would leave an earlier pointer dangling.
    DbSetNode* S = g_db.setNodes;
    DbSetNode& node = S[s];
    node.set = set;
    node.firstPage = node.pageCursor = node.lastPage = page;
    if (set < S[c].set) {
        node.next = c;
        node.prev = S[c].prev;
        if (node.prev != -1) S[node.prev].next = s;
        S[c].prev = s;
    } else {
        node.prev = c;
        node.next = S[c].next;
        if (node.next != -1) S[node.next].prev = s;
        S[c].next = s;
    }
    g_db.pageNodes[page] = DbPageNode{-1, -1, first, page};
    te.setCursor = s;
    return true;
}

// Removes the page at the current cursors and frees its node, so the caller must first have placed
// them with a successful Db_FindPageBlock. The set node is freed along with its last page.
void Db_UnlinkPageNode(int32_t type)
{
    ModelHeader* h = g_db.header;
    DbTypeEntry& te = g_db.types[type];
    int32_t c = te.setCursor;
    if (c == 0) return;
    Journal_NoteDirectoryChange(type);
    DbSetNode* S = g_db.setNodes;
    DbPageNode* P = g_db.pageNodes;
    DbSetNode& sn = S[c];
    int32_t p = sn.pageCursor;
    // Both neighbours are read first, because next is about to become the free-list link.
    int32_t nx = P[p].next, pv = P[p].prev;

    P[p].next = h->freePageHead;
    P[p].prev = -1;
    P[p].firstId = 0;  // a free node covers no IDs: a stale cached image of it can never match a lookup
    h->freePageHead = p;

    if (pv != -1 && nx != -1) {
        P[pv].next = nx;
        P[nx].prev = pv;
        // The cursor has to stay on a page of the set: the previous one if there is one, otherwise
        // the next.
        sn.pageCursor = pv;
    } else if (pv != -1) {
        P[pv].next = -1;
        sn.lastPage = pv;
        sn.pageCursor = pv;
    } else if (nx != -1) {
        P[nx].prev = -1;
        sn.firstPage = nx;
        sn.pageCursor = nx;
    } else {
        // This was the set's only page. The type's cursor moves to a neighbouring set, or becomes
        // 0 when the type has no sets left.
        int32_t snx = sn.next, spv = sn.prev;
        sn.next = h->freeSetHead;
        h->freeSetHead = c;
        if (spv != -1) S[spv].next = snx;
        if (snx != -1) S[snx].prev = spv;
        if (spv != -1) te.setCursor = spv;
        else if (snx != -1) te.setCursor = snx;
        else te = DbTypeEntry{0, 0, 0};
    }
}

// Page arrays grow by half their size (at least DB_PAGE_GROW entries): a model that gains a
// million pages in a read has them moved a few times, not two hundred.
static int32_t DbDirectory_PageGrowth()
{
    // The upper bound keeps the capacity from passing INT32_MAX / 2. Once it is reached the growth
    // is 0, which Db_GrowPageArrays treats as failure.
    return (int32_t)std::min<int64_t>(std::max<int64_t>(DB_PAGE_GROW, g_db.pageCap / 2), INT32_MAX / 2 - g_db.pageCap);
}

bool Db_GrowPageArrays(int32_t pages)
{
    while (g_db.pageCap < pages) {
        const int32_t grow = DbDirectory_PageGrowth();
        // Works on a copy, so pageCap moves only when pageNodes has grown too. lookup is enlarged
        // first and carries pagesPerBlock extra entries, so it is never the shorter of the two.
        int32_t cap = g_db.pageCap;
        if (grow <= 0 || !Db_GrowArray((void**)&g_db.lookup, &cap, g_db.pagesPerBlock, grow, sizeof(uint32_t), 0xFF))
            return false;
        g_db.lookupCap = cap + g_db.pagesPerBlock;
        if (!Db_GrowArray((void**)&g_db.pageNodes, &g_db.pageCap, 0, grow, sizeof(DbPageNode), 0)) return false;
    }
    return true;
}

// Returns a page number, reusing a free page before appending one, or -1 on failure. The page is
// not in any set until it is linked. fromFreeList tells the caller whether the number had been
// used before.
int32_t Db_AllocPage(bool* fromFreeList)
{
    ModelHeader* h = g_db.header;
    *fromFreeList = false;
    int32_t p = h->freePageHead;
    if (p != -1) {
        h->freePageHead = g_db.pageNodes[p].next;
        *fromFreeList = true;
        return p;
    }
    if (g_db.pageCount >= g_db.pageCap && !Db_GrowPageArrays(g_db.pageCount + 1)) return -1;
    // True only for the first page of a cache block: with 8 pages per block, pages 0, 8 and 16
    // extend the stream and those between find their room already there.
    if (g_db.pageCount % g_db.pagesPerBlock == 0) {
        Journal_BeforeNewPages(g_db.pageCount, g_db.pagesPerBlock);
        // The data stream always holds whole cache blocks; extend it by one. Its zeros take their
        // room on the disk now (reserved past the file's end, else written), so that a full disk
        // stops the write that needs the block.
        const uint64_t at = (uint64_t)g_db.pageCount * DB_PAGE_SIZE;
        uint64_t size = 0;
        // The initial error code makes a missing stream or zero block end in the failure path
        // below.
        int32_t rc = CFB_E_INVALID;
        if (g_db.data && g_db.zeroBlock) {
            // Growing suits only a stream that ends exactly at this block. With any other size,
            // the block's range is explicitly written with zeros.
            rc = Cfb_GetStreamSize(g_db.data, &size) == CFB_OK && size == at
                     ? Db_GrowDataZeroed(at + (uint64_t)g_db.bytesPerBlock)
                     : Db_WriteData(at, g_db.zeroBlock, (size_t)g_db.bytesPerBlock);
        }
        g_db.modified = true;
        if (rc != CFB_OK) {
            // pageCount has not been raised, so the next attempt starts again with the same block.
            Db_NoteWriteResult(rc);
            return -1;
        }
    }
    return g_db.pageCount++;
}

// Moves the type's cursor to the set and, if the set exists, its page cursor to the first page:
// searching for ID 1 starts there and can go no lower.
bool Db_SeekSet(int32_t type, int32_t set)
{
    if (g_db.types[type].setCursor == 0) return false;
    Db_FindPageBlock(type, set, 1);
    return g_db.setNodes[g_db.types[type].setCursor].set == set;
}

// Gives the first ID of the next page above or below the one that covers id, whether or not that
// page exists. Returns ID_NONE_UP or ID_NONE_DOWN when there is none. The result is where a page
// starts, not proof that a record exists there. Moves the cursors.
int32_t Db_NextPageId(int32_t type, int32_t set, int32_t id, bool up)
{
    int32_t none = up ? ID_NONE_UP : ID_NONE_DOWN;
    int32_t rpp = g_db.recordsPerPage[type];
    if (g_db.types[type].setCursor == 0 || rpp <= 0 || id < 1) return none;
    // Rounds down to the start of the page: with 50 records per page, ID 120 gives 120 - 19 = 101.
    int32_t first = id - (id - 1) % rpp;
    int32_t pg = Db_FindPageBlock(type, set, first);
    DbSetNode& sn = g_db.setNodes[g_db.types[type].setCursor];
    if (sn.set != set) return none;
    DbPageNode* P = g_db.pageNodes;
    if (pg >= 0) {
        int32_t nb = up ? P[pg].next : P[pg].prev;
        return nb == -1 ? none : P[nb].firstId;
    }
    // The page is absent and the cursor is on one side of the gap. If that side is the wanted one
    // the cursor's page is the answer, otherwise its neighbour is. Between 101 and 401, looking up
    // gives 401 and looking down gives 101 from either start.
    int32_t n = sn.pageCursor;
    if (up) {
        if (P[n].firstId > first) return P[n].firstId;
        return P[n].next == -1 ? none : P[P[n].next].firstId;
    }
    if (P[n].firstId < first) return P[n].firstId;
    return P[n].prev == -1 ? none : P[P[n].prev].firstId;
}

// The set itself need not exist: with sets 2, 5 and 9, asking from 6 gives 9 upwards and 5
// downwards. The search moves the type's cursor and, if the set exists, resets its page cursor to
// the first page.
int32_t Db_NextSetId(int32_t type, int32_t set, bool up)
{
    int32_t none = up ? ID_NONE_UP : ID_NONE_DOWN;
    if (g_db.types[type].setCursor == 0) return none;
    Db_FindPageBlock(type, set, 1);
    DbSetNode* S = g_db.setNodes;
    int32_t c = g_db.types[type].setCursor;
    if (S[c].set == set) {
        int32_t nb = up ? S[c].next : S[c].prev;
        return nb == -1 ? none : S[nb].set;
    }
    if (up) {
        if (S[c].set > set) return S[c].set;
        return S[c].next == -1 ? none : S[S[c].next].set;
    }
    if (S[c].set < set) return S[c].set;
    return S[c].prev == -1 ? none : S[S[c].prev].set;
}

// A directory read from a file is trusted only after every index, link and order in it has been
// checked: a damaged file must be refused, never walked into a loop or past an array.
bool Db_ValidateDirectory(int32_t* badPart)
{
    // badPart names the part at fault when the result is false: 1 for the type table, 2 for set
    // nodes, 3 for page nodes; 0 goes with true. It is set ahead of each group of checks, so a
    // plain return is enough. Both counts must be non-negative, as they size the marks below.
    const int32_t sets = g_db.setCount, pages = g_db.pageCount;
    const DbSetNode* S = g_db.setNodes;
    DbPageNode* P = g_db.pageNodes;
    const ModelHeader* h = g_db.header;
    std::vector<uint8_t> setSeen((size_t)sets, 0), pageSeen((size_t)pages, 0);
    auto setOk = [&](int32_t s) { return s >= 1 && s < sets; };
    auto pageOk = [&](int32_t p) { return p >= 0 && p < pages; };

    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) {
        int32_t c = g_db.types[t].setCursor;
        if (c == 0) continue;
        *badPart = 1;
        // The records per page must be positive before the modulo in the page check uses them.
        if (!setOk(c) || g_db.recordsPerPage[t] <= 0) return false;
        int32_t rpp = g_db.recordsPerPage[t];
        // Back to the head of the type's set list; a longer walk than there are nodes is a loop.
        int32_t head = c, steps = 0;
        *badPart = 2;
        while (S[head].prev != -1) {
            // The index is checked before it is followed, and the neighbour must point back.
            if (!setOk(S[head].prev) || S[S[head].prev].next != head || ++steps > sets) return false;
            head = S[head].prev;
        }
        bool cursorSeen = false;
        int32_t lastSet = 0;
        for (int32_t s = head; s != -1; s = S[s].next) {
            *badPart = 2;
            // The marks are shared by all types, so a node that loops back or belongs to two types
            // is refused at its second visit.
            if (!setOk(s) || setSeen[(size_t)s]) return false;
            setSeen[(size_t)s] = 1;
            if (s == c) cursorSeen = true;
            const DbSetNode& sn = S[s];
            // Starting from lastSet 0, set numbers must rise strictly, which rules out duplicates
            // as well as disorder. The searches rely on this order.
            if (sn.set < 1 || sn.set > ID_MAX || sn.set <= lastSet) return false;
            if (sn.next != -1 && (!setOk(sn.next) || S[sn.next].prev != s)) return false;
            lastSet = sn.set;
            if (!pageOk(sn.firstPage) || !pageOk(sn.lastPage) || !pageOk(sn.pageCursor)) return false;
            if (P[sn.firstPage].prev != -1) {
                *badPart = 3;
                return false;
            }
            bool pageCursorSeen = false;
            int32_t lastFirst = 0, p = sn.firstPage, prev = -1;
            *badPart = 3;
            while (p != -1) {
                if (!pageOk(p) || pageSeen[(size_t)p]) return false;
                pageSeen[(size_t)p] = 1;
                const DbPageNode& pn = P[p];
                // Page starts must rise strictly and fall on a page boundary: with 50 records per
                // page 1, 51 and 101 pass, while 60 fails because 59 % 50 is 9.
                if (pn.page != p || pn.prev != prev || pn.firstId <= lastFirst || pn.firstId > ID_MAX ||
                    (pn.firstId - 1) % rpp != 0)
                    return false;
                if (p == sn.pageCursor) pageCursorSeen = true;
                lastFirst = pn.firstId;
                prev = p;
                p = pn.next;
            }
            // The walk must end on the recorded last page and have met the cursor; a cursor in
            // another set's list would send searches there.
            if (prev != sn.lastPage || !pageCursorSeen) return false;
        }
        *badPart = 2;
        if (!cursorSeen) return false;
    }
    // The free lists hold only nodes no set uses, each once.
    *badPart = 2;
    // Checked after the sets, with the same marks, so a node that is both in use and free is
    // caught, as is a loop in the free list.
    int32_t f = h->freeSetHead;
    while (f != -1) {
        if (!setOk(f) || setSeen[(size_t)f]) return false;
        setSeen[(size_t)f] = 1;
        f = S[f].next;
    }
    *badPart = 3;
    f = h->freePageHead;
    while (f != -1) {
        if (!pageOk(f) || pageSeen[(size_t)f]) return false;
        pageSeen[(size_t)f] = 1;
        P[f].firstId = 0;  // a free node covers no IDs (older files may have left its last one)
        f = P[f].next;
    }
    *badPart = 0;
    return true;
}
