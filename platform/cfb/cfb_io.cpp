// Compound files: every read, write and resize of the underlying file, through the test hook, and
// the blocks a growing file is given ahead of its writes.
#include "platform/cfb/cfb_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

static struct {
    CfbIoHook hook;
    int lastOsError;
} g_cfbIo;

void Cfb_SetIoHook(CfbIoHook hook) { g_cfbIo.hook = hook; }

int Cfb_LastOsError(void) { return g_cfbIo.lastOsError; }

void Cfb_Reset(void)
{
    g_cfbIo.hook = nullptr;
    g_cfbIo.lastOsError = 0;
    Cfb_SetBehindHook(nullptr);
    CfbGrow_Reset();
}

int32_t CfbIo_OsError(int err)
{
    g_cfbIo.lastOsError = err;
    switch (err) {
    case ENOENT:
    case ENOTDIR: return CFB_E_NOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ESPIPE:  // a FIFO or a device: no compound file
    case ETXTBSY: return CFB_E_ACCESS;
    case EWOULDBLOCK: return CFB_E_LOCKED;
    case ENOMEM: return CFB_E_NOMEM;
    default: return CFB_E_IO;
    }
}

static bool CfbIo_Allowed(CfbFile* f, int32_t op, uint64_t off, size_t len)
{
    if (g_cfbIo.hook && !g_cfbIo.hook(op, f->path.c_str(), off, len)) {
        g_cfbIo.lastOsError = EIO;
        return false;
    }
    return true;
}

int32_t CfbIo_BehindRefusal(CfbFile* f)
{
    g_cfbIo.lastOsError = f->behindError;
    return CFB_E_IO;
}

static int32_t CfbIo_ReadFile(CfbFile* f, uint64_t off, void* buf, size_t len);

int32_t CfbIo_Read(CfbFile* f, uint64_t off, void* buf, size_t len)
{
    const int32_t rc = CfbIo_ReadFile(f, off, buf, len);
    // Bytes still on their way out (or kept after their write failed) are read as written.
    if (rc == CFB_OK) CfbBehind_Overlay(f, off, static_cast<uint8_t*>(buf), len);
    return rc;
}

static int32_t CfbIo_ReadFile(CfbFile* f, uint64_t off, void* buf, size_t len)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    if (len == 0) return CFB_OK;
    if (!CfbIo_Allowed(f, CFB_IO_READ, off, len)) return CFB_E_IO;
    if (f->fd < 0) {
        size_t have = 0;
        if (off < f->memSize) have = size_t(std::min<uint64_t>(len, f->memSize - off));
        if (have) memcpy(p, f->mem + off, have);
        if (have < len) memset(p + have, 0, len - have);
        return CFB_OK;
    }
    while (len > 0) {
        ssize_t n = pread(f->fd, p, len, off_t(off));
        if (n < 0) {
            if (errno == EINTR) continue;
            return CfbIo_OsError(errno);
        }
        if (n == 0) {  // past the end of the file: bytes never written read as zero
            memset(p, 0, len);
            return CFB_OK;
        }
        p += n;
        off += uint64_t(n);
        len -= size_t(n);
    }
    return CFB_OK;
}

static int32_t CfbIo_ReadVectorFile(CfbFile* f, uint64_t off, struct iovec* iov, int iovcnt, size_t len);

int32_t CfbIo_ReadVector(CfbFile* f, uint64_t off, struct iovec* iov, int iovcnt, size_t len)
{
    // The buffers as given: the read moves them on as it fills them.
    if (iovcnt < 0 || iovcnt > CFB_IO_MAX_IOV) return CFB_E_INVALID;
    struct iovec given[CFB_IO_MAX_IOV];
    memcpy(given, iov, sizeof(struct iovec) * size_t(iovcnt));
    const int32_t rc = CfbIo_ReadVectorFile(f, off, iov, iovcnt, len);
    if (rc != CFB_OK) return rc;
    for (int i = 0; i < iovcnt; i++) {
        CfbBehind_Overlay(f, off, static_cast<uint8_t*>(given[i].iov_base), given[i].iov_len);
        off += given[i].iov_len;
    }
    return rc;
}

static int32_t CfbIo_ReadVectorFile(CfbFile* f, uint64_t off, struct iovec* iov, int iovcnt, size_t len)
{
    if (len == 0) return CFB_OK;
    if (!CfbIo_Allowed(f, CFB_IO_READ, off, len)) return CFB_E_IO;
    int first = 0;
    while (first < iovcnt && len > 0) {
        size_t n = 0;
        if (f->fd < 0) {
            const size_t want = iov[first].iov_len;
            const size_t have = off < f->memSize ? size_t(std::min<uint64_t>(want, f->memSize - off)) : 0;
            if (have) memcpy(iov[first].iov_base, f->mem + off, have);
            if (have < want) memset(static_cast<uint8_t*>(iov[first].iov_base) + have, 0, want - have);
            n = want;
        } else {
            ssize_t r = preadv(f->fd, iov + first, iovcnt - first, off_t(off));
            if (r < 0) {
                if (errno == EINTR) continue;
                return CfbIo_OsError(errno);
            }
            if (r == 0) {  // past the end of the file: bytes never written read as zero
                for (int i = first; i < iovcnt; i++) memset(iov[i].iov_base, 0, iov[i].iov_len);
                return CFB_OK;
            }
            n = size_t(r);
        }
        off += uint64_t(n);
        len -= std::min(len, n);
        // Step past the buffers filled; a buffer filled in part goes on where the read stopped.
        while (first < iovcnt && n >= iov[first].iov_len) {
            n -= iov[first].iov_len;
            first++;
        }
        if (first < iovcnt && n > 0) {
            iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + n;
            iov[first].iov_len -= n;
        }
    }
    return CFB_OK;
}

// A file that grows past 8 MB is given its blocks a stretch ahead of its end (an eighth of its
// length, 8 to 32 MB), its length unchanged: the file system then allocates once for the stretch
// instead of in every write that extends the file. Only a hint: a refusal changes nothing. Only on
// the ext file systems, where it pays; on a memory file system it would only zero pages first
// that the writes then fill.
constexpr uint64_t CFB_RESERVE_FROM = 8ull << 20;
constexpr uint64_t CFB_RESERVE_MIN = 8ull << 20;
constexpr uint64_t CFB_RESERVE_MAX = 32ull << 20;
constexpr decltype(statfs::f_type) CFB_EXT_MAGIC = 0xEF53;

static void CfbIo_ReserveAhead(CfbFile* f, uint64_t end)
{
    if (f->reserveOff || end <= f->reserved || end <= f->physSize || end < CFB_RESERVE_FROM) return;
    if (f->reserved == 0) {
        struct statfs fs;
        if (fstatfs(f->fd, &fs) != 0 || fs.f_type != CFB_EXT_MAGIC) {
            f->reserveOff = true;
            return;
        }
    }
    const uint64_t from = std::max(f->reserved, f->physSize) & ~uint64_t(4095);
    const uint64_t step = std::clamp(end / 8, CFB_RESERVE_MIN, CFB_RESERVE_MAX);
    const uint64_t to = (end + step + 4095) & ~uint64_t(4095);
    if (fallocate(f->fd, FALLOC_FL_KEEP_SIZE, off_t(from), off_t(to - from)) == 0) {
        if (f->reserved == 0 || from > f->reserved) f->reserveFrom = from;
        f->reserved = to;
    } else {
        f->reserveOff = true;
    }
}

void CfbIo_GiveBackReserve(CfbFile* f)
{
    // Cutting the file to its own length gives back the blocks past its end; its bytes stay.
    struct stat st;
    if (f->fd < 0 || f->reserved == 0 || fstat(f->fd, &st) != 0 || uint64_t(st.st_size) >= f->reserved) return;
    while (ftruncate(f->fd, st.st_size) != 0 && errno == EINTR) {}
    f->reserved = f->reserveFrom = 0;
}

// The bytes written where the hook allowed them.
static int32_t CfbIo_Put(CfbFile* f, uint64_t off, const void* buf, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    const uint64_t end = off + len;
    while (len > 0) {
        ssize_t n = pwrite(f->fd, p, len, off_t(off));
        if (n < 0) {
            if (errno == EINTR) continue;
            return CfbIo_OsError(errno);
        }
        if (n == 0) return CfbIo_OsError(ENOSPC);
        p += n;
        off += uint64_t(n);
        len -= size_t(n);
    }
    if (end > f->physSize) f->physSize = end;
    return CFB_OK;
}

bool CfbIo_HoldRoom(CfbFile* f, uint64_t off, size_t len)
{
    if (f->fd < 0 || !f->writable || f->behindError != 0) return false;
    CfbIo_ReserveAhead(f, off + len);
    return f->reserved > 0 && off >= f->reserveFrom && off + len <= f->reserved;
}

int32_t CfbIo_AskWrite(CfbFile* f, uint64_t off, size_t len)
{
    return CfbIo_Allowed(f, CFB_IO_WRITE, off, len) ? CFB_OK : CFB_E_IO;
}

void CfbIo_NoteWritten(CfbFile* f, uint64_t end)
{
    if (end > f->physSize) f->physSize = end;
}

int32_t CfbIo_Write(CfbFile* f, uint64_t off, const void* buf, size_t len)
{
    if (len == 0) return CFB_OK;
    if (f->fd < 0 || !f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    if (!CfbIo_Allowed(f, CFB_IO_WRITE, off, len)) return CFB_E_IO;
    CfbIo_ReserveAhead(f, off + len);
    return CfbIo_Put(f, off, buf, len);
}

int32_t CfbIo_WriteZeros(CfbFile* f, uint64_t off, uint64_t len)
{
    if (len == 0) return CFB_OK;
    if (f->fd < 0 || !f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    if (!CfbIo_Allowed(f, CFB_IO_WRITE, off, size_t(len))) return CFB_E_IO;
    const uint64_t end = off + len;
    // Past the file's end the bytes read as zeros already: blocks reserved for them hold the room
    // a write of zeros would take, without writing it.
    CfbIo_ReserveAhead(f, end);
    if (off >= f->physSize && end <= f->reserved) return CFB_OK;
    static const uint8_t zeros[65536] = {};
    while (off < end) {
        const size_t n = size_t(std::min<uint64_t>(end - off, sizeof zeros));
        const int32_t rc = CfbIo_Put(f, off, zeros, n);
        if (rc != CFB_OK) return rc;
        off += n;
    }
    return CFB_OK;
}

int32_t CfbIo_Resize(CfbFile* f, uint64_t size)
{
    if (f->fd < 0 || !f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    if (!CfbIo_Allowed(f, CFB_IO_RESIZE, size, 0)) return CFB_E_IO;
    while (ftruncate(f->fd, off_t(size)) != 0) {
        if (errno != EINTR) return CfbIo_OsError(errno);
    }
    // Cutting the file gives back every block past its new end.
    if (size < f->physSize && size < f->reserved) f->reserved = size;
    if (f->reserveFrom > f->reserved) f->reserveFrom = f->reserved;
    f->physSize = size;
    return CFB_OK;
}
