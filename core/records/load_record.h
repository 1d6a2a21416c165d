// Load records: loads on nodes and elements (DBT_LOAD, 13), loads on points, curves and surfaces
// (DBT_GEOM_LOAD, 14) and temperatures (DBT_NODAL_TEMP 15, DBT_ELEM_TEMP 16). All live in the set
// numbered by their load set.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

struct LoadRecord {
    static constexpr int32_t DB_TYPE = DBT_LOAD;
    int32_t entity;          // 0: node (kinds 1-22), element (41-47), or geometry in a geometry load
    int32_t entity2;         // 4: sensor node or point, material, or first based-on node
    int32_t entity3;         // 8: second based-on node of a nonlinear force
    int32_t csys;            // 12: system the load was defined in (0 global)
    int32_t function[5];     // 16: function IDs of values 1 to 5
    int32_t function2[3];    // 36: function IDs of values 6 to 8
    uint8_t dir[3];          // 48: component flags, or face, direction code, nonlinear DOF
    uint8_t option[3];       // 51: option bytes 1 to 3
    uint8_t reserved54[2];   // 54
    int32_t kind;            // 56: load kind
    int32_t relationship;    // 60: nonlinear-force relationship (kind 12)
    int32_t layer;           // 64
    uint8_t reserved68[4];   // 68
    double value[5];         // 72: values 1 to 5
    double value2[3];        // 112: values 6 to 8
    uint16_t color;          // 136
    uint8_t expanded;        // 138: created by the expansion of geometric loads
    uint8_t reserved139[5];  // 139
};

static_assert(sizeof(LoadRecord) == 144);
static_assert(offsetof(LoadRecord, entity) == 0);
static_assert(offsetof(LoadRecord, entity2) == 4);
static_assert(offsetof(LoadRecord, entity3) == 8);
static_assert(offsetof(LoadRecord, csys) == 12);
static_assert(offsetof(LoadRecord, function) == 16);
static_assert(offsetof(LoadRecord, function) + 4 * 4 == 32);
static_assert(offsetof(LoadRecord, function2) == 36);
static_assert(offsetof(LoadRecord, function2) + 8 == 44);
static_assert(offsetof(LoadRecord, dir) == 48);
static_assert(offsetof(LoadRecord, option) == 51);
static_assert(offsetof(LoadRecord, option) + 1 == 52);
static_assert(offsetof(LoadRecord, option) + 2 == 53);
static_assert(offsetof(LoadRecord, reserved54) == 54);
static_assert(offsetof(LoadRecord, kind) == 56);
static_assert(offsetof(LoadRecord, relationship) == 60);
static_assert(offsetof(LoadRecord, layer) == 64);
static_assert(offsetof(LoadRecord, reserved68) == 68);
static_assert(offsetof(LoadRecord, value) == 72);
static_assert(offsetof(LoadRecord, value2) == 112);
static_assert(offsetof(LoadRecord, value2) + 16 == 128);
static_assert(offsetof(LoadRecord, color) == 136);
static_assert(offsetof(LoadRecord, expanded) == 138);
static_assert(offsetof(LoadRecord, reserved139) == 139);

// Load kinds (LoadRecord::kind). A kind on geometry has the meaning of its node or element twin;
// the entity type of a kind follows from its range.
enum LoadKind : int32_t {
    LOAD_FORCE = 1,
    LOAD_MOMENT = 2,
    LOAD_DISPLACEMENT = 3,  // enforced displacement
    LOAD_ROTATION = 4,      // enforced rotation
    LOAD_VELOCITY = 5,
    LOAD_ROT_VELOCITY = 6,
    LOAD_ACCELERATION = 7,
    LOAD_ROT_ACCELERATION = 8,
    LOAD_NODAL_TEMPERATURE = 9,  // held in DBT_NODAL_TEMP
    LOAD_NODAL_HEAT_FLUX = 10,   // entity2: sensor node
    LOAD_NODAL_HEAT_GEN = 11,    // entity2: sensor node
    LOAD_NONLINEAR_FORCE = 12,   // entity2, entity3: the based-on nodes
    LOAD_FLUID_FIRST = 13,       // 13 to 22: fluid pressures and conditions on nodes
    LOAD_FLUID_LAST = 22,
    LOAD_DISTRIBUTED = 41,  // a distributed load on an element face or edge
    LOAD_PRESSURE = 42,
    LOAD_ELEM_TEMPERATURE = 43,  // held in DBT_ELEM_TEMP
    LOAD_ELEM_HEAT_FLUX = 44,
    LOAD_CONVECTION = 45,  // entity2: the fluid material
    LOAD_RADIATION = 46,   // entity2: the coating material
    LOAD_ELEM_HEAT_GEN = 47,
    LOAD_NODE_FIRST = LOAD_FORCE,
    LOAD_NODE_LAST = LOAD_FLUID_LAST,
    LOAD_ELEMENT_FIRST = LOAD_DISTRIBUTED,
    LOAD_ELEMENT_LAST = LOAD_ELEM_HEAT_GEN,
    LOAD_POINT_FIRST = 81,  // 81 to 91: kinds 1 to 11 on a point, 92 to 101: the fluid kinds
    LOAD_POINT_LAST = 101,
    LOAD_CURVE_FIRST = 121,
    LOAD_CURVE_LAST = 153,
    LOAD_SURFACE_FIRST = 161,
    LOAD_SURFACE_LAST = 193,
};

enum : int32_t {
    LOAD_DIR_COMPONENTS = 0,
    LOAD_DIR_VECTOR = 1,
    LOAD_DIR_CURVE = 2,
    LOAD_DIR_PLANE = 3,
    LOAD_DIR_SURFACE = 4
};
enum : int32_t { LOAD_MULT_NONE = 0, LOAD_MULT_EQUATION = 1, LOAD_MULT_FUNCTION = 2, LOAD_MULT_INTERPOLATION = 3 };

struct GeometryLoadRecord {
    static constexpr int32_t DB_TYPE = DBT_GEOM_LOAD;
    LoadRecord load;         // 0: the load, on a point, curve or surface
    int32_t dirMethod;       // 144: LOAD_DIR_*
    uint8_t reserved148[4];  // 148
    double dirBase[3];       // 152
    double dirVector[3];     // 176: vector or plane normal; (0, 0, 1) in a new load
    int32_t dirEntity;       // 200: curve or surface giving the direction
    int32_t multMethod;      // 204: LOAD_MULT_*
    char idVariable[20];     // 208: "i" in a new load
    char equation[160];      // 228
    int32_t multFunction;    // 388
    double corner[4][3];     // 392: interpolation corner locations
    double cornerValue[4];   // 488
    uint8_t midsideAdjust;   // 520
    uint8_t expanded;        // 521: set while expanded onto the mesh
    uint8_t reserved522[6];  // 522
};

static_assert(sizeof(GeometryLoadRecord) == 528);
static_assert(offsetof(GeometryLoadRecord, load) == 0);
static_assert(offsetof(GeometryLoadRecord, dirMethod) == 144);
static_assert(offsetof(GeometryLoadRecord, reserved148) == 148);
static_assert(offsetof(GeometryLoadRecord, dirBase) == 152);
static_assert(offsetof(GeometryLoadRecord, dirVector) == 176);
static_assert(offsetof(GeometryLoadRecord, dirEntity) == 200);
static_assert(offsetof(GeometryLoadRecord, multMethod) == 204);
static_assert(offsetof(GeometryLoadRecord, idVariable) == 208);
static_assert(offsetof(GeometryLoadRecord, equation) == 228);
static_assert(offsetof(GeometryLoadRecord, multFunction) == 388);
static_assert(offsetof(GeometryLoadRecord, corner) == 392);
static_assert(offsetof(GeometryLoadRecord, cornerValue) == 488);
static_assert(offsetof(GeometryLoadRecord, midsideAdjust) == 520);
static_assert(offsetof(GeometryLoadRecord, expanded) == 521);
static_assert(offsetof(GeometryLoadRecord, reserved522) == 522);

// A temperature, keyed by its node (type 15) or element (type 16) ID.
struct TemperatureRecord {
    static constexpr int32_t DB_TYPE = DBT_NODAL_TEMP;
    double temperature;     // 0
    double phase;           // 8: -1.0 when not periodic
    uint16_t color;         // 16
    uint8_t reserved18[2];  // 18
    int32_t layer;          // 20
    int32_t function;       // 24: 0 none
    uint8_t expanded;       // 28: created by the expansion of geometric loads
    uint8_t reserved29[3];  // 29
};
using NodalTemperatureRecord = TemperatureRecord;
using ElementTemperatureRecord = TemperatureRecord;

static_assert(sizeof(TemperatureRecord) == 32);
static_assert(offsetof(TemperatureRecord, temperature) == 0);
static_assert(offsetof(TemperatureRecord, phase) == 8);
static_assert(offsetof(TemperatureRecord, color) == 16);
static_assert(offsetof(TemperatureRecord, reserved18) == 18);
static_assert(offsetof(TemperatureRecord, layer) == 20);
static_assert(offsetof(TemperatureRecord, function) == 24);
static_assert(offsetof(TemperatureRecord, expanded) == 28);
