// Animated views drawn through OpenGL in a window: every frame moves the deformed plate by its
// frame factor, frames kept as display lists replay the same pictures as frames kept as bitmaps,
// and a multi-set walk over a set without the picture's contour data records an empty frame.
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
#include "render_gl/gl_anim.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/pic_export.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

namespace {

constexpr int kSize = 96;
using Picture = std::vector<uint32_t>;

class GlAnimWindowTest : public GlTest {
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
        Anim_Reset();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ASSERT_TRUE(Load());
        Gl_InstallViewRenderer();
        Gl_InitListNumbers();
        ViewRecord v;
        View_InitDefault(&v, 0);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, false, 0, 0, kSize, kSize, v.title, false, 0, 1));
        window = View_WindowOfSlot(View_SlotOfView(1));
        ASSERT_NE(window, 0);
        Gl_SetSlotView(0, 1);
    }
    void TearDown() override
    {
        Anim_FreeFrames(window);
        Anim_Reset();
        View_Settings().RenRotAnim = false;
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        View_DrawReset();
        GlTest::TearDown();
    }
    // A unit plate at the origin; output sets 1..sets, each moving every node by 0.5 along X
    // (vector 2) with a contour value on every node (vector 3), except set `without`, which has
    // no contour vector.
    static void Vector(int32_t set, int32_t id, double value)
    {
        const int32_t data = Out_CreateVectorOfKind(set, id, 0, OUT_KIND_NODAL, "v");
        for (int k = 1; k <= 4; k++) ASSERT_TRUE(Out_PutValueRange(1, k, data, &value));
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(set, id, &r));
        r.entityKind = OUT_KIND_NODAL;
        ASSERT_TRUE(Out_FinishVector(set, id, true, &r));
    }
    static void Model(int32_t sets, int32_t without)
    {
        const double at[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        ElementRecord e{};
        e.elemType = ELEM_PLOT_PLANAR;
        e.topology = TOPO_QUAD4;
        e.layer = 1;
        e.color = 10;
        for (int k = 0; k < 4; k++) {
            NodeRecord n{};
            n.x = at[k][0], n.y = at[k][1], n.z = at[k][2];
            n.layer = 1;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, k + 1, &n));
            e.node[k] = k + 1;
        }
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        for (int32_t s = 1; s <= sets; s++) {
            const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
            ASSERT_EQ(set, s);
            Vector(set, 2, 0.5);
            if (s != without) Vector(set, 3, static_cast<double>(s));
        }
        View_ComputeModelExtents();
    }
    static ViewRecord AnimatedView(int32_t style)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_CSYS, VIEW_ITEM_VIEW_AXES,
                             VIEW_ITEM_WORKPLANE})
            v.item_draw[item] = 0;
        v.item_draw[VIEW_ITEM_ELEMENT] = 1;
        v.item_draw[28] = 0;  // unlit: flat colours
        v.item_draw[45] = 0;  // no undeformed model under the frames
        v.render_mode = 1;
        v.display_style = VIEW_STYLE_FULL_HIDDEN;
        v.output_set = 1;
        v.deform_vector = 2;
        v.deform_style = style;
        v.deform_absolute_scale = 1.0f;
        v.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;        // absolute scale
        v.item_color_mode[VIEW_ITEM_DEFORMED_STYLE] = 0;  // along X
        v.item_label_mode[VIEW_ITEM_ANIMATED_STYLE] = 0;  // mode 0: 1, 1/3, -1/3, -1
        v.anim_frames = 4;
        v.anim_final_set = 3;
        v.anim_set_step = 1;
        View_CenterOnModel(&v);
        v.scale *= 0.5;  // room for the plate's travel
        return v;
    }
    // Renders the view into the window through OpenGL (the screen path).
    void Render(ViewRecord* v)
    {
        HDC dc = View_WindowDC(window);
        ViewDrawState ds;
        View_SetupDrawState(window, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kSize, kSize);
        Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
        EXPECT_TRUE(Gl_RenderView(window, &ds));
        View_EndDraw(window, &ds);
    }
    std::vector<Picture> Frames()
    {
        PicFrames f{};
        std::vector<Picture> out;
        if (!Anim_GetFrames(window, &f)) return out;
        for (int32_t i = 0; i < f.count; i++) {
            Picture p(kSize * kSize);
            GetBitmapBits(f.frames[i], static_cast<LONG>(p.size() * 4), p.data());
            out.push_back(p);
        }
        return out;
    }
    Picture WindowPicture()
    {
        int w = 0, h = 0;
        const uint32_t* p = Dc_Pixels(View_WindowDC(window), &w, &h);
        return Picture(p, p + w * h);
    }
    // Mean column of the pixels that differ from the corner pixel (the background); -1 when none.
    static double Centre(const Picture& p)
    {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                if ((p[y * kSize + x] & 0xFFFFFF) != (p[0] & 0xFFFFFF)) sum += x, n++;
        return n == 0 ? -1.0 : sum / n;
    }
};

TEST_F(GlAnimWindowTest, FramesMoveThePlateByTheirFactors)
{
    Model(1, 0);
    ViewRecord v = AnimatedView(DEFORM_STYLE_ANIMATE);
    Render(&v);
    ASSERT_NE(Anim_Store(window), nullptr);
    EXPECT_FALSE(Anim_HasGlFrames(window));
    const std::vector<Picture> frames = Frames();
    ASSERT_EQ(frames.size(), 4u);
    double c[4];
    for (int i = 0; i < 4; i++) {
        c[i] = Centre(frames[i]);
        ASSERT_GE(c[i], 0) << "frame " << i << " is empty";
    }
    // Factors 1, 1/3, -1/3, -1: equal steps from right to left, the last a third of the way each.
    EXPECT_GT(c[0], c[1]);
    EXPECT_GT(c[1], c[2]);
    EXPECT_GT(c[2], c[3]);
    EXPECT_NEAR((c[0] - c[1]) / (c[0] - c[3]), 1.0 / 3.0, 0.05);
    EXPECT_NEAR((c[1] - c[2]) / (c[0] - c[3]), 1.0 / 3.0, 0.05);
    // The lists are never marked valid: the next paint builds the frames again.
    EXPECT_EQ(Gl_Slot(0)->listsValid, 0);
}

TEST_F(GlAnimWindowTest, FrameListsReplayThePicturesTheBitmapsHold)
{
    Model(1, 0);
    ViewRecord v = AnimatedView(DEFORM_STYLE_ANIMATE);
    Render(&v);
    const std::vector<Picture> bitmaps = Frames();
    ASSERT_EQ(bitmaps.size(), 4u);

    View_Settings().RenRotAnim = true;
    v = AnimatedView(DEFORM_STYLE_ANIMATE);
    Render(&v);
    ASSERT_TRUE(Anim_HasGlFrames(window));
    for (int32_t i = 3; i >= 0; i--) {
        ASSERT_TRUE(Gl_PlayAnimationFrame(0, i));
        const Picture shown = WindowPicture();
        EXPECT_NEAR(Centre(shown), Centre(bitmaps[static_cast<size_t>(i)]), 0.5) << "frame " << i;
    }
    // The timer's step replays a list through the renderer.
    Anim_Tick(true, true, false);
    EXPECT_GE(Centre(WindowPicture()), 0);
    // Freeing the store deletes the lists with it.
    Anim_FreeFrames(window);
    EXPECT_FALSE(Anim_HasGlFrames(window));
    EXPECT_FALSE(Gl_PlayAnimationFrame(7, 0));
}

TEST_F(GlAnimWindowTest, MultiSetWalkLeavesASetWithoutDataEmpty)
{
    Model(3, 2);
    ViewRecord v = AnimatedView(DEFORM_STYLE_ANIMATE_MULTISET);
    v.contour_style = CONTOUR_STYLE_SECTION_CUT;  // a style that needs the set's contour data
    v.contour_vector = 3;
    Render(&v);
    const std::vector<Picture> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_GE(Centre(frames[0]), 0);
    EXPECT_LT(Centre(frames[1]), 0) << "set 2 has no contour data: its frame stays empty";
    EXPECT_NEAR(Centre(frames[2]), Centre(frames[0]), 0.5);
}

}  // namespace
