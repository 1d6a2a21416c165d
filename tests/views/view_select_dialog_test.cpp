// View Select driven by keystrokes: styles stored into the view when their data exists, OK held
// back when it does not, Cancel restoring the view, and the style rules without output data.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/win/win_backend.h"
#include "results/output_store.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_select_dialog.h"

namespace {

void ViewSelectDialogPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

}  // namespace

class ViewSelectDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
    }
    static void Open(int32_t id, int32_t set, int32_t deformVector)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        v.output_set = set;
        v.deform_vector = deformVector;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord Stored(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
};

TEST_F(ViewSelectDialogTest, StoresStylesWhoseDataExists)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    Open(1, set, 1);
    ViewSelectDialogPress('D', WINKEY_ALT);  // Deform
    ViewSelectDialogPress('Q', WINKEY_ALT);  // Quick Hidden Line
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    EXPECT_EQ(Stored(1).deform_style, DEFORM_STYLE_DEFORM);
    EXPECT_EQ(Stored(1).display_style, VIEW_STYLE_QUICK_HIDDEN);

    // a contour without a contour vector: OK stays disabled, Cancel leaves the view as it was
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_EQ(Stored(1).contour_style, CONTOUR_STYLE_NONE);
    EXPECT_EQ(Stored(1).deform_style, DEFORM_STYLE_DEFORM);

    // Cancel after a valid change restores it too
    ViewSelectDialogPress('N', WINKEY_ALT);  // None - Model Only
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_EQ(Stored(1).deform_style, DEFORM_STYLE_DEFORM);
}

TEST_F(ViewSelectDialogTest, WithoutOutputOnlyModelStyles)
{
    Open(1, 0, 0);
    ViewSelectDialogPress('D', WINKEY_ALT);  // disabled without output sets
    ViewSelectDialogPress('X', WINKEY_ALT);  // XY vs ID: disabled as well
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    EXPECT_EQ(Stored(1).deform_style, DEFORM_STYLE_NONE);
    EXPECT_EQ(Stored(1).display_style, VIEW_STYLE_DRAW_MODEL);
}

TEST_F(ViewSelectDialogTest, StyleRules)
{
    struct Case {
        const char* what;
        int32_t style, deform, contour, render, skip;
        bool output;
        int32_t wantStyle, wantDeform, wantContour, wantSkip;
    };
    const Case cases[] = {
        {"no output: XY and post styles go", 7, 1, 1, 0, 0, false, 0, 0, 0, 0},
        {"render on wireframe drops post styles", 1, 2, 1, 1, 1, true, 1, 0, 0, 0},
        {"render rules out vector and trace", 2, 4, 1, 1, 0, true, 2, 0, 1, 0},
        {"skip kept for animate with a contour", 2, 2, 1, 0, 1, true, 2, 2, 1, 1},
        {"skip dropped for animate alone", 2, 2, 0, 0, 1, true, 2, 2, 0, 0},
        {"skip kept for trace", 0, 5, 0, 0, 1, true, 0, 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.display_style = c.style;
        v.deform_style = c.deform;
        v.contour_style = c.contour;
        v.render_mode = static_cast<uint8_t>(c.render);
        v.skip_deformation = static_cast<uint8_t>(c.skip);
        View_ApplySelectRules(&v, c.output, true);
        EXPECT_EQ(v.display_style, c.wantStyle);
        EXPECT_EQ(v.deform_style, c.wantDeform);
        EXPECT_EQ(v.contour_style, c.wantContour);
        EXPECT_EQ(v.skip_deformation, c.wantSkip);
    }
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.display_style = VIEW_STYLE_XY_OF_FUNCTION;
    View_ApplySelectRules(&v, true, false);
    EXPECT_EQ(v.display_style, VIEW_STYLE_DRAW_MODEL);
}

TEST_F(ViewSelectDialogTest, ModelDataStoresChoicesAndRefusesMissingFunction)
{
    LoadSetRecord loads{};
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 3, &loads));
    FunctionRecord function{};
    ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 7, &function));
    GroupRecord group{};
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 5, &group));
    Open(1, 0, 0);
    Open(2, 0, 0);
    {
        ViewRecord v = Stored(2);
        v.load_set = 0;
        v.group = 5;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &v));
    }
    EXPECT_EQ(Stored(2).group, 5);
    // a function that does not exist: the field reader's message, the dialog stays; Cancel
    ViewSelectDialogPress('F', WINKEY_ALT);
    WinNull_InputText("8");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_FALSE(View_ModelDataDialog(0, true));
    EXPECT_NE(LastLine().find(" 8 "), std::string::npos) << LastLine();
    EXPECT_EQ(Stored(2).function_id, 0);
    EXPECT_EQ(Stored(2).group, 5);

    // load set "None" -> "Select" set 3, the function 7; the view showing group 5 keeps it
    ViewSelectDialogPress('L', WINKEY_ALT);
    ViewSelectDialogPress(VK_DOWN);
    ViewSelectDialogPress(VK_TAB);
    WinNull_InputText("3");
    ViewSelectDialogPress('F', WINKEY_ALT);
    WinNull_InputText("7");
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_TRUE(View_ModelDataDialog(0, true));
    const ViewRecord v = Stored(2);
    EXPECT_EQ(v.load_set, 3);
    EXPECT_EQ(v.function_id, 7);
    EXPECT_EQ(v.group, 5);
    EXPECT_EQ(Stored(1).load_set, -1) << "without All Views only the active view";
}

TEST_F(ViewSelectDialogTest, PostDataChosenFromViewSelect)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    for (int32_t id : {1, 60031}) ASSERT_NE(Out_CreateVectorOfKind(set, id, 0, OUT_KIND_NODAL, "V"), 0);
    Open(1, 0, 0);
    ViewRecord before = Stored(1);
    before.deform_vector = 0;
    before.contour_vector = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &before));

    // a contour vector the set does not hold: the reader's message, Cancel keeps the view
    ViewSelectDialogPress('U', WINKEY_ALT);  // Deformed and Contour Data...
    ViewSelectDialogPress('C', WINKEY_ALT);
    WinNull_InputText("7033");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_NE(LastLine().find("7033"), std::string::npos) << LastLine();
    EXPECT_EQ(Stored(1).output_set, 0);

    // Deform and Contour with the data the dialog offers: the active set, vector 1 and 60031
    ViewSelectDialogPress('D', WINKEY_ALT);
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    const ViewRecord v = Stored(1);
    EXPECT_EQ(v.output_set, set);
    EXPECT_EQ(v.deform_vector, 1);
    EXPECT_EQ(v.contour_vector, 60031);
    EXPECT_EQ(v.deform_style, DEFORM_STYLE_DEFORM);
    EXPECT_EQ(v.contour_style, CONTOUR_STYLE_CONTOUR);
}

TEST_F(ViewSelectDialogTest, TraceLocationsNeedAnExistingNode)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    NodeRecord node{};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 4, &node));
    Open(1, set, 1);
    ViewSelectDialogPress('U', WINKEY_ALT);  // Deformed and Contour Data...
    ViewSelectDialogPress('L', WINKEY_ALT);  // Trace Locations...
    ViewSelectDialogPress('I', WINKEY_ALT);
    ViewSelectDialogPress(VK_TAB);
    WinNull_InputText("9");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_NE(LastLine().find(" 9 "), std::string::npos) << LastLine();
    EXPECT_EQ(Stored(1).trace_mode, 0);

    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress('L', WINKEY_ALT);
    ViewSelectDialogPress('I', WINKEY_ALT);
    ViewSelectDialogPress(VK_TAB);
    WinNull_InputText("4");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    EXPECT_EQ(Stored(1).trace_mode, 1);
    EXPECT_EQ(Stored(1).trace_id, 4);
}

TEST_F(ViewSelectDialogTest, ContourVectorsOfOneKind)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    ASSERT_NE(Out_CreateVectorOfKind(set, 300001, 0, OUT_KIND_ELEMENTAL, "E"), 0);
    Open(1, set, 1);
    ViewSelectDialogPress('U', WINKEY_ALT);  // Deformed and Contour Data...
    ViewSelectDialogPress('R', WINKEY_ALT);  // Contour Vectors...
    ViewSelectDialogPress(VK_RETURN);        // no component of vector 1
    ViewSelectDialogPress(VK_ESCAPE);        // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_TRUE(Printed("You must select at least one component vector."));

    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress('1', WINKEY_ALT);
    WinNull_InputText("1");
    ViewSelectDialogPress('2', WINKEY_ALT);
    WinNull_InputText("300001");
    ViewSelectDialogPress(VK_RETURN);  // nodal and elemental together
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_TRUE(Printed("All selected vectors must be either Nodal or Elemental."));
    EXPECT_EQ(Stored(1).contour_vector1[0], 0);

    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress('1', WINKEY_ALT);
    WinNull_InputText("1");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    EXPECT_EQ(Stored(1).contour_vector1[0], 1);
    EXPECT_EQ(Stored(1).contour_vector2[0], 0);
}

TEST_F(ViewSelectDialogTest, FreebodyOptions)
{
    // the popup without an output set in the view: the message and no dialog
    Open(1, 0, 0);
    View_FreebodyDialog(0);
    EXPECT_TRUE(Printed("You must choose an Output Set before using this command."));

    const int32_t plain = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "P");
    ASSERT_NE(Out_CreateVectorOfKind(plain, 1, 0, OUT_KIND_NODAL, "V"), 0);
    const int32_t loads = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "L");
    ASSERT_NE(Out_CreateVectorOfKind(loads, 85000, 0, OUT_KIND_ELEMENTAL, "F"), 0);
    auto start = [&](int32_t set, std::initializer_list<int32_t> flags, std::initializer_list<int32_t> options) {
        ViewRecord v = Stored(1);
        v.output_set = set;
        for (int32_t k = 0; k < 7; k++) v.freebody_flags[k] = 0;
        for (int32_t k = 0; k < 12; k++) v.freebody_options[k] = 0;
        for (int32_t k : flags) v.freebody_flags[k] = 1;
        for (int32_t k : options) v.freebody_options[k] = 1;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    };

    // no element loads in the set: the three element-load kinds are cleared
    start(plain, {0, 1, 4, 5, 6}, {0});
    ViewSelectDialogPress(VK_RETURN);
    View_FreebodyDialog(0);
    ViewRecord v = Stored(1);
    EXPECT_EQ(v.freebody_flags[1], 1);
    for (int32_t k : {4, 5, 6}) EXPECT_EQ(v.freebody_flags[k], 0) << k;

    // shown with no load kind: refused, nothing stored
    start(loads, {0}, {0});
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    View_FreebodyDialog(0);
    EXPECT_TRUE(Printed("You must select at least one type of load for a Freebody Display."));

    // total summed loads clear the other kinds, all internal nodes and the summation
    start(loads, {0, 1, 2, 6}, {0, 2, 3});
    ViewSelectDialogPress(VK_RETURN);
    View_FreebodyDialog(0);
    v = Stored(1);
    for (int32_t k : {1, 2}) EXPECT_EQ(v.freebody_flags[k], 0) << k;
    EXPECT_EQ(v.freebody_flags[6], 1);
    EXPECT_EQ(v.freebody_options[2], 0);
    EXPECT_EQ(v.freebody_options[3], 0);
    EXPECT_EQ(v.freebody_options[0], 1);
}

TEST_F(ViewSelectDialogTest, SectionCutFieldsOnlyForSectionCut)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    Open(1, set, 1);
    {
        ViewRecord v = Stored(1);
        v.contour_style = CONTOUR_STYLE_SECTION_CUT;
        v.contour_vector = 1;
        v.section_count = 4;
        v.section_spacing = 0.5;
        for (double& n : v.section_normal) n = 0;  // no plane yet
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    }
    // Contour Sections with a count of 100: the reader's message, nothing stored
    ViewSelectDialogPress('C', WINKEY_ALT);  // the Contour field, then Cut Model, which shares the key
    ViewSelectDialogPress('C', WINKEY_ALT);
    ViewSelectDialogPress(VK_DOWN);  // Contour Sections
    ViewSelectDialogPress('B', WINKEY_ALT);
    WinNull_InputText("100");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_FALSE(View_PostDataDialog(0, true, nullptr));
    EXPECT_TRUE(Printed("100"));
    EXPECT_EQ(Stored(1).section_contour_mode, 0);
    EXPECT_EQ(Stored(1).section_count, 4);

    ViewSelectDialogPress('C', WINKEY_ALT);
    ViewSelectDialogPress('C', WINKEY_ALT);
    ViewSelectDialogPress(VK_DOWN);
    ViewSelectDialogPress('B', WINKEY_ALT);
    WinNull_InputText("12");
    ViewSelectDialogPress('G', WINKEY_ALT);
    WinNull_InputText("2.5");
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_TRUE(View_PostDataDialog(0, true, nullptr));
    ViewRecord v = Stored(1);
    EXPECT_EQ(v.section_contour_mode, 1);
    EXPECT_EQ(v.section_count, 12);
    EXPECT_DOUBLE_EQ(v.section_spacing, 2.5);
    EXPECT_DOUBLE_EQ(v.section_normal[2], 0.0);

    // Define Section: the plane dialog starts from a null normal along Z; OK there keeps the
    // plane in the buffer, and OK stores it
    ViewSelectDialogPress('I', WINKEY_ALT);
    ViewSelectDialogPress(VK_RETURN);        // the plane dialog
    ViewSelectDialogPress('O', WINKEY_ALT);  // back on the output set; Enter is OK
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_TRUE(View_PostDataDialog(0, true, nullptr));
    v = Stored(1);
    EXPECT_DOUBLE_EQ(v.section_normal[2], 1.0);
    EXPECT_EQ(v.section_count, 12);

    // another contour style leaves the section fields as they are
    v.contour_style = CONTOUR_STYLE_CONTOUR;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    ViewSelectDialogPress('C', WINKEY_ALT);  // the Contour field now: Cut Model is disabled
    WinNull_InputText("1");
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_TRUE(View_PostDataDialog(0, true, nullptr));
    EXPECT_EQ(Stored(1).section_count, 12);
    EXPECT_EQ(Stored(1).contour_vector, 1);
}

TEST_F(ViewSelectDialogTest, ContourVectorColorsAndDirection)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    Open(1, set, 1);
    // a colour above 30588: the reader's message, nothing stored
    ViewSelectDialogPress('U', WINKEY_ALT);  // Deformed and Contour Data...
    ViewSelectDialogPress('R', WINKEY_ALT);  // Contour Vectors...
    ViewSelectDialogPress('1', WINKEY_ALT);
    WinNull_InputText("1");
    ViewSelectDialogPress('3', WINKEY_ALT);
    ViewSelectDialogPress(VK_TAB);  // the first column's colour (rows 2 and 3 are off for Standard Vectors)
    WinNull_InputText("30589");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the message box
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_TRUE(Printed("30589"));
    EXPECT_EQ(Stored(1).contour_vector1[0], 0);

    // Single Value without a direction is refused; Display Direction starts the vector dialog
    // along Z, and OK there gives the direction that OK then stores with the colour
    {
        ViewRecord v = Stored(1);
        v.contour_vector_type = 1;
        for (double& d : v.contour_vector_direction) d = 0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    }
    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress('1', WINKEY_ALT);
    WinNull_InputText("1");
    ViewSelectDialogPress('3', WINKEY_ALT);
    ViewSelectDialogPress(VK_TAB);
    WinNull_InputText("12");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the direction message
    ViewSelectDialogPress('3', WINKEY_ALT);
    for (int32_t k = 0; k < 7; k++) ViewSelectDialogPress(VK_TAB);  // three colours and their palettes, the hide box
    ViewSelectDialogPress(VK_TAB);                                  // Display Direction...
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);  // the vector dialog
    ViewSelectDialogPress('O', WINKEY_ALT);
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_RETURN);
    EXPECT_EQ(View_SelectDialog(0), IDOK);
    EXPECT_TRUE(Printed("You must specify a Display Direction Vector with Single Value Contour Vectors."));
    const ViewRecord v = Stored(1);
    EXPECT_EQ(v.contour_vector1[0], 1);
    EXPECT_EQ(v.contour_vector_type, 1);
    EXPECT_EQ(v.item_color[75], 12);
    EXPECT_DOUBLE_EQ(v.contour_vector_direction[2], 1.0);
    EXPECT_DOUBLE_EQ(v.contour_vector_direction[0], 0.0);
}

TEST_F(ViewSelectDialogTest, FreebodyLengthOutOfRangeStoresNothing)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "L");
    ASSERT_NE(Out_CreateVectorOfKind(set, 85000, 0, OUT_KIND_ELEMENTAL, "F"), 0);
    Open(1, set, 0);
    ViewRecord v = Stored(1);
    v.freebody_flags[0] = v.freebody_flags[1] = 1;
    v.freebody_options[0] = 1;
    v.freebody_length_max = 20;
    v.freebody_group = -1;  // the group key then reaches "Active", the first of the radios
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    for (const char* length : {"150", "-1"}) {
        SCOPED_TRACE(length);
        ViewSelectDialogPress('G', WINKEY_ALT);       // the group radios
        ViewSelectDialogPress(VK_TAB, WINKEY_SHIFT);  // back to the maximum length
        WinNull_InputText(length);
        ViewSelectDialogPress(VK_RETURN);
        ViewSelectDialogPress(VK_ESCAPE);  // the message box
        ViewSelectDialogPress(VK_ESCAPE);
        View_FreebodyDialog(0);
        EXPECT_NE(LastLine().find(length), std::string::npos) << LastLine();
        EXPECT_EQ(Stored(1).freebody_length_max, 20);
    }
    ViewSelectDialogPress('G', WINKEY_ALT);
    ViewSelectDialogPress(VK_TAB, WINKEY_SHIFT);
    WinNull_InputText("60");
    ViewSelectDialogPress(VK_RETURN);
    View_FreebodyDialog(0);
    EXPECT_EQ(Stored(1).freebody_length_max, 60);
}

TEST_F(ViewSelectDialogTest, CancelledDataDialogTakesBackWhatItsOptionsStored)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    ASSERT_NE(Out_CreateVectorOfKind(set, 1, 0, OUT_KIND_NODAL, "V"), 0);
    Open(1, set, 1);
    // Vector contour; its first vector chosen in Contour Vectors... (stored at once), then the
    // data dialog is cancelled: View Select no longer sees the vector and keeps OK disabled
    ViewSelectDialogPress('R', WINKEY_ALT);                          // Contour
    for (int32_t k = 0; k < 5; k++) ViewSelectDialogPress(VK_DOWN);  // to Vector
    ViewSelectDialogPress('U', WINKEY_ALT);
    ViewSelectDialogPress('R', WINKEY_ALT);
    ViewSelectDialogPress('1', WINKEY_ALT);
    WinNull_InputText("1");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);  // the data dialog
    ViewSelectDialogPress(VK_RETURN);  // OK is disabled
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_EQ(Stored(1).contour_style, CONTOUR_STYLE_NONE);
    EXPECT_EQ(Stored(1).contour_vector1[0], 0);

    // Model Data confirmed inside View Select, then View Select cancelled: the load set comes back
    LoadSetRecord loads{};
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 3, &loads));
    ViewSelectDialogPress('E', WINKEY_ALT);  // Model Data...
    ViewSelectDialogPress('L', WINKEY_ALT);
    ViewSelectDialogPress(VK_DOWN);
    ViewSelectDialogPress(VK_DOWN);
    ViewSelectDialogPress(VK_TAB);
    WinNull_InputText("3");
    ViewSelectDialogPress(VK_RETURN);
    ViewSelectDialogPress(VK_ESCAPE);
    EXPECT_EQ(View_SelectDialog(0), IDCANCEL);
    EXPECT_EQ(Stored(1).load_set, -1);
}

TEST_F(ViewSelectDialogTest, StandardVectorsListTheStandardIdsOnly)
{
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    // 5000 is no standard vector; 7827 is a ply beyond the first missing ply pair (7626/7627)
    for (int32_t id : {1, 5000, 7026, 7427, 7827, 60016})
        ASSERT_NE(Out_CreateVectorOfKind(set, id, 0, OUT_KIND_ELEMENTAL, "V"), 0);
    Open(1, set, 1);
    struct Case {
        int32_t type, downs, want;
    };
    // Standard Vectors: None, 1, 7026, 7427, 60016; Single Value: the set's listed vectors, 7827
    // among them (the first press selects None)
    const Case cases[] = {{0, 5, 60016}, {0, 4, 7427}, {1, 5, 7827}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        ViewRecord v = Stored(1);
        v.contour_vector_type = static_cast<int16_t>(c.type);
        v.contour_vector_direction[2] = 1;
        v.contour_vector1[0] = 0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ViewSelectDialogPress('U', WINKEY_ALT);
        ViewSelectDialogPress('R', WINKEY_ALT);
        ViewSelectDialogPress('1', WINKEY_ALT);
        for (int32_t k = 0; k < c.downs; k++) ViewSelectDialogPress(VK_DOWN);
        ViewSelectDialogPress(VK_RETURN);
        ViewSelectDialogPress(VK_RETURN);
        ViewSelectDialogPress(VK_RETURN);
        EXPECT_EQ(View_SelectDialog(0), IDOK);
        EXPECT_EQ(Stored(1).contour_vector1[0], c.want);
    }
}
