// The engines' file layer: up to 32 open streams of part files, body streams, journals and
// snapshots, named from the kernel's key by guise and format, with the three fixed header lines
// and the header of a written part; in storage mode, part streams go to a stream of the model
// storage instead. Errors come back as the layer's ifail codes; it never prints.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct CfbStorage;

enum : int32_t {
    OCC_FILE_OK = 0,
    OCC_FILE_BAD_NAME = 1,
    OCC_FILE_CANNOT_READ = 2,
    OCC_FILE_CANNOT_CREATE = 3,
    OCC_FILE_END_OF_FILE = 4,
    OCC_FILE_NO_STREAM_SLOT = 10,
    OCC_FILE_WRITE_FAILED = 12,
    OCC_FILE_READ_FAILED = 13,
    OCC_FILE_NOT_FOUND = 14,
    OCC_FILE_NO_MEMORY = 15,
    OCC_FILE_NOT_ACCEPTED = 16,  // the first block is not what the reader reads: nothing more was read
    OCC_FILE_REFUSED = 99,
};
enum : int32_t {
    OCC_FILE_GUISE_ROLLBACK = 1,
    OCC_FILE_GUISE_SNAPSHOT = 2,
    OCC_FILE_GUISE_JOURNAL = 3,
    OCC_FILE_GUISE_TRANSMIT = 4,
    OCC_FILE_GUISE_UNKNOWN = 5,
    OCC_FILE_GUISE_SCHEMA = 6,
    OCC_FILE_GUISE_PARTITION = 8,
    OCC_FILE_GUISE_DELTAS = 9,
};
enum : int32_t { OCC_FILE_FORMAT_BINARY = 1, OCC_FILE_FORMAT_TEXT = 2 };
enum : int32_t { OCC_FILE_CLOSE_KEEP = 1, OCC_FILE_CLOSE_DELETE = 2 };
constexpr int32_t OCC_FILE_MAX_STREAMS = 32;

int32_t OccFile_Start();
int32_t OccFile_Stop();
int32_t OccFile_Abort();
int32_t OccFile_Alloc(size_t size, void** out);
int32_t OccFile_Free(void* block);

// The file name of a key (at most keyLength characters of it) for a guise and format.
int32_t OccFile_FileName(int32_t guise, int32_t format, const char* key, int32_t keyLength, std::string* name);
int32_t OccFile_OpenRead(int32_t guise, int32_t format, const char* key, int32_t keyLength, int32_t skipHeader,
                         int32_t* stream);
int32_t OccFile_OpenWrite(int32_t guise, int32_t format, const char* key, int32_t keyLength, const char* headerData,
                          int32_t headerLength, int32_t* stream);
int32_t OccFile_Read(int32_t guise, int32_t stream, int32_t maximum, char* buffer, int32_t* count);
int32_t OccFile_Write(int32_t guise, int32_t stream, int32_t count, const char* buffer);
int32_t OccFile_Close(int32_t guise, int32_t stream, int32_t action);

// Storage mode: with a storage, transmit streams are streams of it; null goes back to files.
void OccFile_SetStorage(CfbStorage* storage);
// How a program names and writes its files: the engines use the defaults; a program of its own
// (the stream listener) sets its form once before it starts the layer.
struct OccFilePolicy {
    double applVersion = 7.1;  // the version in the header's APPL line
    bool keepKeyCase = false;  // names made from keys keep the key's case
    bool longNames = false;    // ".snp", ".jnl", ".sch" ... and "_bin", "_txt" in place of the short forms
};
void OccFile_SetPolicy(const OccFilePolicy& policy);
// The organisation and site written in the FRU and SITE lines.
extern const char* const OCC_FILE_ORGANISATION;
extern const char* const OCC_FILE_SITE;
// The three fixed header lines (80 characters each, no line feed).
const char* OccFile_HeaderLine(int32_t index);

// Whole transmit parts: the container data written to, or read from, the file named by key (or
// the stream of that name in storage mode). ifail codes as above.
int32_t OccFile_WritePart(const char* key, int32_t format, const std::string& data, const char* headerData);
// With accept, the first block read (after the header) is shown to it, and a block it refuses ends
// the read at once with OCC_FILE_NOT_ACCEPTED: a file that is no part is never taken in whole.
int32_t OccFile_ReadPart(const char* key, std::string* data, bool (*accept)(const char* first, size_t size) = nullptr);

void OccFile_Reset();  // tests: everything closed, not started
