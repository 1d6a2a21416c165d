// Rows of results values that a reader gathers for a fixed list of data sets and hands to the
// output store a whole column at a time, with each column's range while its IDs rise: the same
// stored values as a call a row (Out_PutEntityValues), without the store finding every value's
// data set anew.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "results/output_bulk.h"

struct IfaceColumns {
    std::vector<int32_t> dataSets;  // a column's data set; 0 takes nothing
    std::vector<int32_t> ids;       // the rows' entities
    // The columns that take values, each `capacity` floats of one block (column k of them at
    // k * capacity), used to ids.size() rows.
    std::vector<int32_t> taking;  // positions in dataSets of the columns that take values
    bool everyTaking = false;     // every column takes values: taking is 0, 1, 2, ...
    std::unique_ptr<float[]> block;
    size_t blockFloats = 0;  // what block holds room for (kept from one start to the next)
    size_t capacity = 0;
    // The last rows, a row of the taking columns after another, until a tile of them is moved to
    // the columns at once (a row written straight into its columns would touch one page each).
    std::vector<float> tile;
    size_t drained = 0;                // rows already in the columns
    std::vector<OutValueRange> ranges;  // of the rows in the columns, a taking column each
    bool rising = true;  // the rows' IDs rise strictly
    bool byRow = false;  // a data set out of range: every row is handed over as it comes
};

// Begins rows for these columns; what was gathered for the columns before is handed over first.
// False when that handover failed.
bool IfaceCol_Start(IfaceColumns* c, int32_t columns, const int32_t* dataSets);
// One row: entity id's values, a column each. False where the row call would fail (an ID out of
// range; what was gathered before it is handed over) or a handover failed.
bool IfaceCol_AddRow(IfaceColumns* c, int32_t id, const double* values);
// Rows one after another, row i entity ids[i]'s values at values + i * stride: what IfaceCol_AddRow
// would do a row at a time, up to and with the first row it fails on (false then; no later row is
// taken).
bool IfaceCol_AddRows(IfaceColumns* c, size_t count, const int32_t* ids, const double* values, size_t stride);
// Hands over what is gathered; false when the store refused a column.
bool IfaceCol_Flush(IfaceColumns* c);
// The range of n more values (every stride-th from values) of rising IDs, after those range holds,
// as the store's walk in ID order finds it: the extremes of the numbers, the first (lowest ID) of
// equal ones; NaN moves neither.
void IfaceCol_Range(OutValueRange* range, size_t n, const int32_t* ids, const float* values, size_t stride);
