// The ZYT dialect's results files: the companions of a deck (*.err messages, *.dis, *.lod, *.spc
// nodal results, *.elf element forces, *.str element stresses) read into one output set per case
// or mode, shared across the files.
#pragma once
#include <cstdint>

// given: nonzero when path names the deck and no question is asked; cleared on return. False when
// a companion is not a ZYT results file (empty, cut in its header, text or other bytes: refused with
// "is not a valid ZYT/NASTRAN Results File."), a store failed, or a given deck has no results file.
bool Nas_ReadZytResults(uint8_t* given, const char* path);
