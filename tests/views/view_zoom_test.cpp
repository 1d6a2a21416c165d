// Magnify, zoom box, toolbar zoom and UnZoom: centre and magnification after each step on model
// views, the Max Min ranges of XY plots, and the rectangles that must change nothing.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_zoom.h"
#include "views/xy_data.h"

class ViewZoomTest : public ViewsTest {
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
        Db_Header()->extentsStale = 1;
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    // Stores view id at centre (5, 2, 1) and magnification 2 (an XY plot with a drawn frame and
    // ranges when xy) and opens its window, which becomes the active one.
    static void Open(int32_t id, bool xy)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.center[0] = 5;
        v.center[1] = 2;
        v.center[2] = 1;
        v.scale = 2.0;
        if (xy) {
            v.display_style = VIEW_STYLE_XY_VS_POSITION;
            const float frame[8] = {10, 10, 90, 90, 0, 100, -50, 50};
            std::memcpy(v.xy_plot_ranges, frame, sizeof frame);
        }
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
};

TEST_F(ViewZoomTest, ToolbarZoomAndWheelScaleAboutTheCentre)
{
    struct Case {
        int32_t command, modifier;
        double scale;
    } cases[] = {
        {VIEW_CMD_TOOLBAR_ZOOM_IN, 0, 2.2}, {VIEW_CMD_TOOLBAR_ZOOM_OUT, 0, 2 * 0.9090909090909091},
        {VIEW_CMD_TOOLBAR_ZOOM_IN, 1, 3.0}, {VIEW_CMD_TOOLBAR_ZOOM_OUT, 1, 2 * 0.6666666666666666},
        {VIEW_CMD_TOOLBAR_ZOOM_IN, 2, 4.0}, {VIEW_CMD_TOOLBAR_ZOOM_OUT, 2, 1.0},
        {VIEW_CMD_TOOLBAR_ZOOM_IN, 7, 2.0},
    };
    Open(1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " modifier " << c.modifier);
        ViewRecord v = View(1);
        v.scale = 2.0;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        View_ToolbarZoom(c.command, c.modifier);
        const ViewRecord after = View(1);
        EXPECT_DOUBLE_EQ(after.scale, c.scale);
        EXPECT_DOUBLE_EQ(after.center[0], 5.0);
    }
    // Alt autoscales the active view alone and leaves the All Views switch as it was.
    Open(2, false);
    View_SetAllViews(true);
    View_ToolbarZoom(VIEW_CMD_TOOLBAR_ZOOM_IN, 3);
    EXPECT_DOUBLE_EQ(View(2).scale, 1.0);
    EXPECT_DOUBLE_EQ(View(1).scale, 2.0);
    EXPECT_TRUE(View_AllViews());
}

TEST_F(ViewZoomTest, ZoomBoxInAndOut)
{
    Open(1, false);
    const ViewRecord start = View(1);
    struct Case {
        double c[4];
        bool in;
        double scale;
    } centred[] = {
        {{25, 25, 75, 75}, true, 4.0},
        {{25, 10, 75, 90}, true, 2.5},
        {{75, 75, 25, 25}, false, 1.0},
    };
    for (const Case& c : centred) {
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &start));
        ASSERT_TRUE(View_ZoomApply(c.c, c.in, false));
        const ViewRecord v = View(1);
        EXPECT_NEAR(v.scale, c.scale, 1e-12);
        for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(v.center[k], start.center[k], 0.05);
    }
    // Off centre: zoom in moves the centre to the rectangle's middle, zoom out away from it by the
    // ratio of the magnifications.
    const double corner[4] = {0, 0, 50, 50};
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &start));
    ASSERT_TRUE(View_ZoomApply(corner, true, false));
    const ViewRecord in = View(1);
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &start));
    ASSERT_TRUE(View_ZoomApply(corner, false, false));
    const ViewRecord out = View(1);
    double moved = 0;
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_NEAR(out.center[k] - start.center[k], -0.5 * (in.center[k] - start.center[k]), 1e-9);
        moved += std::fabs(in.center[k] - start.center[k]);
    }
    EXPECT_GT(moved, 1.0);
    EXPECT_DOUBLE_EQ(in.scale, 4.0);
    EXPECT_DOUBLE_EQ(out.scale, 1.0);
    // UnZoom goes back to the start; a second UnZoom returns to the zoomed view.
    View_UnZoom(false);
    EXPECT_DOUBLE_EQ(View(1).scale, 2.0);
    for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(View(1).center[k], start.center[k]);
    View_UnZoom(false);
    EXPECT_DOUBLE_EQ(View(1).scale, 1.0);
}

TEST_F(ViewZoomTest, RectanglesWithoutAreaOrOutsideTheWindowChangeNothing)
{
    Open(1, false);
    const ViewRecord start = View(1);
    const double cases[][4] = {{40, 10, 40, 90}, {10, 50, 90, 50}, {-1, 0, 50, 50}, {0, 0, 101, 50}, {0, 0, NAN, 5}};
    for (const auto& c : cases) {
        EXPECT_FALSE(View_ZoomApply(c, true, false));
        EXPECT_FALSE(View_ZoomApply(c, false, false));
        const ViewRecord v = View(1);
        EXPECT_EQ(std::memcmp(&start, &v, sizeof v), 0);
    }
    EXPECT_TRUE(Printed("Invalid Area Selected."));
}

TEST_F(ViewZoomTest, XyPlotsChangeTheirMaxMinRanges)
{
    Open(1, true);
    // Toolbar zoom in: 0.9090909 of the drawn ranges about their centre, both ranges "Max Min".
    View_ToolbarZoom(VIEW_CMD_TOOLBAR_ZOOM_IN, 2);
    ViewRecord v = View(1);
    EXPECT_DOUBLE_EQ(v.xy_x_min, 25.0);
    EXPECT_DOUBLE_EQ(v.xy_x_max, 75.0);
    EXPECT_DOUBLE_EQ(v.xy_y_min, -25.0);
    EXPECT_DOUBLE_EQ(v.xy_y_max, 25.0);
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_MAX_MIN);
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_XY_Y_RANGE], XY_RANGE_MAX_MIN);
    EXPECT_DOUBLE_EQ(v.scale, 2.0);

    // Zoom in to the middle of the frame: the ranges at the corners.
    const double box[4] = {30, 30, 70, 70};
    ASSERT_TRUE(View_ZoomApply(box, true, false));
    v = View(1);
    EXPECT_NEAR(v.xy_x_min, 25.0, 1e-9);
    EXPECT_NEAR(v.xy_x_max, 75.0, 1e-9);
    EXPECT_NEAR(v.xy_y_min, -25.0, 1e-9);
    EXPECT_NEAR(v.xy_y_max, 25.0, 1e-9);

    // Zoom out picked either way round gives the same ranges: the present plot fits the box.
    const double reversed[4] = {70, 70, 30, 30};
    ASSERT_TRUE(View_ZoomApply(box, false, false));
    const ViewRecord a = View(1);
    ASSERT_TRUE(View_ZoomApply(reversed, false, false));
    const ViewRecord b = View(1);
    EXPECT_NEAR(a.xy_x_min, -50.0, 1e-9);
    EXPECT_NEAR(a.xy_x_max, 150.0, 1e-9);
    EXPECT_NEAR(a.xy_y_min, -100.0, 1e-9);
    EXPECT_NEAR(a.xy_y_max, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(a.xy_x_min, b.xy_x_min);
    EXPECT_DOUBLE_EQ(a.xy_y_max, b.xy_y_max);

    // Fill View gives "Auto - Group" without touching the values; UnZoom leaves a plot alone.
    View_MagnifyXyPlot(0.0, false);
    v = View(1);
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_AUTO_GROUP);
    EXPECT_DOUBLE_EQ(v.xy_x_min, b.xy_x_min);
    View_UnZoom(false);
    const ViewRecord after = View(1);
    EXPECT_EQ(std::memcmp(&v, &after, sizeof v), 0);
}

TEST_F(ViewZoomTest, MagnifyUnderAllViewsSavesEachPosition)
{
    Open(1, false);
    Open(2, true);
    Open(3, false);
    View_MagnifyApply(5.0, true);
    for (int32_t id : {1, 2, 3}) {
        EXPECT_DOUBLE_EQ(View(id).scale, 5.0);
        EXPECT_DOUBLE_EQ(View(id).saved_scale, 2.0);
    }
    View_UnZoom(true);
    for (int32_t id : {1, 2, 3}) EXPECT_DOUBLE_EQ(View(id).scale, 2.0);
}

namespace {

void ViewZoomPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }

}  // namespace

TEST_F(ViewZoomTest, MagnifyDialogStepsChainAndCancel)
{
    Open(2, false);
    Open(1, false);
    struct Case {
        const char* name;
        double start;
        uint32_t key;
        double scale;
    } steps[] = {
        {"Up 10% on 2", 2.0, 'U', 2.2},
        {"Down 10% on 2.2", 2.2, 'D', 2.0},
        {"Up 50% on 2", 2.0, '5', 3.0},
        {"Down 50% on 3", 3.0, 'W', 2.0},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        ViewRecord v = View(1);
        v.scale = c.start;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ViewZoomPress(c.key, WINKEY_ALT);
        ViewZoomPress(VK_RETURN);
        EXPECT_EQ(View_MagnifyDialog(0), IDOK);
        EXPECT_NEAR(View(1).scale, c.scale, 1e-6);
        EXPECT_DOUBLE_EQ(View(1).saved_scale, c.start);
    }
    // All Views, two steps, Cancel: every open view as it was at the start.
    const ViewRecord one = View(1), two = View(2);
    ViewZoomPress('V', WINKEY_ALT);
    ViewZoomPress('U', WINKEY_ALT);
    ViewZoomPress('F', WINKEY_ALT);
    ViewZoomPress(VK_ESCAPE);
    EXPECT_EQ(View_MagnifyDialog(0), IDCANCEL);
    ViewRecord a = View(1), b = View(2);
    EXPECT_EQ(std::memcmp(&one, &a, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&two, &b, sizeof b), 0);
    // The hand-over to Zoom keeps what was applied.
    ViewZoomPress('U', WINKEY_ALT);
    ViewZoomPress('M', WINKEY_ALT);
    EXPECT_EQ(View_MagnifyDialog(0), 12518);
    EXPECT_NEAR(View(1).scale, one.scale * 1.1, 1e-6);
    View_SetAllViews(false);
}

TEST_F(ViewZoomTest, FillViewFitsTheProjectedModel)
{
    // Seen from the top the 10 x 4 x 2 box shows 10 across and 4 up.
    Open(1, false);
    ViewRecord v = View(1);
    v.rotation[0] = v.rotation[1] = v.rotation[2] = 0.0;
    v.aspect_ratio = 1.0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    RECT rc{};
    Win_GetClientRect(View_WindowOfSlot(0), &rc);
    const double w = rc.right - rc.left, h = rc.bottom - rc.top, shorter = std::min(w, h);
    const double d = std::sqrt(120.0);
    const double expected = 0.97 * std::min(w * d / (10.0 * shorter), h * d / (4.0 * shorter));
    double f = 0, c[3];
    ASSERT_TRUE(View_FillViewFactor(&f, c));
    EXPECT_NEAR(f, expected, 1e-9 * expected);
    EXPECT_NEAR(c[0], 5.0, 0.1);
    EXPECT_NEAR(c[1], 2.0, 0.1);
}
