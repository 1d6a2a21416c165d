// The player inside the application: menus and mnemonics open and fill dialogs, #OPT answers a
// question, the language's conditions, jumps and variables, and the errors that stop playback.
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "core/command_ids.h"
#include "app/commands/cmd_handlers.h"
#include "app/timed_save.h"
#include "core/util/expr_eval.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/msg/message_ask.h"
#include "input/prg_recorder.h"
#include "platform/win/win_backend.h"
#include "tests/input/prg/prg_fixture.h"

namespace {

double VariableValue(const char* name, bool* found = nullptr)
{
    VariableRecord rec{};
    char key[32];
    std::snprintf(key, sizeof key, "%s", name);
    int32_t id = 0;
    if (!Expr_VariableId(key, &id)) return -1e300;
    const bool ok = Db_Read(id, &rec);
    if (found != nullptr) *found = ok;
    return ok ? rec.value : 0.0;
}

using PlayerTest = PrgTest;

TEST_F(PlayerTest, MenusAndMnemonicsFillTheTimedSaveDialog)
{
    Start({});
    Play("$ switch timed save on through File, Timed Save\r\n{FV}<A-I><A-E>17<@11402>3<A-T><OK>\r\n");
    const TimedSaveSettings& t = App_TimedSave();
    EXPECT_TRUE(t.TimedSaveOn);
    EXPECT_EQ(t.TimedSaveTime, 17);
    EXPECT_EQ(t.TimedSaveCmds, 3);
    EXPECT_FALSE(t.TimedSaveNotify);
    EXPECT_FALSE(Prg_Playing());
    EXPECT_EQ(Msg_ErrorsPrinted(), errorsBefore) << Lines();
}

// A question asked by a command is answered by #OPT while its box is up.
bool AskTwice(int32_t, CmdFrame*);
int32_t g_answers[2];
bool AskTwice(int32_t, CmdFrame*)
{
    g_answers[0] = Msg_Ask(MB_YESNO, 15007);
    g_answers[1] = Msg_Ask(MB_YESNOCANCEL, 15007);
    return false;
}

TEST_F(PlayerTest, OptAnswersQuestionsOnlyWhileABoxIsUp)
{
    Start({});
    Cmd_SetHandlerHook(CMD_FILE_NOTES, AskTwice);
    g_answers[0] = g_answers[1] = 99;
    Play("#OPT(Y)#ECHO(nothing to answer yet)\r\n{~1040}#OPT(N)#OPT(y)\r\n#ECHO(after)");
    EXPECT_EQ(g_answers[0], 0);
    EXPECT_EQ(g_answers[1], 1);
    EXPECT_NE(Lines().find("nothing to answer yet"), std::string::npos);
    EXPECT_NE(Lines().find("after"), std::string::npos);
    EXPECT_EQ(Win_ExitStatus(), 0);
    Cmd_SetHandlerHook(CMD_FILE_NOTES, nullptr);
}

TEST_F(PlayerTest, LanguageConditionsJumpsAndVariables)
{
    Start({});
    Play("#GOTO(3)\r\n#ECHO(skipped by the jump)\r\n"
         "#(1+2)#DEF(A, 2*3)#ECHOV(A,\"A=%g\")\r\n"
         "#IF(!A>5)#ECHO(big)#IF(2<1)#ECHO(inner never)#ENDIF()#ECHO(still big)#ENDIF()\r\n"
         "#IF(!A==7)#ECHO(never)#IF(1<2)#ECHO(nested never)#ENDIF()#ENDIF()\r\n"
         "#DELAY(0)#ECHO(end)\r\n");
    const std::string lines = Lines();
    EXPECT_EQ(lines.find("skipped by the jump"), std::string::npos);
    EXPECT_NE(lines.find("A=6"), std::string::npos);
    EXPECT_NE(lines.find("big\n"), std::string::npos);
    EXPECT_NE(lines.find("still big"), std::string::npos);
    EXPECT_EQ(lines.find("never"), std::string::npos);
    EXPECT_NE(lines.find("end"), std::string::npos);
    EXPECT_DOUBLE_EQ(VariableValue("A"), 6.0);
    EXPECT_EQ(Prg_Period(), 25);
    EXPECT_EQ(Msg_ErrorsPrinted(), errorsBefore) << lines;
}

TEST_F(PlayerTest, DelayClampsAndLogReceivesMessageLines)
{
    Start({});
    const std::string log = dir.File("run.log");
    ASSERT_TRUE(
        Prg_Load(1, ("#DELAY(100000)#LOG(" + log + ")#ECHO(logged line)#LOGOFF()#ECHO(not logged)<USER>").c_str()));
    Win_AdvanceClock(25);
    Win_PumpMessages();
    EXPECT_EQ(Prg_Period(), 32767);
    RunUntilStopped();
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("\nCL: logged line"), std::string::npos) << text;
    EXPECT_EQ(text.find("not logged"), std::string::npos);
    // Nobody can work in a dialog without a display: <USER> ends playback and says so.
    EXPECT_FALSE(Prg_Playing());
    EXPECT_EQ(Win_ExitStatus(), 3);
}

// #DELAY is a stop: whatever follows it, a language command as well as a key, waits for the new
// period to pass on the clock.
TEST_F(PlayerTest, DelayHoldsTheNextCommandOfAnyKind)
{
    Start({});
    ASSERT_TRUE(Prg_Load(1, "#ECHO(before)#DELAY(3000)#ECHO(after)#DELAY(25)#ECHO(end)"));
    Win_AdvanceClock(25);
    Win_PumpMessages();
    EXPECT_NE(Lines().find("before"), std::string::npos) << Lines();
    EXPECT_EQ(Lines().find("after"), std::string::npos) << Lines();
    Win_AdvanceClock(2900);
    Win_PumpMessages();
    EXPECT_EQ(Lines().find("after"), std::string::npos) << Lines();
    Win_AdvanceClock(100);
    Win_PumpMessages();
    EXPECT_NE(Lines().find("after"), std::string::npos) << Lines();
    EXPECT_EQ(Lines().find("end"), std::string::npos) << Lines();
    RunUntilStopped();
    EXPECT_NE(Lines().find("end"), std::string::npos) << Lines();
}

// A loop of commands that types nothing is taken a slice per tick: each step returns, playback
// goes on, and the user can stop it between ticks.
TEST_F(PlayerTest, EndlessCommandLoopLeavesEachStep)
{
    Start({});
    ASSERT_TRUE(Prg_Load(1, "#(1)#GOTO(1)"));
    Prg_Stop(false);  // steps are taken here, not by the timer
    for (int i = 0; i < 3; i++) {
        Prg_Step(0);
        EXPECT_TRUE(Prg_Playing());
    }
    Prg_Stop(true);
    EXPECT_FALSE(Prg_Playing());
}

// Each text stops playback with its message and runs nothing after it.
TEST_F(PlayerTest, ErrorsStopPlaybackWithTheirMessages)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"#IF(3)#ECHO(x)", "No operand found in IF statement ( 3, Offset=0 )."},
        {"#IF(2<1)#ECHO(x)", "ENDIF statement not found ( Offset=0 )."},
        {"#GOTO(9)#ECHO(x)", "Program File Label 9 not Found."},
        {"#ECHO(a\nb)", "Program file command arguments must be on one line ( Offset=6 )."},
        {"#ECHO(ab", "Closing Parenthesis not found ( Offset=6 )."},
        {"#NOPE(1)", "Invalid Program File Command NOPE. ( Offset=0 )."},
        {"<ABCDEFGHIJKLMNOP>", "Invalid Program File Command. ( Offset=1 )."},
        {"<XYZ>", "Invalid Program File Command. ( Offset=0 )."},
        {"<A-F%", "Invalid Program File Character. ( Offset=4, Expecting '>', Found '%' )."},
        {"#DEF(A)", "Error with program file variable ( Offset=0 )."},
        {"#ECHOV(A,%s)", "The format of #ECHOV must hold exactly one number conversion ( Offset=0 )."},
        {"#ECHOV(A,%g %g)", "The format of #ECHOV must hold exactly one number conversion ( Offset=0 )."},
        {"<PUSH>", "A button must be active to use this command ( Offset=0 )."},
        {"<@10011>#ECHO(x)", "Unable to set focus to control 10011. Try slowing down the program file."},
    };
    Start({});
    for (const Case& c : cases) {
        Play(c.text);
        EXPECT_FALSE(Prg_Playing()) << c.text;
        const std::string lines = Lines();
        EXPECT_NE(lines.find(c.message), std::string::npos) << c.text << " printed:\n" << lines;
        EXPECT_EQ(lines.find("\nx\n"), std::string::npos) << c.text;
    }
}

TEST_F(PlayerTest, MenuCommandsThatAreNotThereGoOn)
{
    Start({});
    Play("{~0}{FQ}#ECHO(went on)");
    const std::string lines = Lines();
    EXPECT_NE(lines.find("Command ~0 is not valid or is not currently available (Offset=0)."), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Command FQ is not valid or is not currently available (Offset=4)."), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("went on"), std::string::npos);
}

TEST_F(PlayerTest, FindMenuItemFollowsHotKeys)
{
    Start({});
    EXPECT_EQ(Prg_FindMenuItem(0, "FV"), 1005);
    EXPECT_EQ(Prg_FindMenuItem(0, "fmr"), 1018);
    EXPECT_EQ(Prg_FindMenuItem(0, "F"), 0);   // letters run out on a submenu
    EXPECT_EQ(Prg_FindMenuItem(0, "FQ"), 0);  // no item on that hot key
}

TEST_F(PlayerTest, LoadRefusesEmptyMissingAndTooLargeTexts)
{
    Start({});
    EXPECT_FALSE(Prg_Load(1, ""));
    EXPECT_FALSE(Prg_Load(0, dir.File("missing.prg").c_str()));
    std::string big(PRG_MAX_TEXT - 1, ' ');
    EXPECT_FALSE(Prg_Load(1, big.c_str()));
    EXPECT_FALSE(Prg_Playing());
    EXPECT_NE(Lines().find("Program files must be less than 9999999 bytes. This one is 9999999 bytes."),
              std::string::npos);
}

TEST_F(PlayerTest, EscapesAndCommentsInTyping)
{
    Start({});
    // Typed characters reach the focused window; the main window has no dialog, so only the
    // reading matters: a trailing backslash ends playback without typing.
    Play("$ only a comment\r\n\\<\\\\#ECHO(typed)\\");
    EXPECT_NE(Lines().find("typed"), std::string::npos);
    EXPECT_FALSE(Prg_Playing());
}

}  // namespace

namespace {

bool LoadAnotherText(int32_t, CmdFrame*)
{
    Prg_Load(1, "#ECHO(second text plays)");
    return false;
}

// A command run while a step waits (here in a box of #MSG) loads another program file: the step
// that waited ends without reading the text that was discarded.
TEST_F(PlayerTest, AStepThatWaitedDoesNotReadADiscardedText)
{
    Start({});
    Cmd_SetHandlerHook(CMD_FILE_NOTES, LoadAnotherText);
    ASSERT_TRUE(Prg_Load(1, "#MSG(wait here)#ECHO(first text goes on)"));
    WinNull_InputMessage(App_MainWindow(), WM_COMMAND, CMD_FILE_NOTES, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    RunUntilStopped();
    const std::string lines = Lines();
    EXPECT_EQ(lines.find("first text goes on"), std::string::npos) << lines;
    EXPECT_NE(lines.find("second text plays"), std::string::npos) << lines;
    Cmd_SetHandlerHook(CMD_FILE_NOTES, nullptr);
}

}  // namespace

namespace {

// Programs start from an argument vector: blanks split words, quotes group them, and nothing is
// read by a shell (";" stays part of a word).
TEST_F(PlayerTest, ExecwStartsProgramsWithoutAShell)
{
    Start({});
    Play("#EXECW(0, /usr/bin/touch \"a b.txt\" x;touch y)#ECHO(waited)");
    struct stat st;
    EXPECT_EQ(stat(dir.File("a b.txt").c_str(), &st), 0);
    EXPECT_EQ(stat(dir.File("x;touch").c_str(), &st), 0);
    EXPECT_EQ(stat(dir.File("y").c_str(), &st), 0);
    EXPECT_NE(stat(dir.File("touch").c_str(), &st), 0);
    EXPECT_NE(Lines().find("waited"), std::string::npos);
}

// #RUN hands the script to the script engine the shell installs, then playback goes on.
TEST_F(PlayerTest, RunPlaysAScriptThroughTheShellsEngine)
{
    Start({});
    const std::string script = dir.File("say.bas");
    {
        std::ofstream out(script);
        out << "Print \"from the script\"\n";
    }
    Play("#RUN(" + script + ")#ECHO(after the script)");
    const std::string lines = Lines();
    const size_t said = lines.find("from the script");
    ASSERT_NE(said, std::string::npos) << lines;
    EXPECT_NE(lines.find("after the script", said), std::string::npos) << lines;
}

}  // namespace

namespace {

// #ASK hands the question to the user (here: keys queued as a user types them), stores the answer
// in the variable and goes on; Cancel ends playback.
TEST_F(PlayerTest, AskFillsAVariableAndCancelEndsPlayback)
{
    Start({});
    ASSERT_TRUE(Prg_Load(1, "#ASK(V, \"Value of V\")#ECHOV(V,\"V=%g\")"));
    WinNull_InputText("4*2");
    WinNull_InputKeystroke(VK_RETURN, 0);
    RunUntilStopped();
    EXPECT_DOUBLE_EQ(VariableValue("V"), 8.0);
    EXPECT_NE(Lines().find("V=8"), std::string::npos) << Lines();

    ASSERT_TRUE(Prg_Load(1, "#ASK(W, Value of W)#ECHO(not after cancel)"));
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    RunUntilStopped();
    EXPECT_FALSE(Prg_Playing());
    EXPECT_EQ(Lines().find("not after cancel"), std::string::npos);
    bool found = true;
    VariableValue("W", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Win_ExitStatus(), 0);
}

}  // namespace

namespace {

// With a display the user works in the dialog open at <USER>; playback goes on when it closes
// with OK and ends when it is cancelled. The user's key comes from a timer, half a second on.
WinBackend g_display;
uintptr_t g_userTimer = 0;
uint32_t g_userKey = 0;
void UserPressesKey(HWND, UINT, uintptr_t id, uint32_t)
{
    Win_KillTimer(0, id);
    WinNull_InputKeystroke(g_userKey, 0);
}

TEST_F(PlayerTest, UserTokenHandsTheDialogToTheUser)
{
    g_display = *Win_GetBackend();
    g_display.name = "display";
    Win_SetBackend(&g_display);
    Start({});
    for (uint32_t key : {static_cast<uint32_t>(VK_RETURN), static_cast<uint32_t>(VK_ESCAPE)}) {
        g_userKey = key;
        g_userTimer = Win_SetTimer(0, 0, 500, UserPressesKey);
        const int32_t before = Msg_LineCount();
        ASSERT_TRUE(Prg_Load(1, "{FV}<USER>#ECHO(resumed after the user)"));
        RunUntilStopped();
        EXPECT_FALSE(Prg_Playing());
        const std::string lines = Lines();
        const bool resumed = lines.find("resumed after the user", 0) != std::string::npos && Msg_LineCount() > before;
        if (key == VK_RETURN) EXPECT_TRUE(resumed) << lines;
        else EXPECT_EQ(Msg_LineCount(), before + 1) << "only the menu path line: " << lines;
    }
    Win_SetBackend(nullptr);
}

}  // namespace

namespace {

int32_t g_accelCommand = 0;
bool NoteCommand(int32_t id, CmdFrame*)
{
    g_accelCommand = id;
    return false;
}

// Between commands a key of the accelerator table runs its command instead of being typed.
TEST_F(PlayerTest, AcceleratorKeysRunTheirCommands)
{
    Start({});
    Cmd_SetHandlerHook(CMD_CLOSE_VIEW, NoteCommand);
    Play("<C-F4>");
    EXPECT_EQ(g_accelCommand, 804);
    Cmd_SetHandlerHook(CMD_CLOSE_VIEW, nullptr);
}

}  // namespace

namespace {

TEST_F(PlayerTest, DefiningAVariableMarksTheModelModified)
{
    // A model file holding nothing, opened unchanged.
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    ASSERT_TRUE(ModelDirect_Create(dir.File("v.mod").c_str(), &settings) && ModelDirect_Save());
    ModelDirect_Close(false);
    ModelDirect_Reset();
    WriteFile(dir.File("TARKO.INI"), "[TARKO]\nTimedSaveOn=1\nTimedSaveNotify=0\nTimedSaveTime=999\nTimedSaveCmds=1\n");
    Start({"v.mod"});
    ASSERT_FALSE(App_SaveQuestionDue());
    Play("#DEF(A, 2)\r\n");
    EXPECT_DOUBLE_EQ(VariableValue("A"), 2.0);
    // The close question offers the change, and the timed save after the next command keeps it.
    EXPECT_TRUE(App_SaveQuestionDue());
    Win_SendMessage(App_MainWindow(), WM_COMMAND, CMD_VIEW_REDRAW, 0);
    EXPECT_FALSE(App_SaveQuestionDue());
    App_DiscardModel();
    ASSERT_TRUE(ModelDirect_Open(dir.File("v.mod").c_str(), &settings));
    EXPECT_DOUBLE_EQ(VariableValue("A"), 2.0);
    ModelDirect_Close(false);
    ModelDirect_Reset();
}

}  // namespace
