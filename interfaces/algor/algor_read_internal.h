// What the ALGOR model reader's files share: the working record of one reading, the record splitter
// (fixed columns or free format with continuation lines), the field parsers, and the group readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

constexpr int32_t ALGOR_READ_LINE_CHARS = 160;
constexpr int32_t ALGOR_READ_MAX_FIELDS = 35;
constexpr int32_t ALGOR_READ_FIELD_CHARS = 79;
constexpr size_t ALGOR_RECORD_ID_COLUMN = 72;  // columns 73 to 80 of a record are its identification

struct AlgorModelReadState {
    char line[ALGOR_READ_LINE_CHARS];
    int32_t columnWidths[20];
    uint8_t ok;
    uint8_t badGeometry;
    uint8_t freeFormat;
    double gravity;
    int32_t nodeCount, groupCount, caseCount;
    int32_t baseLoadSet;
    int32_t temperatureSet;
    int32_t caseSets[4];
    int32_t constraintSet;
    double factors[6][4];  // rows gravity X, Y, Z, thermal, pressure, boundary; columns cases A to D
    double firstThermal[4];
    uint8_t skipThermal;
    double firstGravity[3][4];
    uint8_t gravityRecorded;
    uint8_t beamsPresent;
    uint8_t thermalChecked;  // the first group with thermal factors was seen
    int32_t firstElement;    // elements above this ID were made by this reading
    std::string path;
    long fileBytes;  // a header count must fit the file
    std::vector<std::string> fields;
    std::map<int32_t, double> stressFree;  // property ID -> stress-free temperature of its elements
    // Properties stored under other numbers than the file's (it numbers them within each group) or
    // made where the file gives none: their count and lowest and highest IDs.
    int32_t madeProperties = 0, madeFirst = 0, madeLast = 0;
    bool cutSaid = false;  // the file ended where a record was due: said once
    // A field of the record read last holds something other than a number (a letter for a digit,
    // a control byte): set by the field parsers until the record is skipped or refused.
    bool fieldRefused = false;
    // The first field (from 1) of the record read last that a blank inside a comma-separated field
    // split off ("1 0." for "10."): it and every field after it stand a place late, and reading
    // one marks the record as a field that is no number does. 0: none.
    int32_t shiftedFrom = 0;
    // The records of the current kind end at their last column: anything after it before column 73
    // (a number pushed on past it by a blank put before it, another record's line in this one's
    // place) marks the last field as damage.
    bool endsAtLastWidth = false;
    long refusedRecords = 0;  // node, load and element records skipped for such a field
};

// Notes a property stored under a number the file does not give it.
void Algor_NoteNewProperty(int32_t id);

AlgorModelReadState* Algor_ReadState();

// Fixed-column widths of the next record kind (a 0 ends the list).
void Algor_SetColumns(std::initializer_list<int32_t> widths);
// As Algor_SetColumns for records whose layout ends at the last width (a material's values, the
// load factors): a value after it before column 73 is damage.
void Algor_SetFullColumns(std::initializer_list<int32_t> widths);
// Reads the next line and splits it into count fields; false at the end of the file.
bool Algor_ReadRecord(bool freeFormat, int32_t count);
// Reads the next line only (and its continuation lines in free format).
bool Algor_SkipRecord(bool freeFormat, int32_t count);
// 1-based; empty gives 0. A field that is no number gives 0 and marks the record: its reader skips
// it (Algor_SkipDamaged) or refuses it (Algor_RefuseDamaged), never storing the 0.
int32_t Algor_FieldInt(int32_t field);
double Algor_FieldReal(int32_t field);
// True when the record read last holds a field that is no number: it is counted as skipped.
bool Algor_SkipDamaged();
// True when the record read last holds a field that is no number: the reading is refused there
// (the line named, the reading stopped). For records the file's layout depends on (counts, numbers,
// materials and sections), which cannot be passed over alone.
bool Algor_RefuseDamaged();
std::string Algor_FieldText(int32_t field);

// The highest ID of a type in the main set, 0 when there is none.
int32_t Algor_LastId(int32_t type, int32_t set);
int32_t Algor_FirstFreeId(int32_t type, int32_t set);
bool Algor_Store(bool written);
// base + n as a record ID, 0 when it lies outside 1 to 99999999 (then reported with the entity).
int32_t Algor_ShiftedId(int32_t base, int64_t n, int32_t entityType);  // clears ok on a failed write; the result

bool Algor_ReadElementGroups();
