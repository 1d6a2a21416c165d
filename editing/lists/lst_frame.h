// The List menu's shared frame: the listing sort options, the sorted walk every listing runs and
// the small line helpers. The selection, the options and destination dialogs are in
// cmd/lst_commands.h. Owns ListSortOptions (one set of values for the program run).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Sort keys of the listing options dialogs, in radio-button order (14001 + key).
enum SortKey : uint8_t {
    SORT_ID = 0,
    SORT_SELECTION = 1,
    SORT_COLOR = 2,
    SORT_LAYER = 3,
    SORT_X = 4,
    SORT_Y = 5,
    SORT_Z = 6,
    SORT_DEFINITION = 7,  // definition coordinate system (systems, nodes) or property (elements)
    SORT_TYPE = 8,
    SORT_MIN_ID = 9,  // smallest referenced ID the listing names
};
constexpr int32_t SORT_KEY_COUNT = 10;

struct ListSortOptions {
    int32_t listCsys;   // -1: none; else the system the coordinates are listed and sorted in
    uint8_t sortKey;    // SortKey
    uint8_t absolute;   // X, Y and Z keys take the absolute value
    uint8_t ascending;  // 1 walks upward, 0 downward
    uint8_t advanced;   // curve listing: knots and solid-edge details
};
ListSortOptions& Lst_SortOptions();

// The scratch lists every listing uses (range, bit-set, sort and entry-order list 1).
constexpr int32_t LST_SCRATCH = 1;

// One entity's sort key: an integer, or a real for the X, Y and Z keys. valid false leaves the
// entry's keys at zero (a record that cannot be read, a point that cannot be computed).
struct LstKey {
    bool valid;
    bool real;
    int32_t whole;
    double value;
};
// Computes key (SORT_COLOR and above) of one entity.
using LstKeyFunc = void (*)(int32_t entityId, int32_t key, LstKey* out);

// Builds sort list 1 from bit-set list 1 by the options' key (selection order from range list 1).
// False when the list cannot be built.
bool Lst_BuildSortList(int32_t entityType, LstKeyFunc keyFunc);
// The next entity of the sorted walk (entry starts at -1), by the ascending flag; negative or
// above 99999999 at the end.
int32_t Lst_NextSorted(int32_t* entry);
bool Lst_WalkEnded(int32_t id);
// Calls block(id, arg) for each entity of the sorted walk, checking for an abort around each one.
void Lst_WalkSorted(void (*block)(int32_t id, int32_t arg), int32_t arg);
// A coordinate of a global point converted to csys (-1: none) as a sort key, made positive by
// the absolute-value flag.
double Lst_CoordinateKey(double x, double y, double z, int32_t csys, int32_t key);

// Line helpers: the six-character freedom string ("1-3---"), and an entity header
// "%s %ld - %s" with the type's name and "Untitled" for an empty title (title need not end in NUL
// within titleSize).
void Lst_FormatDofs(const uint8_t dofs[6], char out[7]);
void Lst_PrintEntityHeader(int32_t entityType, int32_t id, const char* title, int32_t titleSize);
// The heading of a coordinate table: an empty line, the highlighted column line, then a rule of
// ruleWidth "_" without a listing system (listCsys < 0), or 18 "_", "Output Listed in Coordinate
// System %8ld" in the error colour and tailWidth "_".
void Lst_PrintCoordinateTableHeading(const char* columns, int32_t ruleWidth, int32_t listCsys, int32_t tailWidth);

void Lst_Reset();
