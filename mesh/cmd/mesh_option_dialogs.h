// The option dialogs of the mesh runs (175 boundary mesh, 179 smoothing, 207 geometry mesh, 295
// hex mesh), each editing the block it is given; the model asks for them through the mesh hooks.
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
// Dialog 295 on the hex meshing run's options (Hex_SetOptions).
bool Mesh_RunHexOptionsDialog(HWND parent);
intptr_t Hex_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

intptr_t Mesh_SmoothDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Mesh_SmoothDlgRead(HWND dlg, SmoothingOptions* options);

// Dialog 284 "Solid Automeshing Options" over the run's hexahedral options; the OK writes them.
intptr_t Hex_AdvancedOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Hex_RunAdvancedOptions(HWND parent);
