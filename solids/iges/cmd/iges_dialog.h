// Dialog 221 "IGES Read Options" and the IGES file chooser of the interactive import, which the
// shell installs into the reader at start-up.
#pragma once
#include <cstdint>

#include "solids/iges/iges_reader.h"

int32_t Iges_OptionsDialog(IgesReadOptions* options, double resolution);
bool Iges_ChooseFile(char* path, int32_t size);
// Installs both as the reader's dialogs (solids/iges/iges_reader.h).
void Iges_InstallImportDialogs();
