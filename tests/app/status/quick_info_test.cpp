// The quick-info tooltip of the started shell: the lines it lists for curves and materials, the
// copies of its text, the 5-pixel rule for hiding it, and that it outlives the view window that
// held it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/quick_info.h"
#include "app/shutdown.h"
#include "app/status_bar.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/view_windows.h"

namespace {

using Lines = char[QUICK_INFO_LINES][QUICK_INFO_CHARS];

// Checks the quick-info text and window against records the tests write themselves. Most tests
// store records, choose with Status_SetQuickInfoType what an element is described as, name the
// record under the cursor and compare the returned lines. The window tests instead arm the timer,
// call its handler directly and watch the tip's visibility and parent. The chosen type and the
// current quick-info record are state outside the fixture, so they have to be set before the text
// is asked for. A derived fixture adds a view with output vectors and fills that view's display
// tables.
class QuickInfo : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartShell("ShowStatusBar=1\nTrackPick=1\n"));
        ASSERT_NE(Status_QuickInfoWindow(), 0u);
        Win_PumpMessages();
    }
    // The copy gives the database call a writable buffer while callers can pass temporaries and
    // const records. A failed assertion here leaves only this helper, so the calling test is
    // marked as failed but runs on.
    template <typename R> static void Write(int32_t type, int32_t id, const R& r)
    {
        R copy = r;
        ASSERT_TRUE(Db_WriteBytes(type, id, &copy, DB_ALL_RECORD));
    }
    // Gets the text without a timer or a visible tip: it sets the current record and asks for the
    // lines. The second to last flag is false, so no text entity is made, and the point is then of
    // no interest. The count returned limits which entries of the fixed array are read, so an
    // empty result means no lines at all.
    static std::vector<std::string> Describe(int32_t type, int32_t id)
    {
        Status_SetQuickInfoRecord(QuickInfoRecord{false, 10, 10, 1, type, SET_MAIN, id});
        Lines lines;
        int32_t heights[QUICK_INFO_LINES], w = 0, h = 0;
        const int32_t n = Status_QuickInfoText(lines, heights, &w, &h, false, false, 0, POINT{0, 0});
        std::vector<std::string> out;
        for (int32_t i = 0; i < n; i++) out.emplace_back(lines[i]);
        return out;
    }
    // Formats an expected number with the formatter's own rules, so the tests compare which value
    // is shown rather than how it is rounded. The result is copied into a string on return, which
    // lets several calls stand in one expression although each resets the ring.
    static std::string Real(double v)
    {
        Txt_ResetRing();
        return Txt_FormatReal(v, 10, 7);
    }
};

TEST_F(QuickInfo, CurveLinesShowDivisionsAndBiasAtLeastOne)
{
    // The word holds the division count together with the mesh flags. A bias below 1 is shown as
    // its reciprocal with the side swapped: 0.5 becomes 2 at the end, while 4 stays 4 at the
    // start. With the centre flag the same split gives BothEnds below 1 and Center above it.
    struct Case {
        int32_t word;
        float bias;
        const char* words;  // after the factor
        double shown;
    };
    const Case cases[] = {
        {4, 0.5f, "Linear End", 2.0},
        {4, 4.0f, "Linear Start", 4.0},
        {4 | CURVE_MESH_GEOMETRIC, 0.25f, "Geometric End", 4.0},
        {4 | CURVE_MESH_CENTER, 0.5f, "Linear BothEnds", 2.0},
        {4 | CURVE_MESH_CENTER | CURVE_MESH_GEOMETRIC, 3.0f, "Geometric Center", 3.0},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        CurveRecord curve{};
        curve.meshDivisions = c.word;
        curve.meshBias = c.bias;
        Write(DBT_CURVE, ++id, curve);
        const std::vector<std::string> lines = Describe(DBT_CURVE, id);
        ASSERT_GE(lines.size(), 3u) << c.words;
        // The count stays 4 in every case, so the flag bits in the word must be masked off before
        // it is shown.
        EXPECT_EQ(lines[1], "MeshElem = 4");
        EXPECT_EQ(lines[2], "Bias = " + Real(c.shown) + " " + c.words);
    }
    // The number as the formatter writes it: the factor 2 of a linear bias 0.5.
    EXPECT_EQ(Describe(DBT_CURVE, 1)[2], "Bias = 2. Linear End");
    // A bias of exactly 1 gives no bias line; a curve that cannot be read only its name line.
    CurveRecord plain{};
    // With two divisions and a bias of 1 the name and the division line remain, which makes 2.
    // Curve 77 is never written, so only its name line is left.
    plain.meshDivisions = 2;
    plain.meshBias = 1.0f;
    Write(DBT_CURVE, 50, plain);
    EXPECT_EQ(Describe(DBT_CURVE, 50).size(), 2u);
    EXPECT_EQ(Describe(DBT_CURVE, 77).size(), 1u);
}

TEST_F(QuickInfo, MaterialOfTheElementAsValueLines)
{
    MaterialRecord m{};
    m.matlType = MATL_ISOTROPIC;
    // The slots match the expected lines in order: 0 is E, 3 is G, 6 is nu, 36 is alpha, 42 is k,
    // 48 is Cp and 49 is density.
    m.value[0] = 2.1e11, m.value[3] = 8.0e10, m.value[6] = 0.3;
    m.value[36] = 1.2e-5, m.value[42] = 45.0, m.value[48] = 460.0, m.value[49] = 7850.0;
    std::strcpy(m.title, "Steel");
    Write(DBT_MATERIAL, 3, m);
    PropertyRecord p{};
    p.propType = ELEM_PLATE;
    p.material = 3;
    Write(DBT_PROPERTY, 2, p);  // no title: "Untitled"
    // The lookup runs along a chain: element 9 names property 2, and property 2 names material 3.
    // The three IDs differ, so a lookup that used the wrong one would find no record or show a
    // wrong number.
    ElementRecord e{};
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    e.property = 2;
    e.node[0] = 1, e.node[1] = 2, e.node[2] = 3, e.node[3] = 4;
    Write(DBT_ELEMENT, 9, e);

    // The record under the cursor stays the element; this choice makes the text describe the
    // material reached through it.
    Status_SetQuickInfoType(DBT_MATERIAL);
    const std::vector<std::string> expected = {
        "Material 3 - Steel",        "  E = " + Real(2.1e11), "  G = " + Real(8.0e10), "  nu = " + Real(0.3),
        "  alpha = " + Real(1.2e-5), "  k = " + Real(45.0),   "  Cp = " + Real(460.0), "  density = " + Real(7850.0)};
    EXPECT_EQ(Describe(DBT_ELEMENT, 9), expected);
    EXPECT_EQ(expected[3], "  nu = 0.3");

    // The element itself: its property and material, then its nodes.
    Status_SetQuickInfoType(DBT_ELEMENT);
    const std::vector<std::string> lines = Describe(DBT_ELEMENT, 9);
    ASSERT_EQ(lines.size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the line open. A miss gives npos, which also differs from 0.
    EXPECT_EQ(lines[0].rfind("Element 9 - ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "  Property 2 - Untitled");
    EXPECT_EQ(lines[2], "  Material 3 - Steel");
    EXPECT_EQ(lines[3], "  Nodes: 1 2 3 4");

    // A rigid element has no property or material lines.
    e.elemType = ELEM_RIGID;
    // The record still names property 2, so the empty result follows from the element type and not
    // from a broken link.
    Write(DBT_ELEMENT, 10, e);
    Status_SetQuickInfoType(DBT_MATERIAL);
    EXPECT_TRUE(Describe(DBT_ELEMENT, 10).empty());
}

TEST_F(QuickInfo, ClicksCopyTheTextAsATextEntityInTheView)
{
    ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
    Win_PumpMessages();
    ASSERT_GT(View_WindowCount(), 0);
    const HWND view = View_WindowOfSlot(0);
    CurveRecord curve{};
    curve.meshDivisions = 4;
    curve.meshBias = 0.5f;
    Write(DBT_CURVE, 1, curve);
    Status_SetQuickInfoRecord(QuickInfoRecord{false, 10, 10, View_IdOfSlot(0), DBT_CURVE, SET_MAIN, 1});
    // A point in the upper-left quarter of the view's client area.
    RECT rc{};
    Win_GetClientRect(view, &rc);
    // The point is worked out in client coordinates and then converted, because the text call
    // takes it in screen coordinates. The point of -500, -500 used further down is a screen
    // position too.
    POINT at{rc.right / 4, rc.bottom / 4};
    Win_ClientToScreen(view, &at);
    Lines lines;
    int32_t heights[QUICK_INFO_LINES];
    // The true flag asks for the copy as a text entity. The two size pointers are null because
    // this test has no use for the width and height.
    Status_QuickInfoText(lines, heights, nullptr, nullptr, false, true, 0, at);
    int32_t id = 1;
    TextRecord t{};
    ASSERT_TRUE(Db_Read(id, &t));
    // The lines are joined by a carriage return and line feed, with none after the last line.
    EXPECT_STREQ(t.text, "Curve 1\r\nMeshElem = 4\r\nBias = 2. Linear End");
    EXPECT_EQ(t.modelText, 0);
    EXPECT_EQ(t.view, View_IdOfSlot(0));
    EXPECT_GT(t.origin[0], 0.0);
    // The middle of the view is 50 on both axes, as the second copy shows, so a point in the
    // upper-left quarter must land strictly between 0 and 50.
    EXPECT_LT(t.origin[0], 50.0);
    EXPECT_GT(t.origin[1], 0.0);
    EXPECT_LT(t.origin[1], 50.0);
    EXPECT_EQ(t.font, 71);
    // A second copy takes the next free ID; a point outside every view goes to the middle.
    Status_QuickInfoText(lines, heights, nullptr, nullptr, false, true, 0, POINT{-500, -500});
    id = 2;
    ASSERT_TRUE(Db_Read(id, &t));
    EXPECT_EQ(t.origin[0], 50.0);
    EXPECT_EQ(t.origin[1], 50.0);
}

TEST_F(QuickInfo, ShownTipKeepsWithinFivePixelsAndOutlivesItsView)
{
    ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
    Win_PumpMessages();
    const HWND view = View_WindowOfSlot(0);
    ASSERT_NE(view, 0u);
    CurveRecord curve{};
    curve.meshDivisions = 4;
    curve.meshBias = 0.5f;
    Write(DBT_CURVE, 1, curve);
    RECT rc{};
    Win_GetClientRect(view, &rc);
    POINT at{rc.right / 2, rc.bottom / 2};
    POINT screen = at;
    Win_ClientToScreen(view, &screen);
    Win_SetCursorPos(screen.x, screen.y);
    // Makes sure that the view is the window under the cursor before anything is shown. Without
    // this, a window lying over the view could make the later checks fail for a reason that has
    // nothing to do with the tip.
    ASSERT_EQ(Win_WindowFromPoint(screen), view);

    const HWND tip = Status_QuickInfoWindow();
    // Arms the tip with client coordinates and calls the timer's handler at once instead of
    // waiting for the delay. Showing the tip also makes it a child of the view, which the closing
    // part of the test depends on.
    auto show = [&] {
        Status_StartQuickInfoTimer(at.x, at.y, View_IdOfSlot(0), DBT_CURVE, SET_MAIN, 1);
        EXPECT_TRUE(Status_QuickInfoRecord().armed);
        Status_QuickInfoTimer();
        EXPECT_TRUE(Win_IsWindowVisible(tip));
        EXPECT_EQ(Win_GetParent(tip), view);
    };
    show();
    // Both axes are at the limit here. The straight distance is about 7.1 pixels and the tip still
    // stays, while 6 pixels along one axis hide it, so the limit applies to each axis on its own.
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 5, at.y - 5), false);
    EXPECT_TRUE(Win_IsWindowVisible(tip));
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 6, at.y), false);
    EXPECT_FALSE(Win_IsWindowVisible(tip));
    // Hiding gives the tip back to the main window, so a hidden tip does not depend on the life of
    // a view.
    EXPECT_EQ(Win_GetParent(tip), App_MainWindow());

    // The drawing layer raises an activated owner above its owned windows; put the view back on top.
    Win_SetWindowPos(view, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Closing the view while the tooltip is its child leaves the tooltip with the main window.
    show();
    // Destroying a window takes its children with it, so the tip has to change parent before the
    // view is gone. The handle comparison below shows that the same window survived and was not
    // replaced by a new one.
    Win_DestroyWindow(view);
    Win_PumpMessages();
    EXPECT_TRUE(Win_IsWindow(tip));
    EXPECT_EQ(Status_QuickInfoWindow(), tip);
    EXPECT_EQ(Win_GetParent(tip), App_MainWindow());
}

TEST_F(QuickInfo, PropertyLinesNameTheValuesOfEachPropertyType)
{
    // The three bytes go to optionB, optionC and optionD. For type 6 the first one chooses between
    // Axial, when it is 1, and Torsional, when it is 0. For type 7 the other two are the DOF
    // numbers, here 3 and 5. The remaining types leave them 0.
    struct Case {
        int32_t type;
        uint8_t flagB, dofA, dofB;
        std::vector<std::string> lines;  // after line 0
    };
    auto n = [](double v) { return Real(v); };
    // value k holds 10 + k, so each line shows which slot it read.
    const Case cases[] = {
        {1, 0, 0, 0, {"  Area = " + n(10), "  J = " + n(14), "  CoeffTorsion = " + n(15)}},
        {5, 0, 0, 0, {"  Area = " + n(10), "  I1 = " + n(11), "  I2 = " + n(12), "  I12 = " + n(13), "  J = " + n(14)}},
        {8,
         0,
         0,
         0,
         {"  Area = " + n(10), "  I1 = " + n(11), "  I2 = " + n(12), "  I12 = " + n(13), "  J = " + n(14),
          "  Bend Radius = " + n(27)}},
        {31, 0, 0, 0, {"  Inner Dia = " + n(11), "  Outer Dia = " + n(10), "  Bend Radius = " + n(27)}},
        {6, 1, 0, 0, {"  Axial", "  Stiffness = " + n(10), "  Damping = " + n(11)}},
        {6, 0, 0, 0, {"  Torsional", "  Stiffness = " + n(10), "  Damping = " + n(11)}},
        {7, 0, 3, 5, {"  DOF A = 3  DOF B = 5", "  Stiffness = " + n(10), "  Damping = " + n(11)}},
        {13, 0, 0, 0, {"  Thickness = " + n(10)}},
        {17, 0, 0, 0, {"  Thickness = " + n(10), "  Bot Fiber = " + n(19), "  Top Fiber = " + n(18)}},
        {27, 0, 0, 0, {"  Mass X = " + n(17), "  Mass Y = " + n(21), "  Mass Z = " + n(22)}},
        {25, 0, 0, 0, {}},
    };
    Status_SetQuickInfoType(DBT_PROPERTY);
    int32_t id = 0;
    for (const Case& c : cases) {
        PropertyRecord p{};
        p.propType = c.type;
        p.optionB = c.flagB, p.optionC = c.dofA, p.optionD = c.dofB;
        // The expected numbers can be traced back to slots: type 31 takes its inner diameter 11
        // from slot 1 and its outer diameter 10 from slot 0, and the masses of type 27 come from
        // slots 7, 11 and 12.
        for (int32_t k = 0; k < PROP_VALUES; k++) p.value[k] = 10.0 + k;
        std::strcpy(p.title, "P");
        // The property and its element share one ID, which works because they are stored under
        // different types. A new ID for each case keeps earlier records out of the way.
        Write(DBT_PROPERTY, ++id, p);
        ElementRecord e{};
        e.elemType = c.type == 31 ? 2 : 11;  // any element type with a property
        e.property = id;
        Write(DBT_ELEMENT, id, e);
        std::vector<std::string> lines = Describe(DBT_ELEMENT, id);
        ASSERT_FALSE(lines.empty()) << c.type;
        // The prefix stops at the opening bracket, so the type's name after it is not checked. The
        // line is then removed and the rest must match exactly; type 25 has nothing left.
        EXPECT_EQ(lines[0].rfind("Property " + std::to_string(id) + " - P (", 0), 0u) << lines[0];
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << "property type " << c.type;
    }
}

// A results view: output set 1 with a deformation vector (components 2, 3, 4) and a contour
// vector, and the display tables the view built for them.
class QuickInfoResults : public QuickInfo {
protected:
    int32_t viewId = 0;
    // The order matters: the shell must run before a view can be made, and the view's ID is needed
    // by the helpers below. The set must exist before its vectors are created in it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(QuickInfo::SetUp());
        ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
        Win_PumpMessages();
        viewId = View_IdOfSlot(0);
        ASSERT_GT(viewId, 0);
        ASSERT_EQ(Out_CreateSet(1, 1, 0.0, "Case"), 1);
        ASSERT_NE(Out_CreateVectorOfKind(1, 1, OTYPE_DISPLACEMENT, OUT_KIND_NODAL, "Total Translation"), 0);
        const char* parts[3] = {"T1 Translation", "T2 Translation", "T3 Translation"};
        for (int32_t k = 0; k < 3; k++)
            ASSERT_NE(Out_CreateVectorOfKind(1, 2 + k, OTYPE_DISPLACEMENT, OUT_KIND_NODAL, parts[k]), 0);
        // The components are linked after vectors 2 to 4 have been created. Reading the record
        // back first keeps the title and the other values that creation gave it.
        OutputVectorRecord total{};
        ASSERT_TRUE(Out_ReadVector(1, 1, &total));
        total.compLayout = COMP_LAYOUT_FAMILY;
        total.component[0] = 2, total.component[1] = 3, total.component[2] = 4;
        ASSERT_TRUE(Out_WriteVector(1, 1, &total));
        // Vectors 7000 and 7400 serve as the bottom and top sides of one stress. Vector 9000 has
        // an empty title on purpose, so its lines must start with the word for the contour style.
        ASSERT_NE(Out_CreateVectorOfKind(1, 7000, OTYPE_STRESS, OUT_KIND_ELEMENTAL, "Bot Stress"), 0);
        ASSERT_NE(Out_CreateVectorOfKind(1, 7400, OTYPE_STRESS, OUT_KIND_ELEMENTAL, "Top Stress"), 0);
        ASSERT_NE(Out_CreateVectorOfKind(1, 9000, OTYPE_STRESS, OUT_KIND_NODAL, ""), 0);
    }
    // Reads the stored view, changes the result settings and writes it back, so the other view
    // settings survive. The elemental flag selects elemental instead of nodal contours, and pairs
    // adds the values of the opposite side. The deformation vector is fixed at 1, the total
    // translation.
    void SetView(int32_t deformStyle, int32_t contourStyle, int32_t contourVector, bool elemental, bool pairs)
    {
        int32_t id = viewId;
        ViewRecord v{};
        ASSERT_TRUE(Db_Read(id, &v));
        v.output_set = 1;
        v.deform_style = deformStyle;
        v.deform_vector = 1;
        v.contour_style = contourStyle;
        v.contour_vector = contourVector;
        v.item_label_mode[80] = elemental ? 1 : 0;
        v.item_draw[80] = pairs ? 1 : 0;
        ASSERT_TRUE(Db_Write(id, &v));
    }
    // Writes one entry straight into a display table of this view, so the test chooses the values
    // itself. The view ID passed last says whose table it is; the key is a node or element ID.
    template <typename R> void Table(int32_t table, int32_t key, const R& r)
    {
        R copy = r;
        ASSERT_TRUE(Db_WriteBytes(table, key, &copy, DB_ALL_RECORD, viewId));
    }
    // Differs from Describe in naming the fixture's own view, through which the output set, the
    // styles and the display tables are found.
    std::vector<std::string> DescribeInView(int32_t type, int32_t id)
    {
        Status_SetQuickInfoRecord(QuickInfoRecord{false, 10, 10, viewId, type, SET_MAIN, id});
        Lines lines;
        int32_t heights[QUICK_INFO_LINES], w = 0, h = 0;
        const int32_t n = Status_QuickInfoText(lines, heights, &w, &h, false, false, 0, POINT{0, 0});
        std::vector<std::string> out;
        for (int32_t i = 0; i < n; i++) out.emplace_back(lines[i]);
        return out;
    }
};

TEST_F(QuickInfoResults, NodeShowsDeformationComponentsAndNodalContour)
{
    NodeRecord node{};
    Write(DBT_NODE, 5, node);
    // The total comes first and the three components follow. The four values differ, so a line
    // that read the wrong field would be noticed.
    Table(DBT_POST_DEFORM, 5, DeformValueRecord{0.5f, 0.25f, -0.125f, 2.0f});
    Table(DBT_POST_CONTOUR, 5, ContourValueRecord{42.0f});

    SetView(DEFORM_STYLE_DEFORM, CONTOUR_STYLE_CONTOUR, 9000, false, false);
    std::vector<std::string> lines = DescribeInView(DBT_NODE, 5);
    // Three lines for the node itself, four for the total and its components and one for the
    // contour make 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Total Translation = " + Real(0.5));
    EXPECT_EQ(lines[4], "  T1 Translation = " + Real(0.25));
    EXPECT_EQ(lines[5], "  T2 Translation = " + Real(-0.125));
    EXPECT_EQ(lines[6], "  T3 Translation = " + Real(2.0));
    EXPECT_EQ(lines[7], "Contour = " + Real(42.0));  // the contour vector has no title

    // Undeformed, an isosurface of the same data: no deformation lines, the style's word.
    SetView(DEFORM_STYLE_NONE, CONTOUR_STYLE_ISOSURFACE, 9000, false, false);
    lines = DescribeInView(DBT_NODE, 5);
    ASSERT_EQ(lines.size(), 8u);
    // The count is still 8 without a deformation: a blank line stands where the total was, and the
    // contour keeps index 7.
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[7], "IsoSurface = " + Real(42.0));
    // Contouring the deformation vector of a deformed view, or elemental contours: no contour line.
    SetView(DEFORM_STYLE_DEFORM, CONTOUR_STYLE_CONTOUR, 1, false, false);
    // Seven is 3 + 4, the contour line being dropped because it would repeat the deformation. In
    // the elemental case below, only the node's own three lines remain.
    EXPECT_EQ(DescribeInView(DBT_NODE, 5).size(), 7u);
    SetView(DEFORM_STYLE_NONE, CONTOUR_STYLE_CONTOUR, 9000, true, false);
    EXPECT_EQ(DescribeInView(DBT_NODE, 5).size(), 3u);
}

TEST_F(QuickInfoResults, ElementShowsValuesByContourStyle)
{
    ElementRecord e{};
    e.elemType = 17;
    e.topology = TOPO_QUAD4;
    e.node[0] = 1, e.node[1] = 2, e.node[2] = 3, e.node[3] = 4;
    CornerValueRecord c{};
    c.sideA = 1.5f, c.sideB = -1.5f;
    // Corners 0 to 3 hold 1 to 4 for the first side and corners 4 to 7 hold 5 to 8 for the second.
    // With pairs on, node 1 therefore shows 1 under the bottom stress and 5 under the top stress.
    for (int32_t k = 0; k < 8; k++) c.corner[k] = static_cast<float>(k + 1);
    Table(DBT_POST_CORNER, 8, c);
    // One table serves two kinds of key. Keys 1 to 4 are nodes with 10 to 40, read for nodal
    // contours; key 8 below is the element itself with 7, read for the criteria style. The element
    // ID lies outside the node IDs so that the entries do not overwrite each other.
    for (int32_t node = 1; node <= 4; node++) Table(DBT_POST_CONTOUR, node, ContourValueRecord{10.0f * node});
    Table(DBT_POST_CONTOUR, 8, ContourValueRecord{7.0f});
    Table(DBT_POST_BEAM, 8, BeamEndRecord{-3.0f, 3.0f});
    MaterialRecord m{};
    std::strcpy(m.title, "Al");
    Write(DBT_MATERIAL, 2, m);
    PropertyRecord p{};
    p.propType = 17;
    p.material = 2;
    std::strcpy(p.title, "Skin");
    Write(DBT_PROPERTY, 1, p);
    // The property is linked before the element is written, because Write stores the record as it
    // is at that moment.
    e.property = 1;
    Write(DBT_ELEMENT, 8, e);
    Status_SetQuickInfoType(DBT_ELEMENT);
    auto node = [](int32_t id, double v) { return "  Node " + std::to_string(id) + " = " + Real(v); };
    struct Case {
        int32_t style, vector;
        bool elemental, pairs;
        std::vector<std::string> lines;  // from line 3
    };
    const Case cases[] = {
        {CONTOUR_STYLE_CONTOUR,
         7000,
         true,
         false,
         {"Bot Stress = " + Real(1.5), node(1, 1), node(2, 2), node(3, 3), node(4, 4)}},
        {CONTOUR_STYLE_CONTOUR,
         7000,
         true,
         true,
         {"Bot Stress = " + Real(1.5), node(1, 1), node(2, 2), node(3, 3), node(4, 4), "Top Stress = " + Real(-1.5),
          node(1, 5), node(2, 6), node(3, 7), node(4, 8)}},
        {CONTOUR_STYLE_CONTOUR, 9000, false, false, {"Contour", node(1, 10), node(2, 20), node(3, 30), node(4, 40)}},
        {CONTOUR_STYLE_SECTION_CUT,
         9000,
         false,
         false,
         {"Section Cut", node(1, 10), node(2, 20), node(3, 30), node(4, 40)}},
        {CONTOUR_STYLE_CRITERIA, 7000, false, false, {"Bot Stress = " + Real(7.0)}},
        {CONTOUR_STYLE_BEAM_DIAGRAM, 9000, false, false, {"Beam Diagram", node(1, -3), node(2, 3)}},
        {CONTOUR_STYLE_NONE, 0, false, false, {"  Nodes: 1 2 3 4"}},
    };
    // The tables stay as they are and only the view record changes between cases, so the
    // differences in the lines come from the style, the vector and the two flags.
    for (const Case& k : cases) {
        SetView(DEFORM_STYLE_NONE, k.style, k.vector, k.elemental, k.pairs);
        std::vector<std::string> lines = DescribeInView(DBT_ELEMENT, 8);
        // Erasing three lines from a shorter list would run past its end, so the size check has to
        // stop the test first.
        ASSERT_GE(lines.size(), 3u) << k.style;
        EXPECT_EQ(lines[1], "  Property 1 - Skin");
        lines.erase(lines.begin(), lines.begin() + 3);
        EXPECT_EQ(lines, k.lines) << "style " << k.style << " vector " << k.vector;
    }
}

TEST_F(QuickInfoResults, SyncTakesTheActiveViewsOutputSet)
{
    SetView(DEFORM_STYLE_NONE, CONTOUR_STYLE_NONE, 0, false, false);
    // Clearing the active set makes the later 1 meaningful: it can only come from the output set
    // that SetView stored in the view.
    Db_Header()->activeId[DBT_OUTPUT_SET] = 0;
    Shell_SyncOutputSet();
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_SET], 1);
}

}  // namespace
