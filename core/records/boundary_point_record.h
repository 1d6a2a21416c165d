// One point of a boundary-mesher loop (type 74): the set is the loop number, the record ID the
// point's position along the loop. Kept in the model or in the mesher's memory blocks.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_BOUNDARY_POINT = 74;

struct BoundaryPointRecord {
    static constexpr int32_t DB_TYPE = DBT_BOUNDARY_POINT;
    double x;           // 0: first mesh coordinate
    double y;           // 8: second mesh coordinate
    int32_t nodeId;     // 16: 0 while no node exists
    float size;         // 20: target element size at the point, 0 unknown
    uint8_t boundary;   // 24: 1 on the boundary's curves or on a hole connection, 0 on cuts
    uint8_t group;      // 25: number of the hole whose connection carries the point, else 0
    uint8_t unused[6];  // 26
};
static_assert(sizeof(BoundaryPointRecord) == 32);
static_assert(offsetof(BoundaryPointRecord, nodeId) == 16);
static_assert(offsetof(BoundaryPointRecord, size) == 20);
static_assert(offsetof(BoundaryPointRecord, boundary) == 24);
static_assert(offsetof(BoundaryPointRecord, group) == 25);
