// The Delete menu commands beyond one entity type: output vectors and entries, loads and
// constraints of the active sets by kind, body loads, variables and Delete Mesh, with the masks
// of the shared load-type and constraint-type choices. Owns no state between commands.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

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
enum : uint32_t { DEFINED_ON_NODE_ELEM = 0x1, DEFINED_ON_POINT = 0x2, DEFINED_ON_CURVE = 0x4, DEFINED_ON_SURFACE = 0x8 };
enum : uint32_t {
    CONSTRAINT_MASK_NODAL = 0x1,
    CONSTRAINT_MASK_POINT = 0x2,
    CONSTRAINT_MASK_CURVE = 0x4,
    CONSTRAINT_MASK_SURFACE = 0x8,
    CONSTRAINT_MASK_EQUATION = 0x10,
};

// The choice of dialog 395, in its exchange-block layout.
struct OutputVectorDeleteChoice {
    int32_t outputSet;
    int32_t vector;
    uint8_t allSets;
    uint8_t byVector;      // 1 "Output Vector", 0 "Output Category"
    uint8_t category[9];   // Displacement, Velocity / Acceleration, Force, Temperature, Others,
                           // Stress - All, Stress - Components Only, Strain - All, Strain - Components Only
    uint8_t spare;
};
static_assert(sizeof(OutputVectorDeleteChoice) == 20);

// The load-option mask bit a load kind belongs to (0 for none).
LoadTypeMask Del_LoadKindBit(int32_t kind);
// True when output vector n is kept by "Components Only".
bool Del_IsNonComponentVector(int32_t n);

// The choice of load types: dialog 162 (one type, one entity kind) when single, else 131 (check
// boxes). The boxes start from mask and definedOn, "Select All" from all; hidden load types are
// hidden, disabled entity kinds (and those the model holds none of) are disabled. True on OK with
// the three rewritten; false on Cancel with them unchanged. An empty choice keeps the dialog open.
bool Del_ChooseLoadTypes(bool single, LoadTypeMask* mask, LoadTypeMask hidden, LoadDefinedOnMask* definedOn,
                         LoadDefinedOnMask disabled, bool* all);
// The choice of constraint types: dialog 163 when single, else 130; kinds the model cannot hold
// (no nodes, points, curves or surfaces) are cleared and disabled.
bool Del_ChooseConstraintTypes(bool single, ConstraintTypeMask* mask, bool* all);
// Dialog 395 "Delete Output Vectors" filling choice; false on Cancel.
bool Del_ChooseOutputVectors(OutputVectorDeleteChoice* choice);
intptr_t Del_OutputVectorDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Del_OutputVectorDlgEnable(HWND dlg);
intptr_t Del_LoadTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Del_ConstraintTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Cores of the commands, after their dialogs and selections. The load and constraint forms work on
// the lists the commands fill (bit-set lists 2 to 6, 2 to 5) and delete them at the end.
void Del_LoadsByType(LoadTypeMask mask, LoadDefinedOnMask definedOn);
void Del_ConstraintsByType(ConstraintTypeMask mask);
int32_t Del_OutputVectors(const OutputVectorDeleteChoice& choice);   // number deleted
void Del_OutputEntries(int32_t listSet);   // values of the active vector for the listed IDs
void Del_Mesh(int32_t elementListSet, bool propertiesAndMaterials);

// Commands of the Delete menu.
void Del_LoadsByTypeCmd();
void Del_ConstraintsByTypeCmd();
void Del_BodyLoadsCmd();
void Del_VariableCmd();
void Del_OutputVectorsCmd();
void Del_OutputEntriesCmd();
void Del_MeshCmd();

// Runs the Delete menu command with this ID; false when the ID is not one of them.
bool Del_RunMenuCommand(int32_t id);
