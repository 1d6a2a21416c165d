// The ANSYS prep7 deck reader: a deck written by hand or by CDWRITE (*.ans, *.cdb) of revision 4.4
// or 5.x read into the open model in two passes (real constants, local systems and TREF first,
// then everything else), with a report of every command it passed over.
#pragma once
#include <cstdint>

// revision 4 (4.4) or 5 (5.x); path null or empty asks for the file. The outcome is reported in
// the messages window.
void Ans_ReadModel(int32_t revision, const char* path);

void Ans_ReadModelReset();  // tests: no read in progress

// Counts of the last read: elements passed over because their type is not supported.
int32_t Ans_ReadModelSkippedElements();

// The FEM_SIMPLE blocks of a neutral ".anf" file: nodes, Tria3, Tetra4 and Tetra10 elements added
// to the model; IDs the model already uses are reported and kept. The first form asks for the
// file. False when the file cannot be read or a record cannot be stored.
bool Ans_ReadAnfSimple();
bool Ans_ReadAnfSimpleFrom(const char* path);
