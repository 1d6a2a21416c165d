// Joining the meshes of solids meshed one after another: the nodes a run made at one place, where
// two of its solids touch face to face, made one node; and naming the touching solids whose meshes
// still share no node.
#pragma once
#include <cstdint>
#include <vector>

// The highest ID of records of type in the model, 0 when it has none: what a run made is above it.
int32_t Mesh_HighestId(int32_t type);
// Merges the nodes above highestBefore that lie at one place (the merge tolerance of solid faces)
// and says how many were joined; the model's older nodes are left as they are.
void Mesh_JoinTouchingSolids(int32_t highestBefore);
// Solids of the run (solids) that touch face to face (a face of one lies on a face of the other)
// but whose new elements (above highestElement, meshed on them) share no node: named once, a pair
// a line, as an error (the mesh does not hold together there). Answers how many pairs.
int32_t Mesh_NameUnjoinedSolids(const std::vector<int32_t>& solids, int32_t highestElement);
