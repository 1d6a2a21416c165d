// Joining the meshes of solids meshed one after another: the nodes a run made at one place, where
// two of its solids touch face to face, made one node.
#pragma once
#include <cstdint>

// The highest ID of records of type in the model, 0 when it has none: what a run made is above it.
int32_t Mesh_HighestId(int32_t type);
// Merges the nodes above highestBefore that lie at one place (the merge tolerance of solid faces)
// and says how many were joined; the model's older nodes are left as they are.
void Mesh_JoinTouchingSolids(int32_t highestBefore);
