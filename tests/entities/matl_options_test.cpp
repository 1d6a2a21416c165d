// Material option dialogs: function references of two function types refused at the second,
// the creep limits and the tabular functions that must exist, and the tangent-modulus rule.
#include <cstring>
#include <string>

#include "core/records/function_record.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/materials/cmd/matl_options.h"
#include "platform/res/res.h"
#include "tests/input/input_fixture.h"

namespace {

// Does no work beyond the reply to WM_INITDIALOG, so filling, enabling and reading happen when the
// test calls them.
intptr_t MatlOptionsPlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? 1 : 0; }

class MatlOptionsTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Matl_EditReset();
        // Stores functions 1 to 3, which the dialogs can refer to; any other id, such as the 9
        // used below, does not exist.
        for (int32_t id = 1; id <= 3; ++id) {
            FunctionRecord f{};
            f.funcType = id == 3 ? 2 : 1;  // 1 and 2 share a type, 3 has another
            ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, id, &f));
        }
    }
    void TearDown() override
    {
        Matl_EditReset();
        InputTest::TearDown();
    }
    static HWND Open(int32_t dialog) { return Win_CreateDialog(0, Res_FindDialog(dialog), MatlOptionsPlainProc, 0); }
};

TEST_F(MatlOptionsTest, FunctionReferencesMustShareOneFunctionType)
{
    HWND dlg = Open(Matl_FunctionsDialogOf(MATL_ISOTROPIC, 0));
    ASSERT_NE(dlg, HWND(0));
    MaterialFunctionRecord f{};
    Matl_FillFunctionsDlg(dlg, &f);
    // Field 11300 feeds slot 0 and 11303 slot 3. Function 1 has type 1 and function 3 has type 2,
    // so the mismatch shows up at the second reference.
    Win_SetDlgItemText(dlg, 11300, "1");
    Win_SetDlgItemText(dlg, 11303, "3");
    Press(VK_RETURN);  // the message box
    EXPECT_FALSE(Matl_ReadFunctionsDlg(dlg, &f, true));
    EXPECT_NE(LastLine().find("same type"), std::string::npos) << LastLine();
    // The record was zero before the read, so a 1 here would mean that the first field was stored
    // before the second was checked.
    EXPECT_EQ(f.function[0], 0) << "a refused read changes nothing";

    Win_SetDlgItemText(dlg, 11303, "2");
    Win_SetDlgItemText(dlg, 11321, "1");  // density: slot 49
    ASSERT_TRUE(Matl_ReadFunctionsDlg(dlg, &f, true));
    EXPECT_EQ(f.function[0], 1);
    EXPECT_EQ(f.function[3], 2);
    EXPECT_EQ(f.function[49], 1);

    Win_SetDlgItemText(dlg, 11303, "9");
    Press(VK_RETURN);
    EXPECT_FALSE(Matl_ReadFunctionsDlg(dlg, &f, true)) << "a function that does not exist";
    Win_DestroyWindow(dlg);
}

TEST_F(MatlOptionsTest, CreepLimitsAndTabularFunctions)
{
    HWND dlg = Open(271);
    ASSERT_NE(dlg, HWND(0));
    MaterialRecord m{};
    // Setting 1 selects a model other than the tabular one, which is stored as 2, so the number
    // fields can be tested without functions.
    m.intSetting[5] = 1;
    Matl_FillCreepDlg(dlg, &m);
    Matl_CreepEnable(dlg);
    struct Case {
        const char* threshold;
        const char* rate;
        bool ok;
    };
    // The first row pairs 0.002 with the rate 0.5 that passes in the last row, so the threshold
    // alone is refused there. The second row goes wrong with a rate of 1.5.
    for (const Case& c : {Case{"0.002", "0.5", false}, Case{"0.001", "1.5", false}, Case{"0.0005", "0.5", true}}) {
        SCOPED_TRACE(c.threshold);
        Win_SetDlgItemText(dlg, 10501, c.threshold);
        Win_SetDlgItemText(dlg, 10503, c.rate);
        // Enter is queued only where a message box is due; an unused key would be left waiting for
        // a later dialog.
        if (!c.ok) Press(VK_RETURN);
        EXPECT_EQ(Matl_ReadCreepDlg(dlg, &m), c.ok);
    }
    EXPECT_EQ(m.value[90], 0.0005);
    EXPECT_EQ(m.intSetting[5], 1);

    // The tabular model needs all three functions.
    Win_CheckRadioButton(dlg, 14001, 14003, 14003);
    // Called by hand after the radio button changes, because the plain procedure does not react to
    // it.
    Matl_CreepEnable(dlg);
    Win_SetDlgItemText(dlg, 19528, "");
    Win_SetDlgItemText(dlg, 19529, "1");
    Win_SetDlgItemText(dlg, 19530, "2");
    Press(VK_RETURN);
    EXPECT_FALSE(Matl_ReadCreepDlg(dlg, &m)) << "an empty Kp is refused";
    // Function 3 differs in type from 1 and 2, yet this read succeeds: the creep functions need
    // not share a type, unlike the references in the functions dialog.
    Win_SetDlgItemText(dlg, 19528, "3");
    ASSERT_TRUE(Matl_ReadCreepDlg(dlg, &m));
    EXPECT_EQ(m.intSetting[5], 2);
    // Fields 19528 to 19530 fill slots from 6 on, so the first lands in slot 6 and the third in
    // slot 8.
    EXPECT_EQ(m.function[6], 3);
    EXPECT_EQ(m.function[8], 2);
    Win_DestroyWindow(dlg);
}

TEST_F(MatlOptionsTest, NonlinearElasticOnlyForIsotropic)
{
    MaterialRecord m{};
    m.intSetting[2] = 1;
    for (int32_t type : {MATL_ISOTROPIC, MATL_ORTHO_3D}) {
        SCOPED_TRACE(type);
        // Set before the dialog is filled, since the same record has to give a different result
        // for each type.
        Matl_SetCurrentType(type);
        HWND dlg = Open(270);
        ASSERT_NE(dlg, HWND(0));
        Matl_FillNonlinearDlg(dlg, &m);
        Matl_NonlinearEnable(dlg);
        // The read works on a copy, so m still holds setting 1 when the second type has its turn.
        MaterialRecord back = m;
        ASSERT_TRUE(Matl_ReadNonlinearDlg(dlg, &back));
        EXPECT_EQ(back.intSetting[2], type == MATL_ISOTROPIC ? 1 : 0) << "a stored setting 1 shows as None";
        Win_DestroyWindow(dlg);
    }
}

}  // namespace
