// The toolbox: the window a sound library opens (size, buttons, pages and Back) and damaged
// libraries, which give message 10311 and open nothing. The libraries are made by a script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "app/toolbox.h"
#include "core/msg/message_output.h"
#include "platform/win/win.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

class Toolbox : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartShell("ToolboxLib=" + dir.File("toolbox.zub") + "\n"));
    }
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
    Toolbox_Command();
    EXPECT_EQ(Toolbox_Window(), 0u);
    EXPECT_TRUE(Printed("Unable to Open or Create Library"));
}

}  // namespace
