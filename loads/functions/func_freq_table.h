// The frequency table of a function of type vs. Frequency: a band of points around the frequency
// of each output set in a range.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The table itself for output sets first..last, n points per mode (odd) and spread percent.
int32_t Func_BuildFreqTable(int32_t first, int32_t last, int32_t n, double spread);
