// Display tables of a results view: the per-view records that drawing reads (deformation, contour
// values, element corner values, beam ends, isosurface facets, section cuts, trace positions,
// contour vectors) and the corner-averaging scratch key. Values are 32-bit floats.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/post_display_tables.h"
#include "core/records/section_cut_record.h"

constexpr int32_t POST_COPY_DEFORM = 1;
constexpr int32_t POST_COPY_CONTOUR = 2;

struct DeformValueRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_DEFORM;
    float value;  // 0: the deformation vector's own value
    float x;      // 4: component values, 0 where a component is missing
    float y;      // 8
    float z;      // 12
};
static_assert(sizeof(DeformValueRecord) == 16);
static_assert(offsetof(DeformValueRecord, x) == 4);
static_assert(offsetof(DeformValueRecord, z) == 12);

struct ContourValueRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_CONTOUR;
    float value;  // 0
};
static_assert(sizeof(ContourValueRecord) == 4);

struct CornerValueRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_CORNER;
    float sideA;      // 0
    float sideB;      // 4
    float corner[8];  // 8: corners 0-3 side A and 4-7 side B of a plate; corners 0-7 of a solid
};
static_assert(sizeof(CornerValueRecord) == 40);
static_assert(offsetof(CornerValueRecord, sideB) == 4);
static_assert(offsetof(CornerValueRecord, corner) == 8);

struct BeamEndRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_BEAM;
    float endA;  // 0
    float endB;  // 4
};
static_assert(sizeof(BeamEndRecord) == 8);
static_assert(offsetof(BeamEndRecord, endB) == 4);

struct IsoFacetRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_ISO;
    float point[4][3];  // 0: the fourth is zero for a triangle
    int16_t level;      // 48: 1 for a single isosurface
    uint8_t reserved50[2];
    int32_t elementId;   // 52
    int32_t vertexCode;  // 56: 2 triangle, 4 quadrilateral
};
static_assert(sizeof(IsoFacetRecord) == 60);
static_assert(offsetof(IsoFacetRecord, level) == 48);
static_assert(offsetof(IsoFacetRecord, elementId) == 52);
static_assert(offsetof(IsoFacetRecord, vertexCode) == 56);

struct TracePositionRecord {
    double position[3];  // 0
};
static_assert(sizeof(TracePositionRecord) == 24);

struct ContourVectorRecord {
    float magnitude[3];     // 0: categories 1, 2, 3
    float component[3][3];  // 12: X, Y, Z of each category, global
};
static_assert(sizeof(ContourVectorRecord) == 48);
static_assert(offsetof(ContourVectorRecord, component) == 12);

struct CornerKeyRecord {
    int32_t elementType;  // 0
    int32_t propertyKey;  // 4: property or material ID by option, else 0
    int32_t layerKey;     // 8: layer or colour by option, else 0
    int32_t reserved12;   // 12: stays 0
    int32_t node[4];      // 16: corner nodes of slots 0-3
    union {
        int32_t upperNode[4];  // 32: slots 4-7 of a solid
        double normal[3];      // 32: unit normal of a plate with the angle test
    };
};
static_assert(sizeof(CornerKeyRecord) == 56);
static_assert(offsetof(CornerKeyRecord, node) == 16);
static_assert(offsetof(CornerKeyRecord, upperNode) == 32);
static_assert(offsetof(CornerKeyRecord, normal) == 32);

struct FreebodyNodeRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_ARROWS;
    uint16_t color;        // 0: colour word of the summed arrows
    uint8_t reserved2[2];  // 2
    float force[3];        // 4: summed force X, Y, Z
    float moment[3];       // 16: summed moment X, Y, Z
    uint8_t interface;     // 28: 1 when the node also belongs to an element outside the freebody group
    uint8_t reserved29[3];
};
static_assert(sizeof(FreebodyNodeRecord) == 32);
static_assert(offsetof(FreebodyNodeRecord, force) == 4);
static_assert(offsetof(FreebodyNodeRecord, moment) == 16);
static_assert(offsetof(FreebodyNodeRecord, interface) == 28);
