// Rows of results values that a reader gathers for a fixed list of data sets and hands to the
// output store a whole column at a time, with each column's range while its IDs rise: the same
// stored values as a call a row (Out_PutEntityValues), without the store finding every value's
// data set anew.
#pragma once
#include <cstdint>
#include <vector>

#include "results/output_bulk.h"

struct IfaceColumns {
    std::vector<int32_t> dataSets;  // a column's data set; 0 takes nothing
    std::vector<int32_t> ids;       // the rows' entities
    std::vector<std::vector<float>> values;  // each column sized for `capacity` rows, used to ids.size()
    size_t capacity = 0;
    std::vector<OutValueRange> ranges;
    bool rising = true;    // the rows' IDs rise strictly
    bool byRow = false;    // a data set out of range: every row is handed over as it comes
};

// Begins rows for these columns; what was gathered for the columns before is handed over first.
// False when that handover failed.
bool IfaceCol_Start(IfaceColumns* c, int32_t columns, const int32_t* dataSets);
// One row: entity id's values, a column each. False where the row call would fail (an ID out of
// range; what was gathered before it is handed over) or a handover failed.
bool IfaceCol_AddRow(IfaceColumns* c, int32_t id, const double* values);
// Hands over what is gathered; false when the store refused a column.
bool IfaceCol_Flush(IfaceColumns* c);
