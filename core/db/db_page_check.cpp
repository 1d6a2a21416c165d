// The model file's own check: the page checks kept as pages go to "DBData", the check table at the
// end of "DBDir" written after the header block, and its verification at an open.
#include "core/db/db_page_check.h"

#include <cstring>
#include <vector>

#include "core/db/db_internal.h"
#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "platform/cfb/cfb.h"

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace {

constexpr uint32_t CRC32C_POLY = 0x82F63B78u;
constexpr int32_t CHECK_LANES = 4;
constexpr int32_t LANE_BYTES = DB_PAGE_SIZE / CHECK_LANES;
static_assert(LANE_BYTES % 8 == 0);

struct PageCheckCrcTable {
    uint32_t t[256];
    constexpr PageCheckCrcTable() : t{}
    {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ CRC32C_POLY : c >> 1;
            t[i] = c;
        }
    }
};
constexpr PageCheckCrcTable PAGE_CHECK_CRC_TABLE;

// The running CRC (without its final inversion) continued over n bytes, a byte at a time.
uint32_t PageCheck_CrcSoft(uint32_t c, const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; i++) c = PAGE_CHECK_CRC_TABLE.t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t PageCheck_CrcHard(uint32_t c, const uint8_t* p, size_t n)
{
    uint64_t c64 = c;
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t w;
        memcpy(&w, p, 8);
        c64 = _mm_crc32_u64(c64, w);
    }
    c = (uint32_t)c64;
    for (; n > 0; n--, p++) c = _mm_crc32_u8(c, *p);
    return c;
}

// The four lanes of a page run side by side: each instruction waits only on its own lane.
__attribute__((target("sse4.2"))) void PageCheck_LanesHard(const uint8_t* page, uint32_t* lanes)
{
    uint64_t c0 = 0xFFFFFFFFu, c1 = 0xFFFFFFFFu, c2 = 0xFFFFFFFFu, c3 = 0xFFFFFFFFu;
    const uint8_t* p = page;
    for (int32_t i = 0; i < LANE_BYTES; i += 8, p += 8) {
        uint64_t w0, w1, w2, w3;
        memcpy(&w0, p, 8);
        memcpy(&w1, p + LANE_BYTES, 8);
        memcpy(&w2, p + 2 * LANE_BYTES, 8);
        memcpy(&w3, p + 3 * LANE_BYTES, 8);
        c0 = _mm_crc32_u64(c0, w0);
        c1 = _mm_crc32_u64(c1, w1);
        c2 = _mm_crc32_u64(c2, w2);
        c3 = _mm_crc32_u64(c3, w3);
    }
    lanes[0] = ~(uint32_t)c0;
    lanes[1] = ~(uint32_t)c1;
    lanes[2] = ~(uint32_t)c2;
    lanes[3] = ~(uint32_t)c3;
}

bool PageCheck_HaveCrc()
{
    static const bool have = __builtin_cpu_supports("sse4.2");
    return have;
}
#else
bool PageCheck_HaveCrc() { return false; }
uint32_t PageCheck_CrcHard(uint32_t c, const uint8_t* p, size_t n) { return PageCheck_CrcSoft(c, p, n); }
void PageCheck_LanesHard(const uint8_t*, uint32_t*) {}
#endif

uint32_t PageCheck_Crc(uint32_t c, const uint8_t* p, size_t n)
{
    return PageCheck_HaveCrc() ? PageCheck_CrcHard(c, p, n) : PageCheck_CrcSoft(c, p, n);
}

// The checks of the data stream's pages as the file holds them, by page number.
struct PageCheckState {
    std::vector<uint32_t> check;
    std::vector<uint8_t> known;
    bool held = false;        // the open file held a check table
    uint32_t infoAtRead = 0;  // the header block's check as the open read it
    bool infoRead = false;
    bool directoryWritten = false;  // a save's directory written, its table not yet
    uint64_t directoryEnd = 0;
    uint32_t directoryCheck = 0;
    uint64_t tableAt = 0;  // where "DBDir" holds a table the file's pages still match (0: none)
    DbCheckTail head{};    // that table's head
};
PageCheckState g_pageChecks;

void PageCheck_Keep(int32_t page, uint32_t check)
{
    if (page < 0) return;
    if ((size_t)page >= g_pageChecks.check.size()) {
        g_pageChecks.check.resize((size_t)page + 1 + (size_t)page / 2, 0);
        g_pageChecks.known.resize(g_pageChecks.check.size(), 0);
    }
    g_pageChecks.check[(size_t)page] = check;
    g_pageChecks.known[(size_t)page] = 1;
}

void PageCheck_Forget(int32_t page)
{
    if (page >= 0 && (size_t)page < g_pageChecks.known.size()) g_pageChecks.known[(size_t)page] = 0;
}

uint32_t PageCheck_Zero()
{
    static const uint32_t zero = [] {
        std::vector<uint8_t> page(DB_PAGE_SIZE, 0);
        return Db_PageCheck(page.data());
    }();
    return zero;
}

// The pages a write of len bytes at offset covers: whole ones from the image, a part one forgotten.
void PageCheck_NoteWritten(uint64_t offset, const uint8_t* bytes, size_t len, const uint32_t* checks)
{
    uint64_t at = offset;
    size_t i = 0;
    while (i < len) {
        const int32_t page = (int32_t)(at / DB_PAGE_SIZE);
        const size_t into = (size_t)(at % DB_PAGE_SIZE);
        const size_t n = len - i < DB_PAGE_SIZE - into ? len - i : DB_PAGE_SIZE - into;
        if (into == 0 && n == (size_t)DB_PAGE_SIZE)
            PageCheck_Keep(page, checks ? checks[i / DB_PAGE_SIZE] : Db_PageCheck(bytes + i));
        else PageCheck_Forget(page);
        at += n;
        i += n;
    }
}

void PageCheck_NoteResized(uint64_t before, uint64_t after)
{
    const int32_t keep = (int32_t)(after / DB_PAGE_SIZE);
    if (after < before) {
        for (size_t p = (size_t)keep; p < g_pageChecks.known.size(); p++) g_pageChecks.known[p] = 0;
        if (after % DB_PAGE_SIZE) PageCheck_Forget(keep);
        return;
    }
    // Grown: the stream's new bytes are zeros; a page that held some of its bytes before is forgotten.
    int32_t first = (int32_t)((before + DB_PAGE_SIZE - 1) / DB_PAGE_SIZE);
    if (before % DB_PAGE_SIZE) PageCheck_Forget((int32_t)(before / DB_PAGE_SIZE));
    for (int32_t p = first; p < keep; p++) PageCheck_Keep(p, PageCheck_Zero());
    if (after % DB_PAGE_SIZE) PageCheck_Forget(keep);
}

void PageCheck_SayDamaged(const char* part)
{
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "The model file is damaged: its %s does not match the check it holds for it.",
                  part);
}

// Before the first write of the data stream since the file's table was read or written: the table
// is withdrawn in place (its head marked so, the stream's length and sectors left as they are, so
// that no sector of it can go to the data before the file's own tables say so), and the file holds
// no table in force until the next save writes one. A session that ends unsaved (killed, or a model
// worked on in its own file closed without saving) leaves pages changed and a table that checks
// nothing, which opens as a file without one.
int32_t PageCheck_DropTableBeforeWrite()
{
    if (g_pageChecks.tableAt == 0 || !g_db.sub) return CFB_OK;
    DbCheckTail head = g_pageChecks.head;
    head.withdrawn = DB_CHECK_WITHDRAWN;
    head.tailCheck = Db_Crc32c(0, &head, offsetof(DbCheckTail, tailCheck));
    CfbStream* dir = nullptr;
    int32_t rc = Db_OpenStream(true, g_db.sub, DB_STREAM_DIR, &dir);
    if (rc == CFB_OK) rc = Cfb_WriteStream(dir, g_pageChecks.tableAt, &head, sizeof head);
    if (dir) Cfb_CloseStream(dir);
    if (rc == CFB_OK) g_pageChecks.tableAt = 0;
    return rc;  // not withdrawn: no page may go to the file under a table it would then fail
}

enum PageCheckHead { PAGE_HEAD_NONE, PAGE_HEAD_TABLE, PAGE_HEAD_REMAINS };

// What "DBDir" (size bytes) holds at offset at: a table's head (its own check true), the remains of
// one (the stream cut within it, a mark short of a few bytes, or a head whose check is true of the
// mark in place of its own), or nothing of one.
PageCheckHead PageCheck_LookAt(CfbStream* dir, uint64_t size, uint64_t at, DbCheckTail* head)
{
    if (at >= size) return PAGE_HEAD_NONE;
    DbCheckTail t{};
    const size_t avail = size - at < sizeof t ? (size_t)(size - at) : sizeof t;
    size_t got = 0;
    if (Cfb_ReadStream(dir, at, &t, avail, &got) != CFB_OK || got != avail) return PAGE_HEAD_NONE;
    if (avail < sizeof t.mark) return memcmp(t.mark, DB_CHECK_MARK, avail) == 0 ? PAGE_HEAD_REMAINS : PAGE_HEAD_NONE;
    int32_t same = 0;
    for (size_t k = 0; k < sizeof t.mark; k++) same += t.mark[k] == DB_CHECK_MARK[k];
    if (avail < sizeof t) return same >= 5 ? PAGE_HEAD_REMAINS : PAGE_HEAD_NONE;
    if (same == (int32_t)sizeof t.mark && t.tailCheck == Db_Crc32c(0, &t, offsetof(DbCheckTail, tailCheck)) &&
        (t.withdrawn == 0 || t.withdrawn == DB_CHECK_WITHDRAWN)) {
        *head = t;
        return PAGE_HEAD_TABLE;
    }
    if (same >= 5) return PAGE_HEAD_REMAINS;
    DbCheckTail marked = t;
    memcpy(marked.mark, DB_CHECK_MARK, sizeof marked.mark);
    return t.tailCheck == Db_Crc32c(0, &marked, offsetof(DbCheckTail, tailCheck)) ? PAGE_HEAD_REMAINS : PAGE_HEAD_NONE;
}

}  // namespace

uint32_t Db_Crc32c(uint32_t crc, const void* bytes, size_t n)
{
    return ~PageCheck_Crc(~crc, (const uint8_t*)bytes, n);
}

uint32_t Db_PageCheck(const uint8_t* page)
{
    uint32_t lanes[CHECK_LANES];
    if (PageCheck_HaveCrc()) {
        PageCheck_LanesHard(page, lanes);
    } else {
        for (int32_t k = 0; k < CHECK_LANES; k++) lanes[k] = ~PageCheck_CrcSoft(0xFFFFFFFFu, page + k * LANE_BYTES, LANE_BYTES);
    }
    uint8_t words[sizeof lanes];
    for (int32_t k = 0; k < CHECK_LANES; k++)
        for (int32_t b = 0; b < 4; b++) words[4 * k + b] = (uint8_t)(lanes[k] >> (8 * b));
    return Db_Crc32c(0, words, sizeof words);
}

uint32_t Db_DirectoryCheck(const DbTypeEntry* types, const DbSetNode* sets, int32_t setCount, const DbPageNode* pages,
                           int32_t pageCount)
{
    DbTypeEntry table[DB_TYPE_TABLE_BYTES / sizeof(DbTypeEntry)];
    memcpy(table, types, sizeof table);
    for (DbTypeEntry& t : table) t.cacheBlock = t.cacheSlot = 0;
    uint32_t c = Db_Crc32c(0, table, sizeof table);
    c = Db_Crc32c(c, sets, (size_t)setCount * sizeof(DbSetNode));
    return Db_Crc32c(c, pages, (size_t)pageCount * sizeof(DbPageNode));
}

int32_t Db_WriteData(uint64_t offset, const void* bytes, size_t len)
{
    if (const int32_t dropped = PageCheck_DropTableBeforeWrite(); dropped != CFB_OK) return dropped;
    const int32_t rc = Cfb_WriteStream(g_db.data, offset, bytes, len);
    if (rc == CFB_OK) PageCheck_NoteWritten(offset, (const uint8_t*)bytes, len, nullptr);
    return rc;
}

int32_t Db_WriteDataBehind(uint64_t offset, uint8_t* ring, size_t len)
{
    // The buffer goes to the writer: its checks are taken while it is still ours.
    std::vector<uint32_t> checks(len / DB_PAGE_SIZE + 1);
    for (size_t i = 0; i + DB_PAGE_SIZE <= len; i += DB_PAGE_SIZE) checks[i / DB_PAGE_SIZE] = Db_PageCheck(ring + i);
    if (const int32_t dropped = PageCheck_DropTableBeforeWrite(); dropped != CFB_OK) {
        Cfb_GiveBackBehindBuffer(ring);
        return dropped;
    }
    const int32_t rc = Cfb_WriteStreamBehind(g_db.data, offset, ring, len);
    if (rc == CFB_OK) PageCheck_NoteWritten(offset, nullptr, len, checks.data());
    return rc;
}

int32_t Db_SetDataSize(uint64_t bytes)
{
    uint64_t before = 0;
    if (Cfb_GetStreamSize(g_db.data, &before) != CFB_OK) before = 0;
    if (const int32_t dropped = PageCheck_DropTableBeforeWrite(); dropped != CFB_OK) return dropped;
    const int32_t rc = Cfb_SetStreamSize(g_db.data, bytes);
    if (rc == CFB_OK) PageCheck_NoteResized(before, bytes);
    return rc;
}

int32_t Db_GrowDataZeroed(uint64_t bytes)
{
    uint64_t before = 0;
    if (Cfb_GetStreamSize(g_db.data, &before) != CFB_OK) before = 0;
    if (const int32_t dropped = PageCheck_DropTableBeforeWrite(); dropped != CFB_OK) return dropped;
    const int32_t rc = Cfb_GrowStreamZeroed(g_db.data, bytes);
    if (rc == CFB_OK) PageCheck_NoteResized(before, bytes);
    return rc;
}

bool Db_NotePageRead(int32_t page, const uint8_t* image)
{
    const uint32_t c = Db_PageCheck(image);
    if (g_pageChecks.held && page >= 0 && (size_t)page < g_pageChecks.known.size() && g_pageChecks.known[(size_t)page] &&
        g_pageChecks.check[(size_t)page] != c)
        return false;
    PageCheck_Keep(page, c);
    return true;
}

void Db_ForgetPageChecks() { g_pageChecks = PageCheckState{}; }

void Db_NoteInfoRead(const void* header, size_t bytes)
{
    g_pageChecks.infoAtRead = Db_Crc32c(0, header, bytes);
    g_pageChecks.infoRead = true;
}

bool Db_ReadPageChecks(CfbStream* dir, uint64_t at, uint32_t dirCheck, int32_t pages)
{
    g_pageChecks.held = false;
    uint64_t size = 0;
    if (Cfb_GetStreamSize(dir, &size) != CFB_OK || size <= at) return true;  // none: an older file
    // The table ends the stream: a directory of n page nodes from base and its table of n checks
    // take base + n * (node + 4) + head bytes, whatever the header counts.
    const uint64_t base = at - (uint64_t)pages * sizeof(DbPageNode);
    constexpr uint64_t PER_PAGE = sizeof(DbPageNode) + sizeof(uint32_t);
    DbCheckTail tail{};
    uint64_t tableAt = 0;
    PageCheckHead found = PAGE_HEAD_NONE;
    if (size >= base + sizeof tail && (size - base - sizeof tail) % PER_PAGE == 0) {
        tableAt = base + (size - base - sizeof tail) / PER_PAGE * sizeof(DbPageNode);
        found = PageCheck_LookAt(dir, size, tableAt, &tail);
    }
    if (found != PAGE_HEAD_TABLE && tableAt != at) {
        const PageCheckHead there = PageCheck_LookAt(dir, size, at, &tail);
        if (there == PAGE_HEAD_TABLE) tableAt = at;
        if (there != PAGE_HEAD_NONE) found = there;
    }
    if (found == PAGE_HEAD_NONE) return true;  // none: an older file (past its page nodes, what it left there)
    if (found == PAGE_HEAD_REMAINS || tail.pageCount < 0) {
        PageCheck_SayDamaged("table of page checks");
        return false;
    }
    if (tail.pageCount != pages || tableAt != at) {
        // The header counts other page nodes than the table that ends the directory.
        const bool headerChanged =
            tail.withdrawn == 0 && (!g_pageChecks.infoRead || tail.infoCheck != g_pageChecks.infoAtRead);
        PageCheck_SayDamaged(headerChanged ? "header" : "table of page checks");
        return false;
    }
    if (tail.withdrawn == DB_CHECK_WITHDRAWN) return true;  // pages were written after it: it checks nothing
    size_t got = 0;
    std::vector<uint32_t> checks((size_t)pages);
    const size_t want = checks.size() * sizeof(uint32_t);
    if (size < at + sizeof tail + want ||
        (want > 0 && (Cfb_ReadStream(dir, at + sizeof tail, checks.data(), want, &got) != CFB_OK || got != want)) ||
        tail.pageChecksCheck != Db_Crc32c(0, checks.data(), want)) {
        PageCheck_SayDamaged("table of page checks");
        return false;
    }
    if (!g_pageChecks.infoRead || tail.infoCheck != g_pageChecks.infoAtRead) {
        PageCheck_SayDamaged("header");
        return false;
    }
    if (tail.directoryCheck != dirCheck) {
        PageCheck_SayDamaged("directory");
        return false;
    }
    g_pageChecks.check = std::move(checks);
    g_pageChecks.known.assign(g_pageChecks.check.size(), 1);
    g_pageChecks.held = true;
    g_pageChecks.tableAt = at;
    g_pageChecks.head = tail;
    return true;
}

bool Db_SayPageNodesDamaged(CfbStream* dir, uint64_t base)
{
    uint64_t size = 0;
    constexpr uint64_t PER_PAGE = sizeof(DbPageNode) + sizeof(uint32_t);
    DbCheckTail tail{};
    if (Cfb_GetStreamSize(dir, &size) != CFB_OK || size < base + sizeof tail ||
        (size - base - sizeof tail) % PER_PAGE != 0 ||
        PageCheck_LookAt(dir, size, base + (size - base - sizeof tail) / PER_PAGE * sizeof(DbPageNode), &tail) !=
            PAGE_HEAD_TABLE)
        return false;
    const bool headerChanged =
        tail.withdrawn == 0 && (!g_pageChecks.infoRead || tail.infoCheck != g_pageChecks.infoAtRead);
    PageCheck_SayDamaged(headerChanged ? "header" : "table of page checks");
    return true;
}

void Db_NoteDirectoryWritten(uint64_t end, uint32_t dirCheck)
{
    g_pageChecks.directoryWritten = true;
    g_pageChecks.directoryEnd = end;
    g_pageChecks.tableAt = 0;  // the directory's write ended the stream with it
    g_pageChecks.directoryCheck = dirCheck;
}

bool Db_WritePageChecks(const void* header, size_t bytes)
{
    if (!g_pageChecks.directoryWritten) return true;
    g_pageChecks.directoryWritten = false;
    const int32_t pages = g_db.pageCount;
    std::vector<uint32_t> checks((size_t)pages);
    std::vector<uint8_t> image(DB_PAGE_SIZE);
    for (int32_t p = 0; p < pages; p++) {
        if ((size_t)p >= g_pageChecks.known.size() || !g_pageChecks.known[(size_t)p]) {
            // A page no write of this session reached and no open read (free at the open): read now.
            size_t got = 0;
            if (!g_db.data ||
                Cfb_ReadStream(g_db.data, (uint64_t)p * DB_PAGE_SIZE, image.data(), image.size(), &got) != CFB_OK) {
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_WRITE_FAILED, 4L);
                return false;
            }
            memset(image.data() + got, 0, image.size() - got);
            PageCheck_Keep(p, Db_PageCheck(image.data()));
        }
        checks[(size_t)p] = g_pageChecks.check[(size_t)p];
    }
    DbCheckTail tail{};
    memcpy(tail.mark, DB_CHECK_MARK, sizeof tail.mark);
    tail.pageCount = pages;
    tail.infoCheck = Db_Crc32c(0, header, bytes);
    tail.directoryCheck = g_pageChecks.directoryCheck;
    tail.pageChecksCheck = Db_Crc32c(0, checks.data(), checks.size() * sizeof(uint32_t));
    tail.tailCheck = Db_Crc32c(0, &tail, offsetof(DbCheckTail, tailCheck));
    CfbStream* dir = nullptr;
    int32_t rc = Db_OpenStream(true, g_db.sub, DB_STREAM_DIR, &dir);
    const uint64_t at = g_pageChecks.directoryEnd;
    if (rc == CFB_OK) rc = Cfb_WriteStream(dir, at, &tail, sizeof tail);
    if (rc == CFB_OK && pages > 0) rc = Cfb_WriteStream(dir, at + sizeof tail, checks.data(), checks.size() * sizeof(uint32_t));
    if (rc == CFB_OK) rc = Cfb_SetStreamSize(dir, at + sizeof tail + checks.size() * sizeof(uint32_t));
    if (dir) Cfb_CloseStream(dir);
    if (rc != CFB_OK) {
        Msg_Print(MSGF_ERROR, MSG_DIRECTORY_WRITE_FAILED, 4L);
        return false;
    }
    g_pageChecks.tableAt = at;
    g_pageChecks.head = tail;
    return true;
}
