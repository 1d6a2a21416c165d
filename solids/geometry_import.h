// Geometry files read into the model at start-up or by the File Import commands: DXF through the
// reader of interfaces/cad_files, IGES through the program's own reader (solids/iges).
#pragma once

#include "solids/iges/iges_reader.h"

// False when the file cannot be opened (reported with 10004).
bool Dxf_Import(const char* file);
