// The old-model converters modconv_60, modconv_50, modconv_45 and modconv_44: one run opens one
// model file of the program's own version through a unique scratch copy, reads every record and
// closes. Owns the run's state: the command line, the model and scratch paths, the version.
#pragma once
#include <cstdint>

#include "converters/legacy/legacy_db.h"

namespace Legacy {

constexpr int32_t CONV_PATH_CHARS = 260;

struct ConvArgs {
    int64_t owner;   // window handle given with HWND, 0: none
    int32_t digits;  // significant digits of the neutral file (DIG), 8 by default
    char fileName[CONV_PATH_CHARS];
    bool tooLong;  // an argument did not fit: refused, never cut
};

// The program's entry: the whole run. The exit status is 0 only when the neutral file was
// written whole; the versions without a neutral writer yet read the model and end with 1.
int32_t Conv_WinMain(int32_t argc, char** argv, int32_t program);

bool Conv_ParseArgs(int32_t argc, char** argv, ConvArgs* out);
// Opens the named model of the program's version through a scratch copy; false with its message.
bool Conv_OpenModel(const DbVersion* v, const char* modelPath);
// Walks every record of every registered type; the count of records read.
int64_t Conv_ReadAll(int32_t* typesWithRecords);
// Closes the database without saving and deletes the scratch copy.
void Conv_CloseModel();
const char* Conv_ScratchPath();

}  // namespace Legacy
