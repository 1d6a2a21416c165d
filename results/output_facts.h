// What the output store knows of the values it wrote itself, without reading their pages: the
// facts of each data set (count, first and last ID, extremes) and, within a memory budget, the
// values themselves, for the clean-up of a results read to derive from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "results/output_bulk.h"

// The store's sorted write of count values with rising IDs (Db_WriteSorted), its facts kept: the
// extremes from range when the writer gives it, else taken of the values. A writer whose values
// are a buffer of their own (values is own->data(), exactly count values with no room to spare)
// may give it up: when the store holds the data set's values it keeps that buffer as its copy
// (*own is left empty) instead of copying them; a buffer it does not keep is left as it was.
bool OutFacts_WriteSorted(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                          const OutValueRange* range = nullptr, std::vector<float>* own = nullptr);
// The extremes of count values with rising IDs, as the store takes them of a write (a pure
// function, for any thread), and those of two runs one after the other joined (b after a).
OutValueRange OutFacts_RangeOf(int32_t count, const int32_t* ids, const float* values);
void OutFacts_JoinRange(OutValueRange* a, const OutValueRange& b);
// The facts of a data set, when they are known (see Out_ColumnFacts).
bool OutFacts_Find(int32_t dataSet, OutColumnFacts* facts);
// Every value of a data set, lowest ID first, when the store holds them all (the vectors are
// replaced); false when it does not, and the caller reads the pages.
bool OutFacts_HeldValues(int32_t dataSet, std::vector<int32_t>* ids, std::vector<float>* values);
// The same for a data set whose IDs run from *firstId without a gap: only its values, in ID order;
// false when its IDs have gaps or the store does not hold them all.
bool OutFacts_HeldDenseValues(int32_t dataSet, int32_t* firstId, std::vector<float>* values);
// The same values as the pieces the store holds them in, in ID order, without copying them (valid
// until the data set's values are written or given up, or while pinned until the pin ends).
bool OutFacts_HeldDenseSpans(int32_t dataSet, int32_t* firstId, std::vector<OutHeldSpan>* spans);
// Room in the budget of the values held for the clean-up, taken (false: not that much is left)
// and given back by what else the store keeps for it.
bool OutFacts_ReserveHeld(int64_t bytes);
void OutFacts_ReturnHeld(int64_t bytes);
