// The shared dialog runner, placement, command hook and refocus protocol.
#include "input/dialog_runner.h"
#include "input/dialog_view_hooks.h"

#include "core/msg/message_ask.h"

#include <cstring>
#include <strings.h>

#include "core/shell.h"
#include "core/msg/message_output.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs modal dialogs and keeps the state they share in the single s_dlg. Dlg_ModalParam calls the
// program hooks around the dialog and tallies the answer; while the dialog is being set up,
// Dlg_InitPlacement records it, places it and subclasses its controls. Dlg_CommandHook turns
// control notifications into gained, changed and commit events and posts a check of the field just
// left. Dlg_RequestFocus and Dlg_FocusField return the focus to a refused field, with commitNotice
// off meanwhile so that the move does not set off another check. Control procedures and hooks must
// be set before a dialog opens, and Dlg_Reset drops them.
struct DialogRunnerState {
    DialogHookState hook;
    DlgProgramHooks program;
    WNDPROC editProc, buttonProc, listProc, comboProc;
    WNDPROC comboEditProc;
    bool reportStarting;  // the dialog being made is a report: its placement names it
    bool reportRunning;   // a report runs: its answer is not tallied
    DlgAnswerTally tally;
};
DialogRunnerState s_dlg = {{0, 0, false, true, 0, false, 0}, {}, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                           false, {0, 0, false, 0}};

constexpr const char* LOW_RESOURCES =
    "System Resources are Low. If other applications are running, close one and try again.";
// Edit fields with a higher ID keep their own window procedure.
constexpr int32_t EDIT_PROC_LAST_ID = 11800;

bool IsEntryId(int32_t id) { return (id >= 10000 && id <= 32000) || id == IDOK || id == IDCANCEL; }

// The enumeration visits every descendant of the dialog, not just its direct children, so the
// parent is checked first. Each path returns true because false would end the enumeration and
// leave later controls without their procedure.
bool SubclassChild(HWND child, LPARAM param)
{
    HWND dlg = static_cast<HWND>(param);
    HWND parent = Win_GetParent(child);
    if (parent != dlg) {
        // Grandchildren keep their procedures, except the edit field of a combo box of the
        // dialog when a procedure for those is given (F1 has to work there too).
        if (s_dlg.comboEditProc && Ui_ControlKind(child) == CTL_EDIT && Win_GetParent(parent) == dlg &&
            Ui_ControlKind(parent) == CTL_COMBOBOX)
            Win_SubclassWindow(child, s_dlg.comboEditProc);
        return true;
    }
    WNDPROC proc = nullptr;
    switch (Ui_ControlKind(child)) {
    case CTL_EDIT: proc = Win_GetDlgCtrlID(child) <= EDIT_PROC_LAST_ID ? s_dlg.editProc : nullptr; break;
    case CTL_BUTTON: proc = s_dlg.buttonProc; break;
    case CTL_LISTBOX: proc = s_dlg.listProc; break;
    case CTL_COMBOBOX: proc = s_dlg.comboProc; break;
    }
    // Kinds without a procedure, such as scroll bars and static texts, are left as they are.
    if (proc) Win_SubclassWindow(child, proc);
    return true;
}

void SelectAll(HWND control)
{
    const int32_t kind = Ui_ControlKind(control);
    // An edit control takes -1 as the end of its text. A combo box takes start and end packed in
    // one parameter, so the largest positive 16-bit value serves as the end.
    if (kind == CTL_EDIT) Win_SendMessage(control, EM_SETSEL, 0, -1);
    else if (kind == CTL_COMBOBOX) Win_SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0x7FFF));
}

}  // namespace

// The window class name decides, compared without case as Windows does for class names. A null
// handle gives CTL_OTHER, so callers may pass the result of a failed lookup. A control whose class
// has another name is also CTL_OTHER, even if it behaves like an edit field.
int32_t Ui_ControlKind(HWND h)
{
    char name[32];
    if (!h || Win_GetClassName(h, name, sizeof name) <= 0) return CTL_OTHER;
    if (!strcasecmp(name, "Edit")) return CTL_EDIT;
    if (!strcasecmp(name, "Button")) return CTL_BUTTON;
    if (!strcasecmp(name, "ListBox")) return CTL_LISTBOX;
    if (!strcasecmp(name, "ComboBox")) return CTL_COMBOBOX;
    if (!strcasecmp(name, "ScrollBar")) return CTL_SCROLLBAR;
    return CTL_OTHER;
}

const DialogHookState* Dlg_HookState()
{
    // The caller gets a snapshot that includes the boxes of the message service. It does not
    // follow later changes and is overwritten by the next call, so it should be fetched anew each
    // time. The live state is not changed by the additions.
    static DialogHookState seen;
    seen = s_dlg.hook;
    seen.boxDepth += Msg_AskDepth();
    seen.boxUp = Msg_AskUp();
    return &seen;
}

void Dlg_SetProgramHooks(const DlgProgramHooks* hooks)
{
    // Null clears the hooks. Each use tests its hook first, so a program may supply just some of
    // them.
    s_dlg.program = hooks ? *hooks : DlgProgramHooks{};
    // Message boxes of the message service are recorded like the dialogs' answers.
    Msg_SetRecordSink(Dlg_RecordText);
}
bool Dlg_Recording() { return s_dlg.program.recording && s_dlg.program.recording(); }
void Dlg_RecordText(const char* token)
{
    // Tokens that arrive while nothing is being recorded are dropped here, so callers need not ask
    // first.
    if (Dlg_Recording() && s_dlg.program.recordText) s_dlg.program.recordText(token);
}

// Dlg_InitPlacement subclasses controls just when these four are set, so a null in one place turns
// it off for the other kinds too. Dialogs already open are not affected.
void Dlg_SetControlProcs(WNDPROC edit, WNDPROC button, WNDPROC listBox, WNDPROC comboBox)
{
    s_dlg.editProc = edit;
    s_dlg.buttonProc = button;
    s_dlg.listProc = listBox;
    s_dlg.comboProc = comboBox;
}

void Dlg_SetComboEditProc(WNDPROC comboEdit) { s_dlg.comboEditProc = comboEdit; }

intptr_t Dlg_Modal(HWND owner, int32_t id, DLGPROC proc) { return Dlg_ModalParam(owner, id, proc, 0); }

// Blocks until the dialog closes and returns its result, or -1 when it could not be made. The
// cursor is an arrow during the dialog and the wait cursor on return, so a caller that goes back
// to waiting for input has to change it.
intptr_t Dlg_ModalParam(HWND owner, int32_t id, DLGPROC proc, LPARAM init)
{
    Win_SetCursor(IDC_ARROW);
    if (s_dlg.program.beforeDialog) s_dlg.program.beforeDialog();
    intptr_t result = Win_DialogBoxId(owner, id, proc, init);
    // The system-modal box needs no dialog resource of the program, so it can appear when loading
    // one has failed.
    if (result == -1) Win_MessageBox(owner, LOW_RESOURCES, "", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
    if (s_dlg.program.afterDialog) s_dlg.program.afterDialog(result);
    Dlg_ResetPickHighlight(owner);  // what the dialog's picks highlighted goes with it
    // A result of -1 counts neither as an answer nor as a cancel, and dialogs that run inside a
    // report are left out altogether.
    if (!s_dlg.reportRunning && result == IDCANCEL) {
        s_dlg.tally.cancelled++;
        s_dlg.tally.lastCancelled = true;
        // Keeping the line count lets a later reader see whether something has been printed since
        // the cancel.
        s_dlg.tally.linesAtCancel = Msg_LinesPrinted();
    } else if (!s_dlg.reportRunning && result != -1) {
        s_dlg.tally.answered++;
        s_dlg.tally.lastCancelled = false;
    }
    Win_SetCursor(IDC_WAIT);
    return result;
}

DlgAnswerTally Dlg_AnswerTally() { return s_dlg.tally; }

// Counts an answer that did not come through Dlg_ModalParam, and ends the state of having just
// been cancelled.
void Dlg_CountAnswer()
{
    s_dlg.tally.answered++;
    s_dlg.tally.lastCancelled = false;
}

// Reports can be nested, so the outer report's handle and running flag are saved and put back.
// While the flag is set, dialogs opened from within the report are not tallied either.
intptr_t Dlg_ModalReport(HWND owner, int32_t id, DLGPROC proc)
{
    const HWND outer = s_dlg.hook.reportDialog;
    const bool outerRunning = s_dlg.reportRunning;
    s_dlg.reportStarting = true;
    s_dlg.reportRunning = true;
    const intptr_t result = Dlg_ModalParam(owner, id, proc, 0);
    s_dlg.reportRunning = outerRunning;
    // Dlg_InitPlacement normally clears this flag. It is cleared here again for a dialog that
    // failed to open or never called it; otherwise the next ordinary dialog would be taken for the
    // report.
    s_dlg.reportStarting = false;
    s_dlg.hook.reportDialog = outer;
    return result;
}

void Dlg_InitPlacement(HWND dlg, int32_t horizontal, int32_t vertical)
{
    s_dlg.hook.currentDialog = dlg;
    // The first dialog placed after the start is the report itself. Clearing the flag at once
    // keeps a dialog opened from it from replacing the handle.
    if (s_dlg.reportStarting) {
        s_dlg.hook.reportDialog = dlg;
        s_dlg.reportStarting = false;
    }
    if (s_dlg.program.silent && s_dlg.program.silent()) {
        // In silent mode the dialog still runs, but placement -1 puts it just beyond the right
        // edge of the screen.
        horizontal = -1;
        vertical = 1;
    }
    Dlg_PlaceWindow(dlg, horizontal, vertical, false, false);
    if (s_dlg.editProc && s_dlg.buttonProc && s_dlg.listProc && s_dlg.comboProc) {
        Win_EnumChildWindows(dlg, SubclassChild, static_cast<LPARAM>(dlg));
    }
}

void Dlg_GetScreenRect(RECT* r)
{
    r->left = 0;
    r->top = 0;
    r->right = Win_GetSystemMetrics(SM_CXSCREEN);
    r->bottom = Win_GetSystemMetrics(SM_CYSCREEN);
}

void Dlg_RectToScreen(HWND h, RECT* r)
{
    // The two corners are converted one by one, and the rectangle is then rebuilt from them.
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    Win_ClientToScreen(h, &a);
    Win_ClientToScreen(h, &b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

// The result has two frames of reference: client coordinates of the main window when there is one,
// and screen coordinates otherwise. A caller that needs screen coordinates must convert in the
// first case alone, as Dlg_PlaceWindow does.
void App_GetWindowArea(RECT* r, HWND toolbar, HWND statusBar)
{
    HWND main = Shell_MainWindow();
    if (!main || !Win_IsWindow(main)) {
        Dlg_GetScreenRect(r);
        return;
    }
    // The work area: the client area less the docked status bar and toolbars.
    Win_GetClientRect(main, r);
    Shell_ExcludeBars(toolbar, statusBar, r);
}

// Keeps the size and changes just the position. The codes choose an edge of the main window's work
// area, and an unlisted code centres the window. With an area from 100 to 1100 and a window 400
// wide, centring gives 100 + (1000 - 400) / 2 = 400. The result is then held on the screen, except
// for the codes that switch the clamp off.
void Dlg_PlaceWindow(HWND h, int32_t horizontal, int32_t vertical, bool repaint, bool hideWhileMoving)
{
    RECT wr;
    if (!Win_GetWindowRect(h, &wr)) return;
    const int32_t w = wr.right - wr.left, ht = wr.bottom - wr.top;
    RECT screen, area;
    Dlg_GetScreenRect(&screen);
    App_GetWindowArea(&area, 0, 0);
    HWND main = Shell_MainWindow();
    if (main && Win_IsWindow(main)) Dlg_RectToScreen(main, &area);
    int32_t x, y;
    bool clampX = true, clampY = true;
    switch (horizontal) {
    case -1:
        x = screen.right + 1;
        clampX = false;
        break;
    case 1: x = area.left - 1; break;
    case 2: x = area.right - w; break;
    case 3:
        x = area.left - 1;
        clampX = false;
        break;
    default: x = area.left + (area.right - area.left - w) / 2; break;
    }
    if (clampX) {
        // One pixel beyond the left edge is allowed, because code 1 places the window at area.left
        // - 1 and would otherwise be moved back when the main window fills the screen.
        if (x < screen.left - 1) x = screen.left - 1;
        else if (x > screen.right - w) x = screen.right - w;
    }
    switch (vertical) {
    case -2: y = screen.bottom - Win_GetSystemMetrics(SM_CYFRAME) - Win_GetSystemMetrics(SM_CYSIZE); break;
    case 1: {
        RECT mr{0, 0, 0, 0};
        if (main && Win_IsWindow(main)) Win_GetWindowRect(main, &mr);
        // Measured from the outer top of the main window, not from its work area. Without a main
        // window the rectangle stays zero and the position is one frame height from the top.
        y = mr.top + Win_GetSystemMetrics(SM_CYFRAME);
        break;
    }
    case 2: y = area.bottom - ht; break;
    case 3:
        y = area.top;
        clampY = false;
        break;
    case 4: y = area.bottom - ht; break;  // no status bar of its own to cover here
    default: y = area.top + (area.bottom - area.top - ht) / 2; break;
    }
    if (clampY) {
        if (y < screen.top) y = screen.top;
        else if (y > screen.bottom - ht) y = screen.bottom - ht;
    }
    if (hideWhileMoving) Win_ShowWindow(h, SW_HIDE);
    // The move itself does not repaint; a caller that needs it asks with repaint, which
    // invalidates the window after it has been shown again.
    Win_MoveWindow(h, x, y, w, ht, false);
    if (hideWhileMoving) Win_ShowWindow(h, SW_SHOWNA);
    if (repaint) Win_InvalidateRect(h, nullptr, true);
}

void Dlg_CommandHook(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    HWND control = 0;
    UINT code = 0;
    if (msg == WM_COMMAND) {
        control = Win_GetDlgItem(dlg, LOWORD(w));
        code = HIWORD(w);
    } else if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        // Scroll messages carry the control's handle in l and the code in the low word of w. For a
        // window's own scroll bars l is 0, and the test below ends the call.
        control = static_cast<HWND>(l);
        code = LOWORD(w);
    } else {
        return;
    }
    if (!control || !Win_IsWindow(control)) return;
    const int32_t kind = Ui_ControlKind(control);
    enum { NONE, GAINED, CHANGED, COMMIT } event = NONE;
    switch (kind) {
    case CTL_EDIT:
        event = code == EN_SETFOCUS ? GAINED : code == EN_CHANGE ? CHANGED : code == EN_KILLFOCUS ? COMMIT : NONE;
        break;
    case CTL_BUTTON: event = code == BN_CLICKED ? COMMIT : NONE; break;
    case CTL_LISTBOX:
        event = code == LBN_SETFOCUS ? GAINED : code == LBN_SELCHANGE ? CHANGED : code == LBN_KILLFOCUS ? COMMIT : NONE;
        break;
    case CTL_COMBOBOX:
        // Picking an item and typing in the edit field both count as a change.
        event = code == CBN_SETFOCUS                              ? GAINED
                : code == CBN_SELCHANGE || code == CBN_EDITCHANGE ? CHANGED
                : code == CBN_KILLFOCUS                           ? COMMIT
                                                                  : NONE;
        break;
    case CTL_SCROLLBAR:
        // Thumb tracking and the end-of-scroll code are not commits, so one click on an arrow
        // gives one event instead of two.
        event = code == SB_LINEUP || code == SB_LINEDOWN || code == SB_PAGEUP || code == SB_PAGEDOWN ||
                        code == SB_TOP || code == SB_BOTTOM
                    ? COMMIT
                    : NONE;
        break;
    }
    if (event == GAINED) {
        s_dlg.hook.activeControl = control;
        s_dlg.hook.changed = false;
    } else if (event == CHANGED) {
        // Changes count just in the control that has gained the focus. Text that the program
        // writes into other fields also raises change notifications, and those must not mark the
        // active field.
        if (control == s_dlg.hook.activeControl) s_dlg.hook.changed = true;
    } else if (event == COMMIT) {
        // The check is posted, not sent, so that it runs after the focus change is complete. It is
        // withheld while a box is up, since opening a box itself takes the focus from the field,
        // and while a refocus is under way.
        if (s_dlg.hook.boxDepth + Msg_AskDepth() <= 0 && s_dlg.hook.commitNotice)
            Win_PostMessage(dlg, WM_DLG_FIELD_LEFT, w, l);
        if (Dlg_Recording() && s_dlg.program.recordCommit) {
            s_dlg.program.recordCommit(dlg, control, kind, msg, w, l);
            // Buttons and scroll bars raise no gained event above, so the commit is where they
            // become the active control.
            if (kind == CTL_BUTTON || kind == CTL_SCROLLBAR) s_dlg.hook.activeControl = control;
        }
        // Cleared after the recording hook, which can therefore still read through Dlg_HookState
        // whether the field was changed.
        s_dlg.hook.changed = false;
    }
}

void Dlg_DefaultHandler(HWND, WPARAM, LPARAM) {}

// The notice is switched off at once, so that leaving another field before the posted message
// arrives does not start a second check. Posting lets the handler that refused the value return
// before the focus moves.
void Dlg_RequestFocus(HWND dlg, int32_t id)
{
    s_dlg.hook.commitNotice = false;
    Win_PostMessage(dlg, WM_DLG_FOCUS_FIELD, static_cast<WPARAM>(id & 0xFFFF), 0);
}

// Handles both halves of the refocus: parameter 0 moves the focus, and parameter 1, posted at the
// end of the first half, allows checks again.
void Dlg_FocusField(HWND dlg, int32_t id, LPARAM parameter)
{
    if (parameter == 1) {
        s_dlg.hook.commitNotice = true;
        return;
    }
    if (s_dlg.hook.boxDepth + Msg_AskDepth() > 0) return;
    HWND control = Win_GetDlgItem(dlg, id);
    if (!control) return;
    s_dlg.hook.commitNotice = false;
    // SetFocus sends the kill-focus notification before it returns. The raised depth makes
    // Dlg_CommandHook treat it as if a box were up, so no check is posted for the field being
    // left.
    s_dlg.hook.boxDepth++;
    Win_SetFocus(control);
    s_dlg.hook.boxDepth--;
    SelectAll(control);
    // Posted so that notices come back on after the messages already in the queue, not in the
    // middle of this focus change.
    Win_PostMessage(dlg, WM_DLG_FOCUS_FIELD, static_cast<WPARAM>(id & 0xFFFF), 1);
}

// Moves the focus at once and leaves commitNotice alone, so the field being left is checked as
// usual. The former focus window is returned; for a missing control it is the present one.
HWND Dlg_FocusControl(HWND dlg, int32_t id)
{
    HWND control = Win_GetDlgItem(dlg, id);
    if (!control) return Win_GetFocus();
    HWND before = Win_SetFocus(control);
    SelectAll(control);
    return before;
}

bool Dlg_FocusInside(HWND dlg)
{
    HWND f = Win_GetFocus();
    if (!f) return false;
    const int32_t id = Win_GetDlgCtrlID(f);
    // OK and Cancel do not count as being inside, although they belong to the dialog.
    if (id == IDOK || id == IDCANCEL) return false;
    // The whole chain of parents is walked because the focus may be in the edit field of a combo
    // box, whose parent is the combo and not the dialog.
    for (HWND p = Win_GetParent(f); p; p = Win_GetParent(p)) {
        if (p == dlg) return true;
    }
    return false;
}

bool Dlg_CheckArmed() { return s_dlg.hook.commitNotice; }

// Finds the control with an entry ID for a window that may be just a part of it. The window itself
// is tried first, then the one under its top right pixel, then its parent. The edit field inside a
// combo box is resolved in this way to the combo.
HWND Dlg_FindEntryControl(HWND h)
{
    if (!h || !Win_IsWindow(h)) return 0;
    if (IsEntryId(Win_GetDlgCtrlID(h))) return h;
    RECT r;
    if (Win_GetWindowRect(h, &r)) {
        // The right edge of a window rectangle lies outside the window, so the last pixel within
        // it is right - 1.
        HWND under = Win_WindowFromPoint(POINT{r.right - 1, r.top});
        if (under && IsEntryId(Win_GetDlgCtrlID(under))) return under;
    }
    HWND parent = Win_GetParent(h);
    if (parent && IsEntryId(Win_GetDlgCtrlID(parent))) return parent;
    return 0;
}

// With mode set, the title bar is removed or added and the height changes by the same amount, so
// the client area keeps its size: 300 high with a 20-pixel caption becomes 280, and the next call
// makes it 300 again. Without it, the whole style is swapped between two fixed sets and the size
// stays.
void Dlg_ToggleTitleBar(HWND h, bool mode)
{
    if (!Win_IsWindow(h)) return;
    uint32_t style = static_cast<uint32_t>(Win_GetWindowLong(h, GWL_STYLE));
    if (mode) {
        Win_ShowWindow(h, SW_HIDE);
        RECT r;
        Win_GetWindowRect(h, &r);
        int32_t height = r.bottom - r.top;
        const int32_t caption = Win_GetSystemMetrics(SM_CYSIZE);
        if (style & WS_SYSMENU) {
            // WS_CAPTION includes the border bit, so clearing it removes the border too; WS_BORDER
            // is put back to keep a frame line.
            style = (style & ~(WS_CAPTION | WS_SYSMENU)) | WS_BORDER;
            height -= caption;
        } else {
            style |= WS_CAPTION | WS_SYSMENU | WS_BORDER;
            height += caption;
        }
        Win_SetWindowLong(h, GWL_STYLE, static_cast<intptr_t>(style));
        Win_SetWindowPos(h, 0, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Win_ShowWindow(h, SW_SHOWNA);
        Win_InvalidateRect(h, nullptr, false);
        Win_ShowWindow(h, SW_HIDE);
    } else {
        // The set with WS_OVERLAPPEDWINDOW contains the border bit and the other does not, so each
        // call finds the opposite of what the last one set.
        style = (style & WS_BORDER) ? WS_POPUP | WS_VISIBLE | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL
                                    : WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;
        Win_SetWindowLong(h, GWL_STYLE, static_cast<intptr_t>(style));
        // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work
        // the frame out again.
        Win_SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    Win_ShowWindow(h, SW_SHOWNA);
}

// Control procedures, program hooks and the tally are cleared as well, so the program has to set
// the first two again afterwards.
void Dlg_Reset()
{
    s_dlg = DialogRunnerState{};
    // The cleared state has this off, and then no field would be checked on leaving it until a
    // refocus switched it on.
    s_dlg.hook.commitNotice = true;
}
