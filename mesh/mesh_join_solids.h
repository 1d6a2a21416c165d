// Joining the meshes of solids meshed one after another: the nodes a run made at one place, where
// two of its solids touch face to face, made one node; and naming the touching solids whose meshes
// still do not hold together where they touch.
#pragma once
#include <cstdint>
#include <vector>

// The highest ID of records of type in the model, 0 when it has none: what a run made is above it.
int32_t Mesh_HighestId(int32_t type);
// Merges the nodes above highestBefore, and the older ones the elements not in elementsBefore use,
// that lie at one place (the merge tolerance of solid faces) and answers how many were joined; the
// model's other nodes are left as they are. Says nothing:
// Mesh_SayJoinedSolids says what the joining came to.
int32_t Mesh_JoinTouchingSolids(int32_t highestBefore, const std::vector<int32_t>& elementsBefore);
// The IDs of the model's elements, ascending: taken before a run, what the run made is not among them
// (a run may take up IDs older elements left free).
std::vector<int32_t> Mesh_ElementIds();
// What a run of solids (their elements not in elementsBefore, meshed on them) came to where
// they touch: an element face of one solid's mesh that lies on a face of another solid and that
// no element of the other shares leaves the two apart there. Each such pair is named once with
// its count of faces, as an error (the mesh does not hold together there); the joined count is
// said with "their meshes hold together" only when no pair is apart and every touching solid was
// meshed. Two solids sharing an element face by its corners whose midside nodes are not shared are
// named the same way, with their count. The meshes other solids had before are judged with them; each solid of the run left
// without a solid element is named as an error. Answers how many pairs are apart.
int32_t Mesh_SayJoinedSolids(const std::vector<int32_t>& solids, const std::vector<int32_t>& elementsBefore,
                             int32_t joined);
