// The Tovel 2 / SPRINT deck reader: a system definition file (nodes, elements, properties,
// materials, DOF sets) or a solution command file (loads, temperatures, body loads) read into the
// open model, in the language the writer produces and the wider one of those programs.
#pragma once
#include <cstdint>

// File Import of codes 2 and 19; path null or empty asks with the file dialog. The result is
// ignored by the caller. A SPRINT file whose name holds ".NEU" goes to the neutral-file reader.
int32_t Tvl_ReadModel(int32_t programCode, const char* path);
// One file read without a dialog: false when it could not be opened or reading stopped.
bool Tvl_ReadModelFile(const char* path, int32_t programCode);
// The most IDs one generated range may name (0: no limit); the fuzz target sets one.
void Tvl_SetRangeLimit(int64_t most);
