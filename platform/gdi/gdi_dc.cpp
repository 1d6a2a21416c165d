// Device contexts: creation over rasters, drawing state, mapping modes, clip rectangles,
// palettes selected per context and device capabilities.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_internal.h"

namespace {
// Keeps the state behind a device context handle and turns logical coordinates and colours into
// the device values that drawing needs. A call looks its handle up with Dc_Get and reports failure
// through its return value if that gives nothing; state changes go into the context's DcState,
// which SaveDC and RestoreDC copy whole. Many setters also pass their change to the metafile
// recorder when Rec_Is says the context is recording. Window and viewport origins and extents feed
// Dc_Map, while the clip rectangle is held in device units and is combined with the raster bounds
// in Dc_Target. New contexts copy their metrics from the shared screen settings, so these must be
// set before a context is created to affect it.
struct ScreenState {
    int width = 1280, height = 1024, dpi = 96;
};
ScreenState g_screen;
}  // namespace

// The recorder and print job are raw pointers that the context owns, so they are released here;
// the raster in own goes with its smart pointer.
Dc::~Dc()
{
    if (rec) Meta_FreeRecorder(rec);
    if (job) Prn_FreeJob(job);
}

void Dc_ResetScreen() { g_screen = ScreenState(); }

// A value of zero or less leaves that setting as it was, so one property can be changed alone.
// Contexts that already exist keep the numbers they copied in Dc_ScreenCaps.
void Dc_SetScreen(int width, int height, int dpi)
{
    if (width > 0) g_screen.width = width;
    if (height > 0) g_screen.height = height;
    if (dpi > 0) g_screen.dpi = dpi;
}

void Dc_ScreenCaps(Dc* dc)
{
    dc->tech = DT_RASDISPLAY;
    dc->dpiX = dc->dpiY = g_screen.dpi;
    dc->horzRes = g_screen.width;
    dc->vertRes = g_screen.height;
}

HDC Dc_CreateRaster(int width, int height)
{
    // Zero is accepted and gives an empty raster; 32768 itself is still allowed on either side.
    if (width < 0 || height < 0 || width > 32768 || height > 32768) return nullptr;
    Dc* dc;
    HDC h = Dc_New(DCK_RASTER, &dc);
    if (!h) return nullptr;
    Dc_ScreenCaps(dc);
    dc->own = std::make_unique<Raster>();
    dc->own->Resize(width, height, 0xFFFFFF);
    // target is a plain alias of the raster held by own. Code that replaces the own object must
    // also update target, or drawing goes to freed memory.
    dc->target = dc->own.get();
    return h;
}

// Builds a white raster of the new size, copies the overlapping top-left part pixel by pixel, then
// moves it into place. Pixel pointers obtained earlier from Dc_Pixels must be fetched again
// afterwards.
BOOL Dc_ResizeRaster(HDC hdc, int width, int height)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || dc->kind != DCK_RASTER || width < 0 || height < 0 || width > 32768 || height > 32768) return FALSE;
    Raster n;
    n.Resize(width, height, 0xFFFFFF);
    Raster& o = *dc->own;
    // Source and destination rows have different strides, so the index is computed with each
    // raster's own width.
    for (int y = 0; y < std::min(o.h, height); y++)
        for (int x = 0; x < std::min(o.w, width); x++) n.px[(size_t)y * width + x] = o.px[(size_t)y * o.w + x];
    // Assigning into the existing Raster object, not replacing it, keeps dc->target valid.
    o = std::move(n);
    return TRUE;
}

// Returns the full raster and its full size whatever clip is set, because the clip limits of the
// Target are ignored here. For a memory context these are the pixels of the bitmap selected at the
// moment of the call. On failure width and height are left untouched.
const uint32_t* Dc_Pixels(HDC hdc, int* width, int* height)
{
    Dc* dc = Dc_Get(hdc);
    Target t;
    if (!dc || !Dc_Target(dc, &t)) return nullptr;
    if (width) *width = t.r->w;
    if (height) *height = t.r->h;
    return t.r->px.data();
}

uint32_t* Dc_MutablePixels(HDC hdc, int* width, int* height)
{
    return const_cast<uint32_t*>(Dc_Pixels(hdc, width, height));
}

HDC CreateCompatibleDC(HDC hdc)
{
    Dc* ref = hdc ? Dc_Get(hdc) : nullptr;
    // A null handle means compatible with the screen, but a handle that cannot be resolved is an
    // error and does not fall back to the screen.
    if (hdc && !ref) return nullptr;
    Dc* dc;
    HDC h = Dc_New(DCK_MEMORY, &dc);
    if (!h) return nullptr;
    Dc_ScreenCaps(dc);
    // A memory context made for a printer takes over its resolution and size, so pictures prepared
    // in it use the page's scale. For other reference kinds the current screen values stay.
    if (ref && ref->kind == DCK_PRINTER) {
        dc->tech = ref->tech;
        dc->dpiX = ref->dpiX;
        dc->dpiY = ref->dpiY;
        dc->horzRes = ref->horzRes;
        dc->vertRes = ref->vertRes;
    }
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    // A bitmap remembers which context it is selected in. The mark is cleared before the handle is
    // freed, so the bitmap does not keep pointing at a context that is gone.
    if (dc->kind == DCK_MEMORY) {
        GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
        if (b && b->selectedIn == hdc) b->selectedIn = nullptr;
    }
    Obj_Free((HGDIOBJ)hdc);
    return TRUE;
}

// Pushes a copy of the complete state and returns the new depth, which is the level number
// RestoreDC accepts. 0 means failure, which includes a stack that already holds more than 1000
// entries.
int SaveDC(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || dc->saved.size() > 1000) return 0;
    if (Rec_Is(dc)) Rec_Simple(dc, REC_SAVEDC, 0);
    dc->saved.push_back(dc->s);
    return (int)dc->saved.size();
}

// Goes back to a saved level and drops it together with the levels above it. A positive number is
// an absolute level, a negative one counts back from the newest, and 0 is refused.
BOOL RestoreDC(HDC hdc, int saved)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    int n = (int)dc->saved.size();
    // With three saved states, -1 gives level 3 (the newest) and -3 gives level 1.
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return FALSE;
    // The record holds the relative form in both cases: restoring absolute level 1 out of 3 is
    // written as 1 - 3 - 1 = -3. This must be computed before the stack is cut.
    if (Rec_Is(dc)) Rec_Simple(dc, REC_RESTOREDC, saved < 0 ? saved : level - n - 1);
    HGDIOBJ oldBmp = dc->s.bitmap;
    dc->s = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    // Restoring the state can change the selected bitmap without passing through SelectObject, so
    // the ownership marks are moved here. The stock bitmap is not marked as belonging to a
    // context.
    if (dc->kind == DCK_MEMORY && oldBmp != dc->s.bitmap) {
        GdiObj* a = Obj_Get(oldBmp, OBJ_BITMAP);
        if (a) a->selectedIn = nullptr;
        GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
        if (b && !b->stock) b->selectedIn = hdc;
    }
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return 0;
    int tech = (dc->kind == DCK_WMF || dc->kind == DCK_EMF) ? DT_METAFILE : dc->tech;
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return tech;
    case HORZRES: return dc->horzRes;
    case VERTRES: return dc->vertRes;
    // Size in millimetres from pixels and resolution: 1280 pixels at 96 dpi give 1280 * 25.4 / 96
    // = 338.67, reported as 339.
    case HORZSIZE: return (int)std::lround(dc->horzRes * 25.4 / dc->dpiX);
    case VERTSIZE: return (int)std::lround(dc->vertRes * 25.4 / dc->dpiY);
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case BITSPIXEL: {
        // The depth follows the selected bitmap, so the answer for a memory context changes when a
        // monochrome bitmap is selected.
        if (dc->kind == DCK_MEMORY) {
            GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
            if (b && b->bmp && b->bmp->mono) return 1;
        }
        return 32;
    }
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    // Without a separate physical page size (physW or physH is 0) the printable resolution is
    // reported in its place.
    case PHYSICALWIDTH: return dc->physW ? dc->physW : dc->horzRes;
    case PHYSICALHEIGHT: return dc->physH ? dc->physH : dc->vertRes;
    case PHYSICALOFFSETX: return dc->offX;
    case PHYSICALOFFSETY: return dc->offY;
    }
    return 0;
}

// --- palettes and colours ---------------------------------------------------------------------

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !Obj_Get(pal, OBJ_PAL)) return nullptr;
    HPALETTE old = dc->s.pal;
    dc->s.pal = pal;
    if (Rec_Is(dc)) Rec_Select(dc, pal);
    return old;
}

// No colours are remapped, as the raster is 32-bit; the result is just the number of entries in
// the selected palette.
UINT RealizePalette(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return (UINT)-1;
    if (Rec_Is(dc)) Rec_Simple(dc, REC_REALIZE, 0);
    GdiObj* p = Obj_Get(dc->s.pal, OBJ_PAL);
    return p ? (UINT)p->pal.size() : 0;
}

// Turns a COLORREF into the pixel value to store. A top byte of 1 marks a PALETTEINDEX value,
// looked up in the selected palette or the default one; for other values, PALETTERGB included, the
// low 24 bits are taken as they are.
uint32_t Dc_Resolve(const Dc* dc, COLORREF c)
{
    uint32_t rgb = c & 0xFFFFFF;
    if ((c >> 24) == 1) {
        GdiObj* p = Obj_Get(dc->s.pal, OBJ_PAL);
        const std::vector<PALETTEENTRY>& pal = p ? p->pal : Pal_Default();
        size_t i = c & 0xFFFF;
        // An index past the end falls back to entry 0, and an empty palette gives black.
        if (i >= pal.size()) i = 0;
        rgb = pal.empty() ? 0 : RGB(pal[i].peRed, pal[i].peGreen, pal[i].peBlue);
    }
    if (dc->kind == DCK_MEMORY) {
        GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
        // On a monochrome bitmap a colour becomes pure white or black at half of the largest sum,
        // 765. RGB(128, 128, 127) sums to 383 and becomes white, while a sum of 382 becomes black.
        if (b && b->bmp && b->bmp->mono) rgb = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) > 382) ? 0xFFFFFF : 0;
    }
    return rgb;
}

COLORREF GetNearestColor(HDC hdc, COLORREF c)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? Dc_Resolve(dc, c) : CLR_INVALID;
}

// --- drawing state ----------------------------------------------------------------------------

#define DC_SETTER(Name, Field, Rec, Check)                                                                             \
    int Name(HDC hdc, int v)                                                                                           \
    {                                                                                                                  \
        Dc* dc = Dc_Get(hdc);                                                                                          \
        if (!dc || !(Check)) return 0;                                                                                 \
        int old = dc->s.Field;                                                                                         \
        dc->s.Field = v;                                                                                               \
        if (Rec_Is(dc)) Rec_Simple(dc, Rec, v);                                                                        \
        return old;                                                                                                    \
    }
// The check is evaluated on the macro's parameter v before anything is stored or recorded, so a
// refused value changes nothing. The accepted values of these four setters start at 1, which keeps
// 0 free as the error result.
DC_SETTER(SetROP2, rop2, REC_ROP2, v >= R2_BLACK && v <= R2_WHITE)
DC_SETTER(SetBkMode, bkMode, REC_BKMODE, v == TRANSPARENT || v == OPAQUE)
DC_SETTER(SetPolyFillMode, fillMode, REC_FILLMODE, v == ALTERNATE || v == WINDING)
DC_SETTER(SetStretchBltMode, stretchMode, REC_STRETCHMODE, v >= BLACKONWHITE && v <= HALFTONE)
#undef DC_SETTER

int GetROP2(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.rop2 : 0;
}
int GetBkMode(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.bkMode : 0;
}
int GetPolyFillMode(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.fillMode : 0;
}

// The colour is stored unresolved, so a palette index stays an index and GetBkColor returns it
// unchanged.
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->s.bk;
    dc->s.bk = c;
    if (Rec_Is(dc)) Rec_Simple(dc, REC_BKCOLOR, (int32_t)c);
    return old;
}
COLORREF GetBkColor(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.bk : CLR_INVALID;
}
COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->s.text;
    dc->s.text = c;
    if (Rec_Is(dc)) Rec_Simple(dc, REC_TEXTCOLOR, (int32_t)c);
    return old;
}
COLORREF GetTextColor(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.text : CLR_INVALID;
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return 0xFFFFFFFFu;
    UINT old = dc->s.textAlign;
    // The mask 31 keeps all the TA_ bits (1, 6 and 24 combined). Since 0 is a valid alignment,
    // left and top, failure is reported as 0xFFFFFFFF.
    dc->s.textAlign = align & 31;
    if (Rec_Is(dc)) Rec_Simple(dc, REC_TEXTALIGN, (int32_t)(align & 31));
    return old;
}
UINT GetTextAlign(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.textAlign : 0xFFFFFFFFu;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.brushOrg;
    dc->s.brushOrg = {x, y};
    return TRUE;
}

// --- mapping ----------------------------------------------------------------------------------

int SetMapMode(HDC hdc, int mode)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->s.mapMode;
    dc->s.mapMode = mode;
    int per = 0;
    switch (mode) {
    case MM_TEXT:
        dc->s.winExt = {1, 1};
        dc->s.vpExt = {1, 1};
        break;
    case MM_LOMETRIC: per = 254; break;
    case MM_HIMETRIC: per = 2540; break;
    case MM_LOENGLISH: per = 100; break;
    case MM_HIENGLISH: per = 1000; break;
    case MM_TWIPS: per = 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (old < MM_ISOTROPIC) {
            // Keep the scale of the mode left, as the extents it had.
        }
        break;
    }
    if (per) {
        // One inch of logical units maps to one inch of device dots: in MM_LOMETRIC at 96 dpi, 254
        // units become 96 pixels. The negative vertical extent makes y grow upwards in these
        // modes.
        dc->s.winExt = {per, per};
        dc->s.vpExt = {dc->dpiX, -dc->dpiY};
    }
    if (Rec_Is(dc)) Rec_Simple(dc, REC_MAPMODE, mode);
    return old;
}

int GetMapMode(HDC hdc)
{
    Dc* dc = Dc_Get(hdc);
    return dc ? dc->s.mapMode : 0;
}

// Makes both axes scale equally in MM_ISOTROPIC by shrinking the viewport extent of the axis with
// the larger scale, keeping its sign. With window 100 x 100 and viewport 200 x 100 the scales are
// 2 and 1, so the viewport becomes 100 x 100. The window extents must be non-zero.
static void FixIsotropic(DcState& s)
{
    if (s.mapMode != MM_ISOTROPIC) return;
    double sx = std::fabs((double)s.vpExt.cx / s.winExt.cx), sy = std::fabs((double)s.vpExt.cy / s.winExt.cy);
    if (sx < sy) {
        int v = (int)std::lround(std::fabs((double)s.winExt.cy) * sx);
        // An extent rounded down to 0 would collapse the axis and make DPtoLP divide by zero.
        if (v == 0) v = 1;
        s.vpExt.cy = s.vpExt.cy < 0 ? -v : v;
    } else if (sy < sx) {
        int v = (int)std::lround(std::fabs((double)s.winExt.cx) * sy);
        if (v == 0) v = 1;
        s.vpExt.cx = s.vpExt.cx < 0 ? -v : v;
    }
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winOrg;
    dc->s.winOrg = {x, y};
    if (Rec_Is(dc)) Rec_Point(dc, REC_WINORG, x, y);
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpOrg;
    dc->s.vpOrg = {x, y};
    if (Rec_Is(dc)) Rec_Point(dc, REC_VPORG, x, y);
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winOrg;
    dc->s.winOrg.x += dx;
    dc->s.winOrg.y += dy;
    if (Rec_Is(dc)) Rec_Point(dc, REC_OFFWINORG, dx, dy);
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpOrg;
    dc->s.vpOrg.x += dx;
    dc->s.vpOrg.y += dy;
    if (Rec_Is(dc)) Rec_Point(dc, REC_OFFVPORG, dx, dy);
    return TRUE;
}

// The fixed modes own their extents, so there the call succeeds without changing them. In
// MM_ISOTROPIC the new window is fitted to the current viewport, which may already have been
// shrunk; setting the window first and the viewport second lets the fit start from the full
// viewport requested.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.winExt;
    if (Rec_Is(dc)) Rec_Point(dc, REC_WINEXT, x, y);
    if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
    // Extents are divisors in Dc_Map and DPtoLP, so a zero on either axis is refused.
    if (x == 0 || y == 0) return FALSE;
    dc->s.winExt = {x, y};
    FixIsotropic(dc->s);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.vpExt;
    if (Rec_Is(dc)) Rec_Point(dc, REC_VPEXT, x, y);
    if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->s.vpExt = {x, y};
    FixIsotropic(dc->s);
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.winOrg;
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, SIZE* out)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.winExt;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* out)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.vpOrg;
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* out)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.vpExt;
    return TRUE;
}

// Maps a logical point to device space in doubles, so no precision is lost to rounding between
// steps. The window and viewport mapping comes first, then the context's extra scale and offset
// when xform is set; DPtoLP must undo them in the opposite order.
void Dc_Map(const Dc* dc, double x, double y, double* dx, double* dy)
{
    const DcState& s = dc->s;
    double X = (x - s.winOrg.x) * s.vpExt.cx / s.winExt.cx + s.vpOrg.x;
    double Y = (y - s.winOrg.y) * s.vpExt.cy / s.winExt.cy + s.vpOrg.y;
    if (dc->xform) {
        X = X * dc->xsx + dc->xox;
        Y = Y * dc->xsy + dc->xoy;
    }
    *dx = X;
    *dy = Y;
}

// Rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. The limits are tested before the cast
// because converting an out-of-range double to an integer is undefined.
static int32_t RoundClamp(double v)
{
    v = std::floor(v + 0.5);
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return (int32_t)-2147483648LL;
    return (int32_t)v;
}

POINT Dc_MapPt(const Dc* dc, int x, int y)
{
    double X, Y;
    Dc_Map(dc, x, y, &X, &Y);
    return {RoundClamp(X), RoundClamp(Y)};
}

// Device units per logical unit as a positive factor, for lengths and not positions: origins and
// axis direction drop out. MM_LOMETRIC at 96 dpi gives 96 / 254, about 0.378.
double Dc_ScaleX(const Dc* dc)
{
    double v = std::fabs((double)dc->s.vpExt.cx / dc->s.winExt.cx);
    return dc->xform ? v * std::fabs(dc->xsx) : v;
}
double Dc_ScaleY(const Dc* dc)
{
    double v = std::fabs((double)dc->s.vpExt.cy / dc->s.winExt.cy);
    return dc->xform ? v * std::fabs(dc->xsy) : v;
}

BOOL LPtoDP(HDC hdc, POINT* pts, int count)
{
    Dc* dc = Dc_Get(hdc);
    // A null array is accepted when there are no points to convert.
    if (!dc || (!pts && count > 0)) return FALSE;
    for (int i = 0; i < count; i++) pts[i] = Dc_MapPt(dc, pts[i].x, pts[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int count)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || (!pts && count > 0)) return FALSE;
    const DcState& s = dc->s;
    for (int i = 0; i < count; i++) {
        double X = pts[i].x, Y = pts[i].y;
        // The extra transform was applied last in Dc_Map, so it is removed first.
        if (dc->xform) {
            X = (X - dc->xox) / dc->xsx;
            Y = (Y - dc->xoy) / dc->xsy;
        }
        X = (X - s.vpOrg.x) * s.winExt.cx / s.vpExt.cx + s.winOrg.x;
        Y = (Y - s.vpOrg.y) * s.winExt.cy / s.vpExt.cy + s.winOrg.y;
        pts[i] = {RoundClamp(X), RoundClamp(Y)};
    }
    return TRUE;
}

// --- clipping ---------------------------------------------------------------------------------

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return RGN_ERROR;
    // A null region removes clipping altogether, which differs from an empty region: that one
    // keeps hasClip set and lets nothing through.
    if (!rgn) {
        if (Rec_Is(dc)) Rec_ClipRgn(dc, nullptr);
        dc->s.hasClip = false;
        return SIMPLEREGION;
    }
    GdiObj* o = Obj_Get(rgn, OBJ_REGION);
    if (!o) return RGN_ERROR;
    if (Rec_Is(dc)) Rec_ClipRgn(dc, &o->rgn);
    dc->s.hasClip = true;
    // The rectangle is copied and taken as device units, without mapping. Changing or deleting the
    // region later does not affect the context.
    dc->s.clip = o->rgn;
    return GetRgnBox(rgn, nullptr);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return RGN_ERROR;
    // The recorder gets the caller's logical coordinates, before they are mapped for this context.
    if (Rec_Is(dc)) Rec_Box(dc, REC_INTERSECTCLIP, left, top, right, bottom);
    POINT a = Dc_MapPt(dc, left, top), b = Dc_MapPt(dc, right, bottom);
    // Mapping can flip an axis, as the metric modes do with y, so the corners are put back in
    // order before intersecting.
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (dc->s.hasClip) {
        r.left = std::max(r.left, dc->s.clip.left);
        r.top = std::max(r.top, dc->s.clip.top);
        r.right = std::min(r.right, dc->s.clip.right);
        r.bottom = std::min(r.bottom, dc->s.clip.bottom);
        // Disjoint rectangles would leave right below left. A clip of 0 to 10 met by 20 to 30
        // gives left 20 and right 10, which becomes the empty range 20 to 20.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
    }
    dc->s.hasClip = true;
    dc->s.clip = r;
    return (r.right > r.left && r.bottom > r.top) ? SIMPLEREGION : NULLREGION;
}

// Finds the raster a context draws on and the device limits for drawing, right and bottom
// excluded. It returns false when there is no raster, and callers must then leave the Target
// unused.
bool Dc_Target(const Dc* dc, Target* t)
{
    Raster* r = nullptr;
    if (dc->kind == DCK_MEMORY) {
        // A memory context has no fixed target; its raster is looked up through the selected
        // bitmap on each call.
        GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
        r = b ? b->bmp.get() : nullptr;
    } else {
        r = dc->target;
    }
    if (!r) return false;
    t->r = r;
    t->cx0 = 0;
    t->cy0 = 0;
    t->cx1 = r->w;
    t->cy1 = r->h;
    if (dc->s.hasClip) {
        // A clip lying wholly outside the raster can leave cx1 below cx0 or cy1 below cy0, so
        // callers must treat such limits as empty.
        t->cx0 = std::max(t->cx0, dc->s.clip.left);
        t->cy0 = std::max(t->cy0, dc->s.clip.top);
        t->cx1 = std::min(t->cx1, dc->s.clip.right);
        t->cy1 = std::min(t->cy1, dc->s.clip.bottom);
    }
    return true;
}

// Reports the drawable area in logical units: the clipped raster if there is one, otherwise the
// clip rectangle alone, otherwise the full device resolution.
int GetClipBox(HDC hdc, RECT* rc)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !rc) return RGN_ERROR;
    Target t;
    RECT d{0, 0, 0, 0};
    if (Dc_Target(dc, &t)) {
        d = {t.cx0, t.cy0, std::max(t.cx0, t.cx1), std::max(t.cy0, t.cy1)};
    } else if (dc->s.hasClip) {
        d = dc->s.clip;
    } else {
        d = {0, 0, dc->horzRes, dc->vertRes};
    }
    POINT p[2] = {{d.left, d.top}, {d.right, d.bottom}};
    DPtoLP(hdc, p, 2);
    *rc = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
    // Emptiness is judged on the device rectangle, because rounding to logical units can collapse
    // a small but visible area to zero size.
    return (d.right > d.left && d.bottom > d.top) ? SIMPLEREGION : NULLREGION;
}
