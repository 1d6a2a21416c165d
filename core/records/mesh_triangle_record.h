// One triangle of the planar triangulator's result (type 69): the boundary point records of its
// three corners, counter-clockwise in the mesh plane. One set holds the triangles of one run.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_MESH_TRIANGLE = 69;

struct MeshTriangleRecord {
    static constexpr int32_t DB_TYPE = DBT_MESH_TRIANGLE;
    int32_t cornerId[3][2];  // 0: (record ID, set) of each corner's boundary point record
    uint8_t unused[32];      // 24: zero
};
static_assert(sizeof(MeshTriangleRecord) == 56);
static_assert(offsetof(MeshTriangleRecord, cornerId) == 0);
static_assert(offsetof(MeshTriangleRecord, unused) == 24);
