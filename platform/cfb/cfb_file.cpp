// Compound files: opening, creating, checking and writing back a whole file. The header, the
// allocation tables and the directory are read once, checked, and kept in memory; flushing writes
// what changed (allocation-table sectors one by one, the rest whole) and the header last.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const uint8_t* const kCfbSignature = CFB_SIGNATURE;

static uint16_t CfbFile_Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
static uint32_t CfbFile_Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
static void CfbFile_Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
static void CfbFile_Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

CfbFile* CfbFile_New(void)
{
    CfbFile* f = new (std::nothrow) CfbFile();
    if (!f) return nullptr;
    f->fd = -1;
    f->mem = nullptr;
    f->memSize = 0;
    f->writable = false;
    f->closed = false;
    f->handles = 0;
    f->major = 3;
    f->shift = 9;
    f->ssize = 512;
    f->physSize = 0;
    f->reserved = 0;
    f->reserveFrom = 0;
    f->reserveOff = false;
    f->behindError = 0;
    f->freeHint = 0;
    f->runHint = 0;
    f->entryHint = 0;
    f->miniFreeHint = 0;
    f->metaDirty = true;
    return f;
}

void CfbFile_Delete(CfbFile* f)
{
    if (f->fd >= 0) close(f->fd);  // also drops the lock
    delete f;
}

void CfbFile_Release(CfbFile* f)
{
    f->handles--;
    if (f->handles <= 0 && f->closed) CfbFile_Delete(f);
}

void CfbFile_InitEmpty(CfbFile* f, uint16_t major)
{
    f->major = major == 4 ? 4 : 3;
    f->shift = f->major == 4 ? 12 : 9;
    f->ssize = 1u << f->shift;
    f->entries.resize(1);
    CfbEntry& root = f->entries[0];
    static const char rootName[] = "Root Entry";
    memset(root.name, 0, sizeof root.name);
    root.nameLen = uint16_t(sizeof rootName - 1);
    for (uint16_t i = 0; i < root.nameLen; i++) root.name[i] = uint16_t(rootName[i]);
    root.type = CFB_TYPE_ROOT;
    memset(root.clsid, 0, sizeof root.clsid);
    root.stateBits = 0;
    root.ctime = root.mtime = 0;
    root.size = 0;
    root.start = CFB_ENDOFCHAIN;
    root.parent = CFB_NOSTREAM;
    root.gen = 0;
    root.mini = false;
    f->metaDirty = true;
}

// What loading knows about the file: its size in sectors, where the header says the tables and the
// directory start, and which sectors a chain already holds (every sector is in at most one chain,
// which also rules out cycles).
struct CfbLoad {
    uint32_t fileSectors;
    uint32_t numFat, firstDir, firstMiniFat, firstDifat;
    uint32_t perSector;
    std::vector<uint8_t> used;
    std::vector<uint8_t> buf;  // one sector
    size_t reserved;           // chain entries reserved so far, at most fileSectors in all
};

// The most bytes of consecutive table sectors read at once when a file is opened.
static const uint32_t CFB_LOAD_RUN_BYTES = 256u * 1024u;

static bool CfbFile_Claim(CfbLoad* ld, uint32_t s)
{
    if (s >= ld->fileSectors || ld->used[s]) return false;
    ld->used[s] = 1;
    return true;
}

// Follows a chain through the allocation table, claiming each of its sectors.
static int32_t CfbFile_WalkChain(CfbFile* f, CfbLoad* ld, uint32_t start, std::vector<uint32_t>* out)
{
    uint32_t s = start;
    while (s != CFB_ENDOFCHAIN) {
        if (s >= f->fat.size() || !CfbFile_Claim(ld, s)) return CFB_E_CORRUPT;
        out->push_back(s);
        s = f->fat[s];
    }
    return CFB_OK;
}

// The header: signature, version with its sector size, the fixed mini-stream values, and where
// everything else starts.
static int32_t CfbFile_LoadHeader(CfbFile* f, uint8_t h[CFB_HEADER_SIZE], CfbLoad* ld)
{
    if (f->physSize < CFB_HEADER_SIZE) return CFB_E_CORRUPT;
    int32_t rc = CfbIo_Read(f, 0, h, CFB_HEADER_SIZE);
    if (rc != CFB_OK) return rc;
    if (memcmp(h, kCfbSignature, 8) != 0) return CFB_E_CORRUPT;
    f->major = CfbFile_Get16(h + 26);
    f->shift = CfbFile_Get16(h + 30);
    if (!((f->major == 3 && f->shift == 9) || (f->major == 4 && f->shift == 12))) return CFB_E_CORRUPT;
    if (CfbFile_Get16(h + 28) != 0xFFFE || CfbFile_Get16(h + 32) != CFB_MINI_SHIFT ||
        CfbFile_Get32(h + 56) != CFB_MINI_CUTOFF)
        return CFB_E_CORRUPT;
    f->ssize = 1u << f->shift;
    if (f->physSize < f->ssize) return CFB_E_CORRUPT;
    uint64_t fileSectors64 = (f->physSize - f->ssize + f->ssize - 1) >> f->shift;
    ld->fileSectors = fileSectors64 > CFB_MAXREGSECT ? CFB_MAXREGSECT : uint32_t(fileSectors64);
    ld->numFat = CfbFile_Get32(h + 44);
    ld->firstDir = CfbFile_Get32(h + 48);
    ld->firstMiniFat = CfbFile_Get32(h + 60);
    ld->firstDifat = CfbFile_Get32(h + 68);
    ld->perSector = f->ssize / 4;
    if (ld->numFat == 0 || ld->numFat > ld->fileSectors) return CFB_E_CORRUPT;
    try {
        ld->used.assign(ld->fileSectors, 0);
        ld->buf.resize(f->ssize);
        f->fatSectors.reserve(ld->numFat);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    return CFB_OK;
}

// Where the allocation table lies: the header's own list, then the chain of list sectors.
static int32_t CfbFile_LoadFatSectorList(CfbFile* f, const uint8_t h[CFB_HEADER_SIZE], CfbLoad* ld)
{
    const uint32_t numFat = ld->numFat, perSector = ld->perSector;
    for (uint32_t i = 0; i < numFat && i < CFB_HEADER_DIFAT; i++) {
        uint32_t s = CfbFile_Get32(h + 76 + 4 * i);
        if (!CfbFile_Claim(ld, s)) return CFB_E_CORRUPT;
        f->fatSectors.push_back(s);
    }
    uint32_t next = ld->firstDifat;
    while (f->fatSectors.size() < numFat) {
        if (!CfbFile_Claim(ld, next)) return CFB_E_CORRUPT;
        f->difatSectors.push_back(next);
        int32_t rc = CfbIo_Read(f, CfbIo_SectorOffset(f, next), ld->buf.data(), f->ssize);
        if (rc != CFB_OK) return rc;
        for (uint32_t k = 0; k + 1 < perSector && f->fatSectors.size() < numFat; k++) {
            uint32_t s = CfbFile_Get32(ld->buf.data() + 4 * k);
            if (!CfbFile_Claim(ld, s)) return CFB_E_CORRUPT;
            f->fatSectors.push_back(s);
        }
        next = CfbFile_Get32(ld->buf.data() + 4 * (perSector - 1));
    }
    return CFB_OK;
}

// The allocation table itself, which must describe its own sectors as such, or they could be
// handed out as free.
static int32_t CfbFile_LoadFat(CfbFile* f, CfbLoad* ld)
{
    const uint32_t numFat = ld->numFat, perSector = ld->perSector;
    try {
        f->fat.resize(size_t(numFat) * perSector);
        f->fatDirty.assign(numFat, 0);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    // Table sectors that follow each other in the file are read in one go (a large model's table
    // is thousands of sectors, mostly in a row).
    const uint32_t maxRun = std::max<uint32_t>(1, CFB_LOAD_RUN_BYTES >> f->shift);
    std::vector<uint8_t> run;
    try {
        run.resize(size_t(std::min(numFat, maxRun)) << f->shift);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    for (uint32_t i = 0; i < numFat;) {
        uint32_t j = i + 1;
        while (j < numFat && j - i < maxRun && f->fatSectors[j] == f->fatSectors[j - 1] + 1) j++;
        int32_t rc = CfbIo_Read(f, CfbIo_SectorOffset(f, f->fatSectors[i]), run.data(), size_t(j - i) << f->shift);
        if (rc != CFB_OK) return rc;
        const size_t entries = size_t(j - i) * perSector;
        uint32_t* out = f->fat.data() + size_t(i) * perSector;
        for (size_t k = 0; k < entries; k++) out[k] = CfbFile_Get32(run.data() + 4 * k);
        i = j;
    }
    f->metaDirty = false;  // from here on, every change to the tables is marked to be written
    for (uint32_t s : f->fatSectors)
        if (s >= f->fat.size() || f->fat[s] != CFB_FATSECT) CfbAlloc_SetFat(f, s, CFB_FATSECT);
    for (uint32_t s : f->difatSectors)
        if (s >= f->fat.size() || f->fat[s] != CFB_DIFSECT) CfbAlloc_SetFat(f, s, CFB_DIFSECT);
    return CFB_OK;
}

// The directory's chain, read whole and decoded into the entries.
static int32_t CfbFile_LoadDirectory(CfbFile* f, CfbLoad* ld)
{
    int32_t rc = CfbFile_WalkChain(f, ld, ld->firstDir, &f->dirChain);
    if (rc != CFB_OK) return rc;
    if (f->dirChain.empty()) return CFB_E_CORRUPT;
    std::vector<uint8_t> dir;
    try {
        dir.resize(f->dirChain.size() * f->ssize);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    for (size_t i = 0; i < f->dirChain.size(); i++) {
        rc = CfbIo_Read(f, CfbIo_SectorOffset(f, f->dirChain[i]), dir.data() + i * f->ssize, f->ssize);
        if (rc != CFB_OK) return rc;
    }
    return CfbDir_Decode(f, dir.data(), dir.size());
}

// The mini allocation table, when the file has one.
static int32_t CfbFile_LoadMiniFat(CfbFile* f, CfbLoad* ld)
{
    const uint32_t perSector = ld->perSector;
    if (ld->firstMiniFat != CFB_FREESECT) {
        int32_t rc = CfbFile_WalkChain(f, ld, ld->firstMiniFat, &f->minifatChain);
        if (rc != CFB_OK) return rc;
    }
    try {
        f->minifat.resize(f->minifatChain.size() * perSector);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    for (size_t i = 0; i < f->minifatChain.size(); i++) {
        int32_t rc = CfbIo_Read(f, CfbIo_SectorOffset(f, f->minifatChain[i]), ld->buf.data(), f->ssize);
        if (rc != CFB_OK) return rc;
        for (uint32_t k = 0; k < perSector; k++) f->minifat[i * perSector + k] = CfbFile_Get32(ld->buf.data() + 4 * k);
    }
    return CFB_OK;
}

// Room for a chain as long as its stream needs. The chains share the file's sectors, so all the
// room reserved stays within them: a damaged entry may give any size, and the walk then finds its
// chain too short.
static void CfbFile_ReserveChain(CfbLoad* ld, std::vector<uint32_t>* chain, size_t need)
{
    const size_t room = std::min<size_t>(need, ld->fileSectors - std::min<size_t>(ld->reserved, ld->fileSectors));
    chain->reserve(room);
    ld->reserved += room;
}

// Every stream's chain, the mini stream's (the root's) first: each as long as its stream needs, a
// stray tail dropped. Marks the mini sectors the streams hold in miniUsed, sized to the usable ones.
static int32_t CfbFile_LoadStreamChains(CfbFile* f, CfbLoad* ld, std::vector<uint8_t>* miniUsed)
{
    CfbEntry& root = f->entries[0];
    // A length past the format's largest stream would wrap the sector count below (a length of
    // 2^64 - 120 needs "one" sector) and send reads past the chain's end.
    if (root.size > CfbData_MaxStream(f)) return CFB_E_CORRUPT;
    if (root.size > 0) {
        CfbFile_ReserveChain(ld, &root.chain, CfbAlloc_SectorsFor(f, root.size, false));
        int32_t rc = CfbFile_WalkChain(f, ld, root.start, &root.chain);
        if (rc != CFB_OK) return rc;
        if (root.chain.size() < CfbAlloc_SectorsFor(f, root.size, false)) return CFB_E_CORRUPT;
    }
    root.mini = false;
    // Mini sectors are usable as far as both the mini table and the mini stream reach.
    size_t miniLimit = std::min(f->minifat.size(), CfbAlloc_SectorsFor(f, root.size, true));
    miniUsed->assign(miniLimit, 0);
    for (size_t i = 1; i < f->entries.size(); i++) {
        CfbEntry& e = f->entries[i];
        if (e.type != CFB_TYPE_STREAM) continue;
        if (e.size > CfbData_MaxStream(f)) return CFB_E_CORRUPT;
        e.mini = e.size < CFB_MINI_CUTOFF;
        if (e.size == 0) continue;
        size_t need = CfbAlloc_SectorsFor(f, e.size, e.mini);
        if (e.mini) {
            uint32_t s = e.start;
            while (s != CFB_ENDOFCHAIN) {
                if (s >= miniLimit || (*miniUsed)[s]) return CFB_E_CORRUPT;
                (*miniUsed)[s] = 1;
                e.chain.push_back(s);
                s = f->minifat[s];
            }
        } else {
            CfbFile_ReserveChain(ld, &e.chain, need);
            int32_t rc = CfbFile_WalkChain(f, ld, e.start, &e.chain);
            if (rc != CFB_OK) return rc;
        }
        if (e.chain.size() < need) return CFB_E_CORRUPT;
        if (e.chain.size() > need) CfbAlloc_ResizeChain(f, &e.chain, need, e.mini, false);  // drop a stray tail
    }
    return CFB_OK;
}

// Sectors the tables call in use that no chain holds are lost space (or lie past the end of the
// file): they become free, so that they are used again and never make the file grow.
static void CfbFile_FreeLostSectors(CfbFile* f, const CfbLoad& ld, const std::vector<uint8_t>& miniUsed)
{
    const size_t miniLimit = miniUsed.size();
    for (size_t i = 0; i < f->fat.size(); i++)
        if (f->fat[i] != CFB_FREESECT && (i >= ld.fileSectors || !ld.used[i]))
            CfbAlloc_SetFat(f, uint32_t(i), CFB_FREESECT);
    for (size_t i = 0; i < f->minifat.size(); i++) {
        if (f->minifat[i] != CFB_FREESECT && (i >= miniLimit || !miniUsed[i])) {
            f->minifat[i] = CFB_FREESECT;
            f->metaDirty = true;
        }
    }
}

// Reads and checks everything: every sector number in range, every sector in at most one chain
// (which also rules out cycles), every chain as long as its stream needs.
static int32_t CfbFile_Load(CfbFile* f)
{
    uint8_t h[CFB_HEADER_SIZE];
    CfbLoad ld{};
    int32_t rc = CfbFile_LoadHeader(f, h, &ld);
    if (rc == CFB_OK) rc = CfbFile_LoadFatSectorList(f, h, &ld);
    if (rc == CFB_OK) rc = CfbFile_LoadFat(f, &ld);
    if (rc == CFB_OK) rc = CfbFile_LoadDirectory(f, &ld);
    if (rc == CFB_OK) rc = CfbFile_LoadMiniFat(f, &ld);
    std::vector<uint8_t> miniUsed;
    if (rc == CFB_OK) rc = CfbFile_LoadStreamChains(f, &ld, &miniUsed);
    if (rc != CFB_OK) return rc;
    CfbFile_FreeLostSectors(f, ld, miniUsed);
    f->freeHint = 0;
    while (f->freeHint < f->fat.size() && f->fat[f->freeHint] != CFB_FREESECT) f->freeHint++;
    f->miniFreeHint = 0;
    f->runHint = 0;
    return CFB_OK;
}

static int32_t CfbFile_WriteTable(CfbFile* f, const std::vector<uint32_t>& table, size_t first, uint32_t sector,
                                  std::vector<uint8_t>* buf)
{
    uint32_t perSector = f->ssize / 4;
    for (uint32_t k = 0; k < perSector; k++) {
        size_t i = first + k;
        CfbFile_Put32(buf->data() + 4 * k, i < table.size() ? table[i] : CFB_FREESECT);
    }
    return CfbIo_Write(f, CfbIo_SectorOffset(f, sector), buf->data(), f->ssize);
}

// The directory, the mini table and the allocation table are rewritten at flushes; when they are
// all that keeps the end of the file in use while there is free room lower down, they move down,
// so that the file shrinks after streams were shortened or destroyed.
static int32_t CfbFile_PackMeta(CfbFile* f)
{
    std::vector<uint32_t> meta(f->dirChain);
    meta.insert(meta.end(), f->minifatChain.begin(), f->minifatChain.end());
    std::sort(meta.begin(), meta.end());
    auto metaOrFree = [&](size_t i) {
        uint32_t v = f->fat[i];
        return v == CFB_FREESECT || v == CFB_FATSECT || v == CFB_DIFSECT ||
               std::binary_search(meta.begin(), meta.end(), uint32_t(i));
    };
    size_t top = f->fat.size();  // [top, end) holds no stream data
    while (top > 0 && metaOrFree(top - 1)) top--;
    size_t last = f->fat.size();
    while (last > top && f->fat[last - 1] == CFB_FREESECT) last--;
    if (last == top) return CFB_OK;
    size_t used = 0;
    for (size_t i = top; i < last; i++) used += f->fat[i] != CFB_FREESECT;
    bool room = used < last - top;
    if (!room) {
        size_t i = f->freeHint;
        while (i < top && f->fat[i] != CFB_FREESECT) i++;
        f->freeHint = uint32_t(i);
        room = i < top;
    }
    if (!room) return CFB_OK;
    for (size_t i = top; i < last; i++)
        if (f->fat[i] != CFB_FREESECT) CfbAlloc_FreeSector(f, uint32_t(i));
    int32_t rc = CFB_OK;
    for (std::vector<uint32_t>* chain : {&f->dirChain, &f->minifatChain}) {
        for (uint32_t& s : *chain) {
            if (s < top) continue;
            rc = CfbAlloc_Sector(f, &s);
            if (rc != CFB_OK) return rc;
        }
        for (size_t i = 0; i < chain->size(); i++)
            CfbAlloc_SetFat(f, (*chain)[i], i + 1 < chain->size() ? (*chain)[i + 1] : CFB_ENDOFCHAIN);
    }
    for (size_t i = 0; i < f->fatSectors.size(); i++) {
        uint32_t& s = f->fatSectors[i];
        if (s < top) continue;
        rc = CfbAlloc_Sector(f, &s);
        if (rc != CFB_OK) return rc;
        CfbAlloc_SetFat(f, s, CFB_FATSECT);
        if (i < f->fatDirty.size()) f->fatDirty[i] = 1;
    }
    for (uint32_t& s : f->difatSectors) {
        if (s < top) continue;
        rc = CfbAlloc_Sector(f, &s);
        if (rc != CFB_OK) return rc;
        CfbAlloc_SetFat(f, s, CFB_DIFSECT);
    }
    return CFB_OK;
}

int32_t CfbFile_Flush(CfbFile* f)
{
    if (!f->writable) return CFB_OK;
    // The tables and the directory would name bytes the file lacks.
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    uint32_t perSector = f->ssize / 4;
    int32_t rc;
    std::vector<uint8_t> buf(f->ssize);
    if (f->metaDirty) {
        // Drop free mini sectors at the end and shorten the mini stream to match.
        CfbEntry& root = f->entries[0];
        while (!f->minifat.empty() && f->minifat.back() == CFB_FREESECT) f->minifat.pop_back();
        if (f->miniFreeHint > f->minifat.size()) f->miniFreeHint = uint32_t(f->minifat.size());
        root.size = uint64_t(f->minifat.size()) * CFB_MINI_SIZE;
        rc = CfbAlloc_ResizeChain(f, &root.chain, CfbAlloc_SectorsFor(f, root.size, false), false, false);
        if (rc != CFB_OK) return rc;
        rc = CfbAlloc_ResizeChain(f, &f->minifatChain, CfbAlloc_SectorsFor(f, f->minifat.size() * 4ull, false), false,
                                  false);
        if (rc != CFB_OK) return rc;
    }
    std::vector<uint8_t> dir;
    if (f->metaDirty) {
        CfbDir_Encode(f, &dir);
        rc = CfbAlloc_ResizeChain(f, &f->dirChain, dir.size() / f->ssize, false, false);
        if (rc != CFB_OK) return rc;
    }
    if (f->metaDirty) {
        rc = CfbFile_PackMeta(f);
        if (rc != CFB_OK) return rc;
    }
    // Size the allocation table: its own sectors and the sectors that list them take entries too.
    while (!f->fat.empty() && f->fat.back() == CFB_FREESECT) f->fat.pop_back();
    if (f->freeHint > f->fat.size()) f->freeHint = uint32_t(f->fat.size());
    for (;;) {
        size_t needFat = (f->fat.size() + perSector - 1) / perSector;
        size_t haveFat = std::max(needFat, f->fatSectors.size());
        size_t needDifat =
            haveFat > CFB_HEADER_DIFAT ? (haveFat - CFB_HEADER_DIFAT + perSector - 2) / (perSector - 1) : 0;
        if (f->fatSectors.size() >= needFat && f->difatSectors.size() >= needDifat) break;
        uint32_t s = 0;
        rc = CfbAlloc_Sector(f, &s);
        if (rc != CFB_OK) return rc;
        if (f->fatSectors.size() < needFat) {
            CfbAlloc_SetFat(f, s, CFB_FATSECT);
            f->fatSectors.push_back(s);
        } else {
            CfbAlloc_SetFat(f, s, CFB_DIFSECT);
            f->difatSectors.push_back(s);
        }
        f->metaDirty = true;
    }
    if (f->fatDirty.size() < f->fatSectors.size()) f->fatDirty.resize(f->fatSectors.size(), 1);
    uint64_t fileSize = (uint64_t(f->fat.size()) + 1) << f->shift;
    if (f->physSize != fileSize) {
        rc = CfbIo_Resize(f, fileSize);
        if (rc != CFB_OK) return rc;
    }
    // Changed allocation-table sectors; neighbours in the file go out in one write.
    std::vector<uint8_t> run;
    for (size_t i = 0; i < f->fatSectors.size();) {
        if (!f->fatDirty[i]) {
            i++;
            continue;
        }
        size_t j = i + 1;
        while (j < f->fatSectors.size() && j - i < 256 && f->fatDirty[j] &&
               f->fatSectors[j] == f->fatSectors[j - 1] + 1)
            j++;
        run.resize((j - i) * f->ssize);
        for (size_t k = 0; k < (j - i) * perSector; k++) {
            size_t e = i * perSector + k;
            CfbFile_Put32(run.data() + 4 * k, e < f->fat.size() ? f->fat[e] : CFB_FREESECT);
        }
        rc = CfbIo_Write(f, CfbIo_SectorOffset(f, f->fatSectors[i]), run.data(), run.size());
        if (rc != CFB_OK) return rc;
        for (size_t k = i; k < j; k++) f->fatDirty[k] = 0;
        i = j;
    }
    if (!f->metaDirty) return CFB_OK;

    for (size_t i = 0; i < f->difatSectors.size(); i++) {
        size_t first = CFB_HEADER_DIFAT + i * (perSector - 1);
        for (uint32_t k = 0; k + 1 < perSector; k++) {
            size_t j = first + k;
            CfbFile_Put32(buf.data() + 4 * k, j < f->fatSectors.size() ? f->fatSectors[j] : CFB_FREESECT);
        }
        CfbFile_Put32(buf.data() + 4 * (perSector - 1),
                      i + 1 < f->difatSectors.size() ? f->difatSectors[i + 1] : CFB_ENDOFCHAIN);
        rc = CfbIo_Write(f, CfbIo_SectorOffset(f, f->difatSectors[i]), buf.data(), f->ssize);
        if (rc != CFB_OK) return rc;
    }
    for (size_t i = 0; i < f->minifatChain.size(); i++) {
        rc = CfbFile_WriteTable(f, f->minifat, i * perSector, f->minifatChain[i], &buf);
        if (rc != CFB_OK) return rc;
    }
    if (dir.empty()) CfbDir_Encode(f, &dir);
    for (size_t i = 0; i < f->dirChain.size(); i++) {
        rc = CfbIo_Write(f, CfbIo_SectorOffset(f, f->dirChain[i]), dir.data() + i * f->ssize, f->ssize);
        if (rc != CFB_OK) return rc;
    }

    uint8_t h[CFB_HEADER_SIZE];
    memset(h, 0, sizeof h);
    memcpy(h, kCfbSignature, 8);
    // Bytes 8 to 23 (a class id) stay zero, as the format requires.
    CfbFile_Put16(h + 24, 0x003E);
    CfbFile_Put16(h + 26, f->major);
    CfbFile_Put16(h + 28, 0xFFFE);
    CfbFile_Put16(h + 30, uint16_t(f->shift));
    CfbFile_Put16(h + 32, uint16_t(CFB_MINI_SHIFT));
    CfbFile_Put32(h + 40, f->major == 3 ? 0 : uint32_t(f->dirChain.size()));
    CfbFile_Put32(h + 44, uint32_t(f->fatSectors.size()));
    CfbFile_Put32(h + 48, f->dirChain[0]);
    CfbFile_Put32(h + 56, uint32_t(CFB_MINI_CUTOFF));
    CfbFile_Put32(h + 60, f->minifatChain.empty() ? CFB_ENDOFCHAIN : f->minifatChain[0]);
    CfbFile_Put32(h + 64, uint32_t(f->minifatChain.size()));
    CfbFile_Put32(h + 68, f->difatSectors.empty() ? CFB_ENDOFCHAIN : f->difatSectors[0]);
    CfbFile_Put32(h + 72, uint32_t(f->difatSectors.size()));
    for (uint32_t i = 0; i < CFB_HEADER_DIFAT; i++)
        CfbFile_Put32(h + 76 + 4 * i, i < f->fatSectors.size() ? f->fatSectors[i] : CFB_FREESECT);
    rc = CfbIo_Write(f, 0, h, sizeof h);
    if (rc != CFB_OK) return rc;
    f->metaDirty = false;
    return CFB_OK;
}

static int32_t CfbFile_MakeRoot(CfbFile* f, CfbStorage** root)
{
    CfbStorage* s = new (std::nothrow) CfbStorage();
    if (!s) return CFB_E_NOMEM;
    s->file = f;
    s->entry = 0;
    s->gen = f->entries[0].gen;
    s->root = true;
    f->handles = 1;
    *root = s;
    return CFB_OK;
}

namespace {

constexpr int32_t CFB_LENT_HOLDS = 16;

struct CfbLentHolds {
    std::mutex lock;
    int fd[CFB_LENT_HOLDS];
    int32_t count;
};
CfbLentHolds g_cfbLent;

// A handle of the open file of a lent handle that holds the same file as d, for the access of
// flags; -1 when none does.
int CfbFile_BorrowHold(int d, int flags)
{
    struct stat opened;
    if (fstat(d, &opened) != 0) return -1;
    std::lock_guard<std::mutex> guard(g_cfbLent.lock);
    for (int32_t i = 0; i < g_cfbLent.count; i++) {
        struct stat held;
        const int mode = fcntl(g_cfbLent.fd[i], F_GETFL);
        if (mode < 0 || fstat(g_cfbLent.fd[i], &held) != 0 || held.st_dev != opened.st_dev ||
            held.st_ino != opened.st_ino)
            continue;
        const int want = flags & O_ACCMODE, has = mode & O_ACCMODE;
        if ((want != O_WRONLY && has == O_WRONLY) || (want != O_RDONLY && has == O_RDONLY)) continue;
        return fcntl(g_cfbLent.fd[i], F_DUPFD_CLOEXEC, 0);
    }
    return -1;
}

}  // namespace

bool Cfb_LendHold(int fd)
{
    if (fd < 0) return false;
    std::lock_guard<std::mutex> guard(g_cfbLent.lock);
    if (g_cfbLent.count >= CFB_LENT_HOLDS) return false;
    g_cfbLent.fd[g_cfbLent.count++] = fd;
    return true;
}

void Cfb_EndLend(int fd)
{
    std::lock_guard<std::mutex> guard(g_cfbLent.lock);
    for (int32_t i = 0; i < g_cfbLent.count; i++)
        if (g_cfbLent.fd[i] == fd) {
            g_cfbLent.fd[i] = g_cfbLent.fd[--g_cfbLent.count];
            return;
        }
}

int32_t CfbFile_OpenFd(const char* path, int flags, int lockOp, int* fd, uint64_t* size)
{
    // Opened without waiting (a FIFO would wait for its other end): a compound file is positioned
    // in, so anything but a regular file is refused.
    int d = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (d < 0) return CfbIo_OsError(errno);
    struct stat st;
    if (fstat(d, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = fstat(d, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : ESPIPE;
        close(d);
        return CfbIo_OsError(err);
    }
    fcntl(d, F_SETFL, fcntl(d, F_GETFL) & ~O_NONBLOCK);
    while (flock(d, lockOp | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        // A file the caller holds while it makes it (Cfb_LendHold) is written through that hold.
        const int borrowed = err == EWOULDBLOCK ? CfbFile_BorrowHold(d, flags) : -1;
        close(d);
        if (borrowed >= 0) {
            d = borrowed;
            break;
        }
        return err == EWOULDBLOCK ? CfbIo_OsError(EWOULDBLOCK) : CfbIo_OsError(err);
    }
    *fd = d;
    *size = uint64_t(st.st_size);
    return CFB_OK;
}

int32_t Cfb_CreateFile(const char* path, CfbStorage** root) { return CfbFile_Create(path, 3, root); }

int32_t CfbFile_Create(const char* path, uint16_t major, CfbStorage** root)
{
    if (!path || !root) return CFB_E_INVALID;
    *root = nullptr;
    CfbFile* f = CfbFile_New();
    if (!f) return CFB_E_NOMEM;
    f->path = path;
    // Lock before emptying, so that a file another opener holds is left alone.
    int32_t rc = CfbFile_OpenFd(path, O_RDWR | O_CREAT, LOCK_EX, &f->fd, &f->physSize);
    if (rc == CFB_OK) {
        f->writable = true;
        CfbFile_InitEmpty(f, major);
        // A file that is empty under the lock (a new one) is not truncated: on some filesystems
        // (ext4) truncating to zero marks the file as replaced in place, and its close then
        // pushes every page written since out to the disk at once.
        struct stat st;
        if (fstat(f->fd, &st) != 0 || st.st_size != 0) rc = CfbIo_Resize(f, 0);
        else f->physSize = 0;
    }
    if (rc == CFB_OK) rc = CfbFile_Flush(f);
    if (rc == CFB_OK) rc = CfbFile_MakeRoot(f, root);
    if (rc != CFB_OK) CfbFile_Delete(f);
    return rc;
}

int32_t Cfb_OpenFile(const char* path, int32_t mode, CfbStorage** root)
{
    if (!path || !root || (mode != CFB_OPEN_READ && mode != CFB_OPEN_READWRITE)) return CFB_E_INVALID;
    *root = nullptr;
    CfbFile* f = CfbFile_New();
    if (!f) return CFB_E_NOMEM;
    f->path = path;
    bool write = mode == CFB_OPEN_READWRITE;
    int32_t rc = CfbFile_OpenFd(path, write ? O_RDWR : O_RDONLY, write ? LOCK_EX : LOCK_SH, &f->fd, &f->physSize);
    if (rc == CFB_OK) {
        try {
            rc = CfbFile_Load(f);
        } catch (...) {
            rc = CFB_E_NOMEM;
        }
    }
    f->writable = write;
    if (rc == CFB_OK) rc = CfbFile_MakeRoot(f, root);
    if (rc != CFB_OK) CfbFile_Delete(f);
    return rc;
}

int32_t Cfb_OpenMemory(const void* data, size_t size, CfbStorage** root)
{
    if ((!data && size) || !root) return CFB_E_INVALID;
    *root = nullptr;
    CfbFile* f = CfbFile_New();
    if (!f) return CFB_E_NOMEM;
    f->path = "(memory)";
    f->mem = static_cast<const uint8_t*>(data);
    f->memSize = size;
    f->physSize = size;
    int32_t rc;
    try {
        rc = CfbFile_Load(f);
    } catch (...) {
        rc = CFB_E_NOMEM;
    }
    if (rc == CFB_OK) rc = CfbFile_MakeRoot(f, root);
    if (rc != CFB_OK) CfbFile_Delete(f);
    return rc;
}

int32_t CfbFile_Close(CfbFile* f)
{
    CfbBehind_Wait(f);
    int32_t rc = CFB_OK;
    try {
        rc = CfbFile_Flush(f);
    } catch (...) {
        rc = CFB_E_NOMEM;
    }
    f->closed = true;
    CfbBehind_Forget(f);
    if (f->fd >= 0) {
        CfbIo_GiveBackReserve(f);
        close(f->fd);
        f->fd = -1;
    }
    CfbFile_Release(f);
    return rc;
}
