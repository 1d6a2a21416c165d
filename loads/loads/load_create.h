// The entries of the load creation command: the block of a new load on one class of entity and the
// store of its load on each entity. Owns the last kind used per entity class between commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct LoadEntryState;

// The block for a new load on entityType: the record defaults, direction (0, 0, 1), the midside
// default, the ID variable "i" and the class's last kind. False for another entity type.
bool Load_InitEntryState(LoadEntryState* block, int32_t entityType);
// Stores the block's load on each entity of ids (ascending) into load set loadSet under loadId
// (-1: new IDs), one record per marked face for face kinds; *count the records stored. False at
// the first failed evaluation, direction or store.
bool Load_StoreEntries(LoadEntryState* block, int32_t loadSet, const std::vector<int32_t>& ids, int32_t loadId,
                       int32_t* count);
// The kind the next new load on entityType starts from.
void Load_RememberKind(int32_t entityType, int32_t kind);

void Load_CreateReset();
