// The operations of the Solid menu that build and combine bodies: primitives, Booleans of solids,
// fillets, shells and slices, and the save-or-combine loop every body-making operation runs over
// its pattern instances. Their commands (picks, prompts, dialogs) are in solids/cmd/solid_body_cmd.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "solids/solid_cmd_pattern.h"

enum : int32_t { SOLID_OP_NEW = 0, SOLID_OP_ADD = 1, SOLID_OP_REMOVE = 2, SOLID_OP_COMMON = 3 };
enum : int32_t {
    PRIM_BLOCK_CENTRE = 0,
    PRIM_BLOCK_CORNER = 1,
    PRIM_CYLINDER = 2,
    PRIM_CONE = 3,
    PRIM_SPHERE = 4,
};
constexpr double SOLID_SIZE_MIN = 1e-8, SOLID_SIZE_MAX = 9.99e30;
constexpr double SOLID_LENGTH_MIN = 1e-15, SOLID_LENGTH_MAX = 9.99e30;

struct PrimitiveOptions {
    double size[3];           // the third size's sign is its direction along the workplane normal
    double originX, originY;  // workplane coordinates
    int32_t kind;             // PRIM_*
    int32_t operation;        // SOLID_OP_*
    int32_t activeSolid;
    char title[26];
    BodyPattern pattern;
};

// The options for the next run: remembered kind, operation and sizes, origin 0, 0, a reset
// pattern, the active solid; an active solid turns a remembered new-solid operation into add.
void Kernel_PrimitiveDefaults(PrimitiveOptions* o);
// Whether the sizes are acceptable for the kind (magnitudes 1e-8 to 9.99e30; a cone's top radius
// may be 0); the message number of the first refused field in *field (its control's ID).
bool Kernel_PrimitiveSizesValid(const PrimitiveOptions& o, int32_t* field);
// Makes the primitive in the workplane and saves or combines its pattern instances; true when
// the model changed. Remembers kind, operation and sizes.
bool Kernel_MakePrimitives(PrimitiveOptions* o);

// Saves each pattern instance of body as a new solid (the next free solid ID, made active, with
// title) or combines it into *activeSolid with operation. The first failure ends the loop and no
// unused instance stays in the engine. True when the model changed.
bool Kernel_PatternSaveOrCombine(BodyPattern* pattern, int32_t body, int32_t operation, int32_t* activeSolid,
                                 const char* title);

// Booleans of solids by ID: Add unites touching solids pairwise (two listed: the second into the
// first); Remove and Common apply each tool to base (11000 on a failed one, then the next).
// True when the model changed.
bool Kernel_BooleanSolids(int32_t operation, int32_t base, const int32_t* tools, int32_t count);

// Fillets (radius) or chamfers (length) the solid edges among the curves; every edge must belong
// to one solid (else 10994, nothing changed); 10990 when the engine refuses. The value is
// remembered as the last blend value. True when the model changed.
bool Kernel_FilletChamferEdges(bool chamfer, const int32_t* curves, int32_t count, double value);
double Kernel_LastBlendValue();
// Hollows a solid to walls of thickness, open at the solid faces among the surfaces (none: false
// without a message); 11103 when the engine refuses.
bool Kernel_ShellSolid(int32_t solid, const int32_t* surfaces, int32_t count, double thickness);

// Cuts each solid by the plane (model units): the solid keeps the side behind it, the pieces in
// front become new solids. A solid without a box ends the run. True when the model changed.
bool Kernel_SliceSolids(const int32_t* solids, int32_t count, const double origin[3], const double normal[3],
                        const double axis[3]);
// Slice Match: the same with the engine's matching cut, in the current engine.
bool Kernel_SliceSolidsMatching(const int32_t* solids, int32_t count, const double origin[3], const double normal[3],
                                const double axis[3]);

// The add-material switch of the extrude and revolve commands (initially on) and command 1281,
// which inverts it and reports the new state (10978 add, 10979 remove).
bool Kernel_AddMaterial();
void Kernel_ToggleRemoveMaterial();

// The solid whose record holds an engine's body; 0 when none.
int32_t Kernel_SolidOfBody(int32_t engine, int32_t body);
