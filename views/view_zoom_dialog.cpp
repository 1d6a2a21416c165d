// The View Zoom dialog (89) and its toolbar form (230): two corners in percent of the window, typed
// or picked with a box rubber band, zoom in or out, Apply, the All Views box and the hand-over to
// the Rotate, Magnify and Pan dialogs. Cancel restores every open view.
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_corner_dialog.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"
#include "views/view_zoom.h"

namespace {

// Runs one dialog procedure for both the full dialog and the short toolbar form, with s_zoom
// telling them apart. View_ZoomDialog fills s_zoom before the dialog starts, and the procedure
// sets the opening corners from it. Zoom then reads the corner fields back, either just to check
// them and restart the rubber band, or to pass them to View_ZoomApply. The control that ends the
// full dialog becomes its result, which is how a hand-over to another dialog is reported.
constexpr int32_t IDD_ZOOM = 89, IDD_TOOLBAR_ZOOM = 230;
constexpr int32_t IDC_ZOOM_IN = 14001, IDC_ZOOM_OUT = 14002, IDC_ZOOM_ALL_VIEWS = 13500, IDC_ZOOM_APPLY = 12505;
constexpr int32_t IDC_ZOOM_HIDDEN = 10501, IDC_ZOOM_CHAIN_ROTATE = 12516, IDC_ZOOM_CHAIN_MAG = 12517,
                  IDC_ZOOM_CHAIN_PAN = 12519;
constexpr int32_t SHAPE_BOX = 1;
constexpr const char* TOOLBAR_SECOND_CAPTION = "Toolbar Zoom - Pick Opposite Corner";

// Kept at file level because the dialog procedure receives only window handles and message values.
struct ZoomState {
    int32_t viewId;
    ViewRecord view;
    bool toolbar;
    // The corners shown on opening, put back after each successful Apply.
    double start[4];
};
ZoomState s_zoom;

// Reads the corners, the direction and (dialog form) the All Views box, and zooms; false on a bad
// field or a rectangle without area.
bool Zoom(HWND dlg, bool apply)
{
    double c[4];
    if (!View_ReadCorners(dlg, c)) return false;
    // Leaving a field takes this path: the fields are checked and the rubber band follows them,
    // but the view stays unchanged.
    if (!apply) {
        View_RestartCornerFeedback(dlg, SHAPE_BOX);
        return true;
    }
    // The toolbar form does not read direction or All Views, so these defaults are its fixed
    // behaviour.
    bool zoomIn = true;
    bool allViews = false;
    if (!s_zoom.toolbar) {
        zoomIn = Dlg_GetRadio(dlg, IDC_ZOOM_IN, IDC_ZOOM_OUT, 0) != 1;
        View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_ZOOM_ALL_VIEWS) != 0);
        allViews = View_AllViews();
    }
    return View_ZoomApply(c, zoomIn, allViews);
}

intptr_t ZoomProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        double c[4] = {0, 0, 100, 100};
        // A plot starts with its own frame instead of the whole window, so zooming in with
        // untouched corners gives back the present limits.
        if (s_zoom.view.display_style >= VIEW_STYLE_XY_VS_ID) {
            const float* f = s_zoom.view.xy_plot_ranges;
            for (int32_t k = 0; k < 4; k++) c[k] = f[k];
        }
        if (!s_zoom.toolbar) {
            View_ShowDialogHeader(dlg, s_zoom.viewId, &s_zoom.view);
            Win_CheckRadioButton(dlg, IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_ZOOM_IN);
            if (s_zoom.view.display_style >= VIEW_STYLE_XY_VS_ID) Dlg_Enable(dlg, IDC_ZOOM_CHAIN_ROTATE, false);
        }
        for (int32_t k = 0; k < 4; k++) s_zoom.start[k] = c[k];
        View_SetCorners(dlg, c);
        View_FocusCornerFirst(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // Leaving either field of the first corner changes the caption, which tells the user that
        // the opposite corner is next.
        if (s_zoom.toolbar && HIWORD(w) == EN_KILLFOCUS && (id == VIEW_IDC_CORNER1_X || id == VIEW_IDC_CORNER1_X + 1))
            Win_SetWindowText(dlg, TOOLBAR_SECOND_CAPTION);
        // Focus reaching this control ends the toolbar form without a button press. A failed zoom
        // closes it too, with IDCANCEL as the result.
        if (s_zoom.toolbar && id == IDC_ZOOM_HIDDEN && HIWORD(w) == EN_SETFOCUS) {
            Win_EndDialog(dlg, Zoom(dlg, true) ? IDOK : IDCANCEL);
            return 1;
        }
        if (View_CornerFocus(dlg, w, SHAPE_BOX)) return 1;
        switch (id) {
        case IDC_ZOOM_IN:
        case IDC_ZOOM_OUT: View_FocusCornerFirst(dlg); break;
        case IDC_ZOOM_APPLY:
            if (Zoom(dlg, true)) {
                View_SetCorners(dlg, s_zoom.start);
                View_FocusCornerFirst(dlg);
            }
            break;
        case IDOK:
        case IDC_ZOOM_CHAIN_ROTATE:
        case IDC_ZOOM_CHAIN_MAG:
        case IDC_ZOOM_CHAIN_PAN:
            // The hand-over buttons belong to the full dialog; for the toolbar form such an id
            // ends nothing.
            if (id != IDOK && s_zoom.toolbar) break;
            // On a bad field or an empty rectangle the dialog stays open for correction. Otherwise
            // the id, for example 12517, tells the caller which dialog comes next.
            if (Zoom(dlg, true)) Win_EndDialog(dlg, id);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Zoom(dlg, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

int32_t View_ZoomDialog(HWND parent, bool toolbar)
{
    if (View_WindowCount() <= 0) return 1;
    s_zoom.viewId = View_IdOfSlot(0);
    s_zoom.toolbar = toolbar;
    // The record must be readable before the dialog starts, since WM_INITDIALOG takes the display
    // style and the plot frame from it.
    if (s_zoom.viewId <= 0 || !View_ReadRecord(s_zoom.viewId, &s_zoom.view)) return 1;
    return View_RunRestorableDialog(parent, toolbar ? IDD_TOOLBAR_ZOOM : IDD_ZOOM, ZoomProc, !toolbar);
}
