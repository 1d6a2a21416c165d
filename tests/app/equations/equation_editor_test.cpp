// The Equation Editor on a started shell: what the function and operator lists insert at the
// caret, the save-variable name check, and the expression written back into the calling field;
// the Ctrl-letter keys that every dialog's edit fields carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_entry.h"
#include "app/equation_editor.h"
#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/layer_record.h"
#include "input/dialog_runner.h"
#include "views/workplane.h"
#include "platform/res/res.h"
#include "platform/win/win_backend.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/support/shell_fixture.h"

namespace {

TEST(EquationInsertion, FunctionsTakeTheKindCodeOrLeaveTheCaretInside)
{
    struct Case {
        const char* function;
        int32_t code;
        const char* text;
        int32_t back;
    } cases[] = {
        {"ACTID(->)", 7, "ACTID(7)", 0}, {"ACTID(->)", 0, "ACTID()", 1}, {"COUNT(->)", 12, "COUNT(12)", 0},
        {"SQRT()", 7, "SQRT()", 1},      {"POW(;)", 0, "POW(;)", 2},     {"VEC(;;)", 3, "VEC(;;)", 3},
    };
    for (const Case& c : cases) {
        std::string text;
        int32_t back = -1;
        Equ_FunctionInsertion(c.function, c.code, &text, &back);
        EXPECT_EQ(text, c.text) << c.function;
        EXPECT_EQ(back, c.back) << c.function;
    }
}

class EquationEditor : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    static std::string Text(HWND dlg, int32_t id)
    {
        char buf[200] = "";
        Win_GetDlgItemText(dlg, id, buf, sizeof buf);
        return buf;
    }
    static int32_t Caret(HWND dlg) { return LOWORD(Win_SendDlgItemMessage(dlg, 11801, EM_GETSEL, 0, 0)); }
    // A resource dialog whose controls carry the field keys, as every dialog's do.
    static HWND OpenWithKeys(int32_t id)
    {
        HWND dlg = Win_CreateDialog(App_MainWindow(), Res_FindDialog(id), nullptr, 0);
        if (dlg != 0) Dlg_InitPlacement(dlg, 0, 0);
        return dlg;
    }
    static void Select(HWND dlg, int32_t list, const char* item)
    {
        const LRESULT at = Win_SendDlgItemMessage(dlg, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(item));
        Win_SendDlgItemMessage(dlg, list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
};

TEST_F(EquationEditor, ListsInsertAtTheCaret)
{
    HWND dlg = Win_CreateDialog(App_MainWindow(), Res_FindDialog(147), Equ_DlgProc, 0);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 14001), 1);
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18002, LB_GETCOUNT, 0, 0), 41);
    ASSERT_GT(Win_SendDlgItemMessage(dlg, 18003, LB_GETCOUNT, 0, 0), 6);

    Select(dlg, 18002, "ACTID(->)");
    Win_SendDlgItemMessage(dlg, 18003, LB_SETCURSEL, 6, 0);  // code 7
    Win_SendMessage(dlg, WM_COMMAND, 12003, 0);
    EXPECT_EQ(Text(dlg, 11801), "ACTID(7)");

    Win_SetDlgItemText(dlg, 11801, "");
    Win_SendDlgItemMessage(dlg, 18003, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // no kind
    Win_SendMessage(dlg, WM_COMMAND, 12003, 0);
    EXPECT_EQ(Text(dlg, 11801), "ACTID()");
    EXPECT_EQ(Caret(dlg), 6);

    Select(dlg, 18001, "()");
    Win_SendMessage(dlg, WM_COMMAND, 12002, 0);
    EXPECT_EQ(Text(dlg, 11801), "ACTID(())");
    EXPECT_EQ(Caret(dlg), 7);

    Win_SetDlgItemText(dlg, 11801, "2*3");
    Win_SendMessage(dlg, WM_COMMAND, 12005, 0);
    EXPECT_NE(Text(dlg, 30000).find('6'), std::string::npos) << Text(dlg, 30000);
    Win_DestroyWindow(dlg);
}

TEST_F(EquationEditor, OkWritesTheExpressionIntoTheFieldUnlessTheNameIsRefused)
{
    HWND field = Win_CreateDialog(App_MainWindow(), Res_FindDialog(63), nullptr, 0);
    ASSERT_NE(field, 0u);
    HWND target = Win_GetDlgItem(field, 11401);
    ASSERT_NE(target, 0u);
    // The editor runs modeless here so the test can fill it; the target is set as the shell would.
    HWND dlg = Win_CreateDialog(field, Res_FindDialog(147), Equ_DlgProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11801, "SQRT(16)");
    for (const char* bad : {"A-B", "A B"}) {  // a blank inside is refused too
        Win_SetDlgItemText(dlg, 11820, bad);
        const int32_t before = Msg_LineCount();
        Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
        EXPECT_GT(Msg_LineCount(), before) << bad;  // 10020, the dialog stays
        EXPECT_TRUE(Win_IsWindow(dlg)) << bad;
    }
    Win_DestroyWindow(dlg);
    Win_DestroyWindow(field);

    // Without anybody to answer, the editor opened for a field is cancelled and the field kept.
    field = Win_CreateDialog(App_MainWindow(), Res_FindDialog(63), nullptr, 0);
    target = Win_GetDlgItem(field, 11401);
    Win_SetWindowText(target, "5");
    EXPECT_EQ(App_ShowEquationEditor(target), IDCANCEL);
    char text[32] = "";
    Win_GetWindowText(target, text, sizeof text);
    EXPECT_STREQ(text, "5");
    Win_DestroyWindow(field);
}

// Dialog 29 (three coordinate triples) run modally with the focus in one field; what its fields
// and focus were when it closed.
struct FieldRun {
    int32_t startField;
    std::string text[3];
    int32_t focusId;
};
FieldRun g_run;

intptr_t TripleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        Win_SetFocus(Win_GetDlgItem(dlg, g_run.startField));
        return 0;
    }
    if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        for (int32_t i = 0; i < 3; ++i) {
            char text[64] = "";
            Win_GetDlgItemText(dlg, 10011 + i, text, sizeof text);
            g_run.text[i] = text;
        }
        g_run.focusId = Win_GetDlgCtrlID(Win_GetFocus());
        Win_EndDialog(dlg, LOWORD(w));
        return 1;
    }
    return 0;
}

void Key(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

TEST_F(EquationEditor, CtrlZLocatesIntoTheTripleAndMovesPastIt)
{
    g_run = FieldRun{10012, {}, 0};
    Key('Z', WINKEY_CONTROL);  // in the Y field
    for (const char* typed : {"1", "2", "3"}) {
        Key(static_cast<uint32_t>(typed[0]));
        Key(VK_TAB);
    }
    Key(VK_RETURN);  // the Locate dialog's OK
    Key(VK_ESCAPE);
    EXPECT_EQ(Dlg_Modal(App_MainWindow(), 29, TripleDlgProc), IDCANCEL);
    for (int32_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(std::atof(g_run.text[i].c_str()), i + 1.0) << g_run.text[i];
    EXPECT_TRUE(g_run.focusId < 10011 || g_run.focusId > 10013) << g_run.focusId;

    // Outside a triple the key does nothing to the fields (a beep).
    HWND dlg = OpenWithKeys(63);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11401, "5");
    Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, 26, 0);
    EXPECT_EQ(Text(dlg, 11401), "5");
    Win_DestroyWindow(dlg);
}

TEST_F(EquationEditor, SnapKeysSetTheSnapModeAndLeaveTheField)
{
    HWND dlg = OpenWithKeys(63);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11401, "7");
    const struct {
        char key;
        int16_t mode;
    } cases[] = {{'G', SNAP_GRID}, {'N', SNAP_NODE}, {'P', SNAP_POINT}, {'S', SNAP_SCREEN}};
    for (const auto& c : cases) {
        Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, static_cast<WPARAM>(c.key - 'A' + 1), 0);
        EXPECT_EQ(Pick_Workplane()->snap_mode, c.mode) << c.key;
    }
    EXPECT_EQ(Text(dlg, 11401), "7");  // no control character went into the text
    Win_DestroyWindow(dlg);
}

TEST_F(EquationEditor, CtrlLAndCtrlFPickIdsIntoTheField)
{
    LayerRecord layer{};
    std::snprintf(layer.title, sizeof layer.title, "Ribs");
    int32_t id = 7;
    ASSERT_TRUE(Db_Write(id, &layer));
    HWND dlg = OpenWithKeys(42);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11503, "");
    Win_SetDlgItemText(dlg, 11401, "T");
    Key('7');
    Key(VK_RETURN);
    Win_SendDlgItemMessage(dlg, 11503, WM_CHAR, 12, 0);
    EXPECT_EQ(Text(dlg, 11503), "7");
    Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, 12, 0);  // a field of no kind: a beep, no dialog
    EXPECT_EQ(Text(dlg, 11401), "T");

    // Ctrl+F proposes the highest function and writes ID..title into any field.
    for (int32_t f : {2, 5}) {
        FunctionRecord function{};
        std::snprintf(function.title, sizeof function.title, "Ramp %d", f);
        id = f;
        ASSERT_TRUE(Db_Write(id, &function));
    }
    Key(VK_RETURN);
    Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, 6, 0);
    EXPECT_EQ(Text(dlg, 11401), "5..Ramp 5");
    Win_DestroyWindow(dlg);
}

TEST_F(EquationEditor, MeasuringKeysWriteTheMeasurementUnlessCancelled)
{
    HWND dlg = OpenWithKeys(63);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 11401, "9");
    for (const char* point : {"1 2 3", "4 6 3"}) {  // from, to: 5 apart
        for (int32_t i = 0; i < 3; ++i) {
            Key(static_cast<uint32_t>(point[2 * i]));
            Key(VK_TAB);
        }
        Key(VK_RETURN);
    }
    Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, 4, 0);
    const std::string measured = Text(dlg, 11401);
    EXPECT_DOUBLE_EQ(std::atof(measured.c_str()), 5.0) << measured;

    Key(VK_ESCAPE);  // the angle's vertex is cancelled
    Win_SendDlgItemMessage(dlg, 11401, WM_CHAR, 1, 0);
    EXPECT_EQ(Text(dlg, 11401), measured);
    Win_DestroyWindow(dlg);
}

TEST(FieldKeysEndToEnd, F1InAListOfTheNodeDialogShowsTheNodeCommandsHelp)
{
    TempFolder dir;
    std::ofstream(dir.File("f1.prg"), std::ios::binary) << "{MN}<@19501><F1><Esc>\r\n#ECHO(done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "f1.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("HELP_TKO.HLP 1220\n"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// Ctrl+G, N, P and S in a field of the node dialog set the snap mode, Ctrl+T opens the snap
// options (its X grid field takes the focus) and Ctrl+W the workplane dialog (its Draw box).
TEST(FieldKeysEndToEnd, SnapAndWorkplaneKeysInAFieldOfTheNodeDialog)
{
    TempFolder dir;
    std::ofstream(dir.File("snap.prg"), std::ios::binary)
        << "{MN}<@10011><C-G><C-N><C-P><C-S><C-T><@11810>7<OK><C-W><@13001><Esc><Esc>\r\n#ECHO(done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "snap.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const size_t grid = run.out.find("Snap To Grid..."), node = run.out.find("Snap To Node...");
    const size_t point = run.out.find("Snap To Point..."), screen = run.out.find("Snap To Screen (Snap Off)...");
    ASSERT_NE(screen, std::string::npos) << run.out;
    EXPECT_TRUE(grid < node && node < point && point < screen) << run.out;
    EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("done"), std::string::npos) << run.out;
}

}  // namespace
