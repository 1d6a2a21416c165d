// Coincident points and nodes: the default merge tolerance, the search for entities closer than a
// tolerance (in memory, one search for every option), the rules that keep a
// pair apart, the merges that move every reference to the survivor and the keep/merge groups.
// Module state: the published option block of the running check command.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// Set numbers of the search: the pair list and the two search lists (DBT_ID_SORT).
constexpr int32_t MERGE_PAIR_SET = 1, MERGE_CHECK_SET = 2, MERGE_MERGE_SET = 3;
// The tolerance the automation form takes when it is given a negative one.
constexpr double MERGE_SCRIPT_TOLERANCE = 1e-8;

// The option block of the check commands (coincident nodes, points and curves; planarity).
struct MergeOptions {
    double tolerance;     // planarity: the largest allowable distance from the plane
    uint8_t merge;        // planarity: move near nodes onto the plane
    uint8_t manualPlane;  // planarity only
    uint8_t keepGroup;
    uint8_t mergeGroup;
    uint8_t list;
};
// The running command's block (null when none), which the dialog procedures fill.
MergeOptions* Merge_CurrentOptions();
void Merge_PublishOptions(MergeOptions* options);

// The model's merge tolerance; when it is not set yet it becomes the model diagonal / 10000.
double Merge_DefaultTolerance();

// Finds the coincident entities of type (DBT_POINT or DBT_NODE) in the bit-set lists checkSet and
// mergeSet (the same set: the list against itself) and merges, groups, lists and keeps the pairs
// as asked. False only when a pair record could not be written or the in-memory search had no memory.
bool Merge_CheckCoincident(int32_t type, int32_t listType, int32_t checkSet, int32_t mergeSet, double tolerance,
                           bool merge, bool keepGroup, bool mergeGroup, bool list, bool keepPairs, bool recordAll);

// Merges of a pair list (DBT_ID_SORT records keyed by the removed ID, survivor in the entity
// field); each returns the number of entities removed.
int32_t Merge_ApplyNodePairs(int32_t pairSet);
int32_t Merge_ApplyPointPairs(int32_t pairSet);

// Groups "Coincident <type> - <word>" of the members of the keep and merge bit lists
// (DBT_GROUP_LIST); points, curves, nodes and elements only.
void Merge_MakeCoincidentGroups(int32_t type, bool keep, const char* keepWord, int32_t keepList, bool merge,
                                const char* mergeWord, int32_t mergeList);
// A group titled title whose member list of the type is the bit list (DBT_GROUP_LIST) list, its
// members stored as ID ranges; an empty list makes no group and is deleted. True when written.
bool Merge_WriteListGroup(int32_t type, const char* title, int32_t list);

// Rules: 0 when the rule does not apply, else the entity that keeps the pair apart.
int32_t Merge_SharedContactSegment(int32_t nodeA, int32_t nodeB);
int32_t Merge_SharedElement(int32_t nodeA, int32_t nodeB);  // -1 when a node is missing
bool Merge_SameOutputCsys(int32_t nodeA, int32_t nodeB);
int32_t Merge_SharedCurve(int32_t pointA, int32_t pointB);  // -1 when a point is missing
int32_t Merge_SolidPointOf(int32_t pointA, int32_t pointB);

// The node-element index of the in-memory search: for each node of a list, the elements naming it
// in their node slots, node tables or contact lists.
struct MergeNodeIndex {
    std::vector<int32_t> nodes;  // ascending node IDs
    std::vector<int64_t> start;  // nodes.size() + 1 offsets into elements
    std::vector<int32_t> elements;
};
// Builds the index for the nodes of a bit-set list (DBT_ID_BITS); false when memory ran out.
bool Merge_BuildNodeElementIndex(int32_t listSet, MergeNodeIndex* index);
int32_t Merge_SharedElementIndexed(int32_t nodeA, int32_t nodeB, const MergeNodeIndex& index);

// Coordinates of a point or node; false for other types, a missing record or non-finite values.
bool Merge_GetEntityXYZ(int32_t type, int32_t id, double* x, double* y, double* z);
// Replaces *id by its survivor when the pair list has a record for it.
void Merge_MapThroughPairs(int32_t pairSet, int32_t* id);

// Clears the published options and the held tolerance (a new session computes it again).
void Merge_Reset();
