// The free-edge and free-face tables that drawing and smoothing build: one entry per element edge
// or face that no other element of the set shares.
#pragma once
#include <cstdint>

// Free-edge table entry (type 65, in a view's set or a caller's table set): the two nodes of an
// edge used by one element only.
struct FreeEdgeRecord {
    static constexpr int32_t DB_TYPE = 65;  // DBT_FREE_EDGE
    int32_t node[2];                        // 0
    int32_t element;                        // 8: the element that uses it
};
static_assert(sizeof(FreeEdgeRecord) == 12);

// Free-face table entry (type 66): a solid element's face that no other element shares.
struct FreeFaceRecord {
    static constexpr int32_t DB_TYPE = 66;  // DBT_FREE_FACE
    int32_t element;                        // 0
    int16_t face;                           // 4: face number from 1
    int16_t unused;                         // 6
};
static_assert(sizeof(FreeFaceRecord) == 8);
