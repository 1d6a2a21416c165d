// Shared set-up of the OpenGL tests: the view tests' model and window layer, with the module
// loaded from the build folder (or one of the broken modules the build makes beside it) and
// every OpenGL state reset before and after.
#pragma once
#include <array>
#include <string>

#include "platform/gl/gl_device.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_setup.h"
#include "tests/views/views_fixture.h"

inline std::string GlModulePath(const char* file)
{
    return std::string(TARKO_BINARY_DIR) + (std::string(file) == "vitrel11.so" ? "/" : "/glmods/") + file;
}

class GlTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        GlDev_Reset();
        Gl_SetupReset();
    }
    void TearDown() override
    {
        Gl_UnloadModule(true);
        Gl_SetModulePath(nullptr);
        Gl_SetViewRendererReady(false);
        Gl_Reset();
        Gl_SetupReset();
        GlDev_Reset();
        Dc_Reset();
        ViewsTest::TearDown();
    }
    static bool Load(const char* file = "vitrel11.so")
    {
        Gl_SetModulePath(GlModulePath(file).c_str());
        return Gl_LoadModule();
    }
};

// A module loaded and a size x size memory context made current, for pictures read back.
class GlRasterTest : public GlTest {
protected:
    static constexpr int kRaster = 64;
    HDC dc = nullptr;
    GlContextHandle ctx = nullptr;
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(Load());
        dc = Dc_CreateRaster(kRaster, kRaster);
        ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
        ctx = g_glModule.GL_CreateContext(dc);
        ASSERT_NE(ctx, nullptr);
        ASSERT_NE(g_glModule.GL_MakeCurrent(dc, ctx), 0);
    }
    void TearDown() override
    {
        g_glModule.GL_MakeCurrent(nullptr, nullptr);
        if (ctx) g_glModule.GL_DeleteContext(ctx);
        DeleteDC(dc);
        GlTest::TearDown();
    }
    // Model square [-1, 1]^2 onto the whole context, cleared to black, depth-tested.
    static void BeginPicture()
    {
        const GlModuleTable& gl = g_glModule;
        gl.GL_Viewport(0, 0, kRaster, kRaster);
        gl.GL_MatrixMode(GLC_PROJECTION);
        gl.GL_LoadIdentity();
        gl.GL_Ortho(-1, 1, -1, 1, -10, 10);
        gl.GL_MatrixMode(GLC_MODELVIEW);
        gl.GL_LoadIdentity();
        gl.GL_ClearColor(0, 0, 0, 0);
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        gl.GL_Enable(GLC_DEPTH_TEST);
    }
    // The pixel at model point (x, y), as 0..255 red, green, blue.
    std::array<int, 3> At(double x, double y) const
    {
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(dc, &w, &h);
        const int col = static_cast<int>((x + 1) / 2 * kRaster), row = static_cast<int>((1 - y) / 2 * kRaster);
        const uint32_t p = px[row * w + col];
        return {GetRValue(p), GetGValue(p), GetBValue(p)};
    }
};
