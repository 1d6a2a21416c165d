// Ruled region meshes: rows of new nodes on the lines between two picked node rows (straight in
// a rectangular system, arcs in a curvilinear one), filled by the mapped grid generator.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The options dialog 180 fills.
struct RuledOptions {
    int32_t generate;  // 0 nodes only, 1 elements and nodes
    int32_t shape;     // 2 tri, 4 quad, 6 tetra, 7 wedge, 8 brick
    uint8_t right;
    uint8_t alternate;
    int32_t nodesBetween;  // N: nodes on each line, both ends included
    int32_t dir2;          // solid shapes: the end's nodes as dir2 x dir3
    int32_t dir3;
    double bias;
    int32_t nodesPerEnd;  // M
};

// Generates the region between the nodes of range lists firstList and secondList (DBT_ID_RANGES,
// taken in picking order and paired in step) in the active coordinate system. True on success.
bool Ruled_Generate(HWND window, RuledOptions* o, int32_t firstList, int32_t secondList);
