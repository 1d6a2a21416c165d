// The Brantor results file (.4) reader: its header, the case loop with the case choice, and the
// block handlers that store displacements, nodal and beam forces, beam, plate and solid results
// of each case into one output set.
#pragma once
#include <cstdint>

// File Import, Analysis Results: asks for the file unless path is given; with *quiet set the two
// questions and the case choice are skipped and every case is read. *quiet is cleared on return.
// True when the file held results and every value was stored (a failed store fails the read).
bool Brt_ReadResults(uint8_t* quiet, const char* path = nullptr);
bool Brt_IsBlockEnd(const char* line);
int32_t Brt_MaxLaminatePlies();
bool Brt_ModelHasAxisymmetric();
