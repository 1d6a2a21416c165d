// Shared ground of the OUTPUT2 reader's files: the state of one read (layout, buffers, piece
// state of an over-long record, current case and output set, node output systems), the record
// layer, the case and vector selection and the value storage that every block reader uses.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/util/file_util.h"

constexpr int32_t OP2_RECORD_WORDS = 50000;  // markers, names and length words
constexpr int32_t OP2_PIECE_WORDS = 100000;  // table data of one piece
constexpr int32_t OP2_IDENT_WORDS = 146;     // the header record of a table
constexpr int32_t OP2_IO_BYTES = 1 << 20;    // room of the read-ahead of the file
// What the read-ahead takes at a time; a read of at least this much goes past it into its
// destination (after what the read-ahead holds of it), not copied twice.
constexpr int32_t OP2_IO_DIRECT_BYTES = 128 << 10;

// Messages of the reader.
enum : int32_t {
    OP2_MSG_SKIP_ELEMENT = 11138,
    OP2_MSG_SKIP_NODAL = 11139,
    OP2_MSG_NO_LAYOUT = 11140,
    OP2_MSG_SKIP_GPFORCE = 11141,
    OP2_MSG_STORE_FAILED = 11142,
    OP2_MSG_SKIP_TABLE = 11143,  // "Skipping table %s: %ld Table(s)"
    OP2_MSG_NO_OUTPUT = 11144,   // "No Output Data Found in File %s."
    OP2_MSG_CORRUPT = 11209,
    OP2_MSG_SKIP_BIG_IDS = 11213,  // "Skipping %ld values of IDs above %ld, ..."
    OP2_MSG_SKIP_NONLINEAR = 11262,  // "Skipping %ld nonlinear element values: ..."
    OP2_MSG_SOLUTION_TYPE = 11220,
};

// Layout codes of the vector catalogue.
constexpr int32_t OP2_NO_LAYER = -9999;
constexpr int32_t OP2_LAYER_TOP = -2;
constexpr int32_t OP2_LAYER_MID = -1;
constexpr int32_t OP2_LAYER_BOTTOM = 0;
constexpr int32_t OP2_NO_CORNER = -9999;

// Complex offsets of the second parts of a value.
constexpr int32_t OP2_MAG_PHASE_OFFSET = 1000000;
constexpr int32_t OP2_REAL_OFFSET = 2000000;
constexpr int32_t OP2_IMAG_OFFSET = 3000000;

struct Output2Layout {
    uint8_t swapped = 0;       // the file's byte order is the reverse of the machine's
    int32_t headerOffset = 0;  // 0 to 11 bytes before the first record
    int32_t markerWidth = 4;   // 1, 2 or 4
    int32_t wordWidth = 4;     // 4, or 8: narrowed to 4-byte words when the file is opened
    uint8_t headerless = 0;    // the file begins with its first data block, without a header
    uint32_t continuationBit = 0x80000000u;
    uint32_t lengthMask = 0x7FFFFFFFu;
};

// Range of one stored column: written into its vector after the last piece of a record.
struct Op2VectorRange {
    int32_t vectorId;
    int32_t minEntity;
    int32_t maxEntity;
    double minValue;
    double maxValue;
};

struct Op2ValueEntry {
    float value;
    int32_t randomKind;
};

struct Op2ReaderState {
    Output2Layout layout;
    // The file and its read-ahead buffer; filePos is the logical position of the next byte.
    FileHandle file = FILE_INVALID_HANDLE;
    int64_t fileSize = 0;
    int64_t filePos = 0;
    std::unique_ptr<uint8_t[]> io;  // OP2_IO_BYTES, only its first ioFill bytes ever read
    int64_t ioStart = 0;            // file position of io[0]
    int32_t ioFill = 0;             // valid bytes in io
    // A file of 8-byte words is read in the layout of 4-byte words: filePos and fileSize count
    // the narrowed bytes, which are made from the file as the reads reach them and held in a
    // window of bounded size (a few megabytes whatever the file's size).
    struct WideMark {
        int64_t source, narrowed;  // a record's begin marker in the file and in the narrowed form
    };
    struct WideStream {
        int64_t first = 0;    // file position of the first record
        int64_t rawSize = 0;  // bytes of the file
        int64_t source = 0;  // file position of the next byte to narrow
        int64_t start = 0;   // narrowed position of window[0]
        int64_t end = 0;     // narrowed bytes made so far: the window's end
        std::vector<uint8_t> window;
        uint32_t length = 0;  // data bytes of the record being narrowed
        int64_t left = 0;     // of them, still to narrow (what the file holds)
        uint8_t cut = 0;      // the file ends inside that record
        uint8_t phase = 0;    // 0 at a record, 1 in its data, 2 before its end marker, 3 no more
        std::vector<WideMark> marks;  // the latest record starts, for a step back
        int32_t nextMark = 0;
    } wide;
    uint8_t readNarrowed = 0;
    // Element shares of a grid point force balance table that no element of the model holds at
    // that grid (named with their count after the table).
    int64_t gpfUnplaced = 0;
    std::vector<int32_t> recordBuffer;
    std::vector<int32_t> tableBuffer;
    int32_t pieceCapacity = OP2_PIECE_WORDS;
    // Piece state of a record handed over in pieces.
    int32_t pieceCount = 0, piecesRead = 0;
    uint32_t pieceBeginMarker = 0;
    int32_t firstPieceWords = 0, lastPieceWords = 0;
    int64_t segmentLeft = 0;       // data bytes left in the segment being read
    uint8_t segmentContinued = 0;  // the segment being read has a further segment
    uint8_t inPieces = 0;
    uint8_t continuationSeen = 0;
    uint8_t corrupt = 0;  // an end marker disagreed: the read of the file ends
    // The block's records of a table are each led by a record number (a key 1 and the one word
    // 0, as most solvers write them); clear for the older form without them.
    uint8_t recordNumbers = 1;
    uint8_t endedEarly = 0;  // a record or block reached past the end of the file
    // Case and output set in use.
    char fileName[262] = {};
    int32_t currentGroup = -1, currentKey = -1, currentSetId = -1;
    int32_t programCode = 0;
    uint8_t linkWritten = 1;
    int64_t bytesRead = 0;
    uint8_t heatTransfer = 0;
    int32_t complexForm = 0;  // 0 real, 1 real/imaginary, 2 magnitude/phase
    int32_t randomKind = 0;   // 0 none, 1 PSD, 2 RMS, 3 positive crossings
    uint8_t rotateToGlobal = 0;
    int32_t historyFunctionBase = 0;  // first design history function of this file, 0 before it
    int32_t historyVariables = 0;     // design variable functions made from the first cycle
    int32_t storeFailures = 0;        // value stores of the current block that failed
    int64_t bigIdValues = 0;          // values passed over: their IDs lie beyond the model's range
    // Values stored by nonlinear tables, by (data set, entity): a linear table's value replaces
    // them, and a later nonlinear value does not replace a linear one. The values that gave way.
    std::unordered_set<int64_t> nonlinearValues;
    int64_t nonlinearGivenWay = 0;
    uint8_t askNonlinear = 1;  // the nonlinear question is still to be asked in this file
    uint8_t readNonlinear = 0;  // its answer
    // Case links (group, key, pass) -> output set, made or used by this read, and the output
    // systems of the nodes that have one. A pass above 0 is a later data block of the same name
    // that holds the same table of the same case again (a later design cycle): its own set.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> caseLinks;
    int32_t currentPass = -1;
    char blockName[10] = {};  // the data block being read
    // The first bytes of the last name record as they stand, and how many it had: a name of no
    // printable characters is shown by them.
    uint8_t nameRecord[8] = {};
    int32_t nameRecordBytes = 0;
    int32_t blockSerial = 0;  // counts the data blocks of the file
    // Tables met, by (block name, table code, element type, group, key): the serial of the last
    // block that held the table and how many blocks before it did.
    std::map<std::tuple<std::string, int32_t, int32_t, int32_t, int32_t>, std::pair<int32_t, int32_t>> tablesMet;
    // The block that first held each table (table code, element type) of a case: the same table
    // of the case in a block of another name (OES1 beside OES1A) goes to a set of its own.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>, std::string> tableOwners;
    // What the block being read holds (its reader and result kind): blocks of one family hold
    // the same results under different names.
    int32_t blockFamily = 0;
    // The last table selected was held by a block of another name before (ownerDiffers); a
    // selection made with forceApart gives such a table a set of its own.
    uint8_t ownerDiffers = 0, forceApart = 0;
    std::unordered_map<int32_t, int32_t> nodeOutputCsys;
    std::vector<Op2ValueEntry> valueList;
    // One column of a piece on its way to the output store.
    std::vector<int32_t> storeIds;
    std::vector<float> storeValues;
    std::vector<float> storeLows, storeHighs;  // the extremes of each stretch of a stored column
    std::vector<int32_t> storeColumns;         // each column's run among the stored ones, -1 not stored
};

// The state of the read in progress (null between reads).
extern Op2ReaderState* g_Op2;
void Op2_Reset();

// ---- record layer ----
bool Op2_DetectLayout();
// Reads a file of 8-byte words from here on as 4-byte words (integers, text and reals each to
// their 4-byte form), record by record as the reads reach them; first every record's markers are
// checked. False when the file's records do not hold whole 8-byte words.
bool Op2_NarrowWideWords();
bool Op2_ReadBytes(int64_t count, void* buffer);
bool Op2_SkipBytes(int64_t count);
// One record, all its segments, into buffer (capacityBytes of room; data beyond it is passed
// over). words 0 follows the continuation bits; words > 0 reads until words x 4 bytes arrived.
bool Op2_ReadRecord(void* buffer, int64_t capacityBytes, int32_t words, int64_t* dataBytes = nullptr);
bool Op2_SkipFileHeader();
bool Op2_ReadBlockName(char name[10]);
bool Op2_SkipPhysicalRecord(int64_t bytes);
bool Op2_SkipBlockData(bool wholeBlock);
void Op2_SetEntryStride(int32_t words);
// The next logical table record (or its next piece) into buffer of capacityWords. A buffer
// smaller than a piece (the IDENT buffer) receives the record's first words; the rest is passed
// over. count 0 with true: the data block has ended.
bool Op2_ReadTableRecord(int32_t* count, int32_t* buffer, int32_t capacityWords);
bool Op2_ReadRecordPiece(int32_t* buffer, int32_t words);
int32_t Op2_Word(int32_t raw);  // a length word in the machine's order
void Op2_SwapWords(int32_t* words, int32_t count);
// The IDENT header of the next table into ident (zero-filled past the record); false or *count 0
// when the block has ended.
bool Op2_ReadIdent(int32_t ident[OP2_IDENT_WORDS], int32_t* count);

// ---- cases and output sets ----
bool Op2_SelectOutputSet(int32_t* ident, int32_t randomKind);
// The table just selected again, into a set of its own titled with the block's name: the same
// table of the case came in a block of another name and holds the same entities (ident as the
// file gives it, before any selection turned its words).
bool Op2_SelectApartSet(int32_t* ident, int32_t randomKind);
int32_t Op2_ValueIndex(float value, int32_t randomKind);
void Op2_SetComplexForm(int32_t formatCode);
bool Op2_AppendSetNotes(int32_t setId, const char* text);
void Op2_FreeValueList();
void Op2_FixJelIdent(int32_t* ident, int32_t mode);

// ---- vector catalogue ----
void Op2_CreateVectors(int32_t count, int32_t* ids, Op2VectorRange* ranges, const int32_t* layers,
                       const int32_t* corners);
int32_t Op2_CreateVector(int32_t id, int32_t layer, int32_t corner, int32_t* vectorId);
// Title and output type of a catalogue ID at a position; the ID gets its position offset.
// False for an ID outside the catalogue ("Untitled", type 0, ID unchanged).
bool Op2_CatalogueEntry(int32_t* id, int32_t layer, int32_t corner, char* title, int32_t titleSize,
                        int32_t* outputType);
void Op2_PlateTitle(int32_t* id, int32_t layer, int32_t corner, char* title, int32_t titleSize, const char* quantity);
void Op2_SolidTitle(int32_t* id, int32_t corner, char* title, int32_t titleSize, const char* quantity);

// ---- nodal blocks and storage ----
bool Op2_ReadNodalBlock(bool multipoint, int32_t randomKind);
bool Op2_StoreValues(int32_t idColumn, int32_t width, int32_t entries, const int32_t* buffer, const int32_t* dataSets,
                     Op2VectorRange* ranges);
bool Op2_UpdateVectorRanges(int32_t width, Op2VectorRange* ranges);
void Op2_SetIntList(int32_t* array, int32_t count, ...);
// Turns three components at a node from its output system into global axes when it has one.
bool Op2_RotateAtNode(int32_t nodeId, float* components);

// ---- grid point force balance and node output systems ----
enum : int32_t { GPF_NONE = 0, GPF_APPLIED = 1, GPF_SPC = 2, GPF_MPC = 3, GPF_TOTAL = 4, GPF_ELEMENT = 5 };
struct GridPointForceItem {
    int32_t grid;  // grid ID, for element items later the corner position
    int32_t element;
    int32_t kind;
    float value[6];
};
static_assert(sizeof(GridPointForceItem) == 36);
void Op2_ListNodeOutputCsys();
bool Op2_ReadGridPointForceBalance();
void Op2_StoreGridPointForces(GridPointForceItem* items, int32_t count);
bool Op2_CompareForceByKind(const GridPointForceItem& a, const GridPointForceItem& b);
bool Op2_CompareForceByElement(const GridPointForceItem& a, const GridPointForceItem& b);
// The kind of an entry from its element ID and the two source-name words (file order).
int32_t Op2_ForceKind(int32_t element, const char name[8]);

// ---- element result blocks ----
constexpr int32_t OP2_LAYOUT_WORDS = 420;   // positions of one word layout
constexpr int32_t OP2_ELEMENT_TYPES = 220;  // element type codes of the type map

enum Op2ResultKind : int32_t {
    OP2_RESULT_NONLINEAR = 0,
    OP2_RESULT_FORCE = 3,
    OP2_RESULT_STRESS = 4,
    OP2_RESULT_STRAIN = 5
};
enum Op2TableKind : int32_t {
    OP2_REAL_FORCE,
    OP2_COMPLEX_FORCE,
    OP2_REAL_STRESS,
    OP2_COMPLEX_STRESS,
    OP2_REAL_STRAIN,
    OP2_COMPLEX_STRAIN,
};

// Which vector each word of an element entry goes to: a catalogue key (-K: second part of the
// complex pair of K), its layer and its corner. Positions past stride exist only here: the end-B
// set of bar stations, or averages over word groups.
struct Op2WordLayout {
    int32_t keys[OP2_LAYOUT_WORDS];
    int32_t layers[OP2_LAYOUT_WORDS];
    int32_t corners[OP2_LAYOUT_WORDS];
    int32_t stride;
    int32_t stationSlots;
    int32_t averagedSlots;
    int32_t averagedOffset;
    int32_t fillCount;
    int32_t fill[2][2];
    int32_t dropLast;
    int32_t negatedKey;  // a key whose words the file holds with the sign the store turns (0 none)
};

// What a table asks of the layout tables.
struct Op2LayoutQuery {
    Op2TableKind kind;
    int32_t type;   // mapped element type
    int32_t width;  // IDENT words per entry
    bool fibre;     // plate strains with fibre distances (else mid-surface and curvatures)
    bool vonMises;  // von Mises column (else maximum shear)
};

// Placeholder keys of the layout tables, chosen per table by its von Mises flag.
constexpr int32_t OP2_KEY_VS = 1;  // 7077 or 7076
constexpr int32_t OP2_KEY_VC = 2;  // 6077 or 6076

bool ReadOutput2ElementBlock(int32_t resultKind, int32_t randomKind);
int32_t Op2_MapElementType(int32_t code);
void Op2_ClearWordLayout(Op2WordLayout* layout);
void Op2_SetWordLayout(int32_t* keys, int32_t* layers, int32_t* corners, int32_t count, ...);
void Op2_AppendWordLayout(int32_t* keys, int32_t* layers, int32_t* corners, int32_t start, int32_t count, ...);
// Puts keys at positions start.. with one layer and corner; a 0 key ends the list. A placeholder
// key is resolved by the query; nothing is written at or past OP2_LAYOUT_WORDS.
void Op2_PutKeys(Op2WordLayout* layout, const Op2LayoutQuery& q, int32_t start, const int32_t* keys, int32_t count,
                 int32_t layer, int32_t corner);
bool Op2_IsFiberStrain(const int32_t* ident);
bool Op2_IsVonMises(const int32_t* ident);
void Op2_FillZeroWords(int32_t stride, int32_t entries, int32_t pairCount, const int32_t pairs[][2], int32_t* words);
bool Op2_StoreStationValues(int32_t idPos, int32_t stationPos, int32_t stride, int32_t entries, const int32_t* words,
                            const int32_t* dataSets, Op2VectorRange* ranges);
bool Op2_StoreAveragedValues(int32_t idPos, int32_t stride, int32_t averagedSlots, int32_t averagedOffset,
                             int32_t entries, const int32_t* words, const int32_t* dataSets, Op2VectorRange* ranges);
// The layout tables of each element family: true when the family has a layout for the query.
bool Op2_LineLayout(const Op2LayoutQuery& q, Op2WordLayout* layout);
bool Op2_PlateLayout(const Op2LayoutQuery& q, Op2WordLayout* layout);
bool Op2_SolidLayout(const Op2LayoutQuery& q, Op2WordLayout* layout);
bool Op2_HeatLayout(int32_t width, Op2WordLayout* layout);
bool Op2_EnergyLayout(Op2WordLayout* layout);
bool Op2_NonlinearLayout(const Op2LayoutQuery& q, Op2WordLayout* layout);

// Stores entries (the element ID in word 0 of each) with store(entries, words, dataSets), the
// linear table's value first: a nonlinear table's entry leaves out the columns whose vector holds
// a linear table's value at the element, and a linear table's entry replaces nonlinear values;
// both are counted in nonlinearGivenWay. slots: the data sets of an entry.
using Op2EntryStore = std::function<bool(int32_t entries, const int32_t* words, const int32_t* dataSets)>;
bool Op2_StoreLinearFirst(bool nonlinear, int32_t stride, int32_t slots, int32_t entries, const int32_t* words,
                          const int32_t* dataSets, const Op2EntryStore& store);
// The range of each vector of a table from the values it holds: after a linear table replaced
// nonlinear values, whose extremes the merged range would otherwise keep.
void Op2_RecomputeVectorRanges(int32_t count, const int32_t* dataSets, const Op2VectorRange* ranges);

// ---- composite plies and nonlinear blocks ----
bool Op2_ReadCompositePlyBlock(int32_t kind, bool nonlinear);
bool Op2_ReadNonlinearBlock(int32_t kind, bool composite);

// ---- design history ----
bool Op2_ReadDesignHistory();
