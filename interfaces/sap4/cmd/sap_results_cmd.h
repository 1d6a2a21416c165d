// The SAP4 readers' commands: File Import of a results file (the file chosen, the reading
// confirmed, the corner output offered), the reading after a solver run by its completion code,
// and File Import of a SAP4 deck.
#pragma once
#include <cstdint>

// pathGiven: path is read without the file dialog and without the question to begin. False when
// the file stopped part-way (the caller takes back the sets it made).
bool Sap_ReadResults(uint8_t pathGiven, const char* path);
// By the completion code, the pending job's results file is read; false when there was none to read
// or its read failed (the caller takes back its sets).
bool Sap_ReadResultsAfterRun(int32_t completionCode);
// The deck at path, or (null or empty) the one the user chooses.
void Sap_ReadModel(const char* path = nullptr);
