// The View/New (91) and View/Activate (85) dialogs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_NEW_VIEW = 91, IDD_ACTIVATE_VIEW = 85;
constexpr int32_t IDC_NEW_ID = 11500, IDC_NEW_TITLE = 11401, IDC_DEFAULT = 14101, IDC_COPY = 14102, IDC_VIEWS = 19000;
constexpr int32_t IDC_LAYOUT_FIRST = 14001, IDC_LAYOUT_LAST = 14006, IDC_CLOSE_ALL = 12503;
constexpr int32_t IDC_INACTIVE = 18000, IDC_ACTIVATE_ACTIVE = 18001, IDC_ACTIVATE = 12508, IDC_CLOSE = 12506;
constexpr int32_t MSG_CANNOT_CLOSE = 10041;
constexpr int32_t ENTITY_MUST_BE_NEW = 1, DIALOGS_ENTITY_MUST_EXIST = 0;

// Carries the start values into NewViewProc and the user's choices back out. View_NewDialog fills
// it before the dialog runs and reads it after OK.
struct NewViewState {
    int32_t nextId;
    int32_t copySource;
    int32_t layout;
    char title[VIEW_TITLE_SIZE];
};
NewViewState s_new;

// Raises a start below 1 to 1 and steps over stored views: from 3, with views 3 and 4 present, it
// returns 5. When no id is free up to ID_MAX the result is ID_MAX + 1.
int32_t FirstFreeView(int32_t id)
{
    if (id < 1) id = 1;
    while (id <= ID_MAX && Db_RecordExists(DBT_VIEW, SET_MAIN, id)) id++;
    return id;
}

void ReadTitle(HWND dlg)
{
    char text[VIEW_TITLE_SIZE];
    Dlg_GetText(dlg, IDC_NEW_TITLE, text, sizeof text);
    std::snprintf(s_new.title, sizeof s_new.title, "%s", text);
}

// Stores the fields in s_new as it goes, so a false return can leave some of them updated. Without
// full, as in the check request, the copy source is neither read nor changed.
bool ReadNewView(HWND dlg, bool full)
{
    int32_t id = 0;
    if (!Dlg_GetEntityId(ENTITY_MUST_BE_NEW, DBT_VIEW, SET_MAIN, dlg, IDC_NEW_ID, &id)) return false;
    s_new.nextId = id;
    if (full) {
        // Zero means that no view is copied; it stays so unless the copy button is checked.
        s_new.copySource = 0;
        if (Win_IsDlgButtonChecked(dlg, IDC_COPY)) {
            int32_t src = 0;
            if (!Dlg_GetEntityId(DIALOGS_ENTITY_MUST_EXIST, DBT_VIEW, SET_MAIN, dlg, IDC_VIEWS, &src)) return false;
            s_new.copySource = src;
        }
    }
    s_new.layout = Dlg_GetRadio(dlg, IDC_LAYOUT_FIRST, IDC_LAYOUT_LAST, 0);
    ReadTitle(dlg);
    return true;
}

intptr_t NewViewProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetInt(dlg, IDC_NEW_ID, s_new.nextId);
        Dlg_FillEntityCombo(dlg, IDC_VIEWS, DBT_VIEW);
        // The active view is offered as the source to copy, though the combo stays disabled until
        // the copy button is chosen.
        if (View_WindowCount() > 0) Dlg_SetEntityTitle(dlg, IDC_VIEWS, DBT_VIEW, SET_MAIN, View_IdOfSlot(0));
        Win_CheckRadioButton(dlg, IDC_DEFAULT, IDC_COPY, IDC_DEFAULT);
        Win_CheckRadioButton(dlg, IDC_LAYOUT_FIRST, IDC_LAYOUT_LAST, IDC_LAYOUT_FIRST);
        Dlg_Enable(dlg, IDC_VIEWS, false);
        Dlg_LimitText(dlg, IDC_NEW_TITLE, VIEW_TITLE_SIZE);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_NEW_TITLE));
        // Returning 0 tells Windows to keep the focus set on the title field instead of giving it
        // to the first control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A field that fails its check keeps the dialog open.
            if (ReadNewView(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_DEFAULT || id == IDC_COPY) {
            Dlg_Enable(dlg, IDC_VIEWS, Win_IsDlgButtonChecked(dlg, IDC_COPY) != 0);
        } else if (id == IDC_CLOSE_ALL) {
            // The close commands are posted, not sent, so they are carried out after this loop and
            // the slot numbers do not shift beneath it.
            for (int32_t i = View_WindowCount() - 1; i >= 0; i--)
                Win_PostMessage(View_WindowOfSlot(i), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // Runs the field checks without closing the dialog, and just when checking is armed and
        // the focus is inside it.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadNewView(dlg, false);
        return 1;
    default: return 0;
    }
}

// Recovers the view id from the start of a list line; atoi stops at the first character that is no
// digit. Returns 0 when the line cannot be read.
int32_t ItemId(HWND dlg, int32_t list, int32_t index)
{
    char text[DLG_TEXT_SIZE];
    const LRESULT n = Win_SendDlgItemMessage(dlg, list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_GETTEXT takes no buffer size, so the length is tested first; "n >= sizeof text" leaves
    // room for the closing zero.
    if (n < 0 || n >= static_cast<LRESULT>(sizeof text)) return 0;
    if (Win_SendDlgItemMessage(dlg, list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) < 0)
        return 0;
    return std::atoi(text);
}

int32_t ListCount(HWND dlg, int32_t list)
{
    return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, list, LB_GETCOUNT, 0, 0));
}

// Matches the buttons to the two lists, so it is called after the lists are filled and after a
// view has moved between them.
void EnableActivateButtons(HWND dlg)
{
    const bool left = ListCount(dlg, IDC_INACTIVE) > 0, right = ListCount(dlg, IDC_ACTIVATE_ACTIVE) > 0;
    Dlg_Enable(dlg, IDC_ACTIVATE, left);
    Dlg_Enable(dlg, IDC_CLOSE, right);
    Dlg_Enable(dlg, IDC_CLOSE_ALL, right);
    // With the right list empty both close buttons are now disabled, and a disabled button must
    // not hold the keyboard focus.
    if (!right) Win_SetFocus(Win_GetDlgItem(dlg, IDC_ACTIVATE));
}

// Splits the stored views by whether they have a window slot: those without go to the left list,
// the open ones to the right.
void FillActivateLists(HWND dlg)
{
    char line[DLG_TEXT_SIZE];
    for (int32_t id : Db_Ids(DBT_VIEW)) {
        if (View_SlotOfView(id) >= 0 || !Dlg_FormatEntityTitle(line, DBT_VIEW, SET_MAIN, id)) continue;
        if (Win_SendDlgItemMessage(dlg, IDC_INACTIVE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)) < 0) break;
    }
    // Counts down so that the active view, slot 0, is added last.
    for (int32_t i = View_WindowCount() - 1; i >= 0; i--) {
        if (!Dlg_FormatEntityTitle(line, DBT_VIEW, SET_MAIN, View_IdOfSlot(i))) continue;
        if (Win_SendDlgItemMessage(dlg, IDC_ACTIVATE_ACTIVE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)) < 0)
            break;
    }
    for (int32_t list : {IDC_INACTIVE, IDC_ACTIVATE_ACTIVE}) {
        const int32_t n = ListCount(dlg, list);
        if (n > 0) Win_SendDlgItemMessage(dlg, list, LB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
    }
}

void ActivateSelected(HWND dlg)
{
    const int32_t index = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_INACTIVE, LB_GETCURSEL, 0, 0));
    if (index < 0) return;
    // The id is read before the move, because afterwards the index no longer refers to this line.
    const int32_t id = ItemId(dlg, IDC_INACTIVE, index);
    if (!Dlg_MoveListItem(dlg, IDC_INACTIVE, IDC_ACTIVATE_ACTIVE, index, true)) return;
    View_OpenStoredView(Shell_MainWindow(), id);
}

// Moves the selected line to the inactive list, then closes its window. No selection and a failed
// move both print the message and return false, which ends the close-all loop.
bool CloseSelected(HWND dlg)
{
    const int32_t index = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_ACTIVATE_ACTIVE, LB_GETCURSEL, 0, 0));
    const int32_t id = index >= 0 ? ItemId(dlg, IDC_ACTIVATE_ACTIVE, index) : 0;
    if (index < 0 || !Dlg_MoveListItem(dlg, IDC_ACTIVATE_ACTIVE, IDC_INACTIVE, index, true)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_CLOSE);
        return false;
    }
    const int32_t slot = View_SlotOfView(id);
    // Sent rather than posted, so the window has handled the command before the caller looks at
    // View_WindowCount again.
    if (slot >= 0 && id > 0) Win_SendMessage(View_WindowOfSlot(slot), WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

intptr_t ActivateViewProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        FillActivateLists(dlg);
        EnableActivateButtons(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w), code = HIWORD(w);
        if (id == IDOK || id == IDCANCEL) {
            // Views are opened and closed at once while the dialog is up, so Cancel undoes none of
            // it; the two ids differ just in what View_ActivateDialog returns.
            Win_EndDialog(dlg, id);
        } else if (id == IDC_ACTIVATE || (id == IDC_INACTIVE && code == LBN_DBLCLK)) {
            ActivateSelected(dlg);
            EnableActivateButtons(dlg);
            // Opening a view can activate its window, so the dialog is made active again.
            Win_SetActiveWindow(dlg);
        } else if (id == IDC_CLOSE || (id == IDC_ACTIVATE_ACTIVE && code == LBN_DBLCLK)) {
            CloseSelected(dlg);
            EnableActivateButtons(dlg);
        } else if (id == IDC_CLOSE_ALL) {
            // Takes the first line again and again, since closing removes it from the list. The
            // loop also ends when no window is left or a close fails.
            while (View_WindowCount() > 0 && ListCount(dlg, IDC_ACTIVATE_ACTIVE) > 0) {
                Win_SendDlgItemMessage(dlg, IDC_ACTIVATE_ACTIVE, LB_SETCURSEL, 0, 0);
                if (!CloseSelected(dlg)) break;
            }
            EnableActivateButtons(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_NewDialog(HWND owner)
{
    s_new.layout = 0;
    s_new.copySource = 0;
    s_new.title[0] = '\0';
    const ModelHeader* h = Db_Header();
    // The header's next free id is a starting point for the search; without a header it starts at
    // 1.
    s_new.nextId = FirstFreeView(h != nullptr ? h->nextFreeId[DBT_VIEW] : 1);
    if (Dlg_Modal(owner, IDD_NEW_VIEW, NewViewProc) != IDOK) return false;
    return View_NewViews(s_new.nextId, s_new.copySource, s_new.layout, s_new.title);
}

bool View_ActivateDialog(HWND owner) { return Dlg_Modal(owner, IDD_ACTIVATE_VIEW, ActivateViewProc) == IDOK; }
