// Contour Vector Options (294): which output vectors' components a Vector contour draws as
// arrows, their type, frame and display direction.
#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "results/output_store.h"
#include "views/color_palette.h"
#include "views/view_output_info.h"
#include "views/view_options.h"
#include "views/view_select_dialog.h"

namespace {

// Runs the modal dialog that edits the vector contour settings of a view. The entry function parks
// the view buffer, its ID and the output set in a file-wide state, which the dialog procedure and
// its helpers read until the dialog closes. Opening fills the fields from the buffer, and changing
// the type or axes refills lists and enables fields. OK reads and checks all fields first and only
// then stores them through View_SelectStoreAll, so a rejected entry leaves the dialog open with
// the views unchanged.
constexpr int32_t IDD_VECTOR_OPTIONS = 294, IDC_VECTOR_HIDE = 13001, IDC_VECTOR_ALL_VIEWS = 13500,
                  IDC_VECTOR_CSYS = 19501;
constexpr int32_t IDC_TYPE_FIRST = 14001, IDC_AXES_FIRST = 14101, IDC_AXES_CSYS = 14105;
constexpr int32_t IDC_COMPONENT_FIRST = 19101;  // column c (vector 1-3), row r: first + 3 c + r
constexpr int32_t MSG_NO_COMPONENT = 27704, MSG_VECTOR_NO_DIRECTION = 27705, MSG_MIXED_KINDS = 27706;
constexpr int32_t TYPE_STANDARD = 0, TYPE_SINGLE_VALUE = 1, TYPE_2D = 2, TYPE_3D = 3;
constexpr int32_t IDC_COLOR_FIRST = 11501, IDC_PALETTE_FIRST = 12501, IDC_DIRECTION = 12504;
constexpr int32_t VECTOR_COLOR_MAX = 30588, ITEM_CONTOUR_VECTOR = 75;
// Standard elemental vectors offered for a Standard Vectors contour, in list order.
constexpr int32_t STANDARD_VECTORS[15] = {1, 5, 11, 15, 21, 25, 32, 36, 41, 45, 51, 55, 106, 151, 155};
constexpr int32_t STANDARD_TAIL[6] = {60016, 60017, 60018, 60056, 60057, 60058};
constexpr int32_t PLY_PAIRS[2] = {7026, 7071};  // each with the next ID; plies 200 apart

// Holds what the running dialog works on. The view pointer is the caller's buffer, not owned here,
// and must stay valid until Dlg_Modal returns. There is a single instance, so a second dialog
// opened from inside the first would overwrite it.
struct VectorOptionsState {
    int32_t viewId, outputSet;
    ViewRecord* view;
};
VectorOptionsState s_vo;

// Column 1, row 2 gives 19101 + 3 + 2 = 19106; both indexes count from 0.
int32_t Component(int32_t column, int32_t row) { return IDC_COMPONENT_FIRST + 3 * column + row; }
int32_t* Column(ViewRecord* v, int32_t c)
{
    return c == 0 ? v->contour_vector1 : c == 1 ? v->contour_vector2 : v->contour_vector3;
}

// Returns 0 both when the first button is checked and when none is. Callers that pass fewer
// buttons than the group has must therefore test the remaining ones themselves, as
// ReadAndStoreVector does for the coordinate system axes.
int32_t CheckedIndex(HWND dlg, int32_t first, int32_t count)
{
    for (int32_t k = 0; k < count; k++)
        if (Win_IsDlgButtonChecked(dlg, first + k) != 0) return k;
    return 0;
}

// Standard and Single Value types use one row; an unused row is disabled on screen and stored as
// 0.
int32_t RowsOf(int32_t type) { return type == TYPE_3D ? 3 : type == TYPE_2D ? 2 : 1; }

// Returns the address of the field so that the same mapping serves reading and writing. The first
// column's colour sits in the view's general item colour table, the other two in fields of their
// own.
int16_t* ColorOf(ViewRecord* v, int32_t c)
{
    return c == 0   ? &v->item_color[ITEM_CONTOUR_VECTOR]
           : c == 1 ? &v->contour_vector2_color
                    : &v->contour_vector3_color;
}

double Length(const double* d) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); }

// Adds vector id of the output set as a line when it exists; true when it does.
bool AddVector(HWND dlg, int32_t combo, int32_t id)
{
    if (!Out_VectorExists(s_vo.outputSet, id)) return false;
    char text[DLG_TEXT_SIZE];
    // A title that cannot be formatted adds no line, yet the result stays true, because callers
    // use it to learn whether the vector exists.
    if (Dlg_FormatEntityTitle(text, DBT_OUTPUT_VECTOR, s_vo.outputSet, id))
        Dlg_AddListItem(dlg, combo, -1, text, false, false);
    return true;
}

// The list of one component combo: "None - Ignore", then the standard vectors (row 1 of Standard
// Vectors) or every vector of the output set. The text in the field stays.
void FillComponent(HWND dlg, int32_t control, bool standard)
{
    char text[DLG_TEXT_SIZE] = "";
    // Resetting a combo box also clears its edit field, so the text is saved first and put back at
    // the end.
    Dlg_GetText(dlg, control, text, sizeof text);
    Win_SendDlgItemMessage(dlg, control, CB_RESETCONTENT, 0, 0);
    Dlg_AddListItemRes(dlg, control, 0, STR_NONE_IGNORE, false, true);
    // Without an output set the list holds nothing but the "None - Ignore" line.
    if (s_vo.outputSet > 0 && !standard) {
        Dlg_FillOutputVectorCombo(dlg, control, s_vo.outputSet, 0, -1, false);
    } else if (s_vo.outputSet > 0) {
        for (int32_t id : STANDARD_VECTORS) AddVector(dlg, control, id);
        for (int32_t pair : PLY_PAIRS) {
            // plies below and at the first few positions always, further ones while found
            for (int32_t j = -2;; j++) {
                // For the pair starting at 7026 the IDs run 7026, 7226, 7426, 7626 and so on, each
                // with its successor.
                const int32_t id = pair + 400 + 200 * j;
                const bool first = AddVector(dlg, control, id);
                const bool second = AddVector(dlg, control, id + 1);
                // Gaps at j = -2, -1 and 0 do not stop the search. From j = 1 on, the first
                // position where both IDs are missing ends it; one of the two is enough to go on.
                if (j >= 1 && !first && !second) break;
            }
        }
        for (int32_t id : STANDARD_TAIL) AddVector(dlg, control, id);
    }
    Win_SetDlgItemText(dlg, control, text);
}

void FillRowOne(HWND dlg, int32_t type)
{
    // Only the first row changes between the standard and the full list, so a type change leaves
    // the lists of the other rows alone.
    for (int32_t c = 0; c < 3; c++) FillComponent(dlg, Component(c, 0), type == TYPE_STANDARD);
}

// Derives the enabled state of the fields from the buttons as they stand now, so it must run after
// the buttons are set and again after each type or axes click.
void ApplyVectorRules(HWND dlg)
{
    const int32_t type = CheckedIndex(dlg, IDC_TYPE_FIRST, 4);
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < 3; r++) Dlg_Enable(dlg, Component(c, r), r < RowsOf(type));
    for (int32_t k = 0; k < 5; k++) Dlg_Enable(dlg, IDC_AXES_FIRST + k, type != TYPE_SINGLE_VALUE);
    // The coordinate system field needs two things at once: a type that has axes, and the fifth
    // axes button checked.
    Dlg_Enable(dlg, IDC_VECTOR_CSYS, type != TYPE_SINGLE_VALUE && Win_IsDlgButtonChecked(dlg, IDC_AXES_CSYS) != 0);
    Dlg_Enable(dlg, IDC_DIRECTION, type == TYPE_SINGLE_VALUE);
}

// "Display Direction...": the vector dialog on the buffer's direction (a null one starts along Z).
void EditDirection(HWND dlg)
{
    double* d = s_vo.view->contour_vector_direction;
    // The Z default is written into the buffer before the vector dialog opens, so it remains there
    // even if that dialog is cancelled.
    if (Length(d) < 1e-8) {
        d[0] = d[1] = 0;
        d[2] = 1;
    }
    // The vector dialog works on a local copy, which reaches the buffer only when it is confirmed.
    double base[3] = {0, 0, 0}, direction[3] = {d[0], d[1], d[2]}, length = 1;
    Win_ShowWindow(dlg, SW_HIDE);
    if (Dlg_DefineVector(dlg, VIEW_STR_DIRECTION_TITLE, true, &length, base, direction))
        for (int32_t k = 0; k < 3; k++) d[k] = direction[k];
    Win_ShowWindow(dlg, SW_SHOW);
}

// "Palette..." under column c: the palette on the field's colour.
void PickColor(HWND dlg, int32_t c)
{
    int32_t color = 0;
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_COLOR_FIRST + c, text, sizeof text);
    // Blank or non-numeric text gives 0. Numbers outside the palette range also become 0, which
    // keeps the following cast to 16 bits lossless.
    color = std::atoi(text);
    if (color < 0 || color > VECTOR_COLOR_MAX) color = 0;
    Dlg_SetInt(dlg, IDC_COLOR_FIRST + c, Color_Pick(dlg, static_cast<uint16_t>(color)));
}

void InitVectorDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 2);
    View_ShowDialogHeader(dlg, s_vo.viewId, s_vo.view);
    ViewRecord* v = s_vo.view;
    // A stored type outside 0 to 3 is shown as Standard, since it would otherwise select a button
    // outside the group.
    const int32_t type = v->contour_vector_type >= 0 && v->contour_vector_type <= 3 ? v->contour_vector_type : 0;
    Win_CheckRadioButton(dlg, IDC_TYPE_FIRST, IDC_TYPE_FIRST + 3, IDC_TYPE_FIRST + type);
    const int32_t axes = v->contour_vector_axes;
    // A value of 0 or more is a coordinate system ID and selects the fifth button. Values -1 to -4
    // stand for the first four: -3 gives 14101 + 3 - 1 = 14103. Anything lower falls back to the
    // first.
    Win_CheckRadioButton(dlg, IDC_AXES_FIRST, IDC_AXES_CSYS,
                         axes >= 0    ? IDC_AXES_CSYS
                         : axes >= -4 ? IDC_AXES_FIRST - axes - 1
                                      : IDC_AXES_FIRST);
    Dlg_FillEntityCombo(dlg, IDC_VECTOR_CSYS, DBT_CSYS);
    if (axes >= 0) Dlg_SetInt(dlg, IDC_VECTOR_CSYS, axes);
    Win_CheckDlgButton(dlg, IDC_VECTOR_HIDE, v->contour_vector_hide != 0);
    for (int32_t c = 0; c < 3; c++) {
        for (int32_t r = 0; r < 3; r++) {
            // The list is filled before the stored title is set, because filling rewrites the
            // field with the text it held before.
            FillComponent(dlg, Component(c, r), r == 0 && type == TYPE_STANDARD);
            const int32_t id = Column(v, c)[r];
            if (id > 0) Dlg_SetEntityTitle(dlg, Component(c, r), DBT_OUTPUT_VECTOR, s_vo.outputSet, id);
        }
        Dlg_SetInt(dlg, IDC_COLOR_FIRST + c, *ColorOf(v, c));
    }
    // Runs last because it reads the type and axes buttons set above.
    ApplyVectorRules(dlg);
}

// Blank and 0 both mean no component and succeed with an ID of 0. Other numbers must also pass
// Dlg_GetEntityId. A false result makes the caller keep the dialog open.
bool ReadComponent(HWND dlg, int32_t control, int32_t* id)
{
    *id = 0;
    if (Dlg_IsBlank(dlg, control)) return true;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, control, id)) return false;
    return *id == 0 ||
           Dlg_GetEntityId(0, DBT_OUTPUT_VECTOR, s_vo.outputSet > 0 ? s_vo.outputSet : ID_MAX, dlg, control, id);
}

// Collects the fields into locals, checks them and writes to views only at the end. Every early
// return is false and comes before the store, so there is never a partly stored entry.
bool ReadAndStoreVector(HWND dlg)
{
    int32_t colors[3] = {};
    for (int32_t c = 0; c < 3; c++)
        if (!Dlg_GetIntInRange(0, VECTOR_COLOR_MAX, dlg, IDC_COLOR_FIRST + c, &colors[c])) return false;
    const int32_t type = CheckedIndex(dlg, IDC_TYPE_FIRST, 4);
    // The reverse of the mapping in InitVectorDialog: button index 2 becomes -3. With the fifth
    // button checked the index is 0, giving -1, which the entity read below replaces with the
    // chosen ID unless the type is Single Value.
    int32_t axes = -1 - CheckedIndex(dlg, IDC_AXES_FIRST, 4);
    if (type != TYPE_SINGLE_VALUE && Win_IsDlgButtonChecked(dlg, IDC_AXES_CSYS) != 0 &&
        !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_VECTOR_CSYS, &axes))
        return false;
    // Starts at zero because only the rows of the chosen type are read. The other rows are stored
    // as 0, which clears components left from an earlier type.
    int32_t ids[3][3] = {};
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < RowsOf(type); r++)
            if (!ReadComponent(dlg, Component(c, r), &ids[c][r])) return false;
    // Only the first vector is compulsory; the second and third columns may stay empty.
    if (ids[0][0] == 0 && ids[0][1] == 0 && ids[0][2] == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_COMPONENT);
        return false;
    }
    const double* d = s_vo.view->contour_vector_direction;
    if (type == TYPE_SINGLE_VALUE && Length(d) < 1e-8) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_VECTOR_NO_DIRECTION);
        return false;
    }
    // arrows are placed at nodes or at elements: every chosen vector must be of one kind
    int32_t kind = 0;
    for (int32_t c = 0; c < 3; c++)
        for (int32_t r = 0; r < 3; r++) {
            OutputVectorRecord vector;
            // Empty components and vectors that cannot be read take no part in the comparison.
            if (ids[c][r] == 0 || !Out_ReadVector(s_vo.outputSet, ids[c][r], &vector)) continue;
            if (kind != 0 && vector.entityKind != kind) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MIXED_KINDS);
                return false;
            }
            kind = vector.entityKind;
        }
    const bool hide = Win_IsDlgButtonChecked(dlg, IDC_VECTOR_HIDE) != 0;
    // d points into the dialog's buffer, so the values are copied out before the lambda starts
    // writing views.
    const double direction[3] = {d[0], d[1], d[2]};
    View_SelectStoreAll(s_vo.viewId, s_vo.view, [&](ViewRecord* v) {
        for (int32_t k = 0; k < 3; k++) v->contour_vector_direction[k] = direction[k];
        for (int32_t c = 0; c < 3; c++) *ColorOf(v, c) = static_cast<int16_t>(colors[c]);
        v->contour_vector_hide = hide ? 1 : 0;
        v->contour_vector_type = static_cast<int16_t>(type);
        v->contour_vector_axes = axes;
        for (int32_t c = 0; c < 3; c++)
            for (int32_t r = 0; r < 3; r++) Column(v, c)[r] = ids[c][r];
    });
    View_GlMarkDirty(s_vo.viewId, false, false, GL_DIRTY_SPARE1);
    return true;
}

intptr_t VectorOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitVectorDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_VECTOR_ALL_VIEWS) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_VECTOR_ALL_VIEWS) != 0);
        } else if (id == IDOK) {
            // The flag is taken over again on OK, ahead of the store, so that it matches the check
            // box at that moment.
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_VECTOR_ALL_VIEWS) != 0);
            if (ReadAndStoreVector(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_TYPE_FIRST && id < IDC_TYPE_FIRST + 4) {
            // The first row's lists depend on the type, so they are refilled before the enabling
            // rules run.
            FillRowOne(dlg, CheckedIndex(dlg, IDC_TYPE_FIRST, 4));
            ApplyVectorRules(dlg);
        } else if (id >= IDC_AXES_FIRST && id <= IDC_AXES_CSYS) {
            ApplyVectorRules(dlg);
        } else if (id == IDC_DIRECTION) {
            EditDirection(dlg);
        } else if (id >= IDC_PALETTE_FIRST && id < IDC_PALETTE_FIRST + 3) {
            PickColor(dlg, id - IDC_PALETTE_FIRST);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_ContourVectorOptionsDialog(HWND owner, int32_t viewId, ViewRecord* view, int32_t outputSet)
{
    // The state must be complete before Dlg_Modal, because WM_INITDIALOG already reads it.
    s_vo.viewId = viewId;
    s_vo.view = view;
    s_vo.outputSet = outputSet;
    // Display Direction edits the buffer: Cancel puts the direction back
    double saved[3];
    for (int32_t k = 0; k < 3; k++) saved[k] = view->contour_vector_direction[k];
    const bool ok = Dlg_Modal(owner, IDD_VECTOR_OPTIONS, VectorOptionsProc) == IDOK;
    if (!ok)
        for (int32_t k = 0; k < 3; k++) view->contour_vector_direction[k] = saved[k];
    return ok;
}
