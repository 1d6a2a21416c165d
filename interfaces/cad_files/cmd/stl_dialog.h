// The STL import command (File, Import, Geometry for STL): the file chooser, dialog 302 "Read
// Stereo Lithography" and the read through Stl_ReadFile.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// path, or null to ask; then dialog 302.
void Stl_Import(const char* path);
intptr_t Stl_ImportDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
