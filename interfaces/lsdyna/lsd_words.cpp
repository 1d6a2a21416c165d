// The binary word reader: a family of numbered files read as one stream of 4-byte words.
#include "interfaces/lsdyna/lsd_words.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the first failure and drops later ones, so the cause survives the callers that fail after
// it: a WORDFILE_MISSING set in WordFile_NextPart is not replaced by the WORDFILE_SHORT that
// WordFile_ReadRaw reports next.
void WordFile_SetFailure(WordFile* f, int32_t failure)
{
    if (f->failure == WORDFILE_OK) f->failure = failure;
}

// Closes the open file before trying the new one and puts the new name in openPath even when the
// open fails, so that the name can be reported. part, partStart and position change only on
// success.
bool WordFile_OpenPart(WordFile* f, int32_t part)
{
    if (f->handle != FILE_INVALID_HANDLE) File_Close(f->handle);
    f->handle = FILE_INVALID_HANDLE;
    if (part == 0) std::snprintf(f->openPath, sizeof f->openPath, "%s", f->basePath);
    else WordFile_PartPath(f->basePath, part, f->openPath, sizeof f->openPath);
    if (part >= f->parts) return false;
    f->handle = File_Open(f->openPath, false, false);
    if (f->handle == FILE_INVALID_HANDLE) return false;
    int64_t start = 0;
    // With sizes 100, 60 and 80, part 2 starts at byte 160 of the family.
    for (int32_t k = 0; k < part; k++) start += f->partSize[k];
    f->partStart = start;
    f->part = part;
    f->position = 0;
    return true;
}

}  // namespace

void WordFile_PartPath(const char* basePath, int32_t n, char* out, size_t size)
{
    std::snprintf(out, size, "%s%02d", basePath, (int)n);
}

int64_t WordFile_FamilySize(const char* basePath)
{
    int64_t size = 0;
    if (File_Size(basePath, &size) < 0) return 0;
    int64_t total = size;
    char part[FILE_MAX_PATH];
    // Counting stops at the first gap in the numbers: with 01, 02 and 04 on disk, 04 is left out.
    // WordFile_Open measures the family the same way.
    for (int32_t n = 1; n < WORDFILE_MAX_PARTS; n++) {
        WordFile_PartPath(basePath, n, part, sizeof part);
        if (File_Size(part, &size) < 0) break;
        total += size;
    }
    return total;
}

bool WordFile_Open(WordFile* f, const char* path, bool family)
{
    // This clears swapped too, so the byte order has to be set after opening. A handle still held
    // in f would be lost here; a reader in use goes through WordFile_Close first.
    std::memset(f, 0, sizeof *f);
    // Needed after the memset: WordFile_OpenPart closes any handle that differs from
    // FILE_INVALID_HANDLE.
    f->handle = FILE_INVALID_HANDLE;
    f->family = family ? 1 : 0;
    std::snprintf(f->basePath, sizeof f->basePath, "%s", path);
    int64_t size = 0;
    if (File_Size(path, &size) < 0) {
        std::snprintf(f->openPath, sizeof f->openPath, "%s", path);
        return false;
    }
    f->partSize[0] = size;
    f->parts = 1;
    f->total = size;
    if (family) {
        char part[FILE_MAX_PATH];
        for (int32_t n = 1; n < WORDFILE_MAX_PARTS; n++) {
            WordFile_PartPath(path, n, part, sizeof part);
            if (File_Size(part, &size) < 0) break;
            f->partSize[n] = size;
            f->parts = n + 1;
            f->total += size;
        }
    }
    return WordFile_OpenPart(f, 0);
}

void WordFile_Close(WordFile* f)
{
    if (f->handle != FILE_INVALID_HANDLE) File_Close(f->handle);
    f->handle = FILE_INVALID_HANDLE;
}

int64_t WordFile_Consumed(const WordFile* f) { return f->partStart + f->position; }

int64_t WordFile_Left(const WordFile* f)
{
    const int64_t left = f->total - WordFile_Consumed(f);
    return left > 0 ? left : 0;
}

// What is left of the current file is passed over: with sizes 100 and 60 and position 40,
// WordFile_Consumed goes from 40 to 100. Reaching the end of the family returns false without
// recording a failure.
bool WordFile_NextPart(WordFile* f)
{
    if (!f->family || f->part + 1 >= WORDFILE_MAX_PARTS) return false;
    const int32_t next = f->part + 1;
    if (next >= f->parts) {
        WordFile_PartPath(f->basePath, next, f->openPath, sizeof f->openPath);
        return false;
    }
    if (!WordFile_OpenPart(f, next)) {
        WordFile_SetFailure(f, WORDFILE_MISSING);
        return false;
    }
    return true;
}

bool WordFile_ReadRaw(WordFile* f, int64_t bytes, void* out)
{
    if (bytes < 0 || f->failure != WORDFILE_OK) return false;
    // Tested against the whole family before the first byte is copied, so a request that is too
    // long leaves out and the position untouched.
    if (bytes > WordFile_Left(f)) {
        WordFile_SetFailure(f, WORDFILE_SHORT);
        return false;
    }
    uint8_t* p = static_cast<uint8_t*>(out);
    while (bytes > 0) {
        // A used-up file is left only when more bytes are wanted. With 10 bytes here and 40 asked
        // for, one pass takes 10 and a later one takes 30 from the next file.
        const int64_t here = f->partSize[f->part] - f->position;
        if (here <= 0) {
            if (!WordFile_NextPart(f)) {
                WordFile_SetFailure(f, WORDFILE_SHORT);
                return false;
            }
            continue;
        }
        const int64_t take = bytes < here ? bytes : here;
        const int64_t got = File_Read(f->handle, p, (size_t)take);
        if (got != take) {
            // The file changed size under the reader: what is missing is missing.
            WordFile_SetFailure(f, got < 0 ? WORDFILE_IO : WORDFILE_SHORT);
            return false;
        }
        f->position += take;
        p += take;
        bytes -= take;
    }
    return true;
}

void WordFile_SwapWords(void* words, int64_t count)
{
    uint8_t* p = static_cast<uint8_t*>(words);
    for (int64_t i = 0; i < count; i++, p += 4) {
        uint8_t t = p[0];
        p[0] = p[3];
        p[3] = t;
        t = p[1];
        p[1] = p[2];
        p[2] = t;
    }
}

bool WordFile_Read(WordFile* f, int64_t count, void* out)
{
    // The upper limit keeps count * 4 from overflowing.
    if (count < 0 || count > INT64_MAX / 4) return false;
    if (!WordFile_ReadRaw(f, count * 4, out)) return false;
    // Swapped only once all bytes are in, because a word may begin in one file and end in the
    // next.
    if (f->swapped) WordFile_SwapWords(out, count);
    return true;
}

bool WordFile_Skip(WordFile* f, int64_t count)
{
    if (count < 0 || count > INT64_MAX / 4) return false;
    return WordFile_SkipRaw(f, count * 4);
}

bool WordFile_SkipRaw(WordFile* f, int64_t bytes)
{
    if (bytes < 0 || f->failure != WORDFILE_OK) return false;
    if (bytes > WordFile_Left(f)) {
        WordFile_SetFailure(f, WORDFILE_SHORT);
        return false;
    }
    while (bytes > 0) {
        const int64_t here = f->partSize[f->part] - f->position;
        if (here <= 0) {
            if (!WordFile_NextPart(f)) {
                WordFile_SetFailure(f, WORDFILE_SHORT);
                return false;
            }
            continue;
        }
        const int64_t take = bytes < here ? bytes : here;
        // The target is counted from the start of the open file, not from the current position.
        if (File_Seek(f->handle, f->position + take, 0) < 0) {
            WordFile_SetFailure(f, WORDFILE_IO);
            return false;
        }
        f->position += take;
        bytes -= take;
    }
    return true;
}

bool WordFile_SeekTo(WordFile* f, int32_t part, int64_t position)
{
    // A position equal to the file's size is accepted; the next read then goes on to the following
    // file.
    if (part < 0 || part >= f->parts || position < 0 || position > f->partSize[part]) return false;
    if (part != f->part || f->handle == FILE_INVALID_HANDLE) {
        if (!WordFile_OpenPart(f, part)) return false;
    }
    if (File_Seek(f->handle, position, 0) < 0) return false;
    f->position = position;
    // A successful seek makes the stream usable again after a failure, which otherwise blocks
    // every read and skip.
    f->failure = WORDFILE_OK;
    return true;
}
