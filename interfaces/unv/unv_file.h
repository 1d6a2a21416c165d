// The universal file: the numbered-dataset text file of the Orvessa code, read into the current
// model (coordinate systems, nodes, elements, trace lines) and written from it. The entry points
// of File Import and Export, and the path forms the tests, tools and fuzz target call.
#pragma once
#include <cstdint>
#include <ctime>

struct UnvWriteOptions;

// File Import: asks for the file, then reads it. 0 when cancelled or the file cannot be opened.
int32_t Unv_ReadModel();
// Reads the file at path into the model, without questions. False when it cannot be opened (message
// 10004 with the reason) or a record store failed.
bool Unv_ReadFile(const char* path);

// File Export: the rebuild question, the file chooser (which may append), dialog 245, then the
// write. Both arguments are the ones every deck writer takes; they are not used.
int32_t Unv_WriteDeck(int32_t analysisType, uint8_t* outcome);
// Writes the model to path with the given options (null: the defaults), without questions. False
// when the file cannot be opened or a write failed (messages 10004, 10011).
bool Unv_WriteFile(const char* path, bool append, const UnvWriteOptions* options);

// The clock the header dataset takes its dates from (null: the system's); tests fix it.
void Unv_SetClock(std::time_t (*clock)());
