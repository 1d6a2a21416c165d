// The mesh size word of a curve: element count in the low 16 bits and the spacing, symmetric and
// geometric flags above it. Packing clamps the count to 1..65535 so it never reaches the flags,
// and the element count for an element size on a curve follows the per-kind minimums.
#pragma once
#include <cstdint>

#include "core/records/curve_mesh_segments_record.h"

// The flag bits are those of the custom mesh record: CURVE_MESH_BY_LENGTH (spacing by length),
// CURVE_MESH_CENTER (symmetric), CURVE_MESH_GEOMETRIC, CURVE_MESH_CUSTOM.
constexpr int32_t MESHSIZE_MAX_COUNT = CURVE_MESH_COUNT_MASK;

// Each flag keeps its bit value (0 or the flag).
void Mesh_SplitOptionBits(int32_t word, int32_t* count, int32_t* spacing, int32_t* symmetric, int32_t* geometric);
// Joins count and flags; a count outside 1..65535 is clamped and reported. True when not clamped.
bool Mesh_CombineOptionBits(int32_t count, int32_t spacing, int32_t symmetric, int32_t geometric, int32_t* word);
// Clamps a computed count to 1..65535, reporting the clamp; true when it was in range.
bool Mesh_ClampCount(int64_t count, int32_t* out);

// Minimum counts when an element size is given: lines, closed curves (an arc by its share of a
// full turn), other curves.
struct MeshSizeMinimums {
    int32_t lines;
    int32_t closed;
    int32_t other;
};
// Element count for a curve of the given kind and length at element size h (h > 0).
// arcDegrees is the swept angle of an arc (ignored for other kinds).
int32_t Mesh_CountForElementSize(int32_t curveKind, double length, double arcDegrees, double h,
                                 const MeshSizeMinimums& minimums);
