// Whether a load or constraint kind number lies in a closed range: the files of the loads library
// sort kinds into families by their number ranges.
#pragma once
#include <cstdint>

inline bool KindIn(int32_t k, int32_t lo, int32_t hi) { return k >= lo && k <= hi; }
