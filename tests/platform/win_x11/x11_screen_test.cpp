// The display back end under a virtual X server: what it shows equals the window tree rendered
// without a display, and keys and clicks sent to its windows drive a dialog as the same input
// does without a display. The X part runs in a child of this program under xvfb-run; without
// xvfb-run it is skipped.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_io.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_backend_x11.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "tests/support/xvfb_child.h"

namespace {

// The size must equal the "-screen 0 1024x768x24" handed to Xvfb_RunSelf below: the grab of the
// whole root window is compared pixel by pixel with a raster of this size.
constexpr int32_t SCREEN_W = 1024, SCREEN_H = 768;
constexpr int32_t ID_VALUE = 201, ID_APPLY = 210;

// SettingsProc copies the ID_VALUE text here before it ends the dialog, so that the tests can
// check it after Win_DialogBoxId has returned.
std::string g_value;
std::string g_folder;
// Stays -1 until GrabAndCompare has stored a count, so a grab that never ran cannot pass for 0
// differing pixels.
long g_differing = -1;
// A connection of the test's own, apart from the back end's: the input reaches the layer's windows
// through the server, as from another client.
Display* g_sender = nullptr;

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Serves both as the modeless dialog that is pictured and as the modal one that takes input. Each
// of the three buttons ends the dialog with its own ID, so a result of 210 proves that Apply was
// hit and not OK or Cancel.
intptr_t SettingsProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (const char* s : {"Steel", "Aluminium", "Copper"})
            Win_SendDlgItemMessage(dlg, 207, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // The index counts from 0, so 1 selects "Aluminium"; the rows must be there first.
        Win_SendDlgItemMessage(dlg, 207, LB_SETCURSEL, 1, 0);
        for (const char* s : {"Linear", "Quadratic"})
            Win_SendDlgItemMessage(dlg, 209, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        Win_SendDlgItemMessage(dlg, 209, CB_SETCURSEL, 0, 0);
        Win_SendDlgItemMessage(dlg, 203, BM_SETCHECK, BST_CHECKED, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(w) == ID_APPLY || LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        char text[64] = "";
        Win_GetDlgItemText(dlg, ID_VALUE, text, sizeof text);
        g_value = text;
        Win_EndDialog(dlg, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

void SetUpLayer()
{
    Win_Reset();
    Res_Reset();
    const std::string rc = ReadFile(std::string(TARKO_FIXTURES) + "/res/x11_dialogs.rc");
    char err[256];
    ASSERT_TRUE(Res_LoadScript(rc.c_str(), "x11_dialogs.rc", nullptr, err, sizeof err)) << err;
}

// The window starts at x 10 and is 420 wide, so it ends at 430 and leaves the dialog and the
// message box, both placed at x 480, uncovered.
HWND MakeMain()
{
    WinClassInfo c{};
    c.proc = Win_DefWindowProc;
    c.name = "X11TestMain";
    c.background = COLOR_WINDOW + 1;
    Win_RegisterClass(&c);
    HWND main = Win_CreateWindow(0, "X11TestMain", "Model", WS_OVERLAPPEDWINDOW, 10, 50, 420, 300, 0, 0, nullptr);
    Win_SetMenu(main, Win_LoadMenuNamed("X11Menu"));
    Win_ShowWindow(main, SW_SHOW);
    return main;
}

// The screen as the layer sees it: black, with every given top-level window at its place.
bool RenderScreen(const HWND* windows, int count, const std::string& path)
{
    HDC dc = Dc_CreateRaster(SCREEN_W, SCREEN_H);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT all{0, 0, SCREEN_W, SCREEN_H};
    // Black matches the root window that the server's -br option gives.
    FillRect(dc, &all, black);
    DeleteObject(black);
    for (int i = 0; i < count; i++) {
        RECT r{};
        Win_GetWindowRect(windows[i], &r);
        const WinFrame f = Win_GetFrame(windows[i]);
        // The frame lies outside the window rectangle, so drawing starts that much earlier: with
        // r.left 10 and a left frame of 4, at x 6.
        Win_RenderWindow(windows[i], dc, r.left - f.left, r.top - f.top);
    }
    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    const bool ok = Png_Write(path.c_str(), px, w, h);
    DeleteDC(dc);
    return ok;
}

// Inside the message box's loop: grab the screen and count the pixels that differ.
void GrabAndCompare(HWND main, UINT, uintptr_t id, uint32_t)
{
    // The timer repeats, and the commands below can take longer than its 200 ms; killed first, it
    // runs this once.
    Win_KillTimer(main, id);
    HWND box = Win_GetOpenMessageBox();
    // Walks the top-level windows for the settings dialog, which is told from the message box by
    // its handle. The last match wins, which is enough while one such dialog is open.
    HWND dialog = Win_GetWindow(main, GW_HWNDFIRST);
    for (HWND h = dialog; h != 0; h = Win_GetWindow(h, GW_HWNDNEXT)) {
        char name[32] = "";
        Win_GetClassName(h, name, sizeof name);
        if (h != box && std::string(name) == "Dialog") dialog = h;
    }
    // Side by side, so that the order of the windows does not matter.
    RECT br{};
    Win_GetWindowRect(box, &br);
    Win_SetWindowPos(box, 0, 480, 400, br.right - br.left, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The grab is made by another process, so the move must have gone to the server before it
    // starts.
    WinX11_Flush();
    const std::string shot = g_folder + "/screen.png", expected = g_folder + "/expected.png";
    const HWND windows[] = {main, dialog, box};
    ASSERT_TRUE(RenderScreen(windows, 3, expected));
    ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    const std::string cmd =
        "compare -metric AE " + shot + " " + expected + " " + g_folder + "/diff.png 2>" + g_folder + "/ae.txt";
    (void)std::system(cmd.c_str());
    // compare writes the AE metric, the number of differing pixels, to its error output, hence the
    // redirection into ae.txt. Its exit status is ignored because it is also non-zero when the
    // pictures merely differ.
    g_differing = std::atol(ReadFile(g_folder + "/ae.txt").c_str());
    // Ends the message box's loop, so that Win_MessageBox returns in RunOnDisplay and the count is
    // checked there.
    Win_PostMessage(box, WM_COMMAND, IDCANCEL, 0);
}

// The event is addressed to xw itself, so it needs no X input focus. The state field stays 0: no
// modifier is held.
void SendKey(Window xw, KeySym sym, bool down)
{
    XEvent e{};
    e.xkey.type = down ? KeyPress : KeyRelease;
    e.xkey.display = g_sender;
    e.xkey.window = xw;
    e.xkey.root = DefaultRootWindow(g_sender);
    e.xkey.keycode = XKeysymToKeycode(g_sender, sym);
    e.xkey.same_screen = True;
    XSendEvent(g_sender, xw, True, down ? KeyPressMask : KeyReleaseMask, &e);
}

void SendClick(Window xw, int x, int y)
{
    for (bool down : {true, false}) {
        XEvent e{};
        e.xbutton.type = down ? ButtonPress : ButtonRelease;
        e.xbutton.display = g_sender;
        e.xbutton.window = xw;
        e.xbutton.root = DefaultRootWindow(g_sender);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        // X reports the buttons as they were just before the event, so the press carries none and
        // the release carries button 1.
        e.xbutton.state = down ? 0 : Button1Mask;
        e.xbutton.same_screen = True;
        XSendEvent(g_sender, xw, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
    }
}

// Inside the settings dialog's loop: type "42" and click Apply through the X server.
void TypeAndClick(HWND main, UINT, uintptr_t id, uint32_t)
{
    Win_KillTimer(main, id);
    // Win_DialogBoxId returns only when the dialog is over, so its handle is found here as the
    // active window.
    HWND dlg = Win_GetActiveWindow();
    const Window xw = WinX11_WindowOf(dlg);
    ASSERT_NE(xw, 0u);
    // Nothing moves the focus first: the digits rely on the dialog opening with the focus in the
    // ID_VALUE field.
    for (KeySym s : {XK_4, XK_2}) {
        SendKey(xw, s, true);
        SendKey(xw, s, false);
    }
    RECT dr{}, ar{};
    Win_GetWindowRect(dlg, &dr);
    Win_GetWindowRect(Win_GetDlgItem(dlg, ID_APPLY), &ar);
    const WinFrame f = Win_GetFrame(dlg);
    // The centre of Apply, relative to the X window, which begins at the frame's outer corner.
    // With the dialog at 100, Apply from 150 to 210 and a left frame of 4, x is 180 - 100 + 4 =
    // 84.
    SendClick(xw, (ar.left + ar.right) / 2 - dr.left + f.left, (ar.top + ar.bottom) / 2 - dr.top + f.top);
    // Without this the events would wait in Xlib's buffer while the dialog's loop runs. Sent on
    // one connection, they arrive in order, so both digits precede the click.
    XFlush(g_sender);
}

// The part that runs on the virtual display.
void RunOnDisplay()
{
    SetUpLayer();
    ASSERT_TRUE(WinX11_Open(nullptr));
    ASSERT_STREQ(Win_GetBackend()->name, "x11");
    HWND main = MakeMain();
    HWND dialog = Win_CreateDialog(main, Res_FindDialog(200), SettingsProc, 0);
    ASSERT_NE(dialog, 0u);
    RECT r{};
    Win_GetWindowRect(dialog, &r);
    Win_SetWindowPos(dialog, 0, 480, 40, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Win_ShowWindow(dialog, SW_SHOW);
    Win_PumpMessages();
    // Set before the call because Win_MessageBox blocks; the callback runs inside its loop.
    Win_SetTimer(main, 1, 200, GrabAndCompare);
    Win_MessageBox(main, "The model was changed.\nSave it now?", "Model", MB_OKCANCEL);
    EXPECT_EQ(g_differing, 0) << "see " << g_folder << "/diff.png";
    Win_DestroyWindow(dialog);

    g_sender = XOpenDisplay(nullptr);
    ASSERT_NE(g_sender, nullptr);
    Win_SetTimer(main, 2, 200, TypeAndClick);
    EXPECT_EQ(Win_DialogBoxId(main, 200, SettingsProc, 0), ID_APPLY);
    EXPECT_EQ(g_value, "42");
    XCloseDisplay(g_sender);
    WinX11_Close();
    Win_Reset();
    Res_Reset();
}

// Runs in two processes: the parent starts this program again with the variable set, and the child
// takes the first branch. The test name passed to Xvfb_RunSelf must therefore follow any renaming
// of this test.
TEST(X11Screen, ShowsTheNullRenderingAndTakesInput)
{
    if (const char* folder = std::getenv("TARKO_X11_CHILD")) {
        g_folder = folder;
        RunOnDisplay();
        return;
    }
    if (!Xvfb_Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string folder = Xvfb_MakeFolder("tarko_x11");
    ASSERT_FALSE(folder.empty());
    const int status = Xvfb_RunSelf("TARKO_X11_CHILD=" + folder, "-screen 0 1024x768x24 -br",
                                    "X11Screen.ShowsTheNullRenderingAndTakesInput", folder + "/child.txt");
    EXPECT_EQ(status, 0) << ReadFile(folder + "/child.txt");
    // After a failure the folder stays, with the pictures and the child's output.
    if (status == 0) (void)std::system(("rm -rf '" + folder + "'").c_str());
}

// The same keys and click without a display end the dialog the same way.
TEST(X11Screen, SameInputWithoutADisplay)
{
    SetUpLayer();
    HWND main = MakeMain();
    g_value.clear();
    // Queued before the dialog exists; its modal loop takes them from the queue.
    WinNull_InputKeystroke('4', 0);
    WinNull_InputKeystroke('2', 0);
    struct Clicker {
        static void Click(HWND m, UINT, uintptr_t id, uint32_t)
        {
            Win_KillTimer(m, id);
            HWND apply = Win_GetDlgItem(Win_GetActiveWindow(), ID_APPLY);
            // Client coordinates of the button itself; press and release must both fall inside it
            // to make a click.
            WinNull_InputMessage(apply, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
            WinNull_InputMessage(apply, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        }
    };
    Win_SetTimer(main, 2, 1, Clicker::Click);
    EXPECT_EQ(Win_DialogBoxId(main, 200, SettingsProc, 0), ID_APPLY);
    EXPECT_EQ(g_value, "42");
    Win_Reset();
    Res_Reset();
}

}  // namespace
