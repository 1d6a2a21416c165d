// The Scale dialog: the factor labels follow the kind of the coordinate system typed or picked,
// OK answers the system and the three factors, solids are offered the X factor only (Y and Z take
// it), and a system that does not exist keeps the dialog open with the options unchanged.
#include <gtest/gtest.h>

#include <string>

#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/input/input_fixture.h"

namespace {

constexpr int32_t IDD_SCALE = 167, IDC_CSYS = 19501, IDC_FACTOR = 10001, IDC_LABEL = 30000;

class ScaleDialogTest : public InputTest {
protected:
    static HWND Open(ScaleOptions* o)
    {
        return Win_CreateDialog(0, Res_FindDialog(IDD_SCALE), Mod_ScaleDlgProc, reinterpret_cast<LPARAM>(o));
    }
    static std::string Labels(HWND dlg)
    {
        std::string out;
        for (int32_t k = 0; k < 3; ++k) {
            char buf[16] = "";
            Win_GetDlgItemText(dlg, IDC_LABEL + k, buf, sizeof buf);
            out += (k ? " " : "") + std::string(buf);
        }
        return out;
    }
    static void Command(HWND dlg, int32_t id, UINT code)
    {
        Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), code),
                        static_cast<LPARAM>(Win_GetDlgItem(dlg, id)));
    }
};

}  // namespace

TEST_F(ScaleDialogTest, LabelsFollowTheSystemAndOkAnswersTheFactors)
{
    ScaleOptions o{0, {0, 0, 0}, 0, {1, 1, 1}};
    HWND dlg = Open(&o);
    ASSERT_NE(dlg, HWND(0));
    EXPECT_EQ(Labels(dlg), "&X &Y &Z");
    Win_SetDlgItemText(dlg, IDC_CSYS, "1");  // typed: global cylindrical
    Command(dlg, IDC_CSYS, CBN_EDITCHANGE);
    EXPECT_EQ(Labels(dlg), "&R &T &Z");
    Win_SendMessage(Win_GetDlgItem(dlg, IDC_CSYS), CB_SETCURSEL, 2, 0);  // picked: global spherical
    Command(dlg, IDC_CSYS, CBN_SELCHANGE);
    EXPECT_EQ(Labels(dlg), "&R &T &P");

    Win_SetDlgItemText(dlg, IDC_CSYS, "7");  // no such system: the dialog stays, nothing is answered
    Win_SetDlgItemText(dlg, IDC_FACTOR, "3");
    Press(VK_RETURN);  // the message box
    Command(dlg, IDOK, BN_CLICKED);
    EXPECT_TRUE(Win_IsWindow(dlg));
    EXPECT_EQ(o.csys, 0);
    EXPECT_EQ(o.factor[0], 1.0);
    EXPECT_NE(LastLine().find("7"), std::string::npos) << LastLine();

    Win_SetDlgItemText(dlg, IDC_CSYS, "2");
    Win_SetDlgItemText(dlg, IDC_FACTOR + 1, "2");
    Win_SetDlgItemText(dlg, IDC_FACTOR + 2, "0.5");
    Command(dlg, IDOK, BN_CLICKED);
    EXPECT_EQ(o.csys, 2);
    EXPECT_EQ(o.factor[0], 3.0);
    EXPECT_EQ(o.factor[1], 2.0);
    EXPECT_EQ(o.factor[2], 0.5);
    if (Win_IsWindow(dlg)) Win_DestroyWindow(dlg);
}

TEST_F(ScaleDialogTest, SolidsAreOfferedOneFactor)
{
    ScaleOptions o{1, {0, 0, 0}, 0, {1, 1, 1}};
    HWND dlg = Open(&o);
    ASSERT_NE(dlg, HWND(0));
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_FACTOR)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_FACTOR + 1)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_FACTOR + 2)));
    Win_SetDlgItemText(dlg, IDC_FACTOR, "4");
    Win_SetDlgItemText(dlg, IDC_FACTOR + 1, "junk");  // not offered, not read
    Command(dlg, IDOK, BN_CLICKED);
    EXPECT_EQ(o.factor[0], 4.0);
    EXPECT_EQ(o.factor[1], 4.0);
    EXPECT_EQ(o.factor[2], 4.0);
    if (Win_IsWindow(dlg)) Win_DestroyWindow(dlg);
}
