// The Olmid results reader's shared state and its record readers: one state per read, the line and
// its column cursor, the current step and element, and the value groups of the element blocks.
#pragma once
#include <cstdint>

constexpr int32_t OLM_LINE_CHARS = 160;
constexpr int32_t OLM_GROUPS = 5;
constexpr int32_t OLM_GROUP_SLOTS = 80;
constexpr int32_t OLM_MAP_TYPE = 68;  // scratch: Olmid element number -> model element

struct OlmResultsState {
    uint8_t ok;
    uint8_t ended;  // the ENDF line that ends the results was read
    char line[OLM_LINE_CHARS + 1];
    int32_t cursor;
    int32_t analysisType;
    int32_t stepNumber;
    int32_t outputSet;
    int32_t olmidElement;
    int32_t element;
    int32_t olmidType;
    uint8_t outputElementForm;
    int32_t stationCount;
    double values[OLM_GROUPS][OLM_GROUP_SLOTS];
    int32_t dataSets[OLM_GROUPS][OLM_GROUP_SLOTS];
};
extern OlmResultsState* g_OlmRead;

// The map record: first field the model element.
struct OlmElementMapRecord {
    static constexpr int32_t DB_TYPE = OLM_MAP_TYPE;
    int32_t element;
    int32_t zero[3];
};
static_assert(sizeof(OlmElementMapRecord) == 16);

// The next line into the state (cleared first, cursor to column 1); false at the end of the file.
bool Olm_NextLine();
// Fixed-column fields from the cursor: n columns (out may be null to skip them; out holds n + 1
// bytes), I6, E12 and A12 (blanks trimmed; out 13 bytes).
void Olm_TakeChars(int32_t n, char* out);
int32_t Olm_TakeInt();
double Olm_TakeReal();
void Olm_TakeLabel(char* out);

bool Olm_ReadStepHeader();
bool Olm_ReadDisplacements();
bool Olm_ReadElementData();
bool Olm_ReadElementResults();
bool Olm_ReadReactions(bool shifted);
void Olm_SkipToEndOfFile();
// Centroid means of a value group: c corner positions of m values from slot 0, centroid slots from
// d, divided by the number of stations that landed on corner positions.
void Olm_AverageCorners(double* values, int32_t m, int32_t c, int32_t d, int32_t stations);
