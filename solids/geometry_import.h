// Geometry files read into the model at start-up or by the File Import commands: DXF and IGES
// through the program's own readers. DXF: the reader of interfaces/cad_files; IGES: this first
// form checks the file it is given.
#pragma once

// False when the file cannot be opened (reported with 10004).
bool Dxf_Import(const char* file);
bool Iges_Import(const char* file);
