// The load creation command: one kind of load on a selection of nodes, elements, points, curves or
// surfaces of the active load set, or one existing load edited in place. Owns the last kind used
// per entity class between commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct LoadEntryState;

// ids null: the user selects entities of entityType; otherwise they are the selection. loadId 1 or
// more edits that record (recordType 13, 14, 15 or 16) lying on entityId. False when cancelled or
// refused, or at the first failed store (what was stored before stays).
bool Load_CreateCmd(HWND parent, const std::vector<int32_t>* ids, int32_t entityType, int32_t recordType,
                    int32_t loadId, int32_t entityId);
// Nodal on Face: the nodes of chosen element faces, then the create command on them.
bool Load_OnNodesCmd(HWND parent);

// The block for a new load on entityType: the record defaults, direction (0, 0, 1), the midside
// default, the ID variable "i" and the class's last kind. False for another entity type.
bool Load_InitEntryState(LoadEntryState* block, int32_t entityType);
// Stores the block's load on each entity of ids (ascending) into load set loadSet under loadId
// (-1: new IDs), one record per marked face for face kinds; *count the records stored. False at
// the first failed evaluation, direction or store.
bool Load_StoreEntries(LoadEntryState* block, int32_t loadSet, const std::vector<int32_t>& ids, int32_t loadId,
                       int32_t* count);

void Load_CreateReset();
