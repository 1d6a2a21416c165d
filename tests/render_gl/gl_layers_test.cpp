// The layers of a rendered OpenGL view window, watched through the module's entries: a Section
// Cut picture clips at its plane while any other style turns the clip off, a Free Edge view
// compiles its list on every paint while the symbol lists are compiled once and replayed, and an
// IsoSurface view in the dynamic-isosurface mode is the live frame alone.
#include <cmath>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"

namespace {

constexpr int kGlLayersSize = 96;

// What the render asked of the module: lists compiled, clip planes set, capabilities switched.
struct Calls {
    std::map<uint32_t, int> newList;
    std::vector<std::vector<double>> clipPlanes;
    std::vector<std::pair<uint32_t, bool>> switches;  // (capability, on) of the clip planes
};
Calls g_calls;
GlModuleTable g_real;

void CountNewList(uint32_t list, uint32_t mode)
{
    g_calls.newList[list]++;
    g_real.GL_NewList(list, mode);
}
void RecordClipPlane(uint32_t plane, const double* e)
{
    g_calls.clipPlanes.push_back({static_cast<double>(plane), e[0], e[1], e[2], e[3]});
    g_real.GL_ClipPlane(plane, e);
}
void RecordEnable(uint32_t cap)
{
    if (cap >= GLC_CLIP_PLANE0 && cap < GLC_CLIP_PLANE0 + 6) g_calls.switches.push_back({cap, true});
    g_real.GL_Enable(cap);
}
void RecordDisable(uint32_t cap)
{
    if (cap >= GLC_CLIP_PLANE0 && cap < GLC_CLIP_PLANE0 + 6) g_calls.switches.push_back({cap, false});
    g_real.GL_Disable(cap);
}

class GlLayersTest : public GlTest {
protected:
    HWND window = 0;
    int32_t outputSet = 0;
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
        window = Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, kGlLayersSize, kGlLayersSize, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        Gl_SetSlotView(0, 1);
        g_real = g_glModule;
        g_glModule.GL_NewList = CountNewList;
        g_glModule.GL_ClipPlane = RecordClipPlane;
        g_glModule.GL_Enable = RecordEnable;
        g_glModule.GL_Disable = RecordDisable;
        g_calls = Calls{};
        Model();
    }
    void TearDown() override
    {
        g_glModule = g_real;
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        View_DrawReset();
        GlTest::TearDown();
    }
    // One brick [0, 2] x [0, 1] x [0, 1] with the nodal field x, a force and a constraint.
    void Model()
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
        LoadRecord l{};
        l.kind = 1, l.entity = 2, l.value[0] = 1, l.dir[0] = 1, l.layer = 1;
        ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &l));
        NodalConstraintRecord c{};
        c.dof[0] = 1, c.layer = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 1, &c));
        outputSet = Out_CreateSet(0, 0, 0.0, "s");
        ASSERT_GT(outputSet, 0);
        const int32_t data = Out_CreateVectorOfKind(outputSet, 1000, 0, OUT_KIND_NODAL, "f");
        for (int k = 0; k < 8; k++) ASSERT_TRUE(Out_PutValueRange(1, k + 1, data, &at[k][0]));
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(outputSet, 1000, &r));
        r.entityKind = OUT_KIND_NODAL;
        ASSERT_TRUE(Out_FinishVector(outputSet, 1000, true, &r));
        View_ComputeModelExtents();
    }
    ViewRecord View(int32_t style, int32_t contour) const
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        for (int32_t item :
             {VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_CSYS, VIEW_ITEM_VIEW_AXES, VIEW_ITEM_WORKPLANE})
            v.item_draw[item] = 0;
        v.item_draw[14] = 1;  // forces
        v.item_draw[VIEW_ITEM_CONSTRAINT] = 1;
        v.load_set = 1, v.constraint_set = 1;
        v.display_style = style;
        v.contour_style = contour;
        v.output_set = outputSet;
        v.contour_vector = 1000;
        v.section_origin[0] = 1, v.section_normal[0] = 1, v.section_normal[1] = v.section_normal[2] = 0;
        v.rotation[0] = -60, v.rotation[2] = -135;
        v.render_mode = 1;
        View_CenterOnModel(&v);
        return v;
    }
    // A paint of the window (valid lists are replayed); rebuild first marks every cache dirty.
    void Paint(ViewRecord* v, bool rebuild)
    {
        if (rebuild) Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
        HDC dc = Win_GetDC(window);
        ViewDrawState ds;
        View_SetupDrawState(window, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kGlLayersSize, kGlLayersSize);
        EXPECT_TRUE(Gl_RenderView(window, &ds));
        View_EndDraw(window, &ds);
    }
    static int Compiled(int32_t kind)
    {
        const auto it = g_calls.newList.find(static_cast<uint32_t>(Gl_Slot(0)->lists[kind]));
        return it == g_calls.newList.end() ? 0 : it->second;
    }
    // The last switch of a clip plane before the render's completion turned them all off.
    static std::vector<std::pair<uint32_t, bool>> SwitchesBeforeCompletion()
    {
        std::vector<std::pair<uint32_t, bool>> out = g_calls.switches;
        if (!out.empty() && !out.back().second) out.pop_back();  // the completion's disable
        return out;
    }
};

TEST_F(GlLayersTest, SectionCutClipsAtItsPlaneAndOtherStylesDoNot)
{
    ViewRecord cut = View(VIEW_STYLE_FULL_HIDDEN, CONTOUR_STYLE_SECTION_CUT);
    Paint(&cut, true);
    ASSERT_EQ(g_calls.clipPlanes.size(), 1u);
    const std::vector<double>& p = g_calls.clipPlanes[0];
    EXPECT_EQ(p[0], GLC_CLIP_PLANE0);
    // OpenGL keeps what the equation leaves non-negative: -x + d >= 0 keeps the side away from
    // the normal (+x), as the GDI picture does.
    EXPECT_EQ(p[1], -1.0);
    EXPECT_EQ(p[2], 0.0);
    EXPECT_EQ(p[3], 0.0);
    EXPECT_NEAR(p[4], 1.0, 1e-3);  // the plane through x = 1, a hair toward +x
    EXPECT_GT(p[4], 1.0);
    const auto on = SwitchesBeforeCompletion();
    int enabled = 0;
    for (const auto& [cap, state] : on) {
        EXPECT_EQ(cap, GLC_CLIP_PLANE0);
        enabled += state;
    }
    // The plane may be lifted for what it does not cut (the workplane, the node marks) and is on
    // again when the picture is done.
    EXPECT_GE(enabled, 1);
    EXPECT_TRUE(on.back().second);
    EXPECT_EQ(Gl_Slot(0)->section, 1);

    for (int32_t style : {CONTOUR_STYLE_NONE, CONTOUR_STYLE_CONTOUR, CONTOUR_STYLE_ISOSURFACE}) {
        SCOPED_TRACE(style);
        g_calls = Calls{};
        ViewRecord other = View(VIEW_STYLE_FULL_HIDDEN, style);
        Paint(&other, true);
        EXPECT_TRUE(g_calls.clipPlanes.empty());
        for (const auto& [cap, state] : g_calls.switches) EXPECT_FALSE(state) << cap;
        EXPECT_FALSE(g_calls.switches.empty());
        EXPECT_EQ(Gl_Slot(0)->section, 0);
    }
    // A repaint of the cut with valid lists sets the plane again.
    Paint(&cut, true);
    g_calls = Calls{};
    Paint(&cut, false);
    EXPECT_EQ(g_calls.clipPlanes.size(), 1u);
}

// The fills take the range the legend shows: the vector's own minimum and maximum, also when
// the minimum sits on the node at the global origin, and the user's range with "Max Min".
TEST_F(GlLayersTest, FillsTakeTheRangeOfTheLevels)
{
    const double at[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                             {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
    const int32_t set = Out_CreateSet(0, 0, 0.0, "sum");
    ASSERT_GT(set, 0);
    const int32_t data = Out_CreateVectorOfKind(set, 1000, 0, OUT_KIND_NODAL, "x+y+z");
    for (int k = 0; k < 8; k++) {
        const double f = at[k][0] + at[k][1] + at[k][2];
        ASSERT_TRUE(Out_PutValueRange(1, k + 1, data, &f));
    }
    OutputVectorRecord r{};
    ASSERT_TRUE(Out_ReadVector(set, 1000, &r));
    r.entityKind = OUT_KIND_NODAL;
    ASSERT_TRUE(Out_FinishVector(set, 1000, true, &r));
    for (int32_t style : {CONTOUR_STYLE_CONTOUR, CONTOUR_STYLE_SECTION_CUT}) {
        SCOPED_TRACE(style);
        ViewRecord v = View(VIEW_STYLE_FULL_HIDDEN, style);
        v.output_set = set;
        Paint(&v, true);
        EXPECT_EQ(v.criteria_min, 0.0);
        EXPECT_EQ(v.criteria_max, 4.0);
        EXPECT_EQ(v.contour_level_values[11], 0.0) << "the fills' minimum";
        EXPECT_EQ(v.contour_level_values[0], 4.0) << "the fills' maximum";
    }
    ViewRecord user = View(VIEW_STYLE_FULL_HIDDEN, CONTOUR_STYLE_CONTOUR);
    user.output_set = set;
    user.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = 2;  // "Max Min"
    user.criteria_min = 1.0, user.criteria_max = 3.0;
    Paint(&user, true);
    EXPECT_EQ(user.contour_level_values[11], 1.0);
    EXPECT_EQ(user.contour_level_values[0], 3.0);
}

TEST_F(GlLayersTest, FreeEdgeCompilesOnEveryPaintSymbolsOnlyOnRebuild)
{
    ViewRecord v = View(VIEW_STYLE_FREE_EDGE, CONTOUR_STYLE_NONE);
    Paint(&v, true);
    EXPECT_EQ(Compiled(GL_LIST_FREE_EDGES), 1);
    EXPECT_EQ(Compiled(GL_LIST_LOADS), 1);
    EXPECT_EQ(Compiled(GL_LIST_CONSTRAINTS), 1);
    EXPECT_EQ(Gl_Slot(0)->currentLists[0], Gl_Slot(0)->lists[GL_LIST_FREE_EDGES]);
    Paint(&v, false);
    Paint(&v, false);
    EXPECT_EQ(Compiled(GL_LIST_FREE_EDGES), 3);
    EXPECT_EQ(Compiled(GL_LIST_LOADS), 1);
    EXPECT_EQ(Compiled(GL_LIST_CONSTRAINTS), 1);

    // A rebuild for another reason than the mesh makes a new context: the symbols come again.
    Gl_MarkDirty(1, false, true, GL_DIRTY_SURFACE);
    Paint(&v, false);
    EXPECT_EQ(Compiled(GL_LIST_LOADS), 2);
    EXPECT_EQ(Compiled(GL_LIST_CONSTRAINTS), 2);

    // Another style replays its lists: nothing is compiled on a paint with valid lists.
    ViewRecord hidden = View(VIEW_STYLE_FULL_HIDDEN, CONTOUR_STYLE_NONE);
    Paint(&hidden, true);
    g_calls = Calls{};
    Paint(&hidden, false);
    EXPECT_TRUE(g_calls.newList.empty());
}

TEST_F(GlLayersTest, DynamicIsoSurfaceModeDrawsTheLiveFrameAlone)
{
    ViewRecord v = View(VIEW_STYLE_FULL_HIDDEN, CONTOUR_STYLE_ISOSURFACE);
    v.item_label_mode[76] = 1;
    v.isosurface_value = 1.0;
    Paint(&v, true);
    const GlSlotState& s = *Gl_Slot(0);
    EXPECT_EQ(s.currentLists[2], s.lists[GL_LIST_ISOSURFACE_FRAME]);
    EXPECT_EQ(Compiled(GL_LIST_ISOSURFACE_FRAME), 1);

    // Without the mode the isosurfaces are part of the element lists and no live frame is made.
    g_calls = Calls{};
    v.item_label_mode[76] = 0;
    Paint(&v, true);
    EXPECT_NE(Gl_Slot(0)->currentLists[2], Gl_Slot(0)->lists[GL_LIST_ISOSURFACE_FRAME]);
    EXPECT_EQ(Compiled(GL_LIST_ISOSURFACE_FRAME), 0);
}

}  // namespace
