// The Vandor command-file reader: File, Import, Analysis Model reads a command file into the open
// model (nodes, systems, materials, curves, element groups and real constants as properties,
// elements, load cases, constraints, couplings as rigid elements, constraint equations).
#pragma once
#include <cstdint>

// Reads a command file; with no path (null or empty) the file dialog chooses it. The result is
// not used by the dispatch.
int32_t Vnd_ReadModel(const char* givenPath);
void Vnd_ReadModelReset();  // tests: no read running

// The reader's data tables, open for their table tests.
// Pass 0 or 1 and a command word: the row's kind (VND_CMD_*), VND_CMD_UNKNOWN when the pass has none.
enum : int32_t { VND_CMD_UNKNOWN = -1, VND_CMD_PASS_OVER = 0, VND_CMD_READ = 1 };
int32_t Vnd_CommandKind(int32_t pass, const char* word);
// The group kind of an EGROUP name (1 to 18), 0 for a name outside the table.
int32_t Vnd_GroupKind(const char* name);
// The model's face number of a Vandor face on an element of the topology, 0 when none.
int32_t Vnd_MapFace(int32_t topology, int32_t face);
// 0 to 5 for "FX", "FY", "FZ", "MX", "MY", "MZ", -1 otherwise.
int32_t Vnd_ForceComponent(const char* label);
// The DOF codes (1 to 6) a DND label stands for: their count into codes[6], 0 for a label outside.
int32_t Vnd_DofLabelCodes(const char* label, int32_t codes[6]);
// The material value index of an MPROP name and the material type it implies; false outside.
bool Vnd_MaterialName(const char* name, int32_t* index, int32_t* matlType);
