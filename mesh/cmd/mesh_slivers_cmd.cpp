// Cleanup Slivers and Edge Removal: dialog 348 (the mesh statistics, the length and angle limits)
// over the collapse passes, and dialog 290 that picks the edges to collapse one by one.
#include "mesh/cmd/mesh_slivers_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/group_codes.h"
#include "core/msg/msg_common.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "mesh/mesh_edit_slivers.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Collapses short or badly angled element edges, either in automatic passes or one picked edge at
// a time. Both commands select elements into list 1, obtain a set of node weights, gather the mesh
// statistics, and then open a dialog that works on the command's local SliverOptions through a
// file-wide pointer. The automatic command runs its passes after the dialog has closed, while the
// picking command reopens its dialog after each collapse. The weight set is deleted at the end,
// also after a cancel or failure.
constexpr int32_t DLG_SLIVERS = 348;
constexpr int32_t TITLE_SELECT = 22115;
constexpr int32_t IDC_ANGLE_MIN = 30000, IDC_ANGLE_MAX = 30001, IDC_LEN_MIN = 30002, IDC_LEN_AVG = 30003,
                  IDC_LEN_MAX = 30004, IDC_BY_ANGLE = 13001, IDC_BY_LENGTH = 13002, IDC_MIN_ANGLE = 10501,
                  IDC_MIN_LENGTH = 10502;

// Points at the options on the stack of the running command and is valid just while its dialog is
// open. Sliver_OptionsProc uses it without a null test, so it must be set before the dialog is
// created.
SliverOptions* g_sliverOptions = nullptr;

constexpr int32_t DLG_DELETE_EDGE = 290;
constexpr int32_t TITLE_EDGES = 22129, MSG_NOT_AN_EDGE = 10794, MSG_NO_COLLAPSE = 11044;
constexpr int32_t IDC_FROM_NODE = 11101, IDC_TO_NODE = 11102;

SliverOptions* g_edgeOptions = nullptr;

}  // namespace

intptr_t Sliver_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    SliverOptions* o = g_sliverOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t ids[] = {IDC_ANGLE_MIN, IDC_ANGLE_MAX, IDC_LEN_MIN, IDC_LEN_AVG, IDC_LEN_MAX};
        const double values[] = {o->smallestAngle, o->largestAngle, o->shortest, o->average, o->longest};
        for (int32_t k = 0; k < 5; k++) Dlg_SetReal(dlg, ids[k], values[k], 10, 7);
        // The angle limit starts switched on if the mesh has an angle outside 5 to 175 degrees: a
        // smallest angle of 3 ticks the box, while a mesh between 20 and 150 leaves it clear and
        // the field disabled.
        const bool angle = o->smallestAngle < 5.0 || o->largestAngle > 175.0;
        Win_CheckDlgButton(dlg, IDC_BY_ANGLE, angle ? 1 : 0);
        Dlg_SetReal(dlg, IDC_MIN_ANGLE, 5.0, 10, 7);
        Dlg_Enable(dlg, IDC_MIN_ANGLE, angle);
        Win_CheckDlgButton(dlg, IDC_BY_LENGTH, 1);
        // Proposes a fifth of the average edge length, so an average of 10 gives a limit of 2.
        Dlg_SetReal(dlg, IDC_MIN_LENGTH, 0.2 * o->average, 10, 7);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_BY_ANGLE) Dlg_Enable(dlg, IDC_MIN_ANGLE, Win_IsDlgButtonChecked(dlg, IDC_BY_ANGLE) != 0);
        else if (id == IDC_BY_LENGTH) Dlg_Enable(dlg, IDC_MIN_LENGTH, Win_IsDlgButtonChecked(dlg, IDC_BY_LENGTH) != 0);
        else if (id == IDOK) {
            o->byAngle = Win_IsDlgButtonChecked(dlg, IDC_BY_ANGLE) ? 1 : 0;
            o->byLength = Win_IsDlgButtonChecked(dlg, IDC_BY_LENGTH) ? 1 : 0;
            // A limit is read if its box is ticked, so text in a disabled field cannot block OK. A
            // refused value keeps the dialog open.
            if ((!o->byAngle || Dlg_GetRealInRange(1e-15, 180.0, dlg, IDC_MIN_ANGLE, &o->minAngle)) &&
                (!o->byLength || Dlg_GetRealInRange(1e-15, 9.99e30, dlg, IDC_MIN_LENGTH, &o->minLength)))
                Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Mesh_RemoveSliversCmd(HWND parent)
{
    SliverOptions o{};
    o.elementList = 1;
    if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
                           TITLE_SELECT, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1) < 1)
        return false;
    // The weights come first and the statistics are skipped if they fail; in either case control
    // still reaches the deletion of the weight set.
    bool ok = Mesh_FeatureNodeWeights(parent, o.elementList, &o.weightSet) &&
              Sliver_Statistics(o.elementList, &o.longest, &o.average, &o.shortest, &o.largestAngle, &o.smallestAngle);
    if (ok) {
        // The former pointer is put back afterwards, so a nested run would not disturb the options
        // of an outer one.
        SliverOptions* previous = g_sliverOptions;
        g_sliverOptions = &o;
        ok = Dlg_Modal(parent, DLG_SLIVERS, Sliver_OptionsProc) == IDOK;
        g_sliverOptions = previous;
    }
    // Runs with the dialog closed, using the limits it left in o. A limit that was switched off is
    // passed as false, and its number then has no bearing on the choice.
    if (ok)
        Sliver_RemovePasses(parent, o.elementList, o.weightSet, o.byLength != 0, o.byAngle != 0, o.minLength,
                            o.minAngle);
    if (o.weightSet > 0) Db_DeleteSet(DBT_ID_ORDER, o.weightSet);
    return ok;
}

// ---- Edge removal: edges picked by their two nodes, collapsed one after another ----

intptr_t Remesh_DeleteEdgeProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    SliverOptions* o = g_edgeOptions;
    switch (msg) {
    case WM_INITDIALOG: Dlg_InitPlacement(dlg, 0, 0); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t a = 0, b = 0;
            // Both fields must give a node before the pair is examined. Equal nodes are refused
            // first, then pairs that are not an edge of the selected elements; after either
            // message the dialog stays open with the focus on the first node.
            if (Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_FROM_NODE, &a) &&
                Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TO_NODE, &b)) {
                char name[21];
                if (a == b) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SAME_TWICE, Entities_TypeName(DBT_NODE, name));
                    Win_SetFocus(Win_GetDlgItem(dlg, IDC_FROM_NODE));
                } else if (!Sliver_FindEdge(o->elementList, a, b, &o->pickedElement, &o->pickedEdge)) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_AN_EDGE, static_cast<long>(a), static_cast<long>(b));
                    Win_SetFocus(Win_GetDlgItem(dlg, IDC_FROM_NODE));
                } else {
                    Win_EndDialog(dlg, IDOK);
                }
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Mesh_DeleteEdgesCmd(HWND parent)
{
    SliverOptions o{};
    o.elementList = 1;
    if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
                           TITLE_EDGES, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1) < 1)
        return false;
    if (Mesh_FeatureNodeWeights(parent, o.elementList, &o.weightSet) &&
        Sliver_Statistics(o.elementList, &o.longest, &o.average, &o.shortest, &o.largestAngle, &o.smallestAngle)) {
        SliverOptions* previous = g_edgeOptions;
        g_edgeOptions = &o;
        // One dialog run yields one edge, collapsed before the next is picked, so a later pick is
        // searched for in the mesh as already changed. The weight set is computed once and serves
        // the whole series. A cancel or a refused collapse ends it.
        while (Dlg_Modal(parent, DLG_DELETE_EDGE, Remesh_DeleteEdgeProc) == IDOK) {
            int32_t deleted = 0;
            if (!Mesh_CollapseEdge(o.elementList, o.weightSet, o.pickedElement, o.pickedEdge, &deleted)) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_COLLAPSE);
                break;
            }
        }
        g_edgeOptions = previous;
    }
    if (o.weightSet > 0) Db_DeleteSet(DBT_ID_ORDER, o.weightSet);
    return true;
}
