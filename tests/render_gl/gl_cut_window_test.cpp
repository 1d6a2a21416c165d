// A rendered Section Cut view in a window, then live cutting-plane frames: each frame draws the
// cut at its level, makes the cut list the window's overlay, and moves the cut in the picture.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "render_gl/gl_module.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int kGlCutWindowSize = 96;

class GlCutWindowTest : public GlTest {
protected:
    HWND window = 0;
    void SetUp() override
    {
        GlTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ASSERT_TRUE(Load());
        Gl_InstallViewRenderer();
        Gl_InitListNumbers();
        window =
            Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, kGlCutWindowSize, kGlCutWindowSize, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        Gl_SetSlotView(0, 1);
    }
    void TearDown() override
    {
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        View_DrawReset();
        GlTest::TearDown();
    }
    // A 2 x 1 x 1 brick along x with f = x on its nodes.
    static void Model(int32_t* set)
    {
        const double at[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
        ElementRecord e{};
        e.elemType = ELEM_SOLID;
        e.topology = TOPO_BRICK8;
        e.layer = 1;
        for (int k = 0; k < 8; k++) {
            NodeRecord n{};
            n.x = at[k][0], n.y = at[k][1], n.z = at[k][2];
            n.layer = 1;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, k + 1, &n));
            e.node[k] = k + 1;
        }
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        *set = Out_CreateSet(0, 0, 0.0, "s");
        ASSERT_GT(*set, 0);
        const int32_t data = Out_CreateVectorOfKind(*set, 1000, 0, OUT_KIND_NODAL, "f");
        for (int k = 0; k < 8; k++) ASSERT_TRUE(Out_PutValueRange(1, k + 1, data, &at[k][0]));
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(*set, 1000, &r));
        r.entityKind = OUT_KIND_NODAL;
        ASSERT_TRUE(Out_FinishVector(*set, 1000, true, &r));
        View_ComputeModelExtents();
    }
    // Columns of the picture holding anything but the background.
    static std::vector<int> Columns(HDC dc)
    {
        int w = 0, h = 0;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        std::vector<int> cols;
        for (int x = 0; x < w; x++)
            for (int y = 0; y < h; y++)
                if ((p[y * w + x] & 0xFFFFFF) != (p[0] & 0xFFFFFF)) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }
};

TEST_F(GlCutWindowTest, DynamicFramesMoveTheCutAndBecomeTheOverlay)
{
    int32_t set = 0;
    Model(&set);
    ViewRecord v;
    View_InitDefault(&v, 0);
    for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_SURFACE, VIEW_ITEM_CSYS,
                         VIEW_ITEM_VIEW_AXES, VIEW_ITEM_WORKPLANE})
        v.item_draw[item] = 0;
    v.item_draw[26] = 0;  // no element edges over the cut
    v.output_set = set;
    v.contour_vector = 1000;
    v.contour_style = CONTOUR_STYLE_SECTION_CUT;
    v.display_style = VIEW_STYLE_QUICK_HIDDEN;
    v.render_mode = 1;
    v.section_normal[0] = 1, v.section_normal[1] = 0, v.section_normal[2] = 0;  // planes x = level
    v.rotation[0] = -60, v.rotation[1] = 0, v.rotation[2] = -135;               // the planes seen obliquely
    View_CenterOnModel(&v);

    HDC dc = Win_GetDC(window);
    ViewDrawState ds;
    View_SetupDrawState(window, dc, &ds, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kGlCutWindowSize, kGlCutWindowSize);
    ASSERT_TRUE(Gl_RenderView(window, &ds));
    ds.groupShown = 0;

    std::vector<std::vector<int>> pictures;
    for (double level : {0.4, 1.0, 1.6}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Gl_DynamicSectionFrame(&ds, level));
        EXPECT_GT(Gl_TriangleList()->count, 0);
        EXPECT_EQ(Gl_Slot(0)->currentLists[2], Gl_Slot(0)->lists[GL_LIST_SECTION_CUT]);
        // Every vertex on the plane.
        const GlFloatTable& t = *Gl_TriangleList();
        for (int64_t i = 0; i < t.count; i += GL_TRI_VERTEX_FLOATS) EXPECT_NEAR(t.data[i], level, 1e-5);
        pictures.push_back(Columns(dc));
        EXPECT_FALSE(pictures.back().empty());
    }
    // In this orientation a plane further along x lies further left in the picture, and the cut
    // keeps its width.
    EXPECT_LT(pictures[1].front(), pictures[0].front() - 8);
    EXPECT_LT(pictures[2].front(), pictures[1].front() - 8);
    EXPECT_NEAR(double(pictures[2].size()), double(pictures[0].size()), 3.0);
    View_EndDraw(window, &ds);

    // A repaint with valid lists replays the last cut from its list: the triangle list emptied
    // meanwhile is not refilled and the picture is the last frame's.
    Gl_TriangleList()->count = 0;
    ViewDrawState again;
    View_SetupDrawState(window, dc, &again, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&again, 0, 0, kGlCutWindowSize, kGlCutWindowSize);
    ASSERT_TRUE(Gl_RenderView(window, &again));
    EXPECT_EQ(Gl_TriangleList()->count, 0);
    EXPECT_EQ(Columns(dc), pictures[2]);
    View_EndDraw(window, &again);
    // A rebuild draws the view's own cut again and forgets the live one.
    Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
    View_SetupDrawState(window, dc, &again, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&again, 0, 0, kGlCutWindowSize, kGlCutWindowSize);
    ASSERT_TRUE(Gl_RenderView(window, &again));
    EXPECT_EQ(Gl_Slot(0)->currentLists[2], 0);
    View_EndDraw(window, &again);

    // No window shows view 2: no frame.
    ds.viewId = 2;
    EXPECT_FALSE(Gl_DynamicSectionFrame(&ds, 1.0));
    // The commands reach the frames through the installed entries; a view in no window is refused.
    const GlDynamicEntries* e = Gl_DynamicEntries();
    ASSERT_NE(e->sectionFrame, nullptr);
    ASSERT_NE(e->prepareIsoSurface, nullptr);
    EXPECT_FALSE(e->prepareSectionCut(2, &v));
    e->sectionFrame(2, 1.0);
}

// Drag frames in a view window of the program: zooming by 2 and finishing halves the stored
// half extents and leaves the factor at 1.0; a last frame without finishing keeps the factor.
TEST_F(GlCutWindowTest, ZoomFrameFinishesIntoTheStoredExtents)
{
    int32_t set = 0;
    Model(&set);
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.render_mode = 1;
    v.rotation[0] = -60, v.rotation[2] = -135;
    View_CenterOnModel(&v);
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    ASSERT_TRUE(View_NewViews(1, 0, 0, "v"));
    const HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    HDC dc = Win_GetDC(w);
    ViewDrawState ds;
    RECT rc{};
    Win_GetClientRect(w, &rc);
    View_SetupDrawState(w, dc, &ds, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
    ASSERT_TRUE(Gl_RenderView(w, &ds));
    View_EndDraw(w, &ds);
    const int32_t slot = View_SlotOfWindow(w);
    ASSERT_GE(slot, 0);
    const GlSlotState before = *Gl_Slot(slot);
    const double centre[3] = {before.center[0], before.center[1], before.center[2]};
    const double angles[3] = {-60, 0, -135};

    EXPECT_TRUE(Gl_DynamicPanFrame(1, centre, angles, false));
    EXPECT_TRUE(Gl_DynamicZoomFrame(1, centre, angles, 2.0f, false, false));
    EXPECT_EQ(*Gl_DynamicZoom(), 1.0);  // not the last frame: nothing kept
    EXPECT_TRUE(Gl_DynamicZoomFrame(1, centre, angles, 2.0f, true, false));
    EXPECT_EQ(*Gl_DynamicZoom(), 2.0);
    EXPECT_TRUE(Gl_DynamicZoomFrame(1, centre, angles, 2.0f, true, true));
    EXPECT_EQ(*Gl_DynamicZoom(), 1.0);
    EXPECT_FLOAT_EQ(Gl_Slot(slot)->halfWidth, before.halfWidth / 2);
    EXPECT_FLOAT_EQ(Gl_Slot(slot)->halfHeight, before.halfHeight / 2);
    // No window shows view 9.
    EXPECT_FALSE(Gl_DynamicPanFrame(9, centre, angles, false));

    // Rotation: a turn and its reverse come back to the angles; the last frame stores its angles.
    double turned[3] = {angles[0], angles[1], angles[2]};
    ASSERT_TRUE(Gl_DynamicRotateZFrame(1, 30.0f, centre, turned, nullptr, false));
    EXPECT_GT(std::fabs(turned[2] - angles[2]) + std::fabs(turned[0] - angles[0]), 1.0);
    ASSERT_TRUE(Gl_DynamicRotateZFrame(1, -30.0f, centre, turned, nullptr, false));
    for (int i = 0; i < 3; i++) EXPECT_NEAR(std::fmod(turned[i] - angles[i] + 540.0, 360.0) - 180.0, 0.0, 1e-6);
    const double none[3] = {GL_NO_ROTATION_CENTRE, 0, 0};
    const double aside[3] = {centre[0] + 0.5, centre[1], centre[2]};
    double a[3] = {angles[0], angles[1], angles[2]};
    EXPECT_TRUE(Gl_DynamicRotateZFrame(1, 10.0f, centre, a, none, false));
    EXPECT_TRUE(Gl_DynamicRotateZFrame(1, 10.0f, centre, a, aside, true));
    for (int i = 0; i < 3; i++) EXPECT_EQ(Gl_Slot(slot)->angles[i], a[i]);  // the last frame keeps its angles
}

}  // namespace
