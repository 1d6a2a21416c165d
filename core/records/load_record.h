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
    LOAD_FLUID_STATIC_PRESSURE = 13,
    LOAD_FLUID_TOTAL_PRESSURE = 14,
    LOAD_FLUID_SCALAR = 15,  // general scalar
    LOAD_FLUID_STEAM_QUALITY = 16,
    LOAD_FLUID_HUMIDITY = 17,  // relative humidity
    LOAD_FLUID_HEIGHT = 18,    // fluid height condition
    LOAD_FLUID_UNKNOWN = 19,   // unknown condition
    LOAD_FLUID_SLIP_WALL = 20,
    LOAD_FLUID_FAN_CURVE = 21,
    LOAD_FLUID_PERIODIC = 22,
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
    // Kinds on a point: kinds 1 to 11 and the fluid kinds, each on the point's node.
    LOAD_POINT_FIRST = 81,
    LOAD_POINT_FORCE = 81,
    LOAD_POINT_MOMENT = 82,
    LOAD_POINT_DISPLACEMENT = 83,  // enforced displacement
    LOAD_POINT_ROTATION = 84,      // enforced rotation
    LOAD_POINT_VELOCITY = 85,
    LOAD_POINT_ROT_VELOCITY = 86,
    LOAD_POINT_ACCELERATION = 87,
    LOAD_POINT_ROT_ACCELERATION = 88,
    LOAD_POINT_TEMPERATURE = 89,  // nodal temperature
    LOAD_POINT_HEAT_FLUX = 90,    // nodal heat flux
    LOAD_POINT_HEAT_GEN = 91,     // nodal heat generation
    LOAD_POINT_FLUID_FIRST = 92,  // 92 to 101: fluid kinds 13 to 22
    LOAD_POINT_FLUID_STATIC_PRESSURE = 92,
    LOAD_POINT_FLUID_TOTAL_PRESSURE = 93,
    LOAD_POINT_FLUID_SCALAR = 94,
    LOAD_POINT_FLUID_STEAM_QUALITY = 95,
    LOAD_POINT_FLUID_HUMIDITY = 96,
    LOAD_POINT_FLUID_HEIGHT = 97,
    LOAD_POINT_FLUID_UNKNOWN = 98,
    LOAD_POINT_FLUID_SLIP_WALL = 99,
    LOAD_POINT_FLUID_FAN_CURVE = 100,
    LOAD_POINT_FLUID_PERIODIC = 101,
    LOAD_POINT_FLUID_LAST = 101,
    LOAD_POINT_LAST = 101,
    // Kinds on a curve: loads on its nodes (121 to 137) and on the element edges or faces along it
    // (138 to 143), then the fluid kinds.
    LOAD_CURVE_FIRST = 121,
    LOAD_CURVE_FORCE = 121,
    LOAD_CURVE_FORCE_PER_LENGTH = 122,  // force per length
    LOAD_CURVE_FORCE_PER_NODE = 123,    // force on each node
    LOAD_CURVE_MOMENT = 124,
    LOAD_CURVE_MOMENT_PER_LENGTH = 125,  // moment per length
    LOAD_CURVE_MOMENT_PER_NODE = 126,    // moment on each node
    LOAD_CURVE_DISPLACEMENT = 127,       // enforced displacement
    LOAD_CURVE_ROTATION = 128,           // enforced rotation
    LOAD_CURVE_VELOCITY = 129,
    LOAD_CURVE_ROT_VELOCITY = 130,
    LOAD_CURVE_ACCELERATION = 131,
    LOAD_CURVE_ROT_ACCELERATION = 132,
    LOAD_CURVE_TEMPERATURE = 133,           // nodal temperature
    LOAD_CURVE_HEAT_FLUX = 134,             // nodal heat flux
    LOAD_CURVE_HEAT_FLUX_PER_LENGTH = 135,  // nodal heat flux per length
    LOAD_CURVE_HEAT_FLUX_PER_NODE = 136,    // nodal heat flux on each node
    LOAD_CURVE_HEAT_GEN = 137,              // nodal heat generation
    LOAD_CURVE_PRESSURE = 138,              // elemental pressure
    LOAD_CURVE_ELEM_TEMPERATURE = 139,      // elemental temperature
    LOAD_CURVE_ELEM_HEAT_FLUX = 140,        // elemental heat flux
    LOAD_CURVE_CONVECTION = 141,            // elemental convection
    LOAD_CURVE_RADIATION = 142,             // elemental radiation
    LOAD_CURVE_ELEM_HEAT_GEN = 143,         // elemental heat generation
    LOAD_CURVE_FLUID_FIRST = 144,           // 144 to 153: fluid kinds 13 to 22
    LOAD_CURVE_FLUID_STATIC_PRESSURE = 144,
    LOAD_CURVE_FLUID_TOTAL_PRESSURE = 145,
    LOAD_CURVE_FLUID_SCALAR = 146,
    LOAD_CURVE_FLUID_STEAM_QUALITY = 147,
    LOAD_CURVE_FLUID_HUMIDITY = 148,
    LOAD_CURVE_FLUID_HEIGHT = 149,
    LOAD_CURVE_FLUID_UNKNOWN = 150,
    LOAD_CURVE_FLUID_SLIP_WALL = 151,
    LOAD_CURVE_FLUID_FAN_CURVE = 152,
    LOAD_CURVE_FLUID_PERIODIC = 153,
    LOAD_CURVE_FLUID_LAST = 153,
    LOAD_CURVE_LAST = 153,
    // Kinds on a surface: the curve kinds in the same order, 40 higher, per area where a curve's are
    // per length.
    LOAD_SURFACE_FIRST = 161,
    LOAD_SURFACE_FORCE = 161,
    LOAD_SURFACE_FORCE_PER_AREA = 162,  // force per area
    LOAD_SURFACE_FORCE_PER_NODE = 163,  // force on each node
    LOAD_SURFACE_MOMENT = 164,
    LOAD_SURFACE_MOMENT_PER_AREA = 165,  // moment per area
    LOAD_SURFACE_MOMENT_PER_NODE = 166,  // moment on each node
    LOAD_SURFACE_DISPLACEMENT = 167,     // enforced displacement
    LOAD_SURFACE_ROTATION = 168,         // enforced rotation
    LOAD_SURFACE_VELOCITY = 169,
    LOAD_SURFACE_ROT_VELOCITY = 170,
    LOAD_SURFACE_ACCELERATION = 171,
    LOAD_SURFACE_ROT_ACCELERATION = 172,
    LOAD_SURFACE_TEMPERATURE = 173,         // nodal temperature
    LOAD_SURFACE_HEAT_FLUX = 174,           // nodal heat flux
    LOAD_SURFACE_HEAT_FLUX_PER_AREA = 175,  // nodal heat flux per area
    LOAD_SURFACE_HEAT_FLUX_PER_NODE = 176,  // nodal heat flux on each node
    LOAD_SURFACE_HEAT_GEN = 177,            // nodal heat generation
    LOAD_SURFACE_PRESSURE = 178,            // elemental pressure
    LOAD_SURFACE_ELEM_TEMPERATURE = 179,    // elemental temperature
    LOAD_SURFACE_ELEM_HEAT_FLUX = 180,      // elemental heat flux
    LOAD_SURFACE_CONVECTION = 181,          // elemental convection
    LOAD_SURFACE_RADIATION = 182,           // elemental radiation
    LOAD_SURFACE_ELEM_HEAT_GEN = 183,       // elemental heat generation
    LOAD_SURFACE_FLUID_FIRST = 184,         // 184 to 193: fluid kinds 13 to 22
    LOAD_SURFACE_FLUID_STATIC_PRESSURE = 184,
    LOAD_SURFACE_FLUID_TOTAL_PRESSURE = 185,
    LOAD_SURFACE_FLUID_SCALAR = 186,
    LOAD_SURFACE_FLUID_STEAM_QUALITY = 187,
    LOAD_SURFACE_FLUID_HUMIDITY = 188,
    LOAD_SURFACE_FLUID_HEIGHT = 189,
    LOAD_SURFACE_FLUID_UNKNOWN = 190,
    LOAD_SURFACE_FLUID_SLIP_WALL = 191,
    LOAD_SURFACE_FLUID_FAN_CURVE = 192,
    LOAD_SURFACE_FLUID_PERIODIC = 193,
    LOAD_SURFACE_FLUID_LAST = 193,
    LOAD_SURFACE_LAST = 193,
};

// The flag bytes dir[0..2] of a load mean different things by kind: the X, Y and Z component
// flags of a vector kind, the face number (byte 0) of an element face kind, the direction code
// (byte 0) of a distributed load, the DOF of each of the three nodes of a nonlinear force. They are
// read and written only through these accessors, so that no reader or writer picks the wrong byte.
inline bool LoadRec_ComponentOn(const LoadRecord& r, int32_t k) { return k >= 0 && k < 3 && r.dir[k] != 0; }
inline void LoadRec_SetComponent(LoadRecord& r, int32_t k, bool on)
{
    if (k >= 0 && k < 3) r.dir[k] = on ? 1 : 0;
}
inline void LoadRec_SetAllComponents(LoadRecord& r, bool on)
{
    for (int32_t k = 0; k < 3; ++k) r.dir[k] = on ? 1 : 0;
}
inline bool LoadRec_AnyComponent(const LoadRecord& r) { return r.dir[0] != 0 || r.dir[1] != 0 || r.dir[2] != 0; }
inline int32_t LoadRec_Face(const LoadRecord& r) { return r.dir[0]; }
inline void LoadRec_SetFace(LoadRecord& r, int32_t face) { r.dir[0] = static_cast<uint8_t>(face); }
inline int32_t LoadRec_DirCode(const LoadRecord& r) { return r.dir[0]; }
inline void LoadRec_SetDirCode(LoadRecord& r, int32_t code) { r.dir[0] = static_cast<uint8_t>(code); }
inline int32_t LoadRec_NodeDof(const LoadRecord& r, int32_t k) { return k >= 0 && k < 3 ? r.dir[k] : 0; }
inline void LoadRec_SetNodeDof(LoadRecord& r, int32_t k, int32_t dof)
{
    if (k >= 0 && k < 3) r.dir[k] = static_cast<uint8_t>(dof);
}
// The stored byte k as it is, whatever the kind: for listings of the record's numbered slots.
inline uint8_t LoadRec_FlagByte(const LoadRecord& r, int32_t k) { return k >= 0 && k < 3 ? r.dir[k] : 0; }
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
