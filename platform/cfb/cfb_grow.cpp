// Compound files: the move of a file from 512-byte sectors (whose streams stop at 2 GB) to
// 4096-byte sectors, made when a stream is to grow past that limit. The file is rewritten beside
// itself with the same directory (every entry at its index, so open handles stay valid), made
// durable, and renamed over its name; only then does the open file switch to it. A move that fails
// removes the new file and leaves the old one, and what is held of it in memory, as it was.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static struct {
    uint64_t smallLimit;  // 0: the format's limit of a 512-byte-sector stream
} g_cfbGrow;

void Cfb_SetSmallSectorLimit(uint64_t bytes) { g_cfbGrow.smallLimit = std::min(bytes, CFB_V3_MAX_STREAM); }

void CfbGrow_Reset(void) { g_cfbGrow.smallLimit = 0; }

uint64_t CfbGrow_SmallSectorStreamLimit(void) { return g_cfbGrow.smallLimit ? g_cfbGrow.smallLimit : CFB_V3_MAX_STREAM; }

uint64_t CfbGrow_SmallSectorLimit(const CfbFile* f)
{
    if (f->major != 3) return CfbData_MaxStream(f);
    return CfbGrow_SmallSectorStreamLimit();
}

// Whether f may move to larger sectors: a file of ours open for writing (not an image in memory).
static bool CfbGrow_CanMove(const CfbFile* f) { return f->major == 3 && f->fd >= 0 && f->writable && !f->closed; }

uint64_t CfbGrow_Limit(const CfbFile* f)
{
    if (!CfbGrow_CanMove(f)) return CfbGrow_SmallSectorLimit(f);
    return uint64_t(CFB_MAXREGSECT) << 12;
}

// Copies one chain's bytes (a stream, or the mini stream of the root) from f into g's entry.
static int32_t CfbGrow_CopyEntry(CfbFile* f, CfbFile* g, uint32_t entry, std::vector<uint8_t>* buf)
{
    CfbEntry& e = g->entries[entry];
    e.chain.clear();
    if (e.size == 0) return CFB_OK;
    int32_t rc = CfbAlloc_ResizeChain(g, &e.chain, CfbAlloc_SectorsFor(g, e.size, false), false, entry != 0);
    for (uint64_t off = 0; rc == CFB_OK && off < e.size;) {
        const size_t n = size_t(std::min<uint64_t>(buf->size(), e.size - off));
        rc = CfbData_Read(f, entry, off, buf->data(), n);
        if (rc == CFB_OK) rc = CfbData_Write(g, entry, off, buf->data(), n);
        off += n;
    }
    return rc;
}

// The new file: every entry as f has it, the big streams' bytes copied into sectors of 4096 bytes;
// the mini stream is copied whole, so the short streams keep their mini sectors.
static int32_t CfbGrow_Fill(CfbFile* f, CfbFile* g)
{
    g->entries = f->entries;
    g->minifat = f->minifat;
    g->miniFreeHint = f->miniFreeHint;
    g->entryHint = f->entryHint;
    g->metaDirty = true;
    std::vector<uint8_t> buf(size_t(4) << 20);
    int32_t rc = CfbGrow_CopyEntry(f, g, 0, &buf);
    for (uint32_t i = 1; rc == CFB_OK && i < g->entries.size(); i++) {
        const CfbEntry& e = g->entries[i];
        if (e.type == CFB_TYPE_STREAM && !e.mini) rc = CfbGrow_CopyEntry(f, g, i, &buf);
    }
    if (rc == CFB_OK) rc = CfbFile_Flush(g);
    if (rc == CFB_OK && fsync(g->fd) != 0) rc = CfbIo_OsError(errno);
    return rc;
}

// Takes g's file and tables into f (f's old file is closed; its name now names g's file).
static void CfbGrow_Adopt(CfbFile* f, CfbFile* g)
{
    CfbIo_GiveBackReserve(f);
    close(f->fd);
    f->fd = g->fd;
    g->fd = -1;
    f->major = g->major;
    f->shift = g->shift;
    f->ssize = g->ssize;
    f->physSize = g->physSize;
    f->reserved = g->reserved;
    f->reserveFrom = g->reserveFrom;
    f->reserveOff = g->reserveOff;
    f->fat.swap(g->fat);
    f->fatSectors.swap(g->fatSectors);
    f->difatSectors.swap(g->difatSectors);
    f->fatDirty.swap(g->fatDirty);
    f->minifat.swap(g->minifat);
    f->minifatChain.swap(g->minifatChain);
    f->dirChain.swap(g->dirChain);
    f->entries.swap(g->entries);
    f->freeHint = g->freeHint;
    f->miniFreeHint = g->miniFreeHint;
    f->runHint = g->runHint;
    f->entryHint = g->entryHint;
    f->metaDirty = g->metaDirty;
}

static int32_t CfbGrow_Move(CfbFile* f)
{
    // The file a link names is the one replaced, not the link.
    char* real = realpath(f->path.c_str(), nullptr);
    if (!real) return CfbIo_OsError(errno);
    const std::string target = real;
    free(real);
    const std::string temp = target + "." + std::to_string(long(getpid())) + ".grow";
    struct stat st;
    if (fstat(f->fd, &st) != 0) return CfbIo_OsError(errno);
    // The name holds this process's number: only a process that ended can have left it.
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return CfbIo_OsError(errno);
    if (fchmod(fd, st.st_mode & 07777) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int32_t rc = CfbIo_OsError(errno);
        close(fd);
        unlink(temp.c_str());
        return rc;
    }
    CfbFile* g = CfbFile_New();
    if (!g) {
        close(fd);
        unlink(temp.c_str());
        return CFB_E_NOMEM;
    }
    g->fd = fd;
    g->path = temp;
    g->writable = true;
    CfbFile_InitEmpty(g, 4);
    int32_t rc;
    try {
        rc = CfbGrow_Fill(f, g);
    } catch (...) {
        rc = CFB_E_NOMEM;
    }
    if (rc == CFB_OK && rename(temp.c_str(), target.c_str()) != 0) rc = CfbIo_OsError(errno);
    if (rc != CFB_OK) {
        CfbIo_GiveBackReserve(g);
        CfbFile_Delete(g);
        unlink(temp.c_str());
        return rc;
    }
    CfbGrow_Adopt(f, g);
    CfbFile_Delete(g);
    return CFB_OK;
}

int32_t CfbGrow_MakeRoom(CfbFile* f, uint64_t size)
{
    if (size <= CfbGrow_SmallSectorLimit(f)) return CFB_OK;
    if (!CfbGrow_CanMove(f) || size > CfbGrow_Limit(f)) return CFB_E_FULL;
    return CfbGrow_Move(f);
}
