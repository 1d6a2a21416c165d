// The dialogs of the tetrahedral meshing run: 283 "Automesh Solids" (IDs, property, surface mesh
// only, midside nodes, growth ratio) and 284 "Solid Automeshing Options" (shell check, deletion,
// smoothing, midside placement, allocation, status detail). Both edit the run's options record.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Mesh_TetMeshDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Mesh_TetOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Runs dialog 283 over the run's options; true for OK.
bool Mesh_RunTetMeshDialog(HWND window);
