// The toolbars of the started shell: what a press posts, how the command toolbar's pages switch,
// and the room the bars take from the view area.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/command_ids.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "app/commands/cmd_status.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_paint.h"
#include "solids/binding/engine_binding.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

class Toolbars : public ShellTest {
protected:
    void Start(const std::string& ini)
    {
        ASSERT_NO_FATAL_FAILURE(StartShell(ini));
        ASSERT_NE(Toolbar_Window(0), 0u);
        ASSERT_NE(Toolbar_Window(1), 0u);
        Win_PumpMessages();
    }
    // Presses a button with a modifier key held; returns the command message the main window got.
    static MSG Press(int32_t bar, int32_t button, uint32_t vk)
    {
        if (vk != 0) WinNull_InputKey(vk, true, false);
        while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
        EXPECT_TRUE(Toolbar_ClickButton(bar, button));
        MSG found{};
        MSG m{};
        while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.hwnd == App_MainWindow() && m.message == WM_COMMAND) {
                found = m;
                continue;  // not run: the commands need views
            }
            Win_TranslateMessage(&m);
            Win_DispatchMessage(&m);
        }
        if (vk != 0) WinNull_InputKey(vk, false, false);
        while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
        return found;
    }
};

TEST_F(Toolbars, PressesPostTheirCommandsWithModifierAndDirection)
{
    Start("");
    MSG m = Press(0, 1, VK_SHIFT);  // "Pan left"
    EXPECT_EQ(m.wParam, MAKEWPARAM(CMD_TOOLBAR_PAN_LEFT, 1));
    EXPECT_EQ(m.lParam, 0);
    m = Press(0, 1, VK_CONTROL);
    EXPECT_EQ(m.wParam, MAKEWPARAM(CMD_TOOLBAR_PAN_LEFT, 2));
    // "Rotation Direction" posts nothing and turns the rotate buttons to the other direction.
    m = Press(0, 5, 0);
    EXPECT_EQ(m.message, 0u);
    m = Press(0, 6, 0);  // "Rotate X"
    EXPECT_EQ(m.wParam, 2266u);
    EXPECT_EQ(m.lParam, 1);
    Press(0, 5, 0);
    EXPECT_EQ(Press(0, 6, 0).lParam, 0);
    // A snap button disables itself and enables the others.
    EXPECT_EQ(Press(0, 19, 0).wParam, 2272u);
    EXPECT_TRUE(Toolbar_ButtonState(0, 19) & TBS_DISABLED);
    EXPECT_FALSE(Toolbar_ButtonState(0, 18) & TBS_DISABLED);
    // A command toolbar button posts its command.
    EXPECT_EQ(Press(1, 0, 0).wParam, 1003u);  // "Save" on the main page
}

TEST_F(Toolbars, CurvesReopenTheLastCurvePage)
{
    Start("");
    EXPECT_EQ(Toolbar_Page(), TOOLBAR_PAGE_MAIN);
    Press(1, 5, 0);  // "Curves" after start-up: the line page
    EXPECT_EQ(Toolbar_Page(), 612);
    EXPECT_TRUE(Toolbar_ButtonState(1, 2) & TBS_LATCHED);
    Press(1, 5, 0);  // "Switch to Surface Toolbar"
    EXPECT_EQ(Toolbar_Page(), 615);
    EXPECT_EQ(Toolbar_ButtonCommand(1, 7), CMD_GEOMETRY_CURVE_FROM_SURFACE_UPDATE_SURFACES);
    // "Update Surfaces" shows its other image while the switch is on.
    EXPECT_FALSE(Toolbar_ButtonState(1, 7) & TBS_ALTERNATE);
    Kernel_SetUpdateSurfaces(true);
    Toolbar_RefreshSurfacePage();
    EXPECT_TRUE(Toolbar_ButtonState(1, 7) & TBS_ALTERNATE);
    Kernel_SetUpdateSurfaces(false);
    Toolbar_RefreshSurfacePage();
    EXPECT_FALSE(Toolbar_ButtonState(1, 7) & TBS_ALTERNATE);
    Press(1, 0, 0);  // "Main Toolbar"
    EXPECT_EQ(Toolbar_Page(), TOOLBAR_PAGE_MAIN);
    Press(1, 5, 0);
    EXPECT_EQ(Toolbar_Page(), 615);
    // The Sketch dialog shows the last curve page and gives back the page shown before.
    Press(1, 0, 0);
    Press(1, 8, 0);  // "Mesh"
    EXPECT_EQ(Toolbar_Page(), 619);
    Toolbar_SketchMode(true);
    EXPECT_EQ(Toolbar_Page(), 615);
    Toolbar_SketchMode(false);
    EXPECT_EQ(Toolbar_Page(), 619);
}

TEST_F(Toolbars, BothAtTheTopTakeTwoHeightsLessTwo)
{
    Start("PosToolbar=1\nPosCmdbar=1\n");
    ASSERT_EQ(Toolbar_Dock(0), TOOLBAR_DOCK_TOP);
    ASSERT_EQ(Toolbar_Dock(1), TOOLBAR_DOCK_TOP);
    RECT client{};
    Win_GetClientRect(App_MainWindow(), &client);
    RECT area = client;
    Toolbar_ExcludeFromRect(0, &area);
    EXPECT_EQ(area.top, client.top + 2 * Toolbar_Thickness() - 2);
    EXPECT_EQ(area.bottom, client.bottom);
    // The second bar sits below the first, overlapping it by 2 pixels; the status bar stays at
    // the very bottom.
    RECT r0{}, r1{}, bar{};
    Win_GetWindowRect(Toolbar_Window(0), &r0);
    Win_GetWindowRect(Toolbar_Window(1), &r1);
    EXPECT_EQ(r1.top, r0.bottom - 2);
    Win_GetWindowRect(Status_Window(), &bar);
    POINT p{client.right, client.bottom};
    Win_ClientToScreen(App_MainWindow(), &p);
    EXPECT_EQ(bar.bottom, p.y);
    // The work area that dialogs and views are placed in leaves out both bars and the status bar.
    RECT work{};
    App_GetWindowArea(&work, 0, 0);
    EXPECT_EQ(work.top, area.top);
    EXPECT_EQ(work.bottom, client.bottom - (bar.bottom - bar.top));
}

TEST_F(Toolbars, ButtonsShowTheirPicturesInTheButtonColours)
{
    Start("PosToolbar=1\n");
    const HWND bar = Toolbar_Window(0);
    RECT r{};
    Win_GetClientRect(bar, &r);
    HDC dc = Dc_CreateRaster(r.right, r.bottom);
    const WinFrame frame = Win_GetFrame(bar);
    Win_RenderWindow(bar, dc, -frame.left, -frame.top);
    const COLORREF allowed[] = {Win_GetSysColor(COLOR_BTNFACE), Win_GetSysColor(COLOR_BTNSHADOW),
                                Win_GetSysColor(COLOR_BTNHIGHLIGHT), Win_GetSysColor(COLOR_WINDOWFRAME)};
    int32_t others = 0;
    for (int32_t y = 0; y < r.bottom; y++)
        for (int32_t x = 0; x < r.right; x++) {
            const COLORREF c = GetPixel(dc, x, y);
            if (std::find(std::begin(allowed), std::end(allowed), c) == std::end(allowed)) others++;
        }
    EXPECT_EQ(others, 0);
    // The image of a button: 22 by 21 pixels inside it; "Pan left" and "Pan right" differ.
    auto image = [&](int32_t button) {
        std::vector<COLORREF> px;
        const int32_t x0 = Toolbar_ButtonPosition(0, button) + (Toolbar_ButtonWidth() - 25) / 2 + 2, y0 = 4 + 2;
        for (int32_t y = 0; y < 21; y++)
            for (int32_t x = 0; x < 22; x++) px.push_back(GetPixel(dc, x0 + x, y0 + y));
        return px;
    };
    const std::vector<COLORREF> left = image(1), right = image(2);
    EXPECT_GT(std::count(left.begin(), left.end(), Win_GetSysColor(COLOR_WINDOWFRAME)), 20);
    EXPECT_NE(left, right);
    DeleteDC(dc);
}

TEST_F(Toolbars, HoverShowsTheHelpAndThenTheTipBelowATopBar)
{
    Start("PosToolbar=1\nMenuHelp=1\n");
    const HWND bar = Toolbar_Window(0);
    const int32_t x = Toolbar_ButtonPosition(0, 1) + 5, y = 10;  // "Pan left"
    POINT screen{x, y};
    Win_ClientToScreen(bar, &screen);
    Win_SetCursorPos(screen.x, screen.y);
    Win_SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    EXPECT_STREQ(Status_Text(), "Pan left ( 10%,Shift=25%,Ctrl=50%,Alt=100% )");
    const QuickInfoRecord r = Status_QuickInfoRecord();
    EXPECT_TRUE(r.armed);
    EXPECT_EQ(r.type, -1);
    EXPECT_EQ(r.set, 1);
    EXPECT_EQ(r.view, 1);
    EXPECT_EQ(r.id, 5102);
    Status_QuickInfoTimer();
    const HWND tip = Status_QuickInfoWindow();
    ASSERT_TRUE(Win_IsWindowVisible(tip));
    RECT t{}, b{};
    Win_GetWindowRect(tip, &t);
    Win_GetWindowRect(bar, &b);
    EXPECT_EQ(t.top, b.bottom + 1);
    // Leaving the buttons brings the ready text back and hides the tip.
    Win_SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_FALSE(Win_IsWindowVisible(tip));
    // A tip whose button is no longer under the cursor is not shown.
    Win_SendMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Win_SetCursorPos(screen.x + Toolbar_ButtonWidth(), screen.y);
    Status_QuickInfoTimer();
    EXPECT_FALSE(Win_IsWindowVisible(tip));
}

}  // namespace
