// Property records (DBT_PROPERTY, 11): what an element needs besides its nodes. Main set, keyed by
// property ID; elements and the meshing attributes of geometry count on them.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t PROP_MATERIAL_SLOTS = 90;
constexpr int32_t PROP_VALUES = 190;

struct PropertyRecord {
    static constexpr int32_t DB_TYPE = DBT_PROPERTY;
    int32_t refCount[2];                        // 0: [0] meshing attributes of geometry, [1] elements
    int32_t csys;                               // 8: 0 = global rectangular
    int32_t material;                           // 12: 0 = none
    int32_t materialSlot[PROP_MATERIAL_SLOTS];  // 16: meaning per type (plies, sub-materials)
    int32_t propType;                           // 376: element type code (low byte only)
    uint8_t optionA;                            // 380
    uint8_t optionB;                            // 381
    uint8_t optionC;                            // 382: DOF SPRING end A freedom 1-6
    uint8_t optionD;                            // 383: DOF SPRING end B freedom 1-6
    double value[PROP_VALUES];                  // 384: value k at 384 + 8k
    uint16_t color;                             // 1904
    uint8_t reserved1906[2];                    // 1906
    int32_t layer;                              // 1908
    char title[26];                             // 1912
    uint8_t reserved1938[6];                    // 1938
};

static_assert(sizeof(PropertyRecord) == 1944);
static_assert(offsetof(PropertyRecord, refCount) == 0);
static_assert(offsetof(PropertyRecord, refCount) + 4 == 4);
static_assert(offsetof(PropertyRecord, csys) == 8);
static_assert(offsetof(PropertyRecord, material) == 12);
static_assert(offsetof(PropertyRecord, materialSlot) == 16);
static_assert(offsetof(PropertyRecord, propType) == 376);
static_assert(offsetof(PropertyRecord, optionA) == 380);
static_assert(offsetof(PropertyRecord, optionB) == 381);
static_assert(offsetof(PropertyRecord, optionC) == 382);
static_assert(offsetof(PropertyRecord, optionD) == 383);
static_assert(offsetof(PropertyRecord, value) == 384);
static_assert(offsetof(PropertyRecord, value) + 8 * 1 == 392);
static_assert(offsetof(PropertyRecord, value) + 8 * 2 == 400);
static_assert(offsetof(PropertyRecord, value) + 8 * 3 == 408);
static_assert(offsetof(PropertyRecord, value) + 8 * 4 == 416);
static_assert(offsetof(PropertyRecord, value) + 8 * 5 == 424);
static_assert(offsetof(PropertyRecord, value) + 8 * 7 == 440);
static_assert(offsetof(PropertyRecord, value) + 8 * 8 == 448);
static_assert(offsetof(PropertyRecord, value) + 8 * 9 == 456);
static_assert(offsetof(PropertyRecord, value) + 8 * 11 == 472);
static_assert(offsetof(PropertyRecord, value) + 8 * 12 == 480);
static_assert(offsetof(PropertyRecord, value) + 8 * 17 == 520);
static_assert(offsetof(PropertyRecord, value) + 8 * 16 == 512);  // BEAM: neutral-axis offsets, end A
static_assert(offsetof(PropertyRecord, value) + 8 * 20 == 544);  // MASS: mass function
static_assert(offsetof(PropertyRecord, value) + 8 * 36 == 672);  // BEAM: neutral-axis offsets, end B
static_assert(offsetof(PropertyRecord, value) + 8 * 37 == 680);
static_assert(offsetof(PropertyRecord, value) + 8 * 41 == 712);  // LINK: view-factor function
static_assert(offsetof(PropertyRecord, value) + 8 * 46 == 752);  // CONTACT PAIR functions
static_assert(offsetof(PropertyRecord, value) + 8 * 52 == 800);  // section reference offsets
static_assert(offsetof(PropertyRecord, value) + 8 * 53 == 808);
static_assert(offsetof(PropertyRecord, value) + 8 * 104 == 1216);
static_assert(offsetof(PropertyRecord, value) + 8 * 105 == 1224);
static_assert(offsetof(PropertyRecord, value) + 8 * 106 == 1232);
static_assert(offsetof(PropertyRecord, value) + 8 * 107 == 1240);
static_assert(offsetof(PropertyRecord, color) == 1904);
static_assert(offsetof(PropertyRecord, reserved1906) == 1906);
static_assert(offsetof(PropertyRecord, layer) == 1908);
static_assert(offsetof(PropertyRecord, title) == 1912);
static_assert(offsetof(PropertyRecord, reserved1938) == 1938);
