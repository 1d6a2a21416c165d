// Inside the OpenGL module (built as its own shared library, never linked into the program):
// the rendering contexts over Mesa's off-screen renderer or the display's GLX, and the checks
// every entry shares.
#pragma once
#include <GL/osmesa.h>

#include <cstdint>
#include <vector>

#include "platform/gl/gl_host.h"
#include "platform/gl/glmod_api.h"

struct GlModContext {
    OSMesaContext mesa = nullptr;  // off-screen contexts
    void* glx = nullptr;           // display contexts: the GLXContext, its display and pbuffer
    void* display = nullptr;
    unsigned long pbuffer = 0;
    void* dc = nullptr;           // the device context it last drew on
    std::vector<uint8_t> buffer;  // RGBA rows bottom-up, width x height
    int32_t width = 0, height = 0;
    bool singleBuffered = false;  // memory contexts: every flush shows the picture
};

const GlHostServices* GlMod_Host();
// The context made current by GL_MakeCurrent; null while none is.
GlModContext* GlMod_Current();
// True when a context is current: entries that read caller memory need one.
inline bool GlMod_HasCurrent() { return GlMod_Current() != nullptr; }
// Copies a context's buffer into its device context's raster (rows flipped).
bool GlMod_Present(GlModContext* c);

void* GlMod_CreateContext(void* dc);
int32_t GlMod_DeleteContext(void* ctx);
int32_t GlMod_MakeCurrent(void* dc, void* ctx);
int32_t GlMod_UseFontBitmaps(void* dc, uint32_t first, uint32_t count, uint32_t listBase);
