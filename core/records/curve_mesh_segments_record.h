// Custom mesh segments of a curve (DBT_CURVE_MESH_SEGMENTS, 55), stored under the curve's ID when
// its mesh word carries the custom bit: per segment its word, its bias and its end fraction.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_CURVE_MESH_SEGMENTS = 55;
constexpr int32_t CURVE_MESH_SEGMENTS_MAX = 160;

// Bits of a curve's mesh word (CurveRecord::meshDivisions) and of a segment word.
constexpr int32_t CURVE_MESH_COUNT_MASK = 0xFFFF;
constexpr int32_t CURVE_MESH_BY_LENGTH = 0x10000;
constexpr int32_t CURVE_MESH_CUSTOM = 0x100000;
constexpr int32_t CURVE_MESH_KIND_MASK = 0x0F000000;
constexpr int32_t CURVE_MESH_GEOMETRIC = 0x1000000;
constexpr uint32_t CURVE_MESH_CENTER_MASK = 0xF0000000u;
constexpr int32_t CURVE_MESH_CENTER = 0x10000000;

struct CurveMeshSegmentsRecord {
    static constexpr int32_t DB_TYPE = DBT_CURVE_MESH_SEGMENTS;
    int32_t word[CURVE_MESH_SEGMENTS_MAX];  // 0: elements, first word's by-length bit, kind, centre
    float bias[CURVE_MESH_SEGMENTS_MAX];    // 640
    float end[CURVE_MESH_SEGMENTS_MAX];     // 1280: increasing fractions; the first >= 1.0 ends the list
};
static_assert(sizeof(CurveMeshSegmentsRecord) == 1920);
static_assert(offsetof(CurveMeshSegmentsRecord, word) == 0);
static_assert(offsetof(CurveMeshSegmentsRecord, bias) == 640);
static_assert(offsetof(CurveMeshSegmentsRecord, end) == 1280);
