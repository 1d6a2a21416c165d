// Model > Constraint > Nodal... and Nodal on Face..., the one-step Constrain commands, and dialog
// 128, which also edits existing nodal constraints.
#pragma once
#include "loads/constraints/bc_nodal.h"

#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// nodes null: select them. Pattern 0 opens dialog 128; 1 translations, 2 rotations, 3 all six.
bool Bc_CreateNodalCmd(HWND parent, const std::vector<int32_t>* nodes, int32_t pattern);
bool Bc_OnNodesCmd(HWND parent);

// Shows the active constraint set's ID (30000) and title (30001) in a constraint dialog.
void Bc_ShowActiveSet(HWND dlg);

// Dialog 128.
intptr_t Bc_NodalDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Bc_ReadNodalDialog(HWND dlg, bool store);
void Bc_SetDofChecks(HWND dlg, const uint8_t dof[6]);
void Bc_LabelDofChecks(HWND dlg);
