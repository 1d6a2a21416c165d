// Position fields, rubber-band start and the restorable run of the Zoom and Pan dialogs.
#include "views/view_corner_dialog.h"

#include <cstdlib>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "views/pick_feedback.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

// True just while View_FocusCornerFirst moves the focus. Windows sends the focus notifications
// during that call, so View_CornerFocus sees the flag set.
bool s_programFocus = false;

}  // namespace

bool View_ReadCorners(HWND dlg, double c[4])
{
    // The four control ids are consecutive, so k = 0 to 3 reads 11601 to 11604. When a field
    // fails, the values before it are already stored in c.
    for (int32_t k = 0; k < 4; k++)
        if (!Dlg_GetRealInRange(0.0, 100.0, dlg, VIEW_IDC_CORNER1_X + k, &c[k])) return false;
    return true;
}

void View_SetCorners(HWND dlg, const double c[4])
{
    for (int32_t k = 0; k < 4; k++) Dlg_SetReal(dlg, VIEW_IDC_CORNER1_X + k, c[k], 10, 7);
}

void View_PickFeedbackAnchor(HWND dlg, int32_t shape)
{
    if (View_WindowCount() <= 0) return;
    const HWND window = View_WindowOfSlot(0);
    double x = 0, y = 0;
    // Read quietly: a bad first position is reported when it is applied, not on a focus change.
    char text[DLG_TEXT_SIZE];
    if (Dlg_GetText(dlg, VIEW_IDC_CORNER1_X, text, sizeof text) <= 0) return;
    // strtod yields 0 for text that is no number, so such a field counts as 0 percent here.
    x = std::strtod(text, nullptr);
    if (Dlg_GetText(dlg, VIEW_IDC_CORNER1_X + 1, text, sizeof text) <= 0) return;
    y = std::strtod(text, nullptr);
    // The negated form also turns away NaN, for which a plain "x < 0 || x > 100" would be false.
    if (!(x >= 0 && x <= 100 && y >= 0 && y <= 100)) return;
    int32_t px = 0, py = 0;
    View_PercentToClient(window, x, y, &px, &py);
    // The cursor is placed first because the anchor is taken from the tracked position; the shape
    // then stretches from that anchor.
    Pick_TrackCursor(window, px, py, true);
    Pick_SaveAnchor(0);
    Pick_SetShape(shape);
}

bool View_CornerFocus(HWND dlg, WPARAM w, int32_t shape)
{
    const int32_t id = LOWORD(w), code = HIWORD(w);
    if (id < VIEW_IDC_CORNER1_X || id > VIEW_IDC_CORNER1_X + 3) return false;
    if (code != EN_SETFOCUS && code != EN_KILLFOCUS) return false;
    // The notification still counts as handled, so the caller does not treat it as something else.
    if (s_programFocus) return true;
    if (code == EN_KILLFOCUS) Pick_ResetShapes();
    else if (id >= VIEW_IDC_CORNER1_X + 2) View_PickFeedbackAnchor(dlg, shape);
    return true;
}

void View_RestartCornerFeedback(HWND dlg, int32_t shape)
{
    Pick_ResetShapes();
    const int32_t focus = Win_GetDlgCtrlID(Win_GetFocus());
    if (focus == VIEW_IDC_CORNER1_X + 2 || focus == VIEW_IDC_CORNER1_X + 3) View_PickFeedbackAnchor(dlg, shape);
}

void View_FocusCornerFirst(HWND dlg)
{
    // Set and cleared around this one call; left on, it would silence the feedback for the user's
    // own focus changes.
    s_programFocus = true;
    Dlg_FocusControl(dlg, VIEW_IDC_CORNER1_X);
    s_programFocus = false;
}

int32_t View_RunRestorableDialog(HWND parent, int32_t id, DLGPROC proc, bool repaintAll)
{
    if (View_WindowCount() <= 0) return 1;
    const int32_t viewId = View_IdOfSlot(0);
    if (!Win_IsWindow(View_WindowOfSlot(0))) return 1;
    // Without the copy Cancel could not restore: the dialog does not open.
    if (!View_CopyViewTable(VIEW_SCRATCH_SET, SET_MAIN)) {
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, "View");
        // A failed copy may have written some of the records, so the scratch set is emptied here
        // as well.
        View_DropViewTableCopy(VIEW_SCRATCH_SET);
        return 1;
    }
    // Stays 1, the value of IDOK, when the active view cannot be read and the dialog is skipped.
    intptr_t result = 1;
    ViewRecord v;
    if (viewId > 0 && View_ReadRecord(viewId, &v)) {
        result = Dlg_Modal(parent, id, proc);
        // The rubber band goes before the records are restored and the view is repainted.
        Pick_EraseShape();
        if (result == IDCANCEL) {
            // Has to happen before the scratch copy is deleted below, and before the redraw that
            // shows the restored records.
            View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET);
            View_Redraw(viewId, repaintAll && View_AllViews(), false);
        }
    }
    View_DropViewTableCopy(VIEW_SCRATCH_SET);
    return static_cast<int32_t>(result);
}
