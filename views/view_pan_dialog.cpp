// The View Pan dialog (90): a From and a To position (typed or picked, with an arrow rubber band),
// step pans by a percentage of the window, Apply, the All Views box and the hand-over to the
// Rotate, Magnify and Zoom dialogs. Cancel restores every open view.
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_corner_dialog.h"
#include "views/view_options.h"
#include "views/view_pan.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Runs the pan dialog on the active view. View_PanDialog loads that view into s_pan before the
// dialog starts, since PanProc fills the fields from it; commands then go through View_PanApply,
// which reads the fields and calls View_PanBetween. Pans reach the open views at once, so Cancel
// relies on the restore done around the dialog by View_RunRestorableDialog. s_pan is a single
// shared instance, so two of these dialogs cannot run side by side.
constexpr int32_t PAN_SHAPE_ARROW = 2;
constexpr int32_t IDD_PAN = 90, IDC_PERCENT = 11401, IDC_PAN_ALL_VIEWS = 13500, IDC_PAN_APPLY = 12505;
constexpr int32_t IDC_RIGHT = 12001, IDC_LEFT = 12002, IDC_UP = 12003, IDC_DOWN = 12004;
constexpr int32_t IDC_PAN_CHAIN_ROTATE = 12516, IDC_PAN_CHAIN_MAG = 12517, IDC_PAN_CHAIN_ZOOM = 12518;

// The record is a snapshot from the opening of the dialog; later pans do not update it.
struct PanState {
    int32_t viewId;
    ViewRecord view;
    double start[4];  // From and To at the start
};
PanState s_pan;

// Must run before the pan, which is given the flag as its argument. The flag is shared by the
// program and keeps its new value after the dialog closes.
void SetAllViewsFromBox(HWND dlg) { View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_PAN_ALL_VIEWS) != 0); }

}  // namespace

bool View_PanApply(HWND dlg, int32_t source, bool apply, bool snap)
{
    double from[2] = {50, 50}, to[2] = {50, 50};
    if (source == 1) {
        double c[4];
        if (!View_ReadCorners(dlg, c)) return false;
        // The check-only path returns before the All Views flag or a view is touched.
        if (!apply) {
            View_RestartCornerFeedback(dlg, PAN_SHAPE_ARROW);
            return true;
        }
        from[0] = c[0], from[1] = c[1], to[0] = c[2], to[1] = c[3];
    } else {
        double percent = 0;
        // The limit of 50 keeps the target inside the window, as steps start from the middle:
        // right with 10 pans from 50 to 60, and 50 reaches the edge at 100.
        if (!Dlg_GetRealInRange(0.0, 50.0, dlg, IDC_PERCENT, &percent)) return false;
        if (!apply) return true;
        switch (source) {
        case IDC_RIGHT: to[0] += percent; break;
        case IDC_LEFT: to[0] -= percent; break;
        case IDC_UP: to[1] -= percent; break;
        case IDC_DOWN: to[1] += percent; break;
        default: return false;
        }
    }
    SetAllViewsFromBox(dlg);
    return View_PanBetween(from, to, snap, View_AllViews());
}

namespace {

intptr_t PanProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, s_pan.viewId, &s_pan.view);
        Dlg_SetReal(dlg, IDC_PERCENT, 10.0, 10, 7);
        double c[4] = {50, 50, 50, 50};
        // From and To start on the same spot, so an unedited dialog describes a pan of zero. For a
        // plot that spot is the middle of its axes box, and Rotate is disabled.
        if (s_pan.view.display_style >= VIEW_STYLE_XY_VS_ID) {
            const float* f = s_pan.view.xy_plot_ranges;
            c[0] = c[2] = (f[0] + f[2]) / 2.0;
            c[1] = c[3] = (f[1] + f[3]) / 2.0;
            Dlg_Enable(dlg, IDC_PAN_CHAIN_ROTATE, false);
        }
        for (int32_t k = 0; k < 4; k++) s_pan.start[k] = c[k];
        View_SetCorners(dlg, c);
        View_FocusCornerFirst(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        // A nonzero answer ends the message here, ahead of both the button handling and the
        // default handler.
        if (View_CornerFocus(dlg, w, PAN_SHAPE_ARROW)) return 1;
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDC_RIGHT:
        case IDC_LEFT:
        case IDC_UP:
        case IDC_DOWN: View_PanApply(dlg, id, true, false); break;
        case IDC_PAN_APPLY:
            // Putting the fields back to their start keeps a second Apply from repeating the move.
            // After a failure they stay as typed, to be corrected.
            if (View_PanApply(dlg, 1, true, true)) {
                View_SetCorners(dlg, s_pan.start);
                View_FocusCornerFirst(dlg);
            }
            break;
        case IDOK:
        case IDC_PAN_CHAIN_ROTATE:
        case IDC_PAN_CHAIN_MAG:
        case IDC_PAN_CHAIN_ZOOM:
            // The dialog closes only if the pan succeeds, and the button's own ID becomes the
            // result, which tells the caller which dialog to open next.
            if (View_PanApply(dlg, 1, true, true)) Win_EndDialog(dlg, id);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // Checks the positions and restarts the arrow without panning.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) View_PanApply(dlg, 1, false, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

int32_t View_PanDialog(HWND parent)
{
    if (View_WindowCount() <= 0) return 1;
    s_pan.viewId = View_IdOfSlot(0);
    if (s_pan.viewId <= 0 || !View_ReadRecord(s_pan.viewId, &s_pan.view)) return 1;
    return View_RunRestorableDialog(parent, IDD_PAN, PanProc, true);
}
