// One node taking part in mesh smoothing (type 73, set 1, ID = node ID): its neighbour entries
// (node IDs or element IDs, filled from the front, 0 ends the list) and the position the first half
// of a pass computed for it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_SMOOTH_NODE = 73;
constexpr int32_t SMOOTH_MAX_NEIGHBOURS = 50;

struct SmoothNodeRecord {
    int32_t neighbour[SMOOTH_MAX_NEIGHBOURS];  // 0
    double position[3];                        // 200
};
static_assert(sizeof(SmoothNodeRecord) == 224);
static_assert(offsetof(SmoothNodeRecord, position) == 200);
