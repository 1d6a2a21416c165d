// Record formats of the ID lists and the geometry link lists: selections, ranges, entry orders,
// sequences, sort lists, ID tables and the run-length node lists of geometry. All are database
// records written to the model file as they stand; the set number names the list.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

// Internal record types of the lists.
constexpr int32_t DBT_ID_TABLE = 37;
constexpr int32_t DBT_POINT_LINKS = 49;
constexpr int32_t DBT_CURVE_LINKS = 50;
constexpr int32_t DBT_SURFACE_LINKS = 51;
constexpr int32_t DBT_VOLUME_LINKS = 52;
constexpr int32_t DBT_ID_ORDER = 68;
constexpr int32_t DBT_ID_RANGES = 76;
constexpr int32_t DBT_ID_BITS = 78;
constexpr int32_t DBT_ID_SORT = 79;
constexpr int32_t DBT_ID_SEQUENCE = 90;

// Bit set: record k covers the IDs 16(k-1) .. 16(k-1)+15; bit 0x8000 >> (ID mod 16).
struct IdBitsRecord {
    uint16_t member;   // 0: bit set = the ID is a member
    uint16_t exclude;  // 2: bit set = the ID carries an exclusion mark
};
static_assert(sizeof(IdBitsRecord) == 4);
static_assert(offsetof(IdBitsRecord, member) == 0);
static_assert(offsetof(IdBitsRecord, exclude) == 2);

enum : int16_t { IDRANGE_EXCLUDE = -1, IDRANGE_REMOVE = 0, IDRANGE_ADD = 1 };

// Range: what the user entered, numbered 1, 2, 3 ... in the order of entry.
struct IdRangeRecord {
    static constexpr int32_t DB_TYPE = DBT_GROUP_RULE;
    int32_t from;      // 0
    int32_t to;        // 4: 0 = the single ID from
    int32_t step;      // 8: at least 1
    int16_t mode;      // 12: IDRANGE_ADD, IDRANGE_REMOVE, IDRANGE_EXCLUDE
    int16_t reserved;  // 14: written as zero, never read
};
static_assert(sizeof(IdRangeRecord) == 16);
static_assert(offsetof(IdRangeRecord, from) == 0);
static_assert(offsetof(IdRangeRecord, to) == 4);
static_assert(offsetof(IdRangeRecord, step) == 8);
static_assert(offsetof(IdRangeRecord, mode) == 12);
static_assert(offsetof(IdRangeRecord, reserved) == 14);

// Entry-order list, entity-keyed form (record ID = entity ID).
struct IdOrderRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_ORDER;
    int32_t entry;    // 0: entry number in the order the IDs were first added
    int32_t present;  // 4: 1 member, 0 excluded
    int32_t zero[2];  // 8
};
// Entry-order list, entry-keyed form (record ID = entry number).
struct IdOrderEntryRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_ORDER;
    int32_t entity;   // 0
    int32_t zero[3];  // 4
};
static_assert(sizeof(IdOrderRecord) == 16);
static_assert(offsetof(IdOrderRecord, present) == 4);
static_assert(sizeof(IdOrderEntryRecord) == 16);

struct IdSequenceRecord {
    int32_t entity;  // 0
};
static_assert(sizeof(IdSequenceRecord) == 4);

// Sort list entry (record ID = entry number 1 .. n). The keys are int32 or float as the caller decides.
struct IdSortRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_SORT;
    uint8_t key1[4];     // 0
    uint8_t key2[4];     // 4
    int32_t entity;      // 8
    int32_t carried[4];  // 12: the caller's values, carried along unchanged
};
static_assert(sizeof(IdSortRecord) == 28);
static_assert(offsetof(IdSortRecord, key2) == 4);
static_assert(offsetof(IdSortRecord, entity) == 8);
static_assert(offsetof(IdSortRecord, carried) == 12);

// ID-table row (record ID = row number from 1): the node list of a rigid or master-slave element.
struct IdTableRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_TABLE;
    int32_t node;       // 0
    int32_t reserved4;  // 4: zero
    double factor;      // 8: weighting factor of the row
    uint8_t dof[6];     // 16: TX, TY, TZ, RX, RY, RZ; non-zero = on
    uint8_t zero22[2];  // 22
};
static_assert(sizeof(IdTableRecord) == 24);
static_assert(offsetof(IdTableRecord, node) == 0);
static_assert(offsetof(IdTableRecord, reserved4) == 4);
static_assert(offsetof(IdTableRecord, factor) == 8);
static_assert(offsetof(IdTableRecord, dof) == 16);
static_assert(offsetof(IdTableRecord, zero22) == 22);

// Geometry link chunks: k entries of a run-length coded node list (points 5, other kinds 35).
// Entry i of the list lies in set i / k + 1 at position i mod k, all chunks under the geometry's ID.
constexpr int32_t GEOMLINK_POINT_ENTRIES = 5;
constexpr int32_t GEOMLINK_ENTRIES = 35;

struct PointLinkRecord {
    int32_t entry[GEOMLINK_POINT_ENTRIES];
};
struct GeomLinkRecord {
    int32_t entry[GEOMLINK_ENTRIES];
};
static_assert(sizeof(PointLinkRecord) == 20);
static_assert(sizeof(GeomLinkRecord) == 140);
