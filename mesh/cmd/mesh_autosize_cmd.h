// The automatic sizing commands (Size On Surface, Size On Solid) and dialogs 405 and 333 of the
// sizing run; the run itself is Mesh_ComputeSolidSizes (mesh/mesh_autosize.h).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct AutoSizeOptions;

uint8_t Mesh_SizeOnSurfacesCmd(HWND parent);
uint8_t Mesh_SizeOnSolidsCmd(HWND parent);
// Dialog 405 (surfaces) or 333 (solids, with the sizing target and the multi-solid matching
// options) on the run's options; true on OK.
bool Mesh_RunAutoSizeDialog(HWND parent, bool forSurfaces, AutoSizeOptions* options);
intptr_t Mesh_AutoSizeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
