// Drawing calls of a device context: lines, polylines, polygons, rectangles, ellipses, pixels,
// rectangle fills and the blits between contexts. Metafile contexts record instead of drawing.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_internal.h"

// Finds a context by its handle and either records a drawing call or paints it into the context's
// raster. A recording context receives the logical coordinates through a Rec_ function, and the
// call ends there. Otherwise the call obtains a Target, which is the raster plus its clip box,
// maps its points to device space and paints within that clip. Polygons and outlined ellipses meet
// in FillAndStroke, FillRect and PatBlt in PatFill, and BitBlt passes through StretchBlt to
// Ras_Blit. MoveToEx and LineTo share the current position stored in the context, so their order
// matters.
static std::vector<POINT> MapPoints(const Dc* dc, const POINT* pts, int n)
{
    std::vector<POINT> d((size_t)n);
    for (int i = 0; i < n; i++) d[(size_t)i] = Dc_MapPt(dc, pts[i].x, pts[i].y);
    return d;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.cur;
    // The position is stored in logical units and mapped only when a line is drawn, so a mapping
    // change between the two calls affects the start point as well.
    dc->s.cur = {x, y};
    if (Rec_Is(dc)) Rec_Point(dc, REC_MOVETO, x, y);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* out)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->s.cur;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    // The start must be read before the next statement overwrites the position. The position
    // advances even when no target is available and the call returns FALSE.
    POINT from = dc->s.cur;
    dc->s.cur = {x, y};
    if (Rec_Is(dc)) {
        Rec_Point(dc, REC_LINETO, x, y);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    POINT d[2] = {Dc_MapPt(dc, from.x, from.y), Dc_MapPt(dc, x, y)};
    Ras_Stroke(dc, t, d, 2, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    // Unlike LineTo, this neither reads nor moves the current position.
    Dc* dc = Dc_Get(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (Rec_Is(dc)) {
        Rec_Poly(dc, REC_POLYLINE, pts, &count, 1);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    std::vector<POINT> d = MapPoints(dc, pts, count);
    Ras_Stroke(dc, t, d.data(), count, false);
    return TRUE;
}

// Fills all polygons in one call, so the fill mode can act across overlapping outlines, then
// strokes each one closed. Filling comes first because the outline would otherwise be painted
// over. The points of all polygons lie back to back in d, and counts gives the length of each run.
static void FillAndStroke(Dc* dc, const Target& t, const std::vector<POINT>& d, const int* counts, int polys)
{
    BrushPaint bp;
    if (Dc_BrushPaint(dc, dc->s.brush, &bp)) Ras_FillPolys(t, d.data(), counts, polys, dc->s.fillMode, bp.p);
    int base = 0;
    for (int k = 0; k < polys; k++) {
        Ras_Stroke(dc, t, d.data() + base, counts[k], true);
        // With counts {3, 4}, the first outline starts at point 0 and the second at point 3.
        base += counts[k];
    }
}

BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (Rec_Is(dc)) {
        Rec_Poly(dc, REC_POLYGON, pts, &count, 1);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    FillAndStroke(dc, t, MapPoints(dc, pts, count), &count, 1);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const int* counts, int polys)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !pts || !counts || polys < 1) return FALSE;
    int total = 0;
    for (int k = 0; k < polys; k++) {
        // The total is tested before each addition, so it can reach at most 2^26 + 2^24, which
        // still fits an int.
        if (counts[k] < 2 || counts[k] > (1 << 24) || total > (1 << 26)) return FALSE;
        total += counts[k];
    }
    if (Rec_Is(dc)) {
        Rec_Poly(dc, REC_POLYPOLYGON, pts, counts, polys);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    FillAndStroke(dc, t, MapPoints(dc, pts, total), counts, polys);
    return TRUE;
}

// The device box of a logical rectangle, ordered.
// Coordinates are kept within +-2^29 so that box arithmetic cannot overflow.
static RECT DeviceBox(const Dc* dc, int l, int t, int r, int b)
{
    // Mapping can reverse an axis, so the corners are sorted only after it. Callers may therefore
    // pass the corners in either order.
    POINT a = Dc_MapPt(dc, l, t), c = Dc_MapPt(dc, r, b);
    auto k = [](int32_t v) { return std::max(-(1 << 29), std::min(1 << 29, v)); };
    return {k(std::min(a.x, c.x)), k(std::min(a.y, c.y)), k(std::max(a.x, c.x)), k(std::max(a.y, c.y))};
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (Rec_Is(dc)) {
        Rec_Box(dc, REC_RECTANGLE, left, top, right, bottom);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    RECT d = DeviceBox(dc, left, top, right, bottom);
    bool pen = Dc_HasPen(dc);
    BrushPaint bp;
    if (Dc_BrushPaint(dc, dc->s.brush, &bp)) {
        // The right and bottom edges are exclusive, and one further pixel is dropped. For a box
        // from 0 to 10, the fill covers rows 0 to 8 without a pen. With a pen it covers rows 1 to
        // 8, leaving rows 0 and 9 to the outline.
        int l = d.left, tp = d.top, r = d.right - 1, b = d.bottom - 1;
        if (pen) {
            l++;
            tp++;
        }
        // Rows are clipped here, while the column limits go to Ras_Span together with the target.
        for (int y = std::max(tp, t.cy0); y < std::min(b, t.cy1); y++) Ras_Span(t, y, l, r, bp.p);
    }
    if (pen && d.right > d.left && d.bottom > d.top) {
        // The corners are inclusive pixel positions, hence the minus one on the right and bottom.
        // The check above keeps an empty box from giving reversed corners.
        POINT q[4] = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}};
        Ras_Stroke(dc, t, q, 4, true);
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (Rec_Is(dc)) {
        Rec_Box(dc, REC_ELLIPSE, left, top, right, bottom);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    RECT d = DeviceBox(dc, left, top, right, bottom);
    bool pen = Dc_HasPen(dc);
    // An outlined ellipse spans the box up to its last pixel, and one without a pen ends a pixel
    // earlier, as in Rectangle. For a box from 0 to 10, the centre and radius are both 4.5 with a
    // pen and both 4 without.
    double inner = pen ? 1.0 : 2.0;
    double cx = ((double)d.left + d.right - inner) / 2.0, cy = ((double)d.top + d.bottom - inner) / 2.0;
    double rx = ((double)d.right - d.left - inner) / 2.0, ry = ((double)d.bottom - d.top - inner) / 2.0;
    // A box too small for the shape counts as success and draws nothing.
    if (rx < 0 || ry < 0) return TRUE;
    double per = 3.14159265358979 * (rx + ry);
    // Uses about one segment for every two pixels of approximate circumference, kept between 16
    // and 4096. Radii of 100 give 628 / 2, so 314 segments.
    int n = (int)std::min(4096.0, std::max(16.0, per / 2));
    std::vector<POINT> q;
    q.reserve((size_t)n);
    for (int i = 0; i < n; i++) {
        double a = 2 * 3.14159265358979 * i / n;
        POINT p{(int)std::lround(cx + rx * std::cos(a)), (int)std::lround(cy + ry * std::sin(a))};
        // Neighbouring angles can round to the same pixel, especially on small ellipses. Repeats
        // are dropped here, and the loop below also removes end points equal to the first, since
        // the outline is closed later anyway.
        if (q.empty() || q.back().x != p.x || q.back().y != p.y) q.push_back(p);
    }
    while (q.size() > 1 && q.back().x == q.front().x && q.back().y == q.front().y) q.pop_back();
    int cnt = (int)q.size();
    if (!pen && cnt >= 1) {
        // Without an outline the fill must reach the boundary pixels too.
        BrushPaint bp;
        if (Dc_BrushPaint(dc, dc->s.brush, &bp)) {
            SpanSet ss;
            int ya = (int)std::max<double>(t.cy0, std::ceil(cy - ry)),
                yb = (int)std::min<double>(t.cy1 - 1, std::floor(cy + ry));
            for (int y = ya; y <= yb; y++) {
                // Half the width of the ellipse at this row. With centre and radii of 4, row 4
                // gives h = 4 and the span 0 to 9 (exclusive), while row 0 gives h = 0 and the
                // single pixel 4. A zero ry would divide by zero, and the max keeps rounding from
                // passing a negative number to sqrt.
                double v = ry > 0 ? (y - cy) / ry : 0, h = rx * std::sqrt(std::max(0.0, 1 - v * v));
                ss.Add(y, (int)std::lround(cx - h), (int)std::lround(cx + h) + 1);
            }
            ss.Paint(t, bp.p);
        }
        return TRUE;
    }
    FillAndStroke(dc, t, q, &cnt, 1);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return CLR_INVALID;
    if (Rec_Is(dc)) {
        Rec_SetPixel(dc, x, y, color);
        // Nothing is resolved while recording, so the colour comes back with only its top byte
        // removed. The drawing path returns the resolved device colour instead.
        return color & 0xFFFFFF;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return CLR_INVALID;
    POINT p = Dc_MapPt(dc, x, y);
    if (p.x < t.cx0 || p.x >= t.cx1 || p.y < t.cy0 || p.y >= t.cy1) return CLR_INVALID;
    // The paint keeps its default R2_COPYPEN, so the context's own rop2 is not passed on.
    Paint pt;
    pt.color = Dc_Resolve(dc, color);
    Ras_Pixel(t, p.x, p.y, pt);
    return pt.color;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = Dc_Get(hdc);
    Target t;
    if (!dc || !Dc_Target(dc, &t)) return CLR_INVALID;
    POINT p = Dc_MapPt(dc, x, y);
    // A pixel outside the clip box cannot be read, even if it lies inside the raster.
    if (p.x < t.cx0 || p.x >= t.cx1 || p.y < t.cy0 || p.y >= t.cy1) return CLR_INVALID;
    return t.r->px[(size_t)p.y * t.r->w + p.x];
}

// --- rectangle fills and blits ------------------------------------------------------------------

static uint32_t Rop3(uint32_t rop, uint32_t P, uint32_t S, uint32_t D)
{
    uint32_t code = (rop >> 16) & 0xFF, r = 0;
    for (int i = 0; i < 8; i++) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    }
    return r & 0xFFFFFF;
}

static bool RopUsesPattern(DWORD rop)
{
    uint32_t c = (rop >> 16) & 0xFF;
    // The upper four entries have the pattern bit set and the lower four have it clear. If both
    // halves agree, the pattern has no influence: 0xCC does not need it, 0xF0 (PATCOPY) does.
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}
static bool RopUsesSource(DWORD rop)
{
    uint32_t c = (rop >> 16) & 0xFF;
    // Pairs each entry that has the source bit set with its twin that has it clear. For 0xF0 both
    // sides give 0x30, so no source is needed; for 0xCC they give 0x33 and 0.
    return ((c >> 2) & 0x33) != (c & 0x33);
}

// Fills a device box with a brush through a ternary raster operation without source.
static void PatFill(Dc* dc, const Target& t, RECT d, HBRUSH brush, DWORD rop)
{
    BrushPaint bp;
    bool hasBrush = Dc_BrushPaint(dc, brush, &bp);
    // A hollow brush paints nothing when copied. Other operations continue with a pattern value of
    // 0, so DSTINVERT still works without a brush.
    if (rop == PATCOPY && !hasBrush) return;
    // Without the mask, the background pixels of a hatch are painted too, even in transparent
    // mode.
    bp.p.mask = nullptr;
    int x0 = std::max(d.left, t.cx0), x1 = std::min(d.right, t.cx1);
    int y0 = std::max(d.top, t.cy0), y1 = std::min(d.bottom, t.cy1);
    // A plain colour copied: every pixel takes it as it is (what the operation gives, without its loop).
    if (rop == PATCOPY && hasBrush && !bp.p.pat) {
        // Clipping can leave x0 beyond x1, and std::fill needs an ordered range.
        if (x0 >= x1) return;
        const uint32_t colour = bp.p.color & 0xFFFFFF;
        for (int y = y0; y < y1; y++) {
            uint32_t* row = t.r->px.data() + (size_t)y * t.r->w;
            std::fill(row + x0, row + x1, colour);
        }
        return;
    }
    for (int y = y0; y < y1; y++) {
        uint32_t* row = t.r->px.data() + (size_t)y * t.r->w;
        for (int x = x0; x < x1; x++) {
            uint32_t P = 0;
            if (hasBrush) {
                if (bp.p.pat) {
                    const Raster& pat = *bp.p.pat;
                    // The second remainder keeps the index in range left of or above the brush
                    // origin. At offset -3 with a width of 8, the steps are -3, 5 and 5.
                    int px = ((x - bp.p.orgX) % pat.w + pat.w) % pat.w, py = ((y - bp.p.orgY) % pat.h + pat.h) % pat.h;
                    P = pat.px[(size_t)py * pat.w + px];
                } else {
                    P = bp.p.color;
                }
            }
            row[x] = Rop3(rop, P, 0, row[x]);
        }
    }
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc) return FALSE;
    if (Rec_Is(dc)) {
        Rec_PatBlt(dc, x, y, w, h, rop);
        return TRUE;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return FALSE;
    PatFill(dc, t, DeviceBox(dc, x, y, x + w, y + h), dc->s.brush, rop);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || !rc || !Obj_Get(brush, OBJ_BRUSH)) return 0;
    if (Rec_Is(dc)) {
        // The recorded call carries no brush, so the brush has to be selected while it is
        // recorded. The previous one is put back afterwards.
        HGDIOBJ old = SelectObject(hdc, brush);
        Rec_PatBlt(dc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, PATCOPY);
        SelectObject(hdc, old);
        return 1;
    }
    Target t;
    if (!Dc_Target(dc, &t)) return 0;
    PatFill(dc, t, DeviceBox(dc, rc->left, rc->top, rc->right, rc->bottom), brush, PATCOPY);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush)
{
    if (!rc) return 0;
    // Each side is one logical unit thick, so the mapping decides its thickness in pixels.
    RECT sides[4] = {{rc->left, rc->top, rc->right, rc->top + 1},
                     {rc->left, rc->bottom - 1, rc->right, rc->bottom},
                     {rc->left, rc->top, rc->left + 1, rc->bottom},
                     {rc->right - 1, rc->top, rc->right, rc->bottom}};
    // An empty or reversed rectangle reports success before the context or the brush is checked.
    if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
    for (const RECT& s : sides)
        if (!FillRect(hdc, &s, brush)) return 0;
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc)
{
    if (!rc) return FALSE;
    return PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, DSTINVERT);
}

// Copies a source rectangle to a device rectangle, scaling by nearest sample. Negative extents
// mirror the image. Destination pixels whose sample falls outside the source keep their value.
void Ras_Blit(Dc* dst, int x, int y, int w, int h, const Raster& src, int sx, int sy, int sw, int sh, DWORD rop,
              uint32_t srcBk, uint32_t)
{
    Target t;
    if (!Dc_Target(dst, &t) || w == 0 || h == 0 || sw == 0 || sh == 0) return;
    bool flipX = false, flipY = false;
    // A negative extent is turned into a positive one starting at the other edge. Each one toggles
    // the flag, so mirroring both source and destination on one axis cancels out.
    if (w < 0) {
        x += w;
        w = -w;
        flipX = !flipX;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flipY = !flipY;
    }
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        flipX = !flipX;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        flipY = !flipY;
    }
    bool dstMono = t.r->mono;
    uint32_t dBk = Dc_Resolve(dst, dst->s.bk), dText = Dc_Resolve(dst, dst->s.text);
    BrushPaint bp;
    bool usePat = RopUsesPattern(rop) && Dc_BrushPaint(dst, dst->s.brush, &bp);
    int x0 = std::max(x, t.cx0), x1 = std::min(x + w, t.cx1), y0 = std::max(y, t.cy0), y1 = std::min(y + h, t.cy1);
    for (int dy = y0; dy < y1; dy++) {
        int64_t oy = ((int64_t)(dy - y) * 2 + 1) * sh / (2 * (int64_t)h);
        int syi = flipY ? sy + sh - 1 - (int)oy : sy + (int)oy;
        if (syi < 0 || syi >= src.h) continue;
        uint32_t* row = t.r->px.data() + (size_t)dy * t.r->w;
        for (int dx = x0; dx < x1; dx++) {
            // Samples at the centre of the destination pixel, using 64-bit products to avoid
            // overflow. Shrinking 4 columns to 2 picks columns 1 and 3; stretching 2 to 4 picks 0,
            // 0, 1 and 1.
            int64_t ox = ((int64_t)(dx - x) * 2 + 1) * sw / (2 * (int64_t)w);
            int sxi = flipX ? sx + sw - 1 - (int)ox : sx + (int)ox;
            if (sxi < 0 || sxi >= src.w) continue;
            uint32_t S = src.px[(size_t)syi * src.w + sxi];
            // From monochrome to colour, white becomes the destination's background colour and
            // black its text colour. In the other direction, pixels equal to the source's
            // background colour become white and all others black.
            if (src.mono && !dstMono) S = S ? dBk : dText;
            else if (!src.mono && dstMono) S = (S == srcBk) ? 0xFFFFFF : 0;
            uint32_t P = 0;
            if (usePat) {
                if (bp.p.pat) {
                    const Raster& pat = *bp.p.pat;
                    int px = ((dx - bp.p.orgX) % pat.w + pat.w) % pat.w,
                        py = ((dy - bp.p.orgY) % pat.h + pat.h) % pat.h;
                    P = pat.px[(size_t)py * pat.w + px];
                } else {
                    P = bp.p.color;
                }
            }
            row[dx] = rop == SRCCOPY ? S : Rop3(rop, P, S, row[dx]);
        }
    }
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop)
{
    Dc* dst = Dc_Get(hdst);
    if (!dst) return FALSE;
    // Decided before the source is looked up, so operations such as PATCOPY accept a null source
    // handle.
    if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
    Dc* src = Dc_Get(hsrc);
    Target st;
    if (!src || !Dc_Target(src, &st)) return FALSE;
    POINT s0 = Dc_MapPt(src, sx, sy), s1 = Dc_MapPt(src, sx + sw, sy + sh);
    if (Rec_Is(dst)) {
        // The destination stays in logical units for the recording, while the source rectangle is
        // already in pixels of its raster.
        Rec_StretchDib(dst, x, y, w, h, *st.r, s0.x, s0.y, s1.x - s0.x, s1.y - s0.y, rop);
        return TRUE;
    }
    POINT d0 = Dc_MapPt(dst, x, y), d1 = Dc_MapPt(dst, x + w, y + h);
    Raster copy;
    const Raster* from = st.r;
    Target dt;
    // Reading and writing the same raster could pick up pixels already overwritten, so a copy of
    // the whole raster serves as the source.
    if (Dc_Target(dst, &dt) && dt.r == st.r) {
        copy = *st.r;  // overlapping blit within one raster
        from = &copy;
    }
    Ras_Blit(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, *from, s0.x, s0.y, s1.x - s0.x, s1.y - s0.y, rop,
             Dc_Resolve(src, src->s.bk), Dc_Resolve(src, src->s.text));
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    Dc* d = Dc_Get(dst);
    Dc* s = Dc_Get(src);
    if (!d) return FALSE;
    if (!RopUsesSource(rop)) return PatBlt(dst, x, y, w, h, rop);
    if (!s) return FALSE;
    // The source extent in source logical units covers the same device size.
    double scx = Dc_ScaleX(d) / Dc_ScaleX(s), scy = Dc_ScaleY(d) / Dc_ScaleY(s);
    // If the destination has 2 device units per logical unit and the source has 1, a width of 10
    // needs 20 source units, and both sides cover 20 pixels.
    int sw = (int)std::lround(w * scx), sh = (int)std::lround(h * scy);
    if (Rec_Is(d)) {
        sw = w;
        sh = h;
    }
    return StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, rop);
}

void Dc_FillSolid(HDC hdc, int l, int t, int r, int b, COLORREF color)
{
    HBRUSH br = CreateSolidBrush(color);
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, br);
    // The brush belongs to this function, and FillRect has put back any earlier selection by now.
    DeleteObject(br);
}

void Dc_SolidLine(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    // The pen must be deselected before it is deleted, or the context would still refer to it. The
    // current position is not restored and stays at x1, y1.
    SelectObject(hdc, old);
    DeleteObject(pen);
}
