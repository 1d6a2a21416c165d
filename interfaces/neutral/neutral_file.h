// The neutral file: the model as text, read into the model and written from it. This first form
// checks the file it is given; reading and writing its blocks come with the neutral-file reader.
#pragma once
#include <cstdint>

// Reads the neutral file into the model for program code (9 the system's own); false when it
// cannot be opened (reported with 10004).
bool Neu_Read(int32_t programCode, const char* file);
// Writes the model to the neutral file; false when it was not written.
bool Neu_Write(int32_t programCode, const char* file);
