// The curve-parameters dialog (154) that many curve commands use to pick one or two curves with an
// angle, an offset or a radius, the line-from-points dialog (153), and the program-wide values
// that these dialogs keep between uses.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/param_dialogs.h"
#include "views/workplane.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_LINE_PARAMS = 154, DLG_PARAMS_GEOM_PARAMS = 152, DLG_LINE_FROM_POINTS = 153;
constexpr int32_t F_PARAMS_CURVE1 = 11201, F_PARAMS_CURVE2 = 11202, F_ANGLE = 10501, F_VALUE = 10502,
                  B_PARAMS_PARAMS = 12500;
constexpr int32_t L_CURVE1 = 17000, L_CURVE2 = 17001, L_PARAMS_ANGLE = 17002, L_OFFSET = 17003, L_PARAMS_RADIUS = 17004;
constexpr int32_t F_FROM_POINT = 11151, F_TO_POINT = 11152;
constexpr int32_t MSG_NOT_SPLINE = 10343, MSG_IS_SPLINE = 10392;
constexpr int32_t STR_CONCENTRIC = 20939;

// Both dialog procedures work through one shared instance. Curve_RunLineParams puts the caller's
// block here before dialog 154 opens, and dialog 153 leaves its two point IDs here for
// Curve_LineFromPointsCmd.
struct LineParamsState {
    CurveCmdSettings settings;
    LineParamsBlock* block;      // the block of the open dialog 154
    int32_t fromPoint, toPoint;  // dialog 153's answers
};
// Curve_CmdReset repeats these values, so a changed default has to be changed in both places.
LineParamsState s_params = {{90.0, 1.0, 1.0}, nullptr, 0, 0};

// A line passes on its kind alone. A solid edge passes when its first two point IDs are both
// non-zero.
bool IsStraightCurve(const CurveRecord& c)
{
    return c.kind == CURVE_LINE || (c.kind == CURVE_SOLID_EDGE && c.point[0] != 0 && c.point[1] != 0);
}

// The first set kind test that the curve breaks: its message, or 0 when it passes them all.
int32_t KindMessage(uint32_t flags, const CurveRecord& c)
{
    const bool spline = c.kind == CURVE_SPLINE || c.kind == CURVE_BSPLINE;
    // Every set flag must be satisfied, so flags narrow the choice together. LPF_ARC accepts full
    // circles too, and both spline kinds count as splines.
    const bool fails = ((flags & LPF_LINE) && !IsStraightCurve(c)) ||
                       ((flags & LPF_ARC) && c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) ||
                       ((flags & LPF_SPLINE) && !spline) || ((flags & LPF_NO_SPLINE) && spline);
    if (!fails) return 0;
    // The message follows the order of the set flags. With LPF_ARC and LPF_NO_SPLINE both set, a
    // spline is answered with MSG_CHOOSE_ARCS, not MSG_IS_SPLINE.
    if (flags & LPF_LINE) return MSG_CHOOSE_LINES;
    if (flags & LPF_ARC) return MSG_CHOOSE_ARCS;
    if (flags & LPF_SPLINE) return MSG_NOT_SPLINE;
    return MSG_IS_SPLINE;
}

// Reads the curve and applies KindMessage. A curve that cannot be read gives false with no message
// printed here; a curve of the wrong kind is reported and the focus goes back to its field.
bool CheckKind(HWND dlg, uint32_t flags, int32_t field, int32_t id)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return false;
    const int32_t msg = KindMessage(flags, c);
    if (msg == 0) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, msg, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(id));
    Dlg_RequestFocus(dlg, field);
    return false;
}

// Copies the visible fields into the block and stops at the first one that fails. Values read
// before a failure stay in the block, so its contents count as an answer only after a true result.
bool ReadParams(HWND dlg, LineParamsBlock* p)
{
    const uint32_t f = p->flags;
    if ((f & LPF_CURVE1) && !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_PARAMS_CURVE1, &p->curve1)) return false;
    if ((f & LPF_CURVE2) && !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_PARAMS_CURVE2, &p->curve2)) return false;
    // Compared only when both fields are in use; otherwise one of the IDs is just what the
    // caller's block started with.
    if ((f & LPF_CURVE1) && (f & LPF_CURVE2) && p->curve1 == p->curve2) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPECIFIED_TWICE, Shell_EntityTypeName(DBT_CURVE),
                  static_cast<long>(p->curve2));
        Dlg_RequestFocus(dlg, F_PARAMS_CURVE2);
        return false;
    }
    // The same kind flags apply to both curves, so one block cannot ask for a line and an arc
    // together.
    if (f & (LPF_LINE | LPF_ARC | LPF_SPLINE | LPF_NO_SPLINE)) {
        if ((f & LPF_CURVE1) && !CheckKind(dlg, f, F_PARAMS_CURVE1, p->curve1)) return false;
        if ((f & LPF_CURVE2) && !CheckKind(dlg, f, F_PARAMS_CURVE2, p->curve2)) return false;
    }
    if ((f & LPF_ANGLE) && !Dlg_GetReal(dlg, F_ANGLE, &p->value1)) return false;
    // Offset and radius share one field and value2. A block that sets both flags still gets a
    // single number.
    if ((f & (LPF_OFFSET | LPF_RADIUS)) && !Dlg_GetReal(dlg, F_VALUE, &p->value2)) return false;
    return true;
}

// Shows just the controls that the flags ask for. ReadParams tests the same flags, so a new field
// needs its condition in both, or a hidden field would be read.
void InitParams(HWND dlg, const LineParamsBlock* p)
{
    Dlg_InitPlacement(dlg, 0, 0);
    char caption[DLG_TEXT_SIZE] = "";
    Res_LoadString(p->titleId, caption, sizeof caption);
    Win_SetWindowText(dlg, caption);
    const uint32_t f = p->flags;
    const bool value = (f & (LPF_OFFSET | LPF_RADIUS)) != 0;
    // Without LPF_PRESET the caller's values are not shown. With it the angle comes first: a block
    // with both an angle and an offset gets only its angle filled in.
    if (f & LPF_PRESET) {
        if (f & LPF_ANGLE) Dlg_SetReal(dlg, F_ANGLE, p->value1, 10, 7);
        else if (value) Dlg_SetReal(dlg, F_VALUE, p->value2, 10, 7);
    }
    Dlg_ShowEnable(dlg, F_PARAMS_CURVE1, (f & LPF_CURVE1) != 0);
    Dlg_ShowEnable(dlg, L_CURVE1, (f & LPF_CURVE1) != 0);
    Dlg_ShowEnable(dlg, F_PARAMS_CURVE2, (f & LPF_CURVE2) != 0);
    Dlg_ShowEnable(dlg, L_CURVE2, (f & LPF_CURVE2) != 0);
    Dlg_ShowEnable(dlg, F_ANGLE, (f & LPF_ANGLE) != 0);
    Dlg_ShowEnable(dlg, L_PARAMS_ANGLE, (f & LPF_ANGLE) != 0);
    Dlg_ShowEnable(dlg, F_VALUE, value);
    Dlg_ShowEnable(dlg, L_PARAMS_RADIUS, (f & LPF_RADIUS) != 0);
    // Both labels describe F_VALUE, so the offset label gives way when a radius is asked for.
    Dlg_ShowEnable(dlg, L_OFFSET, !(f & LPF_RADIUS) && (f & LPF_OFFSET));
    // Focus goes to the first field in use, in the order curve 1, angle, value, curve 2.
    const int32_t first = (f & LPF_CURVE1)  ? F_PARAMS_CURVE1
                          : (f & LPF_ANGLE) ? F_ANGLE
                          : value           ? F_VALUE
                                            : F_PARAMS_CURVE2;
    Dlg_FocusControl(dlg, first);
}

}  // namespace

// Gives out the live settings, not a copy: what a command writes through the pointer is offered
// again at its next use.
CurveCmdSettings* Curve_CmdSettings() { return &s_params.settings; }

// Clears the block pointer as well. While dialog 154 is open this would make its OK button do
// nothing, because the procedure ignores OK without a block.
void Curve_CmdReset() { s_params = {{90.0, 1.0, 1.0}, nullptr, 0, 0}; }

// Takes the block from the shared state at each message. With a null block nothing is filled in
// and OK leaves the dialog open.
intptr_t Curve_LineParamsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    LineParamsBlock* p = s_params.block;
    switch (msg) {
    case WM_INITDIALOG:
        if (p != nullptr) InitParams(dlg, p);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            // A failed read keeps the dialog open, so the user can correct the field that got the
            // focus.
            if (p != nullptr && ReadParams(dlg, p)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (LOWORD(w) == B_PARAMS_PARAMS) {
            Dlg_Modal(dlg, DLG_PARAMS_GEOM_PARAMS, GeomParams_DialogProc);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return 0;
    }
}

// Runs dialog 154 on the caller's block. Just the pointer is kept, so the block must live until
// the return; the answers are written straight into it.
intptr_t Curve_RunLineParams(HWND owner, LineParamsBlock* block)
{
    // Putting the earlier pointer back lets a nested call return to the outer dialog's block, and
    // leaves no pointer to a caller's local variable behind.
    LineParamsBlock* const previous = s_params.block;
    s_params.block = block;
    const intptr_t r = Dlg_Modal(owner, DLG_LINE_PARAMS, Curve_LineParamsDlgProc);
    s_params.block = previous;
    return r;
}

// A null curve pointer hides that curve's field. The offset field depends on splinesWithOffset,
// not on the offset pointer; without that flag, *offset gets the block's initial value2. On cancel
// no output is written.
bool Curve_LineParamsDialog(HWND owner, int32_t titleId, bool noSplines, bool splinesWithOffset, bool arcsOnly,
                            int32_t* curve1, int32_t* curve2, double* offset)
{
    LineParamsBlock b{};
    b.titleId = titleId;
    if (curve1 != nullptr) b.flags |= LPF_CURVE1;
    if (curve2 != nullptr) b.flags |= LPF_CURVE2;
    if (noSplines) b.flags |= LPF_NO_SPLINE;
    if (splinesWithOffset) b.flags |= LPF_SPLINE | LPF_OFFSET;
    if (arcsOnly) b.flags |= LPF_ARC;
    if (Curve_RunLineParams(owner, &b) != IDOK) return false;
    if (curve1 != nullptr) *curve1 = b.curve1;
    if (curve2 != nullptr) *curve2 = b.curve2;
    if (offset != nullptr) *offset = b.value2;
    return true;
}

// The radius goes both ways: 5.0 passed in is shown as the preset, and the value accepted with OK
// replaces it. On cancel both outputs keep their values.
bool Curve_ConcentricParamsDialog(HWND owner, int32_t* curve, double* radius)
{
    LineParamsBlock b{};
    b.flags = LPF_PRESET | LPF_RADIUS | LPF_ARC | LPF_CURVE1;
    b.titleId = STR_CONCENTRIC;
    b.value2 = *radius;
    if (Curve_RunLineParams(owner, &b) != IDOK) return false;
    *curve = b.curve1;
    *radius = b.value2;
    return true;
}

// Procedure of dialog 153. The second point is read only after the first succeeds, and the dialog
// closes when both are valid. Earlier answers are not shown again when it opens.
intptr_t Curve_LineFromPointsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FocusControl(dlg, F_FROM_POINT);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_FROM_POINT, &s_params.fromPoint) &&
                Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_TO_POINT, &s_params.toPoint))
                Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return 0;
    }
}

// The two IDs in the shared state are used only after OK, since a failed read followed by Cancel
// can leave a new first point beside an old second one.
bool Curve_LineFromPointsCmd(HWND owner)
{
    if (Dlg_Modal(owner, DLG_LINE_FROM_POINTS, Curve_LineFromPointsDlgProc) != IDOK) return false;
    return Curve_ApplyLineFromPoints(s_params.fromPoint, s_params.toPoint);
}
