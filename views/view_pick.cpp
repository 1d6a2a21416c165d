// Mouse picks in the view windows.
#include "views/view_pick.h"

#include "core/shell.h"
#include "views/pick_feedback.h"
#include "input/dialog_runner.h"
#include "views/pick_field.h"
#include "views/pick_highlight.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

// Turns the mouse messages of a view window into picks for the dialog of a running command.
// View_PickMouse sorts them by whether a command runs, whether an area selection is open and which
// rubber-band shape is current in the state shared through Pick_Feedback. A press adds a region
// point, starts a drag or puts a pick into the dialog field; moves redraw the shape or the
// highlight, and releases finish drags. A true result means the message is used up, false leaves
// it to the caller. View_PickReset clears the state here but keeps the shell hooks.
struct ViewPickState {
    bool dragging = false;        // a Shift or Ctrl drag of a region box or circle is under way
    HWND pendingDoubleClick = 0;  // a double click outside a command: the next release repaints it
    ViewShellHooks shell{};
};
ViewPickState s_pick;

// The release handler recognises a Shift or Ctrl drag by this test failing, so the drag codes must
// stay outside the range from polygon to circle.
bool RegionShape(int32_t code) { return code >= SHAPE_REGION_POLYGON && code <= SHAPE_REGION_CIRCLE; }

// Whether the pointer left the first corner of a box or circle by more than a click's wobble.
bool DraggedFromFirstCorner(const RubberBandState& rb, LPARAM l)
{
    // The int16_t cast restores the sign of a packed coordinate: 0xFFFB becomes -5, not 65531,
    // when the pointer is left of or above the client area.
    const int32_t dx = (int32_t)(int16_t)LOWORD(l) - rb.regionPixels[0][0];
    const int32_t dy = (int32_t)(int16_t)HIWORD(l) - rb.regionPixels[0][1];
    // Compared in squared pixels, so no root is needed: a move of 3 and 4 gives 25 and counts as a
    // drag, 4 and 2 gives 20 and stays a click.
    return dx * dx + dy * dy >= 25;
}

// The focus of the waiting dialog, remembered before a click can move it.
void RememberFocus()
{
    HWND f = Win_GetFocus();
    // A focus already inside a view window is skipped, so the control remembered earlier stays the
    // target of the pick.
    if (f != 0 && View_SlotOfWindow(f) < 0) Pick_RememberFocus(f);
}

}  // namespace

bool View_PickMouse(HWND view, UINT msg, WPARAM w, LPARAM l)
{
    if (View_SlotOfWindow(view) < 0) return false;
    RubberBandState& rb = Pick_Feedback();
    const bool running = Shell_CommandRunning();
    const bool area = Sel_State().open != 0;
    const int32_t shape = rb.shapeCode;
    HWND list = Pick_CandidateDialog();
    switch (msg) {
    case WM_MOUSEMOVE:
        if (s_pick.shell.hideQuickInfo != nullptr) s_pick.shell.hideQuickInfo(view, msg, w, l);
        if ((shape == SHAPE_DRAG_BOX && (w & VIEW_MK_SHIFT) == 0) ||
            (shape == SHAPE_DRAG_CIRCLE && (w & VIEW_MK_CONTROL) == 0)) {
            // the key was let go: the drag ends without a selection
            Pick_EraseShape();
            s_pick.dragging = false;
            Win_ReleaseCapture();
        } else if (shape == SHAPE_REGION_FREEHAND && rb.regionActive && (w & VIEW_MK_LBUTTON) != 0 &&
                   rb.regionCount > 0) {
            Pick_AddPolygonPoint(view, w, l);
        }
        // Read again from rb, because the local copy still holds the code from before the erase
        // above.
        if (rb.shapeCode != 0) {
            if (!RegionShape(rb.shapeCode)) Pick_OnMouseMove(view, w, l);
            Pick_DrawShape(true, rb.shapeCode, view, w, l);
        }
        if (RegionShape(rb.shapeCode) || list != 0) return true;
        if (running) {
            RememberFocus();
            if (Pick_RememberedFocus() != 0) Pick_HighlightUnderCursor(view, msg, w, l, false);
        } else if (Pick_QuickInfoType() != 0) {
            Pick_HighlightUnderCursor(view, msg, w, l, false);
        }
        return true;
    case WM_LBUTTONDOWN: {
        if (!running) return false;
        if (area && rb.regionActive && RegionShape(shape)) {
            Pick_AddPolygonPoint(view, w, l);
            return true;
        }
        Pick_HighlightUnderCursor(view, msg, w, l, true);
        // With no dialog control remembered there is nothing to receive the pick, yet the click is
        // still used up.
        if (Pick_RememberedFocus() == 0) return true;
        if (list != 0) {
            Win_PostMessage(list, msg, w, l);
            return true;
        }
        Pick_OnMouseMove(view, w, l);
        // Shift wins when both keys are down, giving a box. The capture keeps moves and the
        // release coming to this view after the pointer leaves it.
        if (area && (w & (VIEW_MK_SHIFT | VIEW_MK_CONTROL)) != 0) {
            Pick_SaveAnchor(0);
            Pick_SetShape((w & VIEW_MK_SHIFT) != 0 ? SHAPE_DRAG_BOX : SHAPE_DRAG_CIRCLE);
            s_pick.dragging = true;
            Win_SetCapture(view);
            return true;
        }
        const PickMode mode = Pick_Mode();
        // Alt is not among the key flags of wParam, so its state is asked for separately; the high
        // bit means down.
        const bool alt = (Win_GetKeyState(VK_MENU) & 0x8000) != 0;
        // A click already in Query mode takes the plain branch and leaves the mode as it was.
        if (alt && mode != PICK_QUERY) {
            Pick_SetMode(PICK_QUERY);
            Pick_IntoDialogField(true, 0, false);
            Pick_SetMode(PICK_NORMAL);  // one Query pick, then Normal
        } else {
            Pick_IntoDialogField(true, 0, false);
        }
        return true;
    }
    case WM_LBUTTONUP:
        if (!running) {
            if (s_pick.pendingDoubleClick != 0) {
                // Cleared before the repaint, so one double click gives one repaint. The window
                // may have been destroyed since, hence the check.
                HWND pending = s_pick.pendingDoubleClick;
                s_pick.pendingDoubleClick = 0;
                if (Win_IsWindow(pending)) View_OnPaint(pending);
                return true;
            }
            return false;
        }
        if (area && shape != 0 && !RegionShape(shape)) {
            s_pick.dragging = false;
            Win_ReleaseCapture();
            if (Pick_RememberedFocus() != 0) {
                Pick_OnMouseMove(view, w, l);
                Pick_EraseShape();
                Pick_IntoDialogField(true, shape, false);
            }
            Pick_EraseShape();
            return true;
        }
        if (area && shape == SHAPE_REGION_FREEHAND && rb.regionActive) {
            Win_SendMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
            return true;
        }
        // A release close to the first corner falls through, which leaves the second corner to a
        // second click.
        if (area && (shape == SHAPE_REGION_BOX || shape == SHAPE_REGION_CIRCLE) && rb.regionActive &&
            rb.regionCount == 1 && rb.regionWindow == view && DraggedFromFirstCorner(rb, l)) {
            // A press, a drag and a release: the release is the second corner, as a second click is.
            Pick_AddPolygonPoint(view, w, l);
            return true;
        }
        return false;
    case WM_LBUTTONDBLCLK:
        if (!running) {
            s_pick.pendingDoubleClick = view;
            return true;
        }
        if (Pick_FieldFilled()) {
            HWND control = Dlg_FindEntryControl(Pick_RememberedFocus());
            HWND dlg = control != 0 ? Win_GetParent(control) : 0;
            if (dlg != 0 && Win_IsWindow(dlg)) Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
            return true;
        }
        if (area && shape == SHAPE_REGION_POLYGON && rb.regionActive) {
            Win_SendMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    case WM_RBUTTONDOWN: {
        if (running) Pick_HighlightUnderCursor(view, msg, w, l, true);
        if ((w & VIEW_MK_SHIFT) != 0) {
            if (!running && s_pick.shell.toggleTitleBar != nullptr) s_pick.shell.toggleTitleBar(view);
            return true;
        }
        const bool popup = s_pick.shell.popupShowing != nullptr && s_pick.shell.popupShowing();
        const int32_t x = static_cast<int16_t>(LOWORD(l)), y = static_cast<int16_t>(HIWORD(l));
        RECT client;
        Win_GetClientRect(view, &client);
        // The right and bottom edges are exclusive, so x equal to client.right is already outside.
        if (!popup && list == 0 && x >= client.left && x < client.right && y >= client.top && y < client.bottom &&
            s_pick.shell.showPopup != nullptr)
            s_pick.shell.showPopup(view, x, y);
        return true;
    }
    case WM_RBUTTONUP:
        if (running && list != 0 && (s_pick.shell.popupShowing == nullptr || !s_pick.shell.popupShowing())) {
            Win_PostMessage(list, msg, w, l);
            return true;
        }
        return false;
    default: return false;
    }
}

void View_SetShellHooks(const ViewShellHooks* hooks) { s_pick.shell = hooks != nullptr ? *hooks : ViewShellHooks{}; }
const ViewShellHooks& View_ShellHooks() { return s_pick.shell; }

void View_PickReset()
{
    const ViewShellHooks shell = s_pick.shell;
    s_pick = ViewPickState{};
    s_pick.shell = shell;
}
