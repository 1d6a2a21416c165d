// Internal records of the drawing layer shared by its source files: the raster, the object
// table entries, the device context and the span painter. Not for use outside platform/gdi.
#pragma once
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"

struct Raster {
    int w = 0, h = 0;
    bool mono = false;  // a monochrome bitmap: pixels are only 0 (black) or 0xFFFFFF (white)
    std::vector<uint32_t> px;
    void Resize(int width, int height, uint32_t fill)
    {
        w = width;
        h = height;
        px.assign((size_t)w * (size_t)h, fill);
    }
};

enum { DCK_RASTER = 1, DCK_MEMORY, DCK_PRINTER, DCK_WMF, DCK_EMF };

struct DcState {
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, pal = nullptr, bitmap = nullptr;
    int rop2 = R2_COPYPEN, bkMode = OPAQUE, fillMode = ALTERNATE, mapMode = MM_TEXT, stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    COLORREF bk = 0xFFFFFF, text = 0;
    POINT winOrg{0, 0}, vpOrg{0, 0};
    SIZE winExt{1, 1}, vpExt{1, 1};
    POINT cur{0, 0};
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};  // device coordinates
    POINT brushOrg{0, 0};
};

struct MetaRecorder;
struct PrintJob;

struct Dc {
    int kind = 0;
    Raster* target = nullptr;  // the raster drawn into (none for metafile contexts)
    std::unique_ptr<Raster> own;
    DcState s;
    std::vector<DcState> saved;
    int tech = DT_RASDISPLAY, dpiX = 96, dpiY = 96, horzRes = 0, vertRes = 0;
    int physW = 0, physH = 0, offX = 0, offY = 0;  // printer pages
    MetaRecorder* rec = nullptr;                   // owned; freed by Meta_FreeRecorder
    PrintJob* job = nullptr;                       // owned; freed by Prn_FreeJob
    // An extra scale and offset after the mapping mode, used while a picture is played into a box.
    bool xform = false;
    double xsx = 1, xsy = 1, xox = 0, xoy = 0;
    ~Dc();
};

struct GdiObj {
    int kind = 0;
    uint32_t gen = 0;
    bool stock = false;
    LOGPEN pen{};
    LOGBRUSH brush{};
    std::shared_ptr<Raster> pattern;  // 8x8 (or bitmap-sized) pattern of a pattern brush
    LOGFONT font{};
    std::vector<PALETTEENTRY> pal;
    RECT rgn{0, 0, 0, 0};
    std::unique_ptr<Raster> bmp;
    HDC selectedIn = nullptr;  // the memory context a bitmap is selected into
    std::unique_ptr<Dc> dc;
    std::vector<uint8_t> data;  // the bytes of a metafile
};

// Object table.
GdiObj* Obj_Get(HGDIOBJ h, int kind);  // kind 0: any kind
HGDIOBJ Obj_New(int kind, GdiObj** out);
Dc* Dc_Get(HDC h);
HDC Dc_New(int kind, Dc** out);
void Obj_Free(HGDIOBJ h);
// Calls fn for every live device context.
void Obj_ForEachDc(void (*fn)(Dc* dc, HDC h, void* arg), void* arg);

// Gives a context the capabilities of the screen; Dc_ResetScreen restores the default screen.
void Dc_ScreenCaps(Dc* dc);
void Dc_ResetScreen();

// Colours: the device RGB (0x00BBGGRR) of a colour on this context.
uint32_t Dc_Resolve(const Dc* dc, COLORREF c);
// Default palette of a context with no palette selected (20 entries).
const std::vector<PALETTEENTRY>& Pal_Default();

// Mapping from logical to device coordinates.
void Dc_Map(const Dc* dc, double x, double y, double* dx, double* dy);
POINT Dc_MapPt(const Dc* dc, int x, int y);
double Dc_ScaleX(const Dc* dc);  // device units per logical unit, absolute
double Dc_ScaleY(const Dc* dc);

// Painting.
struct Paint {
    int rop = R2_COPYPEN;
    uint32_t color = 0;
    const Raster* pat = nullptr;    // pattern (w x h, tiled from the brush origin); overrides color
    const uint8_t* mask = nullptr;  // with pat: 64 flags, 0 = leave the pixel (transparent hatch background)
    int orgX = 0, orgY = 0;
};
struct Target {
    Raster* r = nullptr;
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // clip, exclusive right and bottom
};
bool Dc_Target(const Dc* dc, Target* t);
uint32_t Ras_Rop(int rop, uint32_t pen, uint32_t dst);
void Ras_Span(const Target& t, int y, int x0, int x1, const Paint& p);
void Ras_Pixel(const Target& t, int x, int y, const Paint& p);

// A set of spans built for one primitive and painted once, so that mixes such as XOR touch
// each pixel one time.
struct SpanSet {
    int y0 = 0;
    std::vector<std::vector<std::pair<int, int>>> rows;
    void Add(int y, int x0, int x1);
    void Paint(const Target& t, const ::Paint& p);
};

// The brush of a context as a paint; false for a hollow brush. Hatch brushes give a pattern with
// a mask in transparent mode.
struct BrushPaint {
    Paint p;
    Raster patStore;
    uint8_t maskStore[64];
};
bool Dc_BrushPaint(const Dc* dc, HBRUSH brush, BrushPaint* bp);

// Strokes device-space points with the context's pen (thin lines leave out the last pixel).
void Ras_Stroke(const Dc* dc, const Target& t, const POINT* pts, int n, bool closed);
// Fills device-space polygons with a paint.
void Ras_FillPolys(const Target& t, const POINT* pts, const int* counts, int polys, int fillMode, const Paint& p);
bool Dc_HasPen(const Dc* dc);

// Copies a source raster (with the source's colours for monochrome conversion) into a context.
void Ras_Blit(Dc* dst, int x, int y, int w, int h, const Raster& src, int sx, int sy, int sw, int sh, DWORD rop,
              uint32_t srcBk, uint32_t srcText);

// Metafile recording (meta_record.cpp): each returns true when the context records.
bool Rec_Is(const Dc* dc);
void Rec_Simple(Dc* dc, int what, int32_t a);            // modes and colours, see REC_*
void Rec_Point(Dc* dc, int what, int32_t x, int32_t y);  // origins, extents, moves, lines
void Rec_Poly(Dc* dc, int what, const POINT* pts, const int* counts, int polys);
void Rec_Box(Dc* dc, int what, int l, int t, int r, int b);  // rectangle, ellipse, clip
void Rec_SetPixel(Dc* dc, int x, int y, COLORREF c);
void Rec_TextOut(Dc* dc, int x, int y, const char* s, int n);
void Rec_Select(Dc* dc, HGDIOBJ obj);
void Rec_Deleted(HGDIOBJ obj);
void Rec_StretchDib(Dc* dc, int x, int y, int w, int h, const Raster& src, int sx, int sy, int sw, int sh, DWORD rop);
void Rec_PatBlt(Dc* dc, int x, int y, int w, int h, DWORD rop);
// A clip rectangle in device units (null: no clip); enhanced metafiles only.
void Rec_ClipRgn(Dc* dc, const RECT* rc);
void Meta_FreeRecorder(MetaRecorder* r);
enum {
    REC_BKCOLOR = 1,
    REC_TEXTCOLOR,
    REC_BKMODE,
    REC_ROP2,
    REC_FILLMODE,
    REC_MAPMODE,
    REC_TEXTALIGN,
    REC_STRETCHMODE,
    REC_SAVEDC,
    REC_RESTOREDC,
    REC_REALIZE
};
enum { REC_WINORG = 1, REC_WINEXT, REC_VPORG, REC_VPEXT, REC_MOVETO, REC_LINETO, REC_OFFWINORG, REC_OFFVPORG };
enum { REC_POLYLINE = 1, REC_POLYGON, REC_POLYPOLYGON };
enum { REC_RECTANGLE = 1, REC_ELLIPSE, REC_INTERSECTCLIP };

// Fonts (gdi_text.cpp).
void Font_Reset();
void Prn_FreeJob(PrintJob* job);
