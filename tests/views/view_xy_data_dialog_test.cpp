// Select XY Curve Data driven by keystrokes: curves stored one by one as the curve radios switch,
// a field that fails keeping the dialog (and the curve) with nothing stored, Cancel taking back
// curve switches already stored, the fields of each XY style, and the way in from View Select.
#include <cstdio>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_strings.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/res/res.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_output_info.h"
#include "views/view_select_dialog.h"

namespace {

void ViewXyDataDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }
void Alt(char key) { ViewXyDataDialogPress(static_cast<uint32_t>(key), WINKEY_ALT); }
void ViewXyDataDialogType(const char* text) { WinNull_InputText(text); }

intptr_t PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? 1 : 0; }

std::string Text(HWND dlg, int32_t id)
{
    char text[80] = "";
    Win_GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

std::string String(int32_t id)
{
    char text[80] = "";
    Msg_LoadString(id, text, sizeof text);
    return text;
}

}  // namespace

class ViewXyDataDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
        for (int32_t id : {3, 4}) {
            NodeRecord node{};
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &node));
        }
        setA = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "A");
        setB = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "B");
        for (int32_t set : {setA, setB}) ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id, int32_t style)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        v.display_style = style;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord Stored(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    // The current curve's output set and vector typed into their fields.
    static void Curve(const char* set, const char* vector)
    {
        Alt('O');
        ViewXyDataDialogType(set);
        Alt('T');
        ViewXyDataDialogType(vector);
    }
    int32_t setA = 0, setB = 0;
};

TEST_F(ViewXyDataDialogTest, CurvesOfXyVsSetStoreOneByOne)
{
    Open(1, VIEW_STYLE_XY_VS_SET);
    char a[12], b[12];
    std::snprintf(a, sizeof a, "%d", setA);
    std::snprintf(b, sizeof b, "%d", setB);
    Curve(a, "1");
    Alt('I');
    ViewXyDataDialogType("3");
    Alt('2');  // curve 2: curve 1 is stored first
    Curve(b, "1");
    Alt('I');
    ViewXyDataDialogType("4");
    Alt('5');
    Alt('1');  // back to curve 1, then Delete Curve empties it
    Alt('C');
    ViewXyDataDialogPress(VK_RETURN);
    EXPECT_TRUE(View_XyDataDialog(0, true));
    const ViewRecord v = Stored(1);
    EXPECT_EQ(v.xy_output_set[0], 0);
    EXPECT_EQ(v.xy_vector[0], 0);
    EXPECT_EQ(v.xy_entity[0], 0);
    EXPECT_EQ(v.xy_output_set[1], setB);
    EXPECT_EQ(v.xy_vector[1], 1);
    EXPECT_EQ(v.xy_entity[1], 4);
    for (int32_t c = 2; c < VIEW_XY_CURVES; c++) EXPECT_EQ(v.xy_output_set[c], 0) << c;
    EXPECT_EQ(v.xy_first_set, 0);
    EXPECT_EQ(v.xy_last_set, 0);
}

TEST_F(ViewXyDataDialogTest, FailingFieldKeepsTheCurveAndCancelTakesBackSwitches)
{
    Open(1, VIEW_STYLE_XY_VS_SET);
    char a[12];
    std::snprintf(a, sizeof a, "%d", setA);
    // curve 1 stored by the switch to curve 2; curve 2 names node 9, which does not exist: the
    // switch to curve 3 is refused with the reader's message; Cancel takes curve 1 back as well
    Curve(a, "1");
    Alt('I');
    ViewXyDataDialogType("3");
    Alt('2');
    Curve(a, "1");
    Alt('I');
    ViewXyDataDialogType("9");
    Alt('3');
    ViewXyDataDialogPress(VK_ESCAPE);  // the message box
    ViewXyDataDialogPress(VK_ESCAPE);
    EXPECT_FALSE(View_XyDataDialog(0, true));
    EXPECT_NE(LastLine().find(" 9 "), std::string::npos) << LastLine();
    EXPECT_EQ(Stored(1).xy_output_set[0], 0);
    EXPECT_EQ(Stored(1).xy_output_set[1], 0);
}

TEST_F(ViewXyDataDialogTest, FieldsOutOfRangeStoreNothing)
{
    struct Case {
        const char* what;
        int32_t style;
        const char* set;
        const char* vector;
        char fieldKey;  // 0: none; 'G' the group combo; 'I' the location, From 2 and To 1
        const char* value;
        const char* printed;  // part of the reader's message; null: not checked
    };
    const Case cases[] = {
        {"output set that does not exist", VIEW_STYLE_XY_VS_ID, "77", "", 0, "", " 77 "},
        {"vector missing from the set", VIEW_STYLE_XY_VS_ID, "1", "88", 0, "", " 88 "},
        {"group that does not exist", VIEW_STYLE_XY_VS_ID, "1", "1", 'G', "6", " 6 "},
        {"set range ending before it starts", VIEW_STYLE_XY_VS_SET, "1", "1", 'I', "3", nullptr},
    };
    int32_t viewId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View_WindowsReset();
        Open(viewId, c.style);
        Curve(c.set, c.vector);
        if (c.fieldKey == 'G') {
            Alt('G');  // the group radios: from None to Select, then its combo
            ViewXyDataDialogPress(VK_DOWN);
            ViewXyDataDialogPress(VK_TAB);
            ViewXyDataDialogType(c.value);
        } else if (c.fieldKey == 'I') {
            Alt('I');
            ViewXyDataDialogType(c.value);
            ViewXyDataDialogPress(VK_TAB);  // From 2, To 1
            ViewXyDataDialogType("2");
            ViewXyDataDialogPress(VK_TAB);
            ViewXyDataDialogType("1");
        }
        const int32_t lines = Msg_LineCount();
        ViewXyDataDialogPress(VK_RETURN);
        ViewXyDataDialogPress(VK_ESCAPE);  // the message box
        ViewXyDataDialogPress(VK_ESCAPE);
        EXPECT_FALSE(View_XyDataDialog(0, true));
        EXPECT_GT(Msg_LineCount(), lines);
        if (c.printed != nullptr) EXPECT_NE(LastLine().find(c.printed), std::string::npos) << LastLine();
        const ViewRecord v = Stored(viewId);
        EXPECT_EQ(v.xy_output_set[0], 0);
        EXPECT_EQ(v.xy_vector[0], 0);
        EXPECT_EQ(v.group, 0);
        EXPECT_EQ(v.xy_first_set, 0);
        viewId++;
    }
}

TEST_F(ViewXyDataDialogTest, PositionAxisAndSystem)
{
    GroupRecord group{};
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 5, &group));
    Open(1, VIEW_STYLE_XY_VS_POSITION);
    Open(2, VIEW_STYLE_XY_VS_POSITION);
    View_SetAllViews(true);
    // a coordinate system that does not exist is refused; system 1 always exists
    Curve("1", "1");
    Alt('Z');
    ViewXyDataDialogPress(VK_TAB);
    ViewXyDataDialogType("12");
    ViewXyDataDialogPress(VK_RETURN);
    ViewXyDataDialogPress(VK_ESCAPE);  // the message box; the reader refocuses the system
    ViewXyDataDialogType("1");
    Alt('G');
    ViewXyDataDialogPress(VK_DOWN);
    ViewXyDataDialogPress(VK_TAB);
    ViewXyDataDialogType("5");
    ViewXyDataDialogPress(VK_RETURN);
    EXPECT_TRUE(View_XyDataDialog(0, true));
    EXPECT_TRUE(Printed(" 12 "));
    for (int32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        const ViewRecord v = Stored(id);
        EXPECT_EQ(v.xy_position_axis, 2);
        EXPECT_EQ(v.xy_csys, 1);
        EXPECT_EQ(v.group, 5);
        EXPECT_EQ(v.xy_output_set[0], 1) << "with All Views every open view gets the curve";
    }
}

TEST_F(ViewXyDataDialogTest, FromViewSelectWithTheChosenStyle)
{
    Open(1, VIEW_STYLE_DRAW_MODEL);
    // XY vs ID without curves: OK stays disabled; X&Y Data... gives the curve, then OK stores
    Alt('X');  // XY vs ID
    Alt('Y');  // XY Data...
    Curve("2", "1");
    ViewXyDataDialogPress(VK_RETURN);
    ViewXyDataDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    const ViewRecord v = Stored(1);
    EXPECT_EQ(v.display_style, VIEW_STYLE_XY_VS_ID);
    EXPECT_EQ(v.xy_output_set[0], 2);
    EXPECT_EQ(v.xy_vector[0], 1);

    // Cancel of View Select takes back what the curve dialog stored
    Alt('Y');
    Alt('C');  // Delete Curve
    ViewXyDataDialogPress(VK_RETURN);
    ViewXyDataDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_EQ(Stored(1).xy_output_set[0], 2);
}

TEST_F(ViewXyDataDialogTest, ProgramNames)
{
    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {{2, "KZW/Tovel 2"}, {3, "KZW/Tovel 2"}, {18, "Tessmar*STRESS (Corvane)"},
                          {31, "NE/Nastran"}, {33, "TMG"},        {32, "Unknown"},
                          {0, "Unknown"},     {40, "Unknown"}};
    for (const Case& c : cases) EXPECT_EQ(String(View_ProgramNameId(c.code)), c.name) << c.code;
    EXPECT_NE(View_ProgramNameId(1), View_ProgramNameId(0));
    EXPECT_NE(View_ProgramNameId(9), View_ProgramNameId(0));
}

TEST_F(ViewXyDataDialogTest, OutputPanel)
{
    const int32_t set = Out_CreateSet(1, 18, 2.5, "Panel");
    const int32_t data = Out_CreateVectorOfKind(set, 7, 0, OUT_KIND_NODAL, "Values");
    ASSERT_NE(data, 0);
    const int32_t ids[2] = {3, 4};
    const float values[2] = {9.0f, -1.5f};
    ASSERT_TRUE(Out_PutIdValuePairs(2, data, ids, values));
    OutputVectorRecord r;
    ASSERT_TRUE(Out_ReadVector(set, 7, &r));
    ASSERT_TRUE(Out_FinishVector(set, 7, true, &r));
    ASSERT_NE(Out_CreateVectorOfKind(set, 8, 0, OUT_KIND_NODAL, "Nothing"), 0);

    HWND dlg = Win_CreateDialog(0, Res_FindDialog(146), PlainProc, 0);
    ASSERT_NE(dlg, HWND{});
    View_ShowOutputInfo(dlg, set);
    EXPECT_EQ(Text(dlg, VIEW_INFO_PROGRAM), "Tessmar*STRESS (Corvane)");
    EXPECT_EQ(Text(dlg, VIEW_INFO_ANALYSIS), "1") << "without the shell's names the type's number";
    EXPECT_NE(Text(dlg, VIEW_INFO_VALUE).find("2.5"), std::string::npos) << Text(dlg, VIEW_INFO_VALUE);

    EXPECT_EQ(View_ShowVectorInfo(dlg, VIEW_INFO_VECTOR_ROW, set, 7), OUT_KIND_NODAL);
    EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW), "Node");
    EXPECT_NE(Text(dlg, VIEW_INFO_VECTOR_ROW + 1).find('9'), std::string::npos);
    EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW + 2), "3");
    EXPECT_NE(Text(dlg, VIEW_INFO_VECTOR_ROW + 3).find("-1.5"), std::string::npos);
    EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW + 4), "4");

    // a vector without values shows EMPTY, one that is not there clears the row, and so does a
    // set that cannot be read
    View_ShowVectorInfo(dlg, VIEW_INFO_VECTOR_ROW, set, 8);
    EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW), "EMPTY");
    for (int32_t k = 1; k < 5; k++) EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW + k), "") << k;
    EXPECT_EQ(View_ShowVectorInfo(dlg, VIEW_INFO_VECTOR_ROW, set, 99), 0);
    EXPECT_EQ(Text(dlg, VIEW_INFO_VECTOR_ROW), "");
    View_ShowOutputInfo(dlg, 999);
    EXPECT_EQ(Text(dlg, VIEW_INFO_PROGRAM), "");
    EXPECT_EQ(Text(dlg, VIEW_INFO_VALUE), "");
    Win_DestroyWindow(dlg);
}
