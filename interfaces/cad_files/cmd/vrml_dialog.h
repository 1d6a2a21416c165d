// The VRML export command (File, Export, Geometry, VRML): the active view's prepared drawing
// state, dialog 345 "VRML Export", the solids to write, the file, and the write through
// Vrml_WriteFile. Owns the options of the running export.
#pragma once
#include <cstdint>

#include "interfaces/cad_files/vrml_export.h"
#include "platform/win/win_defs.h"

// The options of the running export (the dialog fills them).
VrmlExportOptions* Vrml_Options();
void Vrml_Export();
intptr_t Vrml_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Vrml_UpdateOptionControls(HWND dlg);
void Vrml_Reset();
