// The ABAQUS results-file reader's shared state and the record readers' declarations: the word
// readers, the element, nodal, contact, unsupported and model record readers. One state per read,
// reached through g_AbqFil; the reader is not re-entrant.
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/interfaces_messages.h"

constexpr int32_t ABQ_FIL_LINE_CHARS = 160;  // longest line of the file
constexpr int32_t ABQ_FIL_BUFFER = 320;      // unread rest of a word (up to 102) and one line
constexpr int32_t ABQ_FIL_VALUE_SLOTS = 9;
constexpr int32_t ABQ_FIL_ACCUMULATORS = 4;  // solid stress, solid strain, planar stress, planar strain
constexpr int32_t ABQ_FIL_PROGRAM = 16;      // output sets carry the ABAQUS program code
// What a file that holds no record of its own is not ("File %s is not a valid %s.").
constexpr const char* ABQ_FIL_KIND = "ABAQUS Results File";

// Message and string numbers of the reader.
enum : int32_t {
    ABQ_MSG_SET_ERROR = 10956,
    ABQ_MSG_HEADING = 21173,
    ABQ_MSG_UNSUPPORTED = 15105,  // "OK to Read Unsupported Output Data ?"
    ABQ_MSG_STRESSES = 10535,
    ABQ_MSG_STRAINS = 10558,
    ABQ_MSG_FORCES = 10559,
    ABQ_MSG_BAD_WORD = 23661,       // a word that cannot be read ends its record
    ABQ_MSG_NO_SET = 23662,         // values before any output set
    ABQ_MSG_NO_DOFS = 23663,        // nodal values without the active degrees of freedom
    ABQ_MSG_CONTACT_RANGE = 23664,  // contact output beyond its ID range
    ABQ_MSG_FIL_TRUNCATED = 23665,  // the file ends inside a record
    ABQ_FIL_STR_FILTER = 26087,
};

struct AbqResultsState {
    uint8_t status;
    char line[ABQ_FIL_BUFFER + 1];
    int32_t linePos, lineLen;  // the unread rest is line[linePos, lineLen)
    char path[1024];
    int32_t analysisType;
    int32_t caseNumber;
    int32_t outputSet;
    int32_t wordsLeft;
    int32_t recordKey;
    int32_t dataSets[ABQ_FIL_VALUE_SLOTS];
    int32_t firstOutputSet;
    int32_t lastBlockKey, lastBlockCase;
    uint8_t newSet;
    uint8_t stressesNoted, strainsNoted, sectionForcesNoted, temperaturesNoted, energiesNoted;
    // element header: ID, integration point (or node), section point, location, direct, shear,
    // directions, section-force components
    int32_t header[8];
    int32_t elementType, topology;
    ElementRecord element;  // the element of the header as stored
    uint8_t elementFound;
    uint8_t buildModel;
    uint8_t firstModelRecord;
    uint8_t modelMode;
    int32_t propertyOfType[ELEM_TYPE_COUNT];
    int32_t materialId;
    int32_t outputRequestKind;
    int32_t dofPosition[7];  // index 1 to 6
    uint8_t dofSeen;         // an active-DOF record was read
    int32_t contactCount, contactNode, contactComponents;
    int32_t nodeSetGroup, elementSetGroup, groupsCreated;
    int32_t reducedListSet;
    uint8_t readUnsupported, askUnsupported;
    uint8_t centroidMode;
    uint8_t noSetWarned;  // the warning on values before any output set was printed
    uint8_t badWord;      // the last word read could not be taken (set by Abq_FilBadWord)
    char elementTypeName[9];
    double accumulators[ABQ_FIL_ACCUMULATORS][6];
};

extern AbqResultsState* g_AbqFil;

// ---- words and records ----
// An A word's 8 characters into destination (9 bytes) when copy; null when no A word is next.
const char* Abq_FilReadText(bool copy, char* destination);
int32_t Abq_FilReadInt(bool take);  // -1 when no I word is next
double Abq_FilReadReal(bool take);  // 0.0 when no D or E word is next
// n reals into values, as n calls of Abq_FilReadReal(true) read them: the words of the usual form
// that are wholly in the buffer are taken in place, without a call each.
void Abq_FilReadReals(int32_t n, double* values);
void Abq_FilSkipRecord();
// The read ahead of the open file (see abq_fil_ahead.h): false when the file is read as text only.
bool Abq_FilStartReadAhead(const char* path, bool modelMode);
void Abq_FilStopReadAhead();
bool Abq_FilReadingAhead();  // the record being read came decoded
// The letter of the next word (a line is read when none is buffered); 0 at the end of the file.
char Abq_FilPeekLetter();
bool Abq_FilNextRecord();
int32_t Abq_FilRecordKey();  // -1 when the record's length or key cannot be read
bool Abq_IsElementType(const char* name, bool exact);
// An A word into elementTypeName, leading and trailing blanks removed (empty when none is next).
void Abq_FilReadElementTypeName();
// Ends the record being read after a word that cannot be taken (message once per record).
void Abq_FilBadWord();
// The data set of output vector id of the current output set, made with the formatted title when
// missing (looked up once per set); 0 when the store makes none.
int32_t Abq_FilVector(int32_t id, int32_t outputType, const char* format, ...);
void Abq_FilResetVectorCache();
// Changes whenever the data sets Abq_FilVector found are forgotten (a new output set, a reset):
// a caller that keeps some of them may keep them while it stays the same.
uint32_t Abq_FilVectorCacheStamp();
// Output coordinate systems of the nodes, gathered once per read.
void Abq_FilResetNodeSystems();
// Hands the nodal rows gathered so far to the output store (a failure clears status).
void Abq_FilFlushNodalRows();
// The answer to a question of the reader (preset, or asked).
int32_t Abq_FilAsk(int32_t msgId, const char* argument);
// False (with one warning per file) while no output set exists, so values are not stored in set 0.
bool Abq_FilHaveOutputSet();

// ---- model records ----
void Abq_ReadElement(bool create);
void Abq_ReadNode();
void Abq_ReadNodeSet(bool start);
void Abq_ReadElementSet(bool start);
bool Abq_CheckImportedModel();
bool Abq_MatchResultElementName(const char* pattern, int32_t topology, int32_t elementType, ElementRecord* record);
bool Abq_IsReduced(int32_t elementId);

// ---- element output ----
void Abq_ReadElementHeader();
void Abq_ReadTemperatures();
void Abq_ReadStresses(int32_t blockOffset);
void Abq_ReadStressInvariants();
void Abq_ReadSectionForces();
void Abq_ReadEnergies();
void Abq_ReadStrains(int32_t blockOffset);
int32_t Abq_CornerOfNode();
int32_t Abq_CornerOfIntPoint(bool allowTria3);

// ---- nodal and contact output ----
void Abq_ReadNodalOutput(int32_t kind, int32_t blockOffset);
bool Abq_IsNewOutputBlock(int32_t caseArgument);
void Abq_ReadContactHeader();
bool Abq_ReadContactOutput(int32_t key);

// ---- unsupported output ----
const char* Abq_UnsupportedName(int32_t key);  // null when the key has no name
void Abq_ReadUnsupported(int32_t key, const char* name);
