// Geometry in OpenGL views against the GDI renderer: points, curves and surface boundaries of one
// model drawn in the Draw Model style through both renderers give the same foreground
// (ImageMagick's compare counts the differing pixels of the two masks).
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/view_record.h"
#include "platform/gdi/png_io.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"
#include "views/view_renderer.h"

namespace {

constexpr int kW = 200, kH = 200;

// Points, lines, arcs, a four-sided surface over four of the lines and a three-sided one.
const char* kModel = R"(title "Geometry sheet"
point 1 0 0 0
point 2 10 0 0
point 3 10 8 0
point 4 0 8 0
point 5 15 4 0
point 6 13 4 0
point 7 14.4142135623731 5.41421356237310 0
point 8 13 6 0
point 9 -6 -3 0
point 10 -2 -3 0
point 11 -4 1 0
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
arc 5 6 5 7 8
line 6 9 10
line 7 10 11
line 8 11 9
surface 1 0 1 2 3 4
surface 2 3 6 7 8 0
)";

class GlGeomRenderTest : public GlTest {
protected:
    HWND window = 0;
    TempFolder folder;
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
        window = Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, kW, kH, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        Gl_SetSlotView(0, 1);
        const std::string mod = folder.File("geometry.mod");
        ASSERT_EQ(BuildModelFromText(kModel, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        View_ComputeModelExtents();
    }
    void TearDown() override
    {
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        Gl_FreeGeomCache();
        *Gl_Switches() = GlRenderSwitches{};
        View_DrawReset();
        GlTest::TearDown();
    }
    // The view through OpenGL into a picture (every call rebuilds) or through GDI, as a PNG.
    std::string Draw(ViewRecord* v, bool gl)
    {
        HDC dc = Dc_CreateRaster(kW, kH);
        PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
        ViewDrawState ds;
        v->render_mode = gl ? 1 : 0;
        View_SetupDrawState(window, dc, &ds, 1, v, gl ? 2 : 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kW, kH);
        if (gl) {
            Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
            EXPECT_TRUE(Gl_RenderView(window, &ds));
        } else {
            // The GDI path draws the workplane with the background, before the picture.
            EXPECT_TRUE(View_DrawBackground(window, &ds));
            EXPECT_TRUE(View_Renderer().wireframe(window, &ds));
        }
        View_EndDraw(window, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        const std::string path = folder.File(gl ? "gl.png" : "gdi.png");
        EXPECT_TRUE(Png_Write(path.c_str(), p, rw, rh));
        DeleteDC(dc);
        return path;
    }
    // Pixels that differ between the foreground masks of two pictures (anything not black), each
    // mask widened by one pixel so that line work a pixel aside counts as the same; -1 on failure.
    long MaskDifference(const std::string& a, const std::string& b)
    {
        const std::string ma = folder.File("mask_a.png"), mb = folder.File("mask_b.png");
        const std::string mask = " -fill white +opaque black -morphology Dilate Square:1 ";
        if (std::system(("convert '" + a + "'" + mask + "'" + ma + "'").c_str()) != 0) return -1;
        if (std::system(("convert '" + b + "'" + mask + "'" + mb + "'").c_str()) != 0) return -1;
        const std::string out = folder.File("ae.txt");
        std::system(("compare -metric AE '" + ma + "' '" + mb + "' null: 2>'" + out + "'").c_str());
        std::ifstream in(out);
        double n = -1;
        in >> n;
        return static_cast<long>(n);
    }
    static long Foreground(const std::string& png)
    {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        if (!Png_Read(png.c_str(), &px, &w, &h)) return -1;
        long n = 0;
        for (uint32_t p : px) n += (p & 0xFFFFFF) != 0;
        return n;
    }
};

}  // namespace

// Points, curves and surface boundaries, from the top and turned, and once with the workplane and
// its rulers.
TEST_F(GlGeomRenderTest, DrawModelGeometryAgreesWithTheGdiRenderer)
{
    struct Case {
        double turn;
        bool workplane;
    };
    for (const Case c : {Case{0.0, false}, Case{30.0, false}, Case{0.0, true}}) {
        const double turn = c.turn;
        SCOPED_TRACE(turn);
        SCOPED_TRACE(c.workplane ? "with the workplane" : "without the workplane");
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.display_style = VIEW_STYLE_DRAW_MODEL;
        for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_CSYS, VIEW_ITEM_VIEW_AXES}) v.item_draw[item] = 0;
        for (int32_t item : {VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_SURFACE}) v.item_draw[item] = 1;
        v.item_draw[34] = c.workplane ? 1 : 0;
        v.rotation[0] = turn, v.rotation[2] = turn;
        View_CenterOnModel(&v);
        const std::string gl = Draw(&v, true), gdi = Draw(&v, false);
        const long drawn = Foreground(gdi);
        EXPECT_GT(drawn, 250) << "the GDI picture shows the geometry";
        EXPECT_GT(Foreground(gl), 250) << "the OpenGL picture shows the geometry";
        const long diff = MaskDifference(gl, gdi);
        ASSERT_GE(diff, 0);
        // The rulers are OpenGL's own lines and glyphs: they fall a pixel apart from GDI's.
        EXPECT_LE(diff, kW * kH / (c.workplane ? 25 : 50)) << "differing mask pixels";
    }
}
