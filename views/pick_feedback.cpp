// Cursor tracking, the exclusive-or shapes and the region points.
#include "views/pick_feedback.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/records/curve_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "input/definition_common.h"
#include "views/workplane.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_renderer.h"
#include "views/view_windows.h"

namespace {

// One state serves tracking, drawing and regions. A shape is erased by drawing it a second time
// from the code, window and mouse position kept here, plus the anchors and region points as they
// are at that moment. Code that changes those points while a shape is shown has to erase it first,
// or the second drawing misses the first and leaves lines behind.
RubberBandState s_rb{};

constexpr COLORREF WHITE = 0x00FFFFFF;

// The cast through int16_t keeps the sign, which matters when the mouse is captured and moves left
// of or above the window: a low word of 0xFFF6 gives -10, not 65526.
int16_t LowSigned(LPARAM l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
int16_t HighSigned(LPARAM l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

// Percent, group limit and view of a pixel in a begun drawing.
void FillWindowFields(const ViewDrawState* ds, PickCursor* c)
{
    // Both edges count as part of the window, hence the +1. With winLeft 0 and winRight 199 the
    // width is 200, so pixel 50 lies at 25 percent and the last pixel at 99.5. An empty window
    // gives 0 percent instead of a division by zero.
    const double w = ds->winRight - ds->winLeft + 1;
    const double h = ds->winBottom - ds->winTop + 1;
    c->percentX = w > 0 ? (c->px - ds->winLeft) / w * 100.0 : 0.0;
    c->percentY = h > 0 ? (c->py - ds->winTop) / h * 100.0 : 0.0;
    c->groupLimit = (ds->groupShown && ds->view != nullptr) ? ds->view->group : 0;
    c->viewId = ds->viewId;
}

// A pixel of an anchor, from its percent position in this window.
void AnchorPixel(HWND view, const PickCursor& a, int32_t* x, int32_t* y)
{
    // Going through percent instead of the stored pixel lets an anchor taken in one window be
    // drawn at the matching place in another, or in the same one after a resize.
    View_PercentToClient(view, a.percentX, a.percentY, x, y);
}

// Scope guard for one exclusive-or drawing: Begin selects the pen, hollow brush and raster mode,
// and the destructor puts the old ones back. Keep it alive until the last GDI call, and draw only
// when Begin returned true.
struct XorPen {
    HWND window = 0;
    HDC dc = 0;
    HGDIOBJ oldPen = 0, oldBrush = 0;
    HPEN pen = 0;
    int oldRop = 0;
    bool Begin(HWND view, int style)
    {
        dc = View_WindowDC(view);
        if (dc == 0) return false;
        window = view;
        // A negative style means the stock white pen. The member pen then stays 0, so the
        // destructor has nothing to delete.
        pen = style < 0 ? 0 : CreatePen(style, 1, WHITE);
        if (style >= 0 && pen == 0) return false;
        oldPen = SelectObject(dc, pen != 0 ? static_cast<HGDIOBJ>(pen) : GetStockObject(WHITE_PEN));
        // The hollow brush leaves the inside of rectangles and ellipses untouched; only the
        // outline is combined with the picture.
        oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        // White in exclusive-or mode inverts the pixels below, so black turns white and a second
        // identical drawing turns it black again. No copy of the background is needed.
        oldRop = SetROP2(dc, R2_XORPEN);
        return true;
    }
    ~XorPen()
    {
        if (dc == 0) return;
        Win_MarkPainted(window);  // the display shows the band at the loop's next wait
        SetROP2(dc, oldRop);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        // The pen may be deleted only now, after the old one has been selected back into the
        // device context.
        if (pen != 0) DeleteObject(pen);
    }
};

void Normalise(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, so coinciding points give a zero direction and not a
    // division by zero.
    if (l > 0) {
        v[0] /= l;
        v[1] /= l;
        v[2] /= l;
    }
}

// The result must not share storage with either input, because out is written while a and b are
// still being read.
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Model shapes (10-15) and plane shapes (20-23) at the cursor's unsnapped model point.
bool DrawModelShape(int32_t code, HWND view, int32_t px, int32_t py)
{
    ViewDrawState ds;
    ViewRecord rec;
    if (View_BeginDraw(view, &ds, &rec, true) < 0) return false;
    bool drawn = true;
    double p[3];
    int32_t picked = -1;
    View_ScreenToModel3D(&ds, false, px, py, 0, &p[0], &p[1], &p[2], &picked);
    const int old = ds.dc != 0 ? SetROP2(ds.dc, R2_XORPEN) : 0;
    // Read as a three-element array, so x, y and z must stay adjacent doubles, in that order, in
    // PickCursor.
    const double* a0 = &s_rb.anchors[0].x;
    const double* a1 = &s_rb.anchors[1].x;
    // Shapes 13 and 14 take the arrow length from the x of the third anchor, which is a plain
    // number there and not a position.
    const double a2x = s_rb.anchors[2].x;
    // The sign of the code carries an option and its absolute value picks the shape: -12 draws
    // shape 12 with absolute false.
    const bool absolute = code > 0;
    const int32_t c = std::abs(code);
    double d0[3], d1[3];
    for (int i = 0; i < 3; i++) {
        d0[i] = p[i] - a0[i];
        d1[i] = a1[i] - a0[i];
    }
    // The renderer's arrow and plane symbols (installed with it at start-up).
    const ViewRendererEntries& r = View_Renderer();
    auto arrow = [&](const double base[3], const double dir[3], bool guide) {
        if (r.vectorArrow == nullptr) return;
        r.vectorArrow(&ds, base, dir, guide ? true : absolute, 100.0, WHITE, guide ? PS_DOT : PS_SOLID, guide ? 0 : 1,
                      true, nullptr);
    };
    auto plane = [&](const double at[3], const double n[3], const double axis[3]) {
        if (r.planeSymbol != nullptr) r.planeSymbol(&ds, at, n, axis, WHITE, PS_SOLID, true);
    };
    const double zero[3] = {0, 0, 0};
    switch (c) {
    case 10: arrow(a0, d0, false); break;
    case 11: {
        double u[3] = {d1[0], d1[1], d1[2]};
        const int32_t csys = Def_ActiveCsys();
        // The vector from anchor 0 to anchor 1 is turned into components of the active system at
        // anchor 0, then back to global at the cursor. In a system whose axes change with
        // position, the copy therefore turns as the cursor moves; case 12 moves it without
        // turning.
        Csys_VectorFromGlobal(csys, a0, u);
        Csys_VectorToGlobal(csys, p, u);
        arrow(p, u, false);
        break;
    }
    case 12: arrow(p, d1, false); break;
    case 13:
    case 14: {
        arrow(a0, d1, true);
        arrow(a0, d0, true);
        double s[3];
        if (c == 13) {
            double u[3] = {d1[0], d1[1], d1[2]}, w[3] = {d0[0], d0[1], d0[2]};
            Normalise(u);
            Normalise(w);
            // Adding unit vectors gives the bisector whatever the two lengths are. For d1 =
            // (2,0,0) and d0 = (0,5,0) the sum is (1,1,0), normalised to about (0.71,0.71,0); a
            // length of 10 then gives (7.1,7.1,0). Opposite directions cancel to a zero vector.
            for (int i = 0; i < 3; i++) s[i] = u[i] + w[i];
        } else {
            Cross(d1, d0, s);
        }
        Normalise(s);
        for (double& v : s) v *= a2x;
        arrow(a0, s, false);
        break;
    }
    case 15: {
        // The curve id comes from anchor 0, where HookShape puts it. The search reads the pixel
        // set here and replaces x, y and z with the nearest curve point, which is kept in anchor
        // 1. Anchor 0's x scales the tangent.
        PickCursor target = s_rb.anchors[1];
        target.px = px;
        target.py = py;
        const int32_t curve = s_rb.anchors[0].snappedId;
        double t[3];
        if (!Pick_NearestCurvePoint(&ds, curve, &target)) break;  // nothing to point along
        s_rb.anchors[1] = target;
        double q[3] = {target.x, target.y, target.z};
        if (!Curve_TangentById(false, curve, q, t)) break;
        for (double& v : t) v *= s_rb.anchors[0].x;
        arrow(q, t, false);
        break;
    }
    case 20: {
        arrow(a0, d0, true);
        double n[3];
        // Anchor 1 holds a direction here, not a point: it is crossed directly with the line to
        // the cursor, so the plane through anchor 0 contains both.
        Cross(a1, d0, n);
        Normalise(n);
        plane(a0, n, a1);
        break;
    }
    case 21: plane(p, a1, a0); break;
    case 22: {
        arrow(a0, d1, true);
        arrow(a0, d0, true);
        double u[3] = {d1[0], d1[1], d1[2]}, w[3] = {d0[0], d0[1], d0[2]}, sum[3], cr[3], n[3];
        Normalise(u);
        Normalise(w);
        for (int i = 0; i < 3; i++) sum[i] = u[i] + w[i];
        Cross(u, w, cr);
        // The normal lies in the plane of u and w, at right angles to their bisector. For u =
        // (1,0,0) and w = (0,1,0), sum is (1,1,0) and cr is (0,0,1), so n is (1,-1,0) before
        // normalising. The plane thus contains the bisector.
        Cross(sum, cr, n);
        Normalise(n);
        plane(a0, n, zero);
        break;
    }
    case 23: {
        arrow(a0, d0, true);
        double n[3] = {d0[0], d0[1], d0[2]};
        Normalise(n);
        plane(a0, n, zero);
        break;
    }
    default: drawn = false; break;
    }
    if (ds.dc != 0) SetROP2(ds.dc, old);
    View_EndDraw(view, &ds);
    return drawn;
}

// Draws one shape for the cursor pixel; false when it could not be drawn.
bool DrawOnce(int32_t code, HWND view, LPARAM l)
{
    const int32_t c = std::abs(code);
    const int32_t cx = LowSigned(l), cy = HighSigned(l);
    switch (c) {
    case 1:
    case 8:
    case 32: {
        // Region shapes have no first corner before the first click. Returning true counts this as
        // drawn, and the erase is equally empty as long as no point has been added.
        if (c == 32 && s_rb.regionCount < 1) return true;
        XorPen x;
        if (!x.Begin(view, PS_DOT)) return false;
        int32_t ax, ay;
        AnchorPixel(view, s_rb.anchors[0], &ax, &ay);
        Rectangle(x.dc, ax, ay, cx, cy);
        return true;
    }
    case 9:
    case 33: {
        if (c == 33 && s_rb.regionCount < 1) return true;
        XorPen x;
        if (!x.Begin(view, PS_DOT)) return false;
        int32_t ax, ay;
        AnchorPixel(view, s_rb.anchors[0], &ax, &ay);
        const double dx = cx - ax, dy = cy - ay;
        // The anchor is the centre and the cursor lies on the circle: an offset of 3 and 4 pixels
        // gives radius 5, and Ellipse gets the box 5 pixels to each side of the centre.
        const int32_t r = static_cast<int16_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
        Ellipse(x.dc, ax - r, ay - r, ax + r, ay + r);
        return true;
    }
    case 2: {
        XorPen x;
        if (!x.Begin(view, -1)) return false;
        int32_t ax, ay;
        AnchorPixel(view, s_rb.anchors[0], &ax, &ay);
        MoveToEx(x.dc, ax, ay, nullptr);
        LineTo(x.dc, cx, cy);
        const double dx = cx - ax, dy = cy - ay;
        const double d = Vec_AngleOf(dy, dx);
        // The head grows with the line but never falls below 10 pixels: offsets of 300 and 100
        // give 20, and a sum under 200 gives 10. Its two strokes start at the tip and run back
        // 12.5 degrees to either side of the shaft (180 plus and minus 12.5).
        double len = (std::fabs(dx) + std::fabs(dy)) / 20.0;
        if (len < 10.0) len = 10.0;
        for (double a : {d + 192.5, d + 167.5}) {
            const double r = a * M_PI / 180.0;
            MoveToEx(x.dc, cx, cy, nullptr);
            LineTo(x.dc, cx + static_cast<int32_t>(len * std::cos(r)), cy + static_cast<int32_t>(len * std::sin(r)));
        }
        return true;
    }
    case 4: {
        XorPen x;
        if (!x.Begin(view, PS_DOT)) return false;
        const int32_t count = s_rb.anchorCount;
        auto corner = [&](int32_t j, int32_t* px, int32_t* py) {
            // The corner being placed follows the cursor and the others stay at their anchors.
            // Indexes outside 0 to 3 also use the cursor, which keeps the anchor array in bounds.
            if (j == s_rb.cornerIndex || j < 0 || j > 3) {
                *px = cx;
                *py = cy;
            } else {
                AnchorPixel(view, s_rb.anchors[j], px, py);
            }
        };
        int32_t sx, sy;
        corner(0, &sx, &sy);
        MoveToEx(x.dc, sx, sy, nullptr);
        // Two corners need a single line. From three on, the last step has i equal to count and
        // returns to corner 0: a count of 3 draws 0-1-2-0.
        const int32_t last = count <= 2 ? (count >= 1 ? 1 : 0) : count;
        for (int32_t i = 1; i <= last; i++) {
            const int32_t j = i == count ? 0 : i;
            int32_t px, py;
            corner(j, &px, &py);
            LineTo(x.dc, px, py);
        }
        return true;
    }
    case 30:
    case 31: {
        if (s_rb.regionCount < 1 || !s_rb.regionActive) return true;
        const int32_t ux = static_cast<int32_t>(static_cast<uint32_t>(l) & 0xFFFF);
        const int32_t uy = static_cast<int32_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF);
        XorPen x;
        if (!x.Begin(view, PS_SOLID)) return false;
        // Must hold at least PICK_REGION_MAX_POINTS points, the limit up to which
        // Pick_AddPolygonPoint fills the region.
        POINT pts[PICK_REGION_BUFFER_POINTS];
        for (int32_t i = 0; i < s_rb.regionCount; i++) pts[i] = POINT{s_rb.regionPixels[i][0], s_rb.regionPixels[i][1]};
        if (s_rb.regionCount > 1) Polyline(x.dc, pts, s_rb.regionCount);
        const POINT& first = pts[0];
        const POINT& lastPt = pts[s_rb.regionCount - 1];
        MoveToEx(x.dc, lastPt.x, lastPt.y, nullptr);
        // Away from the first point, dotted lines run from the last point to the cursor and on to
        // the first. Within 3 pixels of it in both directions, a solid closing line replaces them,
        // the same distance at which a polygon click ends the region.
        if (std::abs(ux - first.x) >= 3 || std::abs(uy - first.y) >= 3) {
            HPEN dot = CreatePen(PS_DOT, 1, WHITE);
            HGDIOBJ prev = SelectObject(x.dc, dot);
            LineTo(x.dc, ux, uy);
            if (s_rb.regionCount >= 2) LineTo(x.dc, first.x, first.y);
            SelectObject(x.dc, prev);
            DeleteObject(dot);
        } else if (s_rb.regionCount >= 2) {
            LineTo(x.dc, first.x, first.y);
        }
        return true;
    }
    default:
        if ((c >= 10 && c <= 15) || (c >= 20 && c <= 23)) return DrawModelShape(code, view, cx, cy);
        return true;  // outside the table: nothing to draw
    }
}

}  // namespace

RubberBandState& Pick_Feedback() { return s_rb; }
PickCursor& Pick_Cursor() { return s_rb.cursor; }

void Pick_CursorFromModelPoint(ViewDrawState* ds, double x, double y, double z)
{
    PickCursor& c = s_rb.cursor;
    c.x = x;
    c.y = y;
    c.z = z;
    double uvw[3] = {0, 0, 0};
    // The projection gets the addresses of the local x, y and z, so the cursor's model point is
    // stored beforehand.
    View_ProjectEntity(ds, 3, 0, uvw, &x, &y, &z);
    c.vx = uvw[0];
    c.vy = uvw[1];
    View_ModelToScreen(ds, uvw[0], uvw[1], &c.px, &c.py);
    // Has to follow View_ModelToScreen, since the percentages are worked out from the new px and
    // py.
    FillWindowFields(ds, &c);
}

void Pick_TrackCursor(HWND view, int32_t x, int32_t y, bool coordinatesOnly)
{
    ViewDrawState ds;
    ViewRecord rec;
    if (View_BeginDraw(view, &ds, &rec, true) < 0) return;
    PickCursor& c = s_rb.cursor;
    View_ScreenToModel3D(&ds, true, x, y, 0, &c.x, &c.y, &c.z, &c.snappedId);
    // With snapping on, the pixel is computed back from the snapped model point, so the cursor
    // jumps to it. Otherwise the mouse pixel is kept and the view coordinates are derived from it.
    if (Pick_Workplane()->snap_mode != SNAP_SCREEN && !coordinatesOnly) {
        Pick_CursorFromModelPoint(&ds, c.x, c.y, c.z);
    } else {
        c.px = x;
        c.py = y;
        FillWindowFields(&ds, &c);
        View_ScreenToModel(&ds, x, y, &c.vx, &c.vy);
    }
    View_EndDraw(view, &ds);
}

void Pick_OnMouseMove(HWND view, WPARAM, LPARAM l)
{
    Pick_TrackCursor(view, LowSigned(l), HighSigned(l), Pick_Workplane()->coord_only != 0);
}

void Pick_SetCursorAtPoint(HWND view, double x, double y, double z)
{
    ViewDrawState ds;
    ViewRecord rec;
    if (View_BeginDraw(view, &ds, &rec, true) < 0) return;
    Pick_CursorFromModelPoint(&ds, x, y, z);
    View_EndDraw(view, &ds);
}

void Pick_SaveAnchor(int32_t n)
{
    if (n < 0 || n > 3) return;
    s_rb.anchors[n] = s_rb.cursor;
    // The count follows the anchor just saved and can go down: saving anchor 0 after three anchors
    // makes it 1.
    s_rb.anchorCount = n + 1;
}

void Pick_DrawShape(bool newShape, int32_t code, HWND view, WPARAM w, LPARAM l)
{
    if (View_SlotOfWindow(view) < 0) return;
    // OpenGL views too: their picture is kept in the window's own raster, so the shape is erased
    // by drawing it again as in any other view
    if (newShape) {
        if (s_rb.shown) {
            s_rb.shown = 0;
            DrawOnce(s_rb.shownCode, s_rb.shownWindow, s_rb.shownL);
        }
        s_rb.shown = 1;
        s_rb.shownCode = code;
        s_rb.shownWindow = view;
        s_rb.shownW = w;
        s_rb.shownL = l;
    }
    if (!DrawOnce(code, view, l)) s_rb.shown = 0;  // a later erase must not draw a stray shape
}

void Pick_EraseShape()
{
    if (s_rb.shown) {
        s_rb.shown = 0;
        // The window may have been destroyed since the shape was drawn; then there is nothing left
        // to erase.
        if (Win_IsWindow(s_rb.shownWindow)) DrawOnce(s_rb.shownCode, s_rb.shownWindow, s_rb.shownL);
    }
    // The selected code is dropped along with the picture, so a caller that wants to go on with
    // the same shape must save it first, as Pick_AddPolygonPoint does.
    s_rb.shapeCode = 0;
}

void Pick_ResetShapes()
{
    // Comes first because the erase still needs the anchors cleared below.
    Pick_EraseShape();
    s_rb.anchorCount = 0;
    s_rb.cornerIndex = 0;
    s_rb.cursor = PickCursor{};
    for (PickCursor& a : s_rb.anchors) a = PickCursor{};
}

void Pick_SetShape(int32_t code) { s_rb.shapeCode = code; }

void Pick_BeginRegion(int32_t code)
{
    s_rb.regionActive = 1;
    s_rb.regionCount = 0;
    s_rb.regionWindow = 0;
    s_rb.shapeCode = code;
}

void Pick_EndRegion()
{
    // Must run before the region is cleared: shapes 30 to 33 draw nothing without region points,
    // and their lines would stay on the screen.
    Pick_EraseShape();
    s_rb.regionActive = 0;
    s_rb.regionCount = 0;
}

void Pick_AddPolygonPoint(HWND view, WPARAM w, LPARAM l)
{
    const int32_t code = s_rb.shapeCode;
    // Erased before the point is added, as the region lines would otherwise be redrawn with one
    // point more than they were shown with.
    Pick_EraseShape();
    s_rb.shapeCode = code;
    if (s_rb.regionActive && s_rb.regionCount < PICK_REGION_MAX_POINTS) {
        const int32_t x = LowSigned(l), y = HighSigned(l);
        const int32_t n = s_rb.regionCount;
        // With three or more points stored, a click near the first one ends the polygon by posting
        // IDOK, and the click itself is not stored. For a first point at (100,100), (102,98)
        // closes and (103,100) adds a corner.
        if (code == SHAPE_REGION_POLYGON && n > 2 && std::abs(x - s_rb.regionPixels[0][0]) < 3 &&
            std::abs(y - s_rb.regionPixels[0][1]) < 3) {
            Win_PostMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
            return;
        }
        // Thins out the freehand trail: a point less than 3 pixels from the last one in both x and
        // y is not stored.
        if (code == SHAPE_REGION_FREEHAND && n > 0 && std::abs(x - s_rb.regionPixels[n - 1][0]) < 3 &&
            std::abs(y - s_rb.regionPixels[n - 1][1]) < 3)
            return;
        s_rb.regionPixels[n][0] = x;
        s_rb.regionPixels[n][1] = y;
        s_rb.regionCount = n + 1;
        s_rb.regionWindow = view;
        // Two points define these regions. The first becomes anchor 0, taken at the unsnapped
        // pixel because coordinatesOnly is true; the second posts IDOK.
        if (code == SHAPE_REGION_BOX || code == SHAPE_REGION_CIRCLE) {
            if (n == 0) {
                Pick_TrackCursor(view, x, y, true);
                s_rb.anchors[0] = s_rb.cursor;
                if (s_rb.anchorCount < 1) s_rb.anchorCount = 1;
            } else {
                Win_PostMessage(Win_GetActiveWindow(), WM_COMMAND, IDOK, 0);
                return;
            }
        }
    }
    Pick_DrawShape(true, code, view, w, l);
}

bool Pick_NearestCurvePoint(ViewDrawState* ds, int32_t curveId, PickCursor* record)
{
    CurveRecord curve;
    BsplineRecord bspline;
    if (curveId <= 0 || !Curve_ReadById(curveId, &curve, &bspline)) return false;
    // Distance is measured in squared pixels on the screen, not in the model, so the result is the
    // curve point that looks nearest in this view.
    double best = PICK_FAR, bestT = 0, bestP[3] = {0, 0, 0};
    bool any = false;
    double low = 0, high = 1;
    for (int pass = 0; pass < 2; pass++) {
        const int n = pass == 0 ? 50 : 10;
        const double step = (high - low) / n;
        for (int j = 0; j <= n; j++) {
            const double t = low + j * step;
            double p[3], uvw[3];
            // Parameters at which the curve cannot be evaluated are skipped; the search fails only
            // if none gives a point.
            if (!Curve_EvalPoint(&curve, &bspline, t, p)) continue;
            View_ProjectEntity(ds, 3, 0, uvw, &p[0], &p[1], &p[2]);
            int32_t x, y;
            View_ModelToScreen(ds, uvw[0], uvw[1], &x, &y);
            const double dx = x - record->px, dy = y - record->py;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                bestT = t;
                std::memcpy(bestP, p, sizeof p);
                any = true;
                if (d == 0) break;
            }
        }
        if (!any || best == 0) break;
        // The second pass covers half a coarse step either side of the best parameter, cut off at
        // 0 and 1. A best of 0.42 is searched again from 0.41 to 0.43 in steps of 0.002. The best
        // distance carries over, so this pass can only improve it.
        const double half = (pass == 0 ? (high - low) / 50 : 0) / 2;
        low = bestT - half < 0 ? 0 : bestT - half;
        high = bestT + half > 1 ? 1 : bestT + half;
    }
    if (!any) return false;
    record->x = bestP[0];
    record->y = bestP[1];
    record->z = bestP[2];
    return true;
}

namespace {
void HookReset() { Pick_ResetShapes(); }
void HookAnchor(int32_t index, const double p[3])
{
    HWND view = View_ActiveWindow();
    if (view == 0) return;
    // Goes through the shared cursor, so setting an anchor from a dialog also moves the tracked
    // cursor to that point.
    Pick_SetCursorAtPoint(view, p[0], p[1], p[2]);
    Pick_SaveAnchor(index);
}
void HookShape(int32_t code, int32_t curveId)
{
    s_rb.shapeCode = code;
    // Only the tangent shape needs a curve, under either sign of its code. DrawModelShape reads
    // the id from anchor 0.
    if (std::abs(code) == SHAPE_VECTOR_TANGENT) s_rb.anchors[0].snappedId = curveId;
}
void HookErase() { Pick_EraseShape(); }
bool HookFocus() { return View_SlotOfWindow(Win_GetFocus()) >= 0; }
}  // namespace

void Pick_InstallFeedbackHooks()
{
    // Static because its address is handed over and has to stay valid after this function returns.
    static const DefFeedbackHooks hooks{HookReset, HookAnchor, HookShape, HookErase, HookFocus};
    Dlg_SetFeedbackHooks(&hooks);
}

// Forgets everything, including which shape is shown, without drawing. Use Pick_ResetShapes while
// a shape may still be on the screen.
void Pick_FeedbackReset() { s_rb = RubberBandState{}; }
