// The ALGOR model file reader: File Import of an ALGOR model file into the open model (nodes and
// their constraints, materials, properties and elements of the element groups, nodal loads and
// masses, one load set per load case). Its working record lives for one reading; the record readers
// reach it through the reader's own module while it runs.
#pragma once
#include <cstdint>

// The file chosen in the file dialog, read into the open model.
void Algor_ReadModel();
// The same for a file given (tests and the fuzz target); no dialog.
void Algor_ReadModelFile(const char* path);
void AlgorReader_Reset();  // clears the working record and the field table (tests)
