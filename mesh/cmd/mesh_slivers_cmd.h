// The sliver commands of mesh editing: Cleanup Slivers (dialog 348) and Edge Removal (dialog 290)
// over the collapses of mesh/mesh_edit_slivers.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

bool Mesh_RemoveSliversCmd(HWND parent);
// "E&dge Removal...": edges picked by their two nodes (dialog 290) collapsed until cancelled or
// refused; false only when no element was selected.
bool Mesh_DeleteEdgesCmd(HWND parent);
intptr_t Remesh_DeleteEdgeProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Sliver_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
