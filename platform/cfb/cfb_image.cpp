// Compound files written in one pass. The layout is fixed before the first byte: header, the
// allocation table, its extension sectors, the directory, the mini table, the mini stream (every
// stream shorter than 4096 bytes), then each larger stream as one run of sectors. Table entries
// are computed from that layout as they are written; all memory is static. Sectors are 512 bytes,
// or 4096 when a stream is longer than 512-byte sectors allow (2 GB).
#include "platform/cfb/cfb_image.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cfb/cfb.h"
#include "platform/cfb/cfb_internal.h"

namespace {

constexpr uint32_t MAX_SECTOR = 4096;
constexpr uint32_t MINI = 64;
constexpr uint64_t CUTOFF = 4096;
constexpr uint32_t HEADER_FAT = 109;            // table sectors listed in the header
constexpr uint32_t ENTRY = 128;                 // directory entry bytes
constexpr uint64_t MAX_SECTORS = 0xFFFFFFFAull;       // sector numbers below the special ones
constexpr uint32_t END = 0xFFFFFFFEu, FREE = 0xFFFFFFFFu, FATSECT = 0xFFFFFFFDu, DIFSECT = 0xFFFFFFFCu;
constexpr uint32_t NONE = 0xFFFFFFFFu;
constexpr size_t CHUNK = 65536;

struct Run {
    uint32_t first;
    uint32_t count;
};

struct ImageState {
    int fd;
    bool failed;
    size_t used;
    uint32_t sector;  // 512 or 4096 bytes
    uint8_t out[CHUNK];   // bytes waiting for write(2)
    uint8_t fill[CHUNK];  // what a fill function hands over
    // layout
    uint32_t fat, difat;
    Run dir, miniFat, miniStream;
    Run big[CFB_IMAGE_MAX_STREAMS];
    Run mini[CFB_IMAGE_MAX_STREAMS];  // mini sectors of the short streams
    bool isMini[CFB_IMAGE_MAX_STREAMS];
    uint32_t miniTotal;
};
ImageState s_img;

void Flush()
{
    size_t done = 0;
    while (!s_img.failed && done < s_img.used) {
        ssize_t n = write(s_img.fd, s_img.out + done, s_img.used - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) s_img.failed = true;
        else done += (size_t)n;
    }
    s_img.used = 0;
}

void Put(const void* data, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (len > 0 && !s_img.failed) {
        size_t n = CHUNK - s_img.used < len ? CHUNK - s_img.used : len;
        std::memcpy(s_img.out + s_img.used, p, n);
        s_img.used += n;
        p += n;
        len -= n;
        if (s_img.used == CHUNK) Flush();
    }
}

void PutZeros(uint64_t len)
{
    static const uint8_t zeros[MAX_SECTOR] = {};
    while (len > 0) {
        size_t n = len < MAX_SECTOR ? (size_t)len : MAX_SECTOR;
        Put(zeros, n);
        len -= n;
    }
}

void Put32(uint32_t v)
{
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    Put(b, 4);
}

void Set16(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void Set32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}

uint32_t NextInRun(const Run& r, uint32_t s) { return s + 1 < r.first + r.count ? s + 1 : END; }

bool InRun(const Run& r, uint32_t s) { return r.count > 0 && s >= r.first && s < r.first + r.count; }

uint32_t FatEntry(uint32_t s, int32_t count)
{
    if (s < s_img.fat) return FATSECT;
    if (s < s_img.fat + s_img.difat) return DIFSECT;
    if (InRun(s_img.dir, s)) return NextInRun(s_img.dir, s);
    if (InRun(s_img.miniFat, s)) return NextInRun(s_img.miniFat, s);
    if (InRun(s_img.miniStream, s)) return NextInRun(s_img.miniStream, s);
    for (int32_t i = 0; i < count; i++)
        if (!s_img.isMini[i] && InRun(s_img.big[i], s)) return NextInRun(s_img.big[i], s);
    return FREE;
}

uint32_t MiniEntry(uint32_t m, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        if (s_img.isMini[i] && InRun(s_img.mini[i], m)) return NextInRun(s_img.mini[i], m);
    return FREE;
}

// Element names compare shorter first, then by upper-cased characters.
int CompareNames(const char* a, const char* b)
{
    size_t la = std::strlen(a), lb = std::strlen(b);
    if (la != lb) return la < lb ? -1 : 1;
    for (size_t i = 0; i < la; i++) {
        char ca = a[i] >= 'a' && a[i] <= 'z' ? (char)(a[i] - 32) : a[i];
        char cb = b[i] >= 'a' && b[i] <= 'z' ? (char)(b[i] - 32) : b[i];
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

bool NameOk(const char* name)
{
    if (name == nullptr) return false;
    size_t n = std::strlen(name);
    if (n < 1 || n > 31) return false;
    for (size_t i = 0; i < n; i++)
        if ((unsigned char)name[i] < 0x20 || (unsigned char)name[i] > 0x7E || std::strchr("/\\:!", name[i]) != nullptr)
            return false;
    return true;
}

struct TreeNode {
    uint32_t left, right;
    uint8_t color;  // 0 red, 1 black
};

// A balanced tree over order[lo..hi] (directory index = 2 + stream index): nodes on the deepest
// level are red when that level is not full, every other node black, so that every path has the
// same number of black nodes and no red node has a red child.
uint32_t BuildTree(const int32_t* order, int32_t lo, int32_t hi, int32_t depth, int32_t redDepth, TreeNode* nodes)
{
    if (lo > hi) return NONE;
    const int32_t mid = (lo + hi) / 2;
    TreeNode& n = nodes[order[mid]];
    n.left = BuildTree(order, lo, mid - 1, depth + 1, redDepth, nodes);
    n.right = BuildTree(order, mid + 1, hi, depth + 1, redDepth, nodes);
    n.color = depth == redDepth ? 0 : 1;
    return 2 + (uint32_t)order[mid];
}

void PutEntry(const char* name, uint8_t type, uint32_t left, uint32_t right, uint32_t child, uint32_t start,
              uint64_t size, uint8_t color = 1)
{
    uint8_t e[ENTRY] = {};
    size_t n = name != nullptr ? std::strlen(name) : 0;
    for (size_t i = 0; i < n; i++) Set16(e + 2 * i, (uint8_t)name[i]);
    Set16(e + 64, n > 0 ? (uint32_t)(2 * n + 2) : 0);
    e[66] = type;
    e[67] = color;
    Set32(e + 68, left);
    Set32(e + 72, right);
    Set32(e + 76, child);
    Set32(e + 116, start);
    Set32(e + 120, (uint32_t)size);
    Set32(e + 124, (uint32_t)(size >> 32));  // zero in 512-byte-sector files, whose streams stay below 2 GB
    Put(e, sizeof e);
}

bool PutStream(const CfbImageStream& s)
{
    uint64_t off = 0;
    while (off < s.size && !s_img.failed) {
        size_t n = s.size - off < CHUNK ? (size_t)(s.size - off) : CHUNK;
        if (!s.fill(s.context, off, s_img.fill, n)) return false;
        Put(s_img.fill, n);
        off += n;
    }
    return !s_img.failed;
}

}  // namespace

int32_t Cfb_WriteImage(int fd, const char* storage, const CfbImageStream* streams, int32_t count)
{
    if (fd < 0 || !NameOk(storage) || count < 0 || count > CFB_IMAGE_MAX_STREAMS || (count > 0 && !streams))
        return CFB_E_INVALID;
    s_img.fd = fd;
    s_img.failed = false;
    s_img.used = 0;

    // Sizes first: short streams in the mini stream, the others in sectors of their own; the
    // larger sectors when a stream needs them.
    s_img.sector = 512;
    for (int32_t i = 0; i < count; i++) {
        const CfbImageStream& s = streams[i];
        if (!NameOk(s.name) || !s.fill) return CFB_E_INVALID;
        for (int32_t k = 0; k < i; k++)
            if (CompareNames(s.name, streams[k].name) == 0) return CFB_E_INVALID;
        if (s.size > CfbGrow_SmallSectorStreamLimit()) s_img.sector = MAX_SECTOR;
    }
    const uint32_t SECTOR = s_img.sector, PER_SECTOR = SECTOR / 4;
    s_img.miniTotal = 0;
    uint64_t bigSectors = 0;
    for (int32_t i = 0; i < count; i++) {
        const CfbImageStream& s = streams[i];
        if (s.size > MAX_SECTORS * SECTOR) return CFB_E_FULL;
        s_img.isMini[i] = s.size < CUTOFF;
        if (s_img.isMini[i]) {
            s_img.mini[i] = Run{s_img.miniTotal, (uint32_t)((s.size + MINI - 1) / MINI)};
            s_img.miniTotal += s_img.mini[i].count;
        } else {
            s_img.big[i].count = (uint32_t)((s.size + SECTOR - 1) / SECTOR);
            bigSectors += s_img.big[i].count;
        }
    }
    const uint32_t entries = 2 + (uint32_t)count;
    const uint32_t dirSectors = (entries * ENTRY + SECTOR - 1) / SECTOR;
    const uint32_t miniFatSectors = (s_img.miniTotal + PER_SECTOR - 1) / PER_SECTOR;
    const uint32_t miniStreamSectors = (uint32_t)(((uint64_t)s_img.miniTotal * MINI + SECTOR - 1) / SECTOR);
    const uint64_t payload = (uint64_t)dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
    if (payload + payload / (PER_SECTOR - 1) + 2 > MAX_SECTORS) return CFB_E_FULL;

    // The table covers every sector, its own and its extension's included.
    uint32_t fat = 1, difat = 0;
    for (;;) {
        uint64_t total = payload + fat + difat;
        uint32_t f = (uint32_t)((total + PER_SECTOR - 1) / PER_SECTOR);
        uint32_t d = f > HEADER_FAT ? (f - HEADER_FAT + PER_SECTOR - 2) / (PER_SECTOR - 1) : 0;
        if (f == fat && d == difat) break;
        fat = f;
        difat = d;
    }
    s_img.fat = fat;
    s_img.difat = difat;
    uint32_t next = fat + difat;
    s_img.dir = Run{next, dirSectors};
    next += dirSectors;
    s_img.miniFat = Run{next, miniFatSectors};
    next += miniFatSectors;
    s_img.miniStream = Run{next, miniStreamSectors};
    next += miniStreamSectors;
    for (int32_t i = 0; i < count; i++) {
        if (s_img.isMini[i]) continue;
        s_img.big[i].first = next;
        next += s_img.big[i].count;
    }

    // Header.
    uint8_t h[512] = {};
    std::memcpy(h, CFB_SIGNATURE, 8);
    Set16(h + 24, 0x003E);
    const bool large = SECTOR == MAX_SECTOR;
    Set16(h + 26, large ? 4 : 3);
    Set16(h + 28, 0xFFFE);
    Set16(h + 30, large ? 12 : 9);
    Set16(h + 32, 6);
    Set32(h + 40, large ? dirSectors : 0);
    Set32(h + 44, fat);
    Set32(h + 48, s_img.dir.first);
    Set32(h + 56, (uint32_t)CUTOFF);
    Set32(h + 60, miniFatSectors > 0 ? s_img.miniFat.first : END);
    Set32(h + 64, miniFatSectors);
    Set32(h + 68, difat > 0 ? fat : END);
    Set32(h + 72, difat);
    for (uint32_t i = 0; i < HEADER_FAT; i++) Set32(h + 76 + 4 * i, i < fat ? i : FREE);
    Put(h, sizeof h);
    PutZeros(SECTOR - sizeof h);  // the rest of a 4096-byte header sector

    // Allocation table (its sectors are 0 .. fat-1), then its extension.
    for (uint64_t s = 0; s < (uint64_t)fat * PER_SECTOR; s++) Put32(FatEntry((uint32_t)s, count));
    for (uint32_t d = 0; d < difat; d++) {
        for (uint32_t k = 0; k < PER_SECTOR - 1; k++) {
            uint32_t index = HEADER_FAT + d * (PER_SECTOR - 1) + k;
            Put32(index < fat ? index : FREE);
        }
        Put32(d + 1 < difat ? fat + d + 1 : END);
    }

    // Directory: the root, the storage, its streams as a balanced tree in name order.
    int32_t order[CFB_IMAGE_MAX_STREAMS];
    for (int32_t i = 0; i < count; i++) {
        int32_t k = i;
        while (k > 0 && CompareNames(streams[order[k - 1]].name, streams[i].name) > 0) {
            order[k] = order[k - 1];
            k--;
        }
        order[k] = i;
    }
    TreeNode nodes[CFB_IMAGE_MAX_STREAMS];
    int32_t deepest = 0;
    while ((2 << deepest) <= count) deepest++;  // levels 0 .. deepest
    const bool full = count == (2 << deepest) - 1;
    const uint32_t top = BuildTree(order, 0, count - 1, 0, full ? -1 : deepest, nodes);
    PutEntry("Root Entry", 5, NONE, NONE, 1, s_img.miniTotal > 0 ? s_img.miniStream.first : END,
             (uint64_t)s_img.miniTotal * MINI);
    PutEntry(storage, 1, NONE, NONE, top, 0, 0);
    for (int32_t i = 0; i < count; i++) {
        uint32_t start = streams[i].size == 0 ? END : s_img.isMini[i] ? s_img.mini[i].first : s_img.big[i].first;
        PutEntry(streams[i].name, 2, nodes[i].left, nodes[i].right, NONE, start, streams[i].size, nodes[i].color);
    }
    for (uint32_t e = entries; e < dirSectors * (SECTOR / ENTRY); e++) PutEntry(nullptr, 0, NONE, NONE, NONE, 0, 0);

    // Mini table and mini stream.
    for (uint32_t m = 0; m < miniFatSectors * PER_SECTOR; m++) Put32(MiniEntry(m, count));
    uint64_t miniBytes = 0;
    for (int32_t i = 0; i < count; i++) {
        if (!s_img.isMini[i]) continue;
        if (!PutStream(streams[i])) return CFB_E_IO;
        uint64_t padded = (uint64_t)s_img.mini[i].count * MINI;
        PutZeros(padded - streams[i].size);
        miniBytes += padded;
    }
    PutZeros((uint64_t)miniStreamSectors * SECTOR - miniBytes);

    // The large streams, each padded to whole sectors.
    for (int32_t i = 0; i < count; i++) {
        if (s_img.isMini[i]) continue;
        if (!PutStream(streams[i])) return CFB_E_IO;
        PutZeros((uint64_t)s_img.big[i].count * SECTOR - streams[i].size);
    }
    Flush();
    return s_img.failed ? CFB_E_IO : CFB_OK;
}
