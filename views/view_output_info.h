// Output data in the post-processing data dialogs: the information panel (producing program,
// analysis type and value of an output set; entity kind, maximum and minimum of a vector), the
// filtered vector lists and the reader of an optional output set or vector field.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Panel texts: the set's program, analysis type and value; a vector row is five texts from its
// first (entity kind, maximum, its ID, minimum, its ID).
enum : int32_t {
    VIEW_INFO_PROGRAM = 30002,
    VIEW_INFO_ANALYSIS = 30003,
    VIEW_INFO_VALUE = 30004,
    VIEW_INFO_VECTOR_ROW = 30005,
    VIEW_INFO_CONTOUR_ROW = 30010,
};

enum : int32_t {
    VIEW_STR_PROGRAM_FIRST = 34300,  // program names by code: 34300 + code ("Unknown" at 34300)
    VIEW_STR_PROGRAM_LAST = 34333,
    VIEW_STR_EMPTY = 34340,            // "EMPTY"
    VIEW_STR_ID = 34341,               // "&ID" (the location label without a vector)
    VIEW_STR_DIRECTION_TITLE = 34342,  // " - Define Vector Display Direction"
    VIEW_STR_INTERFACE_TITLE = 34343,  // " - Specify Location to Compute Interface Load"
};

// String number of the name of the program that produced an output set (its source code).
int32_t View_ProgramNameId(int32_t sourceCode);

// Shows program, analysis type and value of outputSet; clears the three when it cannot be read.
void View_ShowOutputInfo(HWND dlg, int32_t outputSet);
// Shows the row of vector vectorId of outputSet from control first on. Returns the vector's entity
// kind (7 nodal, 8 elemental), 0 when it cannot be read (the row is then cleared).
int32_t View_ShowVectorInfo(HWND dlg, int32_t first, int32_t outputSet, int32_t vectorId);

// The short name of an analysis type (a string number); installed by the shell. Without it the
// panel shows the type's number.
void View_SetAnalysisNameHook(int32_t (*shortNameId)(int32_t analysisType));

// The category (19000) and type (19001) filters at their first entries.
void View_FillVectorFilters(HWND dlg);
// Refills the vector combos of outputSet through the filters and "Data at Corners" (13001); the
// text each combo holds stays.
void View_FillFilteredVectors(HWND dlg, const int32_t* combos, int32_t count, int32_t outputSet);
// A combo holding nothing, 0 or an existing entity of type in set; false with the reader's
// message (the field refocused).
bool View_ReadOptionalEntity(HWND dlg, int32_t combo, int32_t type, int32_t set, int32_t* out);
