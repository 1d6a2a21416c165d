// The axes a read's plate components are in: a reader whose program gives them in other axes
// than the element axes this program takes says so on every plate vector it made.
#pragma once
#include <cstdint>

#include "results/output_read_undo.h"

// Every plate-axes vector of the sets made since the mark whose source code is sourceCode, and
// every such vector a read gave an older set of that code, is marked as in axes (OUT_PLATE_AXES_*).
void Out_StateReadPlateAxes(const OutReadMark& mark, int32_t sourceCode, uint8_t axes);
