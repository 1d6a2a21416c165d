// The Refine, Remesh (Update) and Unrefine commands of mesh editing and their dialog 178; the
// remeshing itself is Refine_Remesh (mesh/mesh_refine.h).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// 1 when ended normally or cancelled, 0 on failure.
uint8_t Mesh_RefineCmd(HWND parent, int32_t mode);
intptr_t Refine_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
