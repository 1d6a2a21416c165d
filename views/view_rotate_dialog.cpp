// The View Rotate dialog (87): scroll bars and typed angles, the step angle, model or screen axes,
// the standard and preference orientations and the hand-over to the Magnify, Zoom and Pan dialogs.
// It edits only the active view; Cancel puts back the three angles it found.
#include <cmath>
#include <cstring>

#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_rotate.h"
#include "views/view_windows.h"

namespace {

// Runs the modal rotate dialog on one static edit context that holds the active view's id and a
// working copy of its record. Scroll bars, orientation buttons and typed angles change the working
// copy and store and repaint it at once, so the view follows the dialog while it is open. Closing
// with OK or a hand-over button therefore just applies what is still typed, while Cancel has to
// write the starting angles back. ShowAngles must run after a turn or an orientation button,
// because it refreshes the bars, the fields and the remembered field texts together.
constexpr int32_t IDD_ROTATE = 87;
constexpr int32_t IDC_BAR_X = 20001, IDC_ANGLE_X = 11401, IDC_ROTATE_DELTA = 11404;
constexpr int32_t IDC_MODEL_AXES = 14001, IDC_SCREEN_AXES = 14002, IDC_REDRAW = 13001;
constexpr int32_t IDC_ORIENT_LAST = 12009, IDC_ROTATE_CHAIN_MAG = 12517, IDC_ROTATE_CHAIN_ZOOM = 12518,
                  IDC_ROTATE_CHAIN_PAN = 12519;
constexpr int32_t IDC_ORIENT_PREF = 12007;
constexpr int32_t PREF_NAME_CHARS = 11;

// The view the dialog edits (always the active one) and its working copy.
struct ViewEditContext {
    int32_t viewId;
    ViewRecord view;
    char shown[3][DLG_TEXT_SIZE];  // the angle fields as last written
};
ViewEditContext s_edit;

// An unticked redraw box selects the quick repaint.
bool Quick(HWND dlg) { return Win_IsDlgButtonChecked(dlg, IDC_REDRAW) == 0; }

// Bars take whole degrees, rounded half away from zero: 35.26439 gives 35 and -54.73561 gives -55.
// The exact angle stays in the working copy.
int32_t BarPosition(double angle) { return static_cast<int32_t>(std::lround(angle)); }

void ShowAngles(HWND dlg)
{
    for (int32_t k = 0; k < 3; k++) {
        Win_SetScrollPos(Win_GetDlgItem(dlg, IDC_BAR_X + k), SB_CTL, BarPosition(s_edit.view.rotation[k]), true);
        Dlg_SetReal(dlg, IDC_ANGLE_X + k, s_edit.view.rotation[k], 10, 7);
        s_edit.shown[k][0] = '\0';
        // Reads back what the field really holds, so that ReadFields later compares text with text
        // and not with a rounded number.
        Dlg_GetText(dlg, IDC_ANGLE_X + k, s_edit.shown[k], DLG_TEXT_SIZE);
    }
}

// Delta and the axes choice; with angles also the three typed angles, wrapped into -180..180.
bool ReadFields(HWND dlg, bool angles, double* delta, bool* modelAxes, double typed[3])
{
    if (!Dlg_GetReal(dlg, IDC_ROTATE_DELTA, delta)) return false;
    *modelAxes = Win_IsDlgButtonChecked(dlg, IDC_SCREEN_AXES) == 0;
    // Without angles typed is not touched, and ScrollRotation passes a null pointer for it. The
    // step must still be a valid number in either case.
    if (!angles) return true;
    for (int32_t k = 0; k < 3; k++) {
        if (!Dlg_GetReal(dlg, IDC_ANGLE_X + k, &typed[k])) return false;
        typed[k] = Vec_WrapAngle(typed[k]);
        // A field left as written stands for the exact angle, not its 7 shown digits: OK after a
        // turn must not round the view's angles.
        char text[DLG_TEXT_SIZE] = "";
        Dlg_GetText(dlg, IDC_ANGLE_X + k, text, sizeof text);
        if (std::strcmp(text, s_edit.shown[k]) == 0) typed[k] = s_edit.view.rotation[k];
    }
    return true;
}

// Applies the typed angles when one differs from the view's; false on a bad field.
bool ApplyTyped(HWND dlg)
{
    double delta = 0, typed[3];
    bool model = true;
    if (!ReadFields(dlg, true, &delta, &model, typed)) return false;
    bool changed = false;
    for (int32_t k = 0; k < 3; k++) {
        Win_SetScrollPos(Win_GetDlgItem(dlg, IDC_BAR_X + k), SB_CTL, BarPosition(typed[k]), true);
        if (typed[k] != s_edit.view.rotation[k]) changed = true;
    }
    // Unchanged angles count as success, so OK can close the dialog without another store and
    // repaint.
    if (!changed) return true;
    std::memcpy(s_edit.view.rotation, typed, sizeof typed);
    View_RotateApply(s_edit.viewId, &s_edit.view, Quick(dlg));
    return true;
}

void ScrollRotation(HWND dlg, HWND bar, int32_t code, int32_t thumb)
{
    const int32_t axis = Win_GetDlgCtrlID(bar) - IDC_BAR_X;
    if (axis < 0 || axis > 2) return;
    double delta = 0;
    bool model = true;
    // Typed angles that were not yet applied are not read here; ShowAngles overwrites them after
    // the turn.
    if (!ReadFields(dlg, false, &delta, &model, nullptr)) return;
    const double current = s_edit.view.rotation[axis];
    double step = 0;
    switch (code) {
    case SB_LINELEFT: step = delta; break;
    case SB_LINERIGHT: step = -delta; break;
    case SB_PAGELEFT: step = 45; break;
    case SB_PAGERIGHT: step = -45; break;
    // The thumb and end codes name a position and not an amount, so the step is the difference
    // from the current angle: thumb 30 with a current angle of 10 gives 20.
    case SB_THUMBPOSITION: step = thumb - current; break;
    case SB_LEFT: step = -180 - current; break;
    case SB_RIGHT: step = 180 - current; break;
    // Other codes, such as SB_THUMBTRACK during a drag or SB_ENDSCROLL, turn nothing; the view
    // moves once the thumb is released.
    default: return;
    }
    View_RotateAboutAxis(s_edit.viewId, &s_edit.view, model, axis, step, Quick(dlg));
    // A turn about one axis goes through the matrix and can change the other two angles as well,
    // so the three fields and bars are all refreshed.
    ShowAngles(dlg);
}

void Orientation(HWND dlg, int32_t button)
{
    // Writes straight into the working copy; an unknown button leaves it as it was.
    if (!View_OrientationAngles(button, s_edit.view.rotation)) return;
    const ViewRotateSettings* rs = View_RotateSettings();
    Dlg_SetReal(dlg, IDC_ROTATE_DELTA, button >= IDC_ORIENT_PREF ? 90.0 : rs->deltaAngle, 10, 7);
    View_RotateApply(s_edit.viewId, &s_edit.view, false);
    ShowAngles(dlg);
}

intptr_t RotateProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, s_edit.viewId, &s_edit.view);
        // The range has to be set before ShowAngles positions the bars, since Windows limits a
        // position to the current range.
        for (int32_t k = 0; k < 3; k++)
            Win_SetScrollRange(Win_GetDlgItem(dlg, IDC_BAR_X + k), SB_CTL, -180, 180, false);
        const ViewRotateSettings* rs = View_RotateSettings();
        Dlg_SetReal(dlg, IDC_ROTATE_DELTA, rs->deltaAngle, 10, 7);
        for (int32_t k = 0; k < 3; k++) {
            char name[PREF_NAME_CHARS + 1];
            std::strncpy(name, rs->names[k], PREF_NAME_CHARS);
            // strncpy adds no terminator when the name fills the 11 characters, so it is set by
            // hand.
            name[PREF_NAME_CHARS] = '\0';
            Win_SetDlgItemText(dlg, IDC_ORIENT_PREF + k, name);
        }
        Win_CheckRadioButton(dlg, IDC_MODEL_AXES, IDC_SCREEN_AXES, IDC_MODEL_AXES);
        Win_CheckDlgButton(dlg, IDC_REDRAW, 1);
        ShowAngles(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= VIEW_ORIENT_TOP && id <= IDC_ORIENT_LAST) {
            Orientation(dlg, id);
        } else if (id == IDOK || id == IDC_ROTATE_CHAIN_MAG || id == IDC_ROTATE_CHAIN_ZOOM ||
                   id == IDC_ROTATE_CHAIN_PAN) {
            // The hand-over buttons close like OK and return their own ID for the caller to act
            // on. A bad field keeps the dialog open.
            if (ApplyTyped(dlg)) Win_EndDialog(dlg, id);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_HSCROLL:
        Dlg_CommandHook(dlg, msg, w, l);
        // The thumb position arrives as an unsigned 16-bit word, and the cast restores its sign:
        // -90 arrives as 65446.
        ScrollRotation(dlg, static_cast<HWND>(l), LOWORD(w), static_cast<int16_t>(HIWORD(w)));
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // Applies typed angles while the dialog stays open. A bad field is ignored here, as OK
        // reads the fields again.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ApplyTyped(dlg);
        return 1;
    default: return 0;
    }
}

}  // namespace

int32_t View_RotateDialog(HWND parent)
{
    if (View_WindowCount() <= 0) return IDOK;
    s_edit.viewId = View_IdOfSlot(0);
    if (s_edit.viewId <= 0 || !View_ReadRecord(s_edit.viewId, &s_edit.view)) return IDOK;
    double start[3];
    std::memcpy(start, s_edit.view.rotation, sizeof start);
    // The Rotate dialog turns the active view only.
    const bool allViews = View_AllViews();
    // RotateProc and the calls it makes run with the switch off; the saved value goes back
    // whatever the dialog returns.
    View_SetAllViews(false);
    const intptr_t result = Dlg_Modal(parent, IDD_ROTATE, RotateProc);
    View_SetAllViews(allViews);
    // Reads the stored record again and replaces just its angles, so its other fields keep their
    // stored values. After OK nothing is left to write, because the dialog has already stored its
    // changes.
    if (result == IDCANCEL && View_ReadRecord(s_edit.viewId, &s_edit.view)) {
        std::memcpy(s_edit.view.rotation, start, sizeof start);
        View_RotateApply(s_edit.viewId, &s_edit.view, false);
    }
    return static_cast<int32_t>(result);
}
