// Pan between window positions, the toolbar pan steps and View Center on model views and XY plots.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_pan.h"
#include "views/view_zoom.h"
#include "views/xy_data.h"

// Builds a box of eight nodes, opens views on it and checks how far panning and centering move the
// stored view records. Each test writes a record with Open, calls one of the view functions, then
// reads the record back with View and compares it with the earlier copy. Model views are judged by
// the distance between Centers, converted to pixels, and XY plots by their axis ranges. Nodes must
// exist before a view is measured, because the expected pixel size comes from the box diagonal.
class ViewPanTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        int32_t id = 1;
        for (double x : {0.0, 10.0})
            for (double y : {0.0, 4.0})
                for (double z : {0.0, 2.0}) {
                    NodeRecord n{};
                    n.x = x;
                    n.y = y;
                    n.z = z;
                    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id++, &n));
                }
        // The nodes are written straight to the database, so the extents are marked stale; the
        // tests count on a 10 x 4 x 2 box with diagonal sqrt(100 + 16 + 4) = sqrt(120).
        Db_Header()->extentsStale = 1;
    }
    void TearDown() override
    {
        // Turned off before the base teardown so that the setting cannot carry over into the next
        // test.
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id, int32_t style, int32_t plotType = 0)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        // The middle of the node box.
        v.center[0] = 5;
        v.center[1] = 2;
        v.center[2] = 1;
        v.scale = 2.0;
        v.display_style = style;
        v.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = static_cast<uint8_t>(plotType);
        // The plot area spans 10 to 90 percent of the window both ways; X then runs from 0 to 2
        // and Y from -50 to 50. On a logarithmic axis those are exponents, so X covers 1 to 100.
        const float frame[8] = {10, 10, 90, 90, 0, 2, -50, 50};
        std::memcpy(v.xy_plot_ranges, frame, sizeof frame);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    // Straight-line distance between the two Centers in model units; it carries no sign, so
    // direction is not tested.
    static double Shift(const ViewRecord& a, const ViewRecord& b)
    {
        double s = 0;
        for (int32_t k = 0; k < 3; k++) s += (a.center[k] - b.center[k]) * (a.center[k] - b.center[k]);
        return std::sqrt(s);
    }
};

TEST_F(ViewPanTest, ModelViewPansByTheWindowFraction)
{
    Open(1, 0);
    const ViewRecord start = View(1);
    RECT rc{};
    Win_GetClientRect(View_WindowOfSlot(0), &rc);
    const double w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A tenth of the width in whole pixels, as the positions become pixels.
    const double unitsPerPixel = std::sqrt(120.0) / (std::min(w, h) * start.scale);

    const double from[2] = {50, 50}, right[2] = {60, 50}, left[2] = {40, 50};
    ASSERT_TRUE(View_PanBetween(from, right, false, false));
    const ViewRecord moved = View(1);
    EXPECT_NEAR(Shift(moved, start) / unitsPerPixel, std::trunc(0.6 * w) - std::trunc(0.5 * w), 1e-6);
    ASSERT_TRUE(View_PanBetween(from, left, false, false));
    // Truncation can make the two pans differ by a pixel: at w = 805 the first is 483 - 402 = 81
    // and the second 402 - 322 = 80.
    EXPECT_NEAR(Shift(View(1), start), 0.0, unitsPerPixel * 1.01);

    // From equal to To keeps the Center but saves the position: UnZoom then changes nothing.
    const ViewRecord before = View(1);
    ASSERT_TRUE(View_PanBetween(from, from, false, false));
    View_UnZoom(false);
    EXPECT_EQ(Shift(View(1), before), 0.0);
    const double bad[2] = {NAN, 50};
    EXPECT_FALSE(View_PanBetween(from, bad, false, false));
}

TEST_F(ViewPanTest, ToolbarStepsGrowWithTheModifier)
{
    Open(1, 0);
    const ViewRecord start = View(1);
    RECT rc{};
    Win_GetClientRect(View_WindowOfSlot(0), &rc);
    const double unitsPerPixel = std::sqrt(120.0) / (std::min(rc.right, rc.bottom) * start.scale);
    struct Case {
        int32_t command, modifier;
        double percent;
        bool vertical;
    } cases[] = {{2262, 0, 10, false}, {2263, 1, 25, false}, {2264, 2, 50, true}, {2265, 3, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Puts the starting Center back so that steps do not add up from case to case.
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &start));
        View_ToolbarPan(c.command, c.modifier);
        const double size = c.vertical ? rc.bottom : rc.right;
        EXPECT_NEAR(Shift(View(1), start) / unitsPerPixel, c.percent / 100.0 * size, 1.01);
    }
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &start));
    // A modifier outside 0 to 3 must leave the Center exactly where it was.
    View_ToolbarPan(2262, 9);
    EXPECT_EQ(Shift(View(1), start), 0.0);
}

TEST_F(ViewPanTest, XyPlotsShiftTheirRangesOnTheLogarithms)
{
    Open(1, VIEW_STYLE_XY_VS_POSITION, XY_PLOT_LOG_LOG);
    const double from[2] = {10, 50}, to[2] = {50, 50};
    ASSERT_TRUE(View_PanBetween(from, to, false, false));
    const ViewRecord v = View(1);
    // The drag covers 40 of the plot area's 80 percent, half of two decades, so the exponents 0..2
    // become -1..1, or 0.1 to 10.
    EXPECT_NEAR(v.xy_x_min, 0.1, 1e-9);
    EXPECT_NEAR(v.xy_x_max, 10.0, 1e-9);
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_MAX_MIN);
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_XY_Y_RANGE], XY_RANGE_MAX_MIN);
}

TEST_F(ViewPanTest, CenterUnderAllViewsMovesEveryModelViewOfTheKind)
{
    Open(1, 0);
    Open(2, VIEW_STYLE_XY_VS_POSITION);
    Open(3, 0);
    const ViewRecord plot = View(2);
    const double p[3] = {1, 2, 3};
    View_CenterAt(p, 50, 50, true);
    for (int32_t id : {1, 3})
        for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(View(id).center[k], p[k]);
    const ViewRecord after = View(2);
    // The XY plot must stay unchanged byte for byte, not just in its Center.
    EXPECT_EQ(std::memcmp(&plot, &after, sizeof plot), 0);
    // The active view's position was saved twice: UnZoom keeps the new Center.
    View_UnZoom(false);
    for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(View(3).center[k], p[k]);
}
