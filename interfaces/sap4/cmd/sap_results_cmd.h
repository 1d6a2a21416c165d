// The SAP4 results reader's commands: File Import of a results file (the file chosen, the reading
// confirmed, the corner output offered) and the reading after a solver run by its completion code.
#pragma once
#include <cstdint>

// pathGiven: path is read without the file dialog and without the question to begin.
void Sap_ReadResults(uint8_t pathGiven, const char* path);
// By the completion code, the pending job's results file is read; false when there was none to read.
bool Sap_ReadResultsAfterRun(int32_t completionCode);
