// Material records (DBT_MATERIAL, 10) and their optional function companions (DBT_MATERIAL_FUNCTIONS,
// 34, same ID). Main set, keyed by material ID; properties count on the material.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_MATERIAL_FUNCTIONS = 34;

enum : int32_t {
    MATL_ISOTROPIC = 0,
    MATL_ORTHO_2D = 1,
    MATL_ORTHO_3D = 2,
    MATL_ANISO_2D = 3,
    MATL_ANISO_3D = 4,
    MATL_HYPERELASTIC = 5,
    MATL_OTHER = 6,
    MATL_FLUID = 7,
};

constexpr int32_t MATL_FUNCTION_SLOTS = 50;
constexpr int32_t MATL_INT_SETTINGS = 25;
constexpr int32_t MATL_VALUES = 200;
constexpr int32_t MATL_FLAGS = 10;

struct MaterialRecord {
    static constexpr int32_t DB_TYPE = DBT_MATERIAL;
    int32_t refCount;                       // 0: properties that name this material
    int32_t matlType;                       // 4: MATL_*
    int32_t librarySubType;                 // 8: section of the material definition file (type 6)
    int32_t function[MATL_FUNCTION_SLOTS];  // 12: function IDs used as tables, 0 = none
    int32_t intSetting[MATL_INT_SETTINGS];  // 212
    double value[MATL_VALUES];              // 312: value k at 312 + 8k
    uint8_t flag[MATL_FLAGS];               // 1912: [0] limits are strains, [1] the fluid is a liquid
    uint16_t color;                         // 1922
    int32_t layer;                          // 1924
    char title[26];                         // 1928
    uint8_t reserved1954[6];                // 1954
};

static_assert(sizeof(MaterialRecord) == 1960);
static_assert(offsetof(MaterialRecord, refCount) == 0);
static_assert(offsetof(MaterialRecord, matlType) == 4);
static_assert(offsetof(MaterialRecord, librarySubType) == 8);
static_assert(offsetof(MaterialRecord, function) == 12);
static_assert(offsetof(MaterialRecord, intSetting) == 212);
static_assert(offsetof(MaterialRecord, value) == 312);
static_assert(offsetof(MaterialRecord, value) + 8 * 8 == 376);   // nu13, the last of E, G, nu
static_assert(offsetof(MaterialRecord, value) + 8 * 36 == 600);  // a11
static_assert(offsetof(MaterialRecord, value) + 8 * 37 == 608);
static_assert(offsetof(MaterialRecord, value) + 8 * 38 == 616);
static_assert(offsetof(MaterialRecord, value) + 8 * 42 == 648);    // k11
static_assert(offsetof(MaterialRecord, value) + 8 * 48 == 696);    // Cp
static_assert(offsetof(MaterialRecord, value) + 8 * 49 == 704);    // density
static_assert(offsetof(MaterialRecord, value) + 8 * 100 == 1112);  // heat generation factor
static_assert(offsetof(MaterialRecord, value) + 8 * 116 == 1240);  // gas constant
static_assert(offsetof(MaterialRecord, value) + 8 * 117 == 1248);  // viscosity
static_assert(offsetof(MaterialRecord, value) + 8 * 118 == 1256);  // Prandtl number
static_assert(offsetof(MaterialRecord, flag) == 1912);
static_assert(offsetof(MaterialRecord, flag) + 1 == 1913);
static_assert(offsetof(MaterialRecord, color) == 1922);
static_assert(offsetof(MaterialRecord, layer) == 1924);
static_assert(offsetof(MaterialRecord, title) == 1928);
static_assert(offsetof(MaterialRecord, reserved1954) == 1954);

// Functions that make material values depend on a variable: slot k (0 to 56) for value k, 57 for
// value 100, 58 to 60 for values 116 to 118; 61 to 69 reserved.
struct MaterialFunctionRecord {
    static constexpr int32_t DB_TYPE = DBT_MATERIAL_FUNCTIONS;
    int32_t function[70];  // 0: function IDs, 0 = the value is a constant
};
static_assert(sizeof(MaterialFunctionRecord) == 280);
