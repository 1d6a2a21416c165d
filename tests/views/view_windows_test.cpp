// The view window table on the 1280 x 1024 null screen: twenty windows and no more, closing,
// activation, captions, cascade and tile rectangles, stored fractions and an empty view area.
#include <cstring>
#include <string>

#include "core/entity_types.h"
#include "core/shell.h"
#include "input/dialog_view_hooks.h"
#include "tests/views/views_fixture.h"

namespace {

RECT RectOf(HWND h)
{
    RECT r{};
    Win_GetWindowRect(h, &r);
    return r;
}

std::string Caption(HWND h)
{
    char text[200];
    Win_GetWindowText(h, text, sizeof text);
    return text;
}

#define EXPECT_RECT(r, l, t, rt, b)                                                                                    \
    do {                                                                                                               \
        const RECT rr_ = (r);                                                                                          \
        EXPECT_EQ(rr_.left, l);                                                                                        \
        EXPECT_EQ(rr_.top, t);                                                                                         \
        EXPECT_EQ(rr_.right, rt);                                                                                      \
        EXPECT_EQ(rr_.bottom, b);                                                                                      \
    } while (0)

}  // namespace

class ViewWindowsTest : public ViewsTest {
protected:
    // Stores view `id` and opens its window at the next cascade position.
    static bool Open(int32_t id)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        if (!Put(DBT_VIEW, SET_MAIN, id, &v)) return false;
        return View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id);
    }
};

TEST_F(ViewWindowsTest, TwentyWindowsAndNoMore)
{
    for (int32_t id = 1; id <= 20; id++) {
        ASSERT_TRUE(Open(id)) << id;
        // One step right and down per window, all ending at the area's far corner.
        EXPECT_RECT(RectOf(View_ActiveWindow()), 2 + 22 * (id - 1), 2 + 22 * (id - 1), 1278, 1022);
    }
    EXPECT_FALSE(Open(21));
    EXPECT_TRUE(Printed("Unable to Create View. Only 20 Views can be Active."));
    EXPECT_EQ(View_WindowCount(), 20);
    for (int32_t slot = 0; slot < 20; slot++) {
        EXPECT_EQ(View_IdOfSlot(slot), 20 - slot);
        EXPECT_EQ(Db_Header()->windowViews[slot], 20 - slot);
    }
    EXPECT_EQ(View_SlotOfView(21), -1);
}

TEST_F(ViewWindowsTest, CloseActivateAndCaptions)
{
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(Caption(View_ActiveWindow()), "View 1");  // one window: no markers
    EXPECT_EQ(View_SlotOfView(0), 1);                   // the first empty slot
    EXPECT_EQ(View_SlotOfWindow(0), 1);
    for (int32_t id = 2; id <= 5; id++) ASSERT_TRUE(Open(id));
    EXPECT_EQ(Caption(View_WindowOfSlot(0)), "->View 5<-");
    EXPECT_EQ(Caption(View_WindowOfSlot(1)), "View 4");

    HWND closed = View_WindowOfSlot(2);  // view 3
    Win_DestroyWindow(closed);
    EXPECT_EQ(View_WindowCount(), 4);
    const int32_t order[] = {5, 4, 2, 1, 0};
    for (int32_t slot = 0; slot < 5; slot++) EXPECT_EQ(Db_Header()->windowViews[slot], order[slot]);
    EXPECT_TRUE(Db_RecordExists(DBT_VIEW, SET_MAIN, 3));  // closing keeps the view

    HWND h1 = View_WindowOfSlot(3);
    View_ActivateWindow(h1);
    const int32_t after[] = {1, 5, 4, 2};
    for (int32_t slot = 0; slot < 4; slot++) EXPECT_EQ(View_IdOfSlot(slot), after[slot]);
    EXPECT_EQ(Caption(h1), "->View 1<-");
    EXPECT_EQ(Caption(View_WindowOfSlot(1)), "View 5");
    View_MarkActiveTitle();  // framed once only
    EXPECT_EQ(Caption(h1), "->View 1<-");

    // A window that has no slot: nothing moves.
    HWND stranger = Win_CreateWindow(0, "TARKO_Graph", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
    View_CloseWindow(stranger);
    View_CloseWindow(0);
    EXPECT_EQ(View_WindowCount(), 4);
    EXPECT_EQ(View_IdOfSlot(3), 2);

    for (int32_t n = 3; n >= 1; n--) Win_DestroyWindow(View_WindowOfSlot(n));
    EXPECT_EQ(View_WindowCount(), 1);
    EXPECT_EQ(Caption(View_ActiveWindow()), "View 1");  // the last one loses its markers
}

TEST_F(ViewWindowsTest, TileAndCascadeRectangles)
{
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Open(id));
    View_Tile();  // the active window over the right half, the others stacked on the left
    EXPECT_RECT(RectOf(View_WindowOfSlot(0)), 640, 2, 1278, 1022);
    EXPECT_RECT(RectOf(View_WindowOfSlot(1)), 2, 2, 641, 512);
    EXPECT_RECT(RectOf(View_WindowOfSlot(2)), 2, 511, 641, 1022);

    View_Cascade();  // the oldest at the top left, the active one last; all of one size
    EXPECT_RECT(RectOf(View_WindowOfSlot(2)), 2, 2, 1234, 978);
    EXPECT_RECT(RectOf(View_WindowOfSlot(1)), 24, 24, 1256, 1000);
    EXPECT_RECT(RectOf(View_WindowOfSlot(0)), 46, 46, 1278, 1022);

    // Minimised windows take no part.
    Win_ShowWindow(View_WindowOfSlot(1), SW_MINIMIZE);
    Win_ShowWindow(View_WindowOfSlot(2), SW_MINIMIZE);
    View_Tile();
    EXPECT_RECT(RectOf(View_WindowOfSlot(0)), 2, 2, 1278, 1022);
    Win_ShowWindow(View_WindowOfSlot(0), SW_MINIMIZE);
    const RECT before = RectOf(View_WindowOfSlot(0));
    View_Tile();
    View_Cascade();
    EXPECT_RECT(RectOf(View_WindowOfSlot(0)), before.left, before.top, before.right, before.bottom);
}

TEST_F(ViewWindowsTest, PlacementIsStoredAsFractionsAndComesBack)
{
    for (int32_t id = 1; id <= 4; id++) ASSERT_TRUE(Open(id));
    View_Tile();
    RECT want[4];
    for (int32_t s = 0; s < 4; s++) want[s] = RectOf(View_WindowOfSlot(s));
    for (int32_t s = 3; s >= 0; s--) Win_DestroyWindow(View_WindowOfSlot(s));
    ASSERT_EQ(View_WindowCount(), 0);
    for (int32_t id = 1; id <= 4; id++) ASSERT_TRUE(View_OpenStoredView(0, id));
    for (int32_t s = 0; s < 4; s++) {
        const RECT got = RectOf(View_WindowOfSlot(View_SlotOfView(4 - s)));
        EXPECT_RECT(got, want[s].left, want[s].top, want[s].right, want[s].bottom);
    }
    View_FitWindows();  // first the active window over the whole area, then tiling again
    EXPECT_RECT(RectOf(View_ActiveWindow()), 0, 0, 1280, 1024);
    View_FitWindows();
    EXPECT_EQ(RectOf(View_ActiveWindow()).left, 640);
}

TEST_F(ViewWindowsTest, EmptyViewAreaGivesAnEmptyRectangle)
{
    static HWND main;
    main = Win_CreateWindow(0, "TARKO_Graph", "main", WS_POPUP, 100, 100, 0, 0, 0, 0, nullptr);
    ShellHooks hooks{};
    hooks.mainWindow = [] { return main; };
    Shell_InstallHooks(hooks);
    RECT r{1, 1, 1, 1};
    View_ComputeWindowRect(&r, 3, 0, 0, 0, 1, 1);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    View_ComputeWindowRect(&r, 3, 5, 0, 0, 1, 1);  // a cascade too
    EXPECT_EQ(r.right - r.left, 0);
    Shell_ResetHooks();
}

TEST_F(ViewWindowsTest, NewViewLayoutsCreateTheirStandardViews)
{
    ASSERT_TRUE(View_NewViews(5, 0, 4, "  Mine  "));
    ASSERT_EQ(View_WindowCount(), 4);
    ViewRecord v;
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 5, &v));
    EXPECT_STREQ(v.title, "Mine");
    EXPECT_EQ(View_IdOfSlot(0), 5);  // the user's view ends up active, top right
    const RECT r = RectOf(View_ActiveWindow());
    EXPECT_EQ(r.left, 639);
    EXPECT_EQ(r.top, 2);
    const char* titles[] = {"ZX Front View", "XY Top View", "YZ Right View"};
    for (int32_t k = 0; k < 3; k++) {
        ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 6 + k, &v));
        EXPECT_STREQ(v.title, titles[k]);
    }
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 6, &v));
    EXPECT_EQ(v.rotation[0], -90);
    // A copy of view 6 takes its settings under a new ID.
    ASSERT_TRUE(View_NewViews(20, 6, 0, ""));
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 20, &v));
    EXPECT_EQ(v.rotation[0], -90);
}

// The definition dialogs ask the window table through the hooks the views install: the same
// answers as the table itself.
TEST_F(ViewWindowsTest, TheDialogsSeeTheActiveViewThroughTheirHooks)
{
    ASSERT_TRUE(View_NewViews(5, 0, 4, "Mine"));
    EXPECT_EQ(Dlg_ViewIdOfSlot(0), 5);
    for (int32_t slot = 1; slot < 4; slot++) EXPECT_EQ(Dlg_ViewIdOfSlot(slot), View_IdOfSlot(slot));
}
