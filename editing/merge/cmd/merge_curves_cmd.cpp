// Tools, Check, Coincident Curves and Planar: curves that run through the same points are merged
// into one (every reference moved to the kept curve), and nodes are checked against a plane and,
// when asked, moved onto it.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/curve_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/cmd/merge_coincident_cmd.h"
#include "editing/merge/merge_curves.h"
#include "editing/merge/cmd/merge_curves_cmd.h"
#include "editing/merge/merge_internal.h"
#include "geometry/curve_eval.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/plane_dialog.h"
#include "input/select_entities.h"
#include "mesh/mesh_boundary_surface.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "core/display.h"

namespace {

constexpr int32_t IDC_CURVE_DISTANCE = 10501, IDC_MOVE = 13001, IDC_MANUAL = 13002;

void DropLists(int32_t first, int32_t last)
{
    for (int32_t set = first; set <= last; ++set) {
        Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, set);
    }
}

}  // namespace

namespace {

int32_t SelectInto(int32_t type, int32_t prompt, int32_t set)
{
    Db_DeleteSet(DBT_ID_BITS, set);
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, MERGE_SELECT_BY_ID, Grp_TypeToCategory(type),
                              type, prompt, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1);
}

}  // namespace

void Merge_CoincidentCurvesCmd(bool silent, int32_t curveSet)
{
    MergeOptions options{};
    Merge_PublishOptions(&options);
    int32_t list = curveSet;
    if (silent) {
        options.merge = 1;
        options.tolerance = MERGE_SCRIPT_TOLERANCE;
    } else {
        list = 1;
        if (SelectInto(DBT_CURVE, PROMPT_MERGE, list) <= 0 ||
            Dlg_Modal(Shell_MainWindow(), IDD_MERGE_OPTIONS, Merge_OptionsDlgProc) != IDOK) {
            DropLists(1, 2);
            Merge_PublishOptions(nullptr);
            return;
        }
    }
    Merge_CoincidentCurvesOfList(list, options, silent);
}

intptr_t Merge_PlanarityDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    MergeOptions* o = Merge_CurrentOptions();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetReal(dlg, IDC_CURVE_DISTANCE, 0.001, 10, 7);
        Win_CheckDlgButton(dlg, IDC_MOVE, BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_MANUAL, BST_UNCHECKED);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            double distance = 0;
            if (!Dlg_GetReal(dlg, IDC_CURVE_DISTANCE, &distance)) return 1;
            if (o != nullptr) {
                o->tolerance = distance;
                o->merge = Win_IsDlgButtonChecked(dlg, IDC_MOVE) == BST_CHECKED;
                o->manualPlane = Win_IsDlgButtonChecked(dlg, IDC_MANUAL) == BST_CHECKED;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Merge_PlanarityCheckCmd()
{
    MergeOptions options{};
    Merge_PublishOptions(&options);
    auto finish = [&]() {
        DropLists(1, 1);
        Merge_PublishOptions(nullptr);
    };
    if (SelectInto(DBT_NODE, PROMPT_SELECT_TO_CHECK, 1) <= 0 ||
        Dlg_Modal(Shell_MainWindow(), IDD_PLANARITY, Merge_PlanarityDlgProc) != IDOK) {
        finish();
        return;
    }
    double normal[3] = {0, 0, 1}, base[3] = {0, 0, 0};
    const bool formed = Mesh_FindBoundarySurface(0, DBT_NODE, 1, &normal[0], &normal[1], &normal[2]);
    if (!formed && !options.manualPlane) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COLINEAR);
        finish();
        return;
    }
    const int32_t first = IdList_Next(DBT_ID_BITS, 1, -1);
    Merge_GetEntityXYZ(DBT_NODE, first, &base[0], &base[1], &base[2]);
    Vec_Normalize(&normal[0], &normal[1], &normal[2], true);
    if (options.manualPlane) {
        double axis[3] = {1, 0, 0};
        if (!Dlg_DefinePlane(Shell_MainWindow(), STR_PLANE_TITLE, base, normal, axis)) {
            finish();
            return;
        }
        Vec_Normalize(&normal[0], &normal[1], &normal[2], true);
    }
    if (!List_Begin(nullptr, 0, 0, 0)) {
        finish();
        return;
    }
    const std::string name = Merge_TypeName(DBT_NODE);
    Msg_PrintText(MSGF_NEWLINE, 0, "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_PLANARITY, name.c_str());
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, STR_PLANE_BASE, Txt_FormatReal(base[0], 12, 6), Txt_FormatReal(base[1], 12, 6),
                Txt_FormatReal(base[2], 12, 6));
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, STR_PLANE_NORMAL, Txt_FormatReal(normal[0], 12, 6), Txt_FormatReal(normal[1], 12, 6),
                Txt_FormatReal(normal[2], 12, 6));
    int32_t outside = 0;
    bool completed = true, moved = false;
    for (int32_t id = first; Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 1, id)) {
        if (List_PollAbort()) {
            completed = false;
            break;
        }
        NodeRecord n;
        if (!Merge_Read(DBT_NODE, SET_MAIN, id, &n)) continue;
        const double p[3] = {n.x, n.y, n.z};
        const double d = std::fabs(Vec_PlaneDistance(p, base, normal));
        Txt_ResetRing();
        if (d > options.tolerance) {
            ++outside;
            Msg_PrintId(MSGF_NEWLINE, 0, STR_OUT_OF_PLANE, name.c_str(), static_cast<long>(id),
                        Txt_FormatReal(d, 12, 6));
        } else if (options.merge && d != 0.0) {
            if (!Vec_IntersectLinePlane(p, normal, base, normal, &n.x, &n.y, &n.z)) continue;
            if (!Merge_Write(DBT_NODE, SET_MAIN, id, n)) {
                completed = false;
                break;
            }
            moved = true;
            Display_GrowModelExtents(n.x, n.y, n.z);
            Msg_Print(MSGF_WARNING, MSG_MOVED_ONTO_PLANE, name.c_str(), static_cast<long>(id),
                      Txt_FormatReal(d, 12, 6));
        }
    }
    if (completed && outside == 0) Msg_Print(MSGF_WARNING, MSG_NONE_OUTSIDE_LIMIT, name.c_str());
    List_End();
    if (moved) Display_InvalidateAllCaches(false, true, true, true, true, true);
    finish();
}
