// The moves of Move By, Rotate By and Scale, shared by the move commands and their script forms:
// the scratch lists of a move, the expansion of the selection to the points or nodes that carry
// its coordinates (with the bodies of solid edges and faces), the moves of positions and of solid
// bodies in their engines, and the script forms over a caller's list. No state beyond one move.
#pragma once
#include <cstdint>

#include "core/display.h"
#include "core/lists/id_list.h"
#include "core/entity_types.h"
#include "editing/modify/mod_move.h"

// Bit lists of a move: the selection, the dependents of moved systems, scratch, the positions to
// move, and the curves, surfaces and solids the expansion collects.
enum : int32_t {
    MOVE_SEL = 1,
    MOVE_SYSTEMS = 2,
    MOVE_POINTS = 3,
    MOVE_NODES = 4,
    MOVE_SCRATCH1 = 5,
    MOVE_SCRATCH2 = 6,
    MOVE_POS = 7,
    MOVE_CURVES = 8,
    MOVE_SURFACES = 9,
    MOVE_SOLIDS = 10,
};

void Move_ClearLists();

int32_t Move_PositionType(int32_t type);

// The selection as the points or nodes that carry its coordinates, in MOVE_POS. Solid vertices are
// dropped with a line each; edges and faces of solid bodies are dropped or put their bodies on the
// solid list (SolidOwned). elementOrient: add the orientation nodes of beam-type elements.
// False: refused or unreadable.
bool Move_ExpandToPositions(int32_t type, bool elementOrient, const char* verb);

// Solids move in their engines: each listed solid's engine is made current and loaded; a
// failure ends the command.
bool Move_EnsureSolidEngines(int32_t list);

// Bodies turned about the axis, then moved by distance along it.
bool Move_TurnAndShiftBodies(int32_t list, const double base[3], const double axis[3], double angle, double distance);

void Move_RotateSelection(int32_t type, const double base[3], const double axis[3], double angle, double distance);

// The selection list filled from a caller's list (read before the command's lists are cleared,
// since it may be one of them); false when it is empty or a list write fails.
bool Move_SelectList(int32_t listType, int32_t listSet);

// The Move By, Rotate By and Scale moves of the selection, run by Move_Run: positions and bodies
// moved length along direction; or turned about the axis through base, then moved distance along
// it; or positions scaled about base by the factors in csys and bodies by bodyFactors about base.
bool Move_ShiftSelection(int32_t type, const double direction[3], double length);
bool Move_RotateSelectionBy(int32_t type, const double base[3], const double axis[3], double angle, double distance);
bool Move_ScaleSelection(int32_t type, int32_t csys, const double base[3], const double factors[3],
                         const double bodyFactors[3]);

// Runs the move on the positions; moved systems carry their dependents along.
template <typename Move> void Move_Positions(int32_t type, Move move)
{
    const int32_t pt = Move_PositionType(type);
    if (pt != DBT_CSYS) {
        move(pt, MOVE_POS);
    } else if (Mod_ExpandMoveSelection(MOVE_POS, MOVE_SYSTEMS, MOVE_POINTS, MOVE_NODES, MOVE_SCRATCH1, MOVE_SCRATCH2)) {
        Mod_TransformCoords(true, MOVE_POS, DBT_POINT, MOVE_POINTS);
        Mod_TransformCoords(true, MOVE_POS, DBT_NODE, MOVE_NODES);
        Mod_TransformCoords(true, MOVE_POS, DBT_CSYS, MOVE_SYSTEMS);
        move(DBT_CSYS, MOVE_POS);
        Mod_TransformCoords(false, MOVE_POS, DBT_CSYS, MOVE_SYSTEMS);
        Mod_TransformCoords(false, MOVE_POS, DBT_POINT, MOVE_POINTS);
        Mod_TransformCoords(false, MOVE_POS, DBT_NODE, MOVE_NODES);
    }
    const bool mesh = pt == DBT_NODE || pt == DBT_CSYS;
    Display_InvalidateAllCaches(pt != DBT_NODE, mesh, mesh, mesh, mesh, mesh);
}

// Runs the engine move, move(list), on the listed solids and drops every view's display data.
template <typename Move> bool Move_Solids(int32_t list, Move move)
{
    const bool ok = Move_EnsureSolidEngines(list) && move(list);
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    return ok;
}

// One move of the selection: selected solids move in their engines (moveBodies(list)); any other
// type moves the positions it expands to (movePositions()), then the bodies the expansion put on
// the solid list. The lists are cleared afterwards.
template <typename MovePositionsFn, typename MoveBodiesFn>
bool Move_Run(int32_t type, bool elementOrient, const char* verb, MovePositionsFn movePositions,
              MoveBodiesFn moveBodies)
{
    bool ok = false;
    if (type == DBT_SOLID) {
        ok = Move_Solids(MOVE_SEL, moveBodies);
    } else {
        ok = Move_ExpandToPositions(type, elementOrient, verb);
        if (ok) movePositions();
        if (ok && Id_IsValid(IdList_Next(DBT_ID_BITS, MOVE_SOLIDS, -1))) ok = Move_Solids(MOVE_SOLIDS, moveBodies);
    }
    Move_ClearLists();
    return ok;
}

// The Move By, Rotate By and Scale moves without dialogs (scripts): the members of the bit list
// (listType, listSet) of the entity type, expanded and moved as the commands do. False when the
// selection is refused or a listed record cannot be read (nothing moved); solids move in their engines.
bool Mod_MoveListBy(int32_t listType, int32_t listSet, int32_t type, const double direction[3], double length);
bool Mod_RotateListBy(int32_t listType, int32_t listSet, int32_t type, const double base[3], const double axis[3],
                      double angle, double distance);
bool Mod_ScaleList(int32_t listType, int32_t listSet, int32_t type, int32_t csys, const double base[3],
                   const double factors[3]);
