// A view drawn through OpenGL turns with the mouse outside any command and outside the Dynamic
// Display dialog: the left press starts the drag, the moves turn the view, the release stores it;
// a right press ends a drag as well; a view drawn by the GDI renderer takes no such drag.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_options.h"
#include "views/view_dynamic.h"
#include "views/view_pick.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int kGlDragWindowSize = 96;

LPARAM At(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }

class GlDragWindowTest : public GlTest {
protected:
    HWND window = 0;
    void Open(uint8_t renderMode)
    {
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_InstallRenderer();
        Anim_Reset();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ASSERT_TRUE(Load());
        Gl_InstallViewRenderer();
        Gl_InitListNumbers();
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.render_mode = renderMode;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, false, 0, 0, kGlDragWindowSize, kGlDragWindowSize, v.title, false, 0, 1));
        window = View_WindowOfSlot(View_SlotOfView(1));
        ASSERT_NE(window, 0);
        Gl_SetSlotView(0, 1);
    }
    void TearDown() override
    {
        Anim_Reset();
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        View_DrawReset();
        GlTest::TearDown();
    }
    static ViewRecord Stored()
    {
        ViewRecord v{};
        EXPECT_TRUE(View_ReadRecord(1, &v));
        return v;
    }
    static double Turned(const ViewRecord& a, const ViewRecord& b)
    {
        double d = 0;
        for (int i = 0; i < 3; i++) d += std::fabs(a.rotation[i] - b.rotation[i]);
        return d;
    }
};

TEST_F(GlDragWindowTest, LeftPressDragsAndTheReleaseStoresTheTurnedView)
{
    Open(1);
    const ViewRecord before = Stored();
    EXPECT_FALSE(View_DynamicGlDragRuns());
    View_WndProc(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(40, 48));
    EXPECT_TRUE(View_DynamicGlDragRuns());
    View_WndProc(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON, At(60, 48));
    View_WndProc(window, WM_LBUTTONUP, 0, At(70, 48));
    EXPECT_FALSE(View_DynamicGlDragRuns());
    EXPECT_GT(Turned(before, Stored()), 1.0);  // a 30-pixel sideways drag turns the view
    // the next move is the window's own again: no drag is left behind
    const ViewRecord after = Stored();
    View_WndProc(window, WM_MOUSEMOVE, 0, At(10, 10));
    EXPECT_EQ(Turned(after, Stored()), 0.0);
}

TEST_F(GlDragWindowTest, RightPressEndsTheDrag)
{
    Open(1);
    View_WndProc(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(40, 48));
    ASSERT_TRUE(View_DynamicGlDragRuns());
    View_WndProc(window, WM_RBUTTONDOWN, VIEW_MK_RBUTTON, At(40, 48));
    EXPECT_FALSE(View_DynamicGlDragRuns());
}

TEST_F(GlDragWindowTest, GdiViewTakesNoOpenGlDrag)
{
    Open(0);
    const ViewRecord before = Stored();
    View_WndProc(window, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(40, 48));
    EXPECT_FALSE(View_DynamicGlDragRuns());
    View_WndProc(window, WM_MOUSEMOVE, VIEW_MK_LBUTTON, At(60, 48));
    View_WndProc(window, WM_LBUTTONUP, 0, At(70, 48));
    EXPECT_EQ(Turned(before, Stored()), 0.0);
}

}  // namespace
