// The program on a virtual desktop (Xvfb 1280 x 1024, no TARKO_HEADLESS): a program file given on
// the command line ends the run as it does without a display; the main window, its menu bar and
// its views lie on the screen; Alt+F sent to the main window shows the File menu and the close
// button of the desktop ends the run; a view drawn through OpenGL shows the view axes as the GDI
// view does; a DXF drawing named on the command line comes in fitted to the views. Skipped
// without Xvfb.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/saved_view.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

namespace {

TEST(DesktopRun, ProgramFileEndsMenusOpenWindowsOnScreen)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("compare"))
        GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";

    // A program file ends the run with status 0 well within its delay plus 5 s.
    std::ofstream(dir.File("w.prg")) << "#DELAY(4000)\n#EXIT()\n";
    const auto start = std::chrono::steady_clock::now();
    const int played = std::system(("cd '" + dir.path + "' && " + desk.Env() + "timeout -s KILL 30 '" + tarko +
                                    "' -NOSPL -P w.prg new.mod >play_out.txt 2>play_err.txt")
                                       .c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(played));
    EXPECT_EQ(WEXITSTATUS(played), 0) << DesktopReadAll(dir.File("play_err.txt"));
    EXPECT_LT(seconds, 9.0);
    EXPECT_EQ(DesktopReadAll(dir.File("play_err.txt")).find("unrecoverable"), std::string::npos);
    // So does a BASIC script given as the program file, once it has run.
    std::ofstream(dir.File("s.bas")) << "Sub Main\n  Print \"script ran\"\nEnd Sub\n";
    const int scripted = std::system(("cd '" + dir.path + "' && " + desk.Env() + "timeout -s KILL 30 '" + tarko +
                                      "' -NOSPL -P s.bas new2.mod >bas_out.txt 2>bas_err.txt")
                                         .c_str());
    ASSERT_TRUE(WIFEXITED(scripted));
    EXPECT_EQ(WEXITSTATUS(scripted), 0) << DesktopReadAll(dir.File("bas_err.txt"));
    EXPECT_NE(DesktopReadAll(dir.File("bas_out.txt")).find("script ran"), std::string::npos);

    // The program left to the user: its windows on the screen.
    const pid_t program = fork();
    if (program == 0) {
        const std::string cmd = "cd '" + dir.path + "' && " + desk.Env() + "exec timeout -s KILL 60 '" + tarko +
                                "' -NOSPL >out.txt 2>err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    for (int i = 0; i < 300 && DesktopReadAll(dir.File("out.txt")).find("Ready.") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::vector<XWindow> windows = TopWindows(desk);
    const XWindow* main = Named(windows, " - TARKO");
    const XWindow* view = Named(windows, "Default XY View");
    ASSERT_NE(main, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    ASSERT_NE(view, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    EXPECT_TRUE(OnScreen(*main)) << DesktopReadAll(dir.File("tree.txt"));
    for (const XWindow& w : windows)
        if (w.w > 1 && w.h > 1) EXPECT_TRUE(OnScreen(w)) << w.name << "\n" << DesktopReadAll(dir.File("tree.txt"));
    // The caption (18) and the menu bar (18) inside the main window's 2-pixel border, the
    // 33-pixel toolbar under them, and the view below the toolbar.
    EXPECT_GE(view->y, main->y + 2 + 18 + 18 + 33) << DesktopReadAll(dir.File("tree.txt"));

    // Alt+F opens the File menu: a window under the menu bar's first item, painted on the screen.
    Screenshot(desk, "before.png");
    Display* d = XOpenDisplay(desk.display.c_str());
    ASSERT_NE(d, nullptr);
    SendKey(d, main->id, XK_Alt_L, 0, true);
    SendKey(d, main->id, XK_f, Mod1Mask, true);
    SendKey(d, main->id, XK_f, Mod1Mask, false);
    SendKey(d, main->id, XK_Alt_L, Mod1Mask, false);
    XFlush(d);
    TopWindowCountOnce(desk, windows.size() + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Screenshot(desk, "after.png");
    const std::vector<XWindow> opened = TopWindows(desk);
    EXPECT_GT(opened.size(), windows.size()) << DesktopReadAll(dir.File("tree.txt"));
    // Under the menu bar at the left: the File menu's items over the toolbar and the view.
    EXPECT_GT(DifferingPixels(desk, "before.png", "after.png", main->x + 2, main->y + 38, 160, 200), 2000);
    EXPECT_LT(DifferingPixels(desk, "before.png", "after.png", 600, 400, 400, 400), 10);

    // Escape closes it; the desktop's close request ends the run with status 0.
    SendKey(d, main->id, XK_Escape, 0, true);
    SendKey(d, main->id, XK_Escape, 0, false);
    XFlush(d);
    EXPECT_EQ(TopWindowCountOnce(desk, windows.size()), windows.size());

    // Alt pressed and released alone opens the first menu too, and closes it again.
    for (size_t open : {windows.size() + 1, windows.size()}) {
        SendKey(d, main->id, XK_Alt_L, 0, true);
        SendKey(d, main->id, XK_Alt_L, Mod1Mask, false);
        XFlush(d);
        EXPECT_EQ(TopWindowCountOnce(desk, open), open);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(TopWindowCountOnce(desk, windows.size()), windows.size());

    // A click on the menu bar's first item opens the same menu; a click on the view closes it.
    SendClick(d, main->id, 2 + 10, 2 + 18 + 9);
    XFlush(d);
    EXPECT_EQ(TopWindowCountOnce(desk, windows.size() + 1), windows.size() + 1);
    SendClick(d, view->id, 600, 400);
    XFlush(d);
    EXPECT_EQ(TopWindowCountOnce(desk, windows.size()), windows.size());
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = main->id;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, main->id, False, NoEventMask, &close);
    XFlush(d);
    XCloseDisplay(d);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << DesktopReadAll(dir.File("err.txt"));

    // -SR 0 places the whole window, caption and menu bar included, at the work area's top left
    // (last on the line: -SR takes the next four words, whatever they hold).
    std::ofstream(dir.File("placed.prg")) << "#DELAY(3000)\n<Esc>\n#EXIT()\n";
    const pid_t placed = fork();
    if (placed == 0) {
        const std::string cmd = "cd '" + dir.path + "' && " + desk.Env() + "exec timeout -s KILL 60 '" + tarko +
                                "' -NOSPL -P placed.prg -SR 0 >placed_out.txt 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    for (int i = 0; i < 300 && DesktopReadAll(dir.File("placed_out.txt")).find("Ready.") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::vector<XWindow> placedWindows = TopWindows(desk);
    const XWindow* placedMain = Named(placedWindows, " - TARKO");
    ASSERT_NE(placedMain, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    EXPECT_EQ(placedMain->x, 0);
    EXPECT_EQ(placedMain->y, 0);
    EXPECT_EQ(placedMain->w, SCREEN_W);
    EXPECT_EQ(placedMain->h, SCREEN_H);
    waitpid(placed, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DesktopReadAll(dir.File("placed_out.txt"));
}

// A program file on the command line plays in view: the main window and the messages window are
// shown while it waits in #DELAY, the messages window shows the line #ECHO printed, the line after
// the delay comes only after it, and the end of the file ends the run.
TEST(DesktopRun, ProgramFilePlaysInViewWithItsMessages)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert"))
        GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    std::ofstream(dir.File("wait.prg")) << "#ECHO(xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx)\n#DELAY(3000)\n#ECHO(after the wait)\n";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const std::string cmd = "cd '" + dir.path + "' && " + desk.Env() + "exec timeout -s KILL 60 '" + tarko +
                                "' -NOSPL -P wait.prg >out.txt 2>err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    for (int i = 0; i < 300 && DesktopReadAll(dir.File("out.txt")).find("xxxxxxxx") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot(desk, "waiting.png");
    const std::vector<XWindow> windows = TopWindows(desk);
    const XWindow* main = Named(windows, " - TARKO");
    const XWindow* list = Named(windows, "Messages and Lists");
    const bool mainShown = main != nullptr && Viewable(desk, main->id);
    const bool listShown = list != nullptr && Viewable(desk, list->id);
    const bool waited = DesktopReadAll(dir.File("out.txt")).find("after the wait") == std::string::npos;
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << DesktopReadAll(dir.File("err.txt"));
    EXPECT_TRUE(waited) << DesktopReadAll(dir.File("out.txt"));
    EXPECT_NE(DesktopReadAll(dir.File("out.txt")).find("after the wait"), std::string::npos);
    EXPECT_GE(seconds, 3.0);
    EXPECT_LT(seconds, 30.0);

    ASSERT_NE(main, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    ASSERT_NE(list, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(OnScreen(*list)) << DesktopReadAll(dir.File("tree.txt"));
    // The lines in the text colour (black by default) on the window's background.
    EXPECT_GT(ColourPixels(desk, "waiting.png", list->x, list->y, list->w, list->h, "#000000"), 100)
        << DesktopReadAll(dir.File("tree.txt"));
}

// The queue client's and server's windows lie inside the screen with their caption and menu bar,
// as every framed window does when it is shown on a display.
TEST(DesktopRun, QueueWindowsLieOnTheScreenWithTheirFrames)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    const std::string bin = std::string(TARKO_BINARY_DIR) + "/queue/";
    if (access((bin + "welkclient").c_str(), X_OK) != 0 || access((bin + "welkserver").c_str(), X_OK) != 0)
        GTEST_SKIP() << "welkclient or welkserver is not built";
    TempFolder dir;
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    for (const char* program : {"welkclient", "welkserver"}) {
        SCOPED_TRACE(program);
        const pid_t child = fork();
        if (child == 0) {
            const std::string cmd = "cd '" + dir.path + "' && HOME='" + dir.path + "' " + desk.Env() +
                                    "exec timeout -s KILL 30 '" + bin + program + "' >'" + program + ".txt' 2>&1";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(97);
        }
        // The window is mapped first and then moved into the work area: wait until every window
        // of the program lies on the screen, or the time runs out.
        std::vector<XWindow> windows;
        bool placed = false;
        for (int i = 0; i < 100 && !placed; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            windows.clear();
            for (const XWindow& w : TopWindows(desk))
                if (w.name.rfind("Welk ", 0) == 0) windows.push_back(w);
            placed = !windows.empty();
            for (const XWindow& w : windows) placed = placed && OnScreen(w);
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        ASSERT_FALSE(windows.empty()) << DesktopReadAll(dir.File("tree.txt"));
        for (const XWindow& w : windows) EXPECT_TRUE(OnScreen(w)) << w.name << "\n" << DesktopReadAll(dir.File("tree.txt"));
    }
}

// One session on the display that plays program, a screenshot while it waits, and the view axes'
// pixels (teal) in the lower left quarter of the view.
long AxesPixels(const VirtualDesktop& desk, const std::string& program, const std::string& shot)
{
    std::ofstream(desk.folder + "/" + shot + ".prg") << program;
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    const std::string log = desk.folder + "/" + shot + ".txt";
    const pid_t child = fork();
    if (child == 0) {
        // The display's OpenGL driver loses allocations of its own by the program's end, which a
        // sanitizer build's leak check would report as the program's: that run checks no leaks.
        const std::string cmd = "cd '" + desk.folder + "' && " + desk.Env() +
                                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 exec timeout -s KILL 60 '" + tarko +
                                "' -NOSPL -P '" + shot + ".prg' >'" + log + "' 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    for (int i = 0; i < 300 && DesktopReadAll(log).find("Ready.") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Pictures are taken until the axes show or the program ends: a loaded machine may take
    // seconds to draw the view.
    long pixels = -1;
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 40 && pixels <= 50 && !ended; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ended = waitpid(child, &status, WNOHANG) == child;
        if (ended) break;
        Screenshot(desk, shot + ".png");
        const std::vector<XWindow> windows = TopWindows(desk);
        const XWindow* view = Named(windows, "XY View");
        if (view != nullptr)
            pixels = ColourPixels(desk, shot + ".png", view->x, view->y + view->h / 2, view->w / 2, view->h / 2,
                                  "#008080");
    }
    if (!ended) waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DesktopReadAll(log);
    return pixels;
}

TEST(DesktopRun, RenderedViewShowsTheAxesAsTheGdiViewDoes)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert"))
        GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    // Each waits 6 s with its picture up, then ends; the second turns Render on first.
    const long gdi = AxesPixels(desk, "#DELAY(6000)\n<Esc>\n#EXIT()\n", "gdi");
    const long gl = AxesPixels(desk, "{~2239}\n#DELAY(6000)\n<Esc>\n#EXIT()\n", "gl");
    EXPECT_GT(gdi, 50);
    EXPECT_NEAR(static_cast<double>(gl), static_cast<double>(gdi), 0.1 * static_cast<double>(gdi));
}

// A DXF drawing named on the command line (-D) comes in through its options dialog, answered
// here with Enter, before the program file plays; the views are then fitted to the drawing.
TEST(DesktopRun, ADrawingOnTheCommandLineIsAutoscaled)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    // One line far from the origin, where a new model's view is not looking.
    std::ofstream(dir.File("far.dxf")) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1000\n20\n2000\n30\n0\n"
                                          "11\n1010\n21\n2004\n31\n0\n0\nENDSEC\n0\nEOF\n";
    std::ofstream(dir.File("save.prg")) << "{FS}\n#ECHO(saved)\n#EXIT()\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    const pid_t program = fork();
    if (program == 0) {
        const std::string cmd = "cd '" + dir.path + "' && " + desk.Env() + "exec timeout -s KILL 60 '" + tarko +
                                "' -NOSPL -D far.dxf -P save.prg new.mod >out.txt 2>err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    const XWindow* options = nullptr;
    std::vector<XWindow> windows;
    for (int i = 0; i < 300 && options == nullptr; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = TopWindows(desk);
        options = Named(windows, "DXF Read Options");
    }
    ASSERT_NE(options, nullptr) << DesktopReadAll(dir.File("tree.txt")) << DesktopReadAll(dir.File("out.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Display* d = XOpenDisplay(desk.display.c_str());
    ASSERT_NE(d, nullptr);
    SendKey(d, options->id, XK_Return, 0, true);
    SendKey(d, options->id, XK_Return, 0, false);
    XFlush(d);
    XCloseDisplay(d);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << DesktopReadAll(dir.File("err.txt"));
    ASSERT_NE(DesktopReadAll(dir.File("out.txt")).find("saved"), std::string::npos)
        << DesktopReadAll(dir.File("out.txt"));
    ViewRecord v;
    double box[6];
    ASSERT_TRUE(SavedView_ReadFront(dir.File("new.mod"), &v, box));
    const double centre[3] = {1005, 2002, 0};
    EXPECT_DOUBLE_EQ(v.scale, 1.0);
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(v.center[k], centre[k], 1e-9) << k;
}

}  // namespace
