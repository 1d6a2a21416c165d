// Temporary marks in the views and the XOR overlay arrow.
#include "views/view_temp_draw.h"

#include <cstring>

#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_renderer.h"
#include "views/view_windows.h"

namespace {

// The single arrow shared by all views. Its base and vector are copies, because the arrow has to
// be drawn again later with exactly the same values: under XOR the second drawing restores the
// pixels of the first.
struct OverlayState {
    bool shown = false;
    bool relative = false;
    bool bothWays = false;
    double base[3] = {0, 0, 0};
    double vector[3] = {0, 0, 0};
};
OverlayState s_overlay;

uint16_t MarkWord(const ViewDrawState* ds) { return static_cast<uint16_t>(ds->view->item_color[VIEW_ITEM_SYMBOLS]); }
uint32_t MarkColor(const ViewDrawState* ds) { return Color_ToDevice(ds->deviceKind, ds->palette, MarkWord(ds)); }
// The style sits in bits 12 to 14 of the same word that gives the colour: 12293 >> 12 is 3, so
// style 3. The unsigned word keeps a sign bit from spreading in the shift.
int32_t MarkStyle(const ViewDrawState* ds) { return (MarkWord(ds) >> 12) & 7; }

// Runs fn for every open, non-minimised view window (only the active one with activeOnly).
template <typename Fn> void ForEachView(bool activeOnly, Fn fn)
{
    // Slot 0 holds the active view, so activeOnly simply limits the loop to one slot.
    const int32_t count = activeOnly ? (View_WindowCount() > 0 ? 1 : 0) : View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        HWND h = View_WindowOfSlot(slot);
        if (h == 0 || Win_IsIconic(h)) continue;
        ViewRecord record;
        ViewDrawState ds;
        // A negative result skips the window without View_EndDraw. The state and the record live
        // for one pass only, so fn must not keep the pointer.
        if (View_BeginDraw(h, &ds, &record, true) < 0) continue;
        // A return inside fn leaves only this view: View_EndDraw still runs and the loop goes on
        // to the next window.
        fn(&ds);
        View_EndDraw(h, &ds);
    }
}

void DrawOverlayInto(ViewDrawState* ds)
{
    const ViewRendererEntries& r = View_Renderer();
    if (r.vectorArrow == nullptr || ds->dc == 0) return;
    // XOR combines the pen with the pixels already there, so drawing the same arrow twice leaves
    // the picture as it was.
    const int old = SetROP2(ds->dc, R2_XORPEN);
    double end[3];
    r.vectorArrow(ds, s_overlay.base, s_overlay.vector, !s_overlay.relative, 100.0, MarkColor(ds), MarkStyle(ds), 1,
                  true, end);
    if (s_overlay.bothWays) {
        // The second arrow starts at the same base with the vector reversed: (0, 0, 2) becomes (0,
        // 0, -2).
        const double back[3] = {-s_overlay.vector[0], -s_overlay.vector[1], -s_overlay.vector[2]};
        r.vectorArrow(ds, s_overlay.base, back, !s_overlay.relative, 100.0, MarkColor(ds), MarkStyle(ds), 1, true, end);
    }
    // The pen cache must not keep a pen made for the XOR pass past the mode change.
    if (r.releaseCache != nullptr) r.releaseCache(ds);
    SetROP2(ds->dc, old);
}

}  // namespace

void View_TempDrawPoint(const double point[3])
{
    ForEachView(false, [&](ViewDrawState* ds) {
        double p[3];
        // A point that can't be projected in one view is left out there and still drawn in the
        // others.
        if (!View_ProjectEntity(ds, 0, 0, p, &point[0], &point[1], &point[2])) return;
        int32_t x, y;
        View_ModelToScreen(ds, p[0], p[1], &x, &y);
        if (View_Renderer().setPixel != nullptr) View_Renderer().setPixel(ds, x, y, MarkColor(ds));
    });
}

void View_TempDrawVector(const double base[3], const double direction[3], double length, bool relative, bool xorMode)
{
    // The direction is not normalised, so its own size counts too: direction (0, 0, 2) with length
    // 3 gives an arrow of length 6.
    const double v[3] = {direction[0] * length, direction[1] * length, direction[2] * length};
    ForEachView(false, [&](ViewDrawState* ds) {
        if (View_Renderer().vectorArrow == nullptr) return;
        // Nothing is remembered about this arrow. In XOR mode the caller removes it by repeating
        // the call with the same arguments.
        const int old = xorMode ? SetROP2(ds->dc, R2_XORPEN) : 0;
        double end[3];
        View_Renderer().vectorArrow(ds, base, v, !relative, 100.0, MarkColor(ds), MarkStyle(ds), 1, true, end);
        if (xorMode) {
            // As for the overlay, the cached pen is released before the old drawing mode returns.
            if (View_Renderer().releaseCache != nullptr) View_Renderer().releaseCache(ds);
            SetROP2(ds->dc, old);
        }
    });
}

void View_TempDrawLine(const double start[3], const double end[3])
{
    ForEachView(false, [&](ViewDrawState* ds) {
        double a[3], b[3];
        // Both ends must project, or the view gets no line at all.
        if (!View_ProjectEntity(ds, 0, 0, a, &start[0], &start[1], &start[2])) return;
        if (!View_ProjectEntity(ds, 0, 0, b, &end[0], &end[1], &end[2])) return;
        if (View_Renderer().line3D != nullptr)
            View_Renderer().line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], MarkColor(ds), MarkStyle(ds));
    });
}

void View_TempDrawPlane(const double origin[3], const double first[3], const double second[3])
{
    ForEachView(false, [&](ViewDrawState* ds) {
        // The points go to the renderer as given, without the projection that the line needs
        // first.
        if (View_Renderer().planeSymbol != nullptr)
            View_Renderer().planeSymbol(ds, origin, first, second, MarkColor(ds), MarkStyle(ds), false);
    });
}

void View_TempDrawClipShape(const double points[4][3], int32_t kind)
{
    // For kinds 2 to 4 the kind is also the number of corners, which the loop below relies on.
    if (kind == 1 || kind < 0 || kind > 4) return;
    ForEachView(true, [&](ViewDrawState* ds) {
        const ViewRendererEntries& r = View_Renderer();
        double p[4][3];
        // All four points are projected whatever the kind, so a caller with two or three corners
        // must still fill the rest with points that project.
        for (int32_t i = 0; i < 4; i++)
            if (!View_ProjectEntity(ds, 0, 0, p[i], &points[i][0], &points[i][1], &points[i][2])) return;
        const uint32_t color = MarkColor(ds);
        const int32_t style = MarkStyle(ds);
        if (kind == 0) {
            if (r.line == nullptr) return;
            // Points 0 and 2 are opposite corners. The sides are built in pixels and so stay
            // parallel to the window edges in a rotated view: (10, 20) and (50, 80) give corners
            // (10, 80) and (50, 20).
            int32_t x1, y1, x3, y3;
            View_ModelToScreen(ds, p[0][0], p[0][1], &x1, &y1);
            View_ModelToScreen(ds, p[2][0], p[2][1], &x3, &y3);
            r.line(ds, x1, y1, x1, y3, color, style);
            r.line(ds, x1, y3, x3, y3, color, style);
            r.line(ds, x3, y3, x3, y1, color, style);
            r.line(ds, x3, y1, x1, y1, color, style);
            return;
        }
        if (r.line3D == nullptr) return;
        const int32_t n = kind;
        // Two points make one segment; closing the shape would draw it again backwards. A triangle
        // gives 0-1, 1-2 and, through the modulo, 2-0.
        for (int32_t i = 0; i < (n == 2 ? 1 : n); i++) {
            const double* a = p[i];
            const double* b = p[(i + 1) % n];
            r.line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, style);
        }
    });
}

void View_SetXorOverlay(bool show, bool relative, bool bothWays, const double base[3], const double vector[3])
{
    // The old arrow is erased before any field changes, since erasing needs the values it was
    // drawn with. The flag is cleared only afterwards, because View_DrawXorOverlay does nothing
    // without it.
    if (s_overlay.shown) {
        View_DrawXorOverlay(nullptr);
        s_overlay.shown = false;
    }
    s_overlay.relative = relative;
    s_overlay.bothWays = bothWays;
    // When hiding, base and vector are not read.
    if (!show) return;
    std::memcpy(s_overlay.base, base, sizeof s_overlay.base);
    std::memcpy(s_overlay.vector, vector, sizeof s_overlay.vector);
    // Set before the call, which otherwise draws nothing.
    s_overlay.shown = true;
    View_DrawXorOverlay(nullptr);
}

void View_DrawXorOverlay(ViewDrawState* ds)
{
    if (!s_overlay.shown) return;
    if (ds != nullptr) {
        DrawOverlayInto(ds);
        return;
    }
    ForEachView(false, [&](ViewDrawState* each) { DrawOverlayInto(each); });
}

bool View_XorOverlayShown() { return s_overlay.shown; }
bool View_XorOverlayArrow(double base[3], double vector[3])
{
    if (!s_overlay.shown) return false;
    std::memcpy(base, s_overlay.base, sizeof s_overlay.base);
    std::memcpy(vector, s_overlay.vector, sizeof s_overlay.vector);
    return true;
}
// Only the state is forgotten; nothing is drawn, so pixels of a shown arrow stay until the next
// redraw.
void View_TempDrawReset() { s_overlay = OverlayState{}; }
