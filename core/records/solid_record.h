// Solid records (DBT_SOLID, 39, main set, keyed by solid ID): the engine handle and engine index of
// a solid's kernel body. The tessellated polylines of solid edges (DBT_EDGE_POLYLINE, 41) are kept
// in chunks: the curve's ID as record ID, the chunk number from 1 as set.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_EDGE_POLYLINE = 41;

enum : uint8_t { ENGINE_PARASOLID = 0, ENGINE_ACIS = 1 };

struct SolidRecord {
    static constexpr int32_t DB_TYPE = DBT_SOLID;
    int32_t reserved0;      // 0
    int32_t bodyHandle;     // 4: engine body handle, 0 while the body is not loaded
    uint8_t engineIndex;    // 8: ENGINE_PARASOLID or ENGINE_ACIS
    uint8_t reserved9;      // 9
    uint16_t color;         // 10
    int32_t layer;          // 12
    char title[26];         // 16
    uint8_t reserved42[2];  // 42
};
static_assert(sizeof(SolidRecord) == 44);
static_assert(offsetof(SolidRecord, bodyHandle) == 4);
static_assert(offsetof(SolidRecord, engineIndex) == 8);
static_assert(offsetof(SolidRecord, color) == 10);
static_assert(offsetof(SolidRecord, layer) == 12);
static_assert(offsetof(SolidRecord, title) == 16);
static_assert(offsetof(SolidRecord, reserved42) == 42);

constexpr int32_t EDGE_POLYLINE_POINTS = 27;

struct EdgePolylineRecord {
    static constexpr int32_t DB_TYPE = DBT_EDGE_POLYLINE;
    int32_t count;                          // 0: points used, 1 to 27
    uint8_t pad4[4];                        // 4
    double point[EDGE_POLYLINE_POINTS][3];  // 8: X, Y, Z in model units
    uint8_t last;                           // 656: 1 on the last chunk
    uint8_t pad657[7];                      // 657
};
static_assert(sizeof(EdgePolylineRecord) == 664);
static_assert(offsetof(EdgePolylineRecord, point) == 8);
static_assert(offsetof(EdgePolylineRecord, last) == 656);
