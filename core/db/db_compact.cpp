// Compaction of the data stream (free pages removed, pages and nodes renumbered consecutively) and
// the audit that walks the directory and the cache and reports every inconsistency.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/journal.h"
#include "core/msg/msg_common.h"
#include "platform/cfb/cfb.h"

namespace {

// Marks the nodes of a free list; false when the list is not a proper chain of valid nodes.
template <typename Node> void MarkFree(const Node* nodes, int32_t count, int32_t head, std::vector<uint8_t>* isFree)
{
    // The walk ends at the first index outside the array or already marked, so a damaged or
    // looping list cannot hang it. A head of -1 marks nothing.
    for (int32_t f = head, steps = 0; f >= 0 && f < count && !(*isFree)[(size_t)f] && steps <= count; steps++) {
        (*isFree)[(size_t)f] = 1;
        f = nodes[f].next;
    }
}

}  // namespace

// Works in four steps: flush, so that the stream holds the newest pages; move the kept pages down
// inside the stream; rebuild both node arrays to match where the pages really are; drop whatever
// remembers old page numbers. False after a stopped copy pass still leaves a directory that agrees
// with the stream, only not a compacted one.
bool Db_Compact()
{
    if (!g_db.data || !Db_FlushCache()) return false;
    const int32_t pages = g_db.pageCount, sets = g_db.setCount;
    DbSetNode* S = g_db.setNodes;
    DbPageNode* P = g_db.pageNodes;
    ModelHeader* h = g_db.header;

    std::vector<uint8_t> pageFree((size_t)pages, 0), setFree((size_t)sets, 0);
    MarkFree(P, pages, h->freePageHead, &pageFree);
    MarkFree(S, sets, h->freeSetHead, &setFree);
    // New number of each page, -1 for a free one. With five pages of which 1 and 3 are free, the
    // map is 0, -1, 1, -1, 2 and kept is 3. A new number is never above the old one, which is what
    // lets the copy run in place.
    std::vector<int32_t> map((size_t)pages, -1);
    int32_t kept = 0;
    for (int32_t p = 0; p < pages; p++)
        if (!pageFree[(size_t)p]) map[(size_t)p] = kept++;

    int32_t chunk = 100;
    uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    // Halves the request until both buffers fit: 100, 50, 25, 12, 6, 3, 1 pages. Both are released
    // before each retry, so after the loop either both are set or both are null.
    for (; chunk >= 1; chunk /= 2) {
        in = (uint8_t*)malloc((size_t)chunk * DB_PAGE_SIZE);
        out = (uint8_t*)malloc((size_t)chunk * DB_PAGE_SIZE);
        if (in && out) break;
        free(in);
        free(out);
        in = out = nullptr;
    }
    if (!in) return false;

    // Copy pass, in place: the kept pages move down. Writes only reach positions at or below the
    // chunk being read, so a pass that stops leaves every page not yet read where it was.
    int32_t readPos = 0, writePos = 0;
    bool failed = false;
    while (readPos < pages) {
        int32_t n = pages - readPos < chunk ? pages - readPos : chunk;
        size_t got = 0;
        int32_t rc = Cfb_ReadStream(g_db.data, (uint64_t)readPos * DB_PAGE_SIZE, in, (size_t)n * DB_PAGE_SIZE, &got);
        // A short read counts as an I/O error; otherwise stale buffer contents would be written
        // back as pages.
        if (rc == CFB_OK && got != (size_t)n * DB_PAGE_SIZE) rc = CFB_E_IO;
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DB_READ_FAILED, Cfb_ResultText(rc));
            failed = true;
            break;
        }
        int32_t k = 0;
        for (int32_t i = 0; i < n; i++) {
            int32_t p = readPos + i;
            if (map[(size_t)p] < 0) continue;
            uint8_t* dst = out + (size_t)k * DB_PAGE_SIZE;
            memcpy(dst, in + (size_t)i * DB_PAGE_SIZE, DB_PAGE_SIZE);
            ((DbPageHeader*)dst)->page = map[(size_t)p];
            k++;
        }
        // A chunk made only of free pages writes nothing, but readPos still moves past it.
        if (k > 0) {
            rc = Db_WriteData((uint64_t)writePos * DB_PAGE_SIZE, out, (size_t)k * DB_PAGE_SIZE);
            if (rc != CFB_OK) {
                Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
                // The write may have reached this chunk's own pages: put them back where they were.
                if (Db_WriteData((uint64_t)readPos * DB_PAGE_SIZE, in, (size_t)n * DB_PAGE_SIZE) !=
                    CFB_OK)
                    Db_FatalWriteError();
                failed = true;
                break;
            }
        }
        // Both positions advance only after the whole chunk is written. A break above leaves
        // readPos at the start of the failed chunk, and the position table below relies on that to
        // tell moved pages from unmoved ones.
        writePos += k;
        readPos += n;
    }
    free(in);
    free(out);

    // Where each page is now: moved pages at their new number, pages not reached where they were.
    std::vector<int32_t> pos((size_t)pages, -1);
    for (int32_t p = 0; p < pages; p++) {
        if (pageFree[(size_t)p]) continue;
        // If the pass stopped at readPos 200, page 150 is found at its mapped number and page 200
        // is still at 200. The two groups cannot collide, because mapped numbers of pages below
        // readPos are themselves below readPos.
        pos[(size_t)p] = p < readPos ? map[(size_t)p] : p;
    }
    const int32_t newPages = failed ? pages : kept;

    // Set nodes 1, 2, 3 ... in their old order.
    std::vector<int32_t> setMap((size_t)sets, -1);
    // Numbering starts at 1 because a setCursor of 0 means that the type has no sets.
    int32_t newSets = 1;
    for (int32_t s = 1; s < sets; s++)
        if (!setFree[(size_t)s]) setMap[(size_t)s] = newSets++;
    // Both mappers turn -1, an index out of range and a free node into -1, so list ends stay list
    // ends.
    auto mapSet = [&](int32_t s) { return s >= 0 && s < sets ? setMap[(size_t)s] : -1; };
    auto mapPage = [&](int32_t p) { return p >= 0 && p < pages ? pos[(size_t)p] : -1; };
    std::vector<DbSetNode> newS((size_t)newSets, DbSetNode{-1, -1, -1, -1, -1, -1});
    for (int32_t s = 1; s < sets; s++) {
        if (setMap[(size_t)s] < 0) continue;
        DbSetNode n = S[s];
        n.next = mapSet(n.next);
        n.prev = mapSet(n.prev);
        n.firstPage = mapPage(n.firstPage);
        n.pageCursor = mapPage(n.pageCursor);
        n.lastPage = mapPage(n.lastPage);
        newS[(size_t)setMap[(size_t)s]] = n;
    }
    // The nodes are built in a separate array, since old node p may land on an index whose old
    // node has not been read yet.
    std::vector<DbPageNode> newP((size_t)newPages, DbPageNode{0, 0, 0, 0});
    std::vector<uint8_t> used((size_t)newPages, 0);
    for (int32_t p = 0; p < pages; p++) {
        int32_t q = pos[(size_t)p];
        if (q < 0) continue;
        DbPageNode n = P[p];
        n.next = mapPage(n.next);
        n.prev = mapPage(n.prev);
        n.page = q;
        newP[(size_t)q] = n;
        used[(size_t)q] = 1;
    }
    // After a pass that stopped, the positions left behind are free pages.
    int32_t freeHead = -1;
    // Running from the top down makes the free list ascend: leftover positions 3 and 7 give head
    // 3, then 7, then -1. After a complete pass every position is used and the head stays -1.
    for (int32_t q = newPages - 1; q >= 0; q--) {
        if (used[(size_t)q]) continue;
        newP[(size_t)q] = DbPageNode{freeHead, -1, 0, q};
        freeHead = q;
    }
    // The 0 of an empty type is kept as it is; mapSet would turn it into -1, which the directory
    // code would use as an index.
    for (DbTypeEntry& t : g_db.types) t.setCursor = t.setCursor ? mapSet(t.setCursor) : 0;
    if (newSets > 0) memcpy(S, newS.data(), (size_t)newSets * sizeof(DbSetNode));
    // The tails get the same fill as newly grown entries: 0xFF bytes, so -1 in each field, for set
    // nodes and zero for page nodes.
    if (sets > newSets) memset(S + newSets, 0xFF, (size_t)(sets - newSets) * sizeof(DbSetNode));
    if (newPages > 0) memcpy(P, newP.data(), (size_t)newPages * sizeof(DbPageNode));
    if (pages > newPages) memset(P + newPages, 0, (size_t)(pages - newPages) * sizeof(DbPageNode));
    g_db.setCount = newSets;
    g_db.pageCount = newPages;
    h->setNodeCount = newSets;
    h->pageNodeCount = newPages;
    h->freeSetHead = -1;
    h->freePageHead = freeHead;
    g_db.modified = true;

    // Cached pages and direct indexes are keyed by the old page numbers and would now answer for
    // the wrong pages.
    Db_ResetCache();
    Db_FreeAllDirectIndexes();
    // Journals name pages by their old numbers: no undo level can be applied any more.
    if (kept != pages || failed) Journal_Reset(true);
    if (failed) return false;
    // Reached only after a complete pass. After a stopped one, positions up to the old count can
    // still hold pages.
    Db_SetDataPages(newPages);
    return true;
}

// Counts how often each set node and page node is reached from the types and from the free lists;
// a sound directory reaches each exactly once. Returns the number of problems reported, and 0 when
// there is no directory to walk. It repairs nothing.
int32_t Db_Audit()
{
    Db_BeforeAccess(-1, -1);
    const int32_t sets = g_db.setCount, pages = g_db.pageCount;
    Msg_PrintText(MSGF_NEWLINE, 0, "Auditing Database Memory ( Sets=%ld, IDs=%ld, Pages=%ld ) ...", (long)sets,
                  (long)pages, (long)g_db.blockCount);
    if (sets < 1 || pages < 0 || !g_db.setNodes) return 0;
    const DbSetNode* S = g_db.setNodes;
    const DbPageNode* P = g_db.pageNodes;
    int32_t problems = 0;
    auto report = [&](const char* format, int a, int b) {
        Msg_PrintText(MSGF_NEWLINE, 0, format, a, b);
        problems++;
    };
    std::vector<int32_t> setUse((size_t)sets, 0), pageUse((size_t)pages, 0);
    std::vector<int32_t> setType((size_t)sets, -1);
    auto setOk = [&](int32_t s) { return s >= 1 && s < sets; };
    auto pageOk = [&](int32_t p) { return p >= 0 && p < pages; };

    // Sets reached from each type, backwards from the cursor and then forwards from it.
    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) {
        int32_t c = g_db.types[t].setCursor;
        if (c == 0) continue;
        int32_t steps = 0;
        // The cursor itself is counted here, so the forward walk starts at its successor. The step
        // limit ends a looping list, whose nodes then show up with a count above 1.
        for (int32_t s = c; setOk(s) && steps <= sets; s = S[s].prev, steps++) {
            setUse[(size_t)s]++;
            setType[(size_t)s] = t;
        }
        steps = 0;
        for (int32_t s = setOk(c) ? S[c].next : -1; setOk(s) && steps <= sets; s = S[s].next, steps++) {
            setUse[(size_t)s]++;
            setType[(size_t)s] = t;
        }
    }
    auto checkCached = [&](int32_t s, int32_t p) {
        if (!g_db.lookup || p >= g_db.lookupCap) return;
        uint32_t e = g_db.lookup[p];
        // A lookup entry packs the block in its high 16 bits and the slot in its low 16:
        // 0x00030002 is block 3, slot 2.
        int32_t block = (int32_t)(e >> 16), slot = (int32_t)(e & 0xFFFF);
        if (block == DB_NO_BLOCK || block >= g_db.blockCount) return;
        const DbPageHeader* ph = Db_PageHdr(block, slot);
        if (ph->firstId != P[p].firstId || ph->set != S[s].set || ph->type != setType[(size_t)s] || ph->page != p)
            report("Corruption: Cache Lookup does not match contents of cache (%i,%i).", block, slot);
    };
    for (int32_t s = 1; s < sets; s++) {
        // A set no type reaches has no known type to check its pages against. If it is not on the
        // free list either, the count check below reports it.
        if (setUse[(size_t)s] == 0) continue;
        const DbSetNode& sn = S[s];
        bool cursorMet = false;
        int32_t last = -1, steps = 0;
        for (int32_t p = sn.firstPage; pageOk(p) && steps <= pages; p = P[p].next, steps++) {
            pageUse[(size_t)p]++;
            if (p == sn.pageCursor) cursorMet = true;
            checkCached(s, p);
            last = p;
        }
        // last remains -1 when firstPage is not a valid page, so a broken start of the list is
        // reported here too.
        if (last != sn.lastPage) report("Corruption: Set %i, End of List does not match", s, 0);
        if (!cursorMet) report("Corruption: Set %i, Set Access not on ID list", s, 0);
    }
    int32_t steps = 0;
    for (int32_t f = g_db.header->freeSetHead; setOk(f) && steps <= sets; f = S[f].next, steps++) setUse[(size_t)f]++;
    steps = 0;
    for (int32_t f = g_db.header->freePageHead; pageOk(f) && steps <= pages; f = P[f].next, steps++)
        pageUse[(size_t)f]++;
    // Zero means a node that no list holds; two or more means one that is shared, in a loop, or
    // both in use and free. Node 0 is left out because it never stands for a set.
    for (int32_t s = 1; s < sets; s++)
        if (setUse[(size_t)s] != 1) report("Corruption: Set %i, Set Used %i times", s, setUse[(size_t)s]);
    for (int32_t p = 0; p < pages; p++)
        if (pageUse[(size_t)p] != 1) report("Corruption: ID %i, Set Used %i times", p, pageUse[(size_t)p]);
    // Goes over all pages, including free ones, which the walk through the sets did not check.
    for (int32_t p = 0; p < pages && g_db.lookup && p < g_db.lookupCap; p++) {
        uint32_t e = g_db.lookup[p];
        int32_t block = (int32_t)(e >> 16), slot = (int32_t)(e & 0xFFFF);
        if (block == DB_NO_BLOCK) continue;
        if (block >= g_db.blockCount || Db_PageHdr(block, slot)->page != p)
            report("Corruption: Block %i has invalid lookup in cache", p, 0);
    }
    // The aging list, walked both ways.
    const int32_t blocks = g_db.blockCount;
    std::vector<int32_t> met((size_t)blocks, 0);
    int32_t b = g_db.newest;
    // At most as many steps as there are blocks. If b has not reached DB_NO_BLOCK by then, the
    // list loops or leaves the valid range.
    for (int32_t i = 0; i < blocks && b != DB_NO_BLOCK && b < blocks; i++) {
        met[(size_t)b]++;
        b = g_db.blocks[b].prev;
    }
    if (b != DB_NO_BLOCK) report("Corruption: Cache Prev Aging List is corrupted", 0, 0);
    b = g_db.oldest;
    for (int32_t i = 0; i < blocks && b != DB_NO_BLOCK && b < blocks; i++) {
        met[(size_t)b]++;
        b = g_db.blocks[b].next;
    }
    if (b != DB_NO_BLOCK) report("Corruption: Cache Next Aging List is corrupted", 0, 0);
    // Each block must be met once from the newest end and once from the oldest; a block missing
    // from one direction has a count of 1.
    for (int32_t i = 0; i < blocks; i++)
        if (met[(size_t)i] != 2) report("Corruption: Page %i is not correct in Cache Aging List", i, 0);
    return problems;
}
