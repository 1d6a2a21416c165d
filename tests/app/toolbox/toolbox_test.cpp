// The toolbox: the window a sound library opens (size, buttons, pages and Back) and damaged
// libraries, which give message 10311 and open nothing. The libraries are made by a script.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/command_ids.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/preferences.h"
#include "app/shutdown.h"
#include "app/toolbars.h"
#include "app/toolbox.h"
#include "input/program_file.h"
#include "core/msg/message_output.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_paint.h"
#include "tests/support/shell_fixture.h"
#include "views/view_windows.h"
#include "tests/support/tarko_child.h"

namespace {

class Toolbox : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("ToolboxLib=" + dir.File("toolbox.zub") + "\n")); }
    void Make(const char* variant, int n = 7)
    {
        const std::string cmd = std::string("/usr/bin/python3 ") + TARKO_FIXTURES + "/toolbox/make_toolbox.py '" +
                                dir.File("toolbox.zub") + "' " + variant + " " + std::to_string(n);
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static bool Printed(const char* text)
    {
        for (int32_t n = Msg_LineCount(); n >= 1; n--) {
            char line[MSG_HISTORY_RECORD_SIZE] = {0};
            Msg_ReadHistoryLine(n, line);
            if (std::string(line).find(text) != std::string::npos) return true;
        }
        return false;
    }
    static bool Shown(int32_t id) { return Win_IsWindowVisible(Win_GetDlgItem(Toolbox_Window(), id)); }
};

TEST_F(Toolbox, SevenEntriesMakeThreeRowsAndBackFollowsTheHistory)
{
    Make("good", 7);
    Toolbox_Command();
    HWND box = Toolbox_Window();
    ASSERT_NE(box, 0u);
    RECT r{};
    Win_GetClientRect(box, &r);
    EXPECT_EQ(r.right - r.left, 124);
    EXPECT_EQ(r.bottom - r.top, 3 * 38 + 19);
    char caption[32];
    Win_GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Main Page");
    for (int32_t k = 0; k < 7; k++) EXPECT_TRUE(Shown(TOOLBOX_FIRST_BUTTON + k)) << k;
    for (int32_t k = 7; k < 36; k++) EXPECT_FALSE(Shown(TOOLBOX_FIRST_BUTTON + k)) << k;
    EXPECT_FALSE(Shown(TOOLBOX_BACK_BUTTON));
    RECT back{};
    Win_GetWindowRect(Win_GetDlgItem(box, TOOLBOX_BACK_BUTTON), &back);
    POINT p{back.left, back.top};
    Win_ScreenToClient(box, &p);
    EXPECT_EQ(p.y, 3 * 38);
    // Entry 0 opens page 1, whose only entry leads back to page 0, where the history restarts.
    Win_SendMessage(box, WM_COMMAND, TOOLBOX_FIRST_BUTTON, 0);
    Win_GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Second");
    EXPECT_TRUE(Shown(TOOLBOX_BACK_BUTTON));
    EXPECT_FALSE(Shown(TOOLBOX_FIRST_BUTTON + 1));
    Win_SendMessage(box, WM_COMMAND, TOOLBOX_BACK_BUTTON, 0);
    EXPECT_EQ(Toolbox_Depth(), 0);
    EXPECT_FALSE(Shown(TOOLBOX_BACK_BUTTON));
    Win_SendMessage(box, WM_COMMAND, TOOLBOX_FIRST_BUTTON, 0);
    Win_SendMessage(box, WM_COMMAND, TOOLBOX_FIRST_BUTTON, 0);  // the link to page 0
    EXPECT_EQ(Toolbox_Depth(), 0);
    EXPECT_FALSE(Shown(TOOLBOX_BACK_BUTTON));
    // The same command closes it.
    Toolbox_Command();
    EXPECT_EQ(Toolbox_Window(), 0u);
}

// The toolbox opens at the top-left corner of the work area, below the toolbars and inside the
// main window, and the views are tiled beside it, none under it.
TEST_F(Toolbox, OpensInTheWorkAreaWithTheViewsBesideIt)
{
    Make("good", 7);
    Toolbox_Command();
    HWND box = Toolbox_Window();
    ASSERT_NE(box, 0u);
    RECT boxRect{}, mainClient{};
    Win_GetWindowRect(box, &boxRect);
    Win_GetClientRect(App_MainWindow(), &mainClient);
    POINT origin{0, 0};
    Win_ClientToScreen(App_MainWindow(), &origin);
    EXPECT_GE(boxRect.left, origin.x);
    for (int32_t bar = 0; bar < 2; ++bar) {
        HWND toolbar = Toolbar_Window(bar);
        if (toolbar == 0 || !Win_IsWindowVisible(toolbar)) continue;
        RECT t{};
        Win_GetWindowRect(toolbar, &t);
        const bool beside = t.left >= boxRect.right || t.right <= boxRect.left;  // a bar docked at a side
        if (!beside) EXPECT_GE(boxRect.top, t.bottom) << bar;
    }
    int32_t views = 0;
    for (int32_t slot = 0; slot < VIEW_WINDOW_SLOTS; ++slot) {
        HWND v = View_WindowOfSlot(slot);
        if (v == 0 || !Win_IsWindowVisible(v)) continue;
        RECT r{};
        Win_GetWindowRect(v, &r);
        const bool overlaps = r.left < boxRect.right && r.right > boxRect.left && r.top < boxRect.bottom &&
                              r.bottom > boxRect.top;
        EXPECT_FALSE(overlaps) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        views++;
    }
    EXPECT_GT(views, 0);
}

TEST_F(Toolbox, DamagedLibrariesOpenNothing)
{
    for (const char* variant : {"n0", "n37", "stdpast", "picpast", "bmpsize", "bitsoff", "title", "help", "short"}) {
        Make(variant);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.path.c_str(), 200));
        Toolbox_Command();
        EXPECT_EQ(Toolbox_Window(), 0u) << variant;
        EXPECT_TRUE(Printed("Unable to initialize Toolbox.")) << variant;
        EXPECT_EQ(Toolbox_EntriesPerPage(), 0) << variant;
    }
}

TEST_F(Toolbox, MissingLibraryIsNamed)
{
    // A name found nowhere: not under itself, along PATH or beside the program, which holds the
    // library that ships with it.
    std::snprintf(Pref_Record().ToolboxLib, sizeof Pref_Record().ToolboxLib, "%s", dir.File("nowhere.zub").c_str());
    Toolbox_Command();
    EXPECT_EQ(Toolbox_Window(), 0u);
    EXPECT_TRUE(Printed("Unable to Open or Create Library"));
}

TEST_F(Toolbox, ButtonsDrawTheirPicturesAndTheFrameOfTheirState)
{
    Make("good", 7);
    Toolbox_Command();
    const HWND box = Toolbox_Window();
    ASSERT_NE(box, 0u);
    RECT client{};
    Win_GetClientRect(box, &client);
    HDC dc = Dc_CreateRaster(client.right, client.bottom);
    const WinFrame frame = Win_GetFrame(box);
    Win_RenderWindow(box, dc, -frame.left, -frame.top);  // client origin at (0, 0)
    // Entry 0: the library's 16 by 16 picture centred in the 41 by 38 button.
    const COLORREF picture = RGB(40, 40, 200);
    EXPECT_EQ(GetPixel(dc, 20, 19), picture);
    EXPECT_EQ(GetPixel(dc, (41 - 16) / 2, (38 - 16) / 2), picture);
    EXPECT_NE(GetPixel(dc, (41 - 16) / 2 - 1, (38 - 16) / 2), picture);
    // Entry 0 has the focus, and the library has no standard bitmap for a focused entry: no
    // frame; entry 1 is drawn raised (standard bitmap 0).
    EXPECT_EQ(GetPixel(dc, 0, 0), Win_GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 41, 0), Win_GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 41 + 20, 19), picture);
    // Entry 6 drawn likewise; the hidden entry 7 is not.
    EXPECT_EQ(GetPixel(dc, 20, 2 * 38 + 19), picture);
    EXPECT_NE(GetPixel(dc, 41 + 20, 2 * 38 + 19), picture);
    DeleteDC(dc);
    Toolbox_Command();
}

// Tools/Toolbox through the dispatcher, then a click on the first entry: its text plays as a
// program file, says so, presses "Curves" of the command bar and then button 8 of the page that
// opened ("Coordinates" of the line page, whose Locate dialog finds no input and is cancelled; on
// the main page button 8 would open the mesh page instead), and keeps a log.
TEST_F(Toolbox, AClickedEntryPlaysItsTextAndReplaysToolbarPresses)
{
    Make("play", 7);
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.path.c_str(), 200));
    Win_SendMessage(App_MainWindow(), WM_COMMAND, CMD_TOOLS_TOOLBOX, 0);
    const HWND box = Toolbox_Window();
    ASSERT_NE(box, 0u);
    ASSERT_EQ(Toolbar_Page(), TOOLBAR_PAGE_MAIN);
    const HWND entry = Win_GetDlgItem(box, TOOLBOX_FIRST_BUTTON);
    WinNull_InputMessage(entry, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    WinNull_InputMessage(entry, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
    for (int32_t i = 0; i < 400 && Prg_Playing(); i++) {
        Win_AdvanceClock(Prg_Period());
        Win_PumpMessages();
    }
    EXPECT_FALSE(Prg_Playing());
    EXPECT_TRUE(Printed("entry played"));
    EXPECT_TRUE(Printed("Geometry Curve - Line Coordinates"));
    EXPECT_TRUE(Printed("pressed"));
    EXPECT_EQ(Toolbar_Page(), 612);
    Prg_Stop(true);  // closes the log
    std::ifstream logFile(dir.File("run.log"));
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("entry played"), std::string::npos) << log;
    EXPECT_NE(log.find("Geometry Curve - Line Coordinates"), std::string::npos) << log;
}

}  // namespace
