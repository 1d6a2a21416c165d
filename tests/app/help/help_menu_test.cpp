// F1 on a highlighted menu item: the command shows its help instead of running.
#include <gtest/gtest.h>

#include "core/command_ids.h"
#include <string>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/help.h"
#include "tests/support/shell_fixture.h"

namespace {

class HelpMenu : public ShellTest {};

TEST_F(HelpMenu, ArmedCommandShowsItsTopicAndDoesNotRun)
{
    ASSERT_NO_FATAL_FAILURE(StartShell(""));
    Help_SetOnMenuArmed(true);
    testing::internal::CaptureStdout();
    Cmd_Dispatch(CMD_MODEL_NODE, App_MainMenu());  // Model, Node
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("HELP_TKO.HLP 1220\n"), std::string::npos) << out;
    EXPECT_FALSE(Help_OnMenuArmed());
    EXPECT_FALSE(Cmd_CommandRunning());
}

}  // namespace
