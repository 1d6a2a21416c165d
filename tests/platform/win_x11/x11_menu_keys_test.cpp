// Menus and the keyboard as a user works them, through the X server's own input (XTest): a
// submenu opens when the pointer rests on its row, Alt and a letter open a menu and a second
// letter runs its item, the menu bar underlines each item's letter, Tab moves a focus mark that
// the focused button shows and the others do not, and Alt and a label's letter reach its field.
// The X part runs in a child of this program under xvfb-run; without xvfb-run it is skipped.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_backend_x11.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "tests/support/text_file.h"
#include "tests/support/xvfb_child.h"

namespace {

const char* const KEYS_RC =
    "KeysMenu MENU\n"
    "BEGIN\n"
    "    POPUP \"&File\"\n"
    "    BEGIN\n"
    "        MENUITEM \"&Open...\", 101\n"
    "        POPUP \"&Recent\"\n"
    "        BEGIN\n"
    "            MENUITEM \"&First\", 111\n"
    "        END\n"
    "        MENUITEM \"E&xit\", 102\n"
    "    END\n"
    "END\n";

HMENU g_keysRecent = 0;
int g_keysRecentOpened = 0;
int g_keysCommand = 0;

LRESULT KeysMainProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITMENUPOPUP && static_cast<HMENU>(w) == g_keysRecent) g_keysRecentOpened++;
    if (msg == WM_COMMAND) g_keysCommand = LOWORD(w);
    return Win_DefWindowProc(h, msg, w, l);
}

intptr_t KeysDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

template <typename F>
bool KeysPumpUntil(F done, int tenths = 30)
{
    for (int i = 0; i < tenths * 10; i++) {
        Win_GetBackend()->WaitInput(10);
        Win_PumpMessages();
        if (done()) return true;
    }
    return done();
}

// Pumps as a program's loop does for a modeless dialog: its keyboard first.
template <typename F>
bool KeysPumpDialogUntil(HWND dlg, F done, int tenths = 30)
{
    for (int i = 0; i < tenths * 10; i++) {
        Win_GetBackend()->WaitInput(10);
        MSG m;
        while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (Win_IsDialogMessage(dlg, &m)) continue;
            Win_TranslateMessage(&m);
            Win_DispatchMessage(&m);
        }
        if (done()) return true;
    }
    return done();
}

// The root-window point of layer screen point p: the back end puts each top-level window, a
// menu's popup among them, where the layer places it.
POINT KeysRootPoint(Display*, HWND, POINT p) { return p; }

void KeysTap(Display* d, KeySym sym, unsigned long delayMs = 0)
{
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, delayMs);
    XTestFakeKeyEvent(d, code, False, 0);
}

bool KeysDark(COLORREF c) { return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96; }

void KeysRunOnDisplay()
{
    Win_Reset();
    Res_Reset();
    char err[256];
    ASSERT_TRUE(Res_LoadScript(KEYS_RC, "keys.rc", nullptr, err, sizeof err)) << err;
    const std::string rc = ReadTextFile(std::string(TARKO_FIXTURES) + "/res/x11_dialogs.rc");
    ASSERT_TRUE(Res_LoadScript(rc.c_str(), "x11_dialogs.rc", nullptr, err, sizeof err)) << err;
    ASSERT_TRUE(WinX11_Open(nullptr));
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor)) << "the X server has no XTest";

    WinClassInfo c{};
    c.proc = KeysMainProc;
    c.name = "KeysMain";
    c.background = COLOR_WINDOW + 1;
    Win_RegisterClass(&c);
    HWND main = Win_CreateWindow(0, "KeysMain", "Model", WS_OVERLAPPEDWINDOW, 10, 50, 420, 300, 0, 0, nullptr);
    HMENU bar = Win_LoadMenuNamed("KeysMenu");
    Win_SetMenu(main, bar);
    g_keysRecent = Win_GetSubMenu(Win_GetSubMenu(bar, 0), 1);
    ASSERT_NE(g_keysRecent, 0u);
    Win_ShowWindow(main, SW_SHOW);
    Win_SetActiveWindow(main);
    WinX11_Flush();
    KeysPumpUntil([] { return false; }, 3);

    // Every item of the bar underlines its letter: the row under "F" of "File" is dark across
    // the letter and light under "ile".
    {
        const WinFrame f = Win_GetFrame(main);
        RECT wr{};
        Win_GetWindowRect(main, &wr);
        HDC dc = Dc_CreateRaster(wr.right - wr.left, wr.bottom - wr.top);
        Win_RenderWindow(main, dc, 0, 0);
        HDC probe = Dc_CreateRaster(1, 1);
        SelectObject(probe, GetStockObject(DEFAULT_GUI_FONT));
        (void)d;
        TEXTMETRIC tm{};
        GetTextMetrics(probe, &tm);
        SIZE letter{}, word{};
        GetTextExtentPoint32(probe, "F", 1, &letter);
        GetTextExtentPoint32(probe, "File", 4, &word);
        DeleteDC(probe);
        RECT item{};
        ASSERT_TRUE(Win_MenuBarItemRect(main, 0, &item));
        const int x0 = item.left - wr.left + 6;
        const int top = WIN_FRAME_BORDER + f.caption;
        const int y = top + (f.menuBar - tm.tmHeight) / 2 + tm.tmAscent + 1;
        int under = 0, after = 0;
        // A few pixels of slack either side of the letter: its side bearings.
        for (int x = x0 - 2; x < x0 + letter.cx + 3; x++) under += KeysDark(GetPixel(dc, x, y)) ? 1 : 0;
        for (int x = x0 + letter.cx + 3; x < x0 + word.cx; x++) after += KeysDark(GetPixel(dc, x, y)) ? 1 : 0;
        EXPECT_GE(under, letter.cx - 1) << "no line under the F of File";
        EXPECT_EQ(after, 0) << "a line under the rest of File";
        DeleteDC(dc);
    }

    // A click on File opens its menu; the pointer then rests on the row of "Recent" (the second
    // of the popup under the bar item) and its submenu opens without a click; Esc twice closes both.
    RECT item{};
    ASSERT_TRUE(Win_MenuBarItemRect(main, 0, &item));
    const POINT onFile = KeysRootPoint(d, main, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    const POINT onRecent = KeysRootPoint(
        d, main,
        POINT{item.left + 30, item.bottom + WIN_MENU_POPUP_MARGIN + WIN_MENU_ITEM_HEIGHT + WIN_MENU_ITEM_HEIGHT / 2});
    XTestFakeMotionEvent(d, -1, onFile.x, onFile.y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XTestFakeMotionEvent(d, -1, onRecent.x, onRecent.y, 300);
    KeysTap(d, XK_Escape, 600);
    KeysTap(d, XK_Escape, 100);
    XFlush(d);
    EXPECT_TRUE(KeysPumpUntil([] { return g_keysRecentOpened > 0; })) << "resting on Recent did not open it";
    EXPECT_TRUE(KeysPumpUntil([] { return !Win_MenuLoopRunning(); }));
    EXPECT_EQ(g_keysCommand, 0);

    // Alt+F opens File and x runs its Exit item.
    XTestFakeMotionEvent(d, -1, onFile.x, onFile.y + 120, 0);
    const KeyCode alt = XKeysymToKeycode(d, XK_Alt_L);
    XTestFakeKeyEvent(d, alt, True, 100);
    KeysTap(d, XK_f);
    XTestFakeKeyEvent(d, alt, False, 0);
    KeysTap(d, XK_x, 200);
    XFlush(d);
    EXPECT_TRUE(KeysPumpUntil([] { return g_keysCommand == 102; })) << "Alt+F, x ran " << g_keysCommand;

    // Tab moves the focus through the settings dialog to its OK button, whose dotted focus mark
    // lies inside its edges; the Cancel button beside it shows none.
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(200), KeysDialogProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_ShowWindow(dlg, SW_SHOW);
    Win_SetActiveWindow(dlg);
    WinX11_Flush();
    XSetInputFocus(d, WinX11_WindowOf(dlg), RevertToParent, CurrentTime);
    XFlush(d);
    KeysPumpUntil([] { return false; }, 3);
    HWND ok = Win_GetDlgItem(dlg, IDOK), cancel = Win_GetDlgItem(dlg, IDCANCEL);
    for (int i = 0; i < 12 && Win_GetFocus() != ok; i++) {
        KeysTap(d, XK_Tab);
        XFlush(d);
        const HWND before = Win_GetFocus();
        KeysPumpDialogUntil(dlg, [&] { return Win_GetFocus() != before; }, 5);
    }
    ASSERT_EQ(Win_GetFocus(), ok) << "Tab never reached OK";
    for (HWND b : {ok, cancel}) {
        RECT r{};
        Win_GetClientRect(b, &r);
        HDC dc = Dc_CreateRaster(r.right, r.bottom);
        Win_RenderWindow(b, dc, 0, 0);
        int dots = 0;
        for (int x = 4; x < r.right - 4; x++) dots += KeysDark(GetPixel(dc, x, 3)) ? 1 : 0;
        if (b == ok) EXPECT_GE(dots, (r.right - 8) / 2 - 1) << "the focused button shows no focus mark";
        else EXPECT_EQ(dots, 0) << "a button without the focus shows a focus mark";
        DeleteDC(dc);
    }

    // Alt and a label's letter moves the focus to the label's field ("&Value:" to its edit box).
    const KeyCode altKey = XKeysymToKeycode(d, XK_Alt_L);
    XTestFakeKeyEvent(d, altKey, True, 0);
    KeysTap(d, XK_v);
    XTestFakeKeyEvent(d, altKey, False, 0);
    XFlush(d);
    HWND value = Win_GetDlgItem(dlg, 201);
    EXPECT_TRUE(KeysPumpDialogUntil(dlg, [&] { return Win_GetFocus() == value; }))
        << "Alt+V did not reach the field of \"&Value:\"";

    Win_DestroyWindow(dlg);
    Win_DestroyWindow(main);
    XCloseDisplay(d);
    WinX11_Close();
    Win_Reset();
    Res_Reset();
}

TEST(X11MenuKeys, HoverOpensSubmenusAltLettersRunItemsAndTheFocusShows)
{
    if (std::getenv("TARKO_X11_CHILD") != nullptr) {
        KeysRunOnDisplay();
        return;
    }
    if (!Xvfb_Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string folder = Xvfb_MakeFolder("tarko_x11_menu_keys");
    ASSERT_FALSE(folder.empty());
    const int status = Xvfb_RunSelf("TARKO_X11_CHILD=" + folder, "-screen 0 1024x768x24 -br",
                                    "X11MenuKeys.HoverOpensSubmenusAltLettersRunItemsAndTheFocusShows",
                                    folder + "/child.txt");
    EXPECT_EQ(status, 0) << ReadTextFile(folder + "/child.txt");
    if (status == 0) (void)std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
