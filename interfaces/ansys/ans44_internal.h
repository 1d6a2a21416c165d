// The revision 4.4 results reader's shared state and operations: the record reader of both file
// forms (internal 8200-byte blocks, little-endian; text groups of fixed-width fields) into one
// 12000-byte record buffer, the output sets, and the element-kind readers with their slot table.
// One state per read, reached through g_Ans44; the reader is not re-entrant.
#pragma once
#include <cstdint>
#include <unordered_set>

#include "core/util/file_util.h"
#include "interfaces/interfaces_messages.h"

constexpr int32_t ANS44_RECORD_BYTES = 12000;
constexpr int32_t ANS44_RECORD_WORDS = ANS44_RECORD_BYTES / 4;
constexpr int32_t ANS44_BLOCK_BYTES = 8200;
constexpr int32_t ANS44_BLOCK_WORDS = 2048;
constexpr int32_t ANS44_SLOTS = 1500;
constexpr int32_t ANS44_LINE_CHARS = 160;

enum : int32_t {
    ANS44_MSG_NOT_RESULTS = 10340,
    ANS44_MSG_LOAD_STEP = 10344,
    ANS44_MSG_TOO_MANY_DOFS = 10345,
    ANS44_MSG_UNKNOWN_BLOCK = 10346,
    ANS44_MSG_HEADER1 = 20898,
    ANS44_MSG_HEADER2 = 20899,
    ANS44_STR_FILTER = 21323,
};

// Item kinds of a text group.
enum : int32_t { ANS44_INTS = 1, ANS44_REALS = 2, ANS44_TEXT = 3, ANS44_SKIP_INTS = -1, ANS44_SKIP_REALS = -2 };

struct Ans44ResultsState {
    uint8_t status = 1;
    uint8_t internalForm = 0;
    char line[ANS44_LINE_CHARS + 2] = {};
    int32_t analysisType = 0;
    int32_t lastStep = 0, lastIteration = 0;
    int32_t outputSet = 0, firstOutputSet = 0;
    int32_t elementKind = -1;
    const char* kindName = "";
    int32_t plyCount = 0;
    uint8_t plyCounted = 0;
    int32_t valueCount = 0;
    uint8_t bigValueNoted = 0;
    std::unordered_set<int32_t> nodesPassedOver;  // nodes of the file the model lacks, their values not stored
    char path[1024] = {};

    // Internal form: the file, the block in memory and the next carrying word to take.
    FileHandle file = FILE_INVALID_HANDLE;
    uint8_t* block = nullptr;
    int32_t blockWords = 0;  // carrying words of the block in memory (L)
    int32_t blockNext = 0;   // next word of the block to take
    uint8_t lastBlock = 0;   // the block in memory is the file's last
    uint8_t haveBlock = 0;

    uint8_t* record = nullptr;  // the record buffer: integer k at byte 4k, real k at byte 8k
    int32_t recordWords = 0;    // the last record's length in words
    int32_t* slots = nullptr;
};

extern Ans44ResultsState* g_Ans44;

// ---- records (ans44_records.cpp) ----
// groups 1 or 2; item kinds for the text form; expected length 0 accepts any. True when a record
// was read (and its length matched).
bool Ans44_ReadRecord(int32_t groups, int32_t firstKind, int32_t secondKind, int32_t expected);
int32_t Ans44_Int(int32_t k);                     // integer k of the record buffer (0 outside it)
double Ans44_Real(int32_t k);                     // real k of the record buffer (0 outside it)
uint8_t Ans44_RealByte(int32_t k, int32_t byte);  // byte of real k as it stands in the file
// Text form: the next raw line into s->line; false at the end of the file.
bool Ans44_NextLine();

// ---- sets, displacements, reactions (ans44_driver.cpp) ----
bool Ans44_EnsureOutputSet(int32_t step, int32_t iteration, double value);
bool Ans44_ReadDisplacements(int32_t records, int32_t perRecord, int32_t skipFlag);
bool Ans44_ReadReactions(int32_t count, int32_t skipFlag);

void Ans44_Reset();  // drops a read left in progress (tests)

// ---- element output (ans44_elements.cpp) ----
bool Ans44_ReadElementResults(int32_t lastElement, int32_t skipFlag);
int32_t Ans44_LaminatePlyCount();  // largest ply count of the model's laminate properties, once a read
int32_t* Ans44_SlotTable();        // data set of each value slot of the current routine, 0 not stored
// The kind readers (element ID, routine changed since the last record): the slot table when the
// routine changed, then the element's values; false when the store refuses.
bool Ans44_ReadBar(int32_t elementId, bool changed);
bool Ans44_ReadTube(int32_t elementId, bool changed);
bool Ans44_ReadBeam(int32_t elementId, bool changed);
bool Ans44_ReadRod(int32_t elementId, bool changed);
bool Ans44_ReadSpring(int32_t elementId, bool changed);
bool Ans44_ReadGap(int32_t elementId, bool changed);
bool Ans44_ReadShear(int32_t elementId, bool changed);
bool Ans44_ReadPlate63(int32_t elementId, bool changed);
bool Ans44_ReadPlate93(int32_t elementId, bool changed);
bool Ans44_ReadLaminate53(int32_t elementId, bool changed);
bool Ans44_ReadLaminate91(int32_t elementId, bool changed);
bool Ans44_ReadPlanar(int32_t elementId, bool changed, int32_t routine);
bool Ans44_ReadSolid(int32_t elementId, bool changed);
void Ans44_EndForceVectors(int32_t routine);
void Ans44_CornerPrincipalVectors(int32_t firstSlot, const char* prefix, const char* const layers[3]);
