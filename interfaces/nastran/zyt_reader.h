// The ZYT dialect's results files: the companions of a deck (*.err messages, *.dis, *.lod, *.spc
// nodal results, *.elf element forces, *.str element stresses) read into one output set per case
// or mode, shared across the files.
#pragma once
#include <cstdint>

// given: nonzero when path names the deck and no question is asked; cleared on return.
void Nas_ReadZytResults(uint8_t* given, const char* path);
