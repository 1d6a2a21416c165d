// Render set-up of OpenGL views.
#include "render_gl/gl_setup.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render_gl/gl_messages.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/settings.h"
#include "platform/gdi/dib.h"
#include "platform/gl/gl_device.h"
#include "platform/win/win.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gdi/post_levels.h"
#include "core/util/color_words.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

// Index of the shading entry in the view record's item_draw, item_color and item_color_mode
// arrays. Lighting reads all three, and the off-screen redirection alters the item_color word for
// a while.
constexpr int32_t SETUP_ITEM_SHADING = 28;

// Handles and size of the one off-screen render that may run at a time. A non-null memDc marks it
// as running: Gl_BeginOffscreen refuses to start while it is set, and Gl_EndOffscreen refuses to
// run without it. oldBitmap is what the memory context held first and has to go back in before dib
// can be deleted.
struct OffscreenState {
    HDC memDc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    int32_t width = 0, height = 0;
    bool shadingSwapped = false;
};

// State shared by the set-up functions, one copy for all windows. Gl_LoadViewColors fills colors
// and the float palette, Gl_BuildColorTable the byte table and Gl_BuildContourTexture the texels,
// and the getters hand out pointers straight into it. Each refill therefore replaces what the
// previous view left, so a caller must read the results before another view is set up.
struct SetupState {
    bool reported = false;
    GlViewColors colors{};
    void* palettePtr = nullptr;
    void* paletteHandle = nullptr;
    void* tablePtr = nullptr;
    void* tableHandle = nullptr;
    float texture[GL_CONTOUR_TEXELS][3] = {};
    OffscreenState off;
};
SetupState s_setup;

// The first message wins: later contexts stay silent even if they get another kind of format,
// until Gl_SetupReset clears the flag.
void Report(const char* text)
{
    if (s_setup.reported) return;
    s_setup.reported = true;
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", text);
}

bool SetFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd)
{
    return SetPixelFormat(dc, format, pfd) != FALSE;
}

// The minimum for drawing to a window: two buffers for the swap, some depth buffer of whatever
// size, and RGBA rather than indexed pixels.
bool WindowShape(const PIXELFORMATDESCRIPTOR& p)
{
    return (p.dwFlags & PFD_DOUBLEBUFFER) && p.cDepthBits > 0 && p.iPixelType == PFD_TYPE_RGBA;
}

// A logical palette of 2^bits entries spread by the format's channel shifts and widths.
void RealizeFormatPalette(HDC dc, const PIXELFORMATDESCRIPTOR& p)
{
    // More than 8 colour bits never needs a palette; a larger one would be absurdly big.
    if (p.cColorBits == 0 || p.cColorBits > 8) return;
    const int n = 1 << p.cColorBits;
    // LOGPALETTE already contains one entry, so the block has room for n entries and one to spare.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    // Cuts one channel out of the pixel value and stretches it to 0..255. With 3 bits at shift 0,
    // pixel value 5 gives 5 * 255 / 7 = 182. A channel without bits returns 0 early, which also
    // avoids dividing by zero.
    auto channel = [](int i, int shift, int bits) -> BYTE {
        if (bits <= 0) return 0;
        const int max = (1 << bits) - 1;
        return static_cast<BYTE>(((i >> shift) & max) * 255 / max);
    };
    for (int i = 0; i < n; i++) {
        PALETTEENTRY& e = lp->palPalEntry[i];
        e.peRed = channel(i, p.cRedShift, p.cRedBits);
        e.peGreen = channel(i, p.cGreenShift, p.cGreenBits);
        e.peBlue = channel(i, p.cBlueShift, p.cBlueBits);
        e.peFlags = 0;
    }
    if (HPALETTE pal = CreatePalette(lp)) {
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
}

// The cast to uint16_t keeps a negative colour word from being sign-extended: -1 arrives as
// 0xFFFF, not 0xFFFFFFFF. Exactly three floats are written, so a fourth element of out keeps its
// value.
void Rgb(const ViewDrawState* ds, int16_t word, float* out)
{
    Gl_ColorRgb(ds, static_cast<uint16_t>(word), &out[0], &out[1], &out[2]);
}

// Contour colours C0 (highest values) .. C5 (lowest).
void ContourColors(const ViewDrawState* ds, float c[6][3])
{
    for (int k = 0; k < 6; k++) Rgb(ds, ds->view->contour_key_colors[k], c[k]);
}

}  // namespace

// Walks the device's formats up to three times and keeps the first one that both fits and is
// accepted by SetPixelFormat; a refused format just moves the search on. Windows lets a window's
// pixel format be set only once, so a success is final for that window.
bool Gl_ChoosePixelFormat(HDC dc, bool offscreen)
{
    PIXELFORMATDESCRIPTOR want{};
    want.nSize = sizeof want;
    want.nVersion = 1;
    want.iPixelType = PFD_TYPE_RGBA;
    want.iLayerType = PFD_MAIN_PLANE;
    if (offscreen) {
        want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
        // The bitmap's depth is computed by the same product in Gl_BeginOffscreen, and the search
        // below demands an exact match, so the two must stay in step. One plane of 32 bits asks
        // for 32.
        want.cColorBits = static_cast<BYTE>(GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL));
    } else {
        want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        want.cColorBits = 24;
    }
    want.cDepthBits = 32;
    // With a null descriptor the call only returns the highest format index. Indices start at 1,
    // which leaves 0 free to mean that nothing is chosen yet.
    const int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    PIXELFORMATDESCRIPTOR p{};
    int chosen = 0;
    // Memory contexts skip both accelerated passes, as do windows when RenderHW is off; they go
    // straight to the software search.
    if (!offscreen && Core_Settings().RenderHW) {
        for (int f = 1; f <= count && !chosen; f++) {
            DescribePixelFormat(dc, f, sizeof p, &p);
            // Neither generic flag set means that the display driver itself implements the format.
            if (!(p.dwFlags & (PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED)) && WindowShape(p) &&
                SetFormat(dc, f, &want)) {
                chosen = f;
                Report("Full OpenGL Hardware Acceleration");
            }
        }
        for (int f = 1; f <= count && !chosen; f++) {
            DescribePixelFormat(dc, f, sizeof p, &p);
            // Both flags set means the generic implementation with driver help, which is tried
            // only after no full driver format was accepted.
            if ((p.dwFlags & PFD_GENERIC_FORMAT) && (p.dwFlags & PFD_GENERIC_ACCELERATED) && WindowShape(p) &&
                SetFormat(dc, f, &want)) {
                chosen = f;
                Report("Partial OpenGL Hardware Acceleration");
            }
        }
    }
    for (int f = 1; f <= count && !chosen; f++) {
        DescribePixelFormat(dc, f, sizeof p, &p);
        const bool generic = (p.dwFlags & PFD_GENERIC_FORMAT) != 0;
        const bool accelerated = (p.dwFlags & PFD_GENERIC_ACCELERATED) != 0;
        if (generic == accelerated) continue;  // software formats carry exactly one of the two
        const bool fits = offscreen ? (p.dwFlags & PFD_DRAW_TO_BITMAP) && (p.dwFlags & PFD_SUPPORT_OPENGL) &&
                                          (p.dwFlags & PFD_SUPPORT_GDI) && p.cColorBits == want.cColorBits
                                    : WindowShape(p);
        if (fits && SetFormat(dc, f, &want)) {
            chosen = f;
            Report("No OpenGL Hardware Acceleration");
        }
    }
    if (!chosen) return false;
    DescribePixelFormat(dc, chosen, sizeof p, &p);
    // The palette can be made only now, because its channel layout comes from the format that was
    // finally chosen.
    if (p.dwFlags & PFD_NEED_PALETTE) RealizeFormatPalette(dc, p);
    return true;
}

bool Gl_AfterPixelFormatHook(ViewDrawState*, HWND, int32_t) { return true; }

// Clears the window, then stores the view's extents, centre and angles in the slot and loads the
// projection from them. The matrix mode is still projection on return, so a caller has to select
// the model-view matrix before it loads a rotation.
void Gl_SetupProjection(HWND, ViewDrawState* ds, int32_t slot)
{
    GlSlotState* s = Gl_Slot(slot);
    if (!s || !ds || !ds->view || !Gl_ModuleLoaded()) return;
    const GlModuleTable& gl = g_glModule;
    float bg[3];
    Rgb(ds, ds->view->background_color, bg);
    gl.GL_ClearColor(bg[0], bg[1], bg[2], 0.0f);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_LoadIdentity();
    const int32_t w = ds->winWidth > 0 ? ds->winWidth : 0, h = ds->winHeight > 0 ? ds->winHeight : 0;
    // The scales are pixels per model unit: 800 pixels at a scale of 4 show 200 units, so the half
    // width is 100. A scale that is not positive gives 0 instead of a division by zero.
    s->halfWidth = ds->xScale > 0 ? static_cast<float>(w / ds->xScale / 2) : 0.0f;
    s->halfHeight = ds->yScale > 0 ? static_cast<float>(h / ds->yScale / 2) : 0.0f;
    // A scale of 0 counts as 1, which keeps depthUnit finite.
    const double scale = ds->view->scale != 0 ? ds->view->scale : 1.0;
    s->depthUnit = static_cast<float>(ds->modelDiagonal / scale);
    // curve_offset is a percentage of depthUnit: 2 percent of a depthUnit of 50 is 1.
    s->depthOffset = s->depthUnit * ds->view->curve_offset / 100.0f;
    s->center[0] = static_cast<float>(ds->center[0]);
    s->center[1] = static_cast<float>(ds->center[1]);
    s->center[2] = static_cast<float>(ds->modelBox[4] + (ds->modelBox[5] - ds->modelBox[4]) / 2);
    Gl_SelectSlotState(slot);
    for (int i = 0; i < 3; i++) Gl_CurrentAngles()[i] = ds->view->rotation[i];
    // A window of no size draws nothing: its viewport is empty.
    s->viewport[0] = s->viewport[1] = 0;
    s->viewport[2] = w;
    s->viewport[3] = h;
    // The depth range reaches 100 depth units to either side of the centre, so parts in front of
    // or behind it are not clipped.
    const double depth = 100.0 * s->depthUnit;
    gl.GL_Ortho(-s->halfWidth, s->halfWidth, -s->halfHeight, s->halfHeight, -depth, depth);
    gl.GL_Viewport(0, 0, w, h);
    // Placed in the projection matrix, this shift acts after the model-view rotation, so it moves
    // along the screen's axes. center[1] is added while the other two are subtracted, so it has to
    // hold the vertical centre with its sign reversed.
    gl.GL_Translatef(-s->center[0], s->center[1], -s->center[2]);
    Gl_BuildContourTexture(ds);
}

void Gl_BuildContourTexture(const ViewDrawState* ds)
{
    if (!ds || !ds->view) return;
    // Texel i covers the i-th of GL_CONTOUR_TEXELS equal steps of the displayed range from its
    // minimum up, and holds the colour of the level band its middle value falls in: the texture
    // draws the bands of the levels, with the colours and level values of the GDI fills and the
    // legend, user-defined levels and user palettes included.
    const double mx = ds->view->contour_level_values[0], mn = ds->view->contour_level_values[11];
    const bool range = std::isfinite(mx) && std::isfinite(mn) && mx > mn;
    for (int32_t i = 0; i < GL_CONTOUR_TEXELS; i++) {
        // The half step samples the middle of the texel: for a range of 0 to 1024, texel 0 stands
        // for 0.5 and texel 1023 for 1023.5. Without a usable range every texel takes the colour
        // of the level that mx falls in.
        const double value = range ? mn + (mx - mn) * (i + 0.5) / GL_CONTOUR_TEXELS : mx;
        uint32_t color = 0;
        int32_t style = 0, pattern = 0;
        Post_GetLevelColor(ds, Post_ValueToLevel(ds, value), &color, &style, &pattern);
        const uint32_t rgb = Color_ToRgb(ds->palette, color);
        if (rgb & COLOR_INDEX_FLAG) {
            // A palette entry the draw's palette does not hold: the renderer's own palette.
            Gl_ColorRgb(ds, color & 0xFF, &s_setup.texture[i][0], &s_setup.texture[i][1], &s_setup.texture[i][2]);
            continue;
        }
        // The colour word holds red in its lowest byte, then green, then blue.
        s_setup.texture[i][0] = static_cast<float>(rgb & 0xFF) / 255.0f;
        s_setup.texture[i][1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
        s_setup.texture[i][2] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    }
    // The texels are filled even without the module, so Gl_ContourTexture has them; only the
    // upload needs GL.
    if (!Gl_ModuleLoaded()) return;
    const GlModuleTable& gl = g_glModule;
    gl.GL_PixelStorei(GLC_UNPACK_ALIGNMENT, 1);
    gl.GL_TexImage1D(GLC_TEXTURE_1D, 0, 3, GL_CONTOUR_TEXELS, 0, GLC_RGB, GLC_FLOAT, s_setup.texture);
    // Clamping keeps a coordinate at the top of the range from wrapping round to the colour of the
    // minimum. The nearest filters below keep the band edges sharp, where linear ones would blend
    // neighbouring levels.
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_WRAP_S, GLC_CLAMP);
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_MAG_FILTER, GLC_NEAREST);
    gl.GL_TexParameteri(GLC_TEXTURE_1D, GLC_TEXTURE_MIN_FILTER, GLC_NEAREST);
    // Modulate multiplies the texel by the lit surface colour, so shading still shows on contours.
    gl.GL_TexEnvf(GLC_TEXTURE_ENV, GLC_TEXTURE_ENV_MODE, GLC_MODULATE);
}

// Gives light 0 the values GL starts with. Gl_SetupLighting calls it first and then replaces the
// diffuse colour, so light 0's specular stays white.
void Gl_SetDefaultLight0()
{
    if (!Gl_ModuleLoaded()) return;
    const float ambient[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 1};
    g_glModule.GL_Lightfv(GLC_LIGHT0, GLC_AMBIENT, ambient);
    g_glModule.GL_Lightfv(GLC_LIGHT0, GLC_DIFFUSE, one);
    g_glModule.GL_Lightfv(GLC_LIGHT0, GLC_SPECULAR, one);
}

// Does nothing when the view's shading item is off, leaving the GL lighting state as it was. GL
// transforms light positions and spot directions by the model-view matrix current at the call, so
// the matrix the caller has loaded decides whether the lights stay fixed to the viewer.
void Gl_SetupLighting(const ViewDrawState* ds)
{
    if (!ds || !ds->view || !Gl_ModuleLoaded() || !ds->view->item_draw[SETUP_ITEM_SHADING]) return;
    const GlModuleTable& gl = g_glModule;
    float light[4] = {0, 0, 0, 1};
    Rgb(ds, ds->view->item_color[SETUP_ITEM_SHADING], light);
    // A percentage: 30 gives an ambient level of 0.3 in all three channels.
    const float a = ds->view->ambient_percent / 100.0f;
    Gl_SetDefaultLight0();
    gl.GL_Lightfv(GLC_LIGHT0, GLC_DIFFUSE, light);
    gl.GL_Lightfv(GLC_LIGHT1, GLC_DIFFUSE, light);
    const float ambient[4] = {a, a, a, 1};
    gl.GL_LightModelfv(GLC_LIGHT_MODEL_AMBIENT, ambient);
    gl.GL_ShadeModel(GLC_SMOOTH);
    gl.GL_LightModeli(GLC_LIGHT_MODEL_TWO_SIDE, 1);
    gl.GL_Enable(GLC_LIGHTING);
    gl.GL_Enable(GLC_NORMALIZE);
    const uint8_t mode = ds->view->item_color_mode[SETUP_ITEM_SHADING];
    // Mode 0: a directional light along Z, since the position's last component is 0, with no
    // highlights.
    if (mode == 0) {
        const float none[4] = {0, 0, 0, 0}, axis[4] = {0, 0, 1, 0};
        gl.GL_Materialfv(GLC_FRONT_AND_BACK, GLC_SPECULAR, none);
        gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, axis);
        gl.GL_Enable(GLC_LIGHT0);
        gl.GL_Disable(GLC_LIGHT1);
    } else if (mode == 2) {
        const float one[4] = {1, 1, 1, 1}, down[3] = {0, 0, -1};
        const float position[4] = {0, 0, ds->view->light_distance, 1};
        gl.GL_Materialfv(GLC_FRONT_AND_BACK, GLC_SPECULAR, one);
        gl.GL_Lightfv(GLC_LIGHT1, GLC_SPECULAR, light);
        gl.GL_Lightfv(GLC_LIGHT1, GLC_POSITION, position);
        gl.GL_Materialf(GLC_FRONT_AND_BACK, GLC_SHININESS, 100.0f);
        gl.GL_Lightfv(GLC_LIGHT1, GLC_SPOT_DIRECTION, down);
        gl.GL_Lightf(GLC_LIGHT1, GLC_SPOT_CUTOFF, 45.0f);
        gl.GL_Lightf(GLC_LIGHT1, GLC_SPOT_EXPONENT, 4.0f);
        gl.GL_Enable(GLC_LIGHT1);
        gl.GL_Disable(GLC_LIGHT0);
    }
}

// The item colours are stored before the palette is allocated, so they are valid even when that
// allocation fails. A reload frees the old palette block, so a pointer from Gl_FloatPalette must
// not be kept across calls.
void Gl_LoadViewColors(const ViewDrawState* ds)
{
    if (!ds || !ds->view) return;
    const ViewRecord* v = ds->view;
    GlViewColors& c = s_setup.colors;
    Rgb(ds, v->background_color, c.background);
    struct Item {
        float* out;
        int item;
    };
    // Pairs each output colour with its index in the view's item_color array.
    const Item items[] = {{c.node, 7},           {c.undeformed, 45}, {c.deformed, 44},       {c.constraint, 20},
                          {c.force, 14},         {c.moment, 15},     {c.thermal, 16},        {c.pressure, 17},
                          {c.acceleration, 18},  {c.enforced, 19},   {c.heatGeneration, 66}, {c.heatFlux, 67},
                          {c.convection, 68},    {c.radiation, 69},  {c.distributed, 71},    {c.velocity, 72},
                          {c.nonlinearForce, 73}};
    for (const Item& it : items) Rgb(ds, v->item_color[it.item], it.out);
    if (!Gl_AllocByteArray(&s_setup.palettePtr, &s_setup.paletteHandle, GL_PALETTE_ENTRIES * 3, sizeof(float))) return;
    auto* pal = static_cast<float*>(s_setup.palettePtr);
    for (int i = 0; i < GL_PALETTE_ENTRIES; i++)
        Gl_ColorRgb(ds, static_cast<uint32_t>(i), &pal[3 * i], &pal[3 * i + 1], &pal[3 * i + 2]);
}

const GlViewColors* Gl_ViewColors() { return &s_setup.colors; }
const float* Gl_FloatPalette() { return static_cast<const float*>(s_setup.palettePtr); }

// Blends the six contour colours linearly over steps 0 to 1000 and stores them as bytes. The old
// table is freed first, so a pointer from Gl_ColorTable is good only until the next build.
void Gl_BuildColorTable(const ViewDrawState* ds)
{
    if (!ds || !ds->view) return;
    if (!Gl_AllocByteArray(&s_setup.tablePtr, &s_setup.tableHandle, GL_COLOR_TABLE_SIZE, 3)) return;
    float c[6][3];
    ContourColors(ds, c);
    auto* t = static_cast<uint8_t*>(s_setup.tablePtr);
    for (int i = 0; i <= 1000; i++) {
        // Segments of 200 levels, from C5 at 0 up to C0 at 1000.
        const int seg = i <= 200 ? 4 : (i - 1) / 200 < 4 ? 4 - (i - 1) / 200 : 0;
        const int top = 200 * (5 - seg);
        const float f = static_cast<float>(top - i) / 200.0f;
        for (int k = 0; k < 3; k++) {
            const float v = c[seg][k] + (c[seg + 1][k] - c[seg][k]) * f;
            t[3 * i + k] = static_cast<uint8_t>(v * 255.0f);
        }
    }
    // Black and white lie beyond the blended steps, at entries 1001 and 1002.
    std::memset(t + 3 * 1001, 0, 3);
    std::memset(t + 3 * 1002, 255, 3);
}

const uint8_t* Gl_ColorTable() { return static_cast<const uint8_t*>(s_setup.tablePtr); }
const float* Gl_ContourTexture() { return &s_setup.texture[0][0]; }

// Pointer and handle receive the same block. width is the size of an element in bytes, so the
// palette takes 450 * 4 = 1800. A count or width that is not positive is treated like exhausted
// memory, message included.
bool Gl_AllocByteArray(void** pointer, void** handle, int32_t count, int32_t width)
{
    Gl_FreeArray(pointer, handle);
    void* block =
        count > 0 && width > 0 ? std::calloc(static_cast<size_t>(count), static_cast<size_t>(width)) : nullptr;
    if (!block) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return false;
    }
    *handle = block;
    *pointer = block;
    return true;
}

// Works out the bitmap size, creates the bitmap, then copies the draw state to *saved and points
// ds at the memory context. On success the caller must pass that copy to Gl_EndOffscreen, which
// copies the image out and deletes it; on failure *saved is not to be used.
bool Gl_BeginOffscreen(HWND window, ViewDrawState* ds, ViewDrawState** saved)
{
    if (!ds || !saved || s_setup.off.memDc) return false;
    *saved = nullptr;
    // The window's right and bottom edges are inclusive, hence the + 1 here and in the scale
    // set-up below.
    const int32_t tw = ds->winRight - ds->winLeft + 1, th = ds->winBottom - ds->winTop + 1;
    // An empty target has no aspect ratio and nothing to print.
    if (tw <= 0 || th <= 0) return false;
    int32_t bw = tw, bh = th;
    const ListingSettings& ls = List_Settings();
    const bool factor = ls.renderScale > 0;
    if (factor) {
        RECT client{0, 0, 0, 0};
        Win_GetClientRect(window, &client);
        bw = static_cast<int32_t>(std::lround((client.right - client.left) * static_cast<double>(ls.renderScale)));
        bh = static_cast<int32_t>(std::lround((client.bottom - client.top) * static_cast<double>(ls.renderScale)));
        // Changes one side so that the bitmap gets the target's proportions. A client area of 800
        // x 600 at factor 2 gives 1600 x 1200; for a target of 1000 x 500, r is 0.5 and the width
        // becomes 1200 / 0.5 = 2400. With keepAspect set, the client area's proportions stay and
        // the final stretch absorbs the difference.
        if (!ls.keepAspect) {
            const double r = static_cast<double>(th) / tw;
            if (r > 1) bh = static_cast<int32_t>(std::lround(bw * r));
            else bw = static_cast<int32_t>(std::lround(bh / r));
        }
    }
    // Also catches a window without client area and a factor so small that a side rounds to 0.
    if (bw <= 0 || bh <= 0 || bw > 32768 || bh > 32768) return false;
    HDC windowDc = View_WindowDC(window);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bw;
    bi.bmiHeader.biHeight = bh;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = static_cast<WORD>(GetDeviceCaps(windowDc, PLANES) * GetDeviceCaps(windowDc, BITSPIXEL));
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = static_cast<DWORD>(bw) * static_cast<DWORD>(bh);
    OffscreenState& off = s_setup.off;
    off.memDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    off.dib = off.memDc ? CreateDIBSection(off.memDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    auto* copy = off.dib ? new (std::nothrow) ViewDrawState(*ds) : nullptr;
    // Covers a failure of any of the three creations; resetting off lets a later call start
    // afresh.
    if (!copy) {
        if (off.dib) DeleteObject(off.dib);
        if (off.memDc) DeleteDC(off.memDc);
        off = OffscreenState{};
        return false;
    }
    off.oldBitmap = SelectObject(off.memDc, off.dib);
    off.width = bw;
    off.height = bh;
    *saved = copy;
    // Must come after the copy was made: saved->dc is the only remaining record of the real
    // target.
    ds->dc = off.memDc;
    if (factor) View_SetupWindowScale(ds, 0, 0, bw, bh);
    else View_SetupWindowScale(ds, ds->winLeft, ds->winTop, ds->winRight + 1, ds->winBottom + 1);
    if (ls.swapBlackWhite && ds->view) {
        // The view record outlives this drawing: the swap is undone when the drawing ends.
        auto* view = const_cast<ViewRecord*>(ds->view);
        int16_t& word = view->item_color[SETUP_ITEM_SHADING];
        const int32_t index = word & 0xFF;
        // Only the low byte is the colour index, and the bits above it are kept: 0x017C (index
        // 124) becomes 0x0100, and back again at the end. Other indices are left alone.
        if (index == 124 || index == 0) {
            word = static_cast<int16_t>((word & ~0xFF) | (index == 124 ? 0 : 124));
            off.shadingSwapped = true;
        }
    }
    // Marks the view dirty in full, here and at the end, so that nothing prepared for one target
    // is reused for the other with its different context and scale.
    Gl_MarkDirty(ds->viewId, true, true, GL_DIRTY_ALL);
    return true;
}

// Copies the bitmap to the target, releases the GDI objects and restores the draw state. It takes
// ownership of saved, which is invalid after a return of true.
bool Gl_EndOffscreen(HWND, ViewDrawState* ds, ViewDrawState* saved)
{
    OffscreenState& off = s_setup.off;
    if (!ds || !saved || !off.memDc) return false;
    HDC target = saved->dc;
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, saved->winLeft, saved->winTop, saved->winRight - saved->winLeft + 1,
               saved->winBottom - saved->winTop + 1, off.memDc, 0, 0, off.width, off.height, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    SelectObject(off.memDc, off.oldBitmap);
    DeleteObject(off.dib);
    DeleteDC(off.memDc);
    // saved->view is the very record changed at the start, since only its pointer was copied. The
    // same exchange of 0 and 124 applied again restores the index.
    if (off.shadingSwapped && saved->view) {
        auto* view = const_cast<ViewRecord*>(saved->view);
        int16_t& word = view->item_color[SETUP_ITEM_SHADING];
        word = static_cast<int16_t>((word & ~0xFF) | ((word & 0xFF) == 124 ? 0 : 124));
    }
    off = OffscreenState{};
    *ds = *saved;
    delete saved;
    Gl_MarkDirty(ds->viewId, true, true, GL_DIRTY_ALL);
    return true;
}

HDC Gl_OffscreenDC(int32_t* width, int32_t* height)
{
    if (width) *width = s_setup.off.width;
    if (height) *height = s_setup.off.height;
    return s_setup.off.memDc;
}

// The blocks are freed before the state is overwritten, as their pointers would be lost otherwise.
// Call it only when no off-screen render is running, because off is cleared without releasing its
// handles.
void Gl_SetupReset()
{
    Gl_FreeArray(&s_setup.palettePtr, &s_setup.paletteHandle);
    Gl_FreeArray(&s_setup.tablePtr, &s_setup.tableHandle);
    s_setup = SetupState{};
}

// Multiplies the three axis rotations into m = Rx * Ry * Rz and reads the screen axes from its
// rows. ds->view must be set. With no rotation and both scales 4, right is (0.25, 0, 0), down is
// (0, -0.25, 0) and toward is (0, 0, 1); a turn of 90 degrees about Z makes right (0, -0.25, 0).
void Gl_ScreenDirections(const ViewDrawState* ds, double right[3], double down[3], double toward[3])
{
    const double k = 3.14159265358979323846 / 180.0;
    const double a = ds->view->rotation[0] * k, b = ds->view->rotation[1] * k, c = ds->view->rotation[2] * k;
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
    const double ry[3][3] = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
    const double rz[3][3] = {{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
    double xy[3][3] = {}, m[3][3] = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int n = 0; n < 3; n++) xy[i][j] += rx[i][n] * ry[n][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int n = 0; n < 3; n++) m[i][j] += xy[i][n] * rz[n][j];
    // The rows of the rotation are the eye's axes seen from the model.
    const double px = ds->xScale != 0 ? 1.0 / std::fabs(ds->xScale) : 0.0;
    const double py = ds->yScale != 0 ? 1.0 / std::fabs(ds->yScale) : 0.0;
    for (int j = 0; j < 3; j++) right[j] = m[0][j] * px, down[j] = -m[1][j] * py, toward[j] = m[2][j];
}
