// The depth list of a hidden-line view (type 63, set = view ID) and the plane of each entry
// (type 64, same set, keyed by entry number; full mode only, between building and painting).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_DEPTH_PLANE = 64;

// One drawable piece: after sorting, record k is the k-th piece painted.
struct DepthEntryRecord {
    static constexpr int32_t DB_TYPE = 63;  // DBT_DEPTH_LIST
    float farDepth;                         // 0: lowest w of the piece's vertices (first sort key)
    float obliqueness;                      // 4: 1 - |c| of its unit plane normal, 1 without a plane (second key)
    int32_t entityId;                       // 8
    int32_t entry;                          // 12: number given at creation; key of the plane record
    int16_t piece;                          // 16: face, cell, facet or symbol point, handed to the draw callback
    uint8_t reserved18[2];                  // 18
    int32_t entityType;                     // 20: selects the draw callback
    uint8_t reserved24[4];                  // 24
};
static_assert(sizeof(DepthEntryRecord) == 28);
static_assert(offsetof(DepthEntryRecord, obliqueness) == 4);
static_assert(offsetof(DepthEntryRecord, entityId) == 8);
static_assert(offsetof(DepthEntryRecord, entry) == 12);
static_assert(offsetof(DepthEntryRecord, piece) == 16);
static_assert(offsetof(DepthEntryRecord, entityType) == 20);

// The plane a·u + b·v + c·w + d = 0 of a piece, its box and its outline in the view plane.
struct DepthPlaneRecord {
    static constexpr int32_t DB_TYPE = DBT_DEPTH_PLANE;
    double plane[4];        // 0: a, b, c, d; (a, b, c) unit, or zero for a point
    float box[6];           // 32: lowest u, highest u, lowest v, highest v, lowest w, highest w
    float outlineU[5];      // 56: vertices 0 to 3, the one after the last repeating vertex 0
    float outlineV[5];      // 76
    int16_t last;           // 96: index of the last vertex: 0 point, 1 segment, 2 triangle, 3 quad
    uint8_t reserved98[6];  // 98
};
static_assert(sizeof(DepthPlaneRecord) == 104);
static_assert(offsetof(DepthPlaneRecord, box) == 32);
static_assert(offsetof(DepthPlaneRecord, outlineU) == 56);
static_assert(offsetof(DepthPlaneRecord, outlineV) == 76);
static_assert(offsetof(DepthPlaneRecord, last) == 96);
