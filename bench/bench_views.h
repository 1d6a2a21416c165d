// The view set-up of the drawing benchmarks: the window layer, resources and view table reset
// with the graphics window class, the palette and the GDI renderer; then, for the OpenGL ones, the
// module loaded from the build with its view renderer, and a w x h window showing view 1.
#pragma once
#include <cstdio>
#include <string>

#include "platform/res/res.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_windows.h"

inline bool BenchViews_Start()
{
    Win_Reset();
    Res_Reset();
    View_WindowsReset();
    WinClassInfo info{CS_OWNDC | CS_DBLCLKS, View_WndProc, 0, 0, 0, 0, 0, "TARKO_Graph"};
    if (Win_RegisterClass(&info) == 0 || !Color_CreatePalette("", "")) return false;
    Gdi_InstallRenderer();
    return true;
}

// 0 when the module does not load (said on stderr).
inline HWND BenchViews_OpenGlWindow(int w, int h)
{
    Gl_SetModulePath((std::string(TARKO_BINARY_DIR) + "/" GL_MODULE_FILE_NAME).c_str());
    if (!Gl_LoadModule()) {
        std::fprintf(stderr, "the OpenGL module does not load\n");
        return 0;
    }
    Gl_InstallViewRenderer();
    Gl_InitListNumbers();
    HWND window = Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, w, h, 0, 0, nullptr);
    Gl_SetSlotView(0, 1);
    return window;
}
