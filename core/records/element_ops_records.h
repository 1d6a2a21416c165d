// Scratch records of the element operations: the face-bound loads saved before elements are
// renumbered (type 69), the quads a split replaced (type 68, set 1) and the per-corner plate
// thicknesses collected before they become properties (type 71).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_FACE_LOAD = 69;   // shares the type with the planar triangulator's results
constexpr int32_t DBT_QUAD_SPLIT = 68;  // set 1 of the entry-order type
constexpr int32_t DBT_CORNER_THICKNESS = 71;

// A load on a face of a planar element, with the element's first four nodes when it was saved.
struct FaceLoadRecord {
    int32_t loadSet;  // 0
    int32_t loadId;   // 4
    int32_t element;  // 8
    int32_t face;     // 12
    int32_t node[4];  // 16: slots 0 to 3
};
static_assert(sizeof(FaceLoadRecord) == 32);
static_assert(offsetof(FaceLoadRecord, loadSet) == 0);
static_assert(offsetof(FaceLoadRecord, loadId) == 4);
static_assert(offsetof(FaceLoadRecord, element) == 8);
static_assert(offsetof(FaceLoadRecord, face) == 12);
static_assert(offsetof(FaceLoadRecord, node) == 16);

// One split quad: the diagonal taken (0: corners 0-2, 1: corners 1-3) and its second triangle.
struct QuadSplitRecord {
    static constexpr int32_t DB_TYPE = DBT_QUAD_SPLIT;
    int32_t diagonal;    // 0
    int32_t newElement;  // 4
    int32_t spare[2];    // 8
};
static_assert(sizeof(QuadSplitRecord) == 16);
static_assert(offsetof(QuadSplitRecord, diagonal) == 0);
static_assert(offsetof(QuadSplitRecord, newElement) == 4);
static_assert(offsetof(QuadSplitRecord, spare) == 8);

// An element's plate thickness per corner (keyed by element ID), or a combination already made
// into a property (keyed 1, 2, ...; value[0] then holds the new property's ID).
struct CornerThicknessRecord {
    static constexpr int32_t DB_TYPE = DBT_CORNER_THICKNESS;
    double value[6];  // 0: property ID, corners 1 to 4, spare
};
static_assert(sizeof(CornerThicknessRecord) == 48);
static_assert(offsetof(CornerThicknessRecord, value) == 0);

// An edge of the midside-node table (type 68, keyed by the lower node; the n-th edge of one
// lower node in set n).
struct MidsideEdgeRecord {
    static constexpr int32_t DB_TYPE = 68;  // DBT_ID_ORDER
    int32_t higherNode;                     // 0
    int32_t midsideNode;                    // 4
    int32_t spare[2];                       // 8
};
static_assert(sizeof(MidsideEdgeRecord) == 16);
static_assert(offsetof(MidsideEdgeRecord, higherNode) == 0);
static_assert(offsetof(MidsideEdgeRecord, midsideNode) == 4);
static_assert(offsetof(MidsideEdgeRecord, spare) == 8);
