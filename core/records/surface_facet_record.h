// Facet records of a surface, kept in the set whose number is the surface ID: grid points with
// their unit normals (type 42) and triangles or lines over them (type 43). Program surfaces get
// them from the OpenGL geometry cache; solid faces keep theirs in the same form.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_SURFACE_GRID_POINT = 42;
constexpr int32_t DBT_SURFACE_FACET = 43;

// Key = point ID 1, 2, ...
struct SurfaceGridPoint {
    static constexpr int32_t DB_TYPE = DBT_SURFACE_GRID_POINT;
    double xyz[3];     // 0
    double normal[3];  // 24: unit normal, 0 0 0 when none could be worked out
};
static_assert(sizeof(SurfaceGridPoint) == 48);
static_assert(offsetof(SurfaceGridPoint, normal) == 24);

// Record 1: point[0] = F, the record ID after the last triangle (the solid engines put the next
// free record ID there, after their lines). Records from 2: triangles, boundary[k] set when the
// edge from corner k to corner k+1 (2 to 0) lies on the surface boundary; then lines through every
// point ID from point[0] to point[1], which leave point[2] 0 and so are told from triangles by
// what they hold (SurfaceFacet_IsLine).
struct SurfaceFacetRecord {
    static constexpr int32_t DB_TYPE = DBT_SURFACE_FACET;
    int32_t point[3];     // 0
    uint8_t boundary[3];  // 12
    uint8_t pad15;        // 15
};
static_assert(sizeof(SurfaceFacetRecord) == 16);
static_assert(offsetof(SurfaceFacetRecord, boundary) == 12);
static_assert(offsetof(SurfaceFacetRecord, pad15) == 15);

inline bool SurfaceFacet_IsLine(const SurfaceFacetRecord& f) { return f.point[2] == 0; }
