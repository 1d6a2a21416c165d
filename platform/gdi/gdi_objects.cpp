// The object table of the drawing layer: pens, brushes, fonts, palettes, bitmaps, regions,
// device contexts and metafiles share one table of generation-checked handles.
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace {

// The table owns the objects. Slots freed by Obj_Free stay in it as blanks that keep their
// generation, and freeList holds the zero-based indexes of those slots. The stock handles are null
// until MakeStock has run, which stockMade records.
struct ObjState {
    std::vector<std::unique_ptr<GdiObj>> table;
    std::vector<uint32_t> freeList;
    HGDIOBJ stock[STOCK_LAST + 2] = {};  // the last slot is the 1x1 monochrome bitmap of memory contexts
    bool stockMade = false;
};
ObjState g_obj;

// A handle fits in 32 bits: the low 20 hold the slot index plus one, the high 12 the generation.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

// The index is stored plus one so that a handle is never zero, even when the low 12 bits of gen
// are. Index 4 with generation 2 gives 0x200005.
HGDIOBJ MakeHandle(uint32_t index, uint32_t gen)
{
    return (HGDIOBJ)(uintptr_t)(((gen & 0xFFFu) << kIndexBits) | (index + 1));
}

void MakeStock();

}  // namespace

// Resolves a handle, or gives null when it is zero, wider than 32 bits, past the table, or left
// over from an earlier object in the slot. Kind 0 accepts a live object of whatever kind. The
// table keeps ownership, so the pointer must not be held after the object is freed.
GdiObj* Obj_Get(HGDIOBJ h, int kind)
{
    uintptr_t v = (uintptr_t)h;
    if (v == 0 || v > 0xFFFFFFFFu) return nullptr;
    uint32_t idx = (uint32_t)(v & kIndexMask);
    if (idx == 0 || idx > g_obj.table.size()) return nullptr;
    GdiObj* o = g_obj.table[idx - 1].get();
    // The stored generation counts on past 12 bits while the handle carries just 12, so it is
    // masked before the comparison. Without the mask a slot at generation 4097 would refuse its
    // own handle, which carries 1.
    if (!o || o->kind == 0 || (o->gen & 0xFFFu) != ((uint32_t)v >> kIndexBits)) return nullptr;
    if (kind && o->kind != kind) return nullptr;
    return o;
}

// Reuses the slot freed last, or appends one when none is free. When the table is full the result
// is null and out is left unwritten, so the pointer means something only beside a non-null handle.
HGDIOBJ Obj_New(int kind, GdiObj** out)
{
    uint32_t idx;
    if (!g_obj.freeList.empty()) {
        idx = g_obj.freeList.back();
        g_obj.freeList.pop_back();
    } else {
        if (g_obj.table.size() >= kIndexMask - 1) return nullptr;
        idx = (uint32_t)g_obj.table.size();
        g_obj.table.emplace_back();
    }
    uint32_t gen = 1;
    // The blank left by Obj_Free still holds the last generation. Counting on from it makes
    // handles to the slot's former object fail in Obj_Get.
    if (g_obj.table[idx]) gen = g_obj.table[idx]->gen + 1;
    g_obj.table[idx] = std::make_unique<GdiObj>();
    GdiObj* o = g_obj.table[idx].get();
    o->kind = kind;
    o->gen = gen;
    if (out) *out = o;
    return MakeHandle(idx, gen);
}

void Obj_Free(HGDIOBJ h)
{
    GdiObj* o = Obj_Get(h, 0);
    if (!o) return;
    uint32_t idx = (uint32_t)((uintptr_t)h & kIndexMask) - 1;
    // The generation must be read before the next line, which destroys the old object together
    // with everything it owns.
    uint32_t gen = o->gen;
    g_obj.table[idx] = std::make_unique<GdiObj>();
    g_obj.table[idx]->gen = gen;
    g_obj.freeList.push_back(idx);
}

Dc* Dc_Get(HDC h)
{
    // A context can have one of four object kinds, so the lookup accepts them all and the presence
    // of dc decides.
    GdiObj* o = Obj_Get((HGDIOBJ)h, 0);
    if (!o || !o->dc) return nullptr;
    return o->dc.get();
}

HDC Dc_New(int kind, Dc** out)
{
    // The stock handles must exist before the defaults below are taken from them; otherwise the
    // first context would start with null pen, brush, font and palette.
    MakeStock();
    int objKind = OBJ_DC;
    if (kind == DCK_MEMORY) objKind = OBJ_MEMDC;
    if (kind == DCK_WMF) objKind = OBJ_METADC;
    if (kind == DCK_EMF) objKind = OBJ_ENHMETADC;
    GdiObj* o;
    HGDIOBJ h = Obj_New(objKind, &o);
    if (!h) return nullptr;
    o->dc = std::make_unique<Dc>();
    Dc* dc = o->dc.get();
    dc->kind = kind;
    dc->s.pen = g_obj.stock[BLACK_PEN];
    dc->s.brush = g_obj.stock[WHITE_BRUSH];
    dc->s.font = g_obj.stock[SYSTEM_FONT];
    dc->s.pal = g_obj.stock[DEFAULT_PALETTE];
    // A memory context begins on the shared 1x1 monochrome bitmap until SelectObject gives it
    // another one.
    if (kind == DCK_MEMORY) {
        dc->s.bitmap = g_obj.stock[STOCK_LAST + 1];
    }
    if (out) *out = dc;
    return (HDC)h;
}

void Obj_ForEachDc(void (*fn)(Dc* dc, HDC h, void* arg), void* arg)
{
    // The loop goes by index and reads the size again at each step, so fn may create objects even
    // if the table's storage moves. A context appended during the walk is visited too.
    for (size_t i = 0; i < g_obj.table.size(); i++) {
        GdiObj* o = g_obj.table[i].get();
        if (o && o->kind && o->dc) fn(o->dc.get(), (HDC)MakeHandle((uint32_t)i, o->gen), arg);
    }
}

// Drops the whole object table and the state built on it. Generations start again at 1 afterwards,
// so no handle may be kept across this call.
void Dc_Reset()
{
    // Contexts first: their destructors free recorders and print jobs.
    for (auto& o : g_obj.table) {
        // Only the contexts go in this pass. The other objects are still in the table, so a lookup
        // made while a context is torn down can still find them.
        if (o) o->dc.reset();
    }
    g_obj.table.clear();
    g_obj.freeList.clear();
    for (auto& s : g_obj.stock) s = nullptr;
    // Clearing the flag makes the next Dc_New or GetStockObject build the stock objects afresh.
    g_obj.stockMade = false;
    Font_Reset();
    Dc_ResetScreen();
}

const std::vector<PALETTEENTRY>& Pal_Default()
{
    // Twenty entries, from black at index 0 to white at 19. The static is built once and shared by
    // reference; the stock palette takes its own copy.
    static const std::vector<PALETTEENTRY> def = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
    return def;
}

namespace {

// The stock flag makes DeleteObject report success without freeing, makes the palette setters
// refuse, and lets one bitmap be selected in several contexts at once.
HGDIOBJ NewStock(int kind, GdiObj** o)
{
    HGDIOBJ h = Obj_New(kind, o);
    (*o)->stock = true;
    return h;
}

// In GDI a negative height is the character height and a positive one the cell height, so -13 and
// 16 are measured differently.
void StockFont(int index, const char* face, int height, int weight, int pitch)
{
    GdiObj* o;
    g_obj.stock[index] = NewStock(OBJ_FONT, &o);
    o->font.lfHeight = height;
    o->font.lfWeight = weight;
    o->font.lfPitchAndFamily = (BYTE)pitch;
    snprintf(o->font.lfFaceName, LF_FACESIZE, "%s", face);
}

void MakeStock()
{
    // Called from every path that needs stock handles, so all calls after the first must return at
    // once or they would replace handles already given out.
    if (g_obj.stockMade) return;
    g_obj.stockMade = true;
    GdiObj* o;
    const COLORREF brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    // The loop relies on the brush constants running from 0 to BLACK_BRUSH in the same order as
    // the colours in the array, white through the greys to black.
    for (int i = 0; i <= BLACK_BRUSH; i++) {
        g_obj.stock[i] = NewStock(OBJ_BRUSH, &o);
        o->brush = {BS_SOLID, brushes[i], 0};
    }
    g_obj.stock[NULL_BRUSH] = NewStock(OBJ_BRUSH, &o);
    o->brush = {BS_NULL, 0, 0};
    g_obj.stock[WHITE_PEN] = NewStock(OBJ_PEN, &o);
    o->pen = {PS_SOLID, {0, 0}, 0xFFFFFF};
    g_obj.stock[BLACK_PEN] = NewStock(OBJ_PEN, &o);
    o->pen = {PS_SOLID, {0, 0}, 0};
    g_obj.stock[NULL_PEN] = NewStock(OBJ_PEN, &o);
    o->pen = {PS_NULL, {0, 0}, 0};
    StockFont(OEM_FIXED_FONT, "DejaVu Sans Mono", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    StockFont(ANSI_FIXED_FONT, "DejaVu Sans Mono", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    StockFont(ANSI_VAR_FONT, "DejaVu Sans", -13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    StockFont(SYSTEM_FONT, "DejaVu Sans", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    StockFont(DEVICE_DEFAULT_FONT, "DejaVu Sans", 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    StockFont(SYSTEM_FIXED_FONT, "DejaVu Sans Mono", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    StockFont(DEFAULT_GUI_FONT, "DejaVu Sans", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    g_obj.stock[DEFAULT_PALETTE] = NewStock(OBJ_PAL, &o);
    o->pal = Pal_Default();
    g_obj.stock[STOCK_LAST + 1] = NewStock(OBJ_BITMAP, &o);
    o->bmp = std::make_unique<Raster>();
    o->bmp->mono = true;
    o->bmp->Resize(1, 1, 0);
}

}  // namespace

// Builds the stock on first use, so it works before any context exists. The extra slot at
// STOCK_LAST + 1 is out of range here, which keeps the shared monochrome bitmap internal. A slot
// that MakeStock leaves unfilled yields null.
HGDIOBJ GetStockObject(int index)
{
    MakeStock();
    if (index < 0 || index > STOCK_LAST) return nullptr;
    return g_obj.stock[index];
}

int GetObjectType(HGDIOBJ h)
{
    GdiObj* o = Obj_Get(h, 0);
    return o ? o->kind : 0;
}

// --- pens and brushes -----------------------------------------------------------------------

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    // The style is unsigned, so a negative style passed to CreatePen arrives as a huge value and
    // is refused by this same test.
    if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_PEN, &o);
    if (!h) return nullptr;
    o->pen = *lp;
    // A negative width is stored as 0, and Ras_Stroke draws widths 0 and 1 alike as one pixel.
    if (o->pen.lopnWidth.x < 0) o->pen.lopnWidth.x = 0;
    o->pen.lopnWidth.y = 0;
    return h;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    LOGPEN lp{(UINT)style, {width, 0}, color};
    return CreatePenIndirect(&lp);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb) return nullptr;
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > HS_DIAGCROSS) return nullptr;
    // Pattern style is refused here because a LOGBRUSH brings no raster; such brushes come from
    // CreatePatternBrush.
    if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_BRUSH, &o);
    if (!h) return nullptr;
    o->brush = *lb;
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    LOGBRUSH lb{BS_HATCHED, color, (uint32_t)hatch};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GdiObj* b = Obj_Get(bitmap, OBJ_BITMAP);
    // An empty bitmap is refused because Ras_Span takes remainders by the pattern's width and
    // height, which must not be zero.
    if (!b || !b->bmp || b->bmp->w <= 0 || b->bmp->h <= 0) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_BRUSH, &o);
    if (!h) return nullptr;
    b = Obj_Get(bitmap, OBJ_BITMAP);  // the table may have grown
    o->brush = {BS_PATTERN, 0, 0};
    // The brush gets its own copy of the pixels, so the bitmap can be redrawn or deleted later
    // without changing the brush.
    o->pattern = std::make_shared<Raster>(*b->bmp);
    return h;
}

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_FONT, &o);
    if (!h) return nullptr;
    o->font = *lf;
    // The caller's face name may fill the whole array, so the last byte is forced to zero before
    // the name is read as a string.
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return h;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face)
{
    // Zeroing the structure leaves an empty face name when face is null.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)italic;
    lf.lfUnderline = (BYTE)underline;
    lf.lfStrikeOut = (BYTE)strikeOut;
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    if (face) snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return CreateFontIndirect(&lf);
}

// --- palettes ---------------------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* lp)
{
    if (!lp || lp->palNumEntries == 0 || lp->palVersion != 0x300) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_PAL, &o);
    if (!h) return nullptr;
    o->pal.resize(lp->palNumEntries);
    // The entries follow the two 16-bit header fields, hence the offset of 4. The caller's block
    // must really hold palNumEntries entries, since they run past the declared structure.
    memcpy(o->pal.data(), (const uint8_t*)lp + 4, (size_t)lp->palNumEntries * sizeof(PALETTEENTRY));
    return h;
}

// With a null out the result is the palette's full size, whatever start and count say. Otherwise
// it is the number of entries copied.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out)
{
    GdiObj* o = Obj_Get(pal, OBJ_PAL);
    if (!o) return 0;
    UINT n = (UINT)o->pal.size();
    if (!out) return n;
    if (start >= n) return 0;
    // Comparing with n - start cannot overflow as start + count could. With 20 entries, start 18
    // and count 5, two are copied.
    if (count > n - start) count = n - start;
    memcpy(out, o->pal.data() + start, count * sizeof(PALETTEENTRY));
    return count;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in)
{
    GdiObj* o = Obj_Get(pal, OBJ_PAL);
    if (!o || o->stock || !in) return 0;
    UINT n = (UINT)o->pal.size();
    if (start >= n) return 0;
    if (count > n - start) count = n - start;
    memcpy(o->pal.data() + start, in, count * sizeof(PALETTEENTRY));
    return count;
}

BOOL ResizePalette(HPALETTE pal, UINT count)
{
    GdiObj* o = Obj_Get(pal, OBJ_PAL);
    // Stock palettes are shared by every new context and keep their size. Growth adds black
    // entries, shrinking drops those at the end.
    if (!o || o->stock || count == 0 || count > 1024) return FALSE;
    o->pal.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c)
{
    GdiObj* o = Obj_Get(pal, OBJ_PAL);
    if (!o || o->pal.empty()) return CLR_INVALID;
    UINT best = 0;
    // A bestD of -1 means nothing has been measured yet, so the first entry is always taken.
    long bestD = -1;
    for (size_t i = 0; i < o->pal.size(); i++) {
        long dr = (long)o->pal[i].peRed - GetRValue(c), dg = (long)o->pal[i].peGreen - GetGValue(c),
             db = (long)o->pal[i].peBlue - GetBValue(c);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie. In the default palette (64, 64,
        // 64) is 12288 away from both entry 0 and entry 12, and 0 is returned.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = (UINT)i;
        }
    }
    return best;
}

// --- bitmaps ----------------------------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // The size limits keep the pixel count at or below 2^30.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || planes != 1) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32 && bitsPerPixel != 24) return nullptr;
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_BITMAP, &o);
    if (!h) return nullptr;
    o->bmp = std::make_unique<Raster>();
    Raster& r = *o->bmp;
    r.mono = bitsPerPixel == 1;
    r.Resize(width, height, 0);
    if (bits) {
        const uint8_t* b = (const uint8_t*)bits;
        if (r.mono) {
            // Rows of bits padded to 16-bit words, high bit leftmost; 1 is white.
            int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    r.px[(size_t)y * width + x] = (b[(size_t)y * stride + x / 8] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
        } else if (bitsPerPixel == 32) {
            memcpy(r.px.data(), bits, r.px.size() * 4);
            // Pixels are held as 24-bit colours with a zero top byte, so the fourth source byte is
            // dropped.
            for (auto& p : r.px) p &= 0xFFFFFF;
        } else {
            // Rows are padded to four bytes: a width of 2 takes 6 bytes of colour and a stride of
            // 8.
            int stride = ((width * 3 + 3) / 4) * 4;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    const uint8_t* q = b + (size_t)y * stride + x * 3;
                    r.px[(size_t)y * width + x] = RGB(q[0], q[1], q[2]);
                }
        }
    }
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return nullptr;
    bool mono = false;
    // Follows the bitmap now selected. A fresh memory context still holds the 1x1 monochrome one,
    // so it yields a monochrome bitmap until a colour bitmap is selected.
    if (dc->kind == DCK_MEMORY) {
        GdiObj* b = Obj_Get(dc->s.bitmap, OBJ_BITMAP);
        mono = b && b->bmp && b->bmp->mono;
    }
    HBITMAP h = CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
    return h;
}

LONG GetBitmapBits(HBITMAP bmp, LONG count, void* bits)
{
    GdiObj* o = Obj_Get(bmp, OBJ_BITMAP);
    if (!o || !o->bmp || count < 0) return 0;
    size_t n = o->bmp->px.size() * 4;
    if ((size_t)count < n) n = (size_t)count;
    if (bits) memcpy(bits, o->bmp->px.data(), n);
    return (LONG)n;
}

LONG SetBitmapBits(HBITMAP bmp, DWORD count, const void* bits)
{
    GdiObj* o = Obj_Get(bmp, OBJ_BITMAP);
    if (!o || !o->bmp || !bits) return 0;
    size_t n = o->bmp->px.size() * 4;
    if (count < n) n = count;
    memcpy(o->bmp->px.data(), bits, n);
    // The mask covers the whole raster, including pixels beyond a short count, which it leaves as
    // they were because their top byte is already zero.
    for (auto& p : o->bmp->px) p &= 0xFFFFFF;
    return (LONG)n;
}

// --- regions (rectangles) -------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    GdiObj* o;
    HGDIOBJ h = Obj_New(OBJ_REGION, &o);
    if (!h) return nullptr;
    SetRectRgn(h, left, top, right, bottom);
    return h;
}

HRGN CreateRectRgnIndirect(const RECT* rc)
{
    if (!rc) return nullptr;
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    GdiObj* o = Obj_Get(rgn, OBJ_REGION);
    if (!o) return FALSE;
    // Corners may come in any order: (10, 5, 2, 8) is stored as (2, 5, 10, 8), so GetRgnBox can
    // tell emptiness from equal sides alone.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    o->rgn = {left, top, right, bottom};
    return TRUE;
}

int GetRgnBox(HRGN rgn, RECT* rc)
{
    GdiObj* o = Obj_Get(rgn, OBJ_REGION);
    if (!o) return RGN_ERROR;
    if (rc) *rc = o->rgn;
    return (o->rgn.right > o->rgn.left && o->rgn.bottom > o->rgn.top) ? SIMPLEREGION : NULLREGION;
}

// --- selection and deletion -------------------------------------------------------------------

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    Dc* dc = Dc_Get(hdc);
    GdiObj* o = Obj_Get(obj, 0);
    if (!dc || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
    case OBJ_PEN:
        old = dc->s.pen;
        dc->s.pen = obj;
        break;
    case OBJ_BRUSH:
        old = dc->s.brush;
        dc->s.brush = obj;
        break;
    case OBJ_FONT:
        old = dc->s.font;
        dc->s.font = obj;
        break;
    case OBJ_REGION: return (HGDIOBJ)(uintptr_t)SelectClipRgn(hdc, obj);
    case OBJ_BITMAP: {
        if (dc->kind != DCK_MEMORY) return nullptr;
        // A bitmap belongs to one memory context at a time, except the stock one, whose selectedIn
        // stays null.
        if (o->selectedIn && o->selectedIn != hdc && !o->stock) return nullptr;
        old = dc->s.bitmap;
        GdiObj* ob = Obj_Get(old, OBJ_BITMAP);
        // The old bitmap must be released before the new one is marked. When the same bitmap is
        // selected again, the other order would leave it unmarked although it is in use.
        if (ob) ob->selectedIn = nullptr;
        o->selectedIn = o->stock ? nullptr : hdc;
        dc->s.bitmap = obj;
        dc->s.hasClip = false;
        return old;
    }
    default: return nullptr;
    }
    // Pens, brushes and fonts reach this line after the context has changed; a recording context
    // also notes the choice.
    if (Rec_Is(dc)) Rec_Select(dc, obj);
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->s.pen;
    case OBJ_BRUSH: return dc->s.brush;
    case OBJ_FONT: return dc->s.font;
    case OBJ_PAL: return dc->s.pal;
    case OBJ_BITMAP: return dc->s.bitmap;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ obj)
{
    GdiObj* o = Obj_Get(obj, 0);
    if (!o || o->dc) return FALSE;
    if (o->stock) return TRUE;  // stock objects stay
    // A selected bitmap cannot go while its context lives. If that context is gone, its handle no
    // longer resolves and the bitmap may be deleted.
    if (o->kind == OBJ_BITMAP && o->selectedIn && Dc_Get(o->selectedIn)) return FALSE;
    // This runs before the slot is freed, while the handle still resolves to the object.
    Rec_Deleted(obj);
    Obj_Free(obj);
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* out)
{
    GdiObj* o = Obj_Get(obj, 0);
    if (!o) return 0;
    const void* src = nullptr;
    int n = 0;
    // bm and count are declared outside the switch because src may point at them until the copy at
    // the end.
    BITMAP bm{};
    WORD count = 0;
    switch (o->kind) {
    case OBJ_PEN:
        src = &o->pen;
        n = sizeof(LOGPEN);
        break;
    case OBJ_BRUSH:
        src = &o->brush;
        n = sizeof(LOGBRUSH);
        break;
    case OBJ_FONT:
        src = &o->font;
        n = sizeof(LOGFONT);
        break;
    case OBJ_PAL:
        count = (WORD)o->pal.size();
        src = &count;
        n = sizeof(WORD);
        break;
    case OBJ_BITMAP:
        bm.bmWidth = o->bmp->w;
        bm.bmHeight = o->bmp->h;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = o->bmp->mono ? 1 : 32;
        // Monochrome rows are reported as padded to 16-bit words, colour rows as four bytes a
        // pixel: a width of 17 gives 4 or 68.
        bm.bmWidthBytes = o->bmp->mono ? ((o->bmp->w + 15) / 16) * 2 : o->bmp->w * 4;
        src = &bm;
        n = sizeof(BITMAP);
        break;
    default: return 0;
    }
    // A null buffer asks for the size needed. With a smaller size the structure is cut short, and
    // the result tells how much was copied.
    if (!out) return n;
    if (size < n) n = size;
    if (n > 0) memcpy(out, src, (size_t)n);
    return n;
}
