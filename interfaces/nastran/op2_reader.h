// The OUTPUT2 results reader: binary results files of NASTRAN runs (.op2, .out2, .f11) read into
// output sets, one per result case, with their nodal and element vectors, laminate plies, the
// grid point force balance and design history functions.
#pragma once
#include <cstdint>

// Reads the file at path; programCode is the analysis dialect that wrote it (0, 13, 26 or other).
// Problems are reported as messages, and every output set the read made or used is finished.
// Returns 0 when the file cannot be opened, holds no OUTPUT2 layout, gives no set, or ends inside
// a record or table (each with its message; the sets a cut file gave are then removed again),
// non-zero otherwise.
int32_t Op2_ReadFile(const char* path, int32_t programCode);

// The question asked once per file before nonlinear blocks are read ("OK to Read Nonlinear
// Stresses and Strains?"), and its answer for the reads that follow: 1 yes, 0 no, -1 ask.
constexpr int32_t OP2_NONLINEAR_QUESTION = 15111;
void Op2_PresetNonlinearAnswer(int32_t answer);
