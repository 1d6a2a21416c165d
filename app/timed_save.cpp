// Timed save: settings, minute timer, the check after each command and its dialog.
#include "app/timed_save.h"

#include "app/app_entry.h"
#include "app/app_messages.h"
#include "app/commands/cmd_dispatch.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "core/db/model_file.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Saves the model by itself after a set number of minutes or commands. The timer tick and the
// check after each command feed two counters in one shared settings record. Reaching either limit
// clears both counters, stops the timer, asks first if that is wanted, saves and starts the timer
// again.
TimedSaveSettings s_timed;

}  // namespace

TimedSaveSettings& App_TimedSave() { return s_timed; }

void App_TimedSaveFromPreferences()
{
    const PreferencesRecord& p = Pref_Record();
    s_timed.TimedSaveOn = p.TimedSaveOn;
    s_timed.TimedSaveNotify = p.TimedSaveNotify;
    s_timed.TimedSaveTime = p.TimedSaveTime;
    s_timed.TimedSaveCmds = p.TimedSaveCmds;
    s_timed.TimedSaveMinutes = 0;
    s_timed.TimedSaveCommandCount = 0;
}

void App_StartTimedSave()
{
    if (Win_SetTimer(App_MainWindow(), APP_TIMER_TIMED_SAVE, APP_TIMED_SAVE_PERIOD_MS, nullptr) == 0) {
        s_timed.TimedSaveOn = false;
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_NO_TIMED_SAVE_TIMER);
    }
}

void App_StopTimedSave() { Win_KillTimer(App_MainWindow(), APP_TIMER_TIMED_SAVE); }

void App_TimedSaveTick()
{
    if (s_timed.TimedSaveOn) s_timed.TimedSaveMinutes++;
}

bool App_TimedSaveAfterCommand()
{
    if (s_timed.TimedSaveCmds != 0) s_timed.TimedSaveCommandCount++;
    if (!s_timed.TimedSaveOn) return false;
    // Minutes move in whole timer ticks, so a limit of 10 takes effect at the first command after
    // the tenth tick, not at the tick itself.
    const bool minutes = s_timed.TimedSaveMinutes >= s_timed.TimedSaveTime;
    const bool commands = s_timed.TimedSaveCmds != 0 && s_timed.TimedSaveCommandCount >= s_timed.TimedSaveCmds;
    if (!minutes && !commands) return false;
    // Both counters restart before the question, so answering No puts off the next question by a
    // full count instead of bringing it back after the next command.
    s_timed.TimedSaveMinutes = 0;
    s_timed.TimedSaveCommandCount = 0;
    App_StopTimedSave();
    // No leaves the timer stopped until the dialog or the next model start starts it again.
    if (s_timed.TimedSaveNotify && Msg_Ask(MB_YESNO, MSG_ASK_TIMED_SAVE) != 1) return false;
    Msg_Print(MSGF_HILITE, MSG_TIMED_SAVE);
    Cmd_ClearScratchLists();
    bool saved = Model_Save(false);
    App_StartTimedSave();
    return saved;
}

void TimedSave_Reset() { s_timed = TimedSaveSettings{}; }
