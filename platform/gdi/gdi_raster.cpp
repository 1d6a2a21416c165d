// The raster painter: mixes, spans, brushes as paints, thin styled lines that leave out their
// last pixel, wide lines as one span set, and scan-converted polygons (alternate and winding).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_internal.h"

// Combines pen value p with destination d, bit by bit. Unlisted codes act as a plain copy.
uint32_t Ras_Rop(int rop, uint32_t p, uint32_t d)
{
    uint32_t r;
    switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(d | p); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ p; break;
    case R2_NOTMASKPEN: r = ~(d & p); break;
    case R2_MASKPEN: r = d & p; break;
    case R2_NOTXORPEN: r = ~(d ^ p); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_MERGEPEN: r = d | p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;  // R2_COPYPEN
    }
    // The inversions set the unused top byte, so it is cleared to keep pixels at 24 bits: R2_NOT
    // turns 0x0000FF into 0xFFFF00.
    return r & 0xFFFFFF;
}

// The % operator keeps the sign of a, which would index before a pattern left of or above its
// origin. Mod(-3, 8) is 5; m must be positive.
static inline int Mod(int a, int m)
{
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Paints pixels x0 up to but not including x1. Every painter here ends in this function, so the
// clip box is enforced in one place; the box itself must lie inside the raster, because nothing
// else is checked.
void Ras_Span(const Target& t, int y, int x0, int x1, const Paint& p)
{
    if (y < t.cy0 || y >= t.cy1) return;
    if (x0 < t.cx0) x0 = t.cx0;
    if (x1 > t.cx1) x1 = t.cx1;
    if (x0 >= x1) return;
    uint32_t* row = t.r->px.data() + (size_t)y * t.r->w;
    if (p.pat) {
        const Raster& pat = *p.pat;
        // The pattern is anchored at the brush origin, not at the span, so neighbouring spans and
        // shapes join without a seam.
        int py = Mod(y - p.orgY, pat.h);
        const uint32_t* prow = pat.px.data() + (size_t)py * pat.w;
        for (int x = x0; x < x1; x++) {
            int px = Mod(x - p.orgX, pat.w);
            // The mask is a fixed 8 by 8 grid, so it belongs with hatch patterns of that size. A
            // zero leaves the destination pixel alone.
            if (p.mask && !p.mask[(py & 7) * 8 + (px & 7)]) continue;
            row[x] = Ras_Rop(p.rop, prow[px], row[x]);
        }
        return;
    }
    uint32_t c = p.color & 0xFFFFFF;
    // The solid case picks the mix once per span, with short loops for the commonest ones. XOR
    // needs no mask since both values are already 24 bits wide.
    switch (p.rop) {
    case R2_COPYPEN: std::fill(row + x0, row + x1, c); break;
    case R2_XORPEN:
        for (int x = x0; x < x1; x++) row[x] ^= c;
        break;
    case R2_NOP: break;
    default:
        for (int x = x0; x < x1; x++) row[x] = Ras_Rop(p.rop, c, row[x]);
    }
}

void Ras_Pixel(const Target& t, int x, int y, const Paint& p) { Ras_Span(t, y, x, x + 1, p); }

// rows[i] holds the spans of row y0 + i, and the list grows at either end. With one row at y0 =
// 10, adding row 8 inserts two rows in front and moves y0 to 8.
void SpanSet::Add(int y, int x0, int x1)
{
    if (x0 >= x1) return;
    if (rows.empty()) {
        y0 = y;
        rows.resize(1);
    } else if (y < y0) {
        rows.insert(rows.begin(), (size_t)(y0 - y), {});
        y0 = y;
    } else if (y >= y0 + (int)rows.size()) {
        rows.resize((size_t)(y - y0 + 1));
    }
    rows[(size_t)(y - y0)].push_back({x0, x1});
}

// Merges the spans of each row before painting, so a pixel covered several times is painted once.
// With R2_XORPEN a second pass would undo the first.
void SpanSet::Paint(const Target& t, const ::Paint& p)
{
    for (size_t i = 0; i < rows.size(); i++) {
        auto& r = rows[i];
        if (r.empty()) continue;
        std::sort(r.begin(), r.end());
        int a = r[0].first, b = r[0].second;
        for (size_t k = 1; k < r.size(); k++) {
            // Spans that merely touch are merged too: (2, 5) and (5, 9) become (2, 9). Taking the
            // maximum handles a span lying inside the current one.
            if (r[k].first <= b) {
                b = std::max(b, r[k].second);
            } else {
                Ras_Span(t, y0 + (int)i, a, b, p);
                a = r[k].first;
                b = r[k].second;
            }
        }
        Ras_Span(t, y0 + (int)i, a, b, p);
    }
}

// --- brushes ------------------------------------------------------------------------------------

static bool HatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    }
    return false;
}

// Turns a brush into a Paint, or returns false when there is nothing to paint with. Patterns and
// masks point into bp's own storage, so bp must outlive each use of its p and must not be copied
// in between.
bool Dc_BrushPaint(const Dc* dc, HBRUSH brush, BrushPaint* bp)
{
    GdiObj* b = Obj_Get(brush, OBJ_BRUSH);
    if (!b || b->brush.lbStyle == BS_NULL) return false;
    Paint& p = bp->p;
    // Resetting first keeps a pattern or mask from an earlier use of bp out of this one.
    p = Paint();
    p.rop = dc->s.rop2;
    p.orgX = dc->s.brushOrg.x;
    p.orgY = dc->s.brushOrg.y;
    if (b->brush.lbStyle == BS_SOLID) {
        p.color = Dc_Resolve(dc, b->brush.lbColor);
        return true;
    }
    uint32_t bk = Dc_Resolve(dc, dc->s.bk);
    if (b->brush.lbStyle == BS_HATCHED) {
        uint32_t c = Dc_Resolve(dc, b->brush.lbColor);
        bp->patStore.Resize(8, 8, bk);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                bool on = HatchBit((int)b->brush.lbHatch, x, y);
                bp->maskStore[y * 8 + x] = on ? 1 : 0;
                if (on) bp->patStore.px[(size_t)y * 8 + x] = c;
            }
        p.pat = &bp->patStore;
        // The tile already has the background colour in its gaps, which serves opaque mode. In
        // transparent mode the mask skips those gaps.
        if (dc->s.bkMode == TRANSPARENT) p.mask = bp->maskStore;
        return true;
    }
    if (b->pattern) {
        bp->patStore = *b->pattern;
        if (bp->patStore.mono) {
            uint32_t fg = Dc_Resolve(dc, dc->s.text);
            // A monochrome pattern takes its colours from the context at the time of painting: set
            // pixels become the background colour, clear ones the text colour.
            for (auto& v : bp->patStore.px) v = v ? bk : fg;
            bp->patStore.mono = false;
        }
        p.pat = &bp->patStore;
        return true;
    }
    return false;
}

bool Dc_HasPen(const Dc* dc)
{
    // A handle that no longer resolves counts as no pen, just like the null pen.
    GdiObj* pen = Obj_Get(dc->s.pen, OBJ_PEN);
    return pen && pen->pen.lopnStyle != PS_NULL;
}

// --- lines --------------------------------------------------------------------------------------

namespace {

// One period of a dash pattern, one entry per pixel. A len of 0 means a solid line and must be
// tested before taking a remainder by it.
struct Style {
    uint8_t on[32];
    int len = 0;
};

// The runs alternate between drawn and gap, beginning with drawn. PS_DASH gives a period of 24
// with entries 0 to 17 on and 18 to 23 off; the longest periods here are 24, within the 32
// available.
void MakeStyle(int style, Style* s)
{
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6}, dashdotdot[] = {9, 3, 3, 3, 3, 3};
    const int* runs = nullptr;
    int n = 0;
    switch (style) {
    case PS_DASH:
        runs = dash;
        n = 2;
        break;
    case PS_DOT:
        runs = dot;
        n = 2;
        break;
    case PS_DASHDOT:
        runs = dashdot;
        n = 4;
        break;
    case PS_DASHDOTDOT:
        runs = dashdotdot;
        n = 6;
        break;
    default: s->len = 0; return;
    }
    s->len = 0;
    for (int i = 0; i < n; i++)
        for (int k = 0; k < runs[i] && s->len < 32; k++) s->on[s->len++] = (i % 2 == 0) ? 1 : 0;
}

// Cuts a segment to a box with doubles; used only when coordinates are too large for the exact
// integer stepping.
bool PreClip(double& x0, double& y0, double& x1, double& y1, double bx0, double by0, double bx1, double by1)
{
    // t0 and t1 are the fractions of the segment that remain. For x from 0 to 100 and a box from
    // 20 to 60 they become 0.2 and 0.6, which gives the ends 20 and 60.
    double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            // The segment runs parallel to this side, so it is either wholly outside it or not
            // limited by it.
            if (q[i] < 0) return false;
        } else {
            double r = q[i] / p[i];
            // A negative p means the segment enters across this side and can only raise t0; a
            // positive one means it leaves and can only lower t1. Once they cross, nothing is
            // left.
            if (p[i] < 0) {
                if (r > t1) return false;
                if (r > t0) t0 = r;
            } else {
                if (r < t0) return false;
                if (r < t1) t1 = r;
            }
        }
    }
    // All four ends are computed before any is stored, because each depends on the original start
    // point.
    double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

// Calls plot(x, y, i) for the pixels of the line from (x0, y0) toward (x1, y1), i counting from
// the first pixel; with `last` the end pixel is included. Only pixels inside [bx0, bx1) x
// [by0, by1) are visited.
template <typename F>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool last, int bx0, int by0, int bx1, int by1, F plot)
{
    // Below this bound the products further down fit in 64 bits; with full 32-bit coordinates they
    // might not.
    const int64_t kBig = 1 << 24;
    if (std::llabs(x0) > kBig || std::llabs(y0) > kBig || std::llabs(x1) > kBig || std::llabs(y1) > kBig) {
        double a = (double)x0, b = (double)y0, c = (double)x1, d = (double)y1;
        // The box is widened by 4 so that a cut end, once rounded, still lies outside the visible
        // pixels.
        if (!PreClip(a, b, c, d, bx0 - 4.0, by0 - 4.0, bx1 + 4.0, by1 + 4.0)) return;
        x0 = std::llround(a);
        y0 = std::llround(b);
        x1 = std::llround(c);
        y1 = std::llround(d);
    }
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int64_t n = std::max(adx, ady);
    if (n == 0) {
        if (last && x0 >= bx0 && x0 < bx1 && y0 >= by0 && y0 < by1) plot((int)x0, (int)y0, 0);
        return;
    }
    // The walk takes one step per pixel along the longer axis, M, and moves along the shorter one,
    // m, when the rounding calls for it. The same code then serves steep and flat lines.
    bool xm = adx >= ady;
    int64_t M0 = xm ? x0 : y0, m0 = xm ? y0 : x0;
    int64_t aM = xm ? adx : ady, am = xm ? ady : adx;
    int sM = ((xm ? dx : dy) > 0) ? 1 : -1, sm = ((xm ? dy : dx) >= 0) ? 1 : -1;
    int64_t Mlo = xm ? bx0 : by0, Mhi = xm ? bx1 : by1, mlo = xm ? by0 : bx0, mhi = xm ? by1 : bx1;
    int64_t count = last ? n + 1 : n;
    // Steps outside the box are skipped by arithmetic instead of being walked. Going left from 10
    // in a box from 0 to 8, i runs from 3, at pixel 7, to 10, at pixel 0.
    int64_t i0 = 0, i1 = count;
    if (sM > 0) {
        i0 = std::max(i0, Mlo - M0);
        i1 = std::min(i1, Mhi - M0);
    } else {
        i0 = std::max(i0, M0 - Mhi + 1);
        i1 = std::min(i1, M0 - Mlo + 1);
    }
    if (am == 0) {
        if (m0 < mlo || m0 >= mhi) return;
    } else {
        int64_t klo = sm > 0 ? mlo - m0 : m0 - mhi + 1, khi = sm > 0 ? mhi - m0 : m0 - mlo + 1;
        // This estimate from the shorter axis is rough, so two steps are added on each side and
        // the loop still tests m exactly.
        i0 = std::max(i0, klo * aM / am - 2);
        i1 = std::min(i1, khi * aM / am + 2);
    }
    if (i0 >= i1) return;
    // Computes the offset at step i0 directly, with halves rounded toward the start, so a clipped
    // line hits the same pixels as the whole one. From (0, 0) to (4, 2) the pixels are (0, 0), (1,
    // 0), (2, 1) and (3, 1).
    int64_t N = 2 * i0 * am + aM - 1, twoM = 2 * aM;
    int64_t k = N / twoM, r = N % twoM;
    for (int64_t i = i0; i < i1; i++) {
        int64_t M = M0 + sM * i, m = m0 + sm * k;
        if (m >= mlo && m < mhi) {
            if (xm) plot((int)M, (int)m, i);
            else plot((int)m, (int)M, i);
        }
        r += 2 * am;
        // One subtraction is enough, since am is never greater than aM.
        if (r >= twoM) {
            r -= twoM;
            k++;
        }
    }
}

// Rows [y0, y1) of a wide stroke, limited to the clip box.
void RowRange(const Target& t, double lo, double hi, int* y0, int* y1)
{
    *y0 = (int)std::max<double>(t.cy0, std::ceil(lo));
    *y1 = (int)std::min<double>(t.cy1, std::ceil(hi));
}

// A round dot of radius r about a pixel centre: the pixels whose centres lie in it.
void AddDisk(SpanSet& ss, const Target& t, double cx, double cy, double r)
{
    int y0, y1;
    // Rounding both limits up keeps rows whose centre is in the half-open range. A centre of 10
    // with radius 1.5 gives rows 9, 10 and 11.
    RowRange(t, cy - r, cy + r, &y0, &y1);
    for (int y = y0; y < y1; y++) {
        double dy = y - cy, h = std::sqrt(std::max(0.0, r * r - dy * dy));
        // Limiting to one pixel beyond the clip box keeps the values within int for the conversion
        // below; Ras_Span does the exact clipping.
        double a = std::max(cx - h, (double)t.cx0 - 1), b = std::min(cx + h, (double)t.cx1 + 1);
        if (a < b) ss.Add(y, (int)std::ceil(a), (int)std::ceil(b));
    }
}

// The band of width 2r along a segment: a convex quadrilateral, row by row.
void AddBand(SpanSet& ss, const Target& t, double ax, double ay, double bx, double by, double r)
{
    double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment has no direction to build a normal from. Ras_Stroke's dot at the point
    // covers it.
    if (len == 0) return;
    // The normal has length r, so adding and subtracting it at both ends gives the corners in
    // order around the band.
    double nx = -dy / len * r, ny = dx / len * r;
    double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx}, qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
    double lo = std::min({qy[0], qy[1], qy[2], qy[3]}), hi = std::max({qy[0], qy[1], qy[2], qy[3]});
    int y0, y1;
    RowRange(t, lo, hi, &y0, &y1);
    for (int y = y0; y < y1; y++) {
        double xmin = 1e300, xmax = -1e300;
        for (int i = 0; i < 4; i++) {
            double x0 = qx[i], y0e = qy[i], x1 = qx[(i + 1) % 4], y1e = qy[(i + 1) % 4];
            // The half-open test counts a corner shared by two edges once, and a horizontal edge
            // fails both halves, so the division below never has a zero divisor.
            if ((y0e <= y && y < y1e) || (y1e <= y && y < y0e)) {
                double x = x0 + (y - y0e) * (x1 - x0) / (y1e - y0e);
                xmin = std::min(xmin, x);
                xmax = std::max(xmax, x);
            }
        }
        if (xmin > xmax) continue;
        double a = std::max(xmin, (double)t.cx0 - 1), b = std::min(xmax, (double)t.cx1 + 1);
        if (a < b) ss.Add(y, (int)std::ceil(a), (int)std::ceil(b));
    }
}

}  // namespace

// Draws the polyline with the context's pen, adding the segment back to the first point when
// closed is set. An open single point has no segments: a thin pen draws nothing there, a wide one
// a dot.
void Ras_Stroke(const Dc* dc, const Target& t, const POINT* pts, int n, bool closed)
{
    GdiObj* pen = Obj_Get(dc->s.pen, OBJ_PEN);
    if (!pen || pen->pen.lopnStyle == PS_NULL || n < 1) return;
    Paint fg;
    fg.rop = dc->s.rop2;
    fg.color = Dc_Resolve(dc, pen->pen.lopnColor);
    int w = 1;
    // Widths 0 and 1 stay at one pixel whatever the scale. Wider pens are scaled but never fall
    // below 1: a width of 3 at scale 0.1 rounds to 0 and becomes 1.
    if (pen->pen.lopnWidth.x > 1) w = std::max(1, (int)std::lround(pen->pen.lopnWidth.x * Dc_ScaleX(dc)));
    int segs = closed ? n : n - 1;
    // Only one-pixel lines are dashed; wider pens are drawn solid.
    if (w == 1) {
        Style st;
        MakeStyle((int)pen->pen.lopnStyle, &st);
        Paint gap = fg;
        gap.color = Dc_Resolve(dc, dc->s.bk);
        bool opaqueGaps = dc->s.bkMode == OPAQUE;
        // Carries the dash position from one segment to the next, so the pattern runs on around
        // corners.
        int64_t styleAt = 0;
        for (int i = 0; i < segs; i++) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % n];
            int64_t start = styleAt;
            if (st.len == 0) {
                // Leaving out the last pixel means the next segment paints the shared corner once,
                // which matters for XOR. The final point of an open line stays unpainted.
                WalkLine(a.x, a.y, b.x, b.y, false, t.cx0, t.cy0, t.cx1, t.cy1,
                         [&](int x, int y, int64_t) { Ras_Pixel(t, x, y, fg); });
            } else {
                WalkLine(a.x, a.y, b.x, b.y, false, t.cx0, t.cy0, t.cx1, t.cy1, [&](int x, int y, int64_t k) {
                    if (st.on[(size_t)((start + k) % st.len)]) Ras_Pixel(t, x, y, fg);
                    else if (opaqueGaps) Ras_Pixel(t, x, y, gap);
                });
            }
            // Advances by the full pixel count of the segment, even where it was clipped. After 20
            // pixels of PS_DASH the next segment starts at entry 20, inside the gap.
            styleAt += std::max(std::llabs((int64_t)b.x - a.x), std::llabs((int64_t)b.y - a.y));
        }
        return;
    }
    // Wide pens: bands along the segments and round dots at every point (caps and joins), as one
    // set of spans.
    SpanSet ss;
    double r = std::min(w, 1 << 20) / 2.0;
    for (int i = 0; i < n; i++) AddDisk(ss, t, pts[i].x, pts[i].y, r);
    for (int i = 0; i < segs; i++) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % n];
        AddBand(ss, t, a.x, a.y, b.x, b.y, r);
    }
    ss.Paint(t, fg);
}

// --- polygons -----------------------------------------------------------------------------------

namespace {
// A polygon side turned so that (x0, y0) is its upper end. dir remembers the original direction, 1
// for downward and -1 for upward, for the winding count.
struct Edge {
    double x0, y0, x1, y1;
    int ylo, yhi;  // rows ylo .. yhi-1 cross it
    int dir;
};
}  // namespace

// Sweeps down the rows, keeping the sides that cross the current one and painting between their
// crossings. All polygons share one edge list, so an inner outline can cut a hole in an outer one.
void Ras_FillPolys(const Target& t, const POINT* pts, const int* counts, int polys, int fillMode, const Paint& p)
{
    std::vector<Edge> edges;
    int base = 0;
    for (int k = 0; k < polys; k++) {
        int n = counts[k];
        for (int i = 0; i < n; i++) {
            const POINT& a = pts[base + i];
            const POINT& b = pts[base + (i + 1) % n];
            // A horizontal side crosses no row, and keeping it would divide by zero when its
            // crossing is computed.
            if (a.y == b.y) continue;
            Edge e;
            e.dir = a.y < b.y ? 1 : -1;
            if (a.y < b.y) {
                e.x0 = a.x;
                e.y0 = a.y;
                e.x1 = b.x;
                e.y1 = b.y;
            } else {
                e.x0 = b.x;
                e.y0 = b.y;
                e.x1 = a.x;
                e.y1 = a.y;
            }
            double lo = std::max(e.y0, (double)t.cy0), hi = std::min(e.y1, (double)t.cy1);
            // Rows run from the upper end up to but not including the lower one, so a vertex
            // between two sides is not counted twice. A rectangle from (0, 0) to (4, 3) fills rows
            // 0 to 2 and pixels 0 to 3.
            e.ylo = (int)std::ceil(lo);
            e.yhi = (int)std::ceil(hi);
            if (e.ylo < e.yhi) edges.push_back(e);
        }
        base += n;
    }
    if (edges.empty()) return;
    // Ordered by first row, the edges can be taken up with a single index that only moves forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
    int y = edges[0].ylo, yEnd = 0;
    for (const Edge& e : edges) yEnd = std::max(yEnd, e.yhi);
    std::vector<int> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    for (; y < yEnd; y++) {
        while (next < edges.size() && edges[next].ylo <= y) active.push_back((int)next++);
        active.erase(std::remove_if(active.begin(), active.end(), [&](int i) { return edges[(size_t)i].yhi <= y; }),
                     active.end());
        if (active.empty()) {
            // Jumps over an empty stretch between shapes. The loop adds one afterwards, so a next
            // edge at row 50 needs y set to 49.
            if (next < edges.size()) y = edges[next].ylo - 1;
            continue;
        }
        xs.clear();
        for (int i : active) {
            const Edge& e = edges[(size_t)i];
            // The crossing is computed from the uncut ends, so clipping the rows does not shift
            // the side.
            xs.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        }
        std::sort(xs.begin(), xs.end());
        if (fillMode == WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); i++) {
                wind += xs[i].second;
                // Any nonzero count is inside. For two nested outlines running the same way the
                // counts are 1, 2, 1, so the inner one is filled as well. Adjacent spans share a
                // rounded border and do not overlap.
                if (wind != 0) {
                    double a = std::max(xs[i].first, (double)t.cx0 - 1),
                           b = std::min(xs[i + 1].first, (double)t.cx1 + 1);
                    if (a < b) Ras_Span(t, y, (int)std::ceil(a), (int)std::ceil(b), p);
                }
            }
        } else {
            // Alternate mode pairs the crossings, so the same nested outlines leave the inner one
            // empty.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                double a = std::max(xs[i].first, (double)t.cx0 - 1), b = std::min(xs[i + 1].first, (double)t.cx1 + 1);
                if (a < b) Ras_Span(t, y, (int)std::ceil(a), (int)std::ceil(b), p);
            }
        }
    }
}
