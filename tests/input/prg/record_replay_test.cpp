// The recorder writes what a user does; playing the file repeats it: the same model results.
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/command_ids.h"
#include "app/commands/cmd_handlers.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "core/msg/message_ask.h"
#include "input/prg_recorder.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "tests/input/prg/prg_fixture.h"

namespace {

constexpr int32_t FIELD = 11001;

// The record starts zeroed, so text bytes behind the terminators are the same on each run;
// DumpVariables compares them raw. A failed ASSERT leaves this helper alone, and its caller
// carries on.
void WriteVariable(const char* name, double value, const char* definition)
{
    VariableRecord rec{};
    rec.value = value;
    std::snprintf(rec.name, sizeof rec.name, "%s", name);
    std::snprintf(rec.definition, sizeof rec.definition, "%s", definition);
    char key[32];
    std::snprintf(key, sizeof key, "%s", name);
    int32_t id = 0;
    ASSERT_TRUE(Expr_VariableId(key, &id));
    ASSERT_TRUE(Db_Write(id, &rec));
}

// A command of the test: a dialog whose field is stored as text and number, then a question.
intptr_t FieldProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    // The hook sees the command before the dialog acts on it, while the field still holds its text
    // and the window exists.
    Dlg_CommandHook(dlg, msg, w, l);
    if (LOWORD(w) == IDOK) {
        char text[160] = "";
        Win_GetDlgItemText(dlg, FIELD, text, sizeof text);
        // atof stops at the first character that is no number: "7.5 $#EXIT()" gives the value 7.5,
        // while the definition takes the text itself.
        WriteVariable("TXT", std::atof(text), text);
        Win_EndDialog(dlg, IDOK);
    } else if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
    }
    return 1;
}

// Leaves two variables behind, TXT from the dialog and ANS from the question. Cancelling the
// dialog skips both, so a replay must get through the dialog before the question can appear.
bool FieldCommand(int32_t, CmdFrame*)
{
    if (Dlg_Modal(0, 164, FieldProc) != IDOK) return false;
    WriteVariable("ANS", Msg_Ask(MB_YESNOCANCEL, 15007), "");
    return true;
}

// Keeps whole records as bytes under their IDs, so a comparison of two dumps notices a changed ID
// as well as a difference in any field.
std::map<int32_t, std::string> DumpVariables()
{
    std::map<int32_t, std::string> out;
    int32_t id = 0;
    VariableRecord rec{};
    while (Db_ReadNext(&id, &rec)) out[id] = std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
    return out;
}

// The null back end delivers one queued input each time the layer waits for input.
void RecordReplayDeliverAllInput()
{
    // The bound ends the loop if input keeps arriving; the pump after it delivers what the last
    // input left posted.
    for (int32_t i = 0; i < 1000 && WinNull_PendingInput() > 0; i++) {
        Win_WaitMessage();
        Win_PumpMessages();
    }
    Win_PumpMessages();
}

using RecordReplay = PrgTest;

TEST_F(RecordReplay, ReplayingARecordedSessionGivesTheSameModel)
{
    Start({});
    Cmd_SetHandlerHook(CMD_FILE_NOTES, FieldCommand);
    const std::string file = dir.File("session.prg");
    ASSERT_TRUE(Prg_RecordToFile(file.c_str()));
    // The user: File, Notes through the menu command, types a text that holds the player's own
    // construct characters, confirms, and answers the question No.
    WinNull_InputMessage(App_MainWindow(), WM_COMMAND, CMD_FILE_NOTES, 0);
    WinNull_InputText("7.5 $#EXIT()<{x}\\y");
    // The whole session is queued before anything is delivered. Order decides who receives a key:
    // Return closes the dialog, and N is then there for the question box.
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke('N', 0);
    RecordReplayDeliverAllInput();
    Prg_StopRecording();
    const std::map<int32_t, std::string> recorded = DumpVariables();
    // One record each for TXT and ANS.
    ASSERT_EQ(recorded.size(), 2u);

    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\r\n$ File Notes \r\n{FE}"), std::string::npos) << text;
    // A backslash goes before the characters that open a construct, here $, #, < and {, and before
    // the backslash itself. The closing } and the parentheses stay as typed.
    EXPECT_NE(text.find("<A-V>7.5 \\$\\#EXIT()\\<\\{x}\\\\y<OK>#OPT(N)"), std::string::npos) << text;

    int32_t id = 0;
    VariableRecord rec{};
    while (Db_ReadNext(&id, &rec)) {
        // The delete gets a copy, so id still marks the place from which Db_ReadNext goes on.
        // Emptying the table first means the final comparison cannot pass on records left from the
        // recording.
        int32_t del = id;
        Db_Delete(DBT_VARIABLE, del);
    }
    ASSERT_TRUE(DumpVariables().empty());

    // A first argument of 0 loads the file of that name; with 1 the argument is the text itself.
    ASSERT_TRUE(Prg_Load(0, file.c_str()));
    RunUntilStopped();
    EXPECT_EQ(DumpVariables(), recorded) << Lines();
    EXPECT_EQ(Win_ExitStatus(), 0);
    Cmd_SetHandlerHook(CMD_FILE_NOTES, nullptr);
}

TEST_F(RecordReplay, AnswersAndButtonsAreWrittenAsTokens)
{
    Start({});
    const std::string file = dir.File("answers.prg");
    ASSERT_TRUE(Prg_RecordToFile(file.c_str()));
    // The keys wait in the queue before the boxes open, and each Msg_Ask below uses up one of
    // them. Abort returns 0, Yes 1 and Escape -1.
    WinNull_InputKeystroke('A', 0);
    WinNull_InputKeystroke('Y', 0);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    EXPECT_EQ(Msg_Ask(MB_ABORTRETRYIGNORE, 15007), 0);
    EXPECT_EQ(Msg_Ask(MB_YESNO, 15007), 1);
    EXPECT_EQ(Msg_Ask(MB_YESNOCANCEL, 15007), -1);
    Prg_WriteListSelection(4);
    Prg_WriteToolbarButton(1, 7);
    Prg_StopRecording();
    EXPECT_EQ(ReadFile(file), "#OPT(A)#OPT(Y)#OPT(Esc)<~4><B1;7>");
    EXPECT_FALSE(Prg_Recording());
}

TEST_F(RecordReplay, EscapedFieldTextsAreTypedAsText)
{
    char out[64];
    // Escaping lengthens the text by one character for each construct opener, so out needs more
    // room than the input.
    Prg_EscapeFieldText("C:\\data #EXIT() $x <OK> {FX}", out, sizeof out);
    EXPECT_STREQ(out, "C:\\\\data \\#EXIT() \\$x \\<OK> \\{FX}");
}

}  // namespace

namespace {

int32_t g_abortRetryIgnore[3];
bool AskAbortRetryIgnore(int32_t, CmdFrame*)
{
    for (int32_t& answer : g_abortRetryIgnore) answer = Msg_Ask(MB_ABORTRETRYIGNORE, 15007);
    return false;
}

// The recorded answers of a box without Cancel can be played back.
TEST_F(RecordReplay, AbortRetryIgnoreAnswersReplay)
{
    Start({});
    Cmd_SetHandlerHook(CMD_FILE_NOTES, AskAbortRetryIgnore);
    const std::string file = dir.File("ari.prg");
    ASSERT_TRUE(Prg_RecordToFile(file.c_str()));
    WinNull_InputMessage(App_MainWindow(), WM_COMMAND, CMD_FILE_NOTES, 0);
    WinNull_InputKeystroke('R', 0);
    WinNull_InputKeystroke('I', 0);
    WinNull_InputKeystroke('A', 0);
    RecordReplayDeliverAllInput();
    Prg_StopRecording();
    // Retry and Ignore both return -1, so the answers alone could not tell them apart; the
    // recorded tokens can.
    EXPECT_NE(ReadFile(file).find("{FE}#OPT(R)#OPT(I)#OPT(A)"), std::string::npos) << ReadFile(file);
    // 99 is no answer these boxes gave, so results left from the recording cannot pass for
    // replayed ones.
    for (int32_t& a : g_abortRetryIgnore) a = 99;
    ASSERT_TRUE(Prg_Load(0, file.c_str()));
    RunUntilStopped();
    EXPECT_EQ(g_abortRetryIgnore[0], -1);
    EXPECT_EQ(g_abortRetryIgnore[1], -1);
    EXPECT_EQ(g_abortRetryIgnore[2], 0);
    EXPECT_EQ(Win_ExitStatus(), 0) << "every box was answered by the file";
    Cmd_SetHandlerHook(CMD_FILE_NOTES, nullptr);
}

}  // namespace
