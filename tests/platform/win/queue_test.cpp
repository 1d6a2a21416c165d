// The queue, timers on the layer's clock, focus order, the key-state table and subclassing.
#include <algorithm>

#include "tests/platform/win/win_test_util.h"

namespace {

// Entries stand in the order LogProc and CountTick ran, and the tests compare the whole vector, so
// an extra or misplaced message fails them as surely as a missing one.
std::vector<std::string> g_log;

// Names each window by its control ID: "w1" is a, "w2" is b, and main, created with ID 0, shows as
// "w0". The focus cases also name the other window, which arrives as a handle in wParam.
LRESULT LogProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    std::string who = "w" + std::to_string(Win_GetDlgCtrlID(h));
    switch (msg) {
    case WM_SETFOCUS: g_log.push_back(who + " setfocus from w" + std::to_string(Win_GetDlgCtrlID((HWND)w))); return 0;
    case WM_KILLFOCUS: g_log.push_back(who + " killfocus to w" + std::to_string(Win_GetDlgCtrlID((HWND)w))); return 0;
    case WM_USER: g_log.push_back(who + " user " + std::to_string(w)); return 0;
    // The doubled wParam shows a caller that the result came from this procedure: 21 gives 42,
    // while a send to a destroyed window gives 0.
    case WM_USER + 1: g_log.push_back(who + " sent " + std::to_string(w)); return (LRESULT)(w * 2);
    case WM_TIMER:
        g_log.push_back(who + " timer " + std::to_string(w) + " at " + std::to_string(Win_GetTickCount()));
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// Gives each test two sibling children of main that log through LogProc. The base set-up has to
// run first, because it resets the layer and creates main; the class is registered again for every
// test for the same reason.
class QueueTest : public WinTest {
protected:
    HWND a = 0, b = 0;
    void SetUp() override
    {
        WinTest::SetUp();
        g_log.clear();
        WinClassInfo c{};
        c.proc = LogProc;
        c.name = "Log";
        // Eight extra bytes hold one value at offset 0, so offset 8 is the first one out of range.
        // SubclassingAndWindowFields checks both.
        c.windowExtra = 8;
        ASSERT_NE(Win_RegisterClass(&c), 0);
        a = Win_CreateWindow(0, "Log", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 1, nullptr);
        b = Win_CreateWindow(0, "Log", "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, 2, nullptr);
        ASSERT_TRUE(a && b);
        // Draining them here lets the tests expect exact pump counts and an empty queue after
        // their own messages.
        Win_PumpMessages();  // the first paints
    }
};

TEST_F(QueueTest, PostIsQueuedSendIsImmediatePeekFiltersByKind)
{
    Win_PostMessage(a, WM_USER, 1, 0);
    Win_PostMessage(b, WM_KEYDOWN, 'X', 0);
    Win_PostMessage(a, WM_USER, 2, 0);
    // The send runs LogProc before it returns, although three posted messages are still waiting;
    // that is why the log holds this one entry alone.
    EXPECT_EQ(Win_SendMessage(b, WM_USER + 1, 21, 0), 42);
    EXPECT_EQ(g_log, std::vector<std::string>{"w2 sent 21"});

    MSG m;
    // The key range skips a's older WM_USER, and PM_NOREMOVE leaves the key-down queued for the
    // pump count further down.
    ASSERT_TRUE(Win_PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(Win_PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    ASSERT_TRUE(Win_PeekMessage(&m, a, 0, 0, PM_REMOVE));  // only a's messages
    EXPECT_EQ(m.wParam, 1u);
    // Two posted messages remain, b's key-down and a's second WM_USER; translating the key-down
    // adds a WM_CHAR, which makes three.
    EXPECT_EQ(Win_PumpMessages(), 3);  // the key-down also brings its character
    EXPECT_EQ(g_log.back(), "w1 user 2");
    EXPECT_FALSE(Win_PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));

    Win_PostMessage(a, WM_USER, 3, 0);
    Win_DestroyWindow(a);  // its queued message goes with it
    EXPECT_FALSE(Win_PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(Win_PostMessage(a, WM_USER, 4, 0));
    EXPECT_EQ(Win_SendMessage(a, WM_USER + 1, 1, 0), 0);

    // The quit is reported once, as a return of 0 with the exit code in wParam. The next call
    // finds neither messages nor timers and returns -1.
    Win_PostQuitMessage(5);
    EXPECT_EQ(Win_GetMessage(&m, 0, 0, 0), 0);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(Win_GetMessage(&m, 0, 0, 0), -1);  // nothing left: a headless loop ends here
}

// Logs only whether the ID is non-zero, since the layer picks it for a timer without a window. The
// 1 in "thread 1" is that truth value, not a timer number.
void CountTick(HWND, UINT, uintptr_t id, uint32_t now)
{
    g_log.push_back("thread " + std::to_string(id > 0) + " at " + std::to_string(now));
}

TEST_F(QueueTest, TimersFireOnTheTestClock)
{
    EXPECT_EQ(Win_SetTimer(a, 7, 100, nullptr), 7u);
    uintptr_t t = Win_SetTimer(0, 0, 30, CountTick);
    ASSERT_NE(t, 0u);
    // The 30 ms timer was due at 30, 60 and 90 but ticks once, at 99, and is not due again at 100.
    // The window's 100 ms timer is still one millisecond short.
    Win_AdvanceClock(99);
    Win_PumpMessages();
    std::vector<std::string> want = {"thread 1 at 99"};  // late timers fire once, not once per period missed
    EXPECT_EQ(g_log, want);
    Win_AdvanceClock(1);
    Win_PumpMessages();
    want.push_back("w1 timer 7 at 100");
    EXPECT_EQ(g_log, want);
    // With the windowless timer gone, the long step that follows can log only a's timer, again
    // once for ten missed periods.
    Win_KillTimer(0, t);
    EXPECT_FALSE(Win_KillTimer(0, t));
    Win_AdvanceClock(1000);
    Win_PumpMessages();
    want.push_back("w1 timer 7 at 1100");
    EXPECT_EQ(g_log, want);
    Win_SetTimer(a, 7, 50, nullptr);  // same ID: new period
    Win_DestroyWindow(a);             // and its timers end with it
    Win_AdvanceClock(1000);
    EXPECT_EQ(Win_PumpMessages(), 0);
}

TEST_F(QueueTest, WaitingMovesTheClockToTheNextTimerUntilTheIdleHorizon)
{
    // No real time passes here: with nothing queued, Win_GetMessage moves the clock from 0 to the
    // due time, 1000, and returns the WM_TIMER.
    Win_SetTimer(a, 1, 1000, nullptr);
    MSG m;
    ASSERT_EQ(Win_GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(Win_GetTickCount(), 1000u);
    // With only a timer that never brings input, waiting ends at the horizon.
    int32_t ticks = 0;
    while (Win_GetMessage(&m, 0, 0, 0) == 1) ticks++;
    // Timer ticks do not extend the horizon. The tick at 1000 was taken before the loop, hence the
    // minus one: a horizon of 5000 ms, say, would give five ticks, four of them counted here.
    EXPECT_EQ(ticks, (int32_t)(WINNULL_IDLE_HORIZON_MS / 1000) - 1);
    // Input restarts the horizon.
    Win_PostMessage(a, WM_USER, 0, 0);
    // The posted message is returned first; the wait after it reaches another tick, which the
    // expired horizon would have refused.
    EXPECT_EQ(Win_GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(Win_GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, WM_TIMER);
}

TEST_F(QueueTest, KillFocusComesBeforeSetFocus)
{
    Win_SetFocus(a);
    Win_SetFocus(b);
    // Focusing the window that already has the focus sends nothing, so three calls leave only
    // three log entries.
    Win_SetFocus(b);
    std::vector<std::string> want = {"w1 setfocus from w0", "w1 killfocus to w2", "w2 setfocus from w1"};
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(Win_GetFocus(), b);
    Win_EnableWindow(b, false);  // a disabled window loses the focus
    EXPECT_EQ(Win_GetFocus(), 0u);
    // Destroying the parent takes its children with it and leaves no window active.
    Win_DestroyWindow(main);
    EXPECT_FALSE(Win_IsWindow(a));
    EXPECT_EQ(Win_GetActiveWindow(), 0u);
}

TEST_F(QueueTest, KeyStateFollowsRetrievedKeyMessages)
{
    // Two key tables are compared: the asynchronous one changes as soon as the message is posted,
    // the other only when Win_GetMessage retrieves it.
    Win_PostMessage(a, WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_EQ(Win_GetKeyState(VK_SHIFT) & 0x8000, 0);  // not yet handled
    EXPECT_NE(Win_GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    Win_PostMessage(a, WM_KEYDOWN, 'A', 0);
    MSG m;
    Win_GetMessage(&m, 0, 0, 0);
    EXPECT_NE(Win_GetKeyState(VK_SHIFT) & 0x8000, 0);
    Win_GetMessage(&m, 0, 0, 0);
    // Translation queues a WM_CHAR using the retrieved key state. Shift is down at this point, so
    // the character is 'A'; after the Shift release below, the F key gives a small 'f'.
    ASSERT_TRUE(Win_TranslateMessage(&m));
    Win_GetMessage(&m, 0, 0, 0);
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, (WPARAM)'A');
    // Bits 31 and 30 of lParam mark a key going up that was down before. In the next message
    // 0x2000 shifted by 16 sets bit 29, which says Alt is held.
    Win_PostMessage(a, WM_KEYUP, VK_SHIFT, (LPARAM)0xC0000001u);
    Win_PostMessage(a, WM_SYSKEYDOWN, 'F', (LPARAM)(1 | (0x2000u << 16)));
    Win_GetMessage(&m, 0, 0, 0);
    Win_GetMessage(&m, 0, 0, 0);
    // No key-down for VK_MENU was posted; retrieving the Alt+F message is what marks Alt as down.
    EXPECT_NE(Win_GetKeyState(VK_MENU) & 0x8000, 0);
    Win_TranslateMessage(&m);
    Win_GetMessage(&m, 0, 0, 0);
    EXPECT_EQ(m.message, WM_SYSCHAR);
    EXPECT_EQ(m.wParam, (WPARAM)'f');
    EXPECT_EQ(Win_MapVirtualKey('A'), 30u);
}

WNDPROC g_oldEdit;
// Changes only small letters in WM_CHAR, for example 'q' (113) to 'Q' (81), and passes every
// message on to the procedure that Win_SubclassWindow returned, which does the actual editing.
LRESULT UpperEdit(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CHAR && w >= 'a' && w <= 'z') w -= 32;
    return Win_CallWindowProc(g_oldEdit, h, msg, w, l);
}

TEST_F(QueueTest, SubclassingAndWindowFields)
{
    HWND e = Win_CreateWindow(0, "edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, main, 9, nullptr);
    ASSERT_NE(e, 0u);
    g_oldEdit = Win_SubclassWindow(e, UpperEdit);
    EXPECT_EQ(Win_GetWindowLong(e, GWL_WNDPROC), (intptr_t)UpperEdit);
    Win_SendMessage(e, WM_CHAR, 'q', 0);
    char buf[8];
    Win_GetWindowText(e, buf, sizeof buf);
    EXPECT_STREQ(buf, "Q");
    char cls[16];
    Win_GetClassName(e, cls, sizeof cls);
    // Class names match without regard to case: the window was created as "edit" but reports the
    // registered spelling. For the same reason "LOG" is refused below as a duplicate of "Log".
    EXPECT_STREQ(cls, "Edit");
    EXPECT_EQ(Win_GetDlgItem(main, 9), e);
    EXPECT_EQ(Win_GetParent(e), main);
    // Children are listed in creation order, so a is still first after the edit control was added.
    EXPECT_EQ(Win_GetWindow(main, GW_CHILD), a);
    EXPECT_EQ(Win_GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(Win_SetWindowLong(a, 0, 1234), 0);
    EXPECT_EQ(Win_GetWindowLong(a, 0), 1234);
    EXPECT_EQ(Win_GetWindowLong(a, 8), 0);  // past the extra bytes
    EXPECT_EQ(Win_RegisterWindowMessage("ANALYSIS_EXIT_CODE"), Win_RegisterWindowMessage("analysis_exit_code"));
    EXPECT_GE(Win_RegisterWindowMessage("SCRIPT_EDIT_MSG"), 0xC000u);
    WinClassInfo dup{};
    dup.proc = LogProc;
    dup.name = "LOG";
    EXPECT_EQ(Win_RegisterClass(&dup), 0);
    EXPECT_FALSE(Win_UnregisterClass("Log"));  // windows of it exist
    EXPECT_EQ(Win_CreateWindow(0, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, nullptr), 0u);
}

}  // namespace

namespace {

std::string g_modelessText;

// Reads the field before destroying the dialog, because its controls go with it, then posts the
// quit that ends the test's message loop.
intptr_t ModelessProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) return 1;
    if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        char buf[32];
        Win_GetDlgItemText(dlg, 102, buf, sizeof buf);
        g_modelessText = std::string(LOWORD(w) == IDOK ? "ok " : "cancel ") + buf;
        Win_DestroyWindow(dlg);
        Win_PostQuitMessage(0);
        return 1;
    }
    return 0;
}

TEST_F(QueueTest, ModelessDialogTakesItsKeysInTheMainLoop)
{
    HWND dlg = Win_CreateDialog(main, Res_FindDialog(100), ModelessProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_ShowWindow(dlg, SW_SHOW);
    EXPECT_TRUE(Win_IsWindowEnabled(main));  // modeless: the owner stays usable
    Type("hi");
    Press(VK_RETURN);
    MSG m;
    int32_t r;
    while ((r = Win_GetMessage(&m, 0, 0, 0)) > 0) {
        // The dialog gets each message first, which turns Enter into its IDOK command. The
        // Win_IsWindow test is needed because handling that command destroys the dialog while the
        // loop is still running.
        if (Win_IsWindow(dlg) && Win_IsDialogMessage(dlg, &m)) continue;
        Win_TranslateMessage(&m);
        Win_DispatchMessage(&m);
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g_modelessText, "ok hi");
    EXPECT_EQ(Win_ExitStatus(), 0);
}

int g_paints;
LRESULT PaintProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_PAINT) g_paints++;  // paints without validating: the layer validates after it
    return msg == WM_PAINT ? 0 : Win_DefWindowProc(h, msg, w, l);
}

TEST_F(QueueTest, PaintComesWhenNothingElseWaitsAndOnlyOnce)
{
    WinClassInfo c{};
    c.proc = PaintProc;
    c.name = "Painter";
    Win_RegisterClass(&c);
    HWND p = Win_CreateWindow(0, "Painter", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main, 3, nullptr);
    // The new window already waits to be painted, yet the message posted after its creation is
    // retrieved first.
    Win_PostMessage(a, WM_USER, 1, 0);
    MSG m;
    ASSERT_TRUE(Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER);  // posted messages first
    Win_PumpMessages();
    EXPECT_EQ(g_paints, 1);
    Win_PumpMessages();
    EXPECT_EQ(g_paints, 1);
    // Win_UpdateWindow paints at once, without a pump, and leaves no area to update.
    Win_InvalidateRect(p, nullptr, false);
    Win_UpdateWindow(p);
    EXPECT_EQ(g_paints, 2);
    EXPECT_FALSE(Win_GetUpdateRect(p, nullptr));
    Win_ShowWindow(main, SW_SHOWMAXIMIZED);
    RECT r;
    Win_GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, Win_GetSystemMetrics(SM_CXSCREEN));
    Win_ShowWindow(main, SW_RESTORE);
    Win_GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 800);
}

}  // namespace

namespace {

// A display back end sees every window come and go and every change it must show.
const WinBackend* g_null;
std::vector<std::string> g_seen;
void SeenCreated(HWND h) { g_seen.push_back("created " + std::to_string(Win_GetDlgCtrlID(h))); }
void SeenDestroyed(HWND h) { g_seen.push_back("destroyed " + std::to_string(Win_GetDlgCtrlID(h))); }
// The argument is a set of bits, so one call can add several entries.
void SeenChanged(HWND h, uint32_t what)
{
    if (what & WINCHG_TEXT) g_seen.push_back("text " + std::to_string(Win_GetDlgCtrlID(h)));
    if (what & WINCHG_ENABLE) g_seen.push_back("enable " + std::to_string(Win_GetDlgCtrlID(h)));
    if (what & WINCHG_STATE) g_seen.push_back("state " + std::to_string(Win_GetDlgCtrlID(h)));
}
// Time and waiting are forwarded to the back end saved in g_null, so that pointer must be set
// before SEEN is installed.
uint32_t SeenNow() { return g_null->Now(); }
bool SeenWait(int32_t t) { return g_null->WaitInput(t); }
void SeenScreen(int32_t* w, int32_t* h)
{
    *w = 640;
    *h = 480;
}
void SeenCursor(int32_t c) { g_seen.push_back("cursor " + std::to_string(c)); }
void SeenBeep(uint32_t) { g_seen.push_back("beep"); }
// The initialisers are positional and must keep the field order of WinBackend.
const WinBackend SEEN = {"seen",   SeenCreated, SeenDestroyed, SeenChanged, SeenNow,
                         SeenWait, SeenScreen,  SeenCursor,    SeenBeep};

TEST_F(QueueTest, BackEndSeesWindowsAndTheirChanges)
{
    g_null = Win_GetBackend();
    Win_SetBackend(&SEEN);
    g_seen.clear();
    HWND c =
        Win_CreateWindow(0, "Button", "&Go", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 40, 12, main, 5, nullptr);
    Win_SetWindowText(c, "&Stop");
    Win_EnableWindow(c, false);
    Win_SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
    Win_SetCursor(IDC_WAIT);
    Win_MessageBeep(0);
    // Destroyed while SEEN is still installed; otherwise the last entry would not be "destroyed
    // 5".
    Win_DestroyWindow(c);
    Win_SetBackend(nullptr);
    auto has = [](const char* s) { return std::find(g_seen.begin(), g_seen.end(), s) != g_seen.end(); };
    EXPECT_EQ(g_seen.front(), "created 5");
    EXPECT_EQ(g_seen.back(), "destroyed 5");
    // Checks only that each change was reported, not how often or in which order.
    for (const char* s : {"text 5", "enable 5", "state 5", "cursor 32514", "beep"}) EXPECT_TRUE(has(s)) << s;
    EXPECT_EQ(Win_GetSystemMetrics(SM_CXSCREEN), 1280);  // the null back end again
}

}  // namespace

TEST_F(QueueTest, OwnedWindowsStayAboveTheirOwner)
{
    // Activating an owner brings it up with the windows it owns still above it (a view pop-up must
    // not fall under the main window when the main window is activated).
    HWND owned = Win_CreateWindow(0, "Log", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, main, 0, nullptr);
    HWND nested = Win_CreateWindow(0, "Log", "nested", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owned, 0, nullptr);
    HWND other = Win_CreateWindow(0, "Log", "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, nullptr);
    ASSERT_NE(nested, 0u);
    ASSERT_NE(other, 0u);
    // Puts the unrelated window on top first, so that activating main has to move all three
    // windows of its group. GW_HWNDNEXT walks downwards: nested, owned, main, other.
    Win_SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Win_SetActiveWindow(other);
    Win_SetActiveWindow(main);
    EXPECT_EQ(Win_GetWindow(nested, GW_HWNDNEXT), owned);
    EXPECT_EQ(Win_GetWindow(owned, GW_HWNDNEXT), main);
    EXPECT_EQ(Win_GetWindow(main, GW_HWNDNEXT), other);
}
