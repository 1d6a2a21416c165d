// The binary word reader of the solver databases: a stream of 4-byte words in either byte order,
// read from one file or from a family (a base file and its numbered continuation files, the data
// running on from one into the next). Every read is checked against the bytes that are left.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/util/file_util.h"

constexpr int32_t WORDFILE_MAX_PARTS = 1000;  // base file and continuation files 01 to 999

enum : int32_t {
    WORDFILE_OK = 0,
    WORDFILE_SHORT = 1,    // the family ends before the words asked for
    WORDFILE_MISSING = 2,  // a continuation file cannot be opened
    WORDFILE_IO = 3,       // a read of the system failed
};

struct WordFile {
    FileHandle handle;
    char basePath[FILE_MAX_PATH];
    char openPath[FILE_MAX_PATH];  // the file now open (or the one that failed to open)
    int32_t part;                  // 0 base file, n continuation file n
    int32_t parts;                 // files of the family found when opened
    int64_t partSize[WORDFILE_MAX_PARTS];
    int64_t partStart;  // bytes of the family before the open file
    int64_t position;   // position in the open file
    int64_t total;      // bytes of the whole family
    uint8_t swapped;    // words are reversed on reading
    uint8_t family;     // continuation files are read on
    int32_t failure;    // WORDFILE_*, the first failure
};

// The name of continuation file n of a base path: the path and n, at least two digits.
void WordFile_PartPath(const char* basePath, int32_t n, char* out, size_t size);
// The sizes of the base file and of every numbered file that follows it without a gap.
int64_t WordFile_FamilySize(const char* basePath);

// Opens the base file (and with family, measures its continuation files). False when the base
// file cannot be opened.
bool WordFile_Open(WordFile* f, const char* path, bool family);
void WordFile_Close(WordFile* f);
// Bytes read or skipped so far, and bytes left in the family.
int64_t WordFile_Consumed(const WordFile* f);
int64_t WordFile_Left(const WordFile* f);
// count words into out (byte-swapped when the stream is); false with f->failure set when the
// family ends first. Raw reads leave the bytes as they stand.
bool WordFile_Read(WordFile* f, int64_t count, void* out);
bool WordFile_ReadRaw(WordFile* f, int64_t bytes, void* out);
bool WordFile_Skip(WordFile* f, int64_t count);
bool WordFile_SkipRaw(WordFile* f, int64_t bytes);
// Moves to byte position of file part; false when that file cannot be opened.
bool WordFile_SeekTo(WordFile* f, int32_t part, int64_t position);
// Moves to the start of the next file of the family; false when there is none.
bool WordFile_NextPart(WordFile* f);
// Reverses the bytes of count 4-byte words in place.
void WordFile_SwapWords(void* words, int64_t count);
