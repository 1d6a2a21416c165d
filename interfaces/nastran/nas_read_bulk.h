// The NASTRAN bulk-data reader: reads an input deck (small, large or free fields) into the open
// model in up to four passes: default cards, then what other cards refer to (grids, points,
// coordinate systems), then the cards that use them. Owns the reader's state for one call.
#pragma once
#include <cstdint>

// Reads one deck into the model. programCode is the dialect (AnalysisProgramCode); path null asks
// for the file. The outcome is reported in the messages window.
void Nas_ReadBulk(int32_t programCode, const char* path);

void Nas_ReadBulkReset();  // tests: no read in progress, scratch lists emptied
// Test seam: the most IDs one THRU range may produce (0, the default: no limit beyond the ID range).
// The fuzz target sets it so a short deck such as "SPOINT 1 THRU 99999999" ends in bounded time.
void Nas_ReadBulkSetRangeLimit(int64_t maxIds);
int64_t Nas_ReadBulkRangeLimit();
// Test seam: whether shaped beam and bar properties get their section values solved at the end of
// a read (the default). The fuzz target switches it off: the instrumented section solve takes
// seconds per shape, and the solver has tests of its own.
void Nas_ReadBulkSetShapeSolve(bool solve);
// Corner thicknesses of the last read (element model ID, its property, T1 to T4), kept for the
// variable-thickness expansion.
int32_t Nas_ReadBulkThicknessMarkCount();
bool Nas_ReadBulkThicknessMark(int32_t i, int32_t* element, int32_t* property, double corner[4]);
// Properties (model IDs) of the last read whose section was given as a library shape, in ascending
// order: their section values are computed from the stored shape and dimensions.
int32_t Nas_ReadBulkShapePropertyCount();
int32_t Nas_ReadBulkShapeProperty(int32_t i);  // 0 outside the list
