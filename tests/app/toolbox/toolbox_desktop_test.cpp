// The toolbox on a virtual desktop (Xvfb 1280 x 1024), measured on the screen: it opens with its
// caption below the toolbar, which shows the same pixels with it open as before, and the views
// lie beside it. Skipped without Xvfb.
#include <gtest/gtest.h>

#include "tests/app/toolbox/toolbox_library.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

namespace {

TEST(ToolboxDesktop, OpensBelowTheToolbarWithTheViewsBesideIt)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("compare"))
        GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    TempFolder dir;
    ASSERT_TRUE(WritePointToolbox(dir));
    // Tools, Toolbox a while after the start, then time to look at it.
    std::ofstream(dir.File("box.prg")) << "#DELAY(2500)\n{~1108}\n#DELAY(3000)\n#ECHO(looked)\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    const pid_t program = StartTarkoOnDesktop(desk, "-NOSPL -P box.prg");
    for (int i = 0; i < 300 && DesktopReadAll(dir.File("out.txt")).find("Ready.") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::vector<XWindow> windows = TopWindows(desk);
    ASSERT_EQ(Named(windows, "Main Page"), nullptr) << "the toolbox opened too soon";
    Screenshot(desk, "before.png");
    const XWindow* box = nullptr;
    for (int i = 0; i < 100 && box == nullptr; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = TopWindows(desk);
        box = Named(windows, "Main Page");
    }
    ASSERT_NE(box, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    // The toolbox is painted a while after it is mapped, later in a slow build: the screen is read
    // until it shows there (the program keeps it open for three seconds). The dialog is made where
    // its resource puts it and moved below the toolbar before it is shown, and xwininfo lists
    // windows not yet shown: its place is read again each time.
    for (int i = 0; i < 10; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Screenshot(desk, "after.png");
        windows = TopWindows(desk);
        box = Named(windows, "Main Page");
        if (box == nullptr) break;
        if (DifferingPixels(desk, "before.png", "after.png", box->x, box->y, box->w, box->h) > box->w * box->h / 2)
            break;
    }
    ASSERT_NE(box, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    const XWindow* main = Named(windows, " - TARKO");
    ASSERT_NE(main, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    // The 33-pixel toolbar under the menu bar (the main window's 2-pixel border, caption and menu
    // bar of 18 each): unchanged, its first buttons all still there, and the toolbox below it.
    const int band = main->y + 2 + 18 + 18, toolbar = 33;
    EXPECT_GE(box->y, band + toolbar) << DesktopReadAll(dir.File("tree.txt"));
    EXPECT_LT(DifferingPixels(desk, "before.png", "after.png", main->x + 2, band, 400, toolbar), 10);
    // The toolbox itself is on the screen where xwininfo puts it.
    EXPECT_GT(DifferingPixels(desk, "before.png", "after.png", box->x, box->y, box->w, box->h), box->w * box->h / 2);
    int views = 0;
    for (const XWindow& v : windows) {
        if (v.name.find(" View") == std::string::npos) continue;
        views++;
        const bool overlaps = v.x < box->x + box->w && v.x + v.w > box->x && v.y < box->y + box->h && v.y + v.h > box->y;
        EXPECT_FALSE(overlaps) << v.name << "\n" << DesktopReadAll(dir.File("tree.txt"));
    }
    EXPECT_GT(views, 0);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << DesktopReadAll(dir.File("err.txt"));
}

}  // namespace
