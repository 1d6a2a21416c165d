// The GENESIS results reader: the text results file (.PST) of the optimisation program read into
// output sets of the model's nodes and elements, one per load case (and mode), and the table of
// the vectors each result and element kind fills.
#pragma once
#include <cstdint>

constexpr int32_t GENESIS_PROGRAM = 24;  // output sets name GENESIS as their source

// One row of the vector table: the vectors a block's values go to, in value order (0: a value
// that is not stored).
struct GenesisVectorRow {
    int32_t resultKind;
    int32_t elementKinds[4];  // -1 fills; {0} for the nodal kinds
    int32_t outputType;
    int32_t count;
    const int32_t* ids;
    const char* const* titles;
};
// The row of a result kind and element kind; null when the block is not read.
const GenesisVectorRow* Genesis_VectorRow(int32_t resultKind, int32_t elementKind);

// path null or empty: the file chooser asks. modelChanged (may be null) is cleared. The result is
// the number of output sets made, 0 when no file was read, -1 when the read failed part-way (a
// file cut or damaged, a store that failed): the caller takes back what it made.
int32_t Genesis_ReadResults(uint8_t* modelChanged, const char* path);
