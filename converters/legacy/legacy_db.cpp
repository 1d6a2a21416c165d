// The old model files' paged database: directory lists, data and free pages, the page cache of
// groups of 20 blocks, record access, ID and set searches and the statistics of the header. Every
// walk is bounded by the blocks of the file, and a page whose header disagrees with the directory
// that led to it reads as missing, so a damaged file neither loops nor reads outside a block.
#include "converters/legacy/legacy_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "platform/proc/sys_file.h"

namespace Legacy {
namespace {

// Works on one open file at a time through g_ldb, which holds the descriptor, a copy of the
// header, the record sizes and the cached groups. An access turns type, set and ID into a page key
// and a slot, finds the page through the type's last page or its sorted directory list, and works
// on the cached bytes. Record sizes come first, as a type of size 0 is refused. Changed pages
// reach the file on eviction or through Db_FlushCache, which also writes the header. A page
// pointer holds only until its group is given to other blocks.
constexpr int32_t LDB_MSG_WRITE = 10003;      // "Unable to Write to Database: %s."
constexpr int32_t LDB_MSG_OPEN = 10004;       // "Unable to Open File %s: %s."
constexpr int32_t LDB_MSG_READ = 10047;       // "Unable to Read From Database: %s."
constexpr int32_t LDB_MSG_IN_USE = 10484;     // "Unable to open file %s ... in use ..."
constexpr int32_t LDB_MSG_CACHE = 10009;      // "Allocated %i Cache Buffers, each with %i - %i byte blocks."
constexpr int32_t LDB_MSG_NO_MEMORY = 10007;  // "Unable to Allocate Memory for Database Startup."
constexpr int32_t LDB_MAX_HEADER = 3 * DB_PAGE_SIZE;

// The first count blocks of mem are what a write-back puts in the file. The blocks after them are
// kept zero, so an appended blank block can join by raising count alone.
struct LdbGroup {
    int64_t start = -1;  // first block held, -1: none
    int32_t count = 0;   // blocks held from the file or appended
    uint32_t age = 0;
    bool changed = false;
    std::vector<uint8_t> mem;
};

// A shortcut for repeated access to one page of a type. It is usable without a search while the
// group at that index still has the same first block; block 0 means no entry.
struct LdbLastPage {
    int64_t block = 0;
    uint32_t set = 0;
    uint32_t firstId = 0;
    int32_t group = 0;        // the cache group that held it
    int64_t groupStart = -1;  // and the group's first block then
};

// fd is -1 while no file is open, and blocks counts whole pages, growing as pages are appended.
// The record sizes are kept from one file to the next, while the cache and the last pages start
// anew with each open.
struct LdbState {
    const DbVersion* v = nullptr;
    int fd = -1;
    int64_t blocks = 0;
    uint8_t header[LDB_MAX_HEADER] = {};
    uint16_t sizes[DB_MAX_TYPES] = {};
    std::vector<LdbGroup> groups;
    std::vector<int32_t> groupOf;  // group number -> index in groups, -1 when not cached
    int32_t maxGroups = DB_CACHE_MAX;
    uint32_t age = 0;
    LdbLastPage last[DB_MAX_TYPES] = {};
    bool statistics = false;
    bool changeLog = false;
    int32_t changeCounter = 0;
    void (*fatal)() = nullptr;
};
LdbState g_ldb;

uint32_t LdbGet32(const uint8_t* p)
{
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
}
void LdbPut32(uint8_t* p, uint32_t x) { std::memcpy(p, &x, 4); }

// The header's per-type arrays; types beyond the version's count have no entry.
int32_t* LdbStat(int32_t offset, int32_t type)
{
    if (type < 0 || type >= g_ldb.v->typeCount) return nullptr;
    // The pointer goes straight into the header copy, so a change through it reaches the file with
    // the next Db_FlushCache.
    return reinterpret_cast<int32_t*>(g_ldb.header + offset + 4 * type);
}
uint32_t LdbCursor(int32_t type)
{
    if (type < 0 || type >= g_ldb.v->typeCount) return 0;
    // The cursors start at byte 8, four bytes a type: type 5 is at byte 28. A cursor names some
    // member of the type's directory list, not necessarily its head; 0 is an empty list.
    return LdbGet32(g_ldb.header + 8 + 4 * type);
}
void LdbSetCursor(int32_t type, uint32_t block)
{
    if (type >= 0 && type < g_ldb.v->typeCount) LdbPut32(g_ldb.header + 8 + 4 * type, block);
}

bool LdbWriteGroup(LdbGroup& g)
{
    if (!g.changed || g.start < 0) return true;
    const size_t bytes = static_cast<size_t>(g.count) * DB_PAGE_SIZE;
    const ssize_t n = pwrite(g_ldb.fd, g.mem.data(), bytes, g.start * DB_PAGE_SIZE);
    // A short write sets no errno, so it is reported as a full disk. The group stays marked as
    // changed, and the next flush or eviction tries it again.
    if (n != static_cast<ssize_t>(bytes)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_WRITE, std::strerror(n < 0 ? errno : ENOSPC));
        return false;
    }
    g.changed = false;
    return true;
}

// A group to fill: a new one while below the maximum, else the least recently used one, written
// back first when it was changed.
int32_t LdbTakeGroup()
{
    if (static_cast<int32_t>(g_ldb.groups.size()) < g_ldb.maxGroups) {
        LdbGroup g;
        g.mem.assign(static_cast<size_t>(DB_GROUP_BLOCKS) * DB_PAGE_SIZE, 0);
        g_ldb.groups.push_back(std::move(g));
        return static_cast<int32_t>(g_ldb.groups.size()) - 1;
    }
    int32_t oldest = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(g_ldb.groups.size()); ++i) {
        if (oldest < 0 || g_ldb.groups[i].age < g_ldb.groups[oldest].age) oldest = i;
    }
    if (oldest < 0) return -1;
    LdbGroup& g = g_ldb.groups[oldest];
    // When the write-back fails the group keeps its blocks and its entry in groupOf, so its
    // changes are not lost.
    if (!LdbWriteGroup(g)) return -1;
    // The entry of the old blocks is cleared before the memory is reused, or a later load would
    // take the new contents for them.
    if (g.start >= 0) g_ldb.groupOf[(g.start - g_ldb.v->headerBlocks) / DB_GROUP_BLOCKS] = -1;
    g.start = -1;
    g.count = 0;
    std::memset(g.mem.data(), 0, g.mem.size());
    return oldest;
}

// The bytes of block b in the cache, reading its group when needed. Strict: a block that the
// file does not hold is missing; lenient: it starts as zeros (a page being made).
uint8_t* LdbLoadBlock(int64_t b, bool strict)
{
    const int64_t h = g_ldb.v->headerBlocks;
    if (b < h || b >= g_ldb.blocks) return nullptr;
    // Groups are counted from the end of the header: with 20 blocks a group and a header of h
    // blocks, block h + 45 is in group 2, which starts at h + 40, and has slot 5 there.
    const int64_t gn = (b - h) / DB_GROUP_BLOCKS;
    if (gn >= static_cast<int64_t>(g_ldb.groupOf.size())) g_ldb.groupOf.resize(gn + 1, -1);
    int32_t gi = g_ldb.groupOf[gn];
    if (gi < 0) {
        gi = LdbTakeGroup();
        if (gi < 0) return nullptr;
        LdbGroup& g = g_ldb.groups[gi];
        g.start = h + gn * DB_GROUP_BLOCKS;
        int64_t want = g_ldb.blocks - g.start;
        if (want > DB_GROUP_BLOCKS) want = DB_GROUP_BLOCKS;
        const ssize_t n =
            pread(g_ldb.fd, g.mem.data(), static_cast<size_t>(want) * DB_PAGE_SIZE, g.start * DB_PAGE_SIZE);
        // Only whole pages count, and a failed read counts as none. The clearing below also wipes
        // the bytes of a page that was read in part.
        g.count = n > 0 ? static_cast<int32_t>(n / DB_PAGE_SIZE) : 0;
        std::memset(g.mem.data() + static_cast<size_t>(g.count) * DB_PAGE_SIZE, 0,
                    static_cast<size_t>(DB_GROUP_BLOCKS - g.count) * DB_PAGE_SIZE);
        g_ldb.groupOf[gn] = gi;
    }
    LdbGroup& g = g_ldb.groups[gi];
    g.age = ++g_ldb.age;
    const int64_t slot = b - g.start;
    if (strict && slot >= g.count) return nullptr;
    // A page being made beyond the held blocks raises count, so that the write-back includes it.
    if (slot >= g.count) g.count = static_cast<int32_t>(slot + 1);
    return g.mem.data() + slot * DB_PAGE_SIZE;
}

// Does nothing when the group is not cached, so the mark has to follow the change before other
// loads can evict the group.
void LdbMarkChanged(int64_t b)
{
    const int64_t gn = (b - g_ldb.v->headerBlocks) / DB_GROUP_BLOCKS;
    if (gn >= 0 && gn < static_cast<int64_t>(g_ldb.groupOf.size()) && g_ldb.groupOf[gn] >= 0) {
        g_ldb.groups[g_ldb.groupOf[gn]].changed = true;
    }
}

// The type's last page: a page found or made, with the group that holds it (block b is cached).
void LdbRememberLast(int32_t type, int64_t b, uint32_t set, uint32_t first)
{
    // Block b has to be in the cache at this moment, since its entry in groupOf is used without a
    // test for -1.
    const int64_t gn = (b - g_ldb.v->headerBlocks) / DB_GROUP_BLOCKS;
    const int32_t gi = g_ldb.groupOf[static_cast<size_t>(gn)];
    g_ldb.last[type] = LdbLastPage{b, set, first, gi, g_ldb.groups[static_cast<size_t>(gi)].start};
}

void LdbStamp(uint8_t* page) { std::memcpy(page, g_ldb.header + g_ldb.v->offStamp, 4); }

// A block that can hold a data or free page: inside the file, past the header, not a directory.
bool LdbIsPageBlock(int64_t b) { return b > g_ldb.v->headerBlocks && b < g_ldb.blocks && !Db_IsDirBlock(g_ldb.v, b); }

// Directory record of block b, through its directory page. With make, a directory page never
// used yet gets its header; without, only a real directory page answers.
uint8_t* LdbDirPtr(int64_t b, bool make)
{
    if (!LdbIsPageBlock(b)) return nullptr;
    int64_t f;
    int32_t k;
    Db_DirPlace(g_ldb.v, b, &f, &k);
    uint8_t* page = LdbLoadBlock(f, !make);
    if (page == nullptr) return nullptr;
    DbPageHeader ph;
    std::memcpy(&ph, page, sizeof ph);
    if (ph.type != DB_TYPE_DIR || ph.block != f) {
        if (!make) return nullptr;
        // Only the part in front of the directory records is cleared; the records themselves stay
        // as they are.
        std::memset(page, 0, DB_PAGE_DATA);
        LdbStamp(page);
        ph = DbPageHeader{};
        std::memcpy(&ph.stamp, page, 4);
        ph.set = 1;
        ph.firstId = static_cast<uint32_t>(f);
        ph.block = static_cast<uint32_t>(f);
        ph.type = DB_TYPE_DIR;
        std::memcpy(page, &ph, sizeof ph);
        LdbMarkChanged(f);
    }
    return page + DB_PAGE_DATA + 16 * k;
}

bool LdbReadDir(int64_t b, DbDirRecord* r, bool make = false)
{
    const uint8_t* p = LdbDirPtr(b, make);
    if (p == nullptr) return false;
    std::memcpy(r, p, sizeof *r);
    return true;
}
bool LdbWriteDir(int64_t b, const DbDirRecord& r)
{
    uint8_t* p = LdbDirPtr(b, true);
    if (p == nullptr) return false;
    std::memcpy(p, &r, sizeof r);
    int64_t f;
    int32_t k;
    Db_DirPlace(g_ldb.v, b, &f, &k);
    // Steps back from the record to the start of its directory page, where the stamp is.
    LdbStamp(p - DB_PAGE_DATA - 16 * k);
    LdbMarkChanged(f);
    return true;
}

// The order of the directory lists: by set, then by first ID, so the pages of a set stand together
// and (1, 41) comes before (2, 1).
int32_t LdbCompare(uint32_t set, uint32_t first, uint32_t tset, uint32_t tfirst)
{
    if (set != tset) return set < tset ? -1 : 1;
    if (first != tfirst) return first < tfirst ? -1 : 1;
    return 0;
}

// Walks the type's directory list from its cursor to (set, first). Not found: *stop names the
// record the walk ended on (0 when none could be read).
bool LdbFindDir(int32_t type, uint32_t set, uint32_t first, int64_t* block, int64_t* stop)
{
    *block = 0;
    *stop = 0;
    int64_t cur = LdbCursor(type);
    if (cur == 0) return false;
    int32_t direction = 0;
    for (int64_t steps = 0; steps <= g_ldb.blocks; ++steps) {
        DbDirRecord r;
        if (!LdbReadDir(cur, &r)) return false;
        // The cursor follows the walk, so even a read moves it, and the next search for a nearby
        // page starts close by.
        LdbSetCursor(type, static_cast<uint32_t>(cur));
        *stop = cur;
        const int32_t c = LdbCompare(r.set, r.firstId, set, first);
        if (c == 0) {
            *block = cur;
            return true;
        }
        const int32_t want = c < 0 ? 1 : -1;
        // A change of direction means that the key would lie between the last two records. With
        // (1, 1) and (1, 41) listed and the cursor on the second, a search for (1, 21) goes back
        // to (1, 1), wants to go forward again and ends there.
        if (direction != 0 && want != direction) return false;
        direction = want;
        const uint32_t link = want > 0 ? r.next : r.prev;
        if (link == 0 || !LdbIsPageBlock(link)) return false;
        cur = link;
    }
    return false;  // longer than the file: a cycle
}

// IDs start at 1, so with 20 records a page the pages begin at 1, 21 and 41: ID 50 gives 50 - 49 %
// 20 = 41.
uint32_t LdbFirstOf(int32_t type, int64_t id)
{
    const int64_t p = Db_RecordsPerPage(type);
    return static_cast<uint32_t>(id - ((id - 1) % p));
}

// A data page that agrees with what led to it: its own block, type, set and first ID, and a use
// bitmap whose bits lie within the page's slots and match its used count.
bool LdbPageAgrees(const uint8_t* page, int64_t b, int32_t type, uint32_t set, uint32_t first)
{
    DbPageHeader ph;
    std::memcpy(&ph, page, sizeof ph);
    if (ph.block != b || ph.type != type || ph.set != set || ph.firstId != first) return false;
    const int32_t p = Db_RecordsPerPage(type);
    int32_t bits = 0;
    for (int32_t w = 0; w < 32; ++w) {
        const uint32_t word = ph.bits[w];
        const int32_t from = w * 16;  // slot of the word's top bit
        if (from + 16 > p) {
            // With 20 slots, word 1 starts at slot 16 and has 4 slots inside the page, so the mask
            // is 0xFFFF >> 4 = 0x0FFF and none of those bits may be set.
            const int32_t valid = p > from ? p - from : 0;  // slots of this word inside the page
            const uint32_t outside = valid >= 16 ? 0u : (0xFFFFu >> valid);
            if ((word & outside) != 0) return false;
        }
        bits += __builtin_popcount(word);
    }
    // A page in use holds at least one record, because a delete that takes the last one frees the
    // page.
    return bits == ph.used && bits >= 1;
}

// The page of (type, set, id) in the cache, with the record's slot; nullptr when missing.
uint8_t* LdbLocatePage(int32_t type, int32_t set, int64_t id, int32_t* slot, int64_t* block)
{
    if (g_ldb.fd < 0 || type < 3 || type >= DB_MAX_TYPES || g_ldb.sizes[type] == 0) return nullptr;
    if (set < 1 || set > DB_MAX_ID || id < 1 || id > DB_MAX_ID) return nullptr;
    const int32_t p = Db_RecordsPerPage(type);
    *slot = static_cast<int32_t>((id - 1) % p);
    const uint32_t first = static_cast<uint32_t>(id - *slot);
    LdbLastPage& last = g_ldb.last[type];
    if (last.block != 0 && last.set == static_cast<uint32_t>(set) && last.firstId == first) {
        // The page checked when it became the last one, while its group still holds it.
        LdbGroup& g = g_ldb.groups[static_cast<size_t>(last.group)];
        // The same index with the same first block means that the group was not evicted, so the
        // page is not checked again. The age is still raised, or a page in constant use would look
        // old to LdbTakeGroup.
        if (g.start == last.groupStart) {
            g.age = ++g_ldb.age;
            *block = last.block;
            return g.mem.data() + (last.block - g.start) * DB_PAGE_SIZE;
        }
        // The group was evicted, but the block number is still known: the page is loaded without a
        // walk through the directory and checked anew.
        uint8_t* page = LdbLoadBlock(last.block, true);
        if (page != nullptr && LdbPageAgrees(page, last.block, type, set, first)) {
            LdbRememberLast(type, last.block, static_cast<uint32_t>(set), first);
            *block = last.block;
            return page;
        }
    }
    int64_t b, stop;
    if (!LdbFindDir(type, set, first, &b, &stop)) return nullptr;
    uint8_t* page = LdbLoadBlock(b, true);
    if (page == nullptr || !LdbPageAgrees(page, b, type, set, first)) return nullptr;
    LdbRememberLast(type, b, static_cast<uint32_t>(set), first);
    *block = b;
    return page;
}

// Slots run from the top bit of each 16-bit word: slot 18 is in word 1, at byte 22 of the page,
// with the mask 0x8000 >> 2 = 0x2000.
bool LdbTestBit(const uint8_t* page, int32_t slot)
{
    uint16_t w;
    std::memcpy(&w, page + 20 + 2 * (slot / 16), 2);
    return (w & (0x8000u >> (slot % 16))) != 0;
}
void LdbSetBit(uint8_t* page, int32_t slot, bool on)
{
    uint16_t w;
    std::memcpy(&w, page + 20 + 2 * (slot / 16), 2);
    if (on) w = static_cast<uint16_t>(w | (0x8000u >> (slot % 16)));
    else w = static_cast<uint16_t>(w & ~(0x8000u >> (slot % 16)));
    std::memcpy(page + 20 + 2 * (slot / 16), &w, 2);
}
uint16_t LdbUsed(const uint8_t* page)
{
    uint16_t u;
    std::memcpy(&u, page + 18, 2);
    return u;
}
void LdbSetUsed(uint8_t* page, uint16_t u) { std::memcpy(page + 18, &u, 2); }

// Links block b into the type's sorted list beside the record where the search stopped: in front
// of it when that record is greater, else behind it. If the search for (1, 21) stopped at (1, 1),
// b goes behind it, and the former next page (1, 41) gets b as its prev. A key that is already
// listed is refused.
bool LdbInsertDir(int64_t b, int32_t type, uint32_t set, uint32_t first)
{
    DbDirRecord mine{set, first, 0, 0};
    DbDirRecord probe;
    // Makes the directory page of b when it has none yet, before a neighbour is linked to b.
    if (!LdbReadDir(b, &probe, true)) return false;
    if (LdbCursor(type) != 0) {
        int64_t found, rb;
        if (LdbFindDir(type, set, first, &found, &rb)) return false;
        DbDirRecord r;
        if (rb == 0 || !LdbReadDir(rb, &r)) return false;
        if (LdbCompare(r.set, r.firstId, set, first) > 0) {
            mine.prev = r.prev;
            mine.next = static_cast<uint32_t>(rb);
            r.prev = static_cast<uint32_t>(b);
            if (!LdbWriteDir(rb, r)) return false;
            DbDirRecord before;
            if (mine.prev != 0 && LdbReadDir(mine.prev, &before)) {
                before.next = static_cast<uint32_t>(b);
                LdbWriteDir(mine.prev, before);
            }
        } else {
            mine.next = r.next;
            mine.prev = static_cast<uint32_t>(rb);
            r.next = static_cast<uint32_t>(b);
            if (!LdbWriteDir(rb, r)) return false;
            DbDirRecord after;
            if (mine.next != 0 && LdbReadDir(mine.next, &after)) {
                after.prev = static_cast<uint32_t>(b);
                LdbWriteDir(mine.next, after);
            }
        }
    }
    if (!LdbWriteDir(b, mine)) return false;
    LdbSetCursor(type, static_cast<uint32_t>(b));
    return true;
}

// Takes a page out of its type's list and, unless that is the free list itself, puts its block
// into the free list. Free pages have set 1 and their block number as key, so that list is sorted
// by block.
bool LdbUnlinkDir(int32_t type, uint32_t set, uint32_t first)
{
    int64_t b, stop;
    if (!LdbFindDir(type, set, first, &b, &stop)) return false;
    DbDirRecord r;
    if (!LdbReadDir(b, &r)) return false;
    // This overwrites the directory record of b with its links in the free list, which is why the
    // old links were copied to r first.
    if (type != DB_TYPE_FREE && !LdbInsertDir(b, DB_TYPE_FREE, 1, static_cast<uint32_t>(b))) return false;
    // The cursor must not stay on b, which leaves the list. It ends on the next page, else on the
    // previous one, else on 0 for an empty list.
    LdbSetCursor(type, 0);
    DbDirRecord n;
    if (r.prev != 0 && LdbReadDir(r.prev, &n)) {
        n.next = r.next;
        LdbWriteDir(r.prev, n);
        LdbSetCursor(type, r.prev);
    }
    if (r.next != 0 && LdbReadDir(r.next, &n)) {
        n.prev = r.prev;
        LdbWriteDir(r.next, n);
        LdbSetCursor(type, r.next);
    }
    return true;
}

bool LdbAppendBlank()
{
    static const uint8_t blank[DB_PAGE_SIZE] = {};
    const int64_t b = g_ldb.blocks;
    // The file grows at once and not at the next flush, so a full disk is met before a directory
    // record names the block.
    if (pwrite(g_ldb.fd, blank, sizeof blank, b * DB_PAGE_SIZE) != static_cast<ssize_t>(sizeof blank)) return false;
    g_ldb.blocks = b + 1;
    const int64_t gn = (b - g_ldb.v->headerBlocks) / DB_GROUP_BLOCKS;
    // If the group is already cached, its memory for this block is zero like the block in the
    // file. Raising count lets a strict load find it.
    if (gn < static_cast<int64_t>(g_ldb.groupOf.size()) && g_ldb.groupOf[gn] >= 0) {
        LdbGroup& g = g_ldb.groups[g_ldb.groupOf[gn]];
        if (b - g.start >= g.count) g.count = static_cast<int32_t>(b - g.start + 1);
    }
    return true;
}

// A block for a new page: the free list's first choice, else a new block at the end (after the
// directory page that opens a run of 122).
int64_t LdbAllocPage(bool* reused)
{
    const uint32_t freeBlock = LdbCursor(DB_TYPE_FREE);
    if (freeBlock != 0) {
        *reused = true;
        // The block under the cursor is taken. It has to leave the free list before LdbInsertDir
        // writes its new links over the old ones.
        if (!LdbIsPageBlock(freeBlock) || !LdbUnlinkDir(DB_TYPE_FREE, 1, freeBlock)) return -1;
        return freeBlock;
    }
    *reused = false;
    // A file that ends where a directory block is due gets that block first: with a stride of 122,
    // a file of h + 122 blocks grows by two and the new page is block h + 123.
    if (Db_IsDirBlock(g_ldb.v, g_ldb.blocks) && !LdbAppendBlank()) return -1;
    if (!LdbAppendBlank()) return -1;
    return g_ldb.blocks - 1;
}

uint8_t* LdbLocateOrCreatePage(int32_t type, int32_t set, int64_t id, int32_t* slot, int64_t* block)
{
    if (uint8_t* page = LdbLocatePage(type, set, id, slot, block)) {
        // The stamp alone does not mark the group as changed; Db_AccessOldRecord does so once it
        // has copied the record.
        LdbStamp(page);
        return page;
    }
    if (g_ldb.fd < 0 || type < 3 || type >= g_ldb.v->typeCount || g_ldb.sizes[type] == 0) return nullptr;
    if (set < 1 || set > DB_MAX_ID || id < 1 || id > DB_MAX_ID) return nullptr;
    const uint32_t first = LdbFirstOf(type, id);
    *slot = static_cast<int32_t>(id - first);
    bool reused = false;
    const int64_t b = LdbAllocPage(&reused);
    // Db_FatalWriteError ends the program, so the lines below run only with a block that is
    // allocated and listed.
    if (b < 0 || !LdbInsertDir(b, type, static_cast<uint32_t>(set), first)) Db_FatalWriteError();
    uint8_t* page = LdbLoadBlock(b, false);
    if (page == nullptr) Db_FatalWriteError();
    std::memset(page, 0, DB_PAGE_SIZE);
    DbPageHeader ph{};
    std::memcpy(&ph.stamp, g_ldb.header + g_ldb.v->offStamp, 4);
    ph.set = static_cast<uint32_t>(set);
    ph.firstId = first;
    ph.block = static_cast<uint32_t>(b);
    ph.type = static_cast<uint8_t>(type);
    std::memcpy(page, &ph, sizeof ph);
    LdbMarkChanged(b);
    // The page has no record yet, and LdbPageAgrees would refuse it. The caller therefore sets its
    // first bit before anything else can evict the page.
    LdbRememberLast(type, b, static_cast<uint32_t>(set), first);
    *block = b;
    return page;
}

// Frees the page at block b (its last record was deleted): a free page in the free list.
bool LdbRemovePage(int32_t type, int32_t set, uint32_t first, uint8_t* page, int64_t b)
{
    // The changes to the page come before LdbUnlinkDir, which loads directory pages and may evict
    // the group behind this pointer.
    std::memset(page, 0, DB_PAGE_SIZE);
    LdbStamp(page);
    LdbPut32(page + 12, static_cast<uint32_t>(b));
    page[16] = DB_TYPE_FREE;
    LdbMarkChanged(b);
    // Forgotten before the block can serve another page, since LdbLocatePage takes a remembered
    // page in a cached group without a check.
    g_ldb.last[type] = LdbLastPage{};
    return LdbUnlinkDir(type, static_cast<uint32_t>(set), first);
}

// First ID of the next (previous) page of the set after the page of id, or none.
int64_t LdbNextPageId(int32_t type, int32_t set, int64_t id, bool up)
{
    const int64_t none = up ? DB_NONE_UP : 0;
    if (id < 1 || id > DB_MAX_ID) return none;
    const uint32_t first = LdbFirstOf(type, id);
    int64_t b, stop;
    DbDirRecord r, n;
    if (LdbFindDir(type, static_cast<uint32_t>(set), first, &b, &stop)) {
        if (!LdbReadDir(b, &r)) return none;
        const uint32_t link = up ? r.next : r.prev;
        if (link == 0 || !LdbReadDir(link, &n) || n.set != static_cast<uint32_t>(set)) return none;
        return n.firstId;
    }
    if (stop == 0 || !LdbReadDir(stop, &r)) return none;
    // The page of id is not listed, and the walk ended on one side of its place. If that is the
    // wanted side, the record is the answer, else its neighbour is. With 20 records a page, pages
    // 1 and 41 and ID 25 going up, a stop at 41 is taken directly and a stop at 1 leads on to 41.
    const bool above = LdbCompare(r.set, r.firstId, static_cast<uint32_t>(set), first) > 0;
    if (up == above) n = r;
    else {
        const uint32_t link = up ? r.next : r.prev;
        if (link == 0 || !LdbReadDir(link, &n)) return none;
    }
    return n.set == static_cast<uint32_t>(set) ? static_cast<int64_t>(n.firstId) : none;
}

int64_t LdbNextSetId(int32_t type, int64_t set, bool up)
{
    const int64_t none = up ? DB_NONE_UP : 0;
    if (set < 0 || set > DB_MAX_ID + 1) return none;
    // Going up, the key is the last page the set could have, going down the first, so the
    // neighbour on the wanted side belongs to another set.
    const uint32_t first = up ? LdbFirstOf(type, DB_MAX_ID) : 1;
    int64_t b, stop;
    DbDirRecord r, n;
    if (LdbFindDir(type, static_cast<uint32_t>(set), first, &b, &stop)) {
        if (!LdbReadDir(b, &r)) return none;
        const uint32_t link = up ? r.next : r.prev;
        if (link == 0 || !LdbReadDir(link, &n)) return none;
        return n.set;
    }
    if (stop == 0 || !LdbReadDir(stop, &r)) return none;
    const bool above = LdbCompare(r.set, r.firstId, static_cast<uint32_t>(set), first) > 0;
    if (up == above) return r.set;
    const uint32_t link = up ? r.next : r.prev;
    if (link == 0 || !LdbReadDir(link, &n)) return none;
    return n.set;
}

// Whether the candidate qualifies: 1 yes, 0 no, -1 its page is missing.
int32_t LdbProbe(int32_t free, int32_t type, int32_t set, int64_t id)
{
    int32_t slot;
    int64_t b;
    const uint8_t* page = LdbLocatePage(type, set, id, &slot, &b);
    if (page == nullptr) return -1;
    // With free 0 a record in use qualifies, with another value an unused slot.
    return LdbTestBit(page, slot) == (free == 0) ? 1 : 0;
}

}  // namespace

bool Db_IsDirBlock(const DbVersion* v, int64_t block)
{
    return block >= v->headerBlocks && (block - v->headerBlocks) % DB_DIR_STRIDE == 0;
}

// The block behind a directory block has record 0 in it. With a stride of 122, block h + 5 is
// record 4 of block h, and block h + 123 is record 0 of block h + 122. A directory block has no
// record of its own, so callers exclude it first.
void Db_DirPlace(const DbVersion* v, int64_t block, int64_t* dirBlock, int32_t* record)
{
    const int64_t k = (block - v->headerBlocks - 1) % DB_DIR_STRIDE;
    *record = static_cast<int32_t>(k);
    *dirBlock = block - k - 1;
}

int64_t Db_GroupStart(const DbVersion* v, int64_t block)
{
    return block - ((block - v->headerBlocks) % DB_GROUP_BLOCKS);
}

int32_t Db_RecordSize(int32_t type) { return type >= 0 && type < DB_MAX_TYPES ? g_ldb.sizes[type] : 0; }

// A type without a size gives 1, so that callers can divide by the result. The limit of 511 keeps
// the slots within the 512 bits of the use bitmap.
int32_t Db_RecordsPerPage(int32_t type)
{
    const int32_t r = Db_RecordSize(type);
    if (r <= 0) return 1;
    const int32_t p = (DB_PAGE_SIZE - DB_PAGE_DATA) / r;
    return p > 511 ? 511 : (p < 1 ? 1 : p);
}

// A size that does not fit the data part of a page is ignored and the former one stays. The size
// decides slots and first IDs, so it has to equal the one the file's pages were made with.
void Db_SetRecordSize(int32_t type, int32_t size)
{
    if (type >= 0 && type < DB_MAX_TYPES && size >= 1 && size <= DB_PAGE_SIZE - DB_PAGE_DATA) {
        g_ldb.sizes[type] = static_cast<uint16_t>(size);
    }
}

void Db_SetTracking(bool statistics, bool changeLog)
{
    g_ldb.statistics = statistics;
    g_ldb.changeLog = changeLog;
    g_ldb.changeCounter = 0;
}
int32_t Db_ChangeCounter() { return g_ldb.changeCounter; }

// Lowering the maximum releases no group that exists already; LdbTakeGroup then adds no more and
// reuses the oldest.
void Db_SetCacheMax(int32_t groups)
{
    g_ldb.maxGroups = groups < 4 ? 4 : (groups > DB_CACHE_MAX ? DB_CACHE_MAX : groups);
}
int32_t Db_CacheGroupsUsed() { return static_cast<int32_t>(g_ldb.groups.size()); }

bool Db_IsOpen() { return g_ldb.fd >= 0; }
const DbVersion* Db_CurrentVersion() { return g_ldb.v; }
uint8_t* Db_Header() { return g_ldb.header; }
int64_t Db_FileBlocks() { return g_ldb.blocks; }

bool Db_OpenFile(const DbVersion* v, const char* path)
{
    if (g_ldb.fd >= 0 || v == nullptr || v->headerBytes > LDB_MAX_HEADER) return false;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_OPEN, path, std::strerror(errno));
        return false;
    }
    // The lock is advisory and lasts until the descriptor is closed. A second program that asks
    // for it is refused at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_IN_USE, path);
        return false;
    }
    struct stat st {};
    std::memset(g_ldb.header, 0, sizeof g_ldb.header);
    const ssize_t n = fstat(fd, &st) == 0 ? pread(fd, g_ldb.header, static_cast<size_t>(v->headerBytes), 0) : -1;
    if (n != v->headerBytes) {
        close(fd);
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_READ,
                  n < 0 ? std::strerror(errno) : "the file ends inside its header");
        return false;
    }
    g_ldb.v = v;
    g_ldb.fd = fd;
    // Bytes after the last whole page are not counted as a block.
    g_ldb.blocks = st.st_size / DB_PAGE_SIZE;
    g_ldb.groups.clear();
    g_ldb.groupOf.clear();
    g_ldb.age = 0;
    // The entries hold indexes into the groups that were just cleared.
    for (LdbLastPage& l : g_ldb.last) l = LdbLastPage{};
    g_ldb.sizes[DB_TYPE_DIR] = 16;
    try {
        // Reserves the group entries only; the memory for the blocks is allocated when
        // LdbTakeGroup adds a group.
        g_ldb.groups.reserve(static_cast<size_t>(g_ldb.maxGroups));
    } catch (...) {
        close(fd);
        g_ldb.fd = -1;
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_NO_MEMORY);
        return false;
    }
    Msg_Print(MSGF_HILITE, LDB_MSG_CACHE, DB_CACHE_START, DB_GROUP_BLOCKS, DB_PAGE_SIZE);
    return true;
}

// Counts cursors and directory links that name a block at or behind the end: in a file of 200
// blocks, a link to 200 counts and one to 199 does not. Blocks whose directory page cannot be read
// are passed over.
int64_t Db_LinksPastEnd()
{
    if (g_ldb.fd < 0) return 0;
    const int64_t end = g_ldb.blocks;
    int64_t past = 0;
    for (int32_t t = 0; t < g_ldb.v->typeCount; ++t)
        if (LdbCursor(t) >= end) ++past;
    for (int64_t b = g_ldb.v->headerBlocks + 1; b < end; ++b) {
        DbDirRecord r;
        if (Db_IsDirBlock(g_ldb.v, b) || !LdbReadDir(b, &r)) continue;
        past += (r.next >= end ? 1 : 0) + (r.prev >= end ? 1 : 0);
    }
    return past;
}

// Counts listed pages whose header does not agree with their directory record; a list that cannot
// be walked counts once as a whole. The cursors stay where they are, as Db_ListPages does not move
// them.
int64_t Db_PagesAstray()
{
    if (g_ldb.fd < 0) return 0;
    int64_t astray = 0;
    std::vector<uint32_t> blocks;
    for (int32_t t = DB_TYPE_FREE; t < g_ldb.v->typeCount; ++t) {
        if (t == DB_TYPE_DIR || LdbCursor(t) == 0) continue;
        const int32_t n = Db_ListPages(t, nullptr, 0);
        if (n < 0) {  // the list breaks off: a directory page that is not one, or a loop
            ++astray;
            continue;
        }
        blocks.assign(static_cast<size_t>(n), 0);
        if (Db_ListPages(t, blocks.data(), n) != n) {
            ++astray;
            continue;
        }
        for (const uint32_t b : blocks) {
            DbDirRecord r;
            const uint8_t* page = LdbReadDir(b, &r) ? LdbLoadBlock(b, true) : nullptr;
            bool agrees = page != nullptr;
            // A free page has no records, and without a record size the slots are unknown, so only
            // block and type are compared.
            if (agrees && (t == DB_TYPE_FREE || g_ldb.sizes[t] == 0)) {
                DbPageHeader ph;
                std::memcpy(&ph, page, sizeof ph);
                agrees = ph.block == b && ph.type == t;
            } else if (agrees) {
                agrees = LdbPageAgrees(page, b, t, r.set, r.firstId);
            }
            if (!agrees) ++astray;
        }
    }
    return astray;
}

bool Db_FlushCache()
{
    if (g_ldb.fd < 0) return true;
    bool ok = true;
    // LdbWriteGroup stands in front of ok, so one failed group does not keep the others from being
    // written.
    for (LdbGroup& g : g_ldb.groups) ok = LdbWriteGroup(g) && ok;
    // The header is written on each flush, since cursors and statistics change in it without a
    // mark.
    if (pwrite(g_ldb.fd, g_ldb.header, static_cast<size_t>(g_ldb.v->headerBytes), 0) != g_ldb.v->headerBytes) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LDB_MSG_WRITE, std::strerror(errno));
        ok = false;
    }
    return ok;
}

// Without flush, the changes still in the cache and the header are dropped, but groups evicted
// earlier are already in the file. The file is closed even when the flush failed; only the result
// tells. Closing also releases the lock.
bool Db_CloseFile(bool flush)
{
    if (g_ldb.fd < 0) return true;
    const bool ok = !flush || Db_FlushCache();
    close(g_ldb.fd);
    g_ldb.fd = -1;
    g_ldb.groups.clear();
    g_ldb.groupOf.clear();
    return ok;
}

void Db_SetFatalHook(void (*hook)()) { g_ldb.fatal = hook; }

// Writes what can still be written, then runs the hook with the file already closed. It does not
// return to its caller, and code after a call relies on that.
void Db_FatalWriteError()
{
    Db_CloseFile(true);
    if (g_ldb.fatal != nullptr) g_ldb.fatal();
    std::exit(1);
}

// Reads, writes or deletes one record. With a mode other than 0, a read or write first replaces
// *id by the answer of Db_NextId, so the caller learns the ID used; an answer out of range makes
// the call fail. A delete takes *id as given. A length outside 1 to the record size means the
// whole record.
bool Db_AccessOldRecord(int32_t op, int32_t type, int32_t mode, int32_t set, int32_t* id, void* buf, int32_t length)
{
    if (g_ldb.fd < 0 || type < 2 || type >= DB_MAX_TYPES || g_ldb.sizes[type] == 0) return false;
    const int32_t r = g_ldb.sizes[type];
    const int32_t n = length > 0 && length <= r ? length : r;
    int32_t slot;
    int64_t b;
    if (op == DB_OP_READ) {
        if (mode != 0) *id = Db_NextId(0, type, mode, set, *id, 1);
        if (*id < 1 || *id > DB_MAX_ID) return false;
        const uint8_t* page = LdbLocatePage(type, set, *id, &slot, &b);
        if (page == nullptr || !LdbTestBit(page, slot)) return false;
        std::memcpy(buf, page + DB_PAGE_DATA + static_cast<size_t>(slot) * r, static_cast<size_t>(n));
        return true;
    }
    if (op == DB_OP_WRITE) {
        if (mode != 0) *id = Db_NextId(1, type, mode, set, *id, 1);
        if (*id < 1 || *id > DB_MAX_ID) return false;
        uint8_t* page = LdbLocateOrCreatePage(type, set, *id, &slot, &b);
        if (page == nullptr) return false;
        // A length below the record size leaves the rest of the slot as it was. That can be bytes
        // of a deleted record, as a delete clears only the bit while the page holds other records.
        std::memcpy(page + DB_PAGE_DATA + static_cast<size_t>(slot) * r, buf, static_cast<size_t>(n));
        LdbMarkChanged(b);
        const bool existed = LdbTestBit(page, slot);
        // Bit and count are brought in line before the searches below, which may evict this page
        // and have LdbPageAgrees compare the two on the way back.
        if (!existed) {
            LdbSetBit(page, slot, true);
            LdbSetUsed(page, static_cast<uint16_t>(LdbUsed(page) + 1));
        }
        const DbVersion* v = g_ldb.v;
        // The statistics of the header cover set 1 only.
        if (set == 1) {
            if (!existed) {
                if (int32_t* c = LdbStat(v->offCount, type)) ++*c;
            }
            if (g_ldb.statistics && type >= 3 && type <= v->statsLast) {
                int32_t* high = LdbStat(v->offHigh, type);
                int32_t* low = LdbStat(v->offLow, type);
                int32_t* next = LdbStat(v->offNextFree, type);
                const int32_t stepv = *LdbStat(v->offStep, type);
                if (*id > *high) *high = *id;
                if (*id < *low) *low = *id;
                // The search for the next free ID goes up from the new ID by the type's step. If
                // nothing is left above, it starts over at the bottom, at 3 for type 9, whose IDs
                // 0 to 2 count as existing in Db_RecordExists.
                if (!existed && *id < DB_MAX_ID) *next = Db_NextId(1, type, 1, set, *id, stepv);
                if (*id >= DB_MAX_ID || *next > DB_MAX_ID) *next = Db_NextId(1, type, 3, set, type == 9 ? 3 : 1, 1);
                else if (*id < 1 || *next < 1) *next = Db_NextId(1, type, 4, set, DB_MAX_ID, 1);
            }
        }
        if (g_ldb.changeLog && v->logged(type)) {
            uint8_t entry[16] = {};
            std::memcpy(entry, &type, 4);
            std::memcpy(entry + 4, &set, 4);
            std::memcpy(entry + 8, id, 4);
            entry[12] = existed ? 1 : 0;
            // The counter is the ID of the log record. The version's logged() has to refuse the
            // log's own type, or this call would log itself without end.
            int32_t counter = ++g_ldb.changeCounter;
            Db_AccessOldRecord(DB_OP_WRITE, v->changeLogType, 0, 1, &counter, entry, 16);
        }
        return true;
    }
    if (op == DB_OP_DELETE) {
        uint8_t* page = LdbLocatePage(type, set, *id, &slot, &b);
        if (page == nullptr) return false;
        // A record that is already gone counts as deleted while its page exists; a missing page is
        // a failure.
        if (!LdbTestBit(page, slot)) return true;
        LdbStamp(page);
        LdbSetBit(page, slot, false);
        LdbMarkChanged(b);
        const uint16_t used = static_cast<uint16_t>(LdbUsed(page) - 1);
        LdbSetUsed(page, used);
        // The page pointer must not be used after this, and the searches below go through the
        // directory without the freed page.
        if (used == 0) LdbRemovePage(type, set, static_cast<uint32_t>(*id - slot), page, b);
        const DbVersion* v = g_ldb.v;
        if (set == 1 && type >= 3 && type <= v->statsLast) {
            if (int32_t* c = LdbStat(v->offCount, type)) --*c;
            if (g_ldb.statistics) {
                int32_t* high = LdbStat(v->offHigh, type);
                int32_t* low = LdbStat(v->offLow, type);
                int32_t* active = LdbStat(v->offActive, type);
                // The bit is already cleared, so the searches find the neighbours of the deleted
                // ID. In an emptied set high becomes 0 and low DB_NONE_UP, which the next new
                // record replaces.
                if (*id >= *high) *high = Db_NextId(0, type, 2, set, *id, 1);
                if (*id <= *low) *low = Db_NextId(0, type, 1, set, *id, 1);
                if (*id == *active) {
                    // The active record moves to the next lower ID, else to the next higher one,
                    // else to 0.
                    int32_t a = Db_NextId(0, type, 2, set, *id, 1);
                    if (a < 1) a = Db_NextId(0, type, 1, set, *id, 1);
                    *active = a > DB_MAX_ID ? 0 : a;
                }
            }
        }
        return true;
    }
    return false;
}

// Modes 1 and 2 search up and down from idIn without testing it; modes 3 and 4 test idIn too. The
// mode decides the sign of the step. With free 0 the search is for records, else for unused IDs.
// Finding nothing gives DB_NONE_UP going up and 0 going down.
int32_t Db_NextId(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t idIn, int32_t stepIn)
{
    int64_t id = idIn;
    int64_t step = stepIn == 0 ? 1 : stepIn;
    bool up;
    if (mode == 2 || mode == 4) {
        if (id > DB_MAX_ID) {
            id = DB_MAX_ID;
            if (mode == 2) mode = 4;
        }
        step = step < 0 ? step : -step;
        up = false;
    } else if (mode == 1 || mode == 3) {
        // A start below the range moves to ID 1, which has yet to be tested, so mode 1 becomes 3:
        // from idIn 0, the first ID tested is 1.
        if (id < 1) {
            id = 1;
            if (mode == 1) mode = 3;
        }
        step = step < 0 ? -step : step;
        up = true;
    } else {
        return DB_NONE_UP;
    }
    const int64_t none = up ? DB_NONE_UP : 0;
    const int64_t mag = step < 0 ? -step : step;
    if (g_ldb.fd < 0 || type < 2 || type >= DB_MAX_TYPES || g_ldb.sizes[type] == 0) return static_cast<int32_t>(none);
    // One more step would leave the range, so only the start can be the answer, and only in the
    // mode that includes it.
    if (up && id > DB_MAX_ID - step) {
        return mode == 3 && LdbProbe(free, type, set, id) == 1 ? static_cast<int32_t>(id) : static_cast<int32_t>(none);
    }
    if (!up && id <= mag) {
        return mode == 4 && LdbProbe(free, type, set, id) == 1 ? static_cast<int32_t>(id) : static_cast<int32_t>(none);
    }
    const int64_t p = Db_RecordsPerPage(type);
    // Set back by one step, because the loop steps before its first probe.
    int64_t cand = (mode == 3 || mode == 4) ? id - step : id;
    bool jumped = false;
    for (;;) {
        if (!jumped) cand += step;
        jumped = false;
        if (cand != 0) {
            const int32_t q = LdbProbe(free, type, set, cand);
            if (q == 1) return static_cast<int32_t>(cand);
            if (q < 0) {
                // On a missing page no ID is in use.
                if (free != 0) return static_cast<int32_t>(cand);
                const int64_t next = LdbNextPageId(type, set, cand, up);
                // A damaged directory entry may name first ID 0 going up (or the end going
                // down): nothing lies beyond it, else the walk would start over at ID 1.
                if (next == (up ? 0 : DB_NONE_UP)) return static_cast<int32_t>(none);
                if (next == 0 || next == DB_NONE_UP) {
                    cand = next;
                } else if (up) {
                    if (next <= cand) return DB_NONE_UP;  // a directory that goes backward
                    // Jumps to the first ID of the step sequence that is not below next: from 5 by
                    // 10 with next = 41, (35 / 10 + 1) * 10 = 40 leads to 45, past 15, 25 and 35.
                    cand += ((next - 1 - cand) / step + 1) * step;
                } else {
                    // next + p - 1 is the last ID of the page below; if that is not under cand,
                    // the directory goes the wrong way and the search ends.
                    if (next + p - 1 >= cand) return 0;
                    // The same jump downward, to the page's last ID or below: from 50 by 10 with
                    // next = 1 and 20 records a page, (29 / 10 + 1) * 10 = 30 leads to 20.
                    cand += ((cand - (next + p)) / mag + 1) * step;
                }
                // cand now stands on an ID not yet tested, so the next round must not step first.
                jumped = true;
            }
        }
        if (up && cand >= DB_NONE_UP - step) break;
        if (!up && cand <= mag) break;
    }
    if (jumped && p == 1 && ((!up && cand == 1) || (up && cand == DB_NONE_UP - 1))) return static_cast<int32_t>(cand);
    return static_cast<int32_t>(none);
}

int32_t Db_NextSet(int32_t free, int32_t type, int32_t mode, int32_t set)
{
    if (g_ldb.fd < 0 || type < 2 || type >= DB_MAX_TYPES) return mode == 2 || mode == 4 ? 0 : DB_NONE_UP;
    const bool up = mode == 1 || mode == 3;
    int64_t start = set;
    // LdbNextSetId leaves out the set it starts from, so modes 3 and 4 start one beside it to
    // include it.
    if (mode == 3) start = static_cast<int64_t>(set) - 1;
    else if (mode == 4) start = static_cast<int64_t>(set) + 1;
    if (free == 0) return static_cast<int32_t>(LdbNextSetId(type, start, up));
    int64_t s = start;
    // Follows the sets while they are consecutive: with sets 1, 2 and 4, mode 3 from set 1 starts
    // at 0, passes 1 and 2, meets 4 and gives 3.
    for (int64_t guard = 0; guard <= g_ldb.blocks; ++guard) {
        const int64_t n = LdbNextSetId(type, s, up);
        if (n != (up ? s + 1 : s - 1)) break;
        s = n;
    }
    return static_cast<int32_t>(up ? s + 1 : s - 1);
}

bool Db_RecordExists(int32_t type, int32_t set, int32_t id)
{
    if (type == 9 && id >= 0 && id <= 2) return true;
    if (id < 1 || id > DB_MAX_ID) return false;
    return LdbProbe(0, type, set, id) == 1;
}

bool Db_DeleteSet(int32_t type, int32_t set)
{
    // Each later search starts at the ID just deleted. That works even when its page was freed,
    // since LdbNextPageId finds the neighbours of a page that is not listed.
    int32_t id = Db_NextId(0, type, 3, set, 1, 1);
    for (int64_t guard = 0; id >= 1 && id <= DB_MAX_ID && guard <= static_cast<int64_t>(DB_MAX_ID); ++guard) {
        if (!Db_AccessOldRecord(DB_OP_DELETE, type, 0, set, &id, nullptr, 0)) return false;
        id = Db_NextId(0, type, 1, set, id, 1);
    }
    return true;
}

// Returns the number of pages in the list even when it exceeds maxBlocks, so a call with no array
// and 0 only counts them. An unreadable directory record or a loop gives -1.
int32_t Db_ListPages(int32_t type, uint32_t* blocks, int32_t maxBlocks)
{
    int64_t cur = LdbCursor(type);
    DbDirRecord r;
    // Back to the smallest member, then forward; both walks bounded by the file.
    for (int64_t steps = 0; cur != 0 && steps <= g_ldb.blocks; ++steps) {
        if (!LdbReadDir(cur, &r)) return -1;
        if (r.prev == 0) break;
        cur = r.prev;
    }
    int32_t n = 0;
    for (int64_t steps = 0; cur != 0 && steps <= g_ldb.blocks; ++steps) {
        if (!LdbReadDir(cur, &r)) return -1;
        if (n < maxBlocks) blocks[n] = static_cast<uint32_t>(cur);
        ++n;
        cur = r.next;
    }
    return cur == 0 ? n : -1;
}

bool Db_ReadDirRecord(uint32_t block, DbDirRecord* out) { return LdbReadDir(block, out); }

}  // namespace Legacy
