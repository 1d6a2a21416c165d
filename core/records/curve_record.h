// Curve records (DBT_CURVE, 4) and the B-spline data of curves of kind 4 (DBT_ENGINE_CURVE, 38,
// same ID as the curve). Stored by Ent_StoreCurve; surfaces, boundaries and loads count on them.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_ENGINE_CURVE = 38;

enum : int32_t {
    CURVE_LINE = 0,
    CURVE_ARC = 1,
    CURVE_CIRCLE = 2,
    CURVE_SPLINE = 3,
    CURVE_BSPLINE = 4,
    CURVE_SOLID_EDGE = 5,
};

constexpr int32_t CURVE_POINT_SLOTS = 5;

struct CurveRecord {
    static constexpr int32_t DB_TYPE = DBT_CURVE;
    int32_t refCount[4];               // 0: [0] reserved counter (cleared by Update Database),
                                       //    [1] surfaces using the curve (kind 5), [2] boundaries (kind 32),
                                       //    [3] loads and constraints on the curve (kinds 13, 14, 19)
    int32_t point[CURVE_POINT_SLOTS];  // 16: point IDs of slots 1 to 5, 0 = empty
    int32_t unused36;                  // 36
    int32_t meshProperty;              // 40: 0 = none (kind 74)
    uint8_t pad44[4];                  // 44
    double meshOrient[3];              // 48: mesh orientation vector
    double meshOffsetA[3];             // 72: offset vectors of the elements meshed on the curve
    double meshOffsetB[3];             // 96
    uint8_t orientMode;                // 120: bit 0 orient by location, bit 1 reverse element direction
    uint8_t offsetMode;                // 121: 0 vector, 1 radial, 2 location
    uint8_t releaseA[6];               // 122: end A TX TY TZ RX RY RZ, nonzero = released
    uint8_t releaseB[6];               // 128: end B, same order
    uint8_t pad134[2];                 // 134: copied with the attribute block
    int32_t meshDivisions;             // 136: mesh size word (divisions and their flags), 0 = none
    float meshBias;                    // 140: last element length over the first
    uint16_t color;                    // 144
    uint8_t pad146[2];                 // 146
    int32_t layer;                     // 148
    int32_t edgeHandle;                // 152: solid engine's edge handle (kind 5), 0 when gone
    uint8_t engineIndex;               // 156: 0 Parasolid engine, 1 ACIS engine
    uint8_t fileFlag;                  // 157: suppressed for meshing (1), carried by the neutral file
    uint8_t pad158[2];                 // 158
    int32_t kind;                      // 160: CURVE_LINE .. CURVE_SOLID_EDGE
    uint8_t pad164[4];                 // 164
};

static_assert(sizeof(CurveRecord) == 168);
static_assert(offsetof(CurveRecord, refCount) == 0);
static_assert(offsetof(CurveRecord, point) == 16);
static_assert(offsetof(CurveRecord, point) + 4 * 4 == 32);
static_assert(offsetof(CurveRecord, unused36) == 36);
static_assert(offsetof(CurveRecord, meshProperty) == 40);
static_assert(offsetof(CurveRecord, meshOrient) == 48);
static_assert(offsetof(CurveRecord, meshOffsetA) == 72);
static_assert(offsetof(CurveRecord, meshOffsetB) == 96);
static_assert(offsetof(CurveRecord, orientMode) == 120);
static_assert(offsetof(CurveRecord, offsetMode) == 121);
static_assert(offsetof(CurveRecord, releaseA) == 122);
static_assert(offsetof(CurveRecord, releaseB) == 128);
static_assert(offsetof(CurveRecord, pad134) == 134);
static_assert(offsetof(CurveRecord, meshDivisions) == 136);
static_assert(offsetof(CurveRecord, meshBias) == 140);
static_assert(offsetof(CurveRecord, color) == 144);
static_assert(offsetof(CurveRecord, layer) == 148);
static_assert(offsetof(CurveRecord, edgeHandle) == 152);
static_assert(offsetof(CurveRecord, engineIndex) == 156);
static_assert(offsetof(CurveRecord, fileFlag) == 157);
static_assert(offsetof(CurveRecord, kind) == 160);

constexpr int32_t BSPLINE_MAX_POINTS = 110;
constexpr int32_t BSPLINE_MAX_KNOTS = 121;

struct BsplineRecord {
    static constexpr int32_t DB_TYPE = DBT_ENGINE_CURVE;
    uint8_t planar;                     // 0: set by the geometry readers
    uint8_t closed;                     // 1: set by the geometry readers
    uint8_t rational;                   // 2: nonzero: the weights apply
    uint8_t periodic;                   // 3: set by the geometry readers
    int32_t order;                      // 4: degree + 1
    int32_t count;                      // 8: control points n, at most 110
    int32_t point[BSPLINE_MAX_POINTS];  // 12: control-point IDs, 0 beyond n
    uint8_t pad452[4];                  // 452
    double knot[BSPLINE_MAX_KNOTS];     // 456: the first n + order in use
    float weight[BSPLINE_MAX_POINTS];   // 1424
    double domainStart;                 // 1864: copy of the first knot
    double domainEnd;                   // 1872: copy of the last knot
};

static_assert(sizeof(BsplineRecord) == 1880);
static_assert(offsetof(BsplineRecord, rational) == 2);
static_assert(offsetof(BsplineRecord, periodic) == 3);
static_assert(offsetof(BsplineRecord, order) == 4);
static_assert(offsetof(BsplineRecord, count) == 8);
static_assert(offsetof(BsplineRecord, point) == 12);
static_assert(offsetof(BsplineRecord, pad452) == 452);
static_assert(offsetof(BsplineRecord, knot) == 456);
static_assert(offsetof(BsplineRecord, weight) == 1424);
static_assert(offsetof(BsplineRecord, domainStart) == 1864);
static_assert(offsetof(BsplineRecord, domainEnd) == 1872);
