// Rendering contexts of the OpenGL module. Off-screen contexts draw with Mesa's renderer into a
// buffer of the device context's size; display contexts draw with GLX into a pbuffer and read
// the picture back into the same kind of buffer. A swap (double-buffered windows) or a flush or
// release (memory contexts) copies that buffer into the device context's raster, so every other
// consumer of the raster sees the same picture.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/gl/glmod_internal.h"

namespace {

// Keeps the set of rendering contexts and the one that is current, and moves their finished
// pictures into device-context rasters. Making a context current sizes its buffer to the raster
// and binds a renderer to it; drawing then goes through GlMod_Api, which picks the function table
// from the current context. Leaving a context completes its picture in the buffer, so a later swap
// can copy it even while another context is current. The state is shared in g_mod, and contexts
// cannot be created or made current until GlModule_AttachHost has stored the host services.
constexpr uint32_t PFD_DOUBLEBUFFER_FLAG = 0x1;
constexpr uint32_t PFD_DRAW_TO_BITMAP_FLAG = 0x8;

// The display's GLX library, opened on first use; its OpenGL functions form the second table.
struct GlxLibrary {
    bool tried = false, ok = false;
    void* handle = nullptr;
    GlModApi api{};
    decltype(&::glXChooseFBConfig) chooseFBConfig = nullptr;
    decltype(&::glXCreateNewContext) createNewContext = nullptr;
    decltype(&::glXCreatePbuffer) createPbuffer = nullptr;
    decltype(&::glXDestroyPbuffer) destroyPbuffer = nullptr;
    decltype(&::glXDestroyContext) destroyContext = nullptr;
    decltype(&::glXMakeContextCurrent) makeContextCurrent = nullptr;
    Display* configDisplay = nullptr;
    GLXFBConfig config = nullptr;
};

// Takes the addresses the linker bound, so this table is complete from static initialisation on
// and needs no library to be opened.
GlModApi MesaApi()
{
    GlModApi api{};
#define GLMOD_MESA_BIND(name) api.name = &::name;
    GLMOD_GL_FUNCTIONS(GLMOD_MESA_BIND)
#undef GLMOD_MESA_BIND
    return api;
}

struct ModState {
    const GlHostServices* host = nullptr;
    // Owning pointers, oldest first: GlMod_CreateContext appends and GlMod_DeleteContext frees.
    // ContextOfDc relies on this order when it searches from the back.
    std::vector<GlModContext*> contexts;
    GlModContext* current = nullptr;
    GlModApi mesa = MesaApi();
    GlxLibrary glx;
};
ModState g_mod;

bool OpenGlx()
{
    GlxLibrary& x = g_mod.glx;
    // A failed attempt is remembered too, so a system without the library is probed once and later
    // display contexts are refused straight away.
    if (x.tried) return x.ok;
    x.tried = true;
    // Both renderers define the same OpenGL names. RTLD_LOCAL keeps this library's symbols out of
    // the global scope, so they are reached through the table alone.
    x.handle = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!x.handle) return false;
    bool ok = true;
// One missing function makes ok false and ends further lookups here. The table is used as a whole
// or not at all, because display contexts are made only when OpenGlx returns true.
#define GLMOD_GLX_BIND(name) ok = ok && (x.api.name = reinterpret_cast<decltype(&::name)>(dlsym(x.handle, #name)));
    GLMOD_GL_FUNCTIONS(GLMOD_GLX_BIND)
#undef GLMOD_GLX_BIND
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(x.handle, name));
        ok = ok && fn;
    };
    bind(x.chooseFBConfig, "glXChooseFBConfig");
    bind(x.createNewContext, "glXCreateNewContext");
    bind(x.createPbuffer, "glXCreatePbuffer");
    bind(x.destroyPbuffer, "glXDestroyPbuffer");
    bind(x.destroyContext, "glXDestroyContext");
    bind(x.makeContextCurrent, "glXMakeContextCurrent");
    x.ok = ok;
    return ok;
}

// One RGBA configuration with depth that can draw into pbuffers, chosen once per display.
GLXFBConfig GlxConfig(Display* d)
{
    GlxLibrary& x = g_mod.glx;
    if (x.config && x.configDisplay == d) return x.config;
    // GLX treats the sizes as minimums: at least 8 bits for each colour and 24 for depth.
    // GlMod_MakeCurrent builds its pbuffers from the configuration stored here.
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              None};
    int n = 0;
    GLXFBConfig* configs = x.chooseFBConfig(d, DefaultScreen(d), attributes, &n);
    // The list stays allocated: the chosen entry points into it for the rest of the run.
    x.config = configs && n > 0 ? configs[0] : nullptr;
    x.configDisplay = d;
    return x.config;
}

// Compares addresses without dereferencing ctx, so a handle that was already deleted or never
// issued yields null instead of a read through it.
GlModContext* Find(void* ctx)
{
    for (GlModContext* c : g_mod.contexts)
        if (c == ctx) return c;
    return nullptr;
}

// The newest context that drew on dc.
GlModContext* ContextOfDc(void* dc)
{
    // The current context wins over newer ones on the same dc, because it is the one being drawn
    // with now.
    if (g_mod.current && g_mod.current->dc == dc) return g_mod.current;
    for (auto it = g_mod.contexts.rbegin(); it != g_mod.contexts.rend(); ++it)
        if ((*it)->dc == dc) return *it;
    return nullptr;
}

// Brings the current context's picture into its buffer (display contexts read it back).
void Finish(GlModContext* c)
{
    // Must run while c is current, since OpenGL calls act on the current context. For an
    // off-screen context this is enough: Mesa draws straight into c->buffer.
    GlMod_Api().glFinish();
    if (c->glx) {
        // With an alignment of 8, a 3-pixel row of 12 bytes would be padded to 16 and overrun the
        // buffer, which is sized for rows without gaps.
        GlMod_Api().glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GlMod_Api().glReadPixels(0, 0, c->width, c->height, GL_RGBA, GL_UNSIGNED_BYTE, c->buffer.data());
    }
}

void Release()
{
    GlModContext* c = g_mod.current;
    if (!c) return;
    // The order matters: the picture is completed and presented while the context is still bound,
    // and g_mod.current is cleared last because GlMod_Api chooses its table by it.
    Finish(c);
    if (c->singleBuffered) GlMod_Present(c);
    if (c->glx) g_mod.glx.makeContextCurrent(static_cast<Display*>(c->display), None, None, nullptr);
    else OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    g_mod.current = nullptr;
}

bool SwapBuffersHook(void* dc)
{
    GlModContext* c = dc ? ContextOfDc(dc) : nullptr;
    if (!c) return false;
    // A context that is not current had its picture completed by Release when it was left, so its
    // buffer can be copied as it is.
    if (c == g_mod.current) Finish(c);
    return GlMod_Present(c);
}

const GlModuleHooks kHooks = {SwapBuffersHook};

}  // namespace

// With no current context the off-screen table is returned, so callers get a filled table in
// either case.
const GlModApi& GlMod_Api() { return g_mod.current && g_mod.current->glx ? g_mod.glx.api : g_mod.mesa; }

const GlHostServices* GlMod_Host() { return g_mod.host; }
GlModContext* GlMod_Current() { return g_mod.current; }

// Returns false when there is no context, host or raster to copy into. A context that was never
// made current has a 0 x 0 buffer, so nothing is copied and the result is still true.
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
        // Buffer row 0 is the bottom of the picture. In a raster 100 rows high it lands in row 99,
        // so when the sizes differ the picture stays aligned to the bottom left.
        uint32_t* dst = px + static_cast<size_t>(h - 1 - y) * w;
        // Bytes R, G, B become 0x00BBGGRR and alpha is dropped: 255, 128, 0 gives 0x000080FF.
        for (int32_t x = 0; x < cw; x++)
            dst[x] = static_cast<uint32_t>(src[4 * x]) | static_cast<uint32_t>(src[4 * x + 1]) << 8 |
                     static_cast<uint32_t>(src[4 * x + 2]) << 16;
    }
    return true;
}

// Makes a context without binding it: its buffer stays empty until GlMod_MakeCurrent. The result
// is an opaque handle that g_mod.contexts owns, or null on failure.
void* GlMod_CreateContext(void* dc)
{
    if (!dc || !g_mod.host) return nullptr;
    int32_t w = 0, h = 0;
    if (!g_mod.host->pixels(dc, &w, &h)) return nullptr;
    const uint32_t flags = g_mod.host->formatFlags(dc);
    if (flags == 0) return nullptr;  // no pixel format set on the context
    auto* c = new GlModContext;
    c->dc = dc;
    // The bitmap flag wins over double buffering: flags 0x9 give a single-buffered context, 0x1
    // alone a double-buffered one.
    c->singleBuffered = (flags & PFD_DRAW_TO_BITMAP_FLAG) != 0 || (flags & PFD_DOUBLEBUFFER_FLAG) == 0;
    // A display means GLX or failure; there is no fallback to the off-screen renderer once the
    // host has named one.
    if (auto* d = static_cast<Display*>(g_mod.host->display(dc))) {
        GLXFBConfig config = OpenGlx() ? GlxConfig(d) : nullptr;
        c->glx = config ? g_mod.glx.createNewContext(d, config, GLX_RGBA_TYPE, nullptr, True) : nullptr;
        c->display = d;
        if (!c->glx) {
            delete c;
            return nullptr;
        }
    } else {
        c->mesa = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        if (!c->mesa) {
            delete c;
            return nullptr;
        }
    }
    g_mod.contexts.push_back(c);
    return c;
}

int32_t GlMod_DeleteContext(void* ctx)
{
    GlModContext* c = Find(ctx);
    if (!c) return 0;
    // Releasing first completes and unbinds the context, which needs its buffer and renderer
    // objects to be still alive.
    if (c == g_mod.current) Release();
    if (c->glx) {
        auto* d = static_cast<Display*>(c->display);
        if (c->pbuffer) g_mod.glx.destroyPbuffer(d, c->pbuffer);
        g_mod.glx.destroyContext(d, static_cast<GLXContext>(c->glx));
    } else {
        OSMesaDestroyContext(c->mesa);
    }
    g_mod.contexts.erase(std::find(g_mod.contexts.begin(), g_mod.contexts.end(), c));
    delete c;
    return 1;
}

// Binds ctx to dc, or unbinds the current context when ctx is null, which succeeds even if none is
// bound. Returns 1 on success and 0 otherwise.
int32_t GlMod_MakeCurrent(void* dc, void* ctx)
{
    if (!ctx) {
        Release();
        return 1;
    }
    GlModContext* c = Find(ctx);
    if (!c || !dc || !g_mod.host) return 0;
    int32_t w = 0, h = 0;
    if (!g_mod.host->pixels(dc, &w, &h)) return 0;
    // A window of no size still gets a context: it draws into one pixel nobody sees.
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The old context must be left before the new one is bound, since Release reads back and
    // presents through the binding. Making the same context current again skips this.
    if (g_mod.current && g_mod.current != c) Release();
    const bool resized = c->width != w || c->height != h;
    if (resized) {
        // A new size discards the old picture and starts from zero bytes. The storage may move,
        // which is why Mesa is handed the buffer address again below.
        c->buffer.assign(static_cast<size_t>(w) * h * 4, 0);
        c->width = w;
        c->height = h;
    }
    c->dc = dc;
    bool ok;
    if (c->glx) {
        auto* d = static_cast<Display*>(c->display);
        // A pbuffer has a fixed size, so a resize needs a new one.
        if (resized || !c->pbuffer) {
            if (c->pbuffer) g_mod.glx.destroyPbuffer(d, c->pbuffer);
            const int attributes[] = {GLX_PBUFFER_WIDTH, w, GLX_PBUFFER_HEIGHT, h, None};
            c->pbuffer = g_mod.glx.createPbuffer(d, g_mod.glx.config, attributes);
        }
        ok = c->pbuffer && g_mod.glx.makeContextCurrent(d, c->pbuffer, c->pbuffer, static_cast<GLXContext>(c->glx));
    } else {
        ok = OSMesaMakeCurrent(c->mesa, c->buffer.data(), GL_UNSIGNED_BYTE, w, h);
    }
    // A failed bind leaves no context current, so later calls fall back to the off-screen table.
    g_mod.current = ok ? c : nullptr;
    return ok ? 1 : 0;
}

// Compiles one display list per character, so that list listBase + i draws character first + i. A
// failure returns 0, but lists compiled before it remain defined.
int32_t GlMod_UseFontBitmaps(void* dc, uint32_t first, uint32_t count, uint32_t listBase)
{
    // Glyph lists must stay inside the 8-bit character set and the list name space.
    if (!dc || !g_mod.host || !g_mod.current || count == 0 || first > 255 || count > 256 - first || listBase == 0 ||
        listBase > 0x7FFFFFFFu - count)
        return 0;
    // 4 is OpenGL's own default, so a query that writes nothing still leaves a valid value to
    // restore.
    GLint oldAlign = 4;
    GlMod_Api().glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlign);
    GlMod_Api().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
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
        // Rows are padded to whole bytes: a glyph 10 pixels wide takes (10 + 7) / 8 = 2 bytes,
        // which matches the unpack alignment of 1 set above.
        const int32_t rowBytes = (g->width + 7) / 8;
        bits.assign(static_cast<size_t>(rowBytes) * std::max(g->height, 1), 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. Coverage
        // of 128 or more counts as ink.
        for (int32_t y = 0; y < g->height; y++)  // bitmaps run bottom-up
            for (int32_t x = 0; x < g->width; x++)
                if (g->coverage[y * GL_GLYPH_MAX + x] >= 128)
                    bits[static_cast<size_t>(g->height - 1 - y) * rowBytes + x / 8] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
        GlMod_Api().glNewList(listBase + i, GL_COMPILE);
        GlMod_Api().glBitmap(g->width, g->height, static_cast<GLfloat>(g->originX), static_cast<GLfloat>(g->descent),
                             static_cast<GLfloat>(g->advance), 0.0f, bits.data());
        GlMod_Api().glEndList();
    }
    delete g;
    GlMod_Api().glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlign);
    return ok;
}

extern "C" __attribute__((visibility("default"))) const GlModuleHooks* GlModule_AttachHost(const GlHostServices* host)
{
    if (!host || host->version != GL_HOST_VERSION || !host->pixels || !host->formatFlags || !host->glyph ||
        !host->display)
        return nullptr;
    // The pointer is kept, not a copy, so the host's structure must stay alive while the module is
    // in use. A refused call leaves an earlier host in place.
    g_mod.host = host;
    return &kHooks;
}
