// Mouse picks in the view windows.
#include "views/view_pick.h"

#include "core/shell.h"
#include "input/pick_feedback.h"
#include "input/pick_field.h"
#include "input/pick_nearest.h"
#include "input/pick_region.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "views/view_windows.h"

namespace {

struct ViewPickState {
    bool dragging = false;   // a Shift or Ctrl drag of a region box or circle is under way
};
ViewPickState s_pick;

bool RegionShape(int32_t code) { return code >= SHAPE_REGION_POLYGON && code <= SHAPE_REGION_CIRCLE; }

// The focus of the waiting dialog, remembered before a click can move it.
void RememberFocus()
{
    HWND f = Win_GetFocus();
    if (f != 0 && View_SlotOfWindow(f) < 0) Pick_RememberFocus(f);
}

}  // namespace

bool View_PickMouse(HWND view, UINT msg, WPARAM w, LPARAM l)
{
    if (View_SlotOfWindow(view) < 0) return false;
    RubberBandState& rb = Pick_Feedback();
    if (HWND list = Pick_CandidateDialog(); list != 0 && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONUP)) {
        Win_SendMessage(list, msg, w, l);
        return true;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        RememberFocus();
        if (s_pick.dragging) {
            Pick_OnMouseMove(view, w, l);
            Pick_DrawShape(true, rb.shapeCode, view, w, l);
            return true;
        }
        if (rb.regionActive && RegionShape(rb.shapeCode)) {
            if (rb.shapeCode == SHAPE_REGION_FREEHAND && (w & VIEW_MK_LBUTTON) != 0 && rb.regionCount > 0)
                Pick_AddPolygonPoint(view, w, l);
            else
                Pick_DrawShape(true, rb.shapeCode, view, w, l);
            return true;
        }
        if (rb.shapeCode != 0) {
            Pick_OnMouseMove(view, w, l);
            Pick_DrawShape(true, rb.shapeCode, view, w, l);
        }
        return false;
    case WM_LBUTTONDOWN: {
        if (!Shell_CommandRunning()) return false;
        if (Sel_State().open && rb.regionActive && RegionShape(rb.shapeCode)) {
            Pick_AddPolygonPoint(view, w, l);
            return true;
        }
        Pick_OnMouseMove(view, w, l);
        if (Sel_State().open && (w & (VIEW_MK_SHIFT | VIEW_MK_CONTROL)) != 0) {
            Pick_SaveAnchor(0);
            Pick_SetShape((w & VIEW_MK_SHIFT) != 0 ? SHAPE_DRAG_BOX : SHAPE_DRAG_CIRCLE);
            s_pick.dragging = true;
            Win_SetCapture(view);
            return true;
        }
        const PickMode mode = Pick_Mode();
        const bool alt = (Win_GetKeyState(VK_MENU) & 0x8000) != 0;
        if (alt && mode != PICK_QUERY) Pick_SetMode(PICK_QUERY);
        Pick_IntoDialogField(true, 0, false);
        if (alt) Pick_SetMode(mode);
        return true;
    }
    case WM_LBUTTONUP:
        if (s_pick.dragging) {
            s_pick.dragging = false;
            Win_ReleaseCapture();
            const int32_t shape = rb.shapeCode;
            Pick_OnMouseMove(view, w, l);
            Pick_EraseShape();
            Pick_IntoDialogField(true, shape, false);
            Pick_SetShape(0);
            return true;
        }
        if (rb.regionActive && rb.shapeCode == SHAPE_REGION_FREEHAND && rb.regionCount > 2) {
            Win_PostMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    case WM_LBUTTONDBLCLK:
        if (rb.regionActive && rb.shapeCode == SHAPE_REGION_POLYGON) {
            Win_PostMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
            return true;
        }
        if (Pick_FieldFilled()) {
            HWND dlg = Win_GetParent(Pick_RememberedFocus());
            if (dlg != 0 && Win_IsWindow(dlg)) Win_PostMessage(dlg, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    case WM_RBUTTONDOWN:
        return false;
    default:
        return false;
    }
}

void View_PickReset() { s_pick = ViewPickState{}; }
