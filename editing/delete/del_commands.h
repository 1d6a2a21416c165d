// Deletions beyond one entity type: loads and constraints of the active sets by kind and Delete
// Mesh, with the masks of the shared load-type and constraint-type choices and the output-vector
// categories. The commands and the choices are in cmd/del_commands_cmd.h. Owns no state.
#pragma once
#include <cstdint>

// One bit per load option: 0x1 body loads, 0x2 nodal heat generation, 0x4 nodal heat flux, 0x8
// nonlinear/dynamic, 0x10 forces/moments, 0x20 displacements, 0x40 accelerations, 0x80 distributed
// loads, 0x100 pressures, 0x200 elemental heat generation, 0x400 elemental heat flux, 0x800
// velocities, 0x1000 nodal temperatures, 0x2000 elemental temperatures, 0x4000 convection, 0x8000
// radiation, 0x10000 nonlinear forces, 0x20000 fluid pressure, 0x40000 tracking quantities, 0x80000
// unknown condition, 0x100000 slip condition, 0x200000 fan curve, 0x400000 periodic condition.
typedef uint32_t LoadTypeMask;
// 0x1 nodes and elements, 0x2 points, 0x4 curves, 0x8 surfaces.
typedef uint32_t LoadDefinedOnMask;
// 0x1 nodal constraints, 0x2 on points, 0x4 on curves, 0x8 on surfaces, 0x10 constraint equations.
typedef uint32_t ConstraintTypeMask;

constexpr LoadTypeMask LOAD_MASK_ALL = 0x7FFFFF;
enum : uint32_t {
    DEFINED_ON_NODE_ELEM = 0x1,
    DEFINED_ON_POINT = 0x2,
    DEFINED_ON_CURVE = 0x4,
    DEFINED_ON_SURFACE = 0x8
};
enum : uint32_t {
    CONSTRAINT_MASK_NODAL = 0x1,
    CONSTRAINT_MASK_POINT = 0x2,
    CONSTRAINT_MASK_CURVE = 0x4,
    CONSTRAINT_MASK_SURFACE = 0x8,
    CONSTRAINT_MASK_EQUATION = 0x10,
};

// The load-option mask bit a load kind belongs to (0 for none).
LoadTypeMask Del_LoadKindBit(int32_t kind);
// True when output vector n is kept by "Components Only".
bool Del_IsNonComponentVector(int32_t n);

// The bit-set lists (DBT_ID_BITS) the commands fill and the deletions read: loads by the entities
// they lie on, constraints likewise, and Delete Mesh's elements, nodes and coordinate systems.
enum : int32_t {
    DEL_LOADS_LIST_NODES = 2,
    DEL_LOADS_LIST_ELEMENTS = 3,
    DEL_LOADS_LIST_POINTS = 4,
    DEL_LOADS_LIST_CURVES = 5,
    DEL_LOADS_LIST_SURFACES = 6
};
enum : int32_t {
    DEL_CONSTRAINTS_LIST_NODES = 2,
    DEL_CONSTRAINTS_LIST_POINTS = 3,
    DEL_CONSTRAINTS_LIST_CURVES = 4,
    DEL_CONSTRAINTS_LIST_SURFACES = 5
};
enum : int32_t { DEL_MESH_LIST_ELEMENTS = 1, DEL_MESH_LIST_NODES = 2, DEL_MESH_LIST_CSYS = 3 };

// Cores of the commands, after their dialogs and selections. The load and constraint forms work on
// the lists the commands fill (bit-set lists 2 to 6, 2 to 5) and delete them at the end.
void Del_LoadsByType(LoadTypeMask mask, LoadDefinedOnMask definedOn);
void Del_ConstraintsByType(ConstraintTypeMask mask);
void Del_Mesh(int32_t elementListSet, bool propertiesAndMaterials);
