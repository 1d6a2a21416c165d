// Compound files: the storage and stream handles callers use, and the copy of a whole storage.
#include "platform/cfb/cfb_internal.h"

#include <algorithm>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

// The texts are string literals, so the caller must not free them. Any code without a case of its
// own gets the default text.
const char* Cfb_ResultText(int32_t result)
{
    switch (result) {
    case CFB_OK: return "no error";
    case CFB_E_NOTFOUND: return "no such file, storage or stream";
    case CFB_E_EXISTS: return "an element of that name exists";
    case CFB_E_ACCESS: return "access denied";
    case CFB_E_LOCKED: return "the file is in use by another program";
    case CFB_E_IO: return "the file could not be read or written";
    case CFB_E_CORRUPT: return "the file is damaged or not a compound file";
    case CFB_E_INVALID: return "invalid name or argument";
    case CFB_E_NOMEM: return "not enough memory";
    case CFB_E_FULL: return "the file or stream has reached its largest size";
    default: return "unknown error";
    }
}

// Every call on a file's handles comes through these two, which first wait for the file's writes
// behind: nothing reads, changes, copies, flushes or closes the file past them.
static CfbFile* CfbApi_StorageFile(const CfbStorage* s)
{
    if (!s || !s->file || s->file->closed) return nullptr;
    CfbFile* f = s->file;
    // The entry number is checked against the table before it is used as an index.
    if (s->entry >= f->entries.size()) return nullptr;
    const CfbEntry& e = f->entries[s->entry];
    // The handle carries the generation its entry had when it was opened. If the entry's
    // generation differs now, the handle is refused, even when the entry again holds a storage.
    if (e.gen != s->gen || (e.type != CFB_TYPE_STORAGE && e.type != CFB_TYPE_ROOT)) return nullptr;
    CfbBehind_Wait(f);
    return f;
}

// The stream's file without the wait, for the writes behind themselves.
static CfbFile* CfbApi_StreamFileAsIs(const CfbStream* s)
{
    if (!s || !s->file || s->file->closed) return nullptr;
    CfbFile* f = s->file;
    if (s->entry >= f->entries.size()) return nullptr;
    const CfbEntry& e = f->entries[s->entry];
    if (e.gen != s->gen || e.type != CFB_TYPE_STREAM) return nullptr;
    return f;
}

static CfbFile* CfbApi_StreamFile(const CfbStream* s)
{
    CfbFile* f = CfbApi_StreamFileAsIs(s);
    if (f) CfbBehind_Wait(f);
    return f;
}

// Any valid storage handle will do, since the flush applies to the whole file behind it.
int32_t Cfb_Flush(CfbStorage* root)
{
    CfbFile* f = CfbApi_StorageFile(root);
    if (!f) return CFB_E_INVALID;
    try {
        return CfbFile_Flush(f);
    } catch (...) {
        return CFB_E_NOMEM;
    }
}

// Takes only the root handle. The flag lies in the CfbFile that all handles share, so from here on
// creating, destroying, writing and resizing return CFB_E_ACCESS through every one of them. Writes
// already queued are waited for first.
int32_t Cfb_LeaveUnwritten(CfbStorage* root)
{
    CfbFile* f = CfbApi_StorageFile(root);
    if (!f || !root->root) return CFB_E_INVALID;
    f->writable = false;
    return CFB_OK;
}

// Finds the highest sector the FAT marks as in use and compares where it must end with the file's
// real length. With 512-byte sectors (shift 9) and sector 9 the last in use, s is 10 and the file
// needs 11 * 512 = 5632 bytes.
int32_t Cfb_CheckLength(const char* path)
{
    CfbStorage* root = nullptr;
    int32_t rc = Cfb_OpenFile(path, CFB_OPEN_READ, &root);
    if (rc != CFB_OK) return rc;
    const CfbFile* f = CfbApi_StorageFile(root);
    uint64_t needed = 0;
    // s runs one above the index it tests, so the unsigned counter can stop at 0 without wrapping.
    // If no sector is in use, needed stays 0 and the length passes.
    for (size_t s = f->fat.size(); s > 0; --s) {
        if (f->fat[s - 1] != CFB_FREESECT) {
            needed = (uint64_t(s) + 1) << f->shift;  // the header's sector, then sectors 0 .. s-1
            break;
        }
    }
    // Bytes past the last sector in use are no loss: only a file ending before it was cut short.
    if (f->physSize < needed) rc = CFB_E_CORRUPT;
    Cfb_CloseStorage(root);
    return rc;
}

// Finds or creates (replacing any element of that name) a child of the given kind.
static int32_t CfbApi_Child(CfbStorage* parent, const char* name, uint8_t type, bool create, uint32_t* out)
{
    CfbFile* f = CfbApi_StorageFile(parent);
    if (!f) return CFB_E_INVALID;
    uint16_t wname[32];
    uint16_t len = 0;
    int32_t rc = CfbDir_NameFromUtf8(name, wname, &len, create);
    if (rc != CFB_OK) return rc;
    uint32_t found = CfbDir_Find(f, parent->entry, wname, len);
    if (!create) {
        // An element of the right name but the other kind counts as not found.
        if (found == CFB_NOSTREAM || f->entries[found].type != type) return CFB_E_NOTFOUND;
        *out = found;
        return CFB_OK;
    }
    // Both refusals come before the old element is freed, so a create that is turned down here
    // leaves it in place.
    if (!f->writable) return CFB_E_ACCESS;
    // behindError holds the failure of an earlier write behind. As the lookup above has waited for
    // those writes, the test covers every one queued so far, and no further change is built on a
    // failed one.
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    try {
        // The old element goes first, whatever its kind. Should making the new entry then fail,
        // the old one is already gone.
        if (found != CFB_NOSTREAM) CfbDir_FreeEntry(f, found);
        return CfbDir_NewEntry(f, parent->entry, wname, len, type, out);
    } catch (...) {
        return CFB_E_NOMEM;
    }
}

static int32_t CfbApi_StorageHandle(CfbStorage* parent, const char* name, bool create, CfbStorage** out)
{
    if (!out) return CFB_E_INVALID;
    *out = nullptr;
    // The handle is allocated before the directory is touched, so running out of memory here
    // cannot leave an element created or replaced without a handle for the caller.
    CfbStorage* h = new (std::nothrow) CfbStorage();
    if (!h) return CFB_E_NOMEM;
    uint32_t entry = 0;
    int32_t rc = CfbApi_Child(parent, name, CFB_TYPE_STORAGE, create, &entry);
    if (rc != CFB_OK) {
        delete h;
        return rc;
    }
    // parent can be used without a test, because CfbApi_Child succeeds only for a valid one.
    h->file = parent->file;
    h->entry = entry;
    h->gen = h->file->entries[entry].gen;
    // Closing a handle with root unset releases its hold on the file instead of closing the file.
    h->root = false;
    // Counts this handle on the file; closing it gives the count back through CfbFile_Release.
    h->file->handles++;
    *out = h;
    return CFB_OK;
}

int32_t Cfb_CreateStorage(CfbStorage* parent, const char* name, CfbStorage** out)
{
    return CfbApi_StorageHandle(parent, name, true, out);
}

int32_t Cfb_OpenStorage(CfbStorage* parent, const char* name, CfbStorage** out)
{
    return CfbApi_StorageHandle(parent, name, false, out);
}

// Does not look the entry up, so a handle whose element has been destroyed can still be closed.
// The handle is deleted even when an error is returned and must not be used or closed again.
int32_t Cfb_CloseStorage(CfbStorage* storage)
{
    if (!storage || !storage->file) return CFB_E_INVALID;
    int32_t rc = CFB_OK;
    // Only closing the root closes the file itself, so only then can the result carry a failure of
    // the file.
    if (storage->root) {
        rc = CfbFile_Close(storage->file);
    } else {
        CfbFile_Release(storage->file);
    }
    delete storage;
    return rc;
}

// Removes a storage or a stream alike. A missing name is reported before the write checks, so on a
// read-only file it gives CFB_E_NOTFOUND rather than CFB_E_ACCESS.
int32_t Cfb_DestroyElement(CfbStorage* parent, const char* name)
{
    CfbFile* f = CfbApi_StorageFile(parent);
    if (!f) return CFB_E_INVALID;
    uint16_t wname[32];
    uint16_t len = 0;
    int32_t rc = CfbDir_NameFromUtf8(name, wname, &len, false);
    if (rc != CFB_OK) return rc;
    uint32_t found = CfbDir_Find(f, parent->entry, wname, len);
    if (found == CFB_NOSTREAM) return CFB_E_NOTFOUND;
    if (!f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    CfbDir_FreeEntry(f, found);
    return CFB_OK;
}

// Fills at most max records but reports the full number of children: with 5 children and max 3,
// three records are filled and count is 5. A first call with max 0 and no array thus tells how
// much room is needed.
int32_t Cfb_EnumElements(CfbStorage* parent, CfbElementInfo* out, int32_t max, int32_t* count)
{
    CfbFile* f = CfbApi_StorageFile(parent);
    if (!f || max < 0 || (max > 0 && !out)) return CFB_E_INVALID;
    const std::vector<uint32_t>& kids = f->entries[parent->entry].children;
    for (size_t i = 0; i < kids.size() && i < size_t(max); i++) {
        const CfbEntry& e = f->entries[kids[i]];
        CfbDir_NameToUtf8(e.name, e.nameLen, out[i].name, sizeof out[i].name);
        out[i].kind = e.type == CFB_TYPE_STORAGE ? CFB_KIND_STORAGE : CFB_KIND_STREAM;
        out[i].size = e.type == CFB_TYPE_STREAM ? e.size : 0;
    }
    if (count) *count = int32_t(kids.size());
    return CFB_OK;
}

// Follows the same order as CfbApi_StorageHandle: handle first, then the entry, then its
// generation and the count on the file. *out is null after any failure past the first check.
static int32_t CfbApi_StreamHandle(CfbStorage* parent, const char* name, bool create, CfbStream** out)
{
    if (!out) return CFB_E_INVALID;
    *out = nullptr;
    CfbStream* h = new (std::nothrow) CfbStream();
    if (!h) return CFB_E_NOMEM;
    uint32_t entry = 0;
    int32_t rc = CfbApi_Child(parent, name, CFB_TYPE_STREAM, create, &entry);
    if (rc != CFB_OK) {
        delete h;
        return rc;
    }
    h->file = parent->file;
    h->entry = entry;
    h->gen = h->file->entries[entry].gen;
    h->file->handles++;
    *out = h;
    return CFB_OK;
}

int32_t Cfb_CreateStream(CfbStorage* parent, const char* name, CfbStream** out)
{
    return CfbApi_StreamHandle(parent, name, true, out);
}

int32_t Cfb_OpenStream(CfbStorage* parent, const char* name, CfbStream** out)
{
    return CfbApi_StreamHandle(parent, name, false, out);
}

// Like Cfb_CloseStorage this accepts a handle whose entry is gone. It says nothing of failed
// writes behind; Cfb_WriteBehindResult has to be asked before the handle is deleted.
int32_t Cfb_CloseStream(CfbStream* stream)
{
    if (!stream || !stream->file) return CFB_E_INVALID;
    CfbFile_Release(stream->file);
    delete stream;
    return CFB_OK;
}

namespace {
// A read of a stream of f (null: the stream is not valid), clipped to the stream's end.
int32_t CfbApi_ReadStreamOf(CfbFile* f, const CfbStream* stream, uint64_t offset, void* buf, size_t len, size_t* got)
{
    if (got) *got = 0;
    // f is null for a null or stale stream, so this test must come before stream->entry is read.
    if (!f || (!buf && len)) return CFB_E_INVALID;
    uint64_t size = f->entries[stream->entry].size;
    // Reading at or past the end is no error: it succeeds with *got at 0. It also keeps the
    // subtraction below from wrapping.
    if (offset >= size || len == 0) return CFB_OK;
    // With a size of 1000, an offset of 900 and a len of 200, only 100 bytes are read.
    size_t n = size_t(std::min<uint64_t>(len, size - offset));
    int32_t rc = CfbData_Read(f, stream->entry, offset, buf, n);
    // After a failed read *got stays 0, whatever buf may hold by then.
    if (rc == CFB_OK && got) *got = n;
    return rc;
}
}  // namespace

int32_t Cfb_ReadStream(CfbStream* stream, uint64_t offset, void* buf, size_t len, size_t* got)
{
    return CfbApi_ReadStreamOf(CfbApi_StreamFile(stream), stream, offset, buf, len, got);
}

// Reads without waiting for queued writes, so the caller must not rely on any of them having
// reached the file yet.
int32_t Cfb_ReadStreamNoWait(CfbStream* stream, uint64_t offset, void* buf, size_t len, size_t* got)
{
    return CfbApi_ReadStreamOf(CfbApi_StreamFileAsIs(stream), stream, offset, buf, len, got);
}

int32_t Cfb_ReadStreamPieces(CfbStream* stream, uint64_t offset, uint8_t* const* pieces, size_t pieceBytes,
                             int32_t count, size_t* got)
{
    if (got) *got = 0;
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f || count < 0 || (count > 0 && (!pieces || pieceBytes == 0))) return CFB_E_INVALID;
    // Every pointer is tested before the read starts, so a null among them leaves all pieces
    // untouched.
    for (int32_t i = 0; i < count; i++)
        if (!pieces[i]) return CFB_E_INVALID;
    const size_t len = (size_t)count * pieceBytes;
    uint64_t size = f->entries[stream->entry].size;
    if (offset >= size || len == 0) return CFB_OK;
    // Four pieces of 4096 bytes ask for 16384; with 10000 bytes left in the stream, n and *got are
    // 10000.
    size_t n = size_t(std::min<uint64_t>(len, size - offset));
    int32_t rc = CfbData_ReadPieces(f, stream->entry, offset, pieces, pieceBytes, n);
    if (rc == CFB_OK && got) *got = n;
    return rc;
}

// The lookup waits for the writes behind, so a direct write is not mixed with queued ones.
int32_t Cfb_WriteStream(CfbStream* stream, uint64_t offset, const void* buf, size_t len)
{
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f || (!buf && len)) return CFB_E_INVALID;
    if (!f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    try {
        return CfbData_Write(f, stream->entry, offset, buf, len);
    } catch (...) {
        return CFB_E_NOMEM;
    }
}

// Uses CfbBehind_Check rather than the full wait, so that a caller can fill the next buffer while
// earlier writes are under way. A buffer obtained here must end in either Cfb_WriteStreamBehind or
// Cfb_GiveBackBehindBuffer.
uint8_t* Cfb_TakeBehindBuffer(CfbStream* stream, size_t len)
{
    CfbFile* f = CfbApi_StreamFileAsIs(stream);
    if (!f) return nullptr;
    CfbBehind_Check(f);
    return CfbBehind_Take(f, len);
}

void Cfb_GiveBackBehindBuffer(uint8_t* buf) { CfbBehind_GiveBack(buf); }

// Takes the buffer over whatever the outcome: the caller must neither touch it nor give it back
// afterwards, even on an error.
int32_t Cfb_WriteStreamBehind(CfbStream* stream, uint64_t offset, uint8_t* buf, size_t len)
{
    CfbFile* f = CfbApi_StreamFileAsIs(stream);
    int32_t rc = CFB_E_INVALID;
    if (!f || !buf || !CfbBehind_IsBuffer(buf)) {
        if (f && buf) rc = Cfb_WriteStream(stream, offset, buf, len);  // not a buffer of the ring: written here
        CfbBehind_GiveBack(buf);
        return rc;
    }
    CfbBehind_Check(f);
    if (!f->writable) rc = CFB_E_ACCESS;
    else if (f->behindError != 0) rc = CfbIo_BehindRefusal(f);
    else {
        try {
            // Once this call returns, with success or an error, the buffer is no longer this
            // function's to give back. Only if it throws does control reach the give-back below.
            return CfbData_WriteBehind(f, stream->entry, offset, buf, len);
        } catch (...) {
            rc = CFB_E_NOMEM;
        }
    }
    CfbBehind_GiveBack(buf);
    return rc;
}

// With wait false, CFB_OK means only that no failure is known yet; queued writes may still be
// running. With wait true all of them have ended. The error is not cleared here, so asking again
// reports it again.
int32_t Cfb_WriteBehindResult(CfbStream* stream, bool wait)
{
    CfbFile* f = CfbApi_StreamFileAsIs(stream);
    if (!f) return CFB_E_INVALID;
    if (wait) CfbBehind_Wait(f);
    else CfbBehind_Check(f);
    return f->behindError != 0 ? CfbIo_BehindRefusal(f) : CFB_OK;
}

// Waits for queued writes before changing the size, so none of them is still running against the
// old length.
int32_t Cfb_SetStreamSize(CfbStream* stream, uint64_t size)
{
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f) return CFB_E_INVALID;
    if (!f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    try {
        return CfbData_Resize(f, stream->entry, size);
    } catch (...) {
        return CFB_E_NOMEM;
    }
}

int32_t Cfb_GrowStreamZeroed(CfbStream* stream, uint64_t size)
{
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f) return CFB_E_INVALID;
    if (!f->writable) return CFB_E_ACCESS;
    if (f->behindError != 0) return CfbIo_BehindRefusal(f);
    try {
        return CfbData_GrowZeroed(f, stream->entry, size);
    } catch (...) {
        return CFB_E_NOMEM;
    }
}

int32_t Cfb_GetStreamSize(CfbStream* stream, uint64_t* size)
{
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f || !size) return CFB_E_INVALID;
    *size = f->entries[stream->entry].size;
    return CFB_OK;
}

int32_t Cfb_GetStreamLimit(CfbStream* stream, uint64_t* limit)
{
    CfbFile* f = CfbApi_StreamFile(stream);
    if (!f || !limit) return CFB_E_INVALID;
    *limit = CfbGrow_Limit(f);
    // No file of this process grows past its file-size limit; the stream lies below the file's end.
    struct rlimit fsize;
    // The process limit matters only to a file that can grow, so a read-only one keeps the
    // format's limit. If getrlimit fails or sets no bound, that value stands too; otherwise the
    // smaller of the two wins.
    if (f->writable && getrlimit(RLIMIT_FSIZE, &fsize) == 0 && fsize.rlim_cur != RLIM_INFINITY)
        *limit = std::min<uint64_t>(*limit, uint64_t(fsize.rlim_cur));
    return CFB_OK;
}

// Copies everything under src's entry into dst's root, storage by storage (without recursion,
// as storages may nest deeply).
static int32_t CfbApi_CopyTree(CfbFile* sf, uint32_t srcEntry, CfbFile* df, std::vector<uint8_t>* buf)
{
    // Entry 0 is the target's root, so the children of srcEntry land directly beneath it.
    std::vector<std::pair<uint32_t, uint32_t>> todo{{srcEntry, 0}};  // (source storage, target storage)
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        for (uint32_t k : sf->entries[from].children) {
            // This reference stays valid through the loop because new entries are added to df, not
            // to sf.
            const CfbEntry& se = sf->entries[k];
            uint32_t de = 0;
            int32_t rc = CfbDir_NewEntry(df, to, se.name, se.nameLen, se.type, &de);
            if (rc != CFB_OK) return rc;
            // Taken only after CfbDir_NewEntry, since adding an entry may move the target's table
            // and leave an older reference dangling.
            CfbEntry& d = df->entries[de];
            memcpy(d.clsid, se.clsid, 16);
            d.stateBits = se.stateBits;
            d.ctime = se.ctime;
            d.mtime = se.mtime;
            if (se.type == CFB_TYPE_STORAGE) {
                // The pair holds entry numbers, not references, so it still holds after either
                // table moves. The storage's children are copied when the pair is popped.
                todo.emplace_back(k, de);
                continue;
            }
            uint64_t size = se.size;
            rc = CfbData_Resize(df, de, size);  // the whole chain at once, so it lies in one run
            for (uint64_t off = 0; rc == CFB_OK && off < size;) {
                // The buffer's size sets the step: with 1 MiB, a stream of 2.5 MiB is copied in
                // pieces of 1, 1 and 0.5 MiB.
                size_t n = size_t(std::min<uint64_t>(buf->size(), size - off));
                rc = CfbData_Read(sf, k, off, buf->data(), n);
                if (rc == CFB_OK) rc = CfbData_Write(df, de, off, buf->data(), n);
                off += n;
            }
            if (rc != CFB_OK) return rc;
        }
    }
    return CFB_OK;
}

// src may be any storage, not just a root; it becomes the root of the new file, which is created
// with the same major value as the source.
int32_t Cfb_CopyToFile(CfbStorage* src, const char* path)
{
    CfbFile* sf = CfbApi_StorageFile(src);
    if (!sf || !path) return CFB_E_INVALID;
    CfbStorage* dst = nullptr;
    int32_t rc = CfbFile_Create(path, sf->major, &dst);
    if (rc != CFB_OK) return rc;
    try {
        std::vector<uint8_t> buf(1u << 20);
        // The root already exists in the new file, so its class id and state bits are set here;
        // CfbApi_CopyTree sets them only for entries beneath it. The reference is used up before
        // the copy starts adding entries.
        CfbEntry& droot = dst->file->entries[0];
        memcpy(droot.clsid, sf->entries[src->entry].clsid, 16);
        droot.stateBits = sf->entries[src->entry].stateBits;
        rc = CfbApi_CopyTree(sf, src->entry, dst->file, &buf);
    } catch (...) {
        rc = CFB_E_NOMEM;
    }
    // The target is closed after a failed copy too, which frees its handle before the file is
    // removed. A failure while closing also makes the copy fail, but an earlier error is the one
    // reported.
    int32_t crc = Cfb_CloseStorage(dst);
    if (rc == CFB_OK) rc = crc;
    if (rc != CFB_OK) unlink(path);  // an incomplete copy must not pass for a whole file
    return rc;
}
