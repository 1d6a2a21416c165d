// Entity lists in list boxes and combo boxes: coordinate systems, titled entities, variables,
// output vectors by class, type and list flag, and moving lines between lists.
#include <string>
#include <vector>

#include "core/records/csys_record.h"
#include "core/records/material_record.h"
#include "core/records/variable_record.h"
#include "input/dialog_lists.h"
#include "input_fixture.h"
#include "core/records/output_record.h"

namespace {

// Fills the list and combo boxes of a bare dialog from model records and compares the resulting
// lines with the expected texts and order. The dialog procedure handles nothing, so what the
// controls hold comes from the fill and move functions or from messages the tests send. Records
// must be stored before a fill, because each fill reads the model at that moment. Items and
// Selected then read the state back through control messages.
class ListsTest : public InputTest {
protected:
    HWND dlg = 0;
    void SetUp() override
    {
        InputTest::SetUp();
        dlg = Win_CreateDialog(
            0, Res_FindDialog(7001), [](HWND, UINT, WPARAM, LPARAM) -> intptr_t { return 0; }, 0);
        ASSERT_NE(dlg, 0u);
        char err[256];
        // The none line takes its text from a string resource, so string 64300 has to be loaded
        // before a test asks for it.
        ASSERT_TRUE(Res_LoadScript("STRINGTABLE\nBEGIN\n 64300, \"None\"\nEND\n", "none.rc", nullptr, err, sizeof err));
    }
    // List boxes and combo boxes use different messages for the same question, so the caller has
    // to say which kind the control is. A failed count is negative and gives an empty result.
    std::vector<std::string> Items(int32_t id, bool list)
    {
        std::vector<std::string> out;
        const int32_t n = (int32_t)Win_SendDlgItemMessage(dlg, id, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        for (int32_t i = 0; i < n; i++) {
            char buf[300];
            Win_SendDlgItemMessage(dlg, id, list ? LB_GETTEXT : CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
            out.push_back(buf);
        }
        return out;
    }
    int32_t Selected(int32_t id) { return (int32_t)Win_SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0); }
};

TEST_F(ListsTest, CoordinateSystemsBeginWithTheGlobalOnes)
{
    CsysRecord c{};
    std::snprintf(c.title, sizeof c.title, "Local");
    ASSERT_TRUE(Put(DBT_CSYS, 1, 7, &c));
    // The three global systems head the list although the test stores just number 7.
    Dlg_FillEntityCombo(dlg, 10003, DBT_CSYS);
    const std::vector<std::string> want = {"0..Global Rectangular", "1..Global Cylindrical", "2..Global Spherical",
                                           "7..Local"};
    EXPECT_EQ(Items(10003, false), want);
}

TEST_F(ListsTest, EntityListsAndTheNoneLine)
{
    Dlg_FillEntityList(dlg, 10004, DBT_MATERIAL, true);
    EXPECT_TRUE(Items(10004, true).empty()) << "an empty model gives an empty list";
    MaterialRecord m{};
    std::snprintf(m.title, sizeof m.title, "Steel");
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 3, &m));
    // Reuses the record with an empty title, which the list shows as "Untitled".
    m.title[0] = '\0';
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 12, &m));
    Dlg_FillEntityList(dlg, 10004, DBT_MATERIAL, true);
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"3..Steel", "12..Untitled"}));
    // With the last argument true the fill selects the last line, index 1 of two.
    EXPECT_EQ(Selected(10004), 1);

    // The last argument is the id to show, not a line index: 3 picks "3..Steel", and 0 further
    // down picks the none line.
    Dlg_FillEntityComboNone(dlg, 10003, DBT_MATERIAL, 64300, 3);
    EXPECT_EQ(Items(10003, false), (std::vector<std::string>{"0..None", "3..Steel", "12..Untitled"}));
    char text[200];
    Win_GetDlgItemText(dlg, 10003, text, sizeof text);
    EXPECT_STREQ(text, "3..Steel");
    Dlg_FillEntityComboNone(dlg, 10003, DBT_MATERIAL, 64300, 0);
    EXPECT_EQ(Items(10003, false).size(), 3u) << "cleared before filling";
    Win_GetDlgItemText(dlg, 10003, text, sizeof text);
    EXPECT_STREQ(text, "0..None");
}

TEST_F(ListsTest, VariablesByNameInIdOrder)
{
    const char* names[] = {"Width", "b", "a_1"};
    for (const char* n : names) {
        VariableRecord v{};
        std::snprintf(v.name, sizeof v.name, "%s", n);
        char key[32];
        std::snprintf(key, sizeof key, "%s", n);
        int32_t id = 0;
        // The id is derived from the name, so the test asks for it instead of numbering the
        // variables itself.
        ASSERT_TRUE(Expr_VariableId(key, &id));
        ASSERT_TRUE(Put(DBT_VARIABLE, 1, id, &v));
    }
    Dlg_FillVariableList(dlg, 10004);
    // Neither alphabetical nor in order of storing: the lines follow the ids obtained from the
    // names.
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"b", "a_1", "Width"}));
}

TEST_F(ListsTest, OutputVectorsByClassTypeAndListFlag)
{
    struct {
        int32_t id, type;
        uint8_t listed;
        const char* title;
    } vectors[] = {{1, 1, 1, "Displacement"}, {2, 2, 1, "Stress"}, {3, 1, 0, "Hidden"}, {1000001, 1, 1, "Corner"}};
    for (const auto& v : vectors) {
        OutputVectorRecord r{};
        r.outputType = v.type;
        // Sets the list flag by its byte offset, so a change in the record's layout before that
        // byte has to be repeated here.
        reinterpret_cast<uint8_t*>(&r)[94] = v.listed;
        std::snprintf(r.title, sizeof r.title, "%s", v.title);
        ASSERT_TRUE(Put(DBT_OUTPUT_VECTOR, 5, v.id, &r));
    }
    // Type 0 takes any type and class 0 the ids below the corner vector's 1000001. With the last
    // argument false, vector 3 drops out because its flag is 0.
    Dlg_FillOutputVectorCombo(dlg, 10003, 5, 0, 0, false);
    EXPECT_EQ(Items(10003, false), (std::vector<std::string>{"1..Displacement", "2..Stress"}));
    // The combo is emptied by hand so that lines from the previous fill cannot mix with the next.
    Win_SendDlgItemMessage(dlg, 10003, CB_RESETCONTENT, 0, 0);
    Dlg_FillOutputVectorCombo(dlg, 10003, 5, 1, 0, true);
    EXPECT_EQ(Items(10003, false), (std::vector<std::string>{"1..Displacement", "3..Hidden"}));
    Win_SendDlgItemMessage(dlg, 10003, CB_RESETCONTENT, 0, 0);
    Dlg_FillOutputVectorCombo(dlg, 10003, 5, 0, 1, true);
    EXPECT_EQ(Items(10003, false), (std::vector<std::string>{"1000001..Corner"}));
    // The list version has no class argument: type 1 brings in both the ordinary and the corner
    // vector, while the unlisted 3 stays out.
    Dlg_FillOutputVectorList(dlg, 10004, 5, 1, false, true);
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"1..Displacement", "1000001..Corner"}));
    EXPECT_EQ(Selected(10004), 1);
    // Nothing was stored under 6, so even with unlisted vectors allowed the list stays empty.
    Dlg_FillOutputVectorList(dlg, 10005, 6, 0, true, false);
    EXPECT_TRUE(Items(10005, true).empty());
}

TEST_F(ListsTest, AddingAndMovingLines)
{
    EXPECT_TRUE(Dlg_AddListItem(dlg, 10004, 1, "One", true, false));
    EXPECT_TRUE(Dlg_AddListItem(dlg, 10004, -1, "Plain", false, false));
    EXPECT_TRUE(Dlg_AddListItem(dlg, 10004, -1, "Forced", false, true));
    // A title of 170 characters is too long and is dropped whole, leaving "4..". An id of -1 is
    // left off the line unless the last argument forces it, as with "-1..Forced".
    EXPECT_TRUE(Dlg_AddListItem(dlg, 10004, 4, std::string(170, 'x').c_str(), false, false));
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"1..One", "Plain", "-1..Forced", "4.."}));
    EXPECT_FALSE(Dlg_AddListItemRes(dlg, 10004, 5, 64399, false, false)) << "no such string";
    EXPECT_TRUE(Dlg_AddListItemRes(dlg, 10005, 0, 64300, true, false));

    // The last item moved with deletion: the source selects its new last item.
    EXPECT_TRUE(Dlg_MoveListItem(dlg, 10004, 10005, 3, true));
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"1..One", "Plain", "-1..Forced"}));
    EXPECT_EQ(Items(10005, true), (std::vector<std::string>{"0..None", "4.."}));
    EXPECT_EQ(Selected(10004), 2);
    EXPECT_EQ(Selected(10005), 1);
    // The selected item, from the middle.
    Win_SendDlgItemMessage(dlg, 10004, LB_SETCURSEL, 1, 0);
    // Target 0 means no receiving list, so the line is just deleted, and index -1 stands for the
    // selected line. The selection stays at index 1, now held by the line that moved up.
    EXPECT_TRUE(Dlg_MoveListItem(dlg, 10004, 0, -1, true));
    EXPECT_EQ(Items(10004, true), (std::vector<std::string>{"1..One", "-1..Forced"}));
    EXPECT_EQ(Selected(10004), 1);
    // Nothing selected, or no such item.
    Win_SendDlgItemMessage(dlg, 10005, LB_SETCURSEL, (WPARAM)-1, 0);
    EXPECT_FALSE(Dlg_MoveListItem(dlg, 10005, 10004, -1, false));
    EXPECT_FALSE(Dlg_MoveListItem(dlg, 10005, 10004, 9, false));

    Win_SendDlgItemMessage(dlg, 10003, CB_ADDSTRING, 0, (LPARAM) "8..Eight");
    Win_SendDlgItemMessage(dlg, 10003, CB_SETCURSEL, 0, 0);
    Win_SetDlgItemText(dlg, 10003, "typed");
    // The selected line replaces whatever was typed into the edit part.
    Dlg_ComboSelToText(dlg, 10003);
    char text[64];
    Win_GetDlgItemText(dlg, 10003, text, sizeof text);
    EXPECT_STREQ(text, "8..Eight");
}

}  // namespace
