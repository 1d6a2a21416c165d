// Shared set-up of the OpenGL tests: the view tests' model and window layer, with the module
// loaded from the build folder (or one of the broken modules the build makes beside it) and
// every OpenGL state reset before and after.
#pragma once
#include <string>

#include "platform/gl/gl_device.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_setup.h"
#include "tests/views/views_fixture.h"

inline std::string GlModulePath(const char* file)
{
    return std::string(TARKO_BINARY_DIR) + (std::string(file) == "vitrel11.so" ? "/" : "/glmods/") + file;
}

class GlTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        GlDev_Reset();
        Gl_SetupReset();
    }
    void TearDown() override {
        Gl_UnloadModule(true);
        Gl_SetModulePath(nullptr);
        Gl_SetViewRendererReady(false);
        Gl_Reset();
        Gl_SetupReset();
        GlDev_Reset();
        Dc_Reset();
        ViewsTest::TearDown();
    }
    static bool Load(const char* file = "vitrel11.so") {
        Gl_SetModulePath(GlModulePath(file).c_str());
        return Gl_LoadModule();
    }
};
