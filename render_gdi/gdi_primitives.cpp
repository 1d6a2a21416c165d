// Drawing primitives: clipping, the pen and brush cache, lines and polygons.
#include "render_gdi/gdi_primitives.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "views/view_gl_hooks.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Clips lines, polygons and points to the view and sends them to the device context with cached
// pens and brushes. The drawing calls for lines and polygons first leave when the view is drawn
// through GL, then clip or test visibility, then have Gdi_SelectPen and Gdi_SelectBrush put the
// right tools in the context. The cache in ViewDrawState is shared by all of them and stays valid
// while nobody else selects objects into that context; Gdi_ReleaseCache must run before the
// context goes away. These outcode bits follow the order of the axis and bound tables in both
// clippers, so they must change together.
enum : uint32_t { OUT_RIGHT = 1, OUT_LEFT = 2, OUT_BOTTOM = 4, OUT_TOP = 8, OUT_FAR = 16, OUT_NEAR = 32 };

uint32_t Outcode3(const ViewDrawState* ds, double u, double v, double w)
{
    uint32_t c = 0;
    if (u > ds->clipBox[1]) c |= OUT_RIGHT;
    if (u < ds->clipBox[0]) c |= OUT_LEFT;
    if (v > ds->clipBox[3]) c |= OUT_BOTTOM;
    if (v < ds->clipBox[2]) c |= OUT_TOP;
    if (w > ds->clipBox[5]) c |= OUT_FAR;
    if (w < ds->clipBox[4]) c |= OUT_NEAR;
    return c;
}

uint32_t Outcode2(const ViewDrawState* ds, int32_t x, int32_t y)
{
    uint32_t c = 0;
    if (x > ds->winRight) c |= OUT_RIGHT;
    if (x < ds->winLeft) c |= OUT_LEFT;
    if (y > ds->winBottom) c |= OUT_BOTTOM;
    if (y < ds->winTop) c |= OUT_TOP;
    return c;
}

// Window coordinates of a raster device stay in the 16-bit range whatever the caller computed.
int32_t Clamp16(double v)
{
    // A conversion from double to int32_t is undefined when the value does not fit, so NaN and
    // large values are caught before the cast.
    if (std::isnan(v)) return 0;
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int32_t>(v);
}

// Palette colours are resolved against the view's palette, so memory rasters and metafiles
// show the same colours as the screen.
COLORREF DeviceRef(const ViewDrawState* ds, uint32_t color)
{
    // The mask strips the top byte, which holds flags and not colour. Without a palette an indexed
    // colour passes through as its low 24 bits.
    if ((color & COLOR_INDEX_FLAG) != 0 && ds->palette != 0) return Color_ToRgb(ds->palette, color) & 0x00FFFFFFu;
    return color & 0x00FFFFFFu;
}

// Call this after another brush has been selected, because GDI objects must not be deleted while a
// context holds them. Stock brushes are left alone through fillOwned. brushValid is not touched,
// so the caller has to set or clear it.
void DeleteOwnedBrushes(ViewDrawState* ds, HGDIOBJ keepSelected)
{
    (void)keepSelected;
    if (ds->fillOwned && ds->fillBrush != 0) DeleteObject(ds->fillBrush);
    if (ds->overlayInUse && ds->overlayBrush != 0) DeleteObject(ds->overlayBrush);
    ds->fillBrush = 0;
    ds->overlayBrush = 0;
    ds->fillOwned = 0;
    ds->overlayInUse = 0;
}

}  // namespace

// Cuts the line at one bound per round until both ends are inside or both lie beyond the same
// bound. The work is done on copies, and the caller's values change only on success.
bool Gdi_ClipLine3D(const ViewDrawState* ds, double* u0, double* v0, double* w0, double* u1, double* v1, double* w1)
{
    double a[3] = {*u0, *v0, *w0}, b[3] = {*u1, *v1, *w1};
    // Comparisons with NaN are false, so a NaN end would get outcode 0 and pass as inside.
    if (std::isnan(a[0]) || std::isnan(a[1]) || std::isnan(a[2]) || std::isnan(b[0]) || std::isnan(b[1]) ||
        std::isnan(b[2]))
        return false;
    uint32_t ca = Outcode3(ds, a[0], a[1], a[2]), cb = Outcode3(ds, b[0], b[1], b[2]);
    bool swapped = false;
    // The limit on rounds ends the loop even if rounding keeps an end just outside.
    for (int32_t round = 0; round < 16; round++) {
        if ((ca & cb) != 0) return false;
        if (ca == 0 && cb == 0) {
            if (swapped) std::swap(a, b);
            *u0 = a[0], *v0 = a[1], *w0 = a[2], *u1 = b[0], *v1 = b[1], *w1 = b[2];
            return true;
        }
        // The step below moves a, so the outside end is put there; swapped remembers to restore
        // the caller's direction.
        if (ca == 0) {
            std::swap(a, b);
            std::swap(ca, cb);
            swapped = !swapped;
        }
        // Move the outside end onto the first bound it violates.
        static const int32_t kAxis[6] = {0, 0, 1, 1, 2, 2};
        static const int32_t kBound[6] = {1, 0, 3, 2, 5, 4};
        for (int32_t f = 0; f < 6; f++) {
            if ((ca & (1u << f)) == 0) continue;
            const int32_t k = kAxis[f];
            const double bound = ds->clipBox[kBound[f]];
            // The other end does not have this bit, or the line would have been rejected above, so
            // the divisor cannot be zero. For a bound of 10, a at 14 and b at 4, t is -4 / -10 =
            // 0.4.
            const double t = (bound - a[k]) / (b[k] - a[k]);
            for (int32_t j = 0; j < 3; j++)
                if (j != k) a[j] = a[j] + (b[j] - a[j]) * t;
            // Setting the bound exactly, without computing it, makes sure this outcode bit clears.
            a[k] = bound;
            break;
        }
        ca = Outcode3(ds, a[0], a[1], a[2]);
    }
    return false;
}

bool Gdi_ClipLine2D(const ViewDrawState* ds, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1)
{
    int32_t a[2] = {*x0, *y0}, b[2] = {*x1, *y1};
    uint32_t ca = Outcode2(ds, a[0], a[1]), cb = Outcode2(ds, b[0], b[1]);
    bool swapped = false;
    for (int32_t round = 0; round < 8; round++) {
        if ((ca & cb) != 0) return false;
        if (ca == 0 && cb == 0) {
            if (swapped) std::swap(a, b);
            *x0 = a[0], *y0 = a[1], *x1 = b[0], *y1 = b[1];
            return true;
        }
        if (ca == 0) {
            std::swap(a, b);
            std::swap(ca, cb);
            swapped = !swapped;
        }
        static const int32_t kAxis[4] = {0, 0, 1, 1};
        const int32_t bounds[4] = {ds->winRight, ds->winLeft, ds->winBottom, ds->winTop};
        for (int32_t f = 0; f < 4; f++) {
            if ((ca & (1u << f)) == 0) continue;
            const int32_t k = kAxis[f], o = 1 - k;
            // The product is formed in double, where it cannot overflow as it could in 32-bit
            // integers.
            const double moved = static_cast<double>(b[o] - a[o]) * (bounds[f] - a[k]) / (b[k] - a[k]);
            a[o] = Clamp16(a[o] + std::trunc(moved));
            a[k] = bounds[f];
            break;
        }
        ca = Outcode2(ds, a[0], a[1]);
    }
    return false;
}

bool Gdi_PointInWindow(const ViewDrawState* ds, int32_t x, int32_t y)
{
    return x >= ds->winLeft && x <= ds->winRight && y >= ds->winTop && y <= ds->winBottom;
}

bool Gdi_PointInViewBox(const ViewDrawState* ds, double u, double v, double w)
{
    // Points on a bound are inside, and a NaN coordinate fails the test.
    return u >= ds->clipBox[0] && u <= ds->clipBox[1] && v >= ds->clipBox[2] && v <= ds->clipBox[3] &&
           w >= ds->clipBox[4] && w <= ds->clipBox[5];
}

void Gdi_SelectPen(ViewDrawState* ds, uint32_t color, int32_t style)
{
    // Relies on the cached pen still being selected. Code that selects a pen into this context by
    // itself must clear penValid.
    if (ds->penValid && ds->penColor == color && ds->penStyle == style) return;
    HGDIOBJ pen;
    bool owned = true;
    if (style < 0 || style > 7) {
        pen = GetStockObject(NULL_PEN);
        owned = false;
    } else {
        int32_t width = style >= 5 ? style - 3 : 1;
        pen = CreatePen(style >= 5 ? PS_SOLID : style, style >= 5 ? width : 1, DeviceRef(ds, color));
        if (pen == 0) {
            pen = GetStockObject(NULL_PEN);
            owned = false;
        }
    }
    // The new pen is selected first, which frees the old one for deletion. Stock pens are marked
    // as not owned and are not deleted.
    SelectObject(ds->dc, pen);
    if (ds->penOwned && ds->pen != 0) DeleteObject(ds->pen);
    ds->pen = pen;
    ds->penOwned = owned ? 1 : 0;
    ds->penColor = color;
    ds->penStyle = style;
    ds->penValid = 1;
}

void Gdi_SelectBrush(ViewDrawState* ds, uint32_t color, int32_t fillType, bool* overlay, bool* pattern)
{
    *overlay = false;
    *pattern = false;
    if (ds->brushValid && ds->brushColor == color && ds->fillType == fillType) {
        // Drawing with an overlay leaves the overlay brush selected, so the fill brush has to be
        // put back for the next polygon. Without an overlay it is still in place.
        if (ds->overlayInUse) {
            SelectObject(ds->dc, ds->fillBrush);
            *overlay = true;
            *pattern = ds->patternOverlay != 0;
        }
        return;
    }
    HGDIOBJ fill = 0, over = 0;
    bool fillOwned = true, pat = false;
    if (fillType == 0) {
        fill = CreateSolidBrush(DeviceRef(ds, color));
    } else if (fillType >= 1 && fillType <= 6) {
        fill = CreateSolidBrush(RGB(0, 0, 0));
        // Hatch styles count from 0, so fill type 3 becomes hatch 2. The hatch is drawn as a
        // second polygon over the black fill.
        over = CreateHatchBrush(fillType - 1, DeviceRef(ds, color));
    } else if (fillType == 7) {
        fill = GetStockObject(NULL_BRUSH);
        fillOwned = false;
    } else if (fillType >= 8 && fillType <= 14) {
        HDC against = ds->deviceKind == 1 && ds->windowDc != 0 ? ds->windowDc : ds->dc;
        fill = Color_PatternBrush(against, ds->palette, 0x00FFFFFFu, fillType);
        over = Color_PatternBrush(against, ds->palette, color, fillType);
        pat = true;
        // The pattern needs both brushes. If one is missing, the other is deleted and a solid fill
        // takes over.
        if (fill == 0 || over == 0) {
            if (fill != 0) DeleteObject(fill);
            if (over != 0) DeleteObject(over);
            over = 0;
            pat = false;
            fill = CreateSolidBrush(DeviceRef(ds, color));
        }
    } else {
        // Fill type 15 has no hatch of its own: the black fill stays alone.
        fill = CreateSolidBrush(RGB(0, 0, 0));
    }
    if (fill == 0) {
        fill = GetStockObject(NULL_BRUSH);
        fillOwned = false;
    }
    // Selecting the new fill first releases whichever old brush was in the context, fill or
    // overlay, so that both can be deleted.
    SelectObject(ds->dc, fill);
    DeleteOwnedBrushes(ds, fill);
    ds->fillBrush = fill;
    ds->fillOwned = fillOwned ? 1 : 0;
    ds->overlayBrush = over;
    ds->overlayInUse = over != 0 ? 1 : 0;
    ds->patternOverlay = pat ? 1 : 0;
    ds->brushColor = color;
    ds->fillType = fillType;
    ds->brushValid = 1;
    *overlay = over != 0;
    *pattern = pat;
}

bool Gdi_DrawsThroughGl(const ViewDrawState* ds)
{
    // A paint of changes (a pick highlight, View Show, what a command changed) in the Draw Model
    // and Features styles is drawn here over the rendered picture.
    const bool changesHere = ds->view != nullptr && ds->changesOnly != 0 &&
                             (ds->view->display_style == VIEW_STYLE_DRAW_MODEL ||
                              ds->view->display_style == VIEW_STYLE_FEATURES);
    // When this is true the line and polygon calls here draw nothing. Printers keep drawing
    // through GDI whatever the render mode.
    return ds->view != nullptr && ds->view->render_mode != 0 && ds->deviceKind != COLOR_DEVICE_PRINTER &&
           View_GlDrawsViews() && !changesHere;
}

void Gdi_ReleaseCache(ViewDrawState* ds)
{
    if (ds->dc != 0) {
        // Stock objects take the place of the cached ones, so that the deletions below do not hit
        // a selected pen or brush.
        SelectObject(ds->dc, GetStockObject(BLACK_PEN));
        SelectObject(ds->dc, GetStockObject(BLACK_BRUSH));
    }
    if (ds->penOwned && ds->pen != 0) DeleteObject(ds->pen);
    ds->pen = 0;
    ds->penOwned = 0;
    ds->penValid = 0;
    DeleteOwnedBrushes(ds, 0);
    ds->brushValid = 0;
}

void Gdi_Line(ViewDrawState* ds, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color, int32_t style)
{
    if (Gdi_DrawsThroughGl(ds)) return;
    // Clipping comes before the pen, so a line outside the window does not disturb the cached pen.
    if (!Gdi_ClipLine2D(ds, &x0, &y0, &x1, &y1)) return;
    Gdi_SelectPen(ds, color, style);
    MoveToEx(ds->dc, x0, y0, nullptr);
    LineTo(ds->dc, x1, y1);
}

void Gdi_Line3D(ViewDrawState* ds, double u0, double v0, double w0, double u1, double v1, double w1, uint32_t color,
                int32_t style)
{
    if (Gdi_DrawsThroughGl(ds)) return;
    // Clipping in view coordinates comes first, so the screen conversion receives points within
    // the view box.
    if (!Gdi_ClipLine3D(ds, &u0, &v0, &w0, &u1, &v1, &w1)) return;
    int32_t x0, y0, x1, y1;
    View_ModelToScreen(ds, u0, v0, &x0, &y0);
    View_ModelToScreen(ds, u1, v1, &x1, &y1);
    Gdi_SelectPen(ds, color, style);
    MoveToEx(ds->dc, x0, y0, nullptr);
    LineTo(ds->dc, x1, y1);
}

void Gdi_Polyline(ViewDrawState* ds, const int32_t* points, int32_t count, uint32_t color, int32_t style)
{
    // Nothing is clipped here; the points go to the device context as they are, stored as x, y
    // pairs.
    if (Gdi_DrawsThroughGl(ds) || count < 2) return;
    Gdi_SelectPen(ds, color, style);
    MoveToEx(ds->dc, points[0], points[1], nullptr);
    for (int32_t i = 1; i < count; i++) LineTo(ds->dc, points[2 * i], points[2 * i + 1]);
}

void Gdi_SetPixel(ViewDrawState* ds, int32_t x, int32_t y, uint32_t color)
{
    // Unlike the line calls, this one neither tests for GL drawing nor clips, so the caller
    // decides whether the pixel belongs there.
    SetPixel(ds->dc, x, y, DeviceRef(ds, color));
}

bool Gdi_PolygonVisible(const ViewDrawState* ds, int32_t count, const int32_t* points)
{
    int32_t left = 0, right = 0, above = 0, below = 0;
    for (int32_t i = 0; i < count; i++) {
        const int32_t x = points[2 * i], y = points[2 * i + 1];
        // These are the limits to which window coordinates are clamped. A point there may have
        // lost its true place, so the polygon is dropped.
        if (x == 32767 || x == -32768 || y == 32767 || y == -32768) return false;
        if (x < ds->winLeft) left++;
        if (x > ds->winRight) right++;
        if (y < ds->winTop) above++;
        if (y > ds->winBottom) below++;
    }
    // Rejected when all points lie beyond the same side. A polygon passing diagonally outside a
    // corner still counts as visible, and an empty one does not, because 0 equals count.
    return !(left == count || right == count || above == count || below == count);
}

void Gdi_Polygon(ViewDrawState* ds, int32_t count, const int32_t* points, uint32_t edgeColor, int32_t edgeStyle,
                 uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill, bool noCheck)
{
    if (count < 2) return;
    if (!noCheck && !Gdi_PolygonVisible(ds, count, points)) return;
    if (Gdi_DrawsThroughGl(ds)) return;
    std::vector<POINT> pts(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) pts[static_cast<size_t>(i)] = POINT{points[2 * i], points[2 * i + 1]};
    if (fill) {
        // Without an edge the pen style is GDI_STYLE_NONE, since Polygon would otherwise outline
        // the shape with whatever pen is selected.
        Gdi_SelectPen(ds, drawEdge ? edgeColor : fillColor, drawEdge ? edgeStyle : GDI_STYLE_NONE);
        bool overlay = false, pattern = false;
        Gdi_SelectBrush(ds, fillColor, fillType, &overlay, &pattern);
        // Pattern fills take two passes. Where the first brush is white, the mask clears the
        // picture to black and the merge then adds the colour; where both brushes are black, both
        // passes leave the picture showing through.
        const int oldRop = pattern ? SetROP2(ds->dc, R2_MASKNOTPEN) : 0;
        Polygon(ds->dc, pts.data(), count);
        if (overlay) {
            SelectObject(ds->dc, ds->overlayBrush);
            if (pattern) SetROP2(ds->dc, R2_MERGEPEN);
            Polygon(ds->dc, pts.data(), count);
            // A pattern comes with an overlay in every case, so the old drawing mode is restored
            // whenever it was changed.
            if (pattern) SetROP2(ds->dc, oldRop);
        }
    } else if (drawEdge) {
        Gdi_SelectPen(ds, edgeColor, edgeStyle);
        bool overlay = false, pattern = false;
        // Polygon fills as well as outlines, so the hollow brush keeps the picture inside the
        // edge.
        Gdi_SelectBrush(ds, fillColor, GDI_FILL_HOLLOW, &overlay, &pattern);
        Polygon(ds->dc, pts.data(), count);
    }
}

void Gdi_Polygon3D(ViewDrawState* ds, int32_t count, const double* points, uint32_t edgeColor, int32_t edgeStyle,
                   uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill)
{
    if (count < 1 || Gdi_DrawsThroughGl(ds)) return;
    // Points come as u, v, w triples; w is not used, since the window position depends on u and v
    // alone.
    std::vector<int32_t> xy(static_cast<size_t>(2 * count) + 16);
    for (int32_t i = 0; i < count; i++)
        View_ModelToScreen(ds, points[3 * i], points[3 * i + 1], &xy[static_cast<size_t>(2 * i)],
                           &xy[static_cast<size_t>(2 * i + 1)]);
    Gdi_Polygon(ds, count, xy.data(), edgeColor, edgeStyle, fillColor, fillType, drawEdge, fill, false);
}
