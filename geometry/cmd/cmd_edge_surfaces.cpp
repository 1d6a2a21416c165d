// The Edge Surface dialog (211) with its reader, and the edge surface, corner surface and aligned
// loft commands; the surfaces are in geometry/surf_edge_surfaces.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/topology.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Provides the edge surface, corner surface and aligned loft commands. Two of them share dialog
// 211 and its reader, which fill an EdgeCurvesInput that the command owns and publishes through
// g_edge while it runs. A command takes its input either from dialogs or, when given a list set or
// a number block, without asking. The loft has a second path that sends an ordered list of curves
// to the engine instead of using the four-curve form.
constexpr int32_t ASK_THREE_CORNERS = 15073;
constexpr int32_t DLG_EDGE = 211;
constexpr int32_t F_EDGE_CURVE1 = 11201, L_CURVE4 = 17003, F_CURVE4 = 11204, B_THREE = 14001, B_FOUR = 14002,
                  G_SHAPE = 16000;
constexpr int32_t P_EDGE_CORNER1 = 22970;
constexpr int32_t P_LOFT_CURVES = 22304;

// Points at a local of the running command, so it must be set before the dialog or the reader is
// used and cleared before the command returns; both use it without a null test.
EdgeCurvesInput* g_edge = nullptr;

// The first four members of an automation list in ID order; their number.
int FirstMembers(int32_t listSet, int32_t out[4])
{
    int n = 0;
    // Members 3, 8, 9, 12, 20 give the first four and the result 4, so the caller cannot tell a
    // longer list from one of exactly four.
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); n < 4 && Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, listSet, id))
        out[n++] = id;
    return n;
}

}  // namespace

// Fills the block behind g_edge. `given` means the curves are already in it and no field is read;
// `readCurves` false takes just the three or four sided choice.
bool Surf_ReadEdgeCurves(HWND dlg, bool readCurves, bool given)
{
    EdgeCurvesInput* b = g_edge;
    if (!given && dlg != 0) b->fourSided = Win_IsDlgButtonChecked(dlg, B_FOUR) == BST_CHECKED ? 1 : 0;
    if (!readCurves) return true;
    // The curve fields are read one by one as the check reaches them; a curve named twice takes
    // the focus.
    auto field = [](void* context, int32_t i, int32_t* id) {
        // Curve index 0 to 3 maps to fields 11201 to 11204. The dialog handle comes through
        // `context`, because a lambda without captures is needed for a plain function pointer.
        return Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, *static_cast<HWND*>(context), F_EDGE_CURVE1 + i, id);
    };
    int32_t twice = -1;
    // The cast gives both branches of the conditional a common type; a null reader means the
    // numbers in the block are used as they are.
    const EdgeCurveReader reader = given ? nullptr : static_cast<EdgeCurveReader>(field);
    const bool ok = Surf_CheckEdgeCurves(b, reader, &dlg, &twice);
    // Posted so that the focus moves after the current message is finished. `twice` stays -1 when
    // no curve was repeated.
    if (!ok && twice >= 0 && dlg != 0) Win_PostMessage(dlg, WM_DLG_FOCUS_FIELD, F_EDGE_CURVE1 + twice, 0);
    return ok;
}

intptr_t Surf_EdgeCurvesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Matches the fourSided value of 1 that both commands set beforehand.
        Win_CheckDlgButton(dlg, B_FOUR, BST_CHECKED);
        // The loft has no three-sided form, so the choice is hidden. B_FOUR stays checked while
        // hidden, which keeps the reader's answer at four sides.
        if (g_edge->mode == 0) {
            for (int32_t id : {G_SHAPE, B_THREE, B_FOUR}) Dlg_ShowEnable(dlg, id, false);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, F_EDGE_CURVE1));
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Surf_ReadEdgeCurves(dlg, false, false);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case B_THREE:
        case B_FOUR: {
            const bool four = LOWORD(w) == B_FOUR;
            Win_CheckDlgButton(dlg, B_THREE, four ? BST_UNCHECKED : BST_CHECKED);
            Win_CheckDlgButton(dlg, B_FOUR, four ? BST_CHECKED : BST_UNCHECKED);
            // The fourth curve's label and field follow the choice, so a three-sided surface
            // offers no fourth entry.
            Dlg_Enable(dlg, L_CURVE4, four);
            Dlg_Enable(dlg, F_CURVE4, four);
            return 1;
        }
        case IDOK:
            if (Surf_ReadEdgeCurves(dlg, true, false)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// Listed curves are taken without a dialog: three members make a three-sided surface, four or more
// use the first four, and fewer than three fail.
bool Surf_EdgeSurfaceCmd(HWND owner, int32_t listSet)
{
    EdgeCurvesInput b{};
    b.mode = 1;
    b.fourSided = 1;
    g_edge = &b;
    bool ok = false;
    if (listSet == 0) {
        ok = Dlg_Modal(owner, DLG_EDGE, Surf_EdgeCurvesDlgProc) == IDOK;
    } else {
        const int n = FirstMembers(listSet, b.curve);
        b.fourSided = n == 4 ? 1 : 0;
        ok = n >= 3 && Surf_ReadEdgeCurves(0, true, true);
    }
    g_edge = nullptr;
    return ok && Surf_ApplyEdgeSurface(&b);
}

bool Surf_CornersCmd(HWND owner, const double* block)
{
    double c[4][3];
    int32_t count = 4;
    if (block != nullptr) {
        // Three arrays of 20: X, Y, Z; X element 4 of -1 marks three corners.
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++) c[i][k] = block[k * 20 + i];
        if (block[4] == -1.0) count = 3;
        return Surf_ApplyCorners(count, c);
    }
    ModelHeader* h = Db_Header();
    for (int i = 0; i < 4; i++) {
        // Each corner has its own prompt number, counted up from the first. The header's position
        // is updated in place, so the next corner starts at this one.
        if (Dlg_Locate(owner, DBT_POINT, P_EDGE_CORNER1 + i, &h->lastPosition[0], &h->lastPosition[1],
                       &h->lastPosition[2], nullptr)) {
            std::memcpy(c[i], h->lastPosition, sizeof c[i]);
            continue;
        }
        // Cancel at one of the first three corners ends the command; at the fourth it may mean
        // that three are enough, so the user is asked.
        if (i < 3 || Msg_Ask(MB_YESNO, ASK_THREE_CORNERS) != 1) return false;
        count = 3;
    }
    return Surf_ApplyCorners(count, c);
}

bool Surf_AlignedLoftCmd(HWND owner, int32_t listSet)
{
    if (Surf_UseEngine(SURF_SHEET_LOFTED)) {
        // The engine lofts through any number of curves, in the order given.
        std::vector<int32_t> curves;
        int32_t set = listSet;
        if (listSet == 0) {
            set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            if (Id_IsNone(set)) return false;
            Db_DeleteSet(DBT_ID_RANGES, set);
            if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE,
                                   P_LOFT_CURVES, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) < 1)
                return false;
        }
        // The order must be read before the sets are deleted below.
        const bool ordered = Surf_CurvesInEntryOrder(set, &curves);
        // Only sets made here are deleted; a set passed in still belongs to the caller.
        if (listSet == 0) {
            Db_DeleteSet(DBT_ID_BITS, set);
            Db_DeleteSet(DBT_ID_RANGES, set);
        }
        return ordered && Surf_EngineLoft(curves);
    }
    EdgeCurvesInput b{};
    b.mode = 0;
    b.fourSided = 1;
    g_edge = &b;
    bool ok = false;
    if (listSet == 0) {
        ok = Dlg_Modal(owner, DLG_EDGE, Surf_EdgeCurvesDlgProc) == IDOK;
    } else {
        const int n = FirstMembers(listSet, b.curve);
        // Unlike the edge surface, three curves are not enough here.
        ok = n == 4 && Surf_ReadEdgeCurves(0, true, true);
    }
    g_edge = nullptr;
    return ok && Surf_LoftEdgeCurves(&b);
}
