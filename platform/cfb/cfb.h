// Compound files: a file system inside one file (storages holding streams and further storages),
// in the public compound-file binary format, so that model files open in any tool that reads it.
// Owns the open files, their allocation tables and directory; callers hold storage and stream handles.
//
// Files are created with 512-byte sectors (major version 3), whose streams stop at 2 GB; a file
// whose stream is to grow past that moves to 4096-byte sectors (major version 4) at that write,
// and files with 4096-byte sectors are read and written too. The allocation tables and the directory stay in memory and reach the file at
// Cfb_Flush and at the root's close; stream bytes are written straight through (or
// behind the caller, on a writer thread of the layer's own). Everything read from a file is
// checked first: a damaged file gives CFB_E_CORRUPT. One thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>

// The first eight bytes of every compound file.
inline constexpr uint8_t CFB_SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

struct CfbStorage;  // a storage (the root storage stands for the whole file)
struct CfbStream;   // a stream inside a storage

enum : int32_t {
    CFB_OK = 0,
    CFB_E_NOTFOUND,  // no element of that name
    CFB_E_EXISTS,    // an element of that name exists (and was not to be replaced)
    CFB_E_ACCESS,    // opened read-only, or the file cannot be opened as asked
    CFB_E_LOCKED,    // another process holds the file
    CFB_E_IO,        // the operating system refused a read, write or resize
    CFB_E_CORRUPT,   // the file's structures are damaged or not a compound file
    CFB_E_INVALID,   // bad argument (name too long, wrong handle kind, offset out of range)
    CFB_E_NOMEM,
    CFB_E_FULL,  // the format's limits are reached
};

enum : int32_t {
    CFB_KIND_STORAGE = 1,
    CFB_KIND_STREAM = 2,
};

enum : int32_t {
    CFB_OPEN_READ = 0,       // read-only, shared with other readers
    CFB_OPEN_READWRITE = 1,  // read and write, exclusive
};

constexpr int32_t CFB_MAX_NAME = 31;  // characters of an element name, without the terminator

struct CfbElementInfo {
    char name[4 * CFB_MAX_NAME + 1];  // UTF-8, NUL-terminated
    int32_t kind;                     // CFB_KIND_*
    uint64_t size;                    // stream length in bytes, 0 for storages
};

// A short reason for a result code ("file is damaged", ...), for messages.
const char* Cfb_ResultText(int32_t result);

// Files. Create replaces any file of that name. The root storage handle owns the file;
// closing it writes pending structures and closes the file.
// Locking: a file opened read-write (or created) is held exclusively; one opened read-only is
// shared with other readers. Opening a file someone holds in a conflicting way gives CFB_E_LOCKED,
// also within this process. (Advisory locks of the operating system: they bind programs that
// lock too.) Create locks before it empties the file, so a held file is left as it was.
int32_t Cfb_CreateFile(const char* path, CfbStorage** root);
int32_t Cfb_OpenFile(const char* path, int32_t mode, CfbStorage** root);
// A file the caller made and holds by a lock on fd until it is in place (an output under its
// temporary name, a save), written by its name through this layer: Cfb_LendHold lends fd to the
// opens and creates of that file, which then go through a handle of fd's open file and share its
// lock (it lasts, whenever the compound file is closed, until the caller closes fd) instead of
// finding the file locked; Cfb_EndLend takes it back, before fd is closed. fd must be open for
// reading and writing. False when every place for a lent handle is taken.
bool Cfb_LendHold(int fd);
void Cfb_EndLend(int fd);
// Opens a file image held in memory, read-only (the bytes must outlive the handles).
int32_t Cfb_OpenMemory(const void* data, size_t size, CfbStorage** root);
// The operating system's error number (errno) behind the last CFB_E_IO, CFB_E_ACCESS,
// CFB_E_NOTFOUND or CFB_E_LOCKED from a system call, for messages with the system's text.
int Cfb_LastOsError(void);
int32_t Cfb_Flush(CfbStorage* root);  // write every pending structure, then fsync-free flush
// Lets go of a file opened for writing only to be looked at: from now on nothing is written to it
// (changes give CFB_E_ACCESS) and closing the root writes nothing, so what is held in memory only
// (the tables and the directory, what the open mended: lost sectors made free, a length past the
// tables) never reaches the file. Stream bytes written before are in the file already.
int32_t Cfb_LeaveUnwritten(CfbStorage* root);
// Whether the file at path is as long as its tables say, opened read-only: CFB_E_CORRUPT when it
// ends before the end of its last sector in use (a file cut short, which an open reads with zeros
// in place of what is missing), else what the open gives. Bytes past that sector are no damage.
int32_t Cfb_CheckLength(const char* path);
// Copies src (usually a root) with everything in it into a new file at path (replacing it, as
// Create does, with the sector size of src's file) and closes that file. A copy that fails part-way removes the new file, so that no
// incomplete model passes for a whole one; src is never changed (copying onto src's own file
// gives CFB_E_LOCKED).
int32_t Cfb_CopyToFile(CfbStorage* src, const char* path);  // a new file whose root holds a copy of src's content

// Storages. Closing a storage invalidates nothing else; the root must be closed last.
// Names: 1 to 31 UTF-16 code units given as UTF-8 (else CFB_E_INVALID); new names without '/',
// backslash, ':' or '!', which the format forbids (elements of other files that have them can
// still be opened and destroyed); matched without regard to case, as the format compares them.
// Create replaces an element of that name of either kind. Open of a name that is there but of
// the other kind gives CFB_E_NOTFOUND. Handles of a destroyed or replaced element, and every
// handle once the root is closed, give CFB_E_INVALID; they must still be closed.
// Closing the root flushes and returns the flush's result; the handle is released regardless.
int32_t Cfb_CreateStorage(CfbStorage* parent, const char* name, CfbStorage** out);  // replaces an existing one
int32_t Cfb_OpenStorage(CfbStorage* parent, const char* name, CfbStorage** out);
int32_t Cfb_CloseStorage(CfbStorage* storage);
int32_t Cfb_DestroyElement(CfbStorage* parent, const char* name);  // a stream, or a storage with all it holds
// Lists the children of a storage: fills at most max entries, sets *count to how many there are.
// The order is the format's: shorter names first, then by upper-cased name.
int32_t Cfb_EnumElements(CfbStorage* parent, CfbElementInfo* out, int32_t max, int32_t* count);

// Streams. Reads past the end return fewer bytes (*got); writes past the end grow the stream.
// Bytes a stream gains (by SetStreamSize or a write beyond the end) read as zero. A write that
// fails leaves the stream's length as it was. In a 512-byte-sector file a stream holds at most
// 2 GB (0x80000000 bytes, the format's limit for such files): a write or resize past that first
// rewrites the file with 4096-byte sectors (beside it, then renamed over its name, the file's lock
// and every handle kept; seconds for a file of 2 GB, and room on the disk for a second copy). A
// failed move gives its cause (CFB_E_IO with the system's error for a full disk) and leaves the
// file as it was. Past the larger sectors' limit (16 TB) a stream gives CFB_E_FULL.
// Changes made through a read-only root give CFB_E_ACCESS.
int32_t Cfb_CreateStream(CfbStorage* parent, const char* name, CfbStream** out);  // replaces an existing one
int32_t Cfb_OpenStream(CfbStorage* parent, const char* name, CfbStream** out);
int32_t Cfb_CloseStream(CfbStream* stream);
int32_t Cfb_ReadStream(CfbStream* stream, uint64_t offset, void* buf, size_t len, size_t* got);
// The same read into count separate buffers of pieceBytes each, filled one after the other (one
// system call for each piece of the file the bytes lie in, however many buffers it fills).
int32_t Cfb_ReadStreamPieces(CfbStream* stream, uint64_t offset, uint8_t* const* pieces, size_t pieceBytes,
                             int32_t count, size_t* got);
int32_t Cfb_WriteStream(CfbStream* stream, uint64_t offset, const void* buf, size_t len);
int32_t Cfb_SetStreamSize(CfbStream* stream, uint64_t size);
// Writes behind the caller: the bytes of a write that extends or overwrites a stream go out on a
// writer thread while the caller goes on. Cfb_TakeBehindBuffer hands out a buffer of a small ring
// for len bytes (waiting while every buffer is in flight; null when the file cannot write behind:
// then the caller writes with Cfb_WriteStream). Cfb_WriteStreamBehind takes the filled buffer
// back in every case. It does at once all the write does but the system call of its bytes: the
// stream grows and the file takes the room for them (a full disk fails here, as the write would),
// and a refusal of the test hook fails here too; where the file does not hold the room, or more
// than the bytes is to be written (zeros before them, a move to larger sectors), the write is made
// here. Every other call on the file waits for the writes queued first, so that each one sees the
// bytes as written. A write behind that fails is noted in its file: from then on every write,
// resize and flush of the file gives CFB_E_IO with that write's system error (Cfb_LastOsError) and
// changes nothing, so that the file never names bytes it lacks; reads give the bytes as written.
// Cfb_WriteBehindResult gives that failure (CFB_OK while none is known; with wait, after every
// write queued has ended).
uint8_t* Cfb_TakeBehindBuffer(CfbStream* stream, size_t len);
void Cfb_GiveBackBehindBuffer(uint8_t* buf);  // a buffer taken and not written
int32_t Cfb_WriteStreamBehind(CfbStream* stream, uint64_t offset, uint8_t* buf, size_t len);
int32_t Cfb_WriteBehindResult(CfbStream* stream, bool wait);
// Cfb_ReadStream for a process that has just faulted: waits for nothing and takes no lock; the
// bytes of writes still behind are read as written.
int32_t Cfb_ReadStreamNoWait(CfbStream* stream, uint64_t offset, void* buf, size_t len, size_t* got);
// Grows the stream to size with zeros for which the file takes its blocks now, so that a full
// disk fails here (CFB_E_IO with the system's error), as a write of those zeros would, and leaves
// the stream as it was. Past the file's end the blocks are reserved where the file system allows
// it, not written. A size at or below the stream's changes nothing.
int32_t Cfb_GrowStreamZeroed(CfbStream* stream, uint64_t size);
int32_t Cfb_GetStreamSize(CfbStream* stream, uint64_t* size);
// The most bytes the stream may hold in its file: the larger sectors' limit in a file open for
// writing, else its own version's (2 GB in a 512-byte-sector file); no more than the process's
// file-size limit (RLIMIT_FSIZE) when the file is open for writing.
int32_t Cfb_GetStreamLimit(CfbStream* stream, uint64_t* limit);
// For tests: the size past which a 512-byte-sector file moves to 4096-byte sectors (at most the
// format's 2 GB; 0 restores that). Cfb_Reset restores it too.
void Cfb_SetSmallSectorLimit(uint64_t bytes);

// Test hook for failing I/O: called before every read or write the layer makes to the operating
// system; returning false makes that operation fail with CFB_E_IO. Null removes the hook.
enum : int32_t { CFB_IO_READ = 1, CFB_IO_WRITE = 2, CFB_IO_RESIZE = 3 };
typedef bool (*CfbIoHook)(int32_t op, const char* path, uint64_t offset, size_t len);
void Cfb_SetIoHook(CfbIoHook hook);
typedef bool (*CfbBehindHook)(const char* path, uint64_t offset, size_t len);
// For tests: a hook for failing writes behind, called on the writer thread before each system
// call of such a write; returning false makes it fail with EIO. Null removes it (so does Cfb_Reset).
void Cfb_SetBehindHook(CfbBehindHook hook);
// For tests: removes the hooks, forgets the last system error and restores the small-sector limit.
void Cfb_Reset(void);
