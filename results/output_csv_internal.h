// Helpers of the comma-separated tables that the model file shares with its command file: both
// walk the range of vectors an export writes (the dialog checks their kinds, the writer puts them out).
#pragma once
#include <cstdint>
#include <vector>

#include "results/output_csv.h"

// The vectors of options' output set from its first to its last vector, ascending.
std::vector<int32_t> OutCsv_VectorsOf(const OutCsvWriteOptions* options);
