// The pointer as a user works it, through the X server's own input (XTest): a click on a radio
// button inside a group box reaches the button, two quick presses are one double-click and two
// slow ones are not; and a list row's text after a tab is drawn at the list's tab stop. The X part
// runs in a child of this program under xvfb-run; without xvfb-run it is skipped.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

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
#include "platform/win/win_paint.h"
#include "tests/support/text_file.h"
#include "tests/support/xvfb_child.h"

namespace {

constexpr int32_t POINTER_ID_GREEN = 205, POINTER_ID_GROUP = 202;

int g_pointerDoubleClicks = 0;
int g_pointerPresses = 0;

intptr_t PointerCountingProc(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_LBUTTONDBLCLK) g_pointerDoubleClicks++;
    if (msg == WM_LBUTTONDOWN) g_pointerPresses++;
    return FALSE;
}

// Pumps the layer's messages until done() holds or about tenths / 10 seconds pass.
template <typename F>
bool PointerPumpUntil(F done, int tenths = 20)
{
    for (int i = 0; i < tenths * 10; i++) {
        Win_GetBackend()->WaitInput(10);  // the X events that came, as messages
        Win_PumpMessages();
        if (done()) return true;
    }
    return done();
}

// The root-window point of client point (x, y) of dialog dlg.
POINT PointerRootPoint(Display* d, HWND dlg, int32_t x, int32_t y)
{
    RECT dr{};
    Win_GetWindowRect(dlg, &dr);
    const WinFrame f = Win_GetFrame(dlg);
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(d, WinX11_WindowOf(dlg), DefaultRootWindow(d), x + f.left, y + f.top, &rx, &ry, &child);
    return POINT{rx, ry};
}

void PointerPress(Display* d, POINT at, unsigned long delayMs)
{
    XTestFakeMotionEvent(d, -1, at.x, at.y, 0);
    XTestFakeButtonEvent(d, 1, True, delayMs);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
}

void PointerRunOnDisplay()
{
    Win_Reset();
    Res_Reset();
    const std::string rc = ReadTextFile(std::string(TARKO_FIXTURES) + "/res/x11_dialogs.rc");
    char err[256];
    ASSERT_TRUE(Res_LoadScript(rc.c_str(), "x11_dialogs.rc", nullptr, err, sizeof err)) << err;
    ASSERT_TRUE(WinX11_Open(nullptr));
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor)) << "the X server has no XTest";

    HWND dlg = Win_CreateDialog(0, Res_FindDialog(200), PointerCountingProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_ShowWindow(dlg, SW_SHOW);
    WinX11_Flush();
    PointerPumpUntil([] { return false; }, 3);  // shown and painted

    // The radio lies inside the group box's frame: the click is the radio's.
    HWND green = Win_GetDlgItem(dlg, POINTER_ID_GREEN);
    RECT gr{}, dr{};
    Win_GetWindowRect(green, &gr);
    Win_GetWindowRect(dlg, &dr);
    RECT box{};
    Win_GetWindowRect(Win_GetDlgItem(dlg, POINTER_ID_GROUP), &box);
    ASSERT_TRUE(gr.left > box.left && gr.right < box.right && gr.top > box.top && gr.bottom < box.bottom);
    PointerPress(d, PointerRootPoint(d, dlg, (gr.left + gr.right) / 2 - dr.left, (gr.top + gr.bottom) / 2 - dr.top), 0);
    EXPECT_TRUE(PointerPumpUntil([&] { return Win_SendMessage(green, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << "the click inside the group box did not reach the radio button";

    // Two quick presses on the dialog's own client (no control there): one double-click.
    RECT client{};
    Win_GetClientRect(dlg, &client);
    const POINT empty = PointerRootPoint(d, dlg, client.right - 8, client.bottom - 8);
    g_pointerPresses = g_pointerDoubleClicks = 0;
    PointerPress(d, empty, 300);  // apart from the radio's press in time
    PointerPress(d, empty, 50);
    EXPECT_TRUE(PointerPumpUntil([] { return g_pointerPresses + g_pointerDoubleClicks >= 2; }));
    EXPECT_EQ(g_pointerPresses, 1);
    EXPECT_EQ(g_pointerDoubleClicks, 1);

    // Two presses further apart than the double-click time: two single presses.
    g_pointerPresses = g_pointerDoubleClicks = 0;
    PointerPress(d, empty, 700);
    PointerPress(d, empty, 700);
    EXPECT_TRUE(PointerPumpUntil([] { return g_pointerPresses + g_pointerDoubleClicks >= 2; }));
    EXPECT_EQ(g_pointerPresses, 2);
    EXPECT_EQ(g_pointerDoubleClicks, 0);

    Win_DestroyWindow(dlg);
    XCloseDisplay(d);
    WinX11_Close();
    Win_Reset();
    Res_Reset();
}

TEST(X11Pointer, ClicksPassGroupBoxesAndQuickPressesAreADoubleClick)
{
    if (const char* folder = std::getenv("TARKO_X11_CHILD")) {
        (void)folder;
        PointerRunOnDisplay();
        return;
    }
    if (!Xvfb_Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string folder = Xvfb_MakeFolder("tarko_x11_pointer");
    ASSERT_FALSE(folder.empty());
    const int status = Xvfb_RunSelf("TARKO_X11_CHILD=" + folder, "-screen 0 1024x768x24 -br",
                                    "X11Pointer.ClicksPassGroupBoxesAndQuickPressesAreADoubleClick",
                                    folder + "/child.txt");
    EXPECT_EQ(status, 0) << ReadTextFile(folder + "/child.txt");
    if (status == 0) (void)std::system(("rm -rf '" + folder + "'").c_str());
}

// Columns of the raster (x0 .. x1-1) of rows y0 .. y1-1 that hold a dark pixel.
int PointerDarkColumns(const uint32_t* px, int w, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int x = x0; x < x1; x++)
        for (int y = y0; y < y1; y++) {
            const uint32_t p = px[y * w + x];
            if (((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96) {
                n++;
                break;
            }
        }
    return n;
}

// Without a display: a row "+\t12" shows "12" at the list's tab stop, as a selection list shows
// the ID after its mode mark.
TEST(X11Pointer, ListRowsDrawTheirTextAfterATabAtTheTabStop)
{
    Win_Reset();
    WinClassInfo c{};
    c.proc = Win_DefWindowProc;
    c.name = "TabListParent";
    c.background = COLOR_WINDOW + 1;
    Win_RegisterClass(&c);
    HWND parent = Win_CreateWindow(0, "TabListParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, nullptr);
    HWND list = Win_CreateWindow(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 0, 0, 200, 60, parent, 0,
                                 nullptr);
    ASSERT_NE(list, 0u);
    Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("+\t12"));
    const int32_t stop = 40;  // dialog units
    Win_SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    const int32_t at = WIN_LIST_FIRST_ROW + 0, stopPixels = 4 + stop * LOWORD(Win_GetDialogBaseUnits()) / 4;
    HDC dc = Dc_CreateRaster(200, 60);
    Win_RenderWindow(list, dc, 0, 0);
    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    const int rowBottom = at + Win_ListRowHeight();
    EXPECT_GT(PointerDarkColumns(px, w, 3, 14, at, rowBottom), 0) << "the mark before the tab";
    EXPECT_EQ(PointerDarkColumns(px, w, 16, stopPixels - 1, at, rowBottom), 0) << "nothing between the mark and the stop";
    EXPECT_GT(PointerDarkColumns(px, w, stopPixels, stopPixels + 20, at, rowBottom), 2) << "the ID at the stop";
    DeleteDC(dc);
    Win_Reset();
}

}  // namespace
