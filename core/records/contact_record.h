// Contact segments (DBT_CONTACT_SEGMENT, 58, main set) and their entries (DBT_CONTACT_ENTRY, 59,
// in the set numbered by the segment, IDs 1, 2, 3 ... without gaps).
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_CONTACT_ENTRY = 59;

struct ContactSegmentRecord {
    static constexpr int32_t DB_TYPE = DBT_CONTACT_SEGMENT;
    int32_t refCount[2];    // 0: [0] recounted by Update Database, [1] elements (kind 8)
    int32_t refNode;        // 8: reference node of a rigid segment, 0 = deformable
    int32_t outputType;     // 12: 7 nodes, 8 elements, 11 property/part contact
    uint8_t rigid;          // 16
    uint8_t reserved17;     // 17
    uint16_t color;         // 18
    int32_t layer;          // 20
    char title[26];         // 24
    uint8_t reserved50[6];  // 50
    double boxMin[3];       // 56: contact box corners, global
    double boxMax[3];       // 80
};
static_assert(sizeof(ContactSegmentRecord) == 104);
static_assert(offsetof(ContactSegmentRecord, refCount) == 0);
static_assert(offsetof(ContactSegmentRecord, refNode) == 8);
static_assert(offsetof(ContactSegmentRecord, outputType) == 12);
static_assert(offsetof(ContactSegmentRecord, rigid) == 16);
static_assert(offsetof(ContactSegmentRecord, color) == 18);
static_assert(offsetof(ContactSegmentRecord, layer) == 20);
static_assert(offsetof(ContactSegmentRecord, title) == 24);
static_assert(offsetof(ContactSegmentRecord, reserved50) == 50);
static_assert(offsetof(ContactSegmentRecord, boxMin) == 56);
static_assert(offsetof(ContactSegmentRecord, boxMax) == 80);

struct ContactSegmentEntry {
    static constexpr int32_t DB_TYPE = DBT_CONTACT_ENTRY;
    int32_t entityType;     // 0: 4 curve, 5 surface, 7 node, 8 element, 11 property
    int32_t entity;         // 4
    int32_t side;           // 8: curve/surface 1 positive, 2 negative; element face 1-6
    uint8_t expansionMark;  // 12: 0, 1, 16 or 17
    uint8_t reserved13[3];  // 13
};
static_assert(sizeof(ContactSegmentEntry) == 16);
static_assert(offsetof(ContactSegmentEntry, entity) == 4);
static_assert(offsetof(ContactSegmentEntry, side) == 8);
static_assert(offsetof(ContactSegmentEntry, expansionMark) == 12);
