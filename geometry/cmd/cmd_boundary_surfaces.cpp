// The commands of boundaries over underlying surfaces (from surfaces, update, edit the surfaces)
// and the sketch: its curve collection into a scratch boundary and the boundary built from it.
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/topology.h"
#include "input/engine_picklist_sketch.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "geometry/construction_layer.h"
#include "solids/binding/engine_table.h"

namespace {

// Ties boundaries to the surfaces they lie over and turns sketch picks into a boundary.
// Surf_SelectWithStart is the shared selection step that opens with a given list.
// Surf_EditBoundarySurfacesCmd uses it to change the underlying surfaces and can go on to
// Surf_UpdateBoundaryCmd. For the sketch, Surf_InstallSketchHooks must run first; picks then reach
// Surf_SketchAddCurve, which fills a scratch boundary that Surf_SketchBoundaryCmd builds from.
constexpr int32_t MSG_SKETCH_FULL = 10983;
constexpr int32_t ASK_REMOVE_UNDERLYING = 15199, ASK_UPDATE_FROM_UNDERLYING = 15200;
constexpr int32_t P_COMBINE = 22793, P_UPDATE = 22795, P_COMBINE_OR_REMOVE = 22796;

}  // namespace

bool Surf_SelectWithStart(HWND owner, int32_t type, int32_t prompt, const std::vector<int32_t>& start,
                          std::vector<int32_t>* out)
{
    // `out` is emptied first, so it is also empty after Cancel or when no set is free.
    out->clear();
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    // The number was found free among the bit sets only; a range set with the same number may hold
    // old entries that would show up in the dialog.
    Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, set);
    for (int32_t id : start) IdList_Add(DBT_ID_BITS, set, id);
    if (!start.empty()) IdList_ToRanges(DBT_ID_BITS, set, DBT_ID_RANGES, set, IDRANGE_ADD);
    const int32_t r = Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type, prompt,
                                         DBT_ID_RANGES, set, 0, DBT_ID_BITS, set, 1, 1);
    if (r >= 0)
        for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
            out->push_back(id);
    // Both temporary sets go on Cancel too, so the number is free for the next selection.
    Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, set);
    return r >= 0;
}

bool Surf_BoundaryFromSurfacesCmd(HWND owner)
{
    std::vector<int32_t> ids;
    if (!Surf_SelectIds(owner, DBT_SURFACE, P_COMBINE, &ids)) return false;
    return Surf_ApplyBoundaryFromSurfaces(ids, nullptr);
}

// A nonzero `boundaryId` skips the selection. The result is true when at least one boundary was
// updated.
bool Surf_UpdateBoundaryCmd(HWND owner, int32_t boundaryId)
{
    std::vector<int32_t> ids;
    if (boundaryId != 0) ids.push_back(boundaryId);
    else if (!Surf_SelectIds(owner, DBT_BOUNDARY, P_UPDATE, &ids)) return false;
    bool any = false;
    // The call stands to the left of `||` on purpose: with `any` first, one success would
    // short-circuit and the remaining boundaries would not be updated.
    for (int32_t id : ids) any = Surf_ApplyUpdateBoundary(id) || any;
    return any;
}

void Surf_EditBoundarySurfacesCmd(HWND owner)
{
    const int32_t boundary = Dlg_SelectEntity(owner, DBT_BOUNDARY, MSG_SELECT_TO_EDIT, 0, 0, 0);
    if (boundary <= 0 || !Db_RecordExists(DBT_BOUNDARY, SET_MAIN, boundary)) return;
    const std::vector<int32_t> old = Surf_UnderlyingSurfaces(boundary);
    // The underlying surfaces are shown on the active layer while the user chooses.
    for (int32_t id : old) Kernel_SetSurfaceLayer(id, false);
    std::vector<int32_t> chosen;
    const bool ok = Surf_SelectWithStart(owner, DBT_SURFACE, P_COMBINE_OR_REMOVE, old, &chosen);
    // Put back before any return below, so Cancel also restores the layers.
    for (int32_t id : old) Kernel_SetSurfaceLayer(id, true);
    // Cancel and an emptied selection are treated alike: if there were underlying surfaces, the
    // user is asked whether to detach them, and only Yes does so.
    if (!ok || chosen.empty()) {
        if (old.empty()) return;
        if (Msg_Ask(MB_YESNO, ASK_REMOVE_UNDERLYING, Shell_EntityTypeName(DBT_BOUNDARY), static_cast<long>(boundary)) ==
            1)
            Surf_DetachUnderlying(boundary);
        return;
    }
    // The update is offered only after the new surfaces were accepted.
    if (!Surf_ApplyBoundarySurfaces(boundary, chosen)) return;
    if (Msg_Ask(MB_YESNO, ASK_UPDATE_FROM_UNDERLYING) == 1) Surf_UpdateBoundaryCmd(owner, boundary);
}

// ---- the sketch

void Surf_SketchAddCurve(int32_t curveId)
{
    const int32_t id = Pick_SketchBoundaryId();
    if (id == 0 || curveId <= 0) return;
    BoundaryRecord r;
    if (!Db_Read(id, &r, SKETCH_BOUNDARY_SET)) return;
    int32_t slot = 0;
    // One pass finds both a duplicate and the first free slot: with curves 4, 9, 0 a pick of 9
    // changes nothing, while 12 goes into slot 2.
    for (; slot < BOUNDARY_MAX_CURVES && r.curve[slot] != 0; slot++)
        if (r.curve[slot] == curveId) return;
    if (slot == BOUNDARY_MAX_CURVES) return;
    r.curve[slot] = curveId;
    if (!Db_Write(id, &r, SKETCH_BOUNDARY_SET)) return;
    // The last slot was just filled, so the sketch is closed as if OK had been pressed. The
    // message is posted, not sent, so it is handled after this pick has returned.
    if (slot == BOUNDARY_MAX_CURVES - 1) {
        Msg_Print(MSGF_ERROR, MSG_SKETCH_FULL);
        const HWND w = Pick_SketchWindow();
        if (w != 0) Win_PostMessage(w, WM_COMMAND, IDOK, 0);
    }
}

bool Surf_SketchBoundaryCmd(HWND owner, int32_t scratchId)
{
    (void)owner;
    return Surf_BoundaryFromScratch(SKETCH_BOUNDARY_SET, scratchId);
}

void Surf_InstallSketchHooks()
{
    // The current table is read, changed and written back so that its other hooks survive.
    EntNeighbours n = Ent_GetNeighbours();
    n.sketchOpen = []() { return Pick_SketchBoundaryId() != 0; };
    n.sketchAddCurve = Surf_SketchAddCurve;
    Ent_SetNeighbours(&n);
    Pick_SetSketchBoundaryCmd(Surf_SketchBoundaryCmd);
}
