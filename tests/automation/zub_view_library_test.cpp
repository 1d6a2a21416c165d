// The view library through the program's own library file: a script saves the active view after
// the question, changes it, and loads the saved entry back over it; the library settings.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "automation/api_resolve.h"
#include "app/preferences.h"
#include "automation/basic_script.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "platform/win/win_backend.h"
#include "tests/support/shell_fixture.h"
#include "views/view_windows.h"

namespace {

// Runs scripts in the shell the fixture starts and judges them by what they leave behind: the
// active view's record, the message history and the ini file. A script compares return codes
// itself and prints a line only when one is wrong. The record read before a run is the yardstick
// for the one read after it.
class ScriptViewLibrary : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    static ViewRecord Active()
    {
        ViewRecord v{};
        int32_t key = View_IdOfSlot(0);
        EXPECT_TRUE(Db_Read(key, &v));
        return v;
    }
    int32_t RunScript(const std::string& text)
    {
        // Both streams are temporaries that close at the end of their statement, so the two files
        // are complete on disk before the run begins.
        std::ofstream(dir.File("basichdr.zub")) << Api_HeaderText();
        std::ofstream(dir.File("lib.bas")) << text;
        return Basic_RunScript(dir.File("lib.bas").c_str());
    }
};

TEST_F(ScriptViewLibrary, SavedViewLoadsBackEqual)
{
    ASSERT_GT(View_IdOfSlot(0), 0);
    const ViewRecord saved = Active();
    // The answer is queued ahead of the run because the question comes up while the script is
    // still running, when the test has no turn to reply.
    WinNull_InputKeystroke(VK_RETURN, 0);  // "OK to Save ... to Library ...?"
    // The three changes between save and load give the load something to undo; without them the
    // comparisons below would hold even if it did nothing.
    ASSERT_EQ(
        RunScript("v = zub_ViewGetCurrent()\n"
                  "If zub_ViewSave() <> 1 Then Print \"not saved\"\n"
                  "r = zub_ViewSetDisplayMode(v, 4) + zub_ViewZoomByFactor(v, 3) + zub_ViewSetShrinkFactor(v, 40)\n"
                  "If zub_ViewLoad(5) <> 0 Then Print \"missing entry loaded\"\n"
                  "If zub_ViewLoad(0) <> 1 Then Print \"not loaded\"\n"),
        0);
    for (int32_t n = 1; n <= Msg_LineCount(); ++n) {
        char line[MSG_HISTORY_RECORD_SIZE] = {};
        Msg_ReadHistoryLine(n, line);
        EXPECT_EQ(std::strstr(line, "not saved"), nullptr);
        // One search catches both "missing entry loaded" and "not loaded".
        EXPECT_EQ(std::strstr(line, "loaded"), nullptr) << line;
    }
    const ViewRecord back = Active();
    EXPECT_EQ(back.display_style, saved.display_style);
    EXPECT_EQ(back.scale, saved.scale);
    EXPECT_EQ(back.shrink_percent, saved.shrink_percent);
    EXPECT_STREQ(back.title, saved.title);
    EXPECT_EQ(std::memcmp(back.item_label_mode, saved.item_label_mode, sizeof saved.item_label_mode), 0);
}

// The two library settings land in the preferences and in the program's ini file.
TEST_F(ScriptViewLibrary, LibrarySettingsAreWrittenToThePreferences)
{
    ASSERT_EQ(RunScript("If zub_FilePrefMenu(\"cmds.lib\") <> -1 Then Print \"menu refused\"\n"
                        "If zub_FilePrefMatlDef(\"steel.lib\") <> -1 Then Print \"material refused\"\n"),
              0);
    EXPECT_STREQ(Pref_Record().CommandLib, "cmds.lib");
    EXPECT_STREQ(Pref_Record().MatlDefLib, "steel.lib");
    std::ifstream ini(dir.File("TARKO.INI"));
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cmds.lib"), std::string::npos) << text;
    EXPECT_NE(text.find("steel.lib"), std::string::npos) << text;
}

}  // namespace
