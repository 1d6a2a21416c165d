// The remeshing-region commands of mesh editing (Build, Edit, Mesh) and dialog 292; the face
// table and the regions' meshing are in mesh/mesh_remesh_regions.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Colours the active view's elements by their own colour (0) or their layer's (2).
void Remesh_SetElementColourSource(uint8_t source);
bool Mesh_AutoRemeshCmd(HWND parent);
bool Mesh_RemeshRegionsCmd(HWND parent);
bool Mesh_EditRegionsCmd(HWND parent);
intptr_t Remesh_EditRegionProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
