// The Equation Editor on a started shell: what the function and operator lists insert at the
// caret, the save-variable name check, and the expression written back into the calling field.
#include <gtest/gtest.h>

#include <string>

#include "app/app_entry.h"
#include "app/equation_editor.h"
#include "core/msg/message_output.h"
#include "platform/res/res.h"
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
    static int32_t Caret(HWND dlg)
    {
        return LOWORD(Win_SendDlgItemMessage(dlg, 11801, EM_GETSEL, 0, 0));
    }
    static void Select(HWND dlg, int32_t list, const char* item)
    {
        const LRESULT at = Win_SendDlgItemMessage(dlg, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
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
    Win_SetDlgItemText(dlg, 11820, "A-B");
    const int32_t before = Msg_LineCount();
    Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_GT(Msg_LineCount(), before);  // 10020, the dialog stays
    EXPECT_TRUE(Win_IsWindow(dlg));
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

}  // namespace
