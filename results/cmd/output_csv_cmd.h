// Commands and dialogs declared apart from the model header
// results/output_csv.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/output_csv.h"

// The import command: file choice, the options dialog, the read. fileName is emptied.
bool Out_ReadCsvTable(char* fileName);
// The export command: file choice, the options dialog, the selection, the write. 0 when cancelled
// or failed before writing.
int32_t Out_WriteCsvTable();
