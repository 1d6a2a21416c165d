// The revision 5 results reader's shared state and operations: big-endian record framing through
// one buffered file view, the tables of the file (sets, nodes, elements, DOFs, element types), and
// the nodal, reaction and element readers. One state per read, reached through g_Ans5; the reader
// is not re-entrant.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/output_record.h"
#include "core/util/file_util.h"
#include "interfaces/interfaces_messages.h"

constexpr int32_t ANS5_RECORD_BYTES = 12008;  // longest record body
constexpr int32_t ANS5_RECORD_WORDS = ANS5_RECORD_BYTES / 4;
constexpr int32_t ANS5_SLOTS = 1500;  // values of an element result record
constexpr int32_t ANS5_MAX_DOFS = 29;
// What a file without the results header is not ("File %s is not a valid %s.").
constexpr const char* ANS5_KIND = "ANSYS Results File";
constexpr int32_t ANS5_PROGRAM = OSRC_ANSYS;  // output sets carry the ANSYS program code
constexpr int32_t ANS5_KIND_BRICK = 8, ANS5_KIND_TET = 6;

// Messages and strings of the revision 5 and 4.4 readers.
enum : int32_t {
    ANS_MSG_COUNT = 10341,  // "File Read Error. Expecting %ld words, found %ld words of output."
    ANS_MSG_MEMORY = 10342,
    ANS_MSG_BUFFER = 24600,  // "Unable to read from file. Internal buffers are not large enough."
    ANS_MSG_NOT_EXTERNAL = 24601,
    ANS_MSG_RELEASE = 24602,
    ANS_MSG_HEADER = 24603,
    ANS_MSG_MISSING = 24604,    // "... OK to Continue ?"
    ANS_MSG_BIG_VALUE = 24605,  // "Skipping all Displacements that are larger than %lG."
    ANS_MSG_REACTION_DOF = 24606,
    ANS_MSG_ELEMENTS = 24607,  // "Reading ELEMENTAL RESULTS, Case %ld."
    ANS_STR_PROGRAM5 = 24608,  // "ANSYS Rev 5"
    ANS_STR_FILTER5 = 24609,
    ANS_MSG_TOO_MANY_DOFS = 24610,
    ANS_MSG_LAYOUT = 24611,   // a record that does not fit its layout
    ANS_MSG_OUTSIDE = 24612,  // a position outside the file
    ANS_MSG_PARTIAL_PLY = 24613,
    ANS_MSG_MISSING_TYPE = 24614,
    ANS_MSG_NODES_PASSED_OVER = 24615,  // "%ld %s(s) of the results file are not in the model: ..."
};

// Output types of the output store.
enum : int32_t {
    ANS_OUT_ANY = 0,
    ANS_OUT_DISP = 1,
    ANS_OUT_FORCE = 3,
    ANS_OUT_STRESS = 4,
    ANS_OUT_STRAIN = 5,
    ANS_OUT_TEMP = 6
};

struct Ans5ElementType {
    int32_t position = 0;
    int32_t routine = 0;
    int32_t kind = 0;  // ANS5_KIND_BRICK, ANS5_KIND_TET or 0
    bool used = false;
};

struct Ans5ReaderState {
    FileHandle file = FILE_INVALID_HANDLE;
    int64_t fileBytes = 0;
    uint8_t storeOk = 1;  // result of the last store of values
    char path[1024] = {};
    int32_t analysisType = 0;
    int32_t lastStep = 0, lastSubstep = 0;
    int32_t outputSet = 0, firstOutputSet = 0;
    double revision = 6.0;
    uint8_t structural = 0, temperature = 0, largeReported = 0, complexFile = 0, imaginary = 0;
    uint8_t hasBrick = 0, hasTet = 0;
    uint32_t baseLow = 0, baseHigh = 0;
    uint8_t stop = 0;  // a refused position or record ends the read
    uint8_t layoutNoted = 0, plyNoted = 0;

    // The buffered view of the file: bytes [viewStart, viewStart + viewLength) are in view, from
    // view.data() + viewOffset on; the part of the file after it is read meanwhile by ahead.
    std::vector<uint8_t> view;
    int32_t viewOffset = 0;
    struct Ans5ReadAhead* ahead = nullptr;
    uint8_t aheadRefused = 0;  // no helper thread could be had: every view is read by the reader
    int64_t viewStart = 0;
    int32_t viewLength = 0;
    int64_t position = 0;       // next byte to read
    int64_t framedEnd = 0;      // the farthest end (trailer included) of a framed record read
    int64_t progressScale = 1;  // bytes a meter count

    // The record buffer (room for a record's body and trailer) and what the last record gave: words[0] is N of an integer record (or the
    // first word of a raw read), values[] the doubles of a double record, valueCount their number.
    uint8_t* record = nullptr;
    int32_t* slots = nullptr;
    int32_t words[ANS5_RECORD_WORDS + 1] = {};
    double values[ANS5_SLOTS + 8] = {};
    int32_t valueCount = 0;
    int32_t valuesHigh = 0;  // values[valueCount, valuesHigh) may hold results of the last record

    // Tables of the file: result set bases (index k - 1), node and element IDs by internal index
    // (index 0 unused), result index positions per element, DOF codes by position (1-based),
    // element types by number, description positions, element kinds by element ID.
    std::vector<uint64_t> setBases;
    std::vector<int32_t> nodeIds, elementIds, resultIndex, dofCodes, descriptions;
    std::vector<Ans5ElementType> types;
    std::unordered_map<int32_t, int32_t> kindOfElement;
    std::vector<int32_t> nodeSystems;                  // output system by internal node index (-1 missing), read once
    std::vector<uint8_t> nodePassedOver;               // by internal node index: values of it were passed over
    // Topology and type by internal element index, read from the model once a read (the read
    // writes no element); elementRead 0 not yet read, 1 in the model, 2 not in it.
    std::vector<int32_t> elementTopology, elementType;
    std::vector<uint8_t> elementRead;
    std::unordered_map<int32_t, int32_t> vectorCache;  // vector ID -> data set of outputSet
    int32_t cacheSet = 0;
    // The entries of vectorCache last found, each at a place given by its key: an element asks for
    // the same few dozen vectors as the one before it, and most of them are answered here.
    struct VectorMemo {
        int32_t key = 0;
        int32_t dataSet = 0;
        bool used = false;
    };
    static constexpr uint32_t VECTOR_MEMO_BITS = 10;
    VectorMemo vectorMemo[1u << VECTOR_MEMO_BITS];
    uint32_t vectorsRefused = 0;  // vectors the store made none for (Ans5_Vector answered 0)
    // The slot lists of the corner layouts last made, by what decides them: an element of the same
    // kind in the same output set asks for the same vectors as the one before it.
    struct LayoutMemo {
        int32_t key[7] = {};
        int32_t count = 0;
        std::vector<int32_t> slots;
    };
    static constexpr size_t LAYOUT_MEMOS = 8;
    std::vector<LayoutMemo> layouts;
    size_t nextLayout = 0;
};

extern Ans5ReaderState* g_Ans5;

// The place of a vector key in the memo of vectors.
inline uint32_t Ans5_MemoPlace(int32_t key)
{
    return ((uint32_t)key * 2654435761u) >> (32 - Ans5ReaderState::VECTOR_MEMO_BITS);
}

// ---- shared by both readers (ans_res_common.cpp) ----
int32_t Ans_NodeOutputSystem(int32_t nodeId);  // -1 when the node is not in the model
// Six values of a node (forces then moments, or translations then rotations) turned global and
// stored; a node the model lacks stores nothing, sets *lacking and answers true. False when the
// store refuses.
bool Ans_StoreNodalSix(int32_t nodeId, const int32_t dataSets[6], double values[6], bool* lacking);
// Names the nodes of a read whose values were passed over because the model lacks them (a loss,
// once a read); nothing when count is 0.
void Ans_NamePassedOverNodes(int64_t count);
// Out_RunCleanup on every output set from firstSet upward, stopping at the first failure.
void Ans_CleanupSetsFrom(int32_t firstSet);

// ---- records (ans5_records.cpp) ----
// One framed record: the body into the record buffer; the body length or -1.
int32_t Ans5_ReadFramed(uint8_t* buffer, int32_t* outLength);
// kind 1 words into s->words, kind 2 doubles into s->values (framed: s->valueCount of them); kind
// 3 (framed) as kind 1, the record's bytes not kept in the record buffer.
// Framed kind 1 with count != 0 checks the first word against count.
bool Ans5_ReadRecord(int32_t kind, int32_t count, bool raw);
bool Ans5_SeekWord(int64_t position, bool inSet);
bool Ans5_ReadWord(int32_t* out);  // one big-endian word at the current position
bool Ans5_ReadDouble(double* out);
// Asks the processor for words of the file ahead of their read where the view holds them (a hint:
// nothing is read or checked, and a position outside the view asks for nothing).
void Ans5_PrefetchWords(int64_t position, int32_t words, bool inSet);
void Ans5_SetSetBase(uint32_t low, uint32_t high);
int32_t Ans5_ResultVector(int32_t set, int32_t vectorId, int32_t outputType, const char* title);
// The data set of a vector of the current output set (complex offset applied), titled from the
// format when made; cached per output set. 0 when none is made.
int32_t Ans5_Vector(int32_t vectorId, int32_t outputType, const char* format, ...);
// The cached data set of a vector of the current output set, -1 when not cached yet.
int32_t Ans5_CachedVector(int32_t vectorId);
// The same, answered here when the vector was found last at its place in the memo.
inline int32_t Ans5_CachedVectorQuick(int32_t vectorId)
{
    const Ans5ReaderState* s = g_Ans5;
    const int32_t key = vectorId + (s->complexFile ? (s->imaginary ? 3000000 : 2000000) : 0);
    const Ans5ReaderState::VectorMemo& memo = s->vectorMemo[Ans5_MemoPlace(key)];
    if (s->cacheSet == s->outputSet && memo.used && memo.key == key) return memo.dataSet;
    return Ans5_CachedVector(vectorId);
}
bool Ans5_StartOutputSet(int32_t step, int32_t substep, double value);
void Ans5_FreeBuffers();  // the read-ahead stopped first
// Stops the read-ahead and closes the file (the read-ahead reads the file until it is stopped).
void Ans5_CloseFile();
void Ans5_StopReadAhead();
void Ans5_ShowProgress();  // the meter at the current position in the file
int32_t Ans_ResAsk(int32_t msgId, const char* argument);

// ---- nodal solution and reactions (ans5_nodal.cpp) ----
bool Ans5_ReadNodalSolution(int32_t position, int32_t nodes, int32_t dofs);
bool Ans5_ReadReactions(int32_t position, int32_t entries, int32_t dofs);
// The node at an internal index is one the model lacks: its values were passed over.
void Ans5_NotePassedOver(int32_t index);
void Ans5_RotateNodalTriple(int32_t csys, int32_t nodeId, double* row, int32_t xPos, int32_t yPos, int32_t zPos);

// ---- element solution (ans5_elements.cpp, ans5_stresses.cpp) ----
bool Ans5_ReadElementSolution(int32_t position, int32_t elements, int32_t dofs);
bool Ans5_ReadElementForces(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementHeatFlow(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementEnergy(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementGradients(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementFluxes(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementStresses(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementStrains(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
bool Ans5_ReadElementExtraStresses(int32_t position, int32_t elementId, int32_t topology, int32_t elementType);
void Ans5_AverageCorners(int32_t m, int32_t n, int32_t corners, int32_t divisor, int32_t first, int32_t target,
                         bool gap);
void Ans5_MoveTetCorner(int32_t elementId, int32_t m, int32_t first, bool gap);

// Shared by the element readers: position and read the double record (false ends the read).
bool Ans5_LoadElementRecord(int32_t position);
// Stores slots [0, count) of the record for the element; refuses counts beyond the slot buffer.
bool Ans5_StoreSlots(int32_t elementId, int32_t count);
// Hands the element values gathered by Ans5_StoreSlots to the output store; false when it refused.
bool Ans5_FlushElementValues();
// Frees the room the element and nodal columns keep from one result set to the next (at the end
// of a read).
void Ans5_ReleaseColumns();
void Ans5_ReleaseNodalColumns();
// A record too short for its layout (or too long for the slots) is skipped with one message a read.
bool Ans5_SkipLayout(int32_t elementId, int32_t values);
// Whether the tetrahedron corner move applies to the element (gap set and the file's kinds).
bool Ans5_TetMoves(int32_t elementId, bool gap);
