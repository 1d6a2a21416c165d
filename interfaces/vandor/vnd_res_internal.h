// Shared between the files of the Vandor results reader only: the state of one reading (the
// current case and output set, the case and mode-value tables, the open listing or binary file)
// and the page and record readers the driver calls.
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include <map>

#include "core/util/file_util.h"

struct ElementRecord;

constexpr int32_t VND_RES_LINE_CHARS = 161;  // 160 characters and the terminator
constexpr int32_t VND_RES_DIRECTORY_MAX = 400, VND_RES_MODE_DIRECTORY_MAX = 240, VND_RES_HEAT_DIRECTORY_MAX = 160;
constexpr int32_t VND_RES_NODE_RECORD_MAX = 200, VND_RES_HEAT_RECORD_MAX = 160;
static_assert(VND_RES_NODE_RECORD_MAX <= VND_RES_DIRECTORY_MAX &&
              VND_RES_NODE_RECORD_MAX <= VND_RES_MODE_DIRECTORY_MAX &&
              VND_RES_HEAT_RECORD_MAX <= VND_RES_HEAT_DIRECTORY_MAX);

enum : int32_t {
    VND_RES_MSG_READ_FILE = 15051,
    VND_RES_MSG_HEAT_COUNTS = 21366,    // "Nodes: %ld   Elems: %ld"
    VND_RES_MSG_RECORD_LENGTH = 12052,  // "%s refused: its record length %ld cannot be read."
    VND_RES_MSG_PAST_END = 12053,       // "%s: record %ld lies beyond the end of the file; ..."
    VND_RES_MSG_NO_CASE = 12054,        // "Results before any case are skipped: %s"
    VND_RES_MSG_BAD_DOF = 12055,        // "Reaction of degree of freedom %ld at Node %ld skipped: ..."
    VND_RES_MSG_PATH = 12056,           // "File name too long to be read: %s"
    VND_RES_MSG_NONEXISTENT = MSG_OUTPUT_FOR_NONEXISTENT,  // shared by the results readers
    VND_RES_MSG_PLY = 10292,            // "Output Skipped for Nonexistent Ply %i, for %s %ld."
    VND_RES_MSG_PLY_MISMATCH = 10365,   // "Output does not match number of plys found on %s %ld."
    VND_RES_STR_RESULTS_FILTER = 21324,
    VND_RES_STR_HARNIK_FILTER = 22442,
};

struct VndReadState {
    uint8_t ok;
    uint8_t failed;  // a file was cut or damaged, or a store failed: the read failed part-way
    char line[VND_RES_LINE_CHARS];
    bool haveLine;  // line holds a line of the listing not yet examined
    int32_t analysisType;
    int32_t caseNumber;
    int32_t outputSet;
    bool heatMode, listingMode;
    FileHandle file;  // the open binary file, or FILE_INVALID_HANDLE
    const char* filePath;
    int64_t fileSize;
    int32_t recordLength;
    int32_t modeNodeCount;
    std::map<int32_t, int32_t> cases;      // case number -> output set
    std::map<int32_t, double> modeValues;  // mode number -> frequency or eigenvalue
    bool declined;  // the user answered No to reading a file: nothing read is then no refusal
};

VndReadState* Vnd_ResState();

// ---- listing ----
bool Vnd_ResNextLine();    // the next line into the state's line; false at the end of the file
bool Vnd_ResLineIsData();  // a current line that does not begin with a letter
bool Vnd_SelectCaseSet(const char* field, int32_t caseNumber, double value);
void Vnd_ReadEigenTable();
void Vnd_ReadReactionPage(int32_t form);
void Vnd_ReadErrorEstimatePage();
// One element stress page; the case's output set is chosen.
void Vnd_ReadElementStressPage();
// At a line beginning with "ELEMENT" (a repeated heading), reads on to a line beginning with a digit.
void Vnd_SkipElementHeader();
// The position (1 to n) of the node among the element's first n node slots; -1 when it is not there.
int32_t Vnd_NodeSlotInElement(const ElementRecord* e, int32_t node, int32_t n);
// Target slot t + j (j below the width) becomes the sum of source slots s + j, s + w + j, ... over
// the groups, divided by the divisor: the centroid of corner blocks.
void Vnd_AverageCorners(int32_t width, int32_t groups, double divisor, int32_t source, int32_t target, double* values);

// ---- binary files ----
// Reads record n (from 1) of length R into buffer; false (with a message naming the file) when the
// record lies beyond the end of the file.
bool Vnd_ResReadRecord(int64_t record, void* buffer, int32_t length);
void Vnd_ReadNodalVectors(bool fromFile, int32_t count);
void Vnd_ReadHeatRecords(int32_t nodeCount, int32_t recordLength);
// The directory walks of the displacement, mode-shape and heat-transfer files; false when the
// reading is to end (a failed case set).
bool Vnd_ReadDisplacementFile();
bool Vnd_ReadModeFile();
bool Vnd_ReadHeatFile(bool pathGiven, bool* declined);
bool Vnd_ReadStressFile();
// One case of the stress file: M element slots, the element table's word index, the case
// block's byte position B.
void Vnd_ReadStressCase(int32_t slots, int64_t elementTable, int64_t block, int32_t caseNumber);
// Stores value i under the element in data set i (0: not stored); false on a failed store.
bool Vnd_PutFloatValues(int32_t count, int32_t element, const int32_t* dataSets, const float* values);
// The largest ply count of the model's laminate properties (their nonzero ply materials); 0 for none.
int32_t Vnd_MaxLaminatePlies();

// Little-endian values from bytes.
int16_t Vnd_ResInt16(const uint8_t* p);
int32_t Vnd_ResInt32(const uint8_t* p);
float Vnd_ResFloat32(const uint8_t* p);
double Vnd_ResFloat64(const uint8_t* p);
