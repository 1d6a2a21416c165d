// Select Model Data for View (94): the load set, constraint set, group and function a view shows.
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_select_dialog.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_MODEL_DATA = 94, IDC_MODEL_ALL_VIEWS = 13500, IDC_FUNCTION = 19003;
// Per choice: its radios Active, None, Select and its combo.
struct Choice {
    int32_t firstRadio, combo, type;
};
constexpr Choice CHOICES[3] = {
    {14001, 19000, DBT_LOAD_SET}, {14011, 19001, DBT_CONSTRAINT_SET}, {14021, 19002, DBT_GROUP}};

struct ModelDataState {
    int32_t viewId;
    ViewRecord* view;
};
ModelDataState s_md;

int32_t* FieldOf(ViewRecord* v, int32_t k) { return k == 0 ? &v->load_set : k == 1 ? &v->constraint_set : &v->group; }

void EnableCombos(HWND dlg)
{
    for (const Choice& c : CHOICES) Dlg_Enable(dlg, c.combo, Win_IsDlgButtonChecked(dlg, c.firstRadio + 2) != 0);
}

void InitModelDataDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_md.viewId, s_md.view);
    for (int32_t k = 0; k < 3; k++) {
        const Choice& c = CHOICES[k];
        Dlg_FillEntityCombo(dlg, c.combo, c.type);
        const int32_t value = *FieldOf(s_md.view, k);
        const int32_t radio = value > 0 ? 2 : value == -1 ? 0 : 1;
        Win_CheckRadioButton(dlg, c.firstRadio, c.firstRadio + 2, c.firstRadio + radio);
        if (value > 0) Dlg_SetEntityTitle(dlg, c.combo, c.type, SET_MAIN, value);
    }
    Dlg_FillEntityCombo(dlg, IDC_FUNCTION, DBT_FUNCTION);
    if (s_md.view->function_id > 0)
        Dlg_SetEntityTitle(dlg, IDC_FUNCTION, DBT_FUNCTION, SET_MAIN, s_md.view->function_id);
    EnableCombos(dlg);
}

// Reads every field; false (nothing stored) at the first that fails.
bool ReadDialogValues(HWND dlg, int32_t values[4])
{
    for (int32_t k = 0; k < 3; k++) {
        const Choice& c = CHOICES[k];
        if (Win_IsDlgButtonChecked(dlg, c.firstRadio) != 0) values[k] = -1;
        else if (Win_IsDlgButtonChecked(dlg, c.firstRadio + 2) != 0) {
            if (!Dlg_GetEntityId(0, c.type, SET_MAIN, dlg, c.combo, &values[k])) return false;
        } else values[k] = 0;
    }
    values[3] = 0;
    if (!Dlg_IsBlank(dlg, IDC_FUNCTION)) {
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_FUNCTION, &values[3])) return false;
        if (values[3] != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_FUNCTION, &values[3])) return false;
    }
    return true;
}

void Put(ViewRecord* v, const int32_t values[4])
{
    for (int32_t k = 0; k < 3; k++) *FieldOf(v, k) = values[k];
    v->function_id = values[3];
}

intptr_t ModelDataProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitModelDataDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_MODEL_ALL_VIEWS) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_MODEL_ALL_VIEWS) != 0);
        } else if (id == IDOK) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_MODEL_ALL_VIEWS) != 0);
            int32_t values[4];
            if (ReadDialogValues(dlg, values)) {
                View_SelectStoreAll(s_md.viewId, s_md.view, [values](ViewRecord* v) { Put(v, values); });
                View_GlMarkDirty(s_md.viewId, false, false, GL_DIRTY_SURFACE | GL_DIRTY_NODE_ELEM);
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            EnableCombos(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_ModelDataDialog(HWND owner, bool forActiveView)
{
    ViewRecord own;
    if (!View_DataDialogTarget(forActiveView, &own, &s_md.viewId, &s_md.view)) return false;
    if (!View_CopyViewTable(VIEW_SUB_SCRATCH_SET, SET_MAIN)) {
        View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
        return false;
    }
    const intptr_t result = Dlg_Modal(owner, IDD_MODEL_DATA, ModelDataProc);
    if (result != IDOK) View_CopyViewTable(SET_MAIN, VIEW_SUB_SCRATCH_SET);
    else View_GlMarkDirty(s_md.viewId, false, false, GL_DIRTY_ALL);
    View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
    return result == IDOK;
}
