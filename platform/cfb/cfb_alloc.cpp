// Compound files: the sector allocation table and the mini-sector table, kept whole in memory,
// and the chains of sectors that make up streams.
#include "platform/cfb/cfb_internal.h"

void CfbAlloc_SetFat(CfbFile* f, uint32_t sector, uint32_t value) {
    if (sector >= f->fat.size()) f->fat.resize(size_t(sector) + 1, CFB_FREESECT);
    f->fat[sector] = value;
    size_t page = sector >> (f->shift - 2);
    if (page >= f->fatDirty.size()) f->fatDirty.resize(page + 1, 1);
    f->fatDirty[page] = 1;
}

int32_t CfbAlloc_Sector(CfbFile* f, uint32_t* out) {
    size_t n = f->fat.size();
    size_t i = f->freeHint;
    while (i < n && f->fat[i] != CFB_FREESECT) i++;
    if (i > CFB_MAXREGSECT) return CFB_E_FULL;
    CfbAlloc_SetFat(f, uint32_t(i), CFB_ENDOFCHAIN);
    f->freeHint = uint32_t(i + 1);
    *out = uint32_t(i);
    return CFB_OK;
}

void CfbAlloc_FreeSector(CfbFile* f, uint32_t sector) {
    CfbAlloc_SetFat(f, sector, CFB_FREESECT);
    if (sector < f->freeHint) f->freeHint = sector;
}

size_t CfbAlloc_SectorsFor(const CfbFile* f, uint64_t bytes, bool mini) {
    uint32_t shift = mini ? CFB_MINI_SHIFT : f->shift;
    return size_t((bytes + (uint64_t(1) << shift) - 1) >> shift);
}

// A free mini sector, the mini stream grown to hold it.
static int32_t CfbAlloc_Mini(CfbFile* f, uint32_t* out) {
    size_t n = f->minifat.size();
    size_t i = f->miniFreeHint;
    while (i < n && f->minifat[i] != CFB_FREESECT) i++;
    if (i >= CFB_MAXREGSECT) return CFB_E_FULL;
    CfbEntry& root = f->entries[0];
    uint64_t need = (uint64_t(i) + 1) * CFB_MINI_SIZE;
    if (root.size < need) {
        size_t sectors = CfbAlloc_SectorsFor(f, need, false);
        if (sectors > root.chain.size()) {
            int32_t rc = CfbAlloc_ResizeChain(f, &root.chain, sectors, false);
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

static void CfbAlloc_SetLink(CfbFile* f, uint32_t sector, uint32_t value, bool mini) {
    if (mini) {
        f->minifat[sector] = value;
        f->metaDirty = true;
    } else {
        CfbAlloc_SetFat(f, sector, value);
    }
}

static void CfbAlloc_Free(CfbFile* f, uint32_t sector, bool mini) {
    if (mini) {
        f->minifat[sector] = CFB_FREESECT;
        if (sector < f->miniFreeHint) f->miniFreeHint = sector;
        f->metaDirty = true;
    } else {
        CfbAlloc_FreeSector(f, sector);
    }
}

int32_t CfbAlloc_ResizeChain(CfbFile* f, std::vector<uint32_t>* chain, size_t count, bool mini) {
    size_t old = chain->size();
    if (count < old) {
        for (size_t i = count; i < old; i++) CfbAlloc_Free(f, (*chain)[i], mini);
        chain->resize(count);
        if (count > 0) CfbAlloc_SetLink(f, chain->back(), CFB_ENDOFCHAIN, mini);
        return CFB_OK;
    }
    if (count == old) return CFB_OK;
    try {
        chain->reserve(count);
    } catch (...) {
        return CFB_E_NOMEM;
    }
    for (size_t i = old; i < count; i++) {
        uint32_t s = 0;
        int32_t rc = mini ? CfbAlloc_Mini(f, &s) : CfbAlloc_Sector(f, &s);
        if (rc != CFB_OK) {
            CfbAlloc_ResizeChain(f, chain, old, mini);
            return rc;
        }
        if (!chain->empty()) CfbAlloc_SetLink(f, chain->back(), s, mini);
        chain->push_back(s);
    }
    return CFB_OK;
}
