// The dialog runner: questions and their recorded answers, a dialog that cannot be made,
// placement by mode, the command hook's events and the program's control procedures.
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "core/msg/message_ask.h"
#include "input_fixture.h"

namespace {

// Drives question boxes, modal dialogs and window placement with keys that are queued before the
// blocking call which reads them. The fixture installs program hooks that append to g_tokens and
// g_events, and a test compares those lists and the shared Dlg_HookState with what it expects.
// Tests of focus, placement and control procedures do without the modal loop: they create template
// 7001 with Win_CreateDialog and call the runner's functions on it. PlainProc is declared ahead of
// its body because an earlier test passes it as the dialog procedure.
intptr_t PlainProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
std::vector<std::string> g_tokens;
std::vector<std::string> g_events;
// Answer of the Recording hook. SetUp puts it back to false, so a test that expects tokens has to
// turn it on before its first question.
bool g_recording;

bool Recording() { return g_recording; }
void RecordText(const char* t) { g_tokens.push_back(t); }
// Keeps just the control ID and the kind, giving texts such as "commit 10001 kind 1"; the order of
// the entries in g_events is part of what is checked.
void RecordCommit(HWND, HWND control, int32_t kind, UINT, WPARAM, LPARAM)
{
    g_events.push_back("commit " + std::to_string(Win_GetDlgCtrlID(control)) + " kind " + std::to_string(kind));
}
void BeforeDialog() { g_events.push_back("before"); }
void AfterDialog(intptr_t r) { g_events.push_back("after " + std::to_string((long)r)); }

class RunnerTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        g_tokens.clear();
        g_events.clear();
        g_recording = false;
        // Zero-initialised, so the hooks not assigned below, silent among them, stay null.
        DlgProgramHooks h{};
        h.recording = Recording;
        h.recordText = RecordText;
        h.recordCommit = RecordCommit;
        h.beforeDialog = BeforeDialog;
        h.afterDialog = AfterDialog;
        Dlg_SetProgramHooks(&h);
        char err[256];
        // The questions take their text by string number, so 64100 must be loaded before a test
        // asks it. A failed load is fatal here, and the test body is then not run.
        ASSERT_TRUE(
            Res_LoadScript("STRINGTABLE\nBEGIN\n 64100, \"Save %s now?\"\nEND\n", "ask.rc", nullptr, err, sizeof err))
            << err;
    }
};

TEST_F(RunnerTest, QuestionsMapAndRecordTheirAnswers)
{
    // Yes and OK give 1, No and Abort give 0, and Cancel, Retry and Ignore give -1. The token
    // names the key that answered, except that Enter on the default button is written as PUSH.
    struct {
        uint32_t style;
        uint32_t key;
        int32_t result;
        const char* token;  // "" for none
    } cases[] = {
        {MB_YESNOCANCEL, 'Y', 1, "#OPT(Y)"},          {MB_YESNOCANCEL, 'N', 0, "#OPT(N)"},
        {MB_YESNOCANCEL, VK_ESCAPE, -1, "#OPT(Esc)"}, {MB_OKCANCEL, VK_RETURN, 1, "#OPT(PUSH)"},
        {MB_OKCANCEL, VK_ESCAPE, -1, "#OPT(Esc)"},    {MB_ABORTRETRYIGNORE, 'A', 0, "#OPT(A)"},
        {MB_ABORTRETRYIGNORE, 'R', -1, "#OPT(R)"},    {MB_ABORTRETRYIGNORE, 'I', -1, "#OPT(I)"},
    };
    g_recording = true;
    for (const auto& c : cases) {
        g_tokens.clear();
        // Queued first, because Msg_Ask does not return until the box has been answered.
        Press(c.key);
        EXPECT_EQ(Msg_Ask(c.style, 64100, "model.mod"), c.result) << c.style << " " << c.key;
        if (c.token[0]) EXPECT_EQ(g_tokens, std::vector<std::string>{c.token});
        else EXPECT_TRUE(g_tokens.empty());
        // Checked after each answer: a depth left at 1 by one case would show here and not in a
        // later test.
        EXPECT_EQ(Dlg_HookState()->boxDepth, 0);
        EXPECT_FALSE(Dlg_HookState()->boxUp);
    }
    // Not recording: nothing is written. Nobody to answer: Cancel.
    g_recording = false;
    g_tokens.clear();
    EXPECT_EQ(Msg_Ask(MB_YESNOCANCEL, 64100, "x"), -1);
    // A Yes/No box has no Cancel button, so without an answer it yields 0, the same value as No.
    EXPECT_EQ(Msg_Ask(MB_YESNO, 64100, "x"), 0);
    EXPECT_TRUE(g_tokens.empty());
}

TEST_F(RunnerTest, BoxUpFlagIsSetWhileTheQuestionIsShown)
{
    // A timer looks at the flag while the box waits, as the player does; the toolbox is disabled
    // meanwhile.
    static bool seen;
    // Static, like the flag above, because a lambda that captures nothing is needed to convert to
    // a plain timer callback. The flag is cleared by hand since statics outlive one run of the
    // test.
    static HWND toolbox;
    seen = false;
    toolbox = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    // Registering the window makes it the program's toolbox, which the question must disable while
    // it is up and enable again afterwards.
    App_SetModelessWindow(APP_MODELESS_TOOLBOX, toolbox);
    // The timer polls every 10 ms until the box is open. It reads the state first, then stops
    // itself and posts the Enter that closes the box; after that key the state would already be on
    // its way back.
    Win_SetTimer(0, 0, 10, [](HWND, UINT, uintptr_t id, uint32_t) {
        if (Win_GetOpenMessageBox()) {
            seen = Dlg_HookState()->boxUp && Dlg_HookState()->boxDepth == 1 && !Win_IsWindowEnabled(toolbox);
            Win_KillTimer(0, id);
            Win_PostMessage(Win_GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    Press(VK_SHIFT);  // some input, so that the box waits for the timer
    EXPECT_EQ(Msg_Ask(MB_OK, 64100, "x"), 1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Win_IsWindowEnabled(toolbox));
    // The registration would otherwise outlast this test.
    App_SetModelessWindow(APP_MODELESS_TOOLBOX, 0);
}

TEST_F(RunnerTest, DialogThatCannotBeMadeGivesMinusOneAfterOneBox)
{
    // A box that nobody answers raises this count, so the difference of one shows that exactly one
    // message appeared. Template 9999 does not exist, and the before and after hooks still run as
    // a pair, the latter with -1.
    const int32_t boxes = Win_HeadlessAnswerCount();
    EXPECT_EQ(Dlg_Modal(0, 9999, nullptr), -1);
    EXPECT_EQ(Win_HeadlessAnswerCount(), boxes + 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"before", "after -1"}));
}

// Dialog procedure for template 7001. It asks for placement mode 2, 2, the right and bottom edges,
// and passes each WM_COMMAND to the command hook. OK ends the dialog with DLG_REOPEN, Cancel with
// IDCANCEL.
intptr_t PlainProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 2, 2);
        return 1;
    }
    if (msg == WM_COMMAND) {
        // Has to come before Win_EndDialog: the OK commit is expected ahead of the one the last
        // field sends when it loses the focus during closing.
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) Win_EndDialog(dlg, LOWORD(w) == IDOK ? DLG_REOPEN : IDCANCEL);
        return 1;
    }
    return 0;
}

TEST_F(RunnerTest, EndCodesPassThroughAndCommitsAreRecorded)
{
    g_recording = true;
    // Goes into field 10001, where the focus starts. Tab then moves to 10002, which is why that
    // field is the last to commit.
    Type("12");
    Press(VK_TAB);
    Press(VK_RETURN);
    // The end code arrives unchanged in two places: as the return value here and as the 12501 in
    // the after event.
    EXPECT_EQ(Dlg_Modal(0, 7001, PlainProc), DLG_REOPEN);
    // The field left with Tab, OK pressed with Enter, then the field loses the focus as the dialog ends.
    const std::vector<std::string> want = {"before", "commit 10001 kind 1", "commit 1 kind 2", "commit 10002 kind 1",
                                           "after 12501"};
    EXPECT_EQ(g_events, want);
    EXPECT_EQ(Win_GetCursor(), IDC_WAIT);
}

TEST_F(RunnerTest, CommandHookTracksTheActiveControl)
{
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    ASSERT_NE(dlg, 0u);
    HWND edit = Win_GetDlgItem(dlg, 10002);
    Win_SetFocus(edit);  // EN_SETFOCUS through the procedure
    EXPECT_EQ(Dlg_HookState()->activeControl, edit);
    EXPECT_FALSE(Dlg_HookState()->changed);
    // Text set by the program counts as a change just as typing does.
    Win_SetDlgItemText(dlg, 10002, "5");
    EXPECT_TRUE(Dlg_HookState()->changed);
    // Empties the queue, so that the message found below comes from the focus change that follows.
    Win_PumpMessages();
    Win_SetFocus(Win_GetDlgItem(dlg, 10001));  // leaving 10002: WM_DLG_FIELD_LEFT is posted
    MSG m;
    // Removed from the queue, or the later check that nothing was posted would find this message
    // again.
    ASSERT_TRUE(Win_PeekMessage(&m, dlg, WM_DLG_FIELD_LEFT, WM_DLG_FIELD_LEFT, PM_REMOVE));
    // The message packs its wParam as WM_COMMAND does: control ID in the low word, notification
    // code in the high word.
    EXPECT_EQ(LOWORD(m.wParam), 10002);
    EXPECT_EQ(HIWORD(m.wParam), EN_KILLFOCUS);
    // While refocusing after an error nothing is posted.
    Dlg_RequestFocus(dlg, 10002);
    Win_SetFocus(Win_GetDlgItem(dlg, 10002));
    Win_SetFocus(Win_GetDlgItem(dlg, 10001));
    EXPECT_FALSE(Win_PeekMessage(&m, dlg, WM_DLG_FIELD_LEFT, WM_DLG_FIELD_LEFT, PM_NOREMOVE));
    // A focus request for a missing control is dropped; confirmation turns checking back on.
    Dlg_FocusField(dlg, 4242, 0);
    // With 0 as the last argument checking is still off after the call; the same call with 1 turns
    // it on, though control 4242 is missing both times.
    EXPECT_FALSE(Dlg_CheckArmed());
    Dlg_FocusField(dlg, 4242, 1);
    EXPECT_TRUE(Dlg_CheckArmed());
    // The focus on OK or Cancel is not inside; on a field it is.
    Win_SetFocus(Win_GetDlgItem(dlg, IDOK));
    EXPECT_FALSE(Dlg_FocusInside(dlg));
    Win_SetFocus(Win_GetDlgItem(dlg, 10003));
    EXPECT_TRUE(Dlg_FocusInside(dlg));
    // The edit field inside the combo box belongs to the combo's entry control.
    HWND comboEdit = Win_GetWindow(Win_GetDlgItem(dlg, 10003), GW_CHILD);
    ASSERT_NE(comboEdit, 0u);
    EXPECT_EQ(Dlg_FindEntryControl(comboEdit), Win_GetDlgItem(dlg, 10003));
    // A control that is not inside a combo box is its own entry control.
    EXPECT_EQ(Dlg_FindEntryControl(Win_GetDlgItem(dlg, IDCANCEL)), Win_GetDlgItem(dlg, IDCANCEL));
}

TEST_F(RunnerTest, PlacementModes)
{
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    ASSERT_NE(dlg, 0u);
    RECT r;
    Win_GetWindowRect(dlg, &r);
    // The expected positions are computed from the size the window really got, not from the
    // template.
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    const int32_t sw = Win_GetSystemMetrics(SM_CXSCREEN), sh = Win_GetSystemMetrics(SM_CYSCREEN);
    // Mode 0 centres and mode 2 aligns with the right or bottom edge: on a screen 1000 wide a
    // window 300 wide goes to 350 or 700. Horizontal -1 lies one pixel beyond the right edge.
    // Vertical -2 takes the smaller of two tops, one leaving a frame and title bar's height above
    // the bottom edge, the other fitting the whole window.
    struct {
        int32_t hm, vm, x, y;
    } cases[] = {
        {0, 0, (sw - w) / 2, (sh - h) / 2},
        {2, 2, sw - w, sh - h},
        {1, 3, -1, 0},
        {3, 3, -1, 0},
        {-1, 1, sw + 1, Win_GetSystemMetrics(SM_CYFRAME)},
        {0, -2, (sw - w) / 2,
         sh - Win_GetSystemMetrics(SM_CYFRAME) - Win_GetSystemMetrics(SM_CYSIZE) > sh - h
             ? sh - h
             : sh - Win_GetSystemMetrics(SM_CYFRAME) - Win_GetSystemMetrics(SM_CYSIZE)},
    };
    for (const auto& c : cases) {
        Dlg_PlaceWindow(dlg, c.hm, c.vm, false, false);
        Win_GetWindowRect(dlg, &r);
        EXPECT_EQ(r.left, c.x) << c.hm << "," << c.vm;
        EXPECT_EQ(r.top, c.y) << c.hm << "," << c.vm;
        EXPECT_EQ(r.right - r.left, w);
    }
    // A played file's silent flag puts every dialog just beyond the right edge of the screen.
    DlgProgramHooks silent{};
    // This set replaces the fixture's hooks. The silent answer overrides the requested 0, 2 and
    // gives the same place as mode -1, 1 in the table.
    silent.silent = [] { return true; };
    Dlg_SetProgramHooks(&silent);
    Dlg_InitPlacement(dlg, 0, 2);
    Win_GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, sw + 1);
    EXPECT_EQ(r.top, Win_GetSystemMetrics(SM_CYFRAME));
    // Without hooks the silent answer is gone and the mode counts again; the next SetUp installs
    // the fixture's set.
    Dlg_SetProgramHooks(nullptr);
    // Taller than the screen: the top stays on the screen in the clamped modes.
    Win_MoveWindow(dlg, 0, 0, w, sh + 50, false);
    // Bottom alignment alone would give sh - (sh + 50) = -50, which is raised to 0.
    Dlg_PlaceWindow(dlg, 0, 2, false, false);
    Win_GetWindowRect(dlg, &r);
    EXPECT_EQ(r.top, 0);
}

TEST_F(RunnerTest, TitleBarOfToolWindowsComesOffAndBack)
{
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    RECT r;
    Win_GetWindowRect(dlg, &r);
    const int32_t h = r.bottom - r.top, cap = Win_GetSystemMetrics(SM_CYSIZE);
    ASSERT_TRUE(Win_GetWindowLong(dlg, GWL_STYLE) & WS_SYSMENU);
    Dlg_ToggleTitleBar(dlg, true);
    Win_GetWindowRect(dlg, &r);
    EXPECT_EQ(r.bottom - r.top, h - cap);
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so this result means that the thin border
    // stays while the title bar and system menu are gone.
    EXPECT_EQ((uint32_t)Win_GetWindowLong(dlg, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU), WS_BORDER);
    EXPECT_TRUE(Win_IsWindowVisible(dlg));
    // The same argument brings the bar back: the direction follows from the window's present
    // state, not from the flag.
    Dlg_ToggleTitleBar(dlg, true);
    Win_GetWindowRect(dlg, &r);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_TRUE(Win_GetWindowLong(dlg, GWL_STYLE) & WS_SYSMENU);
}

int g_subclassed;
// Stands in for the program's control procedures. The tests recognise it by its address in
// GWL_WNDPROC, and it leaves the handling of messages to the default procedure.
LRESULT CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_GETDLGCODE) g_subclassed++;
    return Win_DefWindowProc(h, msg, w, l);
}

TEST_F(RunnerTest, ControlProceduresGoToDirectChildrenByKind)
{
    WNDPROC before[4] = {};
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    HWND combo = Win_GetDlgItem(dlg, 10003);
    HWND comboEdit = Win_GetWindow(combo, GW_CHILD);
    // Saved before anything is installed, as the reference for the controls that must stay
    // untouched.
    before[0] = (WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 10001), GWL_WNDPROC);
    before[1] = (WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 11801), GWL_WNDPROC);
    before[2] = (WNDPROC)Win_GetWindowLong(comboEdit, GWL_WNDPROC);
    Dlg_SetControlProcs(CountingProc, CountingProc, CountingProc, nullptr);
    Dlg_InitPlacement(dlg, 0, 0);  // not all four given: nothing installed
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 10001), GWL_WNDPROC), before[0]);
    Dlg_SetControlProcs(CountingProc, CountingProc, CountingProc, CountingProc);
    Dlg_InitPlacement(dlg, 0, 0);
    EXPECT_EQ(Dlg_HookState()->currentDialog, dlg);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 10001), GWL_WNDPROC), (WNDPROC)CountingProc);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(combo, GWL_WNDPROC), (WNDPROC)CountingProc);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, IDOK), GWL_WNDPROC), (WNDPROC)CountingProc);
    // 11801 keeps its procedure although it is a child of the dialog, and so does the combo's
    // inner edit field, which is a child of the combo and not of the dialog.
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 11801), GWL_WNDPROC), before[1]);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(comboEdit, GWL_WNDPROC), before[2]);
    Win_DestroyWindow(dlg);
}

// A separate function from CountingProc, since the test tells the two apart by address.
LRESULT ComboEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return Win_DefWindowProc(h, msg, w, l); }

TEST_F(RunnerTest, AComboBoxesEditFieldTakesItsOwnProcedureWhenOneIsGiven)
{
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(7001), PlainProc, 0);
    HWND comboEdit = Win_GetWindow(Win_GetDlgItem(dlg, 10003), GW_CHILD);
    const WNDPROC high = (WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 11801), GWL_WNDPROC);
    Dlg_SetControlProcs(CountingProc, CountingProc, CountingProc, CountingProc);
    // Must be set before Dlg_InitPlacement, the call that installs the procedures. Without it the
    // inner edit field keeps its own, as the previous test shows.
    Dlg_SetComboEditProc(ComboEditProc);
    Dlg_InitPlacement(dlg, 0, 0);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(comboEdit, GWL_WNDPROC), (WNDPROC)ComboEditProc);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 10001), GWL_WNDPROC), (WNDPROC)CountingProc);
    EXPECT_EQ((WNDPROC)Win_GetWindowLong(Win_GetDlgItem(dlg, 11801), GWL_WNDPROC), high);
    Win_DestroyWindow(dlg);
}

}  // namespace
