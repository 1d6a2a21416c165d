// The shared dialog runner: modal dialogs from the resources, placement on the screen, the
// command hook that every dialog procedure calls first, the refocus protocol after an input error
// and the entry controls that program files address. Owns the hook state (DialogHookState).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Private messages of the dialog protocol (posted, never sent).
constexpr UINT WM_DLG_FOCUS_FIELD = WM_USER + 100;  // wParam: control ID; lParam 0 request, 1 confirmation
constexpr UINT WM_DLG_FIELD_LEFT = WM_USER + 101;   // a field was left or a button pressed: re-check
constexpr UINT DLG_FOCUS_REQUEST = WM_DLG_FOCUS_FIELD;
constexpr UINT DLG_CHECK_REQUEST = WM_DLG_FIELD_LEFT;

// End code of a dialog that its caller opens again (after a graphic pick or a method menu).
constexpr intptr_t DLG_REOPEN = 12501;

// Kinds of control by window class name.
enum : int32_t { CTL_OTHER = 0, CTL_EDIT = 1, CTL_BUTTON = 2, CTL_LISTBOX = 3, CTL_COMBOBOX = 4, CTL_SCROLLBAR = 5 };
int32_t Ui_ControlKind(HWND h);

struct DialogHookState {
    HWND currentDialog;  // the dialog that last ran Dlg_InitPlacement
    HWND activeControl;  // the control that last gained the focus
    bool changed;        // its content changed since
    bool commitNotice;   // post WM_DLG_FIELD_LEFT on commits (off while refocusing)
    int32_t boxDepth;    // questions (Msg_Ask) and refocus operations in progress
    bool boxUp;          // a question box is on the screen
    HWND reportDialog;   // the report being shown (Dlg_ModalReport), 0 none
};
// The state as of the call: the questions' part comes from the message service.
const DialogHookState* Dlg_HookState();

// Program files meet the runner here; the player and the recorder install their functions.
// Every entry may be null.
struct DlgProgramHooks {
    void (*beforeDialog)();                // a dialog is about to run
    void (*afterDialog)(intptr_t result);  // it ended with result
    bool (*silent)();                      // dialogs of a played file open off the screen
    bool (*recording)();                   // a program file is being recorded
    void (*recordCommit)(HWND dlg, HWND control, int32_t kind, UINT msg, WPARAM w, LPARAM l);
    void (*recordText)(const char* token);  // appended without a line break
};
void Dlg_SetProgramHooks(const DlgProgramHooks* hooks);  // null: none
bool Dlg_Recording();
void Dlg_RecordText(const char* token);

// The program's control procedures, installed into each dialog's controls by kind (edit,
// button, list box, combo box); until all four are given none is installed.
void Dlg_SetControlProcs(WNDPROC edit, WNDPROC button, WNDPROC listBox, WNDPROC comboBox);
// With the four above, the procedure of the edit fields inside the dialog's combo boxes, which
// otherwise keep their class procedure (null: they keep it).
void Dlg_SetComboEditProc(WNDPROC comboEdit);

// Runs dialog resource id with proc: its end code (1 OK, 2 Cancel, 12501 ...), -1 when it
// could not be made (after a box about low resources).
intptr_t Dlg_Modal(HWND owner, int32_t id, DLGPROC proc);
// The same, handing init to WM_INITDIALOG as its lParam (a command's working block, so that the
// dialog procedure needs no global pointer to it).
intptr_t Dlg_ModalParam(HWND owner, int32_t id, DLGPROC proc, LPARAM init);
// What the user answered the dialogs of Dlg_ModalParam with, counted since start: a command
// that ends with nothing made after the user went into it and then cancelled a later dialog
// says so (reports are not counted: their Cancel loses nothing).
struct DlgAnswerTally {
    int32_t answered;   // ended with OK or another button that goes on
    int32_t cancelled;  // ended with Cancel or Escape
    bool lastCancelled; // the latest of them was a Cancel
    int32_t linesAtCancel;  // Msg_LinesPrinted when the latest Cancel ended its dialog
};
DlgAnswerTally Dlg_AnswerTally();
// Counts a choice made in a dialog of another kind (a file chosen) as an answer of the tally.
void Dlg_CountAnswer();
// Runs a dialog that only reports (its Cancel is "Continue" and loses nothing): a program file
// that goes on to a menu command without answering it closes it with Cancel.
intptr_t Dlg_ModalReport(HWND owner, int32_t id, DLGPROC proc);
// Remembers the dialog, places it by the modes and installs the control procedures (edit
// fields above ID 11800 keep theirs).
void Dlg_InitPlacement(HWND dlg, int32_t horizontal, int32_t vertical);
// Horizontal -1 off screen, 1 work-area left, 2 right, 3 left unclamped, else centred;
// vertical -2 screen bottom, 1 main window top, 2 work-area bottom, 3 top unclamped,
// 4 over the status bar, else centred.
void Dlg_PlaceWindow(HWND h, int32_t horizontal, int32_t vertical, bool repaint, bool hideWhileMoving);
// Called first with every WM_COMMAND, WM_HSCROLL and WM_VSCROLL of a dialog.
void Dlg_CommandHook(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Dlg_DefaultHandler(HWND dlg, WPARAM w, LPARAM l);
// After an input error: switches the commit notice off and posts the focus request.
void Dlg_RequestFocus(HWND dlg, int32_t id);
// Answers WM_DLG_FOCUS_FIELD.
void Dlg_FocusField(HWND dlg, int32_t id, LPARAM parameter);
// Focuses a control and selects its text; returns the window that had the focus.
HWND Dlg_FocusControl(HWND dlg, int32_t id);
// The focus lies on a control of the dialog other than OK and Cancel.
bool Dlg_FocusInside(HWND dlg);
// The commit-notice switch: whether leaving a field re-checks it.
bool Dlg_CheckArmed();
// The entry control (ID 10000-32000, 1 or 2) that h is or belongs to, or 0.
HWND Dlg_FindEntryControl(HWND h);
void Dlg_GetScreenRect(RECT* r);
void Dlg_RectToScreen(HWND h, RECT* r);
// Tool windows: with mode true the title bar comes off (or back on), the height following it;
// with mode false the window gets its full frame. The window is shown at the end.
void Dlg_ToggleTitleBar(HWND h, bool mode);
// Work area: the main window's client rectangle (screen coordinates).
void App_GetWindowArea(RECT* r, HWND toolbar, HWND statusBar);

void Dlg_Reset();
