// Contour Vector Options (294): which output vectors' components a Vector contour draws as
// arrows, their type, frame and display direction.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "views/view_options.h"
#include "views/view_select_dialog.h"

namespace {

constexpr int32_t IDD_VECTOR_OPTIONS = 294, IDC_HIDE = 13001, IDC_ALL_VIEWS = 13500, IDC_CSYS = 19501;
constexpr int32_t IDC_TYPE_FIRST = 14001, IDC_AXES_FIRST = 14101, IDC_AXES_CSYS = 14105;
constexpr int32_t IDC_COMPONENT_FIRST = 19101;  // column c (vector 1-3), row r: first + 3 c + r
constexpr int32_t MSG_NO_COMPONENT = 27704, MSG_NO_DIRECTION = 27705, MSG_MIXED_KINDS = 27706;
constexpr int32_t TYPE_SINGLE_VALUE = 1, TYPE_2D = 2, TYPE_3D = 3;

struct VectorOptionsState {
    int32_t viewId, outputSet;
    ViewRecord* view;
};
VectorOptionsState s_vo;

int32_t Component(int32_t column, int32_t row) { return IDC_COMPONENT_FIRST + 3 * column + row; }
int32_t* Column(ViewRecord* v, int32_t c) { return c == 0 ? v->contour_vector1 : c == 1 ? v->contour_vector2 : v->contour_vector3; }

int32_t CheckedIndex(HWND dlg, int32_t first, int32_t count)
{
    for (int32_t k = 0; k < count; k++)
        if (Win_IsDlgButtonChecked(dlg, first + k) != 0) return k;
    return 0;
}

int32_t RowsOf(int32_t type) { return type == TYPE_3D ? 3 : type == TYPE_2D ? 2 : 1; }

void ApplyRules(HWND dlg)
{
    const int32_t type = CheckedIndex(dlg, IDC_TYPE_FIRST, 4);
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < 3; r++) Dlg_Enable(dlg, Component(c, r), r < RowsOf(type));
    for (int32_t k = 0; k < 5; k++) Dlg_Enable(dlg, IDC_AXES_FIRST + k, type != TYPE_SINGLE_VALUE);
    Dlg_Enable(dlg, IDC_CSYS, type != TYPE_SINGLE_VALUE && Win_IsDlgButtonChecked(dlg, IDC_AXES_CSYS) != 0);
}

void Init(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_vo.viewId, s_vo.view);
    ViewRecord* v = s_vo.view;
    const int32_t type = v->contour_vector_type >= 0 && v->contour_vector_type <= 3 ? v->contour_vector_type : 0;
    Win_CheckRadioButton(dlg, IDC_TYPE_FIRST, IDC_TYPE_FIRST + 3, IDC_TYPE_FIRST + type);
    const int32_t axes = v->contour_vector_axes;
    Win_CheckRadioButton(dlg, IDC_AXES_FIRST, IDC_AXES_CSYS, axes >= 0 ? IDC_AXES_CSYS : axes >= -4 ? IDC_AXES_FIRST - axes - 1 : IDC_AXES_FIRST);
    Dlg_FillEntityCombo(dlg, IDC_CSYS, DBT_CSYS);
    if (axes >= 0) Dlg_SetInt(dlg, IDC_CSYS, axes);
    Win_CheckDlgButton(dlg, IDC_HIDE, v->contour_vector_hide != 0);
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < 3; r++) {
            if (s_vo.outputSet > 0) Dlg_FillOutputVectorCombo(dlg, Component(c, r), s_vo.outputSet, 0, -1, false);
            const int32_t id = Column(v, c)[r];
            if (id > 0) Dlg_SetEntityTitle(dlg, Component(c, r), DBT_OUTPUT_VECTOR, s_vo.outputSet, id);
        }
    ApplyRules(dlg);
}

bool ReadComponent(HWND dlg, int32_t control, int32_t* id)
{
    *id = 0;
    if (Dlg_IsBlank(dlg, control)) return true;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, control, id)) return false;
    return *id == 0 || Dlg_GetEntityId(0, DBT_OUTPUT_VECTOR, s_vo.outputSet > 0 ? s_vo.outputSet : ID_MAX, dlg, control, id);
}

bool ReadAndStore(HWND dlg)
{
    const int32_t type = CheckedIndex(dlg, IDC_TYPE_FIRST, 4);
    int32_t axes = -1 - CheckedIndex(dlg, IDC_AXES_FIRST, 4);
    if (type != TYPE_SINGLE_VALUE && Win_IsDlgButtonChecked(dlg, IDC_AXES_CSYS) != 0 &&
        !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_CSYS, &axes))
        return false;
    int32_t ids[3][3] = {};
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < RowsOf(type); r++)
            if (!ReadComponent(dlg, Component(c, r), &ids[c][r])) return false;
    if (ids[0][0] == 0 && ids[0][1] == 0 && ids[0][2] == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_COMPONENT);
        return false;
    }
    const double* d = s_vo.view->contour_vector_direction;
    if (type == TYPE_SINGLE_VALUE && std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 1e-8) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DIRECTION);
        return false;
    }
    // arrows are placed at nodes or at elements: every chosen vector must be of one kind
    int32_t kind = 0;
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < 3; r++) {
            OutputVectorRecord vector;
            if (ids[c][r] == 0 || !Out_ReadVector(s_vo.outputSet, ids[c][r], &vector)) continue;
            if (kind != 0 && vector.entityKind != kind) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MIXED_KINDS);
                return false;
            }
            kind = vector.entityKind;
        }
    const bool hide = Win_IsDlgButtonChecked(dlg, IDC_HIDE) != 0;
    View_SelectStoreAll(s_vo.viewId, s_vo.view, [&](ViewRecord* v) {
        v->contour_vector_hide = hide ? 1 : 0;
        v->contour_vector_type = static_cast<int16_t>(type);
        v->contour_vector_axes = axes;
        for (int32_t c = 0; c < 3; c++)
            for (int32_t r = 0; r < 3; r++) Column(v, c)[r] = ids[c][r];
    });
    Gl_MarkDirty(s_vo.viewId, false, false, GL_DIRTY_SPARE1);
    return true;
}

intptr_t VectorOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Init(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_ALL_VIEWS) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_ALL_VIEWS) != 0);
        } else if (id == IDOK) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_ALL_VIEWS) != 0);
            if (ReadAndStore(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if ((id >= IDC_TYPE_FIRST && id < IDC_TYPE_FIRST + 4) || (id >= IDC_AXES_FIRST && id <= IDC_AXES_CSYS)) {
            ApplyRules(dlg);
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

bool View_ContourVectorOptionsDialog(HWND owner, int32_t viewId, ViewRecord* view, int32_t outputSet)
{
    s_vo.viewId = viewId;
    s_vo.view = view;
    s_vo.outputSet = outputSet;
    return Dlg_Modal(owner, IDD_VECTOR_OPTIONS, VectorOptionsProc) == IDOK;
}
