// Shared between the files of the ZYT results reader only: the state of one read, the byte
// reads of the open file, and the element entry readers the case loop dispatches to.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/util/file_util.h"

constexpr int32_t ZYT_CASE_HEADER_BYTES = 200;
constexpr int32_t ZYT_NAME_CHARS = 160;

struct ZytReaderState {
    bool goOn;  // cleared by a failed store: the read stops
    bool refused;  // a file's header was not a ZYT results file's: the read failed
    bool askSolid, skipCosines, skipSolidCorners;
    bool askPlate, skipPlateCorners;
    FileHandle file;
    int64_t left;  // bytes of the open file not yet read
    int32_t setId;
    int32_t caseNumber;
    std::vector<int32_t> createdSets;  // the sets this read made, finished at its end
    char kindName[ZYT_NAME_CHARS];
    uint8_t header[ZYT_CASE_HEADER_BYTES];
    std::map<int32_t, int32_t> cases;  // case number -> output set
};

ZytReaderState* Zyt_State();

// Exactly n bytes of the open file, or false (nothing is taken from a short read's bytes).
bool Zyt_ReadBytes(void* out, int64_t n);
// Moves by n bytes (may be negative); false when that leaves the file.
bool Zyt_Skip(int64_t n);
int32_t Zyt_HeaderInt(int32_t offset);

bool Zyt_ReadFileHeader(const char* path, bool withNodeCount, bool quiet);
bool Zyt_ReadCaseHeader(bool nodalFile);
void Zyt_ReadNodalRecords(int32_t kind);
void Zyt_SkipEntries();

// An entry of length bytes into buffer (at least length bytes): its word first, the rest only
// when the word names an element. The element ID, or 0 at the end of the case's entries, at the
// end of the file or when the entry is cut short.
int32_t Zyt_ReadEntry(uint8_t* buffer, int32_t length);

// The entry readers by element type code; false when the code has none.
bool Zyt_DispatchForces(int32_t elementType);
bool Zyt_DispatchStresses(int32_t elementType);
