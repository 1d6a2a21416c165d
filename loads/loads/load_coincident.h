// Tools > Check > Coincident Loads: loads of one kind on one node (or one face of one element) in
// chosen load sets, listed and, when the user agrees, merged into the first of each group.
#pragma once
#include <cstdint>
#include <vector>

// Merges into the first unexpanded load of kind on entity (and face, when not 0) every later one
// that can join it; a load that cannot join is named with its kind title and stays, and *failed is set.
void Load_CombineCoincident(int32_t loadSet, int32_t kind, int32_t entity, int32_t face, bool* failed);
// Lists the coincident loads of the sets and, when the user agrees, merges each group.
void Load_CheckCoincident(std::vector<int32_t> sets);
