// The View Window dialog, window re-creation and the title-bar toggle.
#include "views/view_window_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_WINDOW = 86, IDC_TITLE_BAR = 13001, IDC_WINDOW_TITLE = 11401, IDC_WINDOW_COLOR = 11501;
constexpr int32_t IDC_BORDER_NONE = 14001, IDC_BORDER_THICK = 14003, IDC_TRANSPARENT = 14101, IDC_SOLID = 14102;
constexpr int32_t IDC_WINDOW_PALETTE = 12502, IDC_WINDOW_ALL_VIEWS = 13500;

// Working copy of the active view's record, static so that the dialog procedure can reach it.
// View_WindowDialog fills it before the dialog opens and writes it back only after OK, so Cancel
// leaves the stored view unchanged.
struct WindowEdit {
    int32_t viewId;
    ViewRecord view;
};
WindowEdit s_win;

// Reads the dialog into the working copy; false (the dialog stays open) on a bad colour.
bool ReadWindowDialog(HWND dlg)
{
    // The colour is checked before anything is stored, so a refused colour leaves the whole
    // working copy as it was.
    int32_t color = 0;
    if (!Dlg_GetIntInRange(0, VIEW_COLOR_WORD_MAX, dlg, IDC_WINDOW_COLOR, &color)) return false;
    s_win.view.background_color = static_cast<int16_t>(color);
    char title[VIEW_TITLE_SIZE] = "";
    Win_GetDlgItemText(dlg, IDC_WINDOW_TITLE, title, sizeof title);  // at most 25 characters
    Txt_Trim(title);
    // The field is cleared first, so a shorter title leaves no tail of the longer one before it.
    std::memset(s_win.view.title, 0, sizeof s_win.view.title);
    std::memcpy(s_win.view.title, title, std::strlen(title));
    s_win.view.window_titlebar = Win_IsDlgButtonChecked(dlg, IDC_TITLE_BAR) != 0 ? 1 : 0;
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_WINDOW_ALL_VIEWS) != 0);
    // 99 lies outside the three border values and means that no button is checked; the stored
    // border is then kept.
    const int32_t border = Dlg_GetRadio(dlg, IDC_BORDER_NONE, IDC_BORDER_THICK, 99);
    if (border != 99) s_win.view.window_border = static_cast<int16_t>(border);
    s_win.view.background_solid = Win_IsDlgButtonChecked(dlg, IDC_TRANSPARENT) != 0 ? 0 : 1;
    return true;
}

intptr_t WindowProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, s_win.viewId, &s_win.view);
        char title[VIEW_TITLE_SIZE];
        // The stored title is not relied on to end with a NUL, so the local copy gets its own.
        std::memcpy(title, s_win.view.title, VIEW_TITLE_SIZE - 1);
        title[VIEW_TITLE_SIZE - 1] = '\0';
        Win_SetDlgItemText(dlg, IDC_WINDOW_TITLE, title);  // as stored: an empty title stays empty
        Win_CheckDlgButton(dlg, IDC_TITLE_BAR, s_win.view.window_titlebar != 0);
        const int32_t border = s_win.view.window_border;
        // A stored border outside 0 to 2 checks no button, and the read above then leaves it
        // unchanged.
        if (border >= 0 && border <= 2)
            Win_CheckRadioButton(dlg, IDC_BORDER_NONE, IDC_BORDER_THICK, IDC_BORDER_NONE + border);
        Win_CheckRadioButton(dlg, IDC_TRANSPARENT, IDC_SOLID,
                             s_win.view.background_solid != 0 ? IDC_SOLID : IDC_TRANSPARENT);
        Dlg_SetInt(dlg, IDC_WINDOW_COLOR, s_win.view.background_color);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        switch (LOWORD(w)) {
        case IDC_WINDOW_PALETTE: {
            int32_t color = s_win.view.background_color;
            // Reads the field first, so the palette starts from a colour just typed and not only
            // from the stored one.
            Dlg_GetIntInRange(0, VIEW_COLOR_WORD_MAX, dlg, IDC_WINDOW_COLOR, &color);
            s_win.view.background_color = static_cast<int16_t>(Color_Pick(dlg, static_cast<uint16_t>(color)));
            // The field must show the picked colour too, because OK takes the colour from there.
            Dlg_SetInt(dlg, IDC_WINDOW_COLOR, s_win.view.background_color);
            break;
        }
        case IDOK:
            if (ReadWindowDialog(dlg)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadWindowDialog(dlg);
        return 1;
    default: return 0;
    }
}

// Re-creation puts a window at the place stored in its record, so a minimised or maximised window
// is left alone.
bool Recreatable(HWND window) { return window != 0 && !Win_IsIconic(window) && !Win_IsZoomed(window); }

}  // namespace

bool View_RecreateWindow(int32_t viewId, const ViewRecord* view)
{
    // A view without a window returns false before anything is closed.
    const int32_t slot = View_SlotOfView(viewId);
    if (slot < 0) return false;
    // The old window goes first: with a full table the new one would otherwise find no slot.
    Win_SendMessage(View_WindowOfSlot(slot), WM_SYSCOMMAND, SC_CLOSE, 0);
    char title[VIEW_TITLE_SIZE];
    std::memcpy(title, view->title, VIEW_TITLE_SIZE - 1);
    title[VIEW_TITLE_SIZE - 1] = '\0';
    // Place, title, title bar and border come from the record passed in, not from the window just
    // closed. The new window has another handle, so callers must look it up again by view ID.
    return View_CreateWindow(Shell_MainWindow(), false, View_FractionToPixels(view->window_place[0], false),
                             View_FractionToPixels(view->window_place[1], true),
                             View_FractionToPixels(view->window_place[2], false),
                             View_FractionToPixels(view->window_place[3], true), title, view->window_titlebar != 0,
                             view->window_border, viewId);
}

void View_ToggleTitleBar(HWND window)
{
    const int32_t slot = View_SlotOfWindow(window);
    // A maximised window keeps its title bar, and its record is not touched.
    if (slot < 0 || Win_IsZoomed(window)) return;
    const int32_t viewId = View_IdOfSlot(slot);
    ViewRecord v;
    if (viewId <= 0 || !View_ReadRecord(viewId, &v)) return;
    v.window_titlebar = v.window_titlebar != 0 ? 0 : 1;
    // The record is stored before the window is rebuilt, so a read of the view during creation
    // finds the new setting.
    View_WriteRecord(viewId, &v);
    View_RecreateWindow(viewId, &v);
}

void View_WindowDialog(HWND parent)
{
    if (View_WindowCount() <= 0) return;
    s_win.viewId = View_IdOfSlot(0);
    if (s_win.viewId <= 0 || !View_ReadRecord(s_win.viewId, &s_win.view)) return;
    if (Dlg_Modal(parent, IDD_WINDOW, WindowProc) != IDOK) return;
    View_WriteRecord(s_win.viewId, &s_win.view);
    // The dialog read has just set this switch from its check box.
    if (!View_AllViews()) {
        // If the active window can't be re-created now, the changes are still in its stored
        // record.
        if (Recreatable(View_WindowOfSlot(0))) View_RecreateWindow(s_win.viewId, &s_win.view);
        return;
    }
    // Every window open now is visited once, from the last down; each re-created one moves to the
    // front, so the list of windows is taken first and the active one activated again at the end.
    // The table never holds more than VIEW_MAX_WINDOWS; the bound is spelled out for the compiler,
    // which otherwise warns when it sees the count's source.
    const int32_t count = std::min(View_WindowCount(), VIEW_MAX_WINDOWS);
    HWND windows[VIEW_MAX_WINDOWS];
    int32_t ids[VIEW_MAX_WINDOWS];
    // The view IDs are kept beside the handles, because re-creation replaces a handle but not the
    // ID.
    for (int32_t slot = 0; slot < count; slot++)
        windows[slot] = View_WindowOfSlot(slot), ids[slot] = View_IdOfSlot(slot);
    for (int32_t i = count - 1; i >= 0; i--) {
        ViewRecord o;
        // A window may have gone since the list was taken, so its slot is looked up again. A
        // window skipped here keeps its stored record as well.
        if (!Recreatable(windows[i]) || ids[i] <= 0 || View_SlotOfWindow(windows[i]) < 0 ||
            !View_ReadRecord(ids[i], &o))
            continue;
        // Only these four fields spread to the other views; each keeps its own title and place.
        // The active view is read back from the record written above, so its new title survives.
        o.window_titlebar = s_win.view.window_titlebar;
        o.window_border = s_win.view.window_border;
        o.background_solid = s_win.view.background_solid;
        o.background_color = s_win.view.background_color;
        View_WriteRecord(ids[i], &o);
        View_RecreateWindow(ids[i], &o);
    }
    // The active window comes last in the loop and normally ends up in front: for A, B, C the
    // order of re-creation is C, B, A, which gives A, B, C again. If A was skipped, the others
    // have moved ahead of it, its slot is above 0 and it is activated here.
    const int32_t activeSlot = View_SlotOfView(ids[0]);
    if (activeSlot > 0) View_ActivateWindow(View_WindowOfSlot(activeSlot));
}
