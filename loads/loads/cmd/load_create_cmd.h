// The load creation command: one kind of load on a selection of nodes, elements, points, curves or
// surfaces of the active load set, or one existing load edited in place; and the block a load
// dialog was opened on.
#pragma once
#include "loads/loads/load_create.h"
#include "loads/loads/load_entry_state.h"

#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// ids null: the user selects entities of entityType; otherwise they are the selection. loadId 1 or
// more edits that record (recordType 13, 14, 15 or 16) lying on entityId. False when cancelled or
// refused, or at the first failed store (what was stored before stays).
bool Load_CreateCmd(HWND parent, const std::vector<int32_t>* ids, int32_t entityType, int32_t recordType,
                    int32_t loadId, int32_t entityId);
// Nodal on Face: the nodes of chosen element faces, then the create command on them.
bool Load_OnNodesCmd(HWND parent);

// The block a load dialog was opened on: its dialog procedure keeps the WM_INITDIALOG parameter
// in the window's user data.
void Load_AttachBlock(HWND dlg, LPARAM block);
LoadEntryState* Load_DialogBlock(HWND dlg);
