// Rendering contexts of the OpenGL module over Mesa's off-screen renderer. Each context draws into
// its own buffer of the device context's size; a swap (double-buffered windows) or a flush or
// release (memory contexts) copies that buffer into the device context's raster, so every other
// consumer of the raster sees the same picture.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/gl/glmod_internal.h"

namespace {

constexpr uint32_t PFD_DOUBLEBUFFER_FLAG = 0x1;
constexpr uint32_t PFD_DRAW_TO_BITMAP_FLAG = 0x8;

struct ModState {
    const GlHostServices* host = nullptr;
    std::vector<GlModContext*> contexts;
    GlModContext* current = nullptr;
};
ModState g_mod;

GlModContext* Find(void* ctx)
{
    for (GlModContext* c : g_mod.contexts)
        if (c == ctx) return c;
    return nullptr;
}

// The newest context that drew on dc.
GlModContext* ContextOfDc(void* dc)
{
    if (g_mod.current && g_mod.current->dc == dc) return g_mod.current;
    for (auto it = g_mod.contexts.rbegin(); it != g_mod.contexts.rend(); ++it)
        if ((*it)->dc == dc) return *it;
    return nullptr;
}

bool SwapBuffersHook(void* dc)
{
    GlModContext* c = dc ? ContextOfDc(dc) : nullptr;
    if (!c) return false;
    if (c == g_mod.current) glFinish();
    return GlMod_Present(c);
}

const GlModuleHooks kHooks = {SwapBuffersHook};

}  // namespace

const GlHostServices* GlMod_Host() { return g_mod.host; }
GlModContext* GlMod_Current() { return g_mod.current; }

bool GlMod_Present(GlModContext* c)
{
    if (!c || !c->dc || !g_mod.host) return false;
    int32_t w = 0, h = 0;
    uint32_t* px = g_mod.host->pixels(c->dc, &w, &h);
    if (!px || w <= 0 || h <= 0) return false;
    // The raster may have changed size since the buffer was made: copy the overlap.
    const int32_t cw = std::min(w, c->width), ch = std::min(h, c->height);
    for (int32_t y = 0; y < ch; y++) {
        const uint8_t* src = c->buffer.data() + static_cast<size_t>(y) * c->width * 4;
        uint32_t* dst = px + static_cast<size_t>(h - 1 - y) * w;
        for (int32_t x = 0; x < cw; x++)
            dst[x] = static_cast<uint32_t>(src[4 * x]) | static_cast<uint32_t>(src[4 * x + 1]) << 8 |
                     static_cast<uint32_t>(src[4 * x + 2]) << 16;
    }
    return true;
}

void* GlMod_CreateContext(void* dc)
{
    if (!dc || !g_mod.host) return nullptr;
    int32_t w = 0, h = 0;
    if (!g_mod.host->pixels(dc, &w, &h)) return nullptr;
    const uint32_t flags = g_mod.host->formatFlags(dc);
    if (flags == 0) return nullptr;  // no pixel format set on the context
    OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!mesa) return nullptr;
    auto* c = new GlModContext;
    c->mesa = mesa;
    c->dc = dc;
    c->singleBuffered = (flags & PFD_DRAW_TO_BITMAP_FLAG) != 0 || (flags & PFD_DOUBLEBUFFER_FLAG) == 0;
    g_mod.contexts.push_back(c);
    return c;
}

int32_t GlMod_DeleteContext(void* ctx)
{
    GlModContext* c = Find(ctx);
    if (!c) return 0;
    if (c == g_mod.current) GlMod_MakeCurrent(nullptr, nullptr);
    OSMesaDestroyContext(c->mesa);
    g_mod.contexts.erase(std::find(g_mod.contexts.begin(), g_mod.contexts.end(), c));
    delete c;
    return 1;
}

int32_t GlMod_MakeCurrent(void* dc, void* ctx)
{
    if (!ctx) {
        if (g_mod.current) {
            glFinish();
            if (g_mod.current->singleBuffered) GlMod_Present(g_mod.current);
            OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
            g_mod.current = nullptr;
        }
        return 1;
    }
    GlModContext* c = Find(ctx);
    if (!c || !dc || !g_mod.host) return 0;
    int32_t w = 0, h = 0;
    if (!g_mod.host->pixels(dc, &w, &h)) return 0;
    // A window of no size still gets a context: it draws into one pixel nobody sees.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (g_mod.current && g_mod.current != c && g_mod.current->singleBuffered) {
        glFinish();
        GlMod_Present(g_mod.current);
    }
    if (c->width != w || c->height != h) {
        c->buffer.assign(static_cast<size_t>(w) * h * 4, 0);
        c->width = w;
        c->height = h;
    }
    c->dc = dc;
    if (!OSMesaMakeCurrent(c->mesa, c->buffer.data(), GL_UNSIGNED_BYTE, w, h)) {
        g_mod.current = nullptr;
        return 0;
    }
    g_mod.current = c;
    return 1;
}

int32_t GlMod_UseFontBitmaps(void* dc, uint32_t first, uint32_t count, uint32_t listBase)
{
    // Glyph lists must stay inside the 8-bit character set and the list name space.
    if (!dc || !g_mod.host || !g_mod.current || count == 0 || first > 255 || count > 256 - first ||
        listBase == 0 || listBase > 0x7FFFFFFFu - count)
        return 0;
    GLint oldAlign = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlign);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto* g = new GlGlyph;
    std::vector<uint8_t> bits;
    int32_t ok = 1;
    for (uint32_t i = 0; i < count; i++) {
        std::memset(g, 0, sizeof *g);
        if (!g_mod.host->glyph(dc, static_cast<int32_t>(first + i), g) || g->width < 0 || g->height < 0 ||
            g->width > GL_GLYPH_MAX || g->height > GL_GLYPH_MAX) {
            ok = 0;
            break;
        }
        const int32_t rowBytes = (g->width + 7) / 8;
        bits.assign(static_cast<size_t>(rowBytes) * std::max(g->height, 1), 0);
        for (int32_t y = 0; y < g->height; y++)  // bitmaps run bottom-up
            for (int32_t x = 0; x < g->width; x++)
                if (g->coverage[y * GL_GLYPH_MAX + x] >= 128)
                    bits[static_cast<size_t>(g->height - 1 - y) * rowBytes + x / 8] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
        glNewList(listBase + i, GL_COMPILE);
        glBitmap(g->width, g->height, static_cast<GLfloat>(g->originX), static_cast<GLfloat>(g->descent),
                 static_cast<GLfloat>(g->advance), 0.0f, bits.data());
        glEndList();
    }
    delete g;
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlign);
    return ok;
}

extern "C" __attribute__((visibility("default"))) const GlModuleHooks* GlModule_AttachHost(const GlHostServices* host)
{
    if (!host || host->version != GL_HOST_VERSION || !host->pixels || !host->formatFlags || !host->glyph)
        return nullptr;
    g_mod.host = host;
    return &kHooks;
}
