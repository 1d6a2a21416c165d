// The Refine, Remesh and Unrefine commands: the element and node selections and dialog 178 (mode,
// ratio, break angle, excluded nodes) over the model's remeshing of the patch.
#include "mesh/cmd/mesh_refine_cmd.h"

#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/boundary_point_record.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "mesh/mesh_refine.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for elements, options and nodes in turn, then has Refine_Remesh rebuild the patch.
// Mesh_RefineCmd clears the working sets, takes the element selection and looks for the first line
// or planar element: lines are split at once without the dialog, planar elements lead on to dialog
// 178. Its procedure edits the RefineOptions that g_refineOptions points at, and ArrangeDialog
// greys the fields the mode does not use. The selections travel between the steps as stored lists
// under the REFINE_ keys, not as arguments.
constexpr int32_t DLG_REFINE = 178;
constexpr int32_t TITLE_ELEMENTS = 20894, TITLE_REFINE_NODES = 20895, TITLE_UNREFINE_NODES = 21595,
                  TITLE_EXCLUDE = 20896;
constexpr int32_t IDC_REFINE = 14001, IDC_REMESH = 14002, IDC_UNREFINE = 14003, IDC_REFINE_RATIO = 11401,
                  IDC_REFINE_ANGLE = 11402, IDC_REFINE_DELETE = 13001, IDC_EXCLUDE = 12001, IDC_RATIO_LABEL = 17000,
                  IDC_RATIO_TAIL = 17001, IDC_ANGLE_LABEL = 17002;

// Points at a local of Mesh_RefineCmd, so it is valid only while the dialog runs.
RefineOptions* g_refineOptions = nullptr;

// Works from the buttons and not from the stored mode, so the buttons must be set first. Remesh
// greys ratio and angle, Refine greys the angle alone, and Unrefine leaves both open.
void ArrangeDialog(HWND dlg)
{
    const bool remesh = Win_IsDlgButtonChecked(dlg, IDC_REMESH) != 0;
    const bool unrefine = Win_IsDlgButtonChecked(dlg, IDC_UNREFINE) != 0;
    for (int32_t id : {IDC_RATIO_LABEL, IDC_REFINE_RATIO, IDC_RATIO_TAIL}) Dlg_Enable(dlg, id, !remesh);
    for (int32_t id : {IDC_ANGLE_LABEL, IDC_REFINE_ANGLE}) Dlg_Enable(dlg, id, unrefine);
}

}  // namespace

intptr_t Refine_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    RefineOptions* o = g_refineOptions;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // The mode is added to the first button's id, so the mode codes must follow the button
        // order: mode 2 checks 14003.
        Win_CheckRadioButton(dlg, IDC_REFINE, IDC_UNREFINE, IDC_REFINE + o->mode);
        Dlg_SetInt(dlg, IDC_REFINE_RATIO, o->ratio);
        Dlg_SetReal(dlg, IDC_REFINE_ANGLE, o->breakAngle, 10, 7);
        Win_CheckDlgButton(dlg, IDC_REFINE_DELETE, o->deleteOld);
        ArrangeDialog(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // Mode and flags are stored before the numbers are checked. If a number is refused the
            // dialog stays open, and the next OK works them out again.
            o->mode = Win_IsDlgButtonChecked(dlg, IDC_REMESH)     ? REFINE_REMESH
                      : Win_IsDlgButtonChecked(dlg, IDC_UNREFINE) ? REFINE_UNREFINE
                                                                  : REFINE_REFINE;
            o->useBoundarySelection = o->mode != REFINE_REMESH;
            o->unrefine = o->mode == REFINE_UNREFINE;
            o->deleteOld = Win_IsDlgButtonChecked(dlg, IDC_REFINE_DELETE) ? 1 : 0;
            // The short circuits keep greyed fields out of the check: Remesh reads neither number,
            // Refine needs a ratio from 2 to 1000, and Unrefine also an angle from 0 to 180.
            if ((o->mode == REFINE_REMESH || Dlg_GetIntInRange(2, 1000, dlg, IDC_REFINE_RATIO, &o->ratio)) &&
                (o->mode != REFINE_UNREFINE || Dlg_GetRealInRange(0.0, 180.0, dlg, IDC_REFINE_ANGLE, &o->breakAngle)))
                Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_EXCLUDE) {
            // A negative result closes the options dialog as cancelled too; zero or more returns
            // to it.
            if (Dlg_SelectEntities(dlg, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                                   TITLE_EXCLUDE, DBT_ID_RANGES, REFINE_EXCLUDED, 0, DBT_ID_BITS, REFINE_EXCLUDED, 1,
                                   1) < 0)
                Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_REFINE && id <= IDC_UNREFINE) {
            ArrangeDialog(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

uint8_t Mesh_RefineCmd(HWND parent, int32_t mode)
{
    // Lists left under the same keys by an earlier command could otherwise be taken for this run's
    // choice.
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(DBT_ID_RANGES);
    RefineOptions o;
    Refine_DefaultOptions(&o, mode);
    if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
                           TITLE_ELEMENTS, DBT_ID_RANGES, REFINE_ELEMENTS, 1, DBT_ID_BITS, REFINE_ELEMENTS, 1, 1) < 1)
        return 1;
    // A selection led by line elements is split instead; planar elements go on to remeshing.
    for (int32_t id = IdList_Next(DBT_ID_BITS, REFINE_ELEMENTS, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, REFINE_ELEMENTS, id)) {
        ElementRecord e;
        int32_t key = id;
        // An element that cannot be read is passed over and does not decide the branch.
        if (!Db_Read(key, &e)) continue;
        // The type is the low byte, so 0x010B counts as 11, a planar element.
        const int32_t type = e.elemType & 0xff;
        // The first element in either range decides for the whole selection. With types 25, 11 and
        // 5, the 25 is skipped, the 11 ends the loop, and the 5 is not looked at. If no element
        // matches, the dialog opens as well.
        if ((type >= 1 && type <= 10) || type == 30 || type == 31)
            return Refine_SplitLineElements(parent, DBT_ID_BITS, REFINE_ELEMENTS, 0) ? 1 : 0;
        if ((type >= 11 && type <= 24) || type == 32) break;
    }
    RefineOptions* previous = g_refineOptions;
    g_refineOptions = &o;
    const bool run = Dlg_Modal(parent, DLG_REFINE, Refine_OptionsProc) == IDOK;
    g_refineOptions = previous;
    if (!run) return 1;
    // Remesh needs no nodes. The test is below 0 and not below 1 as for the elements, so a result
    // of zero goes on to the remeshing.
    if (o.mode != REFINE_REMESH &&
        Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                           o.mode == REFINE_REFINE ? TITLE_REFINE_NODES : TITLE_UNREFINE_NODES, DBT_ID_RANGES,
                           REFINE_CHOSEN_NODES, 1, DBT_ID_BITS, REFINE_CHOSEN_NODES, 1, 1) < 0)
        return 0;
    const bool ok = Refine_Remesh(parent, o, nullptr);
    // Cleared only now, because Refine_Remesh is given no list and depends on the stored ones.
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(DBT_ID_RANGES);
    return ok ? 1 : 0;
}
