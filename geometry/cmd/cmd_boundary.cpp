// The boundary surface commands: New, Edit and Map with the mapping dialog (181); the loops and
// the build are in geometry/surf_boundary.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/topology.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "views/workplane.h"
#include "mesh/mesh_boundary_surface.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Gathers the curves, holes and mapping of a boundary surface from the user and hands them to the
// functions that build and store it. Surf_BoundaryCmd runs the curve selections and splits the
// first one into loops; for an edit it also goes through the holes and opens the mapping dialog.
// That dialog works on the shared g_dialogRecord, which must be loaded before it opens and is
// copied back after OK. Surf_EditBoundaryCmd repeats this for a list of boundaries and handles
// their old references, while Surf_MapBoundaryCmd sets one mapping for many boundaries without
// asking for curves.
constexpr int32_t ASK_MORE_HOLES = 15074, ASK_FIRST_HOLE = 15076, ASK_MAP = 15135;
constexpr int32_t P_BOUNDARY = 20838, P_EDIT_HOLE = 21063, P_NEW_HOLE = 21064;
constexpr int32_t P_MAP = 22012, T_MAP_SURFACE = 22013;
constexpr int32_t DLG_BOUNDARY_MAPPING = 181;
constexpr int32_t ID_MAP_PLANAR = 14001, ID_MAP_SURFACE = 14002, ID_MAP_LABEL = 17003, ID_MAP_FIELD = 11251;

struct Box {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    void Add(const double p[3])
    {
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    double Size() const { return (hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2]); }
};

// These are the same control numbers as ID_MAP_PLANAR, ID_MAP_SURFACE and ID_MAP_FIELD, so the
// reader and the dialog procedure must keep addressing the same controls.
constexpr int32_t ID_STORE_MAP_PLANAR = 14001;
constexpr int32_t ID_STORE_MAP_SURFACE = 14002;
constexpr int32_t ID_MAP_SURFACE_ID = 11251;

}  // namespace

// With `store` false nothing is written and the result is true. Otherwise the record changes only
// when the choice is complete, so a refused surface number leaves the old mapping in place.
bool Surf_ReadBoundaryMapping(HWND dialog, BoundaryRecord* record, bool store)
{
    const int32_t choice = Dlg_GetRadio(dialog, ID_STORE_MAP_PLANAR, ID_STORE_MAP_SURFACE, 0);
    if (!store) return true;
    if (choice == 0) {
        record->mappingKind = BND_MAP_PLANAR;
        // Planar mapping goes with surface 0, so no stale surface number stays behind in the
        // record.
        record->mappingSurface = 0;
        return true;
    }
    // Read into a local first: on a bad entry the function returns before either mapping field is
    // touched.
    int32_t surface = 0;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dialog, ID_MAP_SURFACE_ID, &surface)) return false;
    record->mappingKind = BND_MAP_SURFACE;
    record->mappingSurface = surface;
    return true;
}

// ---- commands

namespace {

// The curves chosen in the selection dialog, opening with `start`; false on Cancel.
bool SelectCurves(HWND owner, int32_t prompt, const std::vector<int32_t>& start, std::vector<int32_t>* out)
{
    return Surf_SelectWithStart(owner, DBT_CURVE, prompt, start, out);
}

// Rebuilds the loops from the flat curve array. Curves 5, 6, 7, 8 with BND_LOOP_FIRST on 5 and 8
// give {5, 6, 7} and {8}. The first zero ends the list, and the first curve opens a loop even
// without the flag.
std::vector<std::vector<int32_t>> LoopsOf(const BoundaryRecord* r)
{
    std::vector<std::vector<int32_t>> loops;
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && r->curve[i] != 0; i++) {
        if (loops.empty() || (r->curveFlags[i] & BND_LOOP_FIRST)) loops.emplace_back();
        loops.back().push_back(r->curve[i]);
    }
    return loops;
}

// Working copy for the mapping dialog, whose procedure has no other way to reach the command's
// record.
BoundaryRecord g_dialogRecord;

}  // namespace

intptr_t Surf_BoundaryMappingDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG: {
        const bool mapped = g_dialogRecord.mappingKind == BND_MAP_SURFACE;
        Dlg_SetInt(dlg, ID_MAP_FIELD, g_dialogRecord.mappingSurface);
        Win_CheckDlgButton(dlg, mapped ? ID_MAP_SURFACE : ID_MAP_PLANAR, BST_CHECKED);
        Dlg_Enable(dlg, ID_MAP_LABEL, mapped);
        Dlg_Enable(dlg, ID_MAP_FIELD, mapped);
        Win_SetFocus(Win_GetDlgItem(dlg, ID_MAP_PLANAR));
        // Returning 0 tells Windows to keep the focus set just above; a nonzero result would move
        // it to the default control.
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case ID_MAP_PLANAR:
        case ID_MAP_SURFACE: {
            const bool mapped = LOWORD(w) == ID_MAP_SURFACE;
            Win_CheckDlgButton(dlg, ID_MAP_PLANAR, mapped ? BST_UNCHECKED : BST_CHECKED);
            Win_CheckDlgButton(dlg, ID_MAP_SURFACE, mapped ? BST_CHECKED : BST_UNCHECKED);
            Dlg_Enable(dlg, ID_MAP_LABEL, mapped);
            Dlg_Enable(dlg, ID_MAP_FIELD, mapped);
            return 1;
        }
        case IDOK:
            // When the surface field is refused the dialog stays open for another try.
            if (Surf_ReadBoundaryMapping(dlg, &g_dialogRecord, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// Builds a new boundary, or rebuilds `editId` under its own number. Returns true once the boundary
// is stored, and false on cancel, on an empty outer selection or on a failed read, split or build.
// `scratchId` counts only when `editId` is 0.
bool Surf_BoundaryCmd(HWND owner, int32_t editId, int32_t scratchId)
{
    const int32_t id = editId != 0 ? editId : Db_Header()->nextFreeId[DBT_SURFACE];
    BoundaryRecord record;
    std::memset(&record, 0, sizeof record);
    std::vector<std::vector<int32_t>> loops;
    if (editId != 0) {
        int32_t key = editId;
        if (!Db_Read(key, &record)) return false;
        loops = LoopsOf(&record);
    } else if (scratchId != 0) {
        // A scratch boundary already holds its curves, so this route opens no selection here.
        return Surf_BoundaryFromScratch(SET_SCRATCH_FIRST, scratchId);
    }
    std::vector<int32_t> outerStart = loops.empty() ? std::vector<int32_t>{} : loops[0];
    for (;;) {
        std::vector<int32_t> outer;
        if (!SelectCurves(owner, P_BOUNDARY, outerStart, &outer) || outer.empty()) return false;
        std::vector<std::vector<int32_t>> groups;
        if (!Surf_SplitBoundaryLoops(outer, &groups)) return false;
        if (editId != 0) {
            size_t total = outer.size();
            // loops[0] is the outer loop, so the holes start at 1. Clearing a hole's selection
            // drops that hole from the new record, while Cancel gives up the whole edit.
            for (size_t h = 1; h < loops.size(); h++) {
                std::vector<int32_t> hole;
                if (!SelectCurves(owner, P_EDIT_HOLE, loops[h], &hole)) return false;
                if (!hole.empty()) groups.push_back(hole);
                total += hole.size();
            }
            for (;;) {
                // The first group is taken as the outer loop: three groups mean two holes, and the
                // question then names that number.
                const long holes = static_cast<long>(groups.size()) - 1;
                const int32_t a = holes == 0 ? Msg_Ask(MB_YESNOCANCEL, ASK_FIRST_HOLE, static_cast<long>(id))
                                             : Msg_Ask(MB_YESNOCANCEL, ASK_MORE_HOLES, static_cast<long>(id), holes);
                if (a < 0) return false;
                if (a == 0) break;
                std::vector<int32_t> hole;
                if (!SelectCurves(owner, P_NEW_HOLE, {}, &hole)) return false;
                if (!hole.empty()) groups.push_back(hole);
                total += hole.size();
                // No further hole is offered once the curves reach the number of slots in the
                // record.
                if (total >= static_cast<size_t>(BOUNDARY_MAX_CURVES)) break;
            }
            // The whole record goes in so that the dialog can show the current mapping, but only
            // the two mapping fields come back.
            g_dialogRecord = record;
            if (Dlg_Modal(owner, DLG_BOUNDARY_MAPPING, Surf_BoundaryMappingDlgProc) != IDOK) return false;
            record.mappingKind = g_dialogRecord.mappingKind;
            record.mappingSurface = g_dialogRecord.mappingSurface;
        }
        const BoundaryBuild b = Surf_ApplyBoundary(id, groups, false, &record);
        if (b == BOUNDARY_STORED) return true;
        if (b == BOUNDARY_FAILED) return false;
        // Any other result reopens the selection with the curves just chosen instead of the stored
        // ones.
        outerStart = outer;  // back to the selection as it stands
    }
}

// Edits the chosen boundaries one after another; the first cancel or failure ends the run, and the
// boundaries already done stay changed.
void Surf_EditBoundaryCmd(HWND owner)
{
    std::vector<int32_t> ids;
    if (!Surf_SelectIds(owner, DBT_BOUNDARY, TITLE_SELECT_TO_EDIT, &ids)) return;
    for (int32_t id : ids) {
        BoundaryRecord before;
        int32_t key = id;
        // The old record must be read before the edit, because storing under the same number
        // replaces the references that are released below.
        if (!Db_Read(key, &before)) break;
        // The store counts the new record's references; the old ones go after it succeeded.
        if (!Surf_BoundaryCmd(owner, id, 0)) break;
        Surf_ReleaseBoundary(&before);
    }
}

void Surf_MapBoundaryCmd(HWND owner)
{
    std::vector<int32_t> ids;
    if (!Surf_SelectIds(owner, DBT_BOUNDARY, P_MAP, &ids)) return;
    // Yes leads to the choice of a surface. No leaves `surface` at 0, the value the mapping dialog
    // stores for planar mapping.
    const int32_t a = Msg_Ask(MB_YESNO, ASK_MAP);
    if (a < 0) return;
    int32_t surface = 0;
    if (a == 1) {
        for (;;) {
            surface = Dlg_SelectEntity(owner, DBT_SURFACE, T_MAP_SURFACE, 0, 0, 0);
            if (surface < 0) return;
            SurfaceRecord s;
            int32_t key = surface;
            // A boundary surface cannot serve as the mapping surface, so the question is put again
            // until another kind is chosen or the user cancels.
            if (Db_Read(key, &s) && s.kind == SURF_BOUNDARY) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MAP_BOUNDARY);
                continue;
            }
            break;
        }
    }
    Surf_ApplyBoundaryMapping(ids, surface);
}
