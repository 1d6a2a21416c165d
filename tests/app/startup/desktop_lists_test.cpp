// Lists on a virtual desktop (Xvfb 1280 x 1024): File, Open in a folder of 30 models shows the
// scroll bar of its file list on the screen; two presses on the bar's down arrow and six notches
// of the wheel bring the 21st file to the list's top, and a click there chooses it: the dialog
// opens that model. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/win_paint.h"
#include "tests/support/dialog_place.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

namespace {

TEST(DesktopLists, FileOpenListScrollsByItsBarAndTheWheelAndAClickOpensTheRowThere)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert"))
        GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("model.mod")), "");
    for (int i = 0; i < 30; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "part%02d.mod", i);
        std::filesystem::copy_file(dir.File("model.mod"), dir.File(name));
    }
    std::filesystem::remove(dir.File("model.mod"));
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    // The dialog is the user's; once it closes, the end of the file ends the run.
    std::ofstream(dir.File("open.prg")) << "{FO}<USER>\n#ECHO(the dialog closed)\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty()) << DesktopReadAll(dir.File("xvfb.txt"));
    const pid_t program = StartTarkoOnDesktop(desk, "-NOSPL -P open.prg");
    const ListPlace list = FileDialogList();
    const int LIST_X = list.x, LIST_Y = list.y, LIST_W = list.w, LIST_H = list.h;
    std::vector<XWindow> windows;
    const XWindow* found = AwaitTopWindow(desk, &windows, "Open");
    ASSERT_NE(found, nullptr) << DesktopReadAll(dir.File("tree.txt"));
    const XWindow dialog = *found;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The bar at the list's right inside its border: its track, arrows and thumb on the screen.
    const int barX = LIST_X + LIST_W - WIN_LIST_FIRST_ROW - WIN_LIST_BAR_WIDTH, barY = LIST_Y + WIN_LIST_FIRST_ROW;
    const int barH = LIST_H - 2 * WIN_LIST_FIRST_ROW;
    // A slow build paints the dialog later than it maps it: the screen is read until the bar is
    // there, for a few seconds at the most.
    long track = 0, face = 0;
    for (int i = 0; i < 40; i++) {
        Screenshot(desk, "open.png");
        track = ColourPixels(desk, "open.png", dialog.x + barX, dialog.y + barY, WIN_LIST_BAR_WIDTH, barH, "#C8C8C8");
        face = ColourPixels(desk, "open.png", dialog.x + barX, dialog.y + barY, WIN_LIST_BAR_WIDTH, barH, "#D4D0C8");
        if (track > 10 * WIN_LIST_BAR_WIDTH && face > 20 * WIN_LIST_BAR_WIDTH) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_GT(track, 10 * WIN_LIST_BAR_WIDTH);
    EXPECT_GT(face, 20 * WIN_LIST_BAR_WIDTH);

    Display* d = XOpenDisplay(desk.display.c_str());
    ASSERT_NE(d, nullptr);
    const int barMiddle = barX + WIN_LIST_BAR_WIDTH / 2;
    for (int i = 0; i < 2; i++) SendClick(d, dialog.id, barMiddle, barY + barH - WIN_LIST_BAR_WIDTH / 2);
    for (int i = 0; i < 6; i++) SendWheel(d, dialog.id, LIST_X + 30, LIST_Y + 30, false);
    // The first row shown is then part20.mod; a click selects it. The program answers the events
    // in order, so once the first row shows the selection's colour every scroll went before it;
    // a loaded machine takes its time, and the screen is read until then.
    SendClick(d, dialog.id, LIST_X + 30, LIST_Y + WIN_LIST_FIRST_ROW + 5);
    XFlush(d);
    long selected = 0;
    for (int i = 0; i < 80 && selected < 20; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Screenshot(desk, "chosen.png");
        selected = ColourPixels(desk, "chosen.png", dialog.x + LIST_X + WIN_LIST_FIRST_ROW,
                                dialog.y + LIST_Y + WIN_LIST_FIRST_ROW, 40, 8, "#0A246A");
    }
    EXPECT_GE(selected, 20) << "the first row shows no selection";
    // Return opens it.
    SendKey(d, dialog.id, XK_Return, 0, true);
    SendKey(d, dialog.id, XK_Return, 0, false);
    XFlush(d);
    const XWindow* main = AwaitTopWindow(desk, &windows, "part20 - TARKO");
    EXPECT_NE(main, nullptr) << DesktopReadAll(dir.File("tree.txt")) << DesktopReadAll(dir.File("out.txt"))
                             << DesktopReadAll(dir.File("err.txt"));
    // The opened model starts a session of its own; the desktop's close request ends it.
    if (main != nullptr) RequestClose(d, main->id);
    XCloseDisplay(d);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << DesktopReadAll(dir.File("out.txt")) << DesktopReadAll(dir.File("err.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 0) << DesktopReadAll(dir.File("err.txt"));
}

}  // namespace
