// ugextract: the solid bodies of a UG part file into one part file of the engine, through our UG
// part reader; the record names the paths and whether blanked bodies and bodies on invisible
// layers come too.
#pragma once
#include <cstdint>

// The text of a reader status (a printf form for the codes without their own text).
const char* Ug_ErrorText(int32_t code, char* buffer, int size);
// The whole run; the exit code (1 when the reader failed or the output could not be written).
int Ug_ExtractorMain(int argc, char** argv);
