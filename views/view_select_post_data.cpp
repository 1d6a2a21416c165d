// Select PostProcessing Data (93): the output set, final output set, deformation and contour
// vectors and the set increment a view shows.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/view_post_quick.h"
#include "views/view_record_ops.h"
#include "views/view_select_dialog.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_POST_DATA = 93, IDC_ALL_VIEWS = 13500, IDC_INCREMENT = 11402;
constexpr int32_t IDC_TRACE = 12001, IDC_VECTORS = 12002, IDC_FREEBODY = 12003;
constexpr int32_t IDC_CATEGORY = 19000, IDC_TYPE = 19001, IDC_CORNERS = 13001;
constexpr int32_t IDC_OUTPUT_SET = 19002, IDC_FINAL_SET = 19003, IDC_DEFORM_VECTOR = 19004, IDC_CONTOUR_VECTOR = 19005;

struct PostDataState {
    int32_t viewId;
    ViewRecord* view;
    int32_t deformStyle, contourStyle;  // the styles the data is chosen for
    int32_t outputSet;                  // the set whose vectors the lists show
    bool changed;                       // output set or deformation vector changed
};
PostDataState s_pd;

bool MultiSet() { return s_pd.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET || s_pd.deformStyle == DEFORM_STYLE_TRACE; }

void ShowEntity(HWND dlg, int32_t combo, int32_t type, int32_t set, int32_t id)
{
    if (id > 0) Dlg_SetEntityTitle(dlg, combo, type, set, id);
    else Win_SetDlgItemText(dlg, combo, "");
}

int32_t Selection(HWND dlg, int32_t combo)
{
    const intptr_t k = Win_SendDlgItemMessage(dlg, combo, CB_GETCURSEL, 0, 0);
    return k > 0 ? static_cast<int32_t>(k) : 0;
}

// The two vector lists of the current set through the category, type and corner filters.
void FillVectors(HWND dlg)
{
    const int32_t category = Selection(dlg, IDC_CATEGORY), idClass = Selection(dlg, IDC_TYPE);
    const bool corners = Win_IsDlgButtonChecked(dlg, IDC_CORNERS) != 0;
    for (int32_t combo : {IDC_DEFORM_VECTOR, IDC_CONTOUR_VECTOR}) {
        // the chosen vector stays in the field while the list changes
        char text[DLG_TEXT_SIZE] = "";
        Dlg_GetText(dlg, combo, text, sizeof text);
        Win_SendDlgItemMessage(dlg, combo, CB_RESETCONTENT, 0, 0);
        if (s_pd.outputSet > 0) Dlg_FillOutputVectorCombo(dlg, combo, s_pd.outputSet, category, idClass, corners);
        Win_SetDlgItemText(dlg, combo, text);
    }
}

void FillFilters(HWND dlg)
{
    static const char* const CATEGORIES[7] = {"Any Output", "Displacement", "Velocity/Accel", "Force", "Stress", "Strain", "Temperature"};
    static const char* const TYPES[4] = {"Value or Magnitude", "Phase", "Real Component", "Imaginary Component"};
    for (int32_t k = 0; k < 7; k++) Dlg_AddListItem(dlg, IDC_CATEGORY, -1, CATEGORIES[k], k == 0, false);
    for (int32_t k = 0; k < 4; k++) Dlg_AddListItem(dlg, IDC_TYPE, -1, TYPES[k], k == 0, false);
    Win_SendDlgItemMessage(dlg, IDC_CATEGORY, CB_SETCURSEL, 0, 0);
    Win_SendDlgItemMessage(dlg, IDC_TYPE, CB_SETCURSEL, 0, 0);
}

// A combo holding 0 (or nothing) or an existing entity; false with the reader's message.
bool ReadOptional(HWND dlg, int32_t combo, int32_t type, int32_t set, int32_t* out)
{
    *out = 0;
    if (Dlg_IsBlank(dlg, combo)) return true;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, combo, out)) return false;
    return *out == 0 || Dlg_GetEntityId(0, type, set, dlg, combo, out);
}

void Init(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_pd.viewId, s_pd.view);
    const ViewRecord* v = s_pd.view;
    s_pd.outputSet = v->output_set != 0 ? v->output_set : Db_Header()->activeId[DBT_OUTPUT_SET];
    int32_t deform = v->deform_vector, contour = v->contour_vector;
    if (deform == 0 && v->output_set == 0) deform = 1;
    if (contour == 0 && v->output_set == 0) contour = View_DefaultContourVector(s_pd.outputSet);
    Dlg_FillEntityCombo(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET);
    Dlg_FillEntityCombo(dlg, IDC_FINAL_SET, DBT_OUTPUT_SET);
    FillFilters(dlg);
    FillVectors(dlg);
    ShowEntity(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, s_pd.outputSet);
    ShowEntity(dlg, IDC_FINAL_SET, DBT_OUTPUT_SET, SET_MAIN, v->anim_final_set);
    ShowEntity(dlg, IDC_DEFORM_VECTOR, DBT_OUTPUT_VECTOR, s_pd.outputSet, deform);
    ShowEntity(dlg, IDC_CONTOUR_VECTOR, DBT_OUTPUT_VECTOR, s_pd.outputSet, contour);
    Dlg_SetInt(dlg, IDC_INCREMENT, v->anim_set_step > 0 ? v->anim_set_step : 1);
    Dlg_Enable(dlg, IDC_FINAL_SET, MultiSet());
    Dlg_Enable(dlg, IDC_INCREMENT, MultiSet());
    Dlg_Enable(dlg, IDC_VECTORS, s_pd.outputSet > 0);
    Win_SetFocus(Win_GetDlgItem(dlg, IDC_OUTPUT_SET));
}

void OutputSetChosen(HWND dlg)
{
    s_pd.changed = true;
    int32_t set = 0;
    if (!Dlg_IsBlank(dlg, IDC_OUTPUT_SET) && Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_OUTPUT_SET, &set)) {
        s_pd.outputSet = set;
        FillVectors(dlg);
    }
    Dlg_Enable(dlg, IDC_VECTORS, s_pd.outputSet > 0);
}

bool ReadAndStore(HWND dlg)
{
    int32_t set = 0, final = 0, deform = 0, contour = 0, step = s_pd.view->anim_set_step;
    if (!ReadOptional(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, &set)) return false;
    if (!ReadOptional(dlg, IDC_FINAL_SET, DBT_OUTPUT_SET, SET_MAIN, &final)) return false;
    // the vectors belong to the set just read: with none, any vector is refused
    const int32_t vectorSet = set > 0 ? set : ID_MAX;
    if (!ReadOptional(dlg, IDC_DEFORM_VECTOR, DBT_OUTPUT_VECTOR, vectorSet, &deform)) return false;
    if (!ReadOptional(dlg, IDC_CONTOUR_VECTOR, DBT_OUTPUT_VECTOR, vectorSet, &contour)) return false;
    if (MultiSet() && !Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_INCREMENT, &step)) return false;
    if (set != s_pd.view->output_set || deform != s_pd.view->deform_vector) s_pd.changed = true;
    View_SelectStoreAll(s_pd.viewId, s_pd.view, [=](ViewRecord* v) {
        v->output_set = set;
        v->anim_final_set = final;
        v->deform_vector = deform;
        v->contour_vector = contour;
        v->anim_set_step = step;
    });
    Shell_SyncOutputSet();  // the status bar shows the active view's output set
    return true;
}

intptr_t PostDataProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Init(dlg); return 0;  // the output-set combo has the focus
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const uint32_t code = HIWORD(w);
        if (id == IDC_OUTPUT_SET && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
            if (code == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, IDC_OUTPUT_SET);
            OutputSetChosen(dlg);
        } else if (((id == IDC_CATEGORY || id == IDC_TYPE) && code == CBN_SELCHANGE) || id == IDC_CORNERS) {
            FillVectors(dlg);
        } else if (id == IDC_DEFORM_VECTOR && code == CBN_SELCHANGE) {
            s_pd.changed = true;
        } else if (id == IDC_VECTORS) {
            Win_ShowWindow(dlg, SW_HIDE);
            View_ContourVectorOptionsDialog(dlg, s_pd.viewId, s_pd.view, s_pd.outputSet);
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (id == IDC_FREEBODY) {
            // the freebody options look at the output set typed here
            int32_t set = 0;
            if (!Dlg_IsBlank(dlg, IDC_OUTPUT_SET) && Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_OUTPUT_SET, &set)) s_pd.view->output_set = set;
            Win_ShowWindow(dlg, SW_HIDE);
            View_FreebodyOptionsDialog(dlg, s_pd.viewId, s_pd.view);
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (id == IDC_TRACE) {
            Win_ShowWindow(dlg, SW_HIDE);
            View_TraceLocationsDialog(dlg, s_pd.viewId, s_pd.view);
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (id == IDC_ALL_VIEWS) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_ALL_VIEWS) != 0);
        } else if (id == IDOK) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_ALL_VIEWS) != 0);
            if (ReadAndStore(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default: return 0;
    }
}

}  // namespace

bool View_PostDataDialog(HWND owner, bool forActiveView, bool* postDataChanged)
{
    ViewRecord own;
    if (forActiveView) {
        if (View_WindowCount() <= 0) return false;
        s_pd.viewId = View_IdOfSlot(0);
        if (!View_ReadRecord(s_pd.viewId, &own)) return false;
        s_pd.view = &own;
    } else {
        s_pd.viewId = View_SelectEditedId();
        s_pd.view = View_SelectEdited();
    }
    s_pd.deformStyle = s_pd.view->deform_style;
    s_pd.contourStyle = s_pd.view->contour_style;
    s_pd.changed = false;
    if (!View_CopyViewTable(VIEW_SUB_SCRATCH_SET, SET_MAIN)) {
        View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
        return false;
    }
    const intptr_t result = Dlg_Modal(owner, IDD_POST_DATA, PostDataProc);
    if (result != IDOK) View_CopyViewTable(SET_MAIN, VIEW_SUB_SCRATCH_SET);
    View_DropViewTableCopy(VIEW_SUB_SCRATCH_SET);
    if (postDataChanged != nullptr) *postDataChanged = result == IDOK && s_pd.changed;
    return result == IDOK;
}
