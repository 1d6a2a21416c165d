// The cursor of the view windows follows the snap mode: each of the four snap commands of the view
// popup gives every view window its mode's cursor (also a view opened afterwards), a wait cursor
// covers it while it is set, and Undo keeps the mode's cursor.
#include <gtest/gtest.h>

#include "app/app_entry.h"
#include "core/command_ids.h"
#include "platform/win/win.h"
#include "tests/support/shell_fixture.h"
#include "views/view_windows.h"

namespace {

class SnapCursor : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    static void Command(int32_t id)
    {
        Win_PostMessage(App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        Win_PumpMessages();
    }
};

TEST_F(SnapCursor, EachSnapModeGivesTheViewsItsCursor)
{
    ASSERT_TRUE(View_NewViews(1, 0, 0, "first"));
    Win_PumpMessages();
    const HWND first = View_WindowOfSlot(0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Win_WindowCursor(first), 501);  // snap to screen at start-up
    const struct {
        int32_t command, cursor;
    } cases[] = {{CMD_POPUP_SNAP_TO_GRID, 503},
                 {CMD_POPUP_SNAP_TO_POINT, 504},
                 {CMD_POPUP_SNAP_TO_NODE, 505},
                 {CMD_POPUP_SNAP_TO_SCREEN, 501},
                 {CMD_POPUP_SNAP_TO_POINT, 504}};
    for (const auto& c : cases) {
        Command(c.command);
        EXPECT_EQ(Win_WindowCursor(first), c.cursor) << "command " << c.command;
    }
    // Other windows keep theirs; a wait cursor covers every window while it is set.
    EXPECT_EQ(Win_WindowCursor(App_MainWindow()), IDC_ARROW);
    const int32_t before = Win_SetCursor(IDC_WAIT);
    EXPECT_EQ(Win_WindowCursor(first), IDC_WAIT);
    Win_SetCursor(before);
    EXPECT_EQ(Win_WindowCursor(first), 504);
    // A view opened now shows the mode's cursor too, and so do both after Undo.
    ASSERT_TRUE(View_NewViews(2, 0, 0, "second"));
    Win_PumpMessages();
    const HWND second = View_WindowOfSlot(0) == first ? View_WindowOfSlot(1) : View_WindowOfSlot(0);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Win_WindowCursor(second), 504);
    Command(CMD_EDIT_UNDO);
    EXPECT_EQ(Win_WindowCursor(first), 504);
    EXPECT_EQ(Win_WindowCursor(second), 504);
}

}  // namespace
