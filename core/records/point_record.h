// Point records (DBT_POINT, 3): one per point of the model in the main set, keyed by point ID.
// Stored by Ent_StorePoint; curves, loads and constraints raise the counters at the start.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

// Point kinds (+24). A solid vertex is neither moved nor deleted as ordinary geometry.
enum : int32_t { POINT_ORDINARY = 0, POINT_SOLID_VERTEX = 1 };

struct PointRecord {
    static constexpr int32_t DB_TYPE = DBT_POINT;
    int32_t refCount[4];   // 0: [0] counted by no kind (cleared by Update Database, blocks deletion),
                           //    [1] curves using the point (kind 4), [2] reserved counter,
                           //    [3] loads and constraints on the point (kinds 13, 14, 19)
    int32_t defCsys;       // 16: definition coordinate system
    int32_t meshProperty;  // 20: 0 = none (counted on the property with kind 74)
    int32_t pointKind;     // 24: POINT_ORDINARY or POINT_SOLID_VERTEX
    int32_t vertexHandle;  // 28: solid engine's vertex handle, 0 when the body no longer holds it
    double x;              // 32
    double y;              // 40
    double z;              // 48
    double meshSize;       // 56
    uint16_t color;        // 64
    uint8_t unused66[2];   // 66
    int32_t layer;         // 68
    uint8_t fileFlag;      // 72: flag carried by the neutral file, kept as the caller set it
    uint8_t unused73[7];   // 73
};

static_assert(sizeof(PointRecord) == 80);
static_assert(offsetof(PointRecord, refCount) == 0);
static_assert(offsetof(PointRecord, refCount) + 4 == 4);
static_assert(offsetof(PointRecord, refCount) + 12 == 12);
static_assert(offsetof(PointRecord, defCsys) == 16);
static_assert(offsetof(PointRecord, meshProperty) == 20);
static_assert(offsetof(PointRecord, pointKind) == 24);
static_assert(offsetof(PointRecord, vertexHandle) == 28);
static_assert(offsetof(PointRecord, x) == 32);
static_assert(offsetof(PointRecord, y) == 40);
static_assert(offsetof(PointRecord, z) == 48);
static_assert(offsetof(PointRecord, meshSize) == 56);
static_assert(offsetof(PointRecord, color) == 64);
static_assert(offsetof(PointRecord, unused66) == 66);
static_assert(offsetof(PointRecord, layer) == 68);
static_assert(offsetof(PointRecord, fileFlag) == 72);
static_assert(offsetof(PointRecord, unused73) == 73);
