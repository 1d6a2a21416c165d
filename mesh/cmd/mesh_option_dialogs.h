// The option dialogs of the mesh runs (175 boundary mesh, 179 smoothing, 207 geometry mesh), each
// editing the block it is given; the model asks for them through the mesh hooks.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct GeomMeshOptions;
struct SmoothingOptions;

// Each true on OK with the block edited.
bool Mesh_RunBoundaryOptionsDialog(HWND parent, BoundaryMeshOptions* options);
bool Mesh_RunGeomOptionsDialog(HWND parent, GeomMeshOptions* options);
bool Mesh_RunSmoothOptionsDialog(HWND parent, SmoothingOptions* options);

intptr_t Mesh_SmoothDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Mesh_SmoothDlgRead(HWND dlg, SmoothingOptions* options);
