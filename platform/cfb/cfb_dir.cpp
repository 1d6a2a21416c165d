// Compound files: the directory. Element names (UTF-16, compared by length first and then by
// upper-cased code units), each storage's children kept sorted in memory, and the on-disk form
// where each storage's children form a red-black tree, rebuilt balanced whenever it is written.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>
#include <cstring>

// Folds one UTF-16 code unit to upper case by fixed ranges, independent of locale. Each unit maps
// to one unit, so lengths don't change. Units outside the ranges, surrogates included, come back
// as they are and compare by value.
static uint16_t CfbDir_Upper(uint16_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? uint16_t(c - 32) : c;
    // 0xF7 is the division sign, sitting inside the lower-case range; subtracting 32 would fold it
    // onto the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return uint16_t(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: mostly upper/lower pairs
        // In these two stretches the odd code is the capital, so 0x13A gives 0x139. In the rest of
        // the block the even code is, so 0x101 gives 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : uint16_t(c - 1);
        // These four have no partner next to them in the block; the parity rule below would turn
        // them into unrelated letters.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? uint16_t(c - 1) : c;
    }
    // 0x3C2, the final sigma, is left alone because 0x3A2 is not an assigned letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return uint16_t(c - 32);  // Greek
    if (c >= 0x430 && c <= 0x44F) return uint16_t(c - 32);                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return uint16_t(c - 80);
    if (c >= 0xFF41 && c <= 0xFF5A) return uint16_t(c - 32);  // full-width Latin
    return c;
}

// The one ordering used for lookup, sorting and insertion, and so for the trees on disk. Length
// decides first: "z" comes before "aa". Names differing only in case compare equal.
int CfbDir_Compare(const uint16_t* a, uint16_t alen, const uint16_t* b, uint16_t blen)
{
    if (alen != blen) return alen < blen ? -1 : 1;
    for (uint16_t i = 0; i < alen; i++) {
        uint16_t ua = CfbDir_Upper(a[i]), ub = CfbDir_Upper(b[i]);
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    return 0;
}

// Converts a UTF-8 name to UTF-16 without a terminator, refusing null, empty, malformed and
// overlong input. On failure *len is untouched, but name may already hold the first units.
int32_t CfbDir_NameFromUtf8(const char* utf8, uint16_t* name, uint16_t* len, bool creating)
{
    if (!utf8 || !*utf8) return CFB_E_INVALID;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t n = 0;
    while (*p) {
        uint32_t cp;
        int extra;
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else return CFB_E_INVALID;
        p++;
        for (int i = 0; i < extra; i++, p++) {
            // A sequence cut short by the end of the string stops here, since the terminating zero
            // is no continuation byte; p therefore does not run past it.
            if ((*p & 0xC0) != 0x80) return CFB_E_INVALID;
            cp = (cp << 6) | (*p & 0x3F);
        }
        // Smallest code point that needs each number of extra bytes. The bytes C0 AF decode to
        // 0x2F, below 0x80, and are refused, so each character has one accepted spelling.
        // Surrogate codes are refused too.
        static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return CFB_E_INVALID;
        // Characters the format forbids; names found in other files are looked up as they are.
        if (creating && (cp == '/' || cp == '\\' || cp == ':' || cp == '!')) return CFB_E_INVALID;
        if (cp >= 0x10000) {
            // The limit counts UTF-16 units, so a character beyond the basic plane uses up two.
            if (n + 2 > CFB_MAX_NAME) return CFB_E_INVALID;
            cp -= 0x10000;
            // For U+1F600 the remainder is 0xF600: the top part 0x3D gives 0xD83D, the low ten
            // bits 0x200 give 0xDE00.
            name[n++] = uint16_t(0xD800 + (cp >> 10));
            name[n++] = uint16_t(0xDC00 + (cp & 0x3FF));
        } else {
            if (n + 1 > CFB_MAX_NAME) return CFB_E_INVALID;
            name[n++] = uint16_t(cp);
        }
    }
    *len = n;
    return CFB_OK;
}

// Writes at most outSize bytes including the terminator. A name that does not fit is cut at a
// character boundary, and with outSize 0 nothing is written.
void CfbDir_NameToUtf8(const uint16_t* name, uint16_t len, char* out, size_t outSize)
{
    size_t o = 0;
    for (uint16_t i = 0; i < len; i++) {
        uint32_t cp = name[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < len && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            i++;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half of a surrogate pair has no UTF-8 form, so it becomes the replacement character;
            // such a name does not convert back to the stored one.
            cp = 0xFFFD;
        }
        char b[4];
        size_t n;
        if (cp < 0x80) {
            b[0] = char(cp);
            n = 1;
        } else if (cp < 0x800) {
            b[0] = char(0xC0 | (cp >> 6));
            b[1] = char(0x80 | (cp & 0x3F));
            n = 2;
        } else if (cp < 0x10000) {
            b[0] = char(0xE0 | (cp >> 12));
            b[1] = char(0x80 | ((cp >> 6) & 0x3F));
            b[2] = char(0x80 | (cp & 0x3F));
            n = 3;
        } else {
            b[0] = char(0xF0 | (cp >> 18));
            b[1] = char(0x80 | ((cp >> 12) & 0x3F));
            b[2] = char(0x80 | ((cp >> 6) & 0x3F));
            b[3] = char(0x80 | (cp & 0x3F));
            n = 4;
        }
        // The extra byte keeps room for the terminator: a three-byte character fits an empty
        // buffer of 4, but not one of 3.
        if (o + n + 1 > outSize) break;
        memcpy(out + o, b, n);
        o += n;
    }
    if (outSize) out[o] = 0;
}

// Scans the children in turn and does not depend on their order. If a loaded file holds equal
// names, the first in the list is found; CFB_NOSTREAM means none matched.
uint32_t CfbDir_Find(CfbFile* f, uint32_t storage, const uint16_t* name, uint16_t len)
{
    for (uint32_t c : f->entries[storage].children) {
        const CfbEntry& e = f->entries[c];
        if (CfbDir_Compare(e.name, e.nameLen, name, len) == 0) return c;
    }
    return CFB_NOSTREAM;
}

void CfbDir_SortChildren(CfbFile* f, uint32_t storage)
{
    std::vector<uint32_t>& kids = f->entries[storage].children;
    // Stable, so children whose names compare equal keep the order in which they were collected.
    std::stable_sort(kids.begin(), kids.end(), [f](uint32_t a, uint32_t b) {
        const CfbEntry& ea = f->entries[a];
        const CfbEntry& eb = f->entries[b];
        return CfbDir_Compare(ea.name, ea.nameLen, eb.name, eb.nameLen) < 0;
    });
}

// Takes the first free slot and links it into the storage's sorted children. It does not look for
// an equal name, so a caller that needs unique names must call CfbDir_Find first.
int32_t CfbDir_NewEntry(CfbFile* f, uint32_t storage, const uint16_t* name, uint16_t len, uint8_t type, uint32_t* out)
{
    // Slot 0 is the root. entryHint promises that no slot from 1 up to it is empty, which saves
    // rescanning the used ones.
    uint32_t idx = std::max<uint32_t>(1, f->entryHint);
    while (idx < f->entries.size() && f->entries[idx].type != CFB_TYPE_EMPTY) idx++;
    if (idx >= CFB_MAXREGSECT) return CFB_E_FULL;
    try {
        if (idx == f->entries.size()) {
            f->entries.emplace_back();
            // Only a brand-new slot starts at generation 0. A reused one keeps the count
            // CfbDir_FreeEntry raised, which tells it apart from the element that was there
            // before.
            f->entries.back().gen = 0;
        }
        // Room is made before the entry is filled in, so the insert below cannot run out of memory
        // and leave a typed entry that no storage lists. References into entries are taken after
        // this, as emplace_back may move them.
        f->entries[storage].children.reserve(f->entries[storage].children.size() + 1);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    CfbEntry& e = f->entries[idx];
    memset(e.name, 0, sizeof e.name);
    memcpy(e.name, name, len * sizeof(uint16_t));
    e.nameLen = len;
    e.type = type;
    memset(e.clsid, 0, sizeof e.clsid);
    e.stateBits = 0;
    e.ctime = e.mtime = 0;
    e.size = 0;
    e.start = CFB_ENDOFCHAIN;
    e.parent = storage;
    e.children.clear();
    e.chain.clear();
    // An empty stream is below the cutoff, so it starts as a mini stream; CfbData_SetLength relies
    // on this flag agreeing with the size.
    e.mini = (type == CFB_TYPE_STREAM);
    std::vector<uint32_t>& kids = f->entries[storage].children;
    // The key is the new entry's name, already copied into e; the idx argument is ignored by the
    // comparison.
    auto at = std::lower_bound(kids.begin(), kids.end(), idx, [f, &e](uint32_t a, uint32_t) {
        const CfbEntry& ea = f->entries[a];
        return CfbDir_Compare(ea.name, ea.nameLen, e.name, e.nameLen) < 0;
    });
    kids.insert(at, idx);
    f->metaDirty = true;
    f->entryHint = idx + 1;
    *out = idx;
    return CFB_OK;
}

// Frees an element and everything below it, with their sectors. Slots are marked empty rather than
// erased, so the indexes of other entries stay valid.
void CfbDir_FreeEntry(CfbFile* f, uint32_t entry)
{
    uint32_t parent = f->entries[entry].parent;
    if (parent != CFB_NOSTREAM) {
        std::vector<uint32_t>& pk = f->entries[parent].children;
        pk.erase(std::remove(pk.begin(), pk.end(), entry), pk.end());
    }
    // Without recursion: storages may nest as deep as a damaged or hostile file makes them.
    std::vector<uint32_t> todo{entry};
    while (!todo.empty()) {
        CfbEntry& e = f->entries[todo.back()];
        todo.pop_back();
        // The children are queued before the list is dropped; after that nothing else names them.
        todo.insert(todo.end(), e.children.begin(), e.children.end());
        // Swapping with an empty vector returns the memory, which clear() would keep in the unused
        // slot.
        std::vector<uint32_t>().swap(e.children);
        if (!e.chain.empty()) CfbAlloc_ResizeChain(f, &e.chain, 0, e.mini, false);
        std::vector<uint32_t>().swap(e.chain);
        e.type = CFB_TYPE_EMPTY;
        e.parent = CFB_NOSTREAM;
        e.nameLen = 0;
        e.size = 0;
        // A handle stores the generation it was opened with, as CfbFile_MakeRoot does, so a raised
        // count marks older handles to this slot as stale.
        e.gen++;
        uint32_t freed = uint32_t(&e - f->entries.data());
        // Keeps the promise of entryHint: no empty slot may lie below it, or it would not be found
        // again.
        if (freed < f->entryHint) f->entryHint = freed;
    }
    f->metaDirty = true;
}

// These helpers store and read little-endian values byte by byte, so neither the host's byte order
// nor the alignment of p matters.
static void CfbDir_Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
static void CfbDir_Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
static void CfbDir_Put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; i++) p[i] = uint8_t(v >> (8 * i));
}
static uint16_t CfbDir_Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
static uint32_t CfbDir_Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
static uint64_t CfbDir_Get64(const uint8_t* p) { return CfbDir_Get32(p) | (uint64_t(CfbDir_Get32(p + 4)) << 32); }

// Links and colours of all the trees while encoding, indexed by entry number. An entry is a child
// of one storage at most, so one set of arrays serves every tree.
struct CfbTreeLinks {
    std::vector<uint32_t> left, right, child;
    std::vector<uint8_t> black;
};

// A balanced tree of kids[lo, hi): every level but the deepest is full, so colouring the deepest
// level red (when below the root) and every other node black gives a valid red-black tree.
static uint32_t CfbDir_Build(CfbTreeLinks* t, const std::vector<uint32_t>& kids, size_t lo, size_t hi, int depth,
                             int redDepth)
{
    if (lo >= hi) return CFB_NOSTREAM;
    // The lower middle, so the two halves differ by at most one. Four children give node 1 at the
    // root, 0 and 2 below it, and 3 alone on the deepest level. The recursion is only
    // logarithmically deep.
    size_t mid = lo + (hi - lo - 1) / 2;
    uint32_t node = kids[mid];
    t->black[node] = depth == redDepth ? 0 : 1;
    t->left[node] = CfbDir_Build(t, kids, lo, mid, depth + 1, redDepth);
    t->right[node] = CfbDir_Build(t, kids, mid + 1, hi, depth + 1, redDepth);
    return node;
}

// Start sectors and sizes are copied from memory, so the streams' chains must be settled first;
// CfbFile_Flush shortens the mini stream before calling this because the root entry carries its
// size.
void CfbDir_Encode(CfbFile* f, std::vector<uint8_t>* out)
{
    size_t perSector = f->ssize / CFB_DIRENT_SIZE;
    size_t count = f->entries.size();
    while (count > 1 && f->entries[count - 1].type == CFB_TYPE_EMPTY) count--;
    // Rounded up to whole sectors, since the caller derives the directory's chain length from the
    // size: with 4 entries per sector, 5 entries take 8 slots.
    size_t padded = (count + perSector - 1) / perSector * perSector;
    CfbTreeLinks t;
    t.left.assign(count, CFB_NOSTREAM);
    t.right.assign(count, CFB_NOSTREAM);
    t.child.assign(count, CFB_NOSTREAM);
    t.black.assign(count, 1);
    for (size_t i = 0; i < count; i++) {
        const CfbEntry& e = f->entries[i];
        if (e.type != CFB_TYPE_STORAGE && e.type != CFB_TYPE_ROOT) continue;
        size_t n = e.children.size();
        if (n == 0) continue;
        int levels = 0;
        while ((size_t(2) << levels) <= n) levels++;  // floor(log2 n): depth of the deepest level
        // A lone child has no red level: its tree is just the root, which must be black, and depth
        // -1 matches no node.
        t.child[i] = CfbDir_Build(&t, e.children, 0, n, 0, levels > 0 ? levels : -1);
    }
    out->assign(padded * CFB_DIRENT_SIZE, 0);
    for (size_t i = 0; i < padded; i++) {
        uint8_t* p = out->data() + i * CFB_DIRENT_SIZE;
        // Unused slots need these links as well, because a zero there would name entry 0, the
        // root.
        CfbDir_Put32(p + 68, CFB_NOSTREAM);
        CfbDir_Put32(p + 72, CFB_NOSTREAM);
        CfbDir_Put32(p + 76, CFB_NOSTREAM);
        if (i >= count) continue;
        const CfbEntry& e = f->entries[i];
        if (e.type == CFB_TYPE_EMPTY) continue;
        for (uint16_t k = 0; k < e.nameLen; k++) CfbDir_Put16(p + 2 * k, e.name[k]);
        // The length is in bytes and counts the terminator: the 10 units of "Root Entry" give 22.
        // The terminator itself is already there from the zero fill.
        CfbDir_Put16(p + 64, uint16_t((e.nameLen + 1) * 2));
        p[66] = e.type;
        p[67] = t.black[i];
        CfbDir_Put32(p + 68, t.left[i]);
        CfbDir_Put32(p + 72, t.right[i]);
        CfbDir_Put32(p + 76, t.child[i]);
        memcpy(p + 80, e.clsid, 16);
        CfbDir_Put32(p + 96, e.stateBits);
        CfbDir_Put64(p + 100, e.ctime);
        CfbDir_Put64(p + 108, e.mtime);
        if (e.type == CFB_TYPE_STORAGE) continue;  // storages keep start sector and size zero
        // Taken from the chain, not from e.start, which holds what was read at loading and is not
        // updated when the chain changes.
        CfbDir_Put32(p + 116, e.chain.empty() ? CFB_ENDOFCHAIN : e.chain[0]);
        CfbDir_Put64(p + 120, e.size);
    }
}

// Fills entries from the raw directory in three passes: fields, then the trees, then cleanup.
// Chains are not touched; CfbFile_LoadStreamChains later follows start and size and sets mini.
int32_t CfbDir_Decode(CfbFile* f, const uint8_t* data, size_t size)
{
    size_t count = size / CFB_DIRENT_SIZE;
    if (count == 0) return CFB_E_CORRUPT;
    std::vector<uint32_t> left(count), right(count), child(count);
    try {
        f->entries.clear();
        f->entries.resize(count);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    for (size_t i = 0; i < count; i++) {
        const uint8_t* p = data + i * CFB_DIRENT_SIZE;
        CfbEntry& e = f->entries[i];
        e.gen = 0;
        e.parent = CFB_NOSTREAM;
        e.mini = false;
        e.type = p[66];
        uint16_t bytes = CfbDir_Get16(p + 64);
        memset(e.name, 0, sizeof e.name);
        e.nameLen = 0;
        if (e.type != CFB_TYPE_EMPTY) {
            if (bytes > 64 || (bytes & 1)) return CFB_E_CORRUPT;
            // Drops the terminator: 22 bytes give 10 units and the maximum of 64 gives 31. A
            // length of 0 is accepted as an empty name.
            e.nameLen = bytes >= 2 ? uint16_t(bytes / 2 - 1) : 0;
            for (uint16_t k = 0; k < e.nameLen; k++) e.name[k] = CfbDir_Get16(p + 2 * k);
        }
        left[i] = CfbDir_Get32(p + 68);
        right[i] = CfbDir_Get32(p + 72);
        child[i] = CfbDir_Get32(p + 76);
        memcpy(e.clsid, p + 80, 16);
        e.stateBits = CfbDir_Get32(p + 96);
        e.ctime = CfbDir_Get64(p + 100);
        e.mtime = CfbDir_Get64(p + 108);
        e.start = CfbDir_Get32(p + 116);
        e.size = CfbDir_Get64(p + 120);
        if (f->major == 3) e.size &= 0xFFFFFFFFull;  // the high half is not defined for these files
    }
    if (f->entries[0].type != CFB_TYPE_ROOT) return CFB_E_CORRUPT;
    // Walk every storage's tree once; an index out of range or met twice means damage.
    std::vector<uint8_t> seen(count, 0);
    std::vector<uint32_t> storages{0}, stack;
    // The root counts as met, so a link leading back to it is damage.
    seen[0] = 1;
    while (!storages.empty()) {
        uint32_t s = storages.back();
        storages.pop_back();
        // Starts from the child link alone: the storage's own left and right belong to its
        // parent's tree and were followed there.
        stack.assign(1, child[s]);
        while (!stack.empty()) {
            uint32_t n = stack.back();
            stack.pop_back();
            if (n == CFB_NOSTREAM) continue;
            if (n >= count || seen[n]) return CFB_E_CORRUPT;
            seen[n] = 1;
            // Order and colours on disk are not checked. Links are followed in any order and the
            // children sorted afterwards, so a badly ordered tree still loads.
            stack.push_back(left[n]);
            stack.push_back(right[n]);
            CfbEntry& e = f->entries[n];
            // An entry of unknown type has its siblings followed but gets no parent, so the last
            // pass empties it.
            if (e.type == CFB_TYPE_STORAGE || e.type == CFB_TYPE_STREAM) {
                e.parent = s;
                f->entries[s].children.push_back(n);
                if (e.type == CFB_TYPE_STORAGE) storages.push_back(n);
            } else if (e.type == CFB_TYPE_EMPTY || e.type == CFB_TYPE_ROOT) {
                return CFB_E_CORRUPT;
            }
        }
    }
    for (size_t i = 0; i < count; i++) {
        CfbEntry& e = f->entries[i];
        // Streams emptied here get no chain when loading goes on, so CfbFile_FreeLostSectors
        // reclaims their sectors.
        if (i > 0 && e.parent == CFB_NOSTREAM) e.type = CFB_TYPE_EMPTY;  // unreachable or of an unknown kind
        if (e.type == CFB_TYPE_STORAGE || e.type == CFB_TYPE_ROOT) CfbDir_SortChildren(f, uint32_t(i));
        if (e.type == CFB_TYPE_STORAGE) e.size = 0;
    }
    return CFB_OK;
}
