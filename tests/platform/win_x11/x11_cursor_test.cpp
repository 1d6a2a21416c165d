// The cursor the display shows over a window under a virtual X server: the four snap-mode cursors
// of the view windows (resources 501, 503, 504, 505) given as the class cursor each show a shape of
// their own, none of them the arrow of an ordinary window; a wait cursor covers them while it is
// set and the class cursor comes back after it. The shapes are read back from the server (the
// cursor image under the pointer), not from the layer. The X part runs in a child of this program
// under xvfb-run; without xvfb-run or the cursor-image extension it is skipped.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_backend_x11.h"
#include "tests/support/xvfb_child.h"

namespace {

// The part of the extension's cursor image this test reads (the layout of XFixesCursorImage).
struct CursorImage {
    short x, y;
    unsigned short width, height;
    unsigned short xhot, yhot;
    unsigned long cursor_serial;
    unsigned long* pixels;
};
using GetCursorImageFn = CursorImage* (*)(Display*);

std::string CursorReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The cursor picture under the pointer as text (size, hot spot, pixels).
std::string ImageText(Display* d, GetCursorImageFn get)
{
    CursorImage* c = get(d);
    if (c == nullptr) return "";
    std::ostringstream s;
    s << c->width << 'x' << c->height << '@' << c->xhot << ',' << c->yhot << ':';
    for (int i = 0; i < c->width * c->height; i++) s << std::hex << c->pixels[i] << ' ';
    XFree(c);
    return s.str();
}

// Puts the pointer in the middle of the layer's window h and answers the cursor picture there
// once it is no longer `previous` (or what it is after a few seconds): the server changes the
// picture when it has handled the layer's requests.
std::string ImageOver(Display* d, GetCursorImageFn get, HWND h, const std::string& previous)
{
    WinX11_Flush();
    const Window xw = WinX11_WindowOf(h);
    RECT r{};
    Win_GetWindowRect(h, &r);
    XWarpPointer(d, None, xw, 0, 0, 0, 0, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
    XSync(d, False);
    std::string image = ImageText(d, get);
    for (int i = 0; i < 100 && image == previous; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Win_PumpMessages();
        WinX11_Flush();
        image = ImageText(d, get);
    }
    return image;
}

HWND MakeCursorWindow(const char* cls, int32_t cursor, int32_t x)
{
    WinClassInfo c{};
    c.proc = Win_DefWindowProc;
    c.name = cls;
    c.cursor = cursor;
    c.background = COLOR_WINDOW + 1;
    Win_RegisterClass(&c);
    HWND h = Win_CreateWindow(0, cls, cls, WS_POPUP | WS_VISIBLE, x, 100, 200, 150, 0, 0, nullptr);
    Win_ShowWindow(h, SW_SHOW);
    return h;
}

void RunCursorsOnDisplay()
{
    Win_Reset();
    void* lib = dlopen("libXfixes.so.3", RTLD_NOW);
    ASSERT_NE(lib, nullptr) << "checked before the child was started";
    const auto get = reinterpret_cast<GetCursorImageFn>(dlsym(lib, "XFixesGetCursorImage"));
    ASSERT_NE(get, nullptr);
    ASSERT_TRUE(WinX11_Open(nullptr));
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const HWND plain = MakeCursorWindow("X11CursorPlain", IDC_ARROW, 20);
    const HWND view = MakeCursorWindow("X11CursorView", 501, 400);
    Win_PumpMessages();
    const std::string arrow = ImageOver(d, get, plain, "");
    ASSERT_FALSE(arrow.empty());

    std::set<std::string> seen;
    std::string last = arrow, grid;
    for (int32_t cursor : {501, 503, 504, 505}) {
        Win_SetClassLong(view, GCL_HCURSOR, cursor);
        last = ImageOver(d, get, view, last);
        EXPECT_NE(last, arrow) << "cursor " << cursor << " shows the arrow";
        EXPECT_TRUE(seen.insert(last).second) << "cursor " << cursor << " looks like another snap mode's";
        if (cursor == 503) grid = last;
    }
    // A wait cursor covers the window; the snap mode's comes back after it.
    Win_SetClassLong(view, GCL_HCURSOR, 503);
    const std::string before = ImageOver(d, get, view, last);
    EXPECT_EQ(before, grid);
    const int32_t old = Win_SetCursor(IDC_WAIT);
    const std::string waiting = ImageOver(d, get, view, before);
    EXPECT_NE(waiting, before);
    Win_SetCursor(old);
    EXPECT_EQ(ImageOver(d, get, view, waiting), grid);

    XCloseDisplay(d);
    WinX11_Close();
    Win_Reset();
    dlclose(lib);
}

TEST(X11Cursor, SnapModeCursorsShowShapesOfTheirOwn)
{
    if (const char* folder = std::getenv("TARKO_X11_CURSOR_CHILD")) {
        RunCursorsOnDisplay();
        (void)folder;
        return;
    }
    if (!Xvfb_Available()) GTEST_SKIP() << "xvfb-run is not installed";
    void* lib = dlopen("libXfixes.so.3", RTLD_NOW);
    if (lib == nullptr) GTEST_SKIP() << "the cursor-image extension's library is not installed";
    dlclose(lib);
    const std::string folder = Xvfb_MakeFolder("tarko_x11_cursor");
    ASSERT_FALSE(folder.empty());
    const int status = Xvfb_RunSelf("TARKO_X11_CURSOR_CHILD=" + folder, "-screen 0 1024x768x24 -br",
                                    "X11Cursor.SnapModeCursorsShowShapesOfTheirOwn", folder + "/child.txt");
    EXPECT_EQ(status, 0) << CursorReadFile(folder + "/child.txt");
    if (status == 0) (void)std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
