// The View Magnify dialog (88): factor steps, Fill View, the All Views box and the hand-over to the
// Rotate, Zoom and Pan dialogs; Cancel restores every open view from the copy made at its start.
#include <cfloat>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_autoscale.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/view_zoom.h"

namespace {

// Runs a modal dialog that changes the magnification of the view in window slot 0.
// View_MagnifyDialog copies the view table to the scratch set and loads s_mag, then MagnifyProc
// writes each change to the view records as the buttons are pressed. Cancelling therefore has to
// copy the table back and redraw. The id of the closing button is returned, which tells the caller
// whether one of the chain buttons ended the dialog.
constexpr int32_t IDD_MAGNIFY = 88, IDC_FACTOR = 10501, IDC_FACTOR_LABEL = 10502, IDC_MAGNIFY_ALL_VIEWS = 13500;
constexpr int32_t IDC_UP10 = 12001, IDC_DOWN10 = 12002, IDC_UP50 = 12003, IDC_DOWN50 = 12004, IDC_FILL = 12005;
constexpr int32_t IDC_MAGNIFY_CHAIN_ROTATE = 12516, IDC_MAGNIFY_CHAIN_ZOOM = 12518, IDC_MAGNIFY_CHAIN_PAN = 12519;
constexpr double FACTOR_MIN = 1e-15, FACTOR_MAX = 999999999999999.9;

// Filled by View_MagnifyDialog before the dialog opens. The record is the one read at the start
// and is not refreshed by later steps, so code that needs the current scale reads the view again.
struct MagnifyState {
    int32_t viewId;
    ViewRecord view;
    bool xy;
};
MagnifyState s_mag;

bool AllViewsBox(HWND dlg) { return Win_IsDlgButtonChecked(dlg, IDC_MAGNIFY_ALL_VIEWS) != 0; }

// Applies the field as it reads back (its 7 significant digits); false on a bad value. A value
// already applied is not applied again, so the saved position stays one change back.
bool ApplyField(HWND dlg, bool savePosition)
{
    double f = 0;
    if (!Dlg_GetRealInRange(FACTOR_MIN, FACTOR_MAX, dlg, IDC_FACTOR, &f)) return false;
    ViewRecord v;
    const bool all = AllViewsBox(dlg);
    // After a step from 1 to 1.1, OK reads 1.1 back, finds it in the record and leaves the saved
    // position alone. A changed All Views box defeats this shortcut, so the same factor can still
    // be applied to the other views.
    if (savePosition && View_ReadRecord(s_mag.viewId, &v) && v.scale == f && all == View_AllViews()) return true;
    View_MagnifyApply(f, all, savePosition);
    return true;
}

void StepFactor(HWND dlg, int32_t id)
{
    if (s_mag.xy) {
        // Indexed by id - 12001, so the five button ids must stay consecutive and in this order.
        // Up 10 passes 1/1.1 and Down 10 passes 1.1, the inverse of the factor steps below; Fill
        // passes 0.
        static const double kXy[5] = {0.9090909090909091, 1.1, 0.6666666666666666, 1.5, 0.0};
        View_MagnifyXyPlot(kXy[id - IDC_UP10], View_AllViews());
        return;
    }
    if (id == IDC_FILL) {
        double f = 0, c[3];
        if (!View_FillViewFactor(&f, c)) return;
        ViewRecord v;
        if (!View_ReadRecord(s_mag.viewId, &v)) return;
        // The position is saved before the centre changes, which is why ApplyField is called below
        // without saving. Saving again there would replace the old position with the already moved
        // one.
        View_SavePosition(&v);
        for (int32_t k = 0; k < 3; k++) v.center[k] = c[k];
        View_WriteRecord(s_mag.viewId, &v);
        Dlg_SetReal(dlg, IDC_FACTOR, f, 10, 7);
        ApplyField(dlg, false);
        return;
    }
    double f = 0;
    if (!Dlg_GetRealInRange(FACTOR_MIN, FACTOR_MAX, dlg, IDC_FACTOR, &f)) return;
    // Down divides by the same number that Up multiplies by, so opposite steps cancel: 2 goes to
    // 2.2 and back to 2.
    const double m = id == IDC_UP10 || id == IDC_DOWN10 ? 1.1 : 1.5;
    Dlg_SetReal(dlg, IDC_FACTOR, id == IDC_UP10 || id == IDC_UP50 ? f * m : f / m, 10, 7);
    ApplyField(dlg, true);
}

intptr_t MagnifyProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, s_mag.viewId, &s_mag.view);
        Dlg_SetReal(dlg, IDC_FACTOR, s_mag.view.scale, 10, 7);
        if (s_mag.xy) {
            Win_ShowWindow(Win_GetDlgItem(dlg, IDC_FACTOR), SW_HIDE);
            Win_ShowWindow(Win_GetDlgItem(dlg, IDC_FACTOR_LABEL), SW_HIDE);
            Win_EnableWindow(Win_GetDlgItem(dlg, IDC_MAGNIFY_CHAIN_ROTATE), false);
        }
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDC_UP10:
        case IDC_DOWN10:
        case IDC_UP50:
        case IDC_DOWN50:
        case IDC_FILL: StepFactor(dlg, id); break;
        case IDOK:
        case IDC_MAGNIFY_CHAIN_ROTATE:
        case IDC_MAGNIFY_CHAIN_ZOOM:
        case IDC_MAGNIFY_CHAIN_PAN:
            // A rejected factor keeps the dialog open, for the chain buttons as well as for OK. XY
            // plots have no factor field to check.
            if (s_mag.xy || ApplyField(dlg, true)) Win_EndDialog(dlg, id);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_FillViewFactor(double* magnification, double center[3])
{
    if (View_WindowCount() <= 0) return false;
    const HWND window = View_WindowOfSlot(0);
    ViewRecord v;
    ViewDrawState ds;
    if (View_BeginDraw(window, &ds, &v, true) < 0) return false;
    // The factor is the one at which the model box just fits, taken per direction. With diagonal
    // 10, box 8 by 6, window 1000 by 800, short side 800 and aspect 1, fx is 1.5625 and fy about
    // 1.667. The smaller wins, and 0.97 leaves a margin: about 1.516.
    const double d = ds.modelDiagonal;
    const double bw = ds.modelBox[1] - ds.modelBox[0], bh = ds.modelBox[3] - ds.modelBox[2];
    const double px = bw * ds.winShort, py = bh * ds.winShort * ds.aspect;
    // A box with no extent in one direction gets a huge factor there, so the other direction
    // decides and nothing is divided by zero.
    const double fx = px != 0.0 ? ds.winWidth * d / px : 9.99e30;
    const double fy = py != 0.0 ? ds.winHeight * d / py : 9.99e30;
    *magnification = 0.97 * (fx <= fy ? fx : fy);
    int32_t sx, sy, picked = 0;
    // The middle of the box is known only in the drawing plane; going through its screen point
    // yields the 3D centre.
    View_ModelToScreen(&ds, (ds.modelBox[0] + ds.modelBox[1]) / 2, (ds.modelBox[2] + ds.modelBox[3]) / 2, &sx, &sy);
    View_ScreenToModel3D(&ds, false, sx, sy, 0, &center[0], &center[1], &center[2], &picked);
    View_EndDraw(window, &ds);
    return v.display_style < VIEW_STYLE_XY_VS_ID;
}

// Returns 1, the value of IDOK, when no view could be edited, otherwise the id that closed the
// dialog.
int32_t View_MagnifyDialog(HWND parent)
{
    if (View_WindowCount() <= 0) return 1;
    s_mag.viewId = View_IdOfSlot(0);
    // Without the copy Cancel could not restore: the dialog does not open.
    if (!View_CopyViewTable(VIEW_SCRATCH_SET, SET_MAIN)) {
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, "View");
        View_DropViewTableCopy(VIEW_SCRATCH_SET);
        return 1;
    }
    intptr_t result = 1;
    if (s_mag.viewId > 0 && View_ReadRecord(s_mag.viewId, &s_mag.view)) {
        s_mag.xy = s_mag.view.display_style >= VIEW_STYLE_XY_VS_ID;
        result = Dlg_Modal(parent, IDD_MAGNIFY, MagnifyProc);
        if (result == IDCANCEL) {
            // The restore must come before the redraw, which shows the records, and before the
            // scratch copy is dropped.
            View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET);
            View_Redraw(s_mag.viewId, View_AllViews(), false);
        }
    }
    View_DropViewTableCopy(VIEW_SCRATCH_SET);
    return static_cast<int32_t>(result);
}
