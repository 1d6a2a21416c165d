// The neutral file's dialogs: the file choosers of reading and writing, and the read and write
// options dialogs (195 and 194). Each starts from fixed defaults; nothing is kept after it.
#pragma once
#include <cstdint>

#include "interfaces/neutral/neutral_file.h"

bool Neu_ChooseReadFile(int32_t programCode, char* path);
// append receives whether the user chose to append to an existing file.
bool Neu_ChooseWriteFile(int32_t programCode, char* path, bool* append);
bool Neu_ReadOptionsDialog(NeutralReadOptions* options);
// programCode steers the expand check box; options holds the starting version and digits.
bool Neu_WriteOptionsDialog(int32_t programCode, NeutralWriteOptions* options);
// The version item selected for a version: the first whose value is not below it, from 4.1 up.
int32_t Neu_VersionItem(double version);
