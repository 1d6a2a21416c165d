// The Fillet (199), tangent circle and Chamfer (200) dialogs and commands, with the values they
// keep between uses; the constructions are in geometry/curve_fillet.cpp.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/param_dialogs.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the fillet, tangent circle and chamfer dialogs and passes their input to the constructions.
// All three share s_fil, which the readers fill and the commands use after OK; it also supplies
// the starting values next time. Fillet and tangent circle use the same dialog, told apart by
// tangentForm, which has to be set before the dialog opens. Common helpers set up the location
// fields, handle the commands and refuse unsuitable curves.
constexpr double FILLET_LOW = 1e-15, FILLET_HIGH = 9.99e30;
constexpr int32_t DLG_FILLET = 199, DLG_CHAMFER = 200, DLG_FILLET_GEOM_PARAMS = 152, STR_TANGENT_CIRCLE = 20956;
constexpr int32_t F_FILLET_CURVE1 = 11201, F_FILLET_CURVE2 = 11202, F_FILLET_NEAR_X = 10204, F_VALUE1 = 10501,
                  F_VALUE2 = 10502, B_TRIM1 = 13001, B_TRIM2 = 13002, F_FILLET_CSYS = 19501, B_FILLET_PARAMS = 12500;

// The readers write into this directly, field by field, so values accepted before a later field is
// refused stay here even if the dialog is then cancelled.
struct FilletState {
    bool filletTrim[2] = {true, true};
    // Shared by the fillet and the tangent circle, and lent to other commands through
    // Curve_FilletRadius.
    double radius = 1.0;
    bool chamferTrim[2] = {true, true};
    double length[2] = {1.0, 1.0};
    bool tangentForm = false;  // dialog 199 opened for the tangent circle
    int32_t curve[2] = {0, 0};
    // In global coordinates; the dialog shows and reads it in the active coordinate system.
    double location[3] = {0, 0, 0};
};
FilletState s_fil;

const char* CurveName() { return Shell_EntityTypeName(DBT_CURVE); }

struct TwoCurves {
    CurveRecord c[2];
    BsplineRecord b[2];
};

}  // namespace

// ---- apply functions

// ---- dialogs

namespace {

// Makes the chosen coordinate system active and then relabels the fields. It has to come before
// ReadNear, which converts with whatever system is active.
bool ReadFilletCsys(HWND dlg)
{
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, F_FILLET_CSYS, &csys)) return false;
    Def_SetActiveCsys(csys);
    Dlg_SetCsysLabels(dlg);
    return true;
}

bool ReadNear(HWND dlg)
{
    double p[3];
    for (int i = 0; i < 3; i++)
        if (!Dlg_GetReal(dlg, F_FILLET_NEAR_X + i, &p[i])) return false;
    Csys_PointToGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    // Stored only after all three numbers were read and converted, so a bad field leaves the
    // earlier location whole.
    std::memcpy(s_fil.location, p, sizeof p);
    return true;
}

// Reports the problem, moves the focus to the field and returns false, so a check can end with
// `return RefuseField(...)`. `named` must suit the message text: true passes the entity name
// before the number, false the number alone.
bool RefuseField(HWND dlg, int32_t field, int32_t msg, bool named, int32_t id)
{
    if (named) Msg_Print(MSGF_ERROR | MSGF_BOX, msg, CurveName(), static_cast<long>(id));
    else Msg_Print(MSGF_ERROR | MSGF_BOX, msg, static_cast<long>(id));
    Dlg_RequestFocus(dlg, field);
    return false;
}

// A fillet curve: exists, not a rational B-spline, and (when trimmed) not used by shapes.
bool ReadFilletCurve(HWND dlg, int32_t field, bool trimmed, int32_t* out)
{
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, field, out)) return false;
    CurveRecord c;
    BsplineRecord b;
    // Without a readable record there is nothing to test, so the field passes at this point.
    if (!Curve_ReadById(*out, &c, &b)) return true;
    // Refused whether or not the curve is to be trimmed, while the check for use below applies to
    // trimmed curves only.
    if (c.kind == CURVE_BSPLINE && b.rational) return RefuseField(dlg, field, MSG_NURB_USE, true, *out);
    if (trimmed && (c.refCount[1] != 0 || c.refCount[2] != 0))
        return RefuseField(dlg, field, MSG_CURVE_USED, false, *out);
    return true;
}

// Checks only the number and, for a trimmed line, its use by other entities; whether it is a line
// at all is left to LineCheck.
bool ReadChamferLine(HWND dlg, int32_t field, bool trimmed, int32_t* out)
{
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, field, out)) return false;
    CurveRecord c;
    BsplineRecord b;
    if (trimmed && Curve_ReadById(*out, &c, &b) && (c.refCount[1] != 0 || c.refCount[2] != 0))
        return RefuseField(dlg, field, MSG_CURVE_USED, false, *out);
    return true;
}

// A curve that cannot be read passes; only one that was read and is of another kind is refused.
bool LineCheck(HWND dlg, int32_t field, int32_t id)
{
    CurveRecord c;
    BsplineRecord b;
    if (Curve_ReadById(id, &c, &b) && c.kind != CURVE_LINE) return RefuseField(dlg, field, MSG_CHOOSE_LINES, true, id);
    return true;
}

void InitNearDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_FillEntityCombo(dlg, F_FILLET_CSYS, DBT_CSYS);
    Dlg_SetEntityTitle(dlg, F_FILLET_CSYS, DBT_CSYS, SET_MAIN, Def_ActiveCsys());
    Dlg_SetCsysLabels(dlg);
    double p[3];
    // Converted in a copy, because the conversion works in place and the header must keep global
    // values. With an unrotated Cartesian system at (10,0,0), a last position of (12,0,0) shows as
    // 2, and ReadNear turns that 2 back into 12.
    std::memcpy(p, Db_Header()->lastPosition, sizeof p);
    Csys_PointFromGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    for (int i = 0; i < 3; i++) Dlg_SetReal(dlg, F_FILLET_NEAR_X + i, p[i], 10, 7);
}

// Command handling common to both dialogs; `read` is the dialog's own reader and is called for a
// full read on OK. The dialog closes only if it returns true.
intptr_t NearDialogCommand(HWND dlg, UINT msg, WPARAM w, LPARAM l, bool (*read)(HWND, bool))
{
    Dlg_CommandHook(dlg, msg, w, l);
    const int32_t id = LOWORD(w);
    if (id == IDOK) {
        if (read(dlg, true)) Win_EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
    } else if (id == F_FILLET_CSYS && HIWORD(w) == CBN_SELCHANGE) {
        Dlg_ComboSelToText(dlg, F_FILLET_CSYS);
        // Read at once, so the labels and the active system follow the list without waiting for
        // the field to lose focus.
        ReadFilletCsys(dlg);
    } else if (id == B_FILLET_PARAMS) {
        Dlg_Modal(dlg, DLG_FILLET_GEOM_PARAMS, GeomParams_DialogProc);
    }
    Dlg_DefaultHandler(dlg, w, l);
    return 1;
}

// Fits the fillet reader to the two-argument form NearDialogCommand expects, leaving the trim
// boxes out for the tangent circle.
bool FilletRead(HWND dlg, bool full) { return Curve_FilletDlgRead(dlg, !s_fil.tangentForm, full); }

}  // namespace

bool Curve_FilletDlgRead(HWND dlg, bool readTrim, bool full)
{
    // For the tangent circle the boxes are hidden and not set, so reading them would overwrite the
    // trim choices remembered for the fillet.
    if (readTrim) {
        s_fil.filletTrim[0] = Win_IsDlgButtonChecked(dlg, B_TRIM1) == BST_CHECKED;
        s_fil.filletTrim[1] = Win_IsDlgButtonChecked(dlg, B_TRIM2) == BST_CHECKED;
    }
    if (!ReadFilletCsys(dlg)) return false;
    if (!full) return true;
    // The fields are checked in turn and the first refusal stops the rest, so the user gets one
    // message at a time. With `readTrim` false both trim arguments are false, so a tangent circle
    // may touch curves that other entities use.
    return ReadFilletCurve(dlg, F_FILLET_CURVE1, readTrim && s_fil.filletTrim[0], &s_fil.curve[0]) &&
           ReadFilletCurve(dlg, F_FILLET_CURVE2, readTrim && s_fil.filletTrim[1], &s_fil.curve[1]) && ReadNear(dlg) &&
           Dlg_GetRealInRange(FILLET_LOW, FILLET_HIGH, dlg, F_VALUE1, &s_fil.radius);
}

intptr_t Curve_FilletDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitNearDialog(dlg);
        // One dialog template serves both forms: the tangent circle changes the caption and hides
        // the trim boxes.
        if (s_fil.tangentForm) {
            char caption[DLG_TEXT_SIZE] = "";
            Res_LoadString(STR_TANGENT_CIRCLE, caption, sizeof caption);
            Win_SetWindowText(dlg, caption);
            Dlg_ShowEnable(dlg, B_TRIM1, false);
            Dlg_ShowEnable(dlg, B_TRIM2, false);
        } else {
            Win_CheckDlgButton(dlg, B_TRIM1, s_fil.filletTrim[0] ? BST_CHECKED : BST_UNCHECKED);
            Win_CheckDlgButton(dlg, B_TRIM2, s_fil.filletTrim[1] ? BST_CHECKED : BST_UNCHECKED);
        }
        Dlg_SetReal(dlg, F_VALUE1, s_fil.radius, 10, 7);
        Dlg_FocusControl(dlg, F_FILLET_CURVE1);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadFilletCsys(dlg);
        return 1;
    case WM_COMMAND: return NearDialogCommand(dlg, msg, w, l, FilletRead);
    default: return 0;
    }
}

intptr_t Curve_TangentCircleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Set on each message, so the form is already right when WM_INITDIALOG is handled.
    s_fil.tangentForm = true;
    return Curve_FilletDlgProc(dlg, msg, w, l);
}

// Even with `full` false both lengths are checked, not just the coordinate system; `full` adds the
// location and the two lines.
bool Curve_ChamferDlgRead(HWND dlg, bool full)
{
    s_fil.chamferTrim[0] = Win_IsDlgButtonChecked(dlg, B_TRIM1) == BST_CHECKED;
    s_fil.chamferTrim[1] = Win_IsDlgButtonChecked(dlg, B_TRIM2) == BST_CHECKED;
    if (!ReadFilletCsys(dlg) || !Dlg_GetRealInRange(FILLET_LOW, FILLET_HIGH, dlg, F_VALUE1, &s_fil.length[0]) ||
        !Dlg_GetRealInRange(FILLET_LOW, FILLET_HIGH, dlg, F_VALUE2, &s_fil.length[1]))
        return false;
    if (!full) return true;
    // Both lines are read and tested for use before either is tested for its kind, so a message
    // about use comes ahead of one about a curve that is not a line.
    return ReadNear(dlg) && ReadChamferLine(dlg, F_FILLET_CURVE1, s_fil.chamferTrim[0], &s_fil.curve[0]) &&
           ReadChamferLine(dlg, F_FILLET_CURVE2, s_fil.chamferTrim[1], &s_fil.curve[1]) &&
           LineCheck(dlg, F_FILLET_CURVE1, s_fil.curve[0]) && LineCheck(dlg, F_FILLET_CURVE2, s_fil.curve[1]);
}

intptr_t Curve_ChamferDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitNearDialog(dlg);
        Win_CheckDlgButton(dlg, B_TRIM1, s_fil.chamferTrim[0] ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, B_TRIM2, s_fil.chamferTrim[1] ? BST_CHECKED : BST_UNCHECKED);
        // The two lengths are kept apart, so an unequal chamfer such as 1 and 2 comes back the
        // same way next time.
        Dlg_SetReal(dlg, F_VALUE1, s_fil.length[0], 10, 7);
        Dlg_SetReal(dlg, F_VALUE2, s_fil.length[1], 10, 7);
        Dlg_FocusControl(dlg, F_FILLET_CURVE1);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadFilletCsys(dlg);
        return 1;
    case WM_COMMAND: return NearDialogCommand(dlg, msg, w, l, Curve_ChamferDlgRead);
    default: return 0;
    }
}

// ---- commands

bool Curve_FilletCmd(HWND owner)
{
    // Cleared here too, so the trim boxes are shown whatever ran before.
    s_fil.tangentForm = false;
    if (Dlg_Modal(owner, DLG_FILLET, Curve_FilletDlgProc) != IDOK) return false;
    return Curve_ApplyFillet(s_fil.curve[0], s_fil.curve[1], s_fil.location, s_fil.radius, s_fil.filletTrim[0],
                             s_fil.filletTrim[1]);
}

bool Curve_CircleTangentCmd(HWND owner)
{
    s_fil.tangentForm = true;
    const intptr_t r = Dlg_Modal(owner, DLG_FILLET, Curve_TangentCircleDlgProc);
    // Reset before the result is looked at, so Cancel also leaves the shared dialog in its fillet
    // form.
    s_fil.tangentForm = false;
    if (r != IDOK) return false;
    return Curve_ApplyCircleTangent(s_fil.curve[0], s_fil.curve[1], s_fil.location, s_fil.radius);
}

bool Curve_ChamferCmd(HWND owner)
{
    if (Dlg_Modal(owner, DLG_CHAMFER, Curve_ChamferDlgProc) != IDOK) return false;
    return Curve_ApplyChamfer(s_fil.curve[0], s_fil.curve[1], s_fil.location, s_fil.length[0], s_fil.length[1],
                              s_fil.chamferTrim[0], s_fil.chamferTrim[1]);
}

// Restores the defaults: all trims on, radius and lengths 1, no curves. The object is overwritten
// in place, so a pointer obtained from Curve_FilletRadius stays valid.
void Curve_FilletReset() { s_fil = FilletState{}; }

// Gives access to the stored value itself, not a copy: writing through the pointer changes the
// radius the next fillet dialog starts with.
double* Curve_FilletRadius() { return &s_fil.radius; }
