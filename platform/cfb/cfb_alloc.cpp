// Compound files: the sector allocation table and the mini-sector table, kept whole in memory,
// and the chains of sectors that make up streams.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>

static void CfbAlloc_MarkDirty(CfbFile* f, size_t first, size_t last)
{
    size_t from = first >> (f->shift - 2), to = last >> (f->shift - 2);
    if (to >= f->fatDirty.size()) f->fatDirty.resize(to + 1, 1);
    for (size_t p = from; p <= to; p++) f->fatDirty[p] = 1;
}

void CfbAlloc_SetFat(CfbFile* f, uint32_t sector, uint32_t value)
{
    if (sector < f->fat.size()) {
        f->fat[sector] = value;
    } else {
        f->fat.resize(sector, CFB_FREESECT);
        f->fat.push_back(value);
    }
    CfbAlloc_MarkDirty(f, sector, sector);
}

int32_t CfbAlloc_Sector(CfbFile* f, uint32_t* out)
{
    size_t n = f->fat.size();
    size_t i = f->freeHint;
    while (i < n && f->fat[i] != CFB_FREESECT) i++;
    if (i > CFB_MAXREGSECT) return CFB_E_FULL;
    CfbAlloc_SetFat(f, uint32_t(i), CFB_ENDOFCHAIN);
    f->freeHint = uint32_t(i + 1);
    *out = uint32_t(i);
    return CFB_OK;
}

void CfbAlloc_FreeSector(CfbFile* f, uint32_t sector)
{
    CfbAlloc_SetFat(f, sector, CFB_FREESECT);
    if (sector < f->freeHint) f->freeHint = sector;
    if (sector < f->runHint) f->runHint = sector;
}

size_t CfbAlloc_SectorsFor(const CfbFile* f, uint64_t bytes, bool mini)
{
    uint32_t shift = mini ? CFB_MINI_SHIFT : f->shift;
    return size_t((bytes + (uint64_t(1) << shift) - 1) >> shift);
}

// A free mini sector, the mini stream grown to hold it.
static int32_t CfbAlloc_Mini(CfbFile* f, uint32_t* out)
{
    size_t n = f->minifat.size();
    size_t i = f->miniFreeHint;
    while (i < n && f->minifat[i] != CFB_FREESECT) i++;
    if (i >= CFB_MAXREGSECT) return CFB_E_FULL;
    CfbEntry& root = f->entries[0];
    uint64_t need = (uint64_t(i) + 1) * CFB_MINI_SIZE;
    if (root.size < need) {
        size_t sectors = CfbAlloc_SectorsFor(f, need, false);
        if (sectors > root.chain.size()) {
            int32_t rc = CfbAlloc_ResizeChain(f, &root.chain, sectors, false, false);
            if (rc != CFB_OK) return rc;
        }
        root.size = need;
    }
    if (i >= n) f->minifat.resize(i + 1, CFB_FREESECT);
    f->minifat[i] = CFB_ENDOFCHAIN;
    f->miniFreeHint = uint32_t(i + 1);
    f->metaDirty = true;
    *out = uint32_t(i);
    return CFB_OK;
}

static void CfbAlloc_SetLink(CfbFile* f, uint32_t sector, uint32_t value, bool mini)
{
    if (mini) {
        f->minifat[sector] = value;
        f->metaDirty = true;
    } else {
        CfbAlloc_SetFat(f, sector, value);
    }
}

static void CfbAlloc_Free(CfbFile* f, uint32_t sector, bool mini)
{
    if (mini) {
        f->minifat[sector] = CFB_FREESECT;
        if (sector < f->miniFreeHint) f->miniFreeHint = sector;
        f->metaDirty = true;
    } else {
        CfbAlloc_FreeSector(f, sector);
    }
}

static bool CfbAlloc_IsFree(const CfbFile* f, size_t sector)
{
    return sector >= f->fat.size() || f->fat[sector] == CFB_FREESECT;
}

// Where a new run of a big stream's chain should start, its chain index being idx: a free sector
// whose file offset is congruent to the stream offset modulo 4096, so that 4096-byte pages of the
// stream fill whole pages of the file (one system page per database page), followed by enough free
// sectors for want sectors or a whole page; else at the end of the file, aligned the same way.
static size_t CfbAlloc_RunStart(CfbFile* f, size_t idx, size_t want)
{
    size_t per = f->shift < 12 ? size_t(4096) >> f->shift : 1;
    size_t len = std::max<size_t>(1, std::min(want, per));
    size_t n = f->fat.size();
    auto align = [&](size_t s) { return s + (per - (s + 1 + per - idx % per) % per) % per; };
    size_t from = f->freeHint;
    if (len == per) from = std::max<size_t>(from, f->runHint);  // shorter runs may fit where whole ones did not
    for (size_t s = align(from); s < n; s = align(s + 1)) {
        size_t k = 0;
        while (k < len && CfbAlloc_IsFree(f, s + k)) k++;
        if (k == len) return s;
        s += k;
        if (s >= n) break;
    }
    if (len == per) f->runHint = uint32_t(std::min<size_t>(n, CFB_MAXREGSECT));
    return align(n);
}

static int32_t CfbAlloc_Take(CfbFile* f, size_t s)
{
    if (s > CFB_MAXREGSECT) return CFB_E_FULL;
    CfbAlloc_SetFat(f, uint32_t(s), CFB_ENDOFCHAIN);
    if (s == f->freeHint) f->freeHint = uint32_t(s + 1);
    return CFB_OK;
}

int32_t CfbAlloc_ResizeChain(CfbFile* f, std::vector<uint32_t>* chain, size_t count, bool mini, bool data)
{
    size_t old = chain->size();
    if (count < old) {
        for (size_t i = count; i < old; i++) CfbAlloc_Free(f, (*chain)[i], mini);
        chain->resize(count);
        if (count > 0) CfbAlloc_SetLink(f, chain->back(), CFB_ENDOFCHAIN, mini);
        return CFB_OK;
    }
    if (count == old) return CFB_OK;
    try {
        if (chain->capacity() < count) chain->reserve(std::max(count, chain->capacity() * 2));
    } catch (...) {
        return CFB_E_NOMEM;
    }
    size_t first = f->fat.size();
    if (data && old > 0 && size_t(chain->back()) + 1 == first && first + (count - old) <= CFB_MAXREGSECT) {
        // A big stream that ends at the end of the table grows there: link the new sectors in one go.
        size_t add = count - old;
        f->fat.resize(first + add);
        for (size_t k = 0; k < add; k++) f->fat[first + k] = k + 1 < add ? uint32_t(first + k + 1) : CFB_ENDOFCHAIN;
        f->fat[chain->back()] = uint32_t(first);
        CfbAlloc_MarkDirty(f, chain->back(), first + add - 1);
        for (size_t k = 0; k < add; k++) chain->push_back(uint32_t(first + k));
        if (f->freeHint == first) f->freeHint = uint32_t(first + add);
        return CFB_OK;
    }
    for (size_t i = old; i < count; i++) {
        uint32_t s = 0;
        int32_t rc;
        if (mini) {
            rc = CfbAlloc_Mini(f, &s);
        } else if (!data) {
            rc = CfbAlloc_Sector(f, &s);
        } else {
            // Stream data: continue the run when the next sector is free, else start a new one.
            size_t at = !chain->empty() && CfbAlloc_IsFree(f, size_t(chain->back()) + 1)
                            ? size_t(chain->back()) + 1
                            : CfbAlloc_RunStart(f, i, count - i);
            rc = CfbAlloc_Take(f, at);
            s = uint32_t(at);
        }
        if (rc != CFB_OK) {
            CfbAlloc_ResizeChain(f, chain, old, mini, data);
            return rc;
        }
        if (!chain->empty()) CfbAlloc_SetLink(f, chain->back(), s, mini);
        chain->push_back(s);
    }
    return CFB_OK;
}
