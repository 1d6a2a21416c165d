// Pair lists: entry-order records (type 68) whose first two words hold two IDs that belong
// together, such as the end nodes of a boundary segment.
#pragma once
#include <cstdint>

// The first record of the set, in key order, whose first or second ID equals value: the other ID
// into *other and the record's key into *key. False when no record holds the value.
bool Mod_FindPairedId(int32_t set, int32_t value, int32_t* other, int32_t* key);
