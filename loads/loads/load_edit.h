// The targets of Modify > Edit > Load: the category of a load-type bit and the records of a load
// set that the edit opens one after another.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// The load category of a load-type bit of the chooser (1 for an unknown bit).
int32_t Load_CategoryOfBit(uint32_t bit);
// The records (type 13 or 14 by kind and entity, 15 or 16 by ID) of the set that the edit opens
// for category on the entities, ascending.
std::vector<int32_t> Load_EditTargets(int32_t loadSet, int32_t recordType, int32_t category, int32_t entityType,
                                      const std::vector<int32_t>& entities);
