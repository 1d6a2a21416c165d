// Dialog 63, File Timed Save: the range checks, the fields that follow the on/off choice and the
// timer around the dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "app/timed_save.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "tests/app/startup/startup_helpers.h"
#include "tests/support/shell_fixture.h"

namespace {

// Drives the timed-save settings in two ways: through a dialog created without a modal loop, whose
// fields are set and read directly, and through the whole command. The shell starts with saving on
// and an interval of 5 minutes, and the tests judge the timer by the minute count in the session's
// settings.
class TimedSaveDialog : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartShell("TimedSaveOn=1\nTimedSaveNotify=0\nTimedSaveTime=5\n"));
    }
    // Moves the clock by one timer period and pumps, so the timer message is handled before the
    // caller looks at the count.
    void Minute()
    {
        Win_AdvanceClock(APP_TIMED_SAVE_PERIOD_MS);
        Win_PumpMessages();
    }
};

TEST_F(TimedSaveDialog, FieldsAreCheckedAndFollowTheOnOffChoice)
{
    HWND dlg = Win_CreateDialog(App_MainWindow(), Res_FindDialog(63), App_TimedSaveDlgProc, 0);
    ASSERT_NE(dlg, 0u);
    char text[16];
    Win_GetDlgItemText(dlg, 11401, text, sizeof text);
    EXPECT_STREQ(text, "5");
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 14001), 1);
    // Minutes run from 1 to 999 and commands from 0 to 999. The last case has valid minutes, so
    // its refusal comes from the commands alone.
    struct Case {
        const char* minutes;
        const char* commands;
        bool ok;
    } cases[] = {{"0", "0", false}, {"1000", "0", false}, {"1", "0", true}, {"999", "999", true}, {"7", "1000", false}};
    for (const Case& c : cases) {
        Win_SetDlgItemText(dlg, 11401, c.minutes);
        Win_SetDlgItemText(dlg, 11402, c.commands);
        EXPECT_EQ(App_TimedSaveReadDialog(dlg, false), c.ok) << c.minutes << " " << c.commands;
    }
    // A count other than zero, so that the 0 expected below proves the accepted read restarted it.
    App_TimedSave().TimedSaveMinutes = 3;
    Win_SetDlgItemText(dlg, 11401, "20");
    Win_SetDlgItemText(dlg, 11402, "0");
    ASSERT_TRUE(App_TimedSaveReadDialog(dlg, true));
    EXPECT_EQ(App_TimedSave().TimedSaveTime, 20);
    EXPECT_EQ(App_TimedSave().TimedSaveCmds, 0);
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 0);

    Win_CheckRadioButton(dlg, 14001, 14002, 14002);
    Win_SendMessage(dlg, WM_COMMAND, 14002, 0);
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 11401)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 14101)));
    Win_CheckRadioButton(dlg, 14001, 14002, 14001);
    Win_SendMessage(dlg, WM_COMMAND, 14001, 0);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 11402)));
    Win_DestroyWindow(dlg);
}

TEST_F(TimedSaveDialog, CancelKeepsTheTimerRunning)
{
    Minute();
    EXPECT_FALSE(App_TimedSaveCmd(App_MainWindow()));
    EXPECT_TRUE(App_TimedSave().TimedSaveOn);
    Minute();
    // One minute before the dialog and one after it make 2, so cancelling neither cleared the
    // count nor stopped the timer.
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 2);
}

TEST_F(TimedSaveDialog, SwitchingOffLeavesTheTimerStopped)
{
    Minute();
    // The keys are queued first because the command returns only when its dialog has ended.
    WinNull_InputKeystroke('N', WINKEY_ALT);
    WinNull_InputKeystroke(VK_RETURN, 0);
    EXPECT_TRUE(App_TimedSaveCmd(App_MainWindow()));
    EXPECT_FALSE(App_TimedSave().TimedSaveOn);
    Minute();
    Minute();
    // The count was 1 before the dialog, so 0 after two more minutes shows both the reset and the
    // stopped timer.
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 0);
}

}  // namespace
