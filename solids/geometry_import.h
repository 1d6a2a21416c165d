// Geometry files read into the model at start-up or by the File Import commands: DXF and IGES
// through the program's own readers. This first form checks the file it is given; the readers
// come with the geometry exchange.
#pragma once

// False when the file cannot be opened (reported with 10004).
bool Dxf_Import(const char* file);
bool Iges_Import(const char* file);
