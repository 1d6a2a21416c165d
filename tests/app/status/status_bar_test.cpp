// The status bar of the started shell: where it sits, how the progress meter is drawn on it, and
// what clicks on its fields do (stepping the active set, posting the field's command).
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/command_ids.h"
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/commands/cmd_status.h"
#include "app/shutdown.h"
#include "app/status_bar.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_paint.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Each test runs against a freshly started shell and reaches the bar from outside: clicks go in as
// queued input, menu choices as WM_COMMAND messages sent straight to its window. Results are read
// back from the active IDs in the database header, the messages waiting for the main window, the
// message history or the bar's own pixels. Queued input has no effect until messages are pumped,
// so the click helper drains the queue before a test looks at the outcome.
class StatusBar : public ShellTest {
protected:
    void SetUp() override
    {
        // The wrapper is needed because a fatal assertion inside StartShell returns just from
        // StartShell; without it the set-up would carry on with no shell. TrackPick=0 is what the
        // quick info test relies on.
        ASSERT_NO_FATAL_FAILURE(StartShell("ShowStatusBar=1\nTrackPick=0\n"));
        ASSERT_NE(Status_Window(), 0u);
        Win_PumpMessages();
    }
    // Pixels of the bar's raster in row y whose colour is c.
    static int32_t CountInRow(int32_t y, COLORREF c)
    {
        int32_t w = 0, h = 0;
        // The raster is a row-by-row array w pixels wide, so row y starts at y * w. The row is not
        // range-checked: y must lie inside the bar. The mask drops the top byte of the colour
        // before comparing.
        const uint32_t* px = Dc_Pixels(Win_GetDC(Status_Window()), &w, &h);
        int32_t n = 0;
        for (int32_t x = 0; x < w; x++)
            if (px[y * w + x] == (c & 0xFFFFFF)) n++;
        return n;
    }
    static LPARAM FieldPoint(int32_t field)
    {
        int32_t l = 0, r = 0;
        Status_FieldEdges(field, &l, &r);
        // The bar is 4 pixels taller than a field, 2 of them above it, so this is the middle of
        // the field both ways.
        return MAKELPARAM((l + r) / 2, 2 + Status_FieldHeight() / 2);
    }
    static void ClickWith(uint32_t vk, int32_t field)
    {
        // The modifier is queued before the button press and released after it, so the press
        // arrives while the key is down. A vk of 0 means a plain click.
        if (vk != 0) WinNull_InputKey(vk, true, false);
        WinNull_InputMessage(Status_Window(), WM_LBUTTONDOWN, 0, FieldPoint(field));
        if (vk != 0) WinNull_InputKey(vk, false, false);
        Win_PumpMessages();
        while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
    }
};

TEST_F(StatusBar, SitsAtTheBottomOfTheClientArea)
{
    RECT client{}, bar{};
    Win_GetClientRect(App_MainWindow(), &client);
    Win_GetWindowRect(Status_Window(), &bar);
    POINT p{bar.left, bar.top};
    // Window rectangles are in screen coordinates, so the corner is converted before it is
    // compared with the client area.
    Win_ScreenToClient(App_MainWindow(), &p);
    EXPECT_EQ(Status_BarHeight(), Status_FieldHeight() + 4);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y + Status_BarHeight(), client.bottom);
    EXPECT_EQ(bar.right - bar.left, client.right - client.left);
    // A resize keeps it there; the work area of other windows loses its height.
    Win_MoveWindow(App_MainWindow(), 0, 0, 640, 480, true);
    Win_PumpMessages();
    Win_GetClientRect(App_MainWindow(), &client);
    Win_GetWindowRect(Status_Window(), &bar);
    p = POINT{bar.left, bar.top};
    Win_ScreenToClient(App_MainWindow(), &p);
    EXPECT_EQ(p.y + Status_BarHeight(), client.bottom);
    RECT area = client;
    Status_ExcludeFromRect(App_MainWindow(), &area);
    EXPECT_EQ(area.bottom, client.bottom - Status_BarHeight());
    // The area has already lost the bar's height once; a second subtraction here would show up in
    // the next check.
    Status_ExcludeFromRect(Status_Window(), &area);  // not from the bar itself
    EXPECT_EQ(area.bottom, client.bottom - Status_BarHeight());
}

TEST_F(StatusBar, ProgressMeterDrawsInStepsAndFinishesFull)
{
    const COLORREF barColour = Win_GetSysColor(COLOR_ACTIVECAPTION);
    const int32_t row = 5;
    int32_t left5 = 0;
    Status_FieldEdges(5, &left5, nullptr);
    const int32_t inner = left5 - STATUS_RIGHT_MARGIN - STATUS_METER_LEFT - 1;
    // With at least 51 pixels, 6 percent is 51 * 0.06 = 3.06, so the partial meter below has some
    // 3 pixels to count and cannot be mistaken for an empty one.
    ASSERT_GT(inner, 50);
    // A total of 100 makes the counts below percentages. At 3 nothing is drawn yet, at 6 the meter
    // has moved, and -1 fills it to the full inner width.
    Status_ShowProgress(true, 100);
    Status_UpdateProgress(3);
    EXPECT_EQ(CountInRow(row, barColour), 0);
    Status_UpdateProgress(6);
    EXPECT_EQ(CountInRow(row, barColour), Vec_Round(inner * 0.06));
    Status_UpdateProgress(-1);
    EXPECT_EQ(CountInRow(row, barColour), inner);
    // A repaint while the meter runs shows the meter, not the status text.
    Status_Repaint(Status_Window());
    Win_PumpMessages();
    EXPECT_EQ(CountInRow(row, barColour), inner);
    Status_ShowProgress(false, 0);
    Win_PumpMessages();
    EXPECT_EQ(CountInRow(row, barColour), 0);
}

TEST_F(StatusBar, ShiftAndCtrlClicksStepTheActiveLoadSet)
{
    std::vector<char> rec(4096, 0);
    // The gaps in the IDs show that a step goes to the next existing set, not to the ID plus one:
    // Shift leads from 5 to 9, Ctrl from 9 back to 5.
    for (int32_t id : {1, 5, 9}) {
        int32_t i = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_LOAD_SET, i, rec.data(), 0));
    }
    Db_Header()->activeId[DBT_LOAD_SET] = 5;
    ClickWith(VK_SHIFT, 4);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 9);
    ClickWith(VK_SHIFT, 4);  // no set after 9
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 9);
    ClickWith(VK_CONTROL, 4);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 5);
}

TEST_F(StatusBar, PlainClicksPostTheFieldCommands)
{
    struct Case {
        int32_t field;
        uint32_t vk;
        // The whole wParam is compared. The Alt click on field 2 carries 3 in the high word next
        // to the command; the plain clicks leave the high word zero.
        WPARAM posted;
    } cases[] = {
        {5, 0, 2254},
        {4, 0, 2255},
        {1, 0, 2258},
        {2, VK_MENU, MAKEWPARAM(CMD_TOOLBAR_ACTIVATE_A_GROUP, 3)},
    };
    for (const Case& c : cases) {
        if (c.vk != 0) WinNull_InputKey(c.vk, true, false);
        WinNull_InputMessage(Status_Window(), WM_LBUTTONDOWN, 0, FieldPoint(c.field));
        // Deliver the input and the click, then look at what waits for the main window.
        bool seen = false;
        // Input may need more than one wait to arrive, so up to four rounds are tried; the limit
        // lets a missing command fail the check instead of looping on.
        for (int32_t i = 0; i < 4 && !seen; i++) {
            Win_WaitMessage();
            MSG m{};
            while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                // The expected command is taken off the queue and not dispatched, so it never
                // runs. Other messages are dispatched, since the bar has to handle the click
                // before it can post anything.
                if (m.hwnd == App_MainWindow() && m.message == WM_COMMAND && m.wParam == c.posted) {
                    seen = true;
                    break;
                }
                Win_DispatchMessage(&m);
            }
        }
        EXPECT_TRUE(seen) << "field " << c.field;
        // The key stays down until the search is over, because the bar must see it while handling
        // the click. The release is then delivered so that the next case starts without it.
        if (c.vk != 0) {
            WinNull_InputKey(c.vk, false, false);
            Win_WaitMessage();
            Win_PumpMessages();
        }
    }
}

TEST_F(StatusBar, QuickInfoFieldNeedsTrackPicking)
{
    // Starting from a node type gives the check for 0 after the click something to clear.
    Status_SetQuickInfoType(DBT_NODE);
    ClickWith(0, 0);
    EXPECT_EQ(Status_QuickInfoType(), 0);
    bool found = false;
    // History lines count from 1, and the search runs from the last one back. A substring match
    // ignores whatever else the line holds.
    for (int32_t n = Msg_LineCount(); n >= 1 && !found; n--) {
        char line[MSG_HISTORY_RECORD_SIZE] = {0};
        Msg_ReadHistoryLine(n, line);
        found = std::string(line).find("Track Mouse Picking Preference must be on") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

TEST_F(StatusBar, FieldMenuCommandsChooseTheKthSetAndTheQuickInfoType)
{
    std::vector<char> rec(4096, 0);
    for (int32_t id = 1; id <= 12; id++) {
        // Load set IDs are ten times their position, so a menu position taken for an ID would be
        // noticed: 2703 is item 3 and gives 30, 2710 is item 10 and gives 100. Properties use IDs
        // 1 to 12, and 2742 picks the second.
        int32_t i = id * 10;
        ASSERT_TRUE(Db_WriteBytes(DBT_LOAD_SET, i, rec.data(), 0));
        i = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_PROPERTY, i, rec.data(), 0));
    }
    // The third item of the load-set menu is the third load set in ID order.
    Win_SendMessage(Status_Window(), WM_COMMAND, 2703, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 30);
    Win_SendMessage(Status_Window(), WM_COMMAND, 2710, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 100);
    Win_SendMessage(Status_Window(), WM_COMMAND, 2742, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_PROPERTY], 2);
    // No group exists: the active group stays as it was.
    Db_Header()->activeId[DBT_GROUP] = 0;
    Win_SendMessage(Status_Window(), WM_COMMAND, 2721, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_GROUP], 0);
    struct Case {
        int32_t command, type;
    };
    // The case that expects 0 comes last, after a non-zero type, so it proves that 2775 clears the
    // type.
    for (const Case c : {Case{2776, DBT_CSYS}, Case{2778, DBT_CURVE}, Case{2781, DBT_SOLID}, Case{2784, DBT_ELEMENT},
                         Case{2786, DBT_PROPERTY}, Case{2788, DBT_CONSTRAINT_SET}, Case{2775, 0}}) {
        Win_SendMessage(Status_Window(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);
        EXPECT_EQ(Status_QuickInfoType(), c.type) << c.command;
    }
    // Every other command goes on to the main window.
    MSG m{};
    // Commands left over from the steps above are removed first, so the one found below must come
    // from the message sent next.
    while (Win_PeekMessage(&m, App_MainWindow(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    Win_SendMessage(Status_Window(), WM_COMMAND, CMD_TOOLBAR_ACTIVATE_A_LOAD_SET, 0);
    ASSERT_TRUE(Win_PeekMessage(&m, App_MainWindow(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // This is the same command that a plain click on field 4 posts.
    EXPECT_EQ(LOWORD(m.wParam), 2255);
}

TEST_F(StatusBar, RightClickOnAFieldTracksItsMenuWithoutChangingAnything)
{
    Db_Header()->activeId[DBT_LOAD_SET] = 0;
    WinNull_InputMessage(Status_Window(), WM_RBUTTONDOWN, 0, FieldPoint(4));
    // The right click is handled inside this pumping, so the test also fails to finish if tracking
    // the menu never returns.
    Win_PumpMessages();
    while (WinNull_PendingInput() > 0) Win_WaitMessage(), Win_PumpMessages();
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 0);
}

}  // namespace
