// Edge groups of automatic mesh sizing: sets of members (each a set of curves) that must carry
// equal total element counts, such as the two runs of a linked face pair or the rings of a swept
// solid. Merges groups that share a member and rewrites curve counts until each group agrees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t EDGEGROUP_DROPPED = 100000000;

struct EdgeGroup {
    int32_t kind;                 // 0 linked run, 1 base side, 2 top side, 3 sweep, 4 far side, 5 copy
    int32_t group;                // members with equal numbers form a group
    std::vector<int32_t> curves;  // curve IDs without sign, ascending
};
using EdgeGroupList = std::vector<EdgeGroup>;

// Appends a member of the curves of a bit-set list; false when the list holds capacity members.
bool Mesh_AddEdgeGroupFromList(int32_t group, int32_t kind, size_t capacity, EdgeGroupList* list, int32_t curveSet);
// Appends the curves of one side of a single loop (count entries with its closing 0): with a side
// table, the run after `side` side changes; without one, the first runLength curves. first (may
// be null) gets the side's first curve; addTo (0 none) a bit-set list receiving every curve.
bool Mesh_AddEdgeGroupFromSide(int32_t group, int32_t side, int32_t kind, int32_t runLength, const int32_t* loop,
                               int32_t count, const int32_t* sides, size_t capacity, EdgeGroupList* list,
                               int32_t* first, int32_t addTo);
// Makes every group of all the lists consistent; groups sharing a member are merged first.
bool Mesh_EqualizeEdgeGroups(std::vector<EdgeGroupList>* lists);
// One group's members (sorted, largest first): false when two members of fixed curves disagree.
bool Mesh_EqualizeEdgeGroup(const EdgeGroup* members, size_t count, int32_t fixedSet);
