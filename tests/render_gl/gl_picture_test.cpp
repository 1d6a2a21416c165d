// Pictures drawn through the module's table into window and memory contexts, against reference
// PNGs; and the entries' refusal of values that would reach outside memory.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "render_gl/gl_consts.h"
#include "views/view_draw_state.h"
#include "tests/render_gdi/picture_compare.h"
#include "platform/win/win_backend_x11.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/xvfb_child.h"

namespace {

constexpr int kGlPictureSize = 64;  // the raster fixture's size

class GlPictureTest : public GlRasterTest {
protected:
    std::vector<uint32_t> Picture(HDC from) const
    {
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(from, &w, &h);
        return std::vector<uint32_t>(px, px + static_cast<size_t>(w) * h);
    }
};

void Ortho(const GlModuleTable& gl)
{
    gl.GL_Viewport(0, 0, kGlPictureSize, kGlPictureSize);
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_LoadIdentity();
    gl.GL_Ortho(-1, 1, -1, 1, -10, 10);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
}

// A triangle tilted toward a light along the view axis: its shade falls off across it.
void DrawLitTriangle(const GlModuleTable& gl)
{
    Ortho(gl);
    gl.GL_ClearColor(0.1f, 0.1f, 0.3f, 0.0f);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    gl.GL_Enable(GLC_DEPTH_TEST);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, axis[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1};
    gl.GL_LightModelfv(GLC_LIGHT_MODEL_AMBIENT, ambient);
    gl.GL_Lightfv(GLC_LIGHT0, GLC_DIFFUSE, white);
    gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, axis);
    gl.GL_Enable(GLC_LIGHTING);
    gl.GL_Enable(GLC_LIGHT0);
    gl.GL_Enable(GLC_NORMALIZE);
    gl.GL_ShadeModel(GLC_SMOOTH);
    const uint8_t orange[3] = {255, 160, 40};
    gl.GL_Materialbv(GLC_FRONT_AND_BACK, GLC_AMBIENT_AND_DIFFUSE, orange);
    gl.GL_Begin(GLC_TRIANGLES);
    gl.GL_Normal3f(0, 0, 1);
    gl.GL_Vertex3f(-0.8f, -0.7f, 0);
    gl.GL_Normal3f(0.7f, 0, 0.7f);
    gl.GL_Vertex3f(0.8f, -0.7f, 0);
    gl.GL_Normal3f(-0.5f, 0.5f, 0.7f);
    gl.GL_Vertex3d(0.0, 0.8, 0.0);
    gl.GL_End();
    gl.GL_Disable(GLC_LIGHTING);
}

// A quad textured with a 32-texel ramp from blue to red, nearest texels.
void DrawTexturedQuad(const GlModuleTable& gl)
{
    Ortho(gl);
    gl.GL_ClearColor(1, 1, 1, 0);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    float texels[32][3];
    for (int i = 0; i < 32; i++) {
        texels[i][0] = i / 31.0f;
        texels[i][1] = (i % 8) / 7.0f * 0.5f;
        texels[i][2] = 1 - i / 31.0f;
    }
    gl.GL_PixelStorei(GLC_UNPACK_ALIGNMENT, 1);
    gl.GL_TexImage1D(GLC_TEXTURE_1D, 0, 3, 32, 0, GLC_RGB, GLC_FLOAT, texels);
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_WRAP_S, GLC_CLAMP);
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_MAG_FILTER, GLC_NEAREST);
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_MIN_FILTER, GLC_NEAREST);
    gl.GL_TexEnvf(GLC_TEXTURE_ENV, GLC_TEXTURE_ENV_MODE, GLC_MODULATE);
    gl.GL_Enable(GLC_TEXTURE_1D);
    gl.GL_Color3b(255, 255, 255);
    gl.GL_Begin(GLC_QUADS);
    gl.GL_TexCoord1f(0);
    gl.GL_Vertex3f(-0.75f, -0.5f, 0);
    gl.GL_TexCoord1f(1);
    gl.GL_Vertex3f(0.75f, -0.5f, 0);
    gl.GL_Vertex3f(0.75f, 0.5f, 0);
    gl.GL_TexCoord1f(0);
    gl.GL_Vertex3f(-0.75f, 0.5f, 0);
    gl.GL_End();
    gl.GL_Disable(GLC_TEXTURE_1D);
}

TEST_F(GlPictureTest, ScenesDrawnThroughTheTableMatchTheirReferences)
{
    DrawLitTriangle(g_glModule);
    // Nothing reaches the window's raster before the swap.
    const std::vector<uint32_t> blank = Picture(dc);
    EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [&](uint32_t p) { return p == blank[0]; }));
    ASSERT_TRUE(SwapBuffers(dc));
    ExpectPicture(Picture(dc), kGlPictureSize, kGlPictureSize, "gl_lit_triangle.png");

    DrawTexturedQuad(g_glModule);
    ASSERT_TRUE(SwapBuffers(dc));
    ExpectPicture(Picture(dc), kGlPictureSize, kGlPictureSize, "gl_textured_quad.png");
    // Rows are flipped into the raster: the ramp runs blue (left) to red (right) in the middle row.
    const std::vector<uint32_t> px = Picture(dc);
    EXPECT_GT(GetBValue(px[32 * kGlPictureSize + 10]), 200);
    EXPECT_GT(GetRValue(px[32 * kGlPictureSize + 53]), 200);
    EXPECT_EQ(px[2 * kGlPictureSize + 2] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GlPictureTest, AMemoryContextShowsItsPictureAtEveryFlush)
{
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateBitmap(kGlPictureSize, kGlPictureSize, 1, 32, nullptr);
    SelectObject(memory, bmp);
    ASSERT_TRUE(Gl_ChoosePixelFormat(memory, true));
    GlContextHandle mctx = g_glModule.GL_CreateContext(memory);
    ASSERT_NE(mctx, nullptr);
    ASSERT_NE(g_glModule.GL_MakeCurrent(memory, mctx), 0);
    DrawTexturedQuad(g_glModule);
    g_glModule.GL_Flush();
    ExpectPicture(Picture(memory), kGlPictureSize, kGlPictureSize, "gl_textured_quad.png");
    EXPECT_NE(g_glModule.GL_DeleteContext(mctx), 0);
    DeleteDC(memory);
    DeleteObject(bmp);
}

TEST_F(GlPictureTest, LabelGlyphListsDrawText)
{
    const GlModuleTable& gl = g_glModule;
    HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(dc, font);
    ASSERT_NE(gl.GL_UseFontBitmaps(dc, 0, 256, GL_FONT_LIST_BASE), 0);
    Ortho(gl);
    gl.GL_ClearColor(1, 1, 1, 0);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT);
    gl.GL_Color3f(0, 0, 0);
    gl.GL_RasterPos3i(-0.9, 0.0, 0.0);
    gl.GL_ListBase(GL_FONT_LIST_BASE);
    gl.GL_CallLists(4, GLC_UNSIGNED_BYTE, "Tk42");
    ASSERT_TRUE(SwapBuffers(dc));
    const std::vector<uint32_t> px = Picture(dc);
    const auto ink = std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p & 0xFF) < 128; });
    EXPECT_GT(ink, 30);
    // Text sits on the middle row and goes right from the left edge.
    int left = kGlPictureSize, top = kGlPictureSize, bottom = 0;
    for (int y = 0; y < kGlPictureSize; y++)
        for (int x = 0; x < kGlPictureSize; x++)
            if ((px[y * kGlPictureSize + x] & 0xFF) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LT(left, 12);
    EXPECT_GT(top, 16);
    EXPECT_LE(bottom, 36);
    DeleteObject(font);
}

TEST_F(GlPictureTest, ValuesThatWouldReachOutsideMemoryAreRefused)
{
    const GlModuleTable& gl = g_glModule;
    int dummy = 0;
    // Contexts the module never made, and contexts without a format or a raster.
    EXPECT_EQ(gl.GL_MakeCurrent(dc, &dummy), 0);
    EXPECT_EQ(gl.GL_DeleteContext(&dummy), 0);
    EXPECT_EQ(gl.GL_DeleteContext(nullptr), 0);
    EXPECT_EQ(gl.GL_MakeCurrent(nullptr, ctx), 0);
    HDC noFormat = Dc_CreateRaster(8, 8);
    EXPECT_EQ(gl.GL_CreateContext(noFormat), nullptr);
    EXPECT_EQ(gl.GL_CreateContext(nullptr), nullptr);
    DeleteDC(noFormat);
    ASSERT_NE(gl.GL_MakeCurrent(dc, ctx), 0);
    // Glyph lists past the character set or the list names.
    EXPECT_EQ(gl.GL_UseFontBitmaps(dc, 0, 256, 0x7FFFFF80u), 0);
    EXPECT_EQ(gl.GL_UseFontBitmaps(dc, 200, 100, GL_FONT_LIST_BASE), 0);
    EXPECT_EQ(gl.GL_UseFontBitmaps(dc, 0, 10, 0), 0);
    EXPECT_EQ(gl.GL_UseFontBitmaps(nullptr, 0, 10, GL_FONT_LIST_BASE), 0);
    // Texture widths a texture cannot have, null arrays, list ranges past the names: ignored.
    float texels[33 * 3] = {};
    gl.GL_TexImage1D(GLC_TEXTURE_1D, 0, 3, 33, 0, GLC_RGB, GLC_FLOAT, texels);
    gl.GL_TexImage1D(GLC_TEXTURE_1D, 0, 3, 1 << 20, 0, GLC_RGB, GLC_FLOAT, texels);
    gl.GL_TexImage1D(GLC_TEXTURE_1D, 0, 3, 32, 0, GLC_RGB, GLC_FLOAT, nullptr);
    gl.GL_DeleteLists(0x7FFFFFF0u, 100);
    gl.GL_CallLists(-1, GLC_UNSIGNED_BYTE, "x");
    gl.GL_CallLists(3, GLC_UNSIGNED_BYTE, nullptr);
    gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, nullptr);
    gl.GL_Materialbv(GLC_FRONT, GLC_AMBIENT_AND_DIFFUSE, nullptr);
    gl.GL_NurbsCurve(nullptr, 8, nullptr, 3, nullptr, 4, 0);
    EXPECT_EQ(gl.GL_Version(nullptr), 0);
    // Released: entries draw nothing and report nothing enabled.
    gl.GL_MakeCurrent(nullptr, nullptr);
    gl.GL_Enable(GLC_LIGHTING);
    EXPECT_EQ(gl.GL_IsEnabled(GLC_LIGHTING), 0);
    EXPECT_EQ(gl.GL_UseFontBitmaps(dc, 0, 10, GL_FONT_LIST_BASE), 0);
}

TEST_F(GlPictureTest, ProjectionFollowsTheDrawStateAndAnEmptyWindowGetsAnEmptyViewport)
{
    ViewRecord view{};
    view.scale = 2.0;
    view.curve_offset = 50.0f;
    view.rotation[1] = 30.0;
    ViewDrawState ds{};
    ds.view = &view;
    ds.winWidth = 64;
    ds.winHeight = 32;
    ds.xScale = ds.yScale = 16.0;
    ds.modelDiagonal = 10.0;
    ds.center[0] = 1.5;
    ds.center[1] = -2.0;
    ds.modelBox[4] = 2.0;
    ds.modelBox[5] = 6.0;
    Gl_SetupProjection(0, &ds, 0);
    const GlSlotState* s = Gl_Slot(0);
    EXPECT_FLOAT_EQ(s->halfWidth, 2.0f);
    EXPECT_FLOAT_EQ(s->halfHeight, 1.0f);
    EXPECT_FLOAT_EQ(s->depthUnit, 5.0f);
    EXPECT_FLOAT_EQ(s->depthOffset, 2.5f);
    EXPECT_FLOAT_EQ(Gl_CurrentCenter()[2], 4.0f);
    EXPECT_DOUBLE_EQ(Gl_CurrentAngles()[1], 30.0);
    EXPECT_EQ(s->viewport[2], 64);
    ds.winWidth = ds.winHeight = 0;
    Gl_SetupProjection(0, &ds, 0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(s->viewport[i], 0);
}

// The same scenes through the display's GLX under a virtual X server: the picture read back into
// the raster matches the off-screen one within 1 % of its pixels at 2 % colour tolerance. The X
// part runs in a child of this program under xvfb-run; without xvfb-run it is skipped.
TEST_F(GlTest, DisplayContextsDrawTheSamePictures)
{
    if (const char* folder = std::getenv("TARKO_GLX_CHILD")) {
        ASSERT_TRUE(WinX11_Open(nullptr));
        ASSERT_TRUE(Load());
        HDC dc = Dc_CreateRaster(kGlPictureSize, kGlPictureSize);
        ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
        ASSERT_EQ(GetPixelFormat(dc), 1);  // the display's format comes first
        GlContextHandle ctx = g_glModule.GL_CreateContext(dc);
        ASSERT_NE(ctx, nullptr);
        ASSERT_NE(g_glModule.GL_MakeCurrent(dc, ctx), 0);
        int w = 0, h = 0;
        DrawLitTriangle(g_glModule);
        ASSERT_TRUE(SwapBuffers(dc));
        const uint32_t* px = Dc_Pixels(dc, &w, &h);
        ASSERT_TRUE(Png_Write((std::string(folder) + "/gl_lit_triangle.png").c_str(), px, w, h));
        DrawTexturedQuad(g_glModule);
        ASSERT_TRUE(SwapBuffers(dc));
        px = Dc_Pixels(dc, &w, &h);
        ASSERT_TRUE(Png_Write((std::string(folder) + "/gl_textured_quad.png").c_str(), px, w, h));
        g_glModule.GL_MakeCurrent(nullptr, nullptr);
        EXPECT_NE(g_glModule.GL_DeleteContext(ctx), 0);
        DeleteDC(dc);
        Gl_UnloadModule(true);
        WinX11_Close();
        return;
    }
    if (!Xvfb_Available()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string folder = Xvfb_MakeFolder("tarko_glx");
    ASSERT_FALSE(folder.empty());
    // The display's GLX libraries keep per-display state to the end of the process and are gone
    // from the address map by then: the leak checker of sanitizer builds has no names to go by.
    const int status = Xvfb_RunSelf("ASAN_OPTIONS=detect_leaks=0 TARKO_GLX_CHILD=" + folder, "-screen 0 1024x768x24",
                                    "GlTest.DisplayContextsDrawTheSamePictures", folder + "/child.txt");
    std::ifstream log(folder + "/child.txt");
    std::stringstream text;
    text << log.rdbuf();
    ASSERT_EQ(status, 0) << text.str();
    for (const char* name : {"gl_lit_triangle.png", "gl_textured_quad.png"}) {
        const std::string compare =
            "compare -metric AE -fuzz 2% '" + folder + "/" + name + "' '" + ReferencePath(name) + "' null: 2>&1";
        std::string out;
        if (FILE* p = popen(compare.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        const long differing = std::strtol(out.c_str(), nullptr, 10);
        EXPECT_LE(differing, kGlPictureSize * kGlPictureSize / 100) << name << ": " << out;
    }
    (void)std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
