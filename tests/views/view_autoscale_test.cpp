// Autoscale All, Regenerate All and Visible over several open views, the visible box of a view
// (group members, elements against nodes, an empty model) and the view-table copy that restores
// every open view on Cancel.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "tests/views/views_fixture.h"
#include "views/view_autoscale.h"
#include "views/view_options.h"
#include "views/xy_data.h"

class ViewAutoscaleTest : public ViewsTest {
protected:
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Element(int32_t id, int32_t topology, std::initializer_list<int32_t> nodes)
    {
        ElementRecord e{};
        e.topology = topology;
        int32_t s = 0;
        for (int32_t n : nodes) e.node[s++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // Stores view id (an XY plot when xy) with an off-centre position and opens its window.
    static HWND Open(int32_t id, bool xy)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        if (xy) v.display_style = VIEW_STYLE_XY_VS_ID;
        v.center[0] = 100 + id;
        v.scale = 3.0;
        v.item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_MAX_MIN;
        v.item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_MAX_MIN;
        EXPECT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        EXPECT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
        return View_WindowOfSlot(View_SlotOfView(id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    // The box 0..10 x 0..4 x 0..2: a corner node each, the model extents marked out of date.
    static void BoxModel()
    {
        int32_t id = 1;
        for (double x : {0.0, 10.0})
            for (double y : {0.0, 4.0})
                for (double z : {0.0, 2.0}) Node(id++, x, y, z);
        Db_Header()->extentsStale = 1;
    }
};

TEST_F(ViewAutoscaleTest, AllTouchesOnlyTheActiveViewsKind)
{
    BoxModel();
    Open(1, false);
    Open(2, false);
    const HWND xy = Open(3, true);
    View_ActivateWindow(View_WindowOfSlot(View_SlotOfView(1)));
    View_SetAllViews(true);
    const ViewRecord xyBefore = View(3);

    EXPECT_TRUE(View_Autoscale(false));
    for (int32_t id : {1, 2}) {
        const ViewRecord v = View(id);
        EXPECT_DOUBLE_EQ(v.center[0], 5.0);
        EXPECT_DOUBLE_EQ(v.center[1], 2.0);
        EXPECT_DOUBLE_EQ(v.center[2], 1.0);
        EXPECT_DOUBLE_EQ(v.scale, 1.0);
        EXPECT_DOUBLE_EQ(v.saved_center[0], 100.0 + id);  // the old position is kept for UnZoom
        EXPECT_DOUBLE_EQ(v.saved_scale, 3.0);
    }
    const ViewRecord xyAfter = View(3);
    EXPECT_EQ(std::memcmp(&xyBefore, &xyAfter, sizeof xyBefore), 0);

    // With an XY plot active the plots get "Automatic" ranges and the model views stay as they are.
    ViewRecord moved = View(1);
    moved.center[0] = -7.0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &moved));
    View_ActivateWindow(xy);
    EXPECT_TRUE(View_Autoscale(true));
    EXPECT_EQ(View(3).item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_AUTOMATIC);
    EXPECT_EQ(View(3).item_label_mode[VIEW_ITEM_XY_Y_RANGE], XY_RANGE_AUTOMATIC);
    EXPECT_DOUBLE_EQ(View(1).center[0], -7.0);
}

TEST_F(ViewAutoscaleTest, AllWithoutAllViewsTouchesTheActiveViewAloneAndNothingWithoutWindows)
{
    BoxModel();
    EXPECT_FALSE(View_Autoscale(false));
    Open(1, false);
    Open(2, false);  // the active one
    View_Autoscale(false);
    EXPECT_DOUBLE_EQ(View(2).center[0], 5.0);
    EXPECT_DOUBLE_EQ(View(1).center[0], 101.0);
}

TEST_F(ViewAutoscaleTest, VisibleFitsWhatEachViewShows)
{
    // A unit quad at the origin, a rod at the far corner of a 10 x 4 x 2 box and a lone node.
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 0, 1, 0);
    Node(5, 10, 4, 2);
    Node(6, 9, 4, 2);
    Element(1, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, TOPO_LINE2, {5, 6});
    Node(7, -10, 0, 0);  // used by no element: hidden while an element is visible
    Db_Header()->extentsStale = 1;
    GroupRecord g{};
    g.listSet[GCAT_ELEMENT] = 40;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 40, 1));
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 9, &g));

    const double d = std::sqrt(400.0 + 16.0 + 4.0), mesh = std::sqrt(100.0 + 16.0 + 4.0);
    struct Case {
        const char* name;
        int32_t group;
        bool elements;
        double center[3];
        double scale;
    } cases[] = {
        {"group of one quad", 9, true, {0.5, 0.5, 0.0}, d / std::sqrt(2.0)},
        {"group without nodes, elements off", 9, false, {0.0, 2.0, 1.0}, 1.0},
        {"whole mesh", 0, true, {5.0, 2.0, 1.0}, d / mesh},
        {"nodes alone", 0, false, {0.0, 2.0, 1.0}, 1.0},
    };
    Open(1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRecord v = View(1);
        v.group = c.group;
        v.item_draw[VIEW_ITEM_ELEMENT] = c.elements ? 1 : 0;
        v.item_draw[VIEW_ITEM_NODE] = 1;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        View_AutoscaleVisible();
        const ViewRecord after = View(1);
        for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(after.center[k], c.center[k], 1e-12);
        EXPECT_NEAR(after.scale, c.scale, 1e-12);
    }
}

TEST_F(ViewAutoscaleTest, VisibleOnAnEmptyModelCentresOnTheModelAndXyPlotsGetGroupRanges)
{
    Open(1, true);
    Open(2, false);
    View_SetAllViews(true);
    View_AutoscaleVisible();
    EXPECT_DOUBLE_EQ(View(2).scale, 1.0);
    const double* box = Db_Header()->extents;
    for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(View(2).center[k], (box[2 * k] + box[2 * k + 1]) / 2);
    EXPECT_EQ(View(1).item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_AUTO_GROUP);
    EXPECT_EQ(View(1).item_label_mode[VIEW_ITEM_XY_Y_RANGE], XY_RANGE_AUTO_GROUP);
}

TEST_F(ViewAutoscaleTest, ViewTableCopyRestoresEveryOpenViewByteForByte)
{
    BoxModel();
    Open(1, false);
    Open(2, true);
    const ViewRecord one = View(1), two = View(2);
    ASSERT_TRUE(View_CopyViewTable(VIEW_SCRATCH_SET, SET_MAIN));
    View_SetAllViews(true);
    View_Autoscale(false);
    View_ActivateWindow(View_WindowOfSlot(View_SlotOfView(2)));
    View_Autoscale(false);
    ASSERT_TRUE(View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET));
    View_DropViewTableCopy(VIEW_SCRATCH_SET);
    ViewRecord a = View(1), b = View(2);
    EXPECT_EQ(std::memcmp(&one, &a, sizeof one), 0);
    EXPECT_EQ(std::memcmp(&two, &b, sizeof two), 0);
    // The copy is gone: restoring from it fails and changes nothing.
    EXPECT_FALSE(View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET));
    a = View(1);
    EXPECT_EQ(std::memcmp(&one, &a, sizeof one), 0);
}
