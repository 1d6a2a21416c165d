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
#include "core/records/text_record.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/view_windows.h"

namespace {

using Lines = char[QUICK_INFO_LINES][QUICK_INFO_CHARS];

class QuickInfo : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartShell("ShowStatusBar=1\nTrackPick=1\n"));
        ASSERT_NE(Status_QuickInfoWindow(), 0u);
        Win_PumpMessages();
    }
    template <typename R>
    static void Write(int32_t type, int32_t id, const R& r)
    {
        R copy = r;
        ASSERT_TRUE(Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, SET_MAIN, &id, &copy, DB_ALL_RECORD));
    }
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
    static std::string Real(double v)
    {
        Txt_ResetRing();
        return Txt_FormatReal(v, 10, 7);
    }
};

TEST_F(QuickInfo, CurveLinesShowDivisionsAndBiasAtLeastOne)
{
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
        EXPECT_EQ(lines[1], "MeshElem = 4");
        EXPECT_EQ(lines[2], "Bias = " + Real(c.shown) + " " + c.words);
    }
    // The number as the formatter writes it: the factor 2 of a linear bias 0.5.
    EXPECT_EQ(Describe(DBT_CURVE, 1)[2], "Bias = 2. Linear End");
    // A bias of exactly 1 gives no bias line; a curve that cannot be read only its name line.
    CurveRecord plain{};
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
    m.value[0] = 2.1e11, m.value[3] = 8.0e10, m.value[6] = 0.3;
    m.value[36] = 1.2e-5, m.value[42] = 45.0, m.value[48] = 460.0, m.value[49] = 7850.0;
    std::strcpy(m.title, "Steel");
    Write(DBT_MATERIAL, 3, m);
    PropertyRecord p{};
    p.propType = ELEM_PLATE;
    p.material = 3;
    Write(DBT_PROPERTY, 2, p);  // no title: "Untitled"
    ElementRecord e{};
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    e.property = 2;
    e.node[0] = 1, e.node[1] = 2, e.node[2] = 3, e.node[3] = 4;
    Write(DBT_ELEMENT, 9, e);

    Status_SetQuickInfoType(DBT_MATERIAL);
    const std::vector<std::string> expected = {
        "Material 3 - Steel",       "  E = " + Real(2.1e11),    "  G = " + Real(8.0e10),
        "  nu = " + Real(0.3),      "  alpha = " + Real(1.2e-5), "  k = " + Real(45.0),
        "  Cp = " + Real(460.0),    "  density = " + Real(7850.0)};
    EXPECT_EQ(Describe(DBT_ELEMENT, 9), expected);
    EXPECT_EQ(expected[3], "  nu = 0.3");

    // The element itself: its property and material, then its nodes.
    Status_SetQuickInfoType(DBT_ELEMENT);
    const std::vector<std::string> lines = Describe(DBT_ELEMENT, 9);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Element 9 - ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "  Property 2 - Untitled");
    EXPECT_EQ(lines[2], "  Material 3 - Steel");
    EXPECT_EQ(lines[3], "  Nodes: 1 2 3 4");

    // A rigid element has no property or material lines.
    e.elemType = ELEM_RIGID;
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
    POINT at{rc.right / 4, rc.bottom / 4};
    Win_ClientToScreen(view, &at);
    Lines lines;
    int32_t heights[QUICK_INFO_LINES];
    Status_QuickInfoText(lines, heights, nullptr, nullptr, false, true, 0, at);
    int32_t id = 1;
    TextRecord t{};
    ASSERT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_TEXT, DB_SEEK_NONE, SET_MAIN, &id, &t, DB_ALL_RECORD));
    EXPECT_STREQ(t.text, "Curve 1\r\nMeshElem = 4\r\nBias = 2. Linear End");
    EXPECT_EQ(t.modelText, 0);
    EXPECT_EQ(t.view, View_IdOfSlot(0));
    EXPECT_GT(t.origin[0], 0.0);
    EXPECT_LT(t.origin[0], 50.0);
    EXPECT_GT(t.origin[1], 0.0);
    EXPECT_LT(t.origin[1], 50.0);
    EXPECT_EQ(t.font, 71);
    // A second copy takes the next free ID; a point outside every view goes to the middle.
    Status_QuickInfoText(lines, heights, nullptr, nullptr, false, true, 0, POINT{-500, -500});
    id = 2;
    ASSERT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_TEXT, DB_SEEK_NONE, SET_MAIN, &id, &t, DB_ALL_RECORD));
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
    ASSERT_EQ(Win_WindowFromPoint(screen), view);

    const HWND tip = Status_QuickInfoWindow();
    auto show = [&] {
        Status_StartQuickInfoTimer(at.x, at.y, View_IdOfSlot(0), DBT_CURVE, SET_MAIN, 1);
        EXPECT_TRUE(Status_QuickInfoRecord().armed);
        Status_QuickInfoTimer();
        EXPECT_TRUE(Win_IsWindowVisible(tip));
        EXPECT_EQ(Win_GetParent(tip), view);
    };
    show();
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 5, at.y - 5), false);
    EXPECT_TRUE(Win_IsWindowVisible(tip));
    Status_HideQuickInfo(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 6, at.y), false);
    EXPECT_FALSE(Win_IsWindowVisible(tip));
    EXPECT_EQ(Win_GetParent(tip), App_MainWindow());

    // The drawing layer raises an activated owner above its owned windows; put the view back on top.
    Win_SetWindowPos(view, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Closing the view while the tooltip is its child leaves the tooltip with the main window.
    show();
    Win_DestroyWindow(view);
    Win_PumpMessages();
    EXPECT_TRUE(Win_IsWindow(tip));
    EXPECT_EQ(Status_QuickInfoWindow(), tip);
    EXPECT_EQ(Win_GetParent(tip), App_MainWindow());
}

}  // namespace
