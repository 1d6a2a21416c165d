// Select XY Curve Data (146): the output set, vector and location of each of the nine curves of an
// XY plot, the position axis and system of XY vs Position, the group and the range of sets shown.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/view_output_info.h"
#include "views/view_record_ops.h"
#include "views/view_select_dialog.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_XY_DATA = 146, IDC_XY_ALL_VIEWS = 13500, IDC_XY_DELETE = 12001;
constexpr int32_t IDC_CURVE_FIRST = 14101, IDC_CURVE_LAST = 14109;
constexpr int32_t IDC_AXIS_FIRST = 14001, IDC_XY_GROUP_FIRST = 14011, IDC_XY_CSYS = 19501, IDC_XY_GROUP = 19503;
constexpr int32_t IDC_XY_OUTPUT_SET = 19002, IDC_VECTOR = 19004, IDC_XY_CATEGORY = 19000, IDC_XY_TYPE = 19001,
                  IDC_XY_CORNERS = 13001;
constexpr int32_t IDC_XY_LOCATION = 11101, IDC_FROM = 11102, IDC_TO = 11103, IDC_LOCATION_LABEL = 30015;

struct XyDataState {
    int32_t viewId;
    ViewRecord* view;
    int32_t style;      // the XY style the curves are chosen for
    int32_t curve;      // 0-8
    int32_t outputSet;  // the current curve's set and vector as chosen so far
    int32_t vector;
};
XyDataState s_xy;

bool SetStyle() { return s_xy.style == VIEW_STYLE_XY_VS_SET || s_xy.style == VIEW_STYLE_XY_VS_SET_VALUE; }
bool PositionStyle() { return s_xy.style == VIEW_STYLE_XY_VS_POSITION; }
bool IsXyBoxOn(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

void ShowXyEntity(HWND dlg, int32_t combo, int32_t type, int32_t set, int32_t id)
{
    if (id > 0) Dlg_SetEntityTitle(dlg, combo, type, set, id);
    else Win_SetDlgItemText(dlg, combo, "");
}

void FillXyVectors(HWND dlg) { View_FillFilteredVectors(dlg, &IDC_VECTOR, 1, s_xy.outputSet); }

// The vector's row and the location label: the vector's entity-type name, or "ID".
void ShowVector(HWND dlg)
{
    const int32_t kind = View_ShowVectorInfo(dlg, VIEW_INFO_VECTOR_ROW, s_xy.outputSet, s_xy.vector);
    if (kind != 0) Win_SetDlgItemText(dlg, IDC_LOCATION_LABEL, Shell_EntityTypeName(kind));
    else Dlg_SetResText(dlg, IDC_LOCATION_LABEL, VIEW_STR_ID);
}

void ShowCurve(HWND dlg)
{
    const ViewRecord* v = s_xy.view;
    s_xy.outputSet = v->xy_output_set[s_xy.curve];
    s_xy.vector = v->xy_vector[s_xy.curve];
    ShowXyEntity(dlg, IDC_XY_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, s_xy.outputSet);
    Win_SetDlgItemText(dlg, IDC_VECTOR, "");
    FillXyVectors(dlg);
    ShowXyEntity(dlg, IDC_VECTOR, DBT_OUTPUT_VECTOR, s_xy.outputSet, s_xy.vector);
    if (v->xy_entity[s_xy.curve] > 0) Dlg_SetInt(dlg, IDC_XY_LOCATION, v->xy_entity[s_xy.curve]);
    else Win_SetDlgItemText(dlg, IDC_XY_LOCATION, "");
    View_ShowOutputInfo(dlg, s_xy.outputSet);
    ShowVector(dlg);
}

void EnableXyFields(HWND dlg)
{
    for (int32_t k = 0; k < 3; k++) Dlg_Enable(dlg, IDC_AXIS_FIRST + k, PositionStyle());
    Dlg_Enable(dlg, IDC_XY_CSYS, PositionStyle());
    for (int32_t k = 0; k < 3; k++) Dlg_Enable(dlg, IDC_XY_GROUP_FIRST + k, !SetStyle());
    Dlg_Enable(dlg, IDC_XY_GROUP, !SetStyle() && IsXyBoxOn(dlg, IDC_XY_GROUP_FIRST + 2));
    for (int32_t id : {IDC_XY_LOCATION, IDC_FROM, IDC_TO}) Dlg_Enable(dlg, id, SetStyle());
}

void InitXyDataDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_xy.viewId, s_xy.view);
    const ViewRecord* v = s_xy.view;
    s_xy.curve = 0;
    Win_CheckRadioButton(dlg, IDC_CURVE_FIRST, IDC_CURVE_LAST, IDC_CURVE_FIRST);
    Dlg_FillEntityCombo(dlg, IDC_XY_OUTPUT_SET, DBT_OUTPUT_SET);
    View_FillVectorFilters(dlg);
    const int32_t axis = v->xy_position_axis <= 2 ? v->xy_position_axis : 0;
    Win_CheckRadioButton(dlg, IDC_AXIS_FIRST, IDC_AXIS_FIRST + 2, IDC_AXIS_FIRST + axis);
    Dlg_FillEntityCombo(dlg, IDC_XY_CSYS, DBT_CSYS);
    Dlg_SetInt(dlg, IDC_XY_CSYS, v->xy_csys);
    Dlg_FillEntityCombo(dlg, IDC_XY_GROUP, DBT_GROUP);
    const int32_t group = v->group;
    Win_CheckRadioButton(dlg, IDC_XY_GROUP_FIRST, IDC_XY_GROUP_FIRST + 2,
                         IDC_XY_GROUP_FIRST + (group > 0     ? 2
                                               : group == -1 ? 0
                                                             : 1));
    if (group > 0) Dlg_SetEntityTitle(dlg, IDC_XY_GROUP, DBT_GROUP, SET_MAIN, group);
    if (v->xy_first_set != 0 || v->xy_last_set != 0) {
        Dlg_SetInt(dlg, IDC_FROM, v->xy_first_set);
        Dlg_SetInt(dlg, IDC_TO, v->xy_last_set);
    }
    ShowCurve(dlg);
    EnableXyFields(dlg);
}

// A set number of the "Show Output Sets" range: blank or 0 for all, else an existing output set
// from lowest on.
bool ReadSetBound(HWND dlg, int32_t id, int32_t lowest, int32_t* out)
{
    *out = 0;
    if (Dlg_IsBlank(dlg, id)) return lowest == 0 || Dlg_GetIntInRange(lowest, ID_MAX, dlg, id, out);
    if (!Dlg_GetIntInRange(lowest, ID_MAX, dlg, id, out)) return false;
    return *out == 0 || Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, id, out);
}

// Reads the current curve and the fields shared by all curves and stores them; false, with
// nothing stored, at the first field that fails.
bool StoreCurve(HWND dlg)
{
    int32_t set = 0, vector = 0;
    if (!View_ReadOptionalEntity(dlg, IDC_XY_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, &set)) return false;
    // the vector belongs to the set just read: with none, any vector is refused
    if (!View_ReadOptionalEntity(dlg, IDC_VECTOR, DBT_OUTPUT_VECTOR, set > 0 ? set : ID_MAX, &vector)) return false;
    int32_t axis = s_xy.view->xy_position_axis, csys = s_xy.view->xy_csys;
    if (PositionStyle()) {
        axis = Dlg_GetRadio(dlg, IDC_AXIS_FIRST, IDC_AXIS_FIRST + 2, 0);
        if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_XY_CSYS, &csys)) return false;
    }
    int32_t group = s_xy.view->group;
    if (!SetStyle()) {
        group = IsXyBoxOn(dlg, IDC_XY_GROUP_FIRST) ? -1 : 0;
        if (IsXyBoxOn(dlg, IDC_XY_GROUP_FIRST + 2) &&
            !Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_XY_GROUP, &group))
            return false;
    }
    int32_t entity = s_xy.view->xy_entity[s_xy.curve], first = s_xy.view->xy_first_set, last = s_xy.view->xy_last_set;
    if (SetStyle()) {
        entity = 0;
        OutputVectorRecord record;
        if (set > 0 && vector > 0 && Out_ReadVector(set, vector, &record) &&
            !Dlg_GetEntityId(0, record.entityKind, SET_MAIN, dlg, IDC_XY_LOCATION, &entity))
            return false;
        if (!ReadSetBound(dlg, IDC_FROM, 0, &first)) return false;
        if (!ReadSetBound(dlg, IDC_TO, first, &last)) return false;
    }
    const int32_t curve = s_xy.curve;
    const bool position = PositionStyle(), setStyle = SetStyle();
    View_SelectStoreAll(s_xy.viewId, s_xy.view, [=](ViewRecord* v) {
        v->xy_output_set[curve] = set;
        v->xy_vector[curve] = vector;
        if (position) {
            v->xy_position_axis = static_cast<uint8_t>(axis);
            v->xy_csys = csys;
        }
        if (!setStyle) v->group = group;
        if (setStyle) {
            v->xy_entity[curve] = entity;
            v->xy_first_set = first;
            v->xy_last_set = last;
        }
    });
    Shell_SyncOutputSet();  // the status bar shows the active view's output set
    return true;
}

void SwitchCurve(HWND dlg, int32_t curve)
{
    if (curve == s_xy.curve) return;
    if (!StoreCurve(dlg)) {
        // the failing curve stays chosen
        Win_CheckRadioButton(dlg, IDC_CURVE_FIRST, IDC_CURVE_LAST, IDC_CURVE_FIRST + s_xy.curve);
        return;
    }
    s_xy.curve = curve;
    Win_SendDlgItemMessage(dlg, IDC_XY_CATEGORY, CB_SETCURSEL, 0, 0);
    ShowCurve(dlg);
}

void XyOutputSetChosen(HWND dlg)
{
    int32_t set = 0;
    if (!Dlg_IsBlank(dlg, IDC_XY_OUTPUT_SET) && Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_XY_OUTPUT_SET, &set)) {
        s_xy.outputSet = set;
        FillXyVectors(dlg);
        View_ShowOutputInfo(dlg, set);
        ShowVector(dlg);
    }
}

void VectorChosen(HWND dlg)
{
    int32_t vector = 0;
    if (!Dlg_IsBlank(dlg, IDC_VECTOR) && Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_VECTOR, &vector)) {
        s_xy.vector = vector;
        ShowVector(dlg);
    }
}

intptr_t XyDataProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitXyDataDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const uint32_t code = HIWORD(w);
        if (id >= IDC_CURVE_FIRST && id <= IDC_CURVE_LAST) {
            if (IsXyBoxOn(dlg, id)) SwitchCurve(dlg, id - IDC_CURVE_FIRST);
        } else if (id == IDC_XY_OUTPUT_SET && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
            if (code == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, IDC_XY_OUTPUT_SET);
            XyOutputSetChosen(dlg);
        } else if (id == IDC_VECTOR && code == CBN_SELCHANGE) {
            Dlg_ComboSelToText(dlg, IDC_VECTOR);
            VectorChosen(dlg);
        } else if (((id == IDC_XY_CATEGORY || id == IDC_XY_TYPE) && code == CBN_SELCHANGE) || id == IDC_XY_CORNERS) {
            FillXyVectors(dlg);
        } else if (id == IDC_XY_DELETE) {
            for (int32_t field : {IDC_XY_OUTPUT_SET, IDC_VECTOR, IDC_XY_LOCATION}) Win_SetDlgItemText(dlg, field, "");
            s_xy.outputSet = s_xy.vector = 0;
            FillXyVectors(dlg);
            View_ShowOutputInfo(dlg, 0);
            ShowVector(dlg);
        } else if (id == IDC_XY_ALL_VIEWS) {
            View_SetAllViews(IsXyBoxOn(dlg, IDC_XY_ALL_VIEWS));
        } else if (id == IDOK) {
            View_SetAllViews(IsXyBoxOn(dlg, IDC_XY_ALL_VIEWS));
            if (StoreCurve(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            EnableXyFields(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_XyDataDialog(HWND owner, bool forActiveView)
{
    ViewRecord own;
    if (!View_DataDialogTarget(forActiveView, &own, &s_xy.viewId, &s_xy.view)) return false;
    // the view's (or View Select's chosen) style; a model style plots against IDs
    const int32_t style = s_xy.view->display_style;
    s_xy.style = style < VIEW_STYLE_XY_VS_ID ? VIEW_STYLE_XY_VS_ID : style;
    if (!View_CopyViewTable(VIEW_SUB_SCRATCH_SET, SET_MAIN)) {
        View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
        return false;
    }
    const intptr_t result = Dlg_Modal(owner, IDD_XY_DATA, XyDataProc);
    if (result != IDOK) {
        // curve switches stored at once: the views and the buffer go back to the backup
        View_CopyViewTable(SET_MAIN, VIEW_SUB_SCRATCH_SET);
        View_ReadRecord(s_xy.viewId, s_xy.view);
    }
    View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
    return result == IDOK;
}
