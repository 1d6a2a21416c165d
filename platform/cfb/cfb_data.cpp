// Compound files: stream contents. Maps stream offsets to file offsets through each stream's
// cached sector list (O(1) per sector), joins neighbouring sectors into one system call, and moves
// streams between the mini stream and ordinary sectors as they cross the 4096-byte cutoff.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>
#include <cstring>
#include <sys/uio.h>

uint64_t CfbData_MaxStream(const CfbFile* f)
{
    if (f->major == 3) return CFB_V3_MAX_STREAM;
    return uint64_t(CFB_MAXREGSECT) << f->shift;
}

// File offset of byte pos of a chain of ordinary sectors; *run = contiguous bytes there, <= want.
static uint64_t CfbData_BigRun(const CfbFile* f, const std::vector<uint32_t>& chain, uint64_t pos, uint64_t want,
                               uint64_t* run)
{
    size_t idx = size_t(pos >> f->shift);
    uint64_t within = pos & (f->ssize - 1);
    uint64_t len = f->ssize - within;
    uint32_t first = chain[idx];
    while (len < want && idx + 1 < chain.size() && chain[idx + 1] == chain[idx] + 1) {
        idx++;
        len += f->ssize;
    }
    *run = std::min(len, want);
    return CfbIo_SectorOffset(f, first) + within;
}

// The same for a chain of mini sectors (at most one mini sector per run).
static uint64_t CfbData_Run(const CfbFile* f, const std::vector<uint32_t>& chain, bool mini, uint64_t pos,
                            uint64_t want, uint64_t* run)
{
    if (!mini) return CfbData_BigRun(f, chain, pos, want, run);
    uint64_t within = pos & (CFB_MINI_SIZE - 1);
    uint64_t inMini = uint64_t(chain[size_t(pos >> CFB_MINI_SHIFT)]) * CFB_MINI_SIZE + within;
    return CfbData_BigRun(f, f->entries[0].chain, inMini, std::min<uint64_t>(want, CFB_MINI_SIZE - within), run);
}

static int32_t CfbData_ChainRead(CfbFile* f, const std::vector<uint32_t>& chain, bool mini, uint64_t off, void* buf,
                                 size_t len)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    while (len > 0) {
        uint64_t run = 0;
        uint64_t at = CfbData_Run(f, chain, mini, off, len, &run);
        int32_t rc = CfbIo_Read(f, at, p, size_t(run));
        if (rc != CFB_OK) return rc;
        p += run;
        off += run;
        len -= size_t(run);
    }
    return CFB_OK;
}

// Reads len bytes from off into the pieces, pieceBytes each, one vectored read per run of the file.
static int32_t CfbData_ChainReadPieces(CfbFile* f, const std::vector<uint32_t>& chain, bool mini, uint64_t off,
                                       uint8_t* const* pieces, size_t pieceBytes, size_t len)
{
    struct iovec iov[CFB_IO_MAX_IOV];
    size_t piece = 0, within = 0;  // where the next byte goes
    while (len > 0) {
        uint64_t run = 0;
        uint64_t at = CfbData_Run(f, chain, mini, off, len, &run);
        int cnt = 0;
        size_t covered = 0;
        size_t p = piece, w = within;
        while (covered < run && cnt < CFB_IO_MAX_IOV) {
            const size_t take = std::min<size_t>(pieceBytes - w, size_t(run) - covered);
            iov[cnt].iov_base = pieces[p] + w;
            iov[cnt].iov_len = take;
            cnt++;
            covered += take;
            w += take;
            if (w == pieceBytes) {
                p++;
                w = 0;
            }
        }
        int32_t rc = CfbIo_ReadVector(f, at, iov, cnt, covered);
        if (rc != CFB_OK) return rc;
        piece = p;
        within = w;
        off += covered;
        len -= covered;
    }
    return CFB_OK;
}

static int32_t CfbData_ChainWrite(CfbFile* f, const std::vector<uint32_t>& chain, bool mini, uint64_t off,
                                  const void* buf, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    while (len > 0) {
        uint64_t run = 0;
        uint64_t at = CfbData_Run(f, chain, mini, off, len, &run);
        int32_t rc = CfbIo_Write(f, at, p, size_t(run));
        if (rc != CFB_OK) return rc;
        p += run;
        off += run;
        len -= size_t(run);
    }
    return CFB_OK;
}

// Writes zeros over [from, to) of a chain, except where the file does not reach yet (reads as zero).
static int32_t CfbData_ChainZero(CfbFile* f, const std::vector<uint32_t>& chain, bool mini, uint64_t from, uint64_t to)
{
    static const uint8_t zeros[65536] = {};
    while (from < to) {
        uint64_t run = 0;
        uint64_t at = CfbData_Run(f, chain, mini, from, std::min<uint64_t>(to - from, sizeof zeros), &run);
        if (at < f->physSize) {
            uint64_t n = std::min(run, f->physSize - at);
            int32_t rc = CfbIo_Write(f, at, zeros, size_t(n));
            if (rc != CFB_OK) return rc;
        }
        from += run;
    }
    return CFB_OK;
}

int32_t CfbData_Read(CfbFile* f, uint32_t entry, uint64_t off, void* buf, size_t len)
{
    const CfbEntry& e = f->entries[entry];
    return CfbData_ChainRead(f, e.chain, e.mini, off, buf, len);
}

int32_t CfbData_ReadPieces(CfbFile* f, uint32_t entry, uint64_t off, uint8_t* const* pieces, size_t pieceBytes,
                           size_t len)
{
    const CfbEntry& e = f->entries[entry];
    return CfbData_ChainReadPieces(f, e.chain, e.mini, off, pieces, pieceBytes, len);
}

// Sets the length; bytes from the old end up to zeroEnd are zeroed (the caller writes the rest).
static int32_t CfbData_SetLength(CfbFile* f, uint32_t entry, uint64_t size, uint64_t zeroEnd)
{
    CfbEntry& e = f->entries[entry];
    uint64_t old = e.size;
    if (size == old) return CFB_OK;
    bool newMini = size < CFB_MINI_CUTOFF;
    if (newMini == e.mini) {
        int32_t rc = CfbAlloc_ResizeChain(f, &e.chain, CfbAlloc_SectorsFor(f, size, e.mini), e.mini, !e.mini);
        if (rc != CFB_OK) return rc;
        f->entries[entry].size = size;
        f->metaDirty = true;
        if (zeroEnd > old) {
            rc = CfbData_ChainZero(f, f->entries[entry].chain, newMini, old, std::min(zeroEnd, size));
            if (rc != CFB_OK) {
                CfbData_SetLength(f, entry, old, old);
                return rc;
            }
        }
        return CFB_OK;
    }
    // Crossing the cutoff: the bytes kept are fewer than 4096; copy them to a new chain of the
    // other kind first, so that a failure leaves the stream as it was.
    uint8_t keep[CFB_MINI_CUTOFF];
    size_t kept = size_t(std::min(old, size));
    int32_t rc = CfbData_ChainRead(f, e.chain, e.mini, 0, keep, kept);
    if (rc != CFB_OK) return rc;
    std::vector<uint32_t> chain;
    rc = CfbAlloc_ResizeChain(f, &chain, CfbAlloc_SectorsFor(f, size, newMini), newMini, !newMini);
    if (rc == CFB_OK) rc = CfbData_ChainWrite(f, chain, newMini, 0, keep, kept);
    if (rc == CFB_OK && zeroEnd > kept) rc = CfbData_ChainZero(f, chain, newMini, kept, std::min(zeroEnd, size));
    if (rc != CFB_OK) {
        CfbAlloc_ResizeChain(f, &chain, 0, newMini, false);
        return rc;
    }
    CfbEntry& e2 = f->entries[entry];  // the mini stream may have grown; entries did not move
    CfbAlloc_ResizeChain(f, &e2.chain, 0, e2.mini, false);
    e2.chain.swap(chain);
    e2.mini = newMini;
    e2.size = size;
    f->metaDirty = true;
    return CFB_OK;
}

int32_t CfbData_Resize(CfbFile* f, uint32_t entry, uint64_t size)
{
    int32_t rc = CfbGrow_MakeRoom(f, size);
    if (rc != CFB_OK) return rc;
    return CfbData_SetLength(f, entry, size, size);
}

int32_t CfbData_GrowZeroed(CfbFile* f, uint32_t entry, uint64_t size)
{
    const uint64_t old = f->entries[entry].size;
    if (size <= old) return CFB_OK;
    int32_t rc = CfbGrow_MakeRoom(f, size);
    if (rc != CFB_OK) return rc;
    rc = CfbData_SetLength(f, entry, size, old);  // zeroes nothing: the runs below do
    if (rc != CFB_OK) return rc;
    const CfbEntry& e = f->entries[entry];
    for (uint64_t from = old; rc == CFB_OK && from < size;) {
        uint64_t run = 0;
        const uint64_t at = CfbData_Run(f, e.chain, e.mini, from, size - from, &run);
        rc = CfbIo_WriteZeros(f, at, run);
        from += run;
    }
    if (rc != CFB_OK) CfbData_SetLength(f, entry, old, old);
    return rc;
}

int32_t CfbData_Write(CfbFile* f, uint32_t entry, uint64_t off, const void* buf, size_t len)
{
    if (len == 0) return CFB_OK;
    if (off > UINT64_MAX - len) return CFB_E_FULL;
    if (off + len > f->entries[entry].size) {
        int32_t rc = CfbGrow_MakeRoom(f, off + len);
        if (rc != CFB_OK) return rc;
    }
    uint64_t old = f->entries[entry].size;
    uint64_t end = off + len;
    if (end > old) {
        int32_t rc = CfbData_SetLength(f, entry, end, off);
        if (rc != CFB_OK) return rc;
    }
    const CfbEntry& e = f->entries[entry];
    int32_t rc = CfbData_ChainWrite(f, e.chain, e.mini, off, buf, len);
    if (rc != CFB_OK && end > old) CfbData_SetLength(f, entry, old, old);
    return rc;
}

int32_t CfbData_WriteBehind(CfbFile* f, uint32_t entry, uint64_t off, uint8_t* buf, size_t len)
{
    const uint64_t old = f->entries[entry].size;
    // Behind only where nothing but the bytes themselves is left to write: no move to larger
    // sectors, no zeros before them, no mini stream.
    const bool plain = f->behindError == 0 && len > 0 && off <= old && old >= CFB_MINI_CUTOFF &&
                       off <= UINT64_MAX - len && off + len <= CfbGrow_SmallSectorLimit(f);
    if (!plain) {
        CfbBehind_Wait(f);
        const int32_t rc = CfbData_Write(f, entry, off, buf, len);
        CfbBehind_GiveBack(buf);
        return rc;
    }
    const uint64_t end = off + len;
    int32_t rc = end > old ? CfbData_SetLength(f, entry, end, off) : CFB_OK;  // zeroes nothing
    std::vector<CfbBehindPiece> pieces;
    bool held = rc == CFB_OK;
    for (uint64_t pos = off; held && pos < end;) {
        uint64_t run = 0;
        const CfbEntry& e = f->entries[entry];
        const uint64_t at = CfbData_Run(f, e.chain, e.mini, pos, end - pos, &run);
        held = CfbIo_HoldRoom(f, at, size_t(run));
        pieces.push_back(CfbBehindPiece{at, size_t(pos - off), size_t(run)});
        pos += run;
    }
    for (size_t i = 0; held && rc == CFB_OK && i < pieces.size(); i++)
        rc = CfbIo_AskWrite(f, pieces[i].at, pieces[i].len);
    if (rc == CFB_OK && held) {
        for (const CfbBehindPiece& p : pieces) CfbIo_NoteWritten(f, p.at + p.len);
        CfbBehind_Queue(f, buf, pieces);
        return CFB_OK;
    }
    // Written here when the file does not hold the room (a full disk must fail at this write).
    if (rc == CFB_OK) {
        CfbBehind_Wait(f);
        const CfbEntry& e = f->entries[entry];
        rc = CfbData_ChainWrite(f, e.chain, e.mini, off, buf, len);
    }
    if (rc != CFB_OK && end > old) CfbData_SetLength(f, entry, old, old);
    CfbBehind_GiveBack(buf);
    return rc;
}
