// Compound files, internal: the in-memory image of one open file (header values, allocation
// tables, directory, sector chains) shared by the cfb_*.cpp files. Callers use cfb.h only.
#pragma once
#include "platform/cfb/cfb.h"

#include <string>
#include <sys/uio.h>
#include <vector>

// Special sector numbers of the allocation tables.
constexpr uint32_t CFB_MAXREGSECT = 0xFFFFFFFAu;
constexpr uint32_t CFB_DIFSECT = 0xFFFFFFFCu;
constexpr uint32_t CFB_FATSECT = 0xFFFFFFFDu;
constexpr uint32_t CFB_ENDOFCHAIN = 0xFFFFFFFEu;
constexpr uint32_t CFB_FREESECT = 0xFFFFFFFFu;
constexpr uint32_t CFB_NOSTREAM = 0xFFFFFFFFu;  // no directory entry

constexpr uint32_t CFB_HEADER_SIZE = 512;   // bytes of the header that carry values
constexpr uint32_t CFB_HEADER_DIFAT = 109;  // allocation-table sector numbers kept in the header
constexpr uint32_t CFB_DIRENT_SIZE = 128;
constexpr uint32_t CFB_MINI_SHIFT = 6;
constexpr uint32_t CFB_MINI_SIZE = 64;
constexpr uint64_t CFB_MINI_CUTOFF = 4096;             // streams shorter than this live in the mini stream
constexpr uint64_t CFB_V3_MAX_STREAM = 0x80000000ull;  // largest stream of a 512-byte-sector file

enum : uint8_t { CFB_TYPE_EMPTY = 0, CFB_TYPE_STORAGE = 1, CFB_TYPE_STREAM = 2, CFB_TYPE_ROOT = 5 };

struct CfbEntry {
    uint16_t name[32];  // UTF-16 code units, not terminated here
    uint16_t nameLen;   // code units in name
    uint8_t type;       // CFB_TYPE_*
    uint8_t clsid[16];
    uint32_t stateBits;
    uint64_t ctime, mtime;
    uint64_t size;                   // streams and the root (the mini stream's length)
    uint32_t start;                  // first sector as stored in the file (used while loading)
    uint32_t parent;                 // owning storage entry, CFB_NOSTREAM for the root and free entries
    uint32_t gen;                    // bumped when the entry is freed, so stale handles are refused
    std::vector<uint32_t> children;  // storages: child entries
    std::vector<uint32_t> chain;     // streams and root: sector numbers (mini sectors when mini)
    bool mini;                       // chain holds mini-sector numbers
};

struct CfbFile {
    int fd;  // -1 for a file opened from memory
    const uint8_t* mem;
    uint64_t memSize;
    std::string path;
    bool writable;
    bool closed;      // the root was closed; remaining handles are dead
    int32_t handles;  // open storage and stream handles, the root included

    uint16_t major;  // 3 (512-byte sectors) or 4 (4096-byte sectors)
    uint32_t shift;  // sector size = 1 << shift
    uint32_t ssize;
    uint64_t physSize;  // bytes the file holds now
    uint64_t reserved;  // the file system holds blocks for the file up to here (past its end too)
    uint64_t reserveFrom;  // ... from here on, without a gap
    bool reserveOff;    // reserving ahead failed once: the file system offers it not, or no room
    int behindError;    // the system's error of a failed write behind (0: none): the file changes no more

    std::vector<uint32_t> fat;           // one entry per sector
    std::vector<uint32_t> fatSectors;    // where the allocation table itself lives
    std::vector<uint32_t> difatSectors;  // chain of sectors listing fatSectors beyond the header's 109
    std::vector<uint8_t> fatDirty;       // per allocation-table sector: must be written
    std::vector<uint32_t> minifat;
    std::vector<uint32_t> minifatChain;
    std::vector<uint32_t> dirChain;
    std::vector<CfbEntry> entries;  // entry 0 is the root
    uint32_t freeHint;              // no free sector below this
    uint32_t miniFreeHint;
    uint32_t runHint;    // no free aligned run for a stream's data below this
    uint32_t entryHint;  // no free directory entry below this
    bool metaDirty;      // directory, mini table or layout changed since the last flush
};

struct CfbStorage {
    CfbFile* file;
    uint32_t entry;
    uint32_t gen;
    bool root;
};

struct CfbStream {
    CfbFile* file;
    uint32_t entry;
    uint32_t gen;
};

// I/O through the test hook (cfb_io.cpp). Offsets are file offsets. Reads past the end give zeros.
int32_t CfbIo_Read(CfbFile* f, uint64_t off, void* buf, size_t len);
// The same read into the iovcnt buffers of iov (filled in order, len bytes in all), at most
// CFB_IO_MAX_IOV of them (the bytes of writes behind are laid over each after the read).
constexpr int CFB_IO_MAX_IOV = 64;
int32_t CfbIo_ReadVector(CfbFile* f, uint64_t off, struct iovec* iov, int iovcnt, size_t len);
int32_t CfbIo_Write(CfbFile* f, uint64_t off, const void* buf, size_t len);
// Zeros over [off, off + len) with the file's blocks for them taken: a full disk fails here. Past
// the file's end, where the file system reserves blocks, they are reserved instead of written
// (the file keeps its length; the bytes read as zeros).
int32_t CfbIo_WriteZeros(CfbFile* f, uint64_t off, uint64_t len);
int32_t CfbIo_Resize(CfbFile* f, uint64_t size);
void CfbIo_GiveBackReserve(CfbFile* f);  // blocks reserved past the end, before the file is closed
int32_t CfbIo_OsError(int err);          // maps errno to a result code and remembers it
inline uint64_t CfbIo_SectorOffset(const CfbFile* f, uint32_t sector) { return (uint64_t(sector) + 1) << f->shift; }

// Before a write whose bytes go out behind the caller: the file's blocks over [off, off + len)
// reserved where the file system allows it; whether the file holds room for all of them, so that
// the write cannot fail for a full disk. CfbIo_AskWrite asks the test hook for the write (a
// refusal gives CFB_E_IO, as the write itself would); CfbIo_NoteWritten then counts the bytes as
// the file's (physSize).
bool CfbIo_HoldRoom(CfbFile* f, uint64_t off, size_t len);
int32_t CfbIo_AskWrite(CfbFile* f, uint64_t off, size_t len);
void CfbIo_NoteWritten(CfbFile* f, uint64_t end);
// The refusal of a file whose write behind failed: CFB_E_IO with that write's system error.
int32_t CfbIo_BehindRefusal(CfbFile* f);

// Writes behind the caller (cfb_behind.cpp). One piece: len bytes from buffer offset from go to
// file offset at.
struct CfbBehindPiece {
    uint64_t at;
    size_t from;
    size_t len;
};
// A buffer of the ring of at least len bytes for a write of f, waiting while every buffer is in
// flight; null when f cannot write behind (not writable, a write behind of it failed, no writer
// in this process) or no buffer comes back.
uint8_t* CfbBehind_Take(CfbFile* f, size_t len);
void CfbBehind_GiveBack(uint8_t* buf);      // a buffer taken and not queued
bool CfbBehind_IsBuffer(const uint8_t* buf);  // whether buf is a buffer taken and not queued
// Hands a taken buffer to the writer: its pieces go out in the order queued.
void CfbBehind_Queue(CfbFile* f, uint8_t* buf, const std::vector<CfbBehindPiece>& pieces);
// Waits until every write queued has ended; a failed one of f sets f->behindError.
void CfbBehind_Wait(CfbFile* f);
// The same without waiting: the failures of writes of f that have ended.
void CfbBehind_Check(CfbFile* f);
// Lays the bytes of f's writes queued or kept after a failure over buf, which holds file
// offsets [off, off + len). Takes no lock and waits for nothing.
void CfbBehind_Overlay(const CfbFile* f, uint64_t off, uint8_t* buf, size_t len);
void CfbBehind_Forget(CfbFile* f);  // at f's close: the writes kept after a failure go

// Allocation tables and chains (cfb_alloc.cpp).
void CfbAlloc_SetFat(CfbFile* f, uint32_t sector, uint32_t value);
int32_t CfbAlloc_Sector(CfbFile* f, uint32_t* out);  // marks it end-of-chain
void CfbAlloc_FreeSector(CfbFile* f, uint32_t sector);
// Makes chain hold exactly count sectors (mini sectors when mini), linking the table. data marks
// the chain of a big stream, laid out for contiguous, page-aligned runs.
int32_t CfbAlloc_ResizeChain(CfbFile* f, std::vector<uint32_t>* chain, size_t count, bool mini, bool data);
size_t CfbAlloc_SectorsFor(const CfbFile* f, uint64_t bytes, bool mini);

// Stream contents (cfb_data.cpp).
int32_t CfbData_Read(CfbFile* f, uint32_t entry, uint64_t off, void* buf, size_t len);
int32_t CfbData_ReadPieces(CfbFile* f, uint32_t entry, uint64_t off, uint8_t* const* pieces, size_t pieceBytes,
                           size_t len);
int32_t CfbData_Write(CfbFile* f, uint32_t entry, uint64_t off, const void* buf, size_t len);
// CfbData_Write of a buffer from CfbBehind_Take, its bytes written behind when the stream's chain
// and the file's room allow it (else here, after the writes before it); the buffer goes back to
// the ring in every case.
int32_t CfbData_WriteBehind(CfbFile* f, uint32_t entry, uint64_t off, uint8_t* buf, size_t len);
int32_t CfbData_Resize(CfbFile* f, uint32_t entry, uint64_t size);  // new bytes read as zero
// Grows the stream to size, its new bytes zeros that hold their blocks (CfbIo_WriteZeros); on
// failure the stream keeps its length.
int32_t CfbData_GrowZeroed(CfbFile* f, uint32_t entry, uint64_t size);
uint64_t CfbData_MaxStream(const CfbFile* f);  // the format's limit for the file's sector size

// Growing past the 512-byte-sector limit (cfb_grow.cpp). The most a stream of f may reach before
// the file must move to 4096-byte sectors (the format's limit, or the lowered one of tests).
uint64_t CfbGrow_SmallSectorLimit(const CfbFile* f);
uint64_t CfbGrow_SmallSectorStreamLimit(void);  // the same for 512-byte-sector files in general
// Whether a stream of f may be made size bytes long: CFB_OK, after moving a file of 512-byte
// sectors to 4096-byte ones when size needs it (the file is rewritten beside itself and renamed
// over its name; every entry keeps its place, so handles stay valid), CFB_E_FULL past the format's
// limits, or the failure of the move (the file then is as it was).
// The most a stream of f may reach at all: past the small-sector limit when f can move.
uint64_t CfbGrow_Limit(const CfbFile* f);
int32_t CfbGrow_MakeRoom(CfbFile* f, uint64_t size);
void CfbGrow_Reset(void);

// Directory (cfb_dir.cpp).
int32_t CfbDir_NameFromUtf8(const char* utf8, uint16_t* name, uint16_t* len, bool creating);
void CfbDir_NameToUtf8(const uint16_t* name, uint16_t len, char* out, size_t outSize);
int CfbDir_Compare(const uint16_t* a, uint16_t alen, const uint16_t* b, uint16_t blen);
uint32_t CfbDir_Find(CfbFile* f, uint32_t storage, const uint16_t* name, uint16_t len);
int32_t CfbDir_NewEntry(CfbFile* f, uint32_t storage, const uint16_t* name, uint16_t len, uint8_t type, uint32_t* out);
void CfbDir_FreeEntry(CfbFile* f, uint32_t entry);  // with everything it holds
void CfbDir_SortChildren(CfbFile* f, uint32_t storage);
void CfbDir_Encode(CfbFile* f, std::vector<uint8_t>* out);            // whole directory with trees built
int32_t CfbDir_Decode(CfbFile* f, const uint8_t* data, size_t size);  // fills entries, children

// Whole files (cfb_file.cpp).
CfbFile* CfbFile_New(void);  // empty, no file behind it
void CfbFile_Delete(CfbFile* f);
void CfbFile_InitEmpty(CfbFile* f, uint16_t major);  // a root entry only, sectors of the version's size
// Opens path without waiting, refuses anything but a regular file, and locks it (LOCK_EX/LOCK_SH).
int32_t CfbFile_OpenFd(const char* path, int flags, int lockOp, int* fd, uint64_t* size);
// Cfb_CreateFile with the sector size of the given major version (3 or 4).
int32_t CfbFile_Create(const char* path, uint16_t major, CfbStorage** root);
int32_t CfbFile_Flush(CfbFile* f);
int32_t CfbFile_Close(CfbFile* f);  // flushes, closes the file, drops the root's reference
void CfbFile_Release(CfbFile* f);   // drops one handle's reference; frees a closed file at zero
