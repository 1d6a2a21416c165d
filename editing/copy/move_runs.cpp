// The moves shared by the move commands and their script forms: the expansion of a selection to
// the positions that carry it, the engine moves of solid bodies, and the script forms.
#include "editing/copy/move_runs.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/copy/copy_curves.h"
#include "editing/copy/copy_solids.h"
#include "editing/copy/copy_workers.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/solid_move.h"

namespace {

template <typename R> bool ReadMovedRecord(int32_t type, int32_t id, R* r)
{
    std::memset(r, 0, sizeof *r);
    int32_t key = id;
    return Db_ReadAs(type, key, r);
}

// An edge or face of a solid body leaves the selection when it is expanded: dropped with a line,
// or its whole body goes on the solid list and moves in its engine. face: a surface (else a
// curve). An edge of a sheet body is dropped and a face of one moves its body; an edge or face of a
// solid body is dropped; an edge of a wire body moves its body. Bodies of the second engine cannot
// be asked and are dropped (their vertex points never move without their body). False only when
// the solid list cannot be written.
bool SolidOwned(bool face, int32_t id, uint8_t engine, int32_t handle, const char* verb)
{
    const char* what = face ? "Surface" : "Curve";
    Kernel_Select(engine);
    if (!Kernel_RequireParasolid()) return true;
    const SolidEngine* e = Kernel_Current();
    const int32_t solid = handle != 0 && e != nullptr && e->getBodyUsing != nullptr ? e->getBodyUsing(handle) : -1;
    SolidRecord body;
    if (solid < ID_MIN || !ReadMovedRecord(DBT_SOLID, solid, &body)) {
        Msg_PrintText(0x100, 0, "%s %ld cannot be %s: no solid engine holds its body.", what, static_cast<long>(id),
                      verb);
        return true;
    }
    const bool sheet = e->isBodySheet != nullptr && e->isBodySheet(body.bodyHandle);
    const bool wire = !sheet && e->isBodyWire != nullptr && e->isBodyWire(body.bodyHandle);
    if ((face && sheet) || wire) return IdList_Add(DBT_ID_BITS, MOVE_SOLIDS, solid);
    Msg_PrintText(0x100, 0, "%s %ld from %s %ld cannot be %s.", what, static_cast<long>(id),
                  sheet ? "Surface" : "Solid", static_cast<long>(solid), verb);
    return true;
}

}  // namespace

void Move_ClearLists()
{
    for (int32_t set = 1; set <= 10; ++set) Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, MOVE_SEL);
}

int32_t Move_PositionType(int32_t type)
{
    if (type == DBT_NODE || type == DBT_ELEMENT) return DBT_NODE;
    if (type == DBT_CSYS) return DBT_CSYS;
    return DBT_POINT;
}

// The selection as the points or nodes that carry its coordinates, in MOVE_POS. Solid vertices are
// dropped with a line each; edges and faces of solid bodies are dropped or put their bodies on the
// solid list (SolidOwned). elementOrient: add the orientation nodes of beam-type elements.
// False: refused or unreadable.
bool Move_ExpandToPositions(int32_t type, bool elementOrient, const char* verb)
{
    Db_DeleteSet(DBT_ID_BITS, MOVE_POS);
    auto each = [](int32_t list, auto fn) {
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id))
            if (!fn(id)) return false;
        return true;
    };
    switch (type) {
    case DBT_POINT:
        return each(MOVE_SEL, [](int32_t id) {
            PointRecord p;
            if (!ReadMovedRecord(DBT_POINT, id, &p)) return false;
            if (p.pointKind == POINT_SOLID_VERTEX) {
                Msg_PrintText(0x100, 0, "Solid Point %ld cannot be moved.", static_cast<long>(id));
                return true;
            }
            return IdList_Add(DBT_ID_BITS, MOVE_POS, id);
        });
    case DBT_VOLUME:
        if (!each(MOVE_SEL, [](int32_t id) {
                VolumeRecord v;
                if (!ReadMovedRecord(DBT_VOLUME, id, &v)) return false;
                for (int32_t s : v.surface)
                    if (s > 0 && !IdList_Add(DBT_ID_BITS, MOVE_SURFACES, s)) return false;
                return true;
            }))
            return false;
        [[fallthrough]];
    case DBT_SURFACE: {
        const int32_t surfaces = type == DBT_VOLUME ? MOVE_SURFACES : MOVE_SEL;
        if (!each(surfaces, [&](int32_t id) {
                SurfaceRecord s;
                if (!ReadMovedRecord(DBT_SURFACE, id, &s)) return false;
                if (s.kind == SURF_SOLID_FACE) return SolidOwned(true, id, s.engineIndex, s.faceHandle, verb);
                if (s.kind == SURF_BOUNDARY) {
                    BoundaryRecord b;
                    if (!ReadMovedRecord(DBT_BOUNDARY, id, &b)) return false;
                    for (int32_t c : b.curve) {
                        if (c == 0) break;
                        if (!IdList_Add(DBT_ID_BITS, MOVE_CURVES, c)) return false;
                    }
                    return true;
                }
                for (int32_t c : s.curve)
                    if (c > 0 && !IdList_Add(DBT_ID_BITS, MOVE_CURVES, c)) return false;
                return true;
            }))
            return false;
        [[fallthrough]];
    }
    case DBT_CURVE: {
        const int32_t curves = type == DBT_CURVE ? MOVE_SEL : MOVE_CURVES;
        return each(curves, [&](int32_t id) {
            CurveRecord c;
            if (!ReadMovedRecord(DBT_CURVE, id, &c)) return false;
            if (c.kind == CURVE_SOLID_EDGE) return SolidOwned(false, id, c.engineIndex, c.edgeHandle, verb);
            return Copy_AddCurvePoints(id, MOVE_POS);
        });
    }
    case DBT_NODE: return IdList_AddList(DBT_ID_BITS, MOVE_SEL, MOVE_POS);
    case DBT_ELEMENT:
        if (Copy_HasUnsupportedElements(MOVE_SEL, true)) return false;
        if (!each(MOVE_SEL, [](int32_t id) {
                ElementRecord e;
                if (!ReadMovedRecord(DBT_ELEMENT, id, &e)) return false;
                for (int32_t n : e.node)
                    if (n > 0 && !IdList_Add(DBT_ID_BITS, MOVE_POS, n)) return false;
                return true;
            }))
            return false;
        return !elementOrient || Copy_AddOrientationNodes(DBT_ID_BITS, MOVE_SEL, DBT_ID_BITS, MOVE_POS);
    case DBT_CSYS: return IdList_AddList(DBT_ID_BITS, MOVE_SEL, MOVE_POS);
    default: return false;
    }
}

// Solids move in their engines: each listed solid's engine is made current and loaded; a
// failure ends the command.
bool Move_EnsureSolidEngines(int32_t list)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        SolidRecord r;
        if (!ReadMovedRecord(DBT_SOLID, id, &r)) return false;
        Kernel_Select(r.engineIndex);
        if (!Kernel_Ensure(true)) return false;
    }
    return true;
}

// Bodies turned about the axis, then moved by distance along it.
bool Move_TurnAndShiftBodies(int32_t list, const double base[3], const double axis[3], double angle, double distance)
{
    const bool turned = Kernel_RotateSolid(list, base, axis, angle);
    return distance == 0 ? turned : Kernel_TranslateSolid(list, axis[0], axis[1], axis[2], distance) && turned;
}

void Move_RotateSelection(int32_t type, const double base[3], const double axis[3], double angle, double distance)
{
    Move_Positions(type, [&](int32_t pt, int32_t list) { Mod_RotateCoords(pt, list, base, axis, angle, distance); });
    if (type == DBT_ELEMENT) Mod_RotateOrientations(MOVE_SEL, axis, angle);
}

// The selection list filled from a caller's list (read before the command's lists are cleared,
// since it may be one of them); false when it is empty or a list write fails.
bool Move_SelectList(int32_t listType, int32_t listSet)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id); id = IdList_Next(listType, listSet, id))
        ids.push_back(id);
    Move_ClearLists();
    for (int32_t id : ids)
        if (!IdList_Add(DBT_ID_BITS, MOVE_SEL, id)) return false;
    return !ids.empty() && IdList_ToRanges(DBT_ID_BITS, MOVE_SEL, DBT_ID_RANGES, MOVE_SEL, 0);
}

bool Move_ShiftSelection(int32_t type, const double direction[3], double length)
{
    return Move_Run(
        type, true, "moved",
        [&] {
            Move_Positions(type, [&](int32_t pt, int32_t list) {
                Mod_MoveAlongVector(pt, list, direction[0], direction[1], direction[2], length);
            });
        },
        [&](int32_t list) { return Kernel_TranslateSolid(list, direction[0], direction[1], direction[2], length); });
}

bool Move_RotateSelectionBy(int32_t type, const double base[3], const double axis[3], double angle, double distance)
{
    return Move_Run(
        type, true, "moved", [&] { Move_RotateSelection(type, base, axis, angle, distance); },
        [&](int32_t list) { return Move_TurnAndShiftBodies(list, base, axis, angle, distance); });
}

bool Move_ScaleSelection(int32_t type, int32_t csys, const double base[3], const double factors[3],
                         const double bodyFactors[3])
{
    return Move_Run(
        type, false, "scaled",
        [&] {
            Move_Positions(type, [&](int32_t pt, int32_t list) { Mod_ScaleCoords(pt, list, csys, base, factors); });
        },
        [&](int32_t list) {
            return Copy_ScaleSolids(list, false, false, base, bodyFactors[0], bodyFactors[1], bodyFactors[2]);
        });
}

bool Mod_MoveListBy(int32_t listType, int32_t listSet, int32_t type, const double direction[3], double length)
{
    if (!Move_SelectList(listType, listSet)) {
        Move_ClearLists();
        return false;
    }
    return Move_ShiftSelection(type, direction, length);
}

bool Mod_RotateListBy(int32_t listType, int32_t listSet, int32_t type, const double base[3], const double axis[3],
                      double angle, double distance)
{
    if (!Move_SelectList(listType, listSet)) {
        Move_ClearLists();
        return false;
    }
    return Move_RotateSelectionBy(type, base, axis, angle, distance);
}

bool Mod_ScaleList(int32_t listType, int32_t listSet, int32_t type, int32_t csys, const double base[3],
                   const double factors[3])
{
    if (!Move_SelectList(listType, listSet)) {
        Move_ClearLists();
        return false;
    }
    // A body scales uniformly, by the first factor, about the base point.
    const double uniform[3] = {factors[0], factors[0], factors[0]};
    return Move_ScaleSelection(type, csys, base, factors, uniform);
}
