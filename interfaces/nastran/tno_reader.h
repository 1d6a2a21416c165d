// The binary results file with a vendor word (.tno): block kinds and the block readers of one
// read. Nas_ReadBinaryResultsFile (nas_f06.h) is the entry; the block readers work on the state
// of the read in progress and return false to end it.
#pragma once
#include <cstdint>

enum : int32_t {
    BINREC_NODE_IDS = 1,
    BINREC_ELEMENT_IDS = 2,
    BINREC_OUTPUT_SET = 3,
    BINREC_OUTPUT_VECTOR = 4,
    BINREC_FUNCTION = 5,
};

// File header: vendor word and byte order; 11074 and false when it is not one of ours.
bool Nas_BinReadHeader();
// The next block's kind (its word kept for the block reader), -1 at the end or for a kind out of range.
int32_t Nas_BinReadBlockHeader();
bool Nas_BinReadNodeIds();
bool Nas_BinReadElementIds();
bool Nas_BinReadOutputSet();
bool Nas_BinReadOutputVector();
bool Nas_BinReadFunction();
void Nas_BinFreeBuffers(bool nodeLists, bool elementLists, bool points);
