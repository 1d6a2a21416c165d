// Pixel formats, buffer swaps and the OpenGL module's host services over the drawing layer.
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/win/win_backend_x11.h"

namespace {

// Keeps one process-wide record of pixel formats and module hooks, and answers format queries from
// it. Offered builds a context's list afresh on each call, and a format is just a position in that
// list, so its meaning depends on the extra formats and on whether a display is open at that
// moment. SetPixelFormat stores the number, and the Host functions read it back for the OpenGL
// module through kHost. Swapping goes the other way, through the hooks the module registered.
struct DevState {
    std::unordered_map<HDC, int> formats;  // the format set on each context
    std::vector<PIXELFORMATDESCRIPTOR> extra;
    // Borrowed, not copied: the structure must stay alive until it is replaced or reset.
    const GlModuleHooks* hooks = nullptr;
};
DevState g_dev;

PIXELFORMATDESCRIPTOR Base(DWORD flags, BYTE colorBits)
{
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = flags;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = colorBits;
    p.cRedBits = p.cGreenBits = p.cBlueBits = 8;
    // Red is in the lowest byte and blue in the third, the layout of a COLORREF.
    p.cRedShift = 0;
    p.cGreenShift = 8;
    p.cBlueShift = 16;
    p.cDepthBits = 24;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

// The formats a context offers, in their numbering order.
std::vector<PIXELFORMATDESCRIPTOR> Offered(HDC hdc)
{
    std::vector<PIXELFORMATDESCRIPTOR> out;
    // A context without pixels offers nothing, so every format number is invalid for it.
    if (!Dc_Pixels(hdc, nullptr, nullptr)) return out;
    const int kind = GetObjectType(hdc);
    if (kind == OBJ_MEMDC) {
        const int bits = GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES);
        out.push_back(
            Base(PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT,
                 static_cast<BYTE>(bits)));
    } else if (kind == OBJ_DC) {
        // Order matters, as DisplayFormat counts on it. With two extra formats and an open
        // display, 1 and 2 are the extras, 3 is the display's and 4 the module's own.
        out = g_dev.extra;
        // With a display open, its GLX renderer comes first (Mesa's renderers are software: generic).
        if (WinX11_IsOpen())
            out.push_back(Base(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT, 24));
        out.push_back(Base(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT, 24));
    }
    return out;
}

// The number of the display's format on a window context (0 when it offers none).
int DisplayFormat(HDC hdc)
{
    return WinX11_IsOpen() && GetObjectType(hdc) == OBJ_DC && Dc_Pixels(hdc, nullptr, nullptr)
               ? static_cast<int>(g_dev.extra.size()) + 1
               : 0;
}

uint32_t* HostPixels(void* dc, int32_t* w, int32_t* h)
{
    // Start at zero so that the caller gets a defined size even if no pixels are found.
    int iw = 0, ih = 0;
    uint32_t* px = Dc_MutablePixels(static_cast<HDC>(dc), &iw, &ih);
    if (w) *w = iw;
    if (h) *h = ih;
    return px;
}

uint32_t HostFormatFlags(void* dc)
{
    const HDC h = static_cast<HDC>(dc);
    const int f = GetPixelFormat(h);
    PIXELFORMATDESCRIPTOR p{};
    // The call returns the number of formats and fills p only if f is among them. A stored number
    // beyond the present list therefore gives 0.
    return f > 0 && DescribePixelFormat(h, f, sizeof p, &p) >= f ? p.dwFlags : 0;
}

// Draws the glyph with the context's font into a scratch raster and reads its coverage.
bool HostGlyph(void* dc, int32_t ch, GlGlyph* out)
{
    if (!out || ch < 0 || ch > 255) return false;
    // Leaves 16 rows under the baseline and 8 columns left of the origin, room for descenders and
    // for strokes that reach back.
    constexpr int kBaseline = GL_GLYPH_MAX - 16, kLeft = 8;
    HDC scratch = Dc_CreateRaster(GL_GLYPH_MAX, GL_GLYPH_MAX);
    if (!scratch) return false;
    HGDIOBJ font = GetCurrentObject(static_cast<HDC>(dc), OBJ_FONT);
    HGDIOBJ old = font ? SelectObject(scratch, font) : nullptr;
    SetBkMode(scratch, TRANSPARENT);
    SetTextColor(scratch, RGB(0, 0, 0));
    SetTextAlign(scratch, TA_BASELINE | TA_LEFT);
    const char c = static_cast<char>(ch);
    SIZE ext{0, 0};
    GetTextExtentPoint32(scratch, &c, 1, &ext);
    // Codes below 32 are not drawn, but the width measured above still becomes their advance.
    if (ch >= 32) TextOut(scratch, kLeft, kBaseline, &c, 1);
    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(scratch, &w, &h);
    out->width = GL_GLYPH_MAX;
    out->height = GL_GLYPH_MAX;
    out->originX = kLeft;
    out->descent = GL_GLYPH_MAX - kBaseline;
    out->advance = std::clamp(static_cast<int32_t>(ext.cx), 0, GL_GLYPH_MAX);
    for (int y = 0; y < GL_GLYPH_MAX; y++)
        for (int x = 0; x < GL_GLYPH_MAX; x++)
            out->coverage[y * GL_GLYPH_MAX + x] = px ? static_cast<uint8_t>(255 - (px[y * w + x] & 0xFF)) : 0;
    // The font belongs to dc, so it is taken out of the scratch context before that is deleted.
    if (old) SelectObject(scratch, old);
    DeleteDC(scratch);
    return true;
}

void* HostDisplay(void* dc)
{
    const HDC h = static_cast<HDC>(dc);
    const int f = DisplayFormat(h);
    // The test f > 0 is needed because both numbers are 0 when there is no display format and none
    // was set, and they would compare equal.
    return f > 0 && GetPixelFormat(h) == f ? WinX11_DisplayHandle() : nullptr;
}

const GlHostServices kHost = {GL_HOST_VERSION, HostPixels, HostFormatFlags, HostGlyph, HostDisplay};

}  // namespace

int DescribePixelFormat(HDC hdc, int format, UINT size, PIXELFORMATDESCRIPTOR* out)
{
    const std::vector<PIXELFORMATDESCRIPTOR> offered = Offered(hdc);
    const int count = static_cast<int>(offered.size());
    if (out && format >= 1 && format <= count) {
        // The size matters only when there is something to copy, so a call with a null out and
        // size 0 simply counts the formats.
        if (size < sizeof(PIXELFORMATDESCRIPTOR)) return 0;
        *out = offered[format - 1];
    }
    return count;
}

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* want)
{
    if (!want) return 0;
    const std::vector<PIXELFORMATDESCRIPTOR> offered = Offered(hdc);
    // Other flags in the request, such as PFD_GENERIC_FORMAT, do not affect the choice.
    const DWORD need = want->dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL |
                                        PFD_DOUBLEBUFFER);
    for (size_t i = 0; i < offered.size(); i++) {
        const PIXELFORMATDESCRIPTOR& p = offered[i];
        // Colour bits are not compared. The built-in formats have 24 depth bits, so a request for
        // 32 can only be met by an extra format.
        if ((p.dwFlags & need) == need && p.iPixelType == want->iPixelType && p.cDepthBits >= want->cDepthBits)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*)
{
    // Format 0 with a null out just asks for the count. The descriptor is not used.
    if (format < 1 || format > DescribePixelFormat(hdc, 0, 0, nullptr)) return FALSE;
    g_dev.formats[hdc] = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc)
{
    auto it = g_dev.formats.find(hdc);
    // 0 means that no format was set, as valid numbers start at 1.
    return it == g_dev.formats.end() ? 0 : it->second;
}

BOOL SwapBuffers(HDC hdc)
{
    return hdc && g_dev.hooks && g_dev.hooks->swapBuffers && g_dev.hooks->swapBuffers(hdc) ? TRUE : FALSE;
}

const GlHostServices* GlDev_HostServices() { return &kHost; }
void GlDev_SetModuleHooks(const GlModuleHooks* hooks) { g_dev.hooks = hooks; }

void GlDev_SetExtraWindowFormats(const PIXELFORMATDESCRIPTOR* formats, int count)
{
    // A null array or a negative count becomes an empty range, which clears the list.
    g_dev.extra.assign(formats, formats + (formats ? std::max(count, 0) : 0));
}

void GlDev_Reset()
{
    g_dev.formats.clear();
    g_dev.extra.clear();
    g_dev.hooks = nullptr;
}
