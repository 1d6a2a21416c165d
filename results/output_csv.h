// Comma-separated tables of output: one row per node or element, one column per output vector.
// The reader makes a vector per column in a new or the active output set; the writer puts a range
// of vectors of one set out for chosen entities. Owns the options of one import or export.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t OUT_CSV_MAX_COLUMNS = 200;
constexpr int32_t OUT_CSV_LINE_SIZE = 2048;  // a line holds at most 2047 characters
constexpr int32_t OUT_CSV_FIRST_VECTOR = 300000;

struct OutCsvReadOptions {
    bool titles;          // the first row holds one title per column
    bool ids;             // the first column holds the node or element ID
    bool addToActive;     // into the active output set, else a new set
    bool xyzComponents;   // add the magnitudes of 3 or 6 component columns
    int32_t entityKind;   // 7 nodal, 8 elemental
    int32_t firstVector;  // 300000 to 999999
};

struct OutCsvWriteOptions {
    bool titles;
    bool ids;
    int32_t firstVector;
    int32_t lastVector;
    int32_t outputSet;
    int32_t entityKind;  // of the first vector
    int32_t digits;      // significant digits, 1 to 20
};

// The next field of a table line from *cursor (left after its comma, or at the end): quoted fields
// keep their commas, lose the opening and the closing quote, and read "" as one quote. The text
// goes into out (outSize bytes, cut to fit). False when the line had no field left.
bool Out_CsvNextField(const char** cursor, char* out, size_t outSize);
// Number of fields of a line (an empty line has none).
int32_t Out_CsvCountFields(const char* line);

// Reads a table file into the store with the options; the cleanup's result, or false when the
// file cannot be opened. The set used is left in *setId (0 when none was made).
bool Out_ReadCsvFile(const char* path, const OutCsvReadOptions* options, int32_t* setId);

// Writes the table of the vectors of options for the entities (ascending) to an open deck-output
// file; false at the first write error.
bool Out_WriteCsvRows(const OutCsvWriteOptions* options, const std::vector<int32_t>& entities);
// Opens path (new or appended), writes, closes; false with its message when opening or writing failed.
bool Out_WriteCsvFile(const char* path, bool append, const OutCsvWriteOptions* options,
                      const std::vector<int32_t>& entities);
