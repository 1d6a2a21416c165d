// The Lumbra results reader: displacement (*.dis), element (*.els) and nodal (*.nod) results
// files into one output set per pass. A file is checked whole before anything is stored, so a
// refused file leaves the output store as it was.
#pragma once
#include <cstdint>

enum : int32_t {
    LMB_RESULTS_DISPLACEMENT = 0,
    LMB_RESULTS_ELEMENT = 1,
    LMB_RESULTS_NODAL = 2,
    LMB_RESULTS_KINDS = 3,
};
constexpr int32_t LMB_DISPLACEMENT_LIMIT = 6;
constexpr int32_t LMB_VALUE_LIMIT = 200;
constexpr int32_t LMB_RESULTS_LINE_CHARS = 160;

// Reads one results file of kind into the output set *setId, creating it (from the file's title)
// when *setId is 0. False, after a message, when the file cannot be opened or is refused (too
// many values, a truncated header) or a store fails.
bool Lmb_ReadResultsFile(int32_t kind, const char* path, int32_t* setId);
// Results import of code 8: *confirmed suppresses every question and names the files by path
// (its extension replaced per kind); it is cleared at the end. The result is ignored.
int32_t Lmb_ReadResults(uint8_t* confirmed, const char* path);
