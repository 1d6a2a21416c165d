// Workplane rectangle, rulers and snap grid.
#include "render_gdi/sym_workplane.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "geometry/surf_definition.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// Printed with the view id wherever Sym_DrawSnapGrid refuses a grid; the refusal still returns
// true, so the caller doesn't see it as a failure.
constexpr int32_t MSG_GRID_TOO_DENSE = 10043;
// Start value for growing bounds: minima begin at plus this and maxima at minus this, so the first
// finite point replaces all four.
constexpr double WP_EMPTY = 9.99e30;
constexpr double WP_MIN_RANGE = 1e-8;
constexpr int32_t LABEL_GAP = 2;  // window units kept free between two ruler labels

// State shared by the drawing calls. Sym_ComputeWorkplaneExtents writes the extents, and the
// rectangle, rulers and snap grid read them. Sym_DrawWorkplane empties the label list and
// Sym_DrawRuler fills it.
struct WorkplaneModule {
    double extents[4] = {0, 12, 0, 12};
    std::vector<RECT> labels;  // the ruler value labels of the last drawing, as window boxes
};
WorkplaneModule s_wp;

void Grow(double u, double v)
{
    s_wp.extents[0] = std::min(s_wp.extents[0], u);
    s_wp.extents[1] = std::max(s_wp.extents[1], u);
    s_wp.extents[2] = std::min(s_wp.extents[2], v);
    s_wp.extents[3] = std::max(s_wp.extents[3], v);
}

void ToGlobal(double u, double v, double out[3]) { Csys_WorkplaneToGlobal(u, v, 0.0, &out[0], &out[1], &out[2]); }

// Model point to view plane without deformation; false when it cannot be projected.
bool ProjectPlanePoint(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, DBT_CSYS, 0, out, &p[0], &p[1], &p[2]) && std::isfinite(out[0]) &&
           std::isfinite(out[1]);
}

// The clip box is ordered x min, x max, y min, y max, and points on its edge count as inside.
bool InClip(const ViewDrawState* ds, const double p[3])
{
    return p[0] >= ds->clipBox[0] && p[0] <= ds->clipBox[1] && p[1] >= ds->clipBox[2] && p[1] <= ds->clipBox[3];
}

uint16_t Word(const ViewDrawState* ds, int32_t item) { return static_cast<uint16_t>(ds->view->item_color[item]); }

// A grid bound taken to a whole multiple of the spacing towards zero.
double TowardZero(double value, double spacing)
{
    // With spacing 2, a bound of 7.5 gives 3.75, floored to 3, so 6; -7.5 gives -3.75, raised to
    // -3, so -6. Results are multiples of the spacing counted from the workplane origin, not from
    // a corner.
    const double q = value / spacing;
    return (value < 0 ? std::ceil(q) : std::floor(q)) * spacing;
}

}  // namespace

void Sym_WorkplaneReset() { s_wp = WorkplaneModule{}; }
void Sym_WorkplaneExtents(double out[4]) { std::copy(s_wp.extents, s_wp.extents + 4, out); }
// Hands out the live list, not a copy, so its contents change with the next workplane drawing or
// reset.
const std::vector<RECT>& Sym_RulerLabelBoxes() { return s_wp.labels; }

// The comparisons are strict: with a gap of 2, a box ending at 10 touches one starting at 11 but
// not one starting at 12. Boxes must come close both horizontally and vertically to count.
bool Sym_LabelBoxesTouch(const RECT& a, const RECT& b)
{
    return a.left < b.right + LABEL_GAP && b.left < a.right + LABEL_GAP && a.top < b.bottom + LABEL_GAP &&
           b.top < a.bottom + LABEL_GAP;
}

// Tries the sources in order: planar surface, model box, fixed size. A source is accepted only
// when it spans more than WP_MIN_RANGE in both directions; otherwise the next one gets its turn.
void Sym_ComputeWorkplaneExtents()
{
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    s_wp.extents[0] = s_wp.extents[2] = WP_EMPTY;
    s_wp.extents[1] = s_wp.extents[3] = -WP_EMPTY;
    bool sized = false;
    double corners[4][3];
    if (wp.adjustToSurfaces && wp.surface > 0 && Surf_IsPlanar(wp.surface, corners)) {
        for (const double* c : corners) {
            double u, v, w;
            Csys_GlobalToWorkplane(c[0], c[1], c[2], &u, &v, &w);
            if (std::isfinite(u) && std::isfinite(v)) Grow(u, v);
        }
        sized = s_wp.extents[1] - s_wp.extents[0] > WP_MIN_RANGE && s_wp.extents[3] - s_wp.extents[2] > WP_MIN_RANGE;
    }
    if (!sized && wp.adjustToModel) {
        const ModelHeader* h = Db_Header();
        const double* b = h != nullptr ? h->extents : nullptr;
        if (b != nullptr) {
            for (int32_t i = 0; i < 8; i++) {
                double u, v, w;
                // The three bits of i choose min or max per axis, so i = 5 takes x max, y min, z
                // max. All eight corners are needed because the workplane may be tilted against
                // the model axes.
                Csys_GlobalToWorkplane(b[(i & 1) ? 1 : 0], b[(i & 2) ? 3 : 2], b[(i & 4) ? 5 : 4], &u, &v, &w);
                if (std::isfinite(u) && std::isfinite(v)) Grow(u, v);
            }
            sized =
                s_wp.extents[1] - s_wp.extents[0] > WP_MIN_RANGE && s_wp.extents[3] - s_wp.extents[2] > WP_MIN_RANGE;
        }
    }
    // Overwrites all four bounds, so nothing is left of start values or of a source that proved
    // too small.
    if (!sized) std::copy(wp.size, wp.size + 4, s_wp.extents);
}

bool Sym_DrawWorkplane(ViewDrawState* ds, uint32_t color, int32_t style)
{
    if (ds->firstPass) return true;
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    // Runs before the visibility test, so a hidden workplane still leaves current extents for the
    // snap grid and no label boxes from an earlier drawing.
    Sym_ComputeWorkplaneExtents();
    s_wp.labels.clear();
    if (!ds->view->item_draw[VIEW_ITEM_WORKPLANE]) return true;
    const double x0 = s_wp.extents[0], x1 = s_wp.extents[1], y0 = s_wp.extents[2], y1 = s_wp.extents[3];
    double k[4][3], p[4][3];
    // The corners run round the rectangle from (x min, y min) by way of (x max, y min). The edge
    // loop and the corner choices for the rulers below both depend on this order.
    ToGlobal(x0, y0, k[0]);
    ToGlobal(x1, y0, k[1]);
    ToGlobal(x1, y1, k[2]);
    ToGlobal(x0, y1, k[3]);
    // All four corners are projected before the first line is drawn, so a failure leaves no
    // partial rectangle.
    for (int32_t i = 0; i < 4; i++)
        if (!ProjectPlanePoint(ds, k[i], p[i])) return false;
    for (int32_t i = 0; i < 4; i++) {
        const double* a = p[i];
        const double* b = p[(i + 1) % 4];
        Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, style);
    }
    if (ds->view->item_label_mode[VIEW_ITEM_WORKPLANE] == 1) return true;  // "Skip Rulers"
    // A ruler that cannot be projected leaves the rest of the drawing as it is.
    if (wp.drawXRuler) {
        // The X ruler lies on the y min edge unless the whole workplane is below the X axis. For y
        // from -10 to -2 it moves to the y max edge, the one nearer the axis. The third point is a
        // corner of the opposite edge, from which the ruler learns which way is outward.
        if (y1 >= 1e-15) Sym_DrawRuler(ds, k[0], k[1], k[3], true, x1 > 1e-15);
        else Sym_DrawRuler(ds, k[3], k[2], k[0], true, x1 > 1e-15);
    }
    if (wp.drawYRuler) {
        // Same choice for the Y ruler: the x min edge normally, the x max edge when all x are
        // negative. The letter goes to the far end only if the range reaches above zero.
        if (x1 >= 1e-15) Sym_DrawRuler(ds, k[0], k[3], k[1], false, y1 > 1e-15);
        else Sym_DrawRuler(ds, k[1], k[2], k[0], false, y1 > 1e-15);
    }
    return true;
}

// The start point must be the low end of the range, because tick positions are measured from it
// using the stored extents. Returns false only when a point cannot be projected; an abort or an
// undrawable tick spacing returns true.
bool Sym_DrawRuler(ViewDrawState* ds, const double start[3], const double end[3], const double opposite[3], bool xRuler,
                   bool letterAtEnd)
{
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    const double lo = xRuler ? s_wp.extents[0] : s_wp.extents[2];
    const double hi = xRuler ? s_wp.extents[1] : s_wp.extents[3];
    double o[3], d[3];
    for (int32_t k = 0; k < 3; k++) o[k] = start[k] - opposite[k], d[k] = end[k] - start[k];
    const double outLen = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    const double alongLen = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negated comparison so that a NaN length is rejected too, before the divisions
    // below.
    if (!(outLen > 0) || !(alongLen > 0)) return true;  // a flat workplane has no ruler direction
    double major[3], minor[3], half[3];
    for (int32_t k = 0; k < 3; k++) {
        o[k] /= outLen;
        d[k] /= alongLen;
        // Tick vectors point outward. With a symbol length of 8, a major tick is 4 long, a half
        // tick 3 and a minor tick 2.
        major[k] = o[k] * ds->symbolLength / 2.0;
        minor[k] = major[k] / 2.0;
        half[k] = major[k] * 0.75;
    }
    const uint16_t word = Word(ds, VIEW_ITEM_WORKPLANE);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    double e[3], ps[3], pe[3];
    for (int32_t k = 0; k < 3; k++) e[k] = start[k] + (hi - lo) * d[k];
    if (!ProjectPlanePoint(ds, start, ps) || !ProjectPlanePoint(ds, e, pe)) return false;
    Gdi_Line3D(ds, ps[0], ps[1], ps[2], pe[0], pe[1], pe[2], color, style);
    const uint16_t label = Word(ds, VIEW_ITEM_LABELS);
    const int32_t font = ds->view->item_label_mode[VIEW_ITEM_LABELS];
    const double* at = letterAtEnd ? pe : ps;
    if (InClip(ds, at)) {
        int32_t x, y;
        View_ModelToScreen(ds, at[0], at[1], &x, &y);
        View_DrawText(ds, xRuler ? "X" : "Y", x, y, Gdi_DeviceColor(ds, label), Gdi_DeviceColor(ds, label), font, 1, 2);
    }
    const double labels = wp.rulerSpacing > 0 ? wp.rulerSpacing : 1.0;
    const int32_t divisions = std::clamp(wp.rulerDivisions, 1, 255);
    const double s = labels / divisions;
    // Beyond 100000 tick steps no ticks or labels are drawn, but the ruler line and its letter
    // already are. The finite checks also ensure that the loop below can end.
    if (!(s > 0) || !std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / s > 100000) return true;
    // Ticks fall on multiples of the step counted from zero, not from the corner. With labels
    // every 10 and 4 divisions the step is 2.5, so a range starting at -3 gets its first tick at
    // -2.5.
    double first = std::ceil(lo / s - 1e-15 / s) * s;
    int32_t alignH = 1, alignV = 2;
    bool aligned = false;
    for (int64_t i = 0;; i++) {
        // Computed from the index rather than by repeated adding, so rounding errors don't build
        // up along a long ruler.
        const double t = first + static_cast<double>(i) * s;
        // The tolerance keeps the tick that belongs exactly on the upper end when rounding puts it
        // slightly past.
        if (t > hi + 1e-8) break;
        if (i % 100 == 99 && View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
        // The step number counted from zero decides the tick kind. With step 2.5 and 4 divisions,
        // t = 5 is step 2 and gets a half tick, while t = 10 is step 4 and gets a major tick with
        // a label. An odd division count has no half tick.
        const int64_t step = static_cast<int64_t>(std::llround(t / s));
        const bool isMajor = step % divisions == 0;
        const bool isHalf = !isMajor && divisions % 2 == 0 && step % divisions == divisions / 2;
        const double* tick = isMajor ? major : (isHalf ? half : minor);
        double b[3], te[3], pb[3], pt[3];
        for (int32_t k = 0; k < 3; k++) b[k] = start[k] + (t - lo) * d[k], te[k] = b[k] + tick[k];
        if (!ProjectPlanePoint(ds, b, pb) || !ProjectPlanePoint(ds, te, pt)) return false;
        Gdi_Line3D(ds, pb[0], pb[1], pb[2], pt[0], pt[1], pt[2], color, style);
        if (!aligned) {
            // The labels sit beyond the tick ends, away from the workplane.
            aligned = true;
            // The projected direction of the first tick sets the alignment for the whole ruler. A
            // component within 0.3 of zero gives 0, a positive one 1, a negative one 2; a tick
            // pointing straight down gives 0 and 2.
            const double nu = pt[0] - pb[0], nv = pt[1] - pb[1], n = std::sqrt(nu * nu + nv * nv);
            const double u = n > 0 ? nu / n : 0, v = n > 0 ? nv / n : 0;
            alignH = (u > -0.3 && u < 0.3) ? 0 : (u >= 0 ? 1 : 2);
            alignV = (v > -0.3 && v < 0.3) ? 0 : (v >= 0 ? 1 : 2);
        }
        if (isMajor && InClip(ds, pt)) {
            int32_t x, y;
            View_ModelToScreen(ds, pt[0], pt[1], &x, &y);
            // Rounding can leave a tiny remainder at the origin; with labels every 10, anything
            // below 0.1 in size is shown as 0.
            const double value = std::fabs(t) < labels / 100.0 ? 0.0 : t;
            // A label that would touch one already drawn (on either ruler) is left out, so that
            // the labels of a dense ruler stay readable; the ticks are all drawn.
            const RECT box = View_ValueLabelBox(ds, value, 10, 7, x, y, font, alignH, alignV);
            if (std::any_of(s_wp.labels.begin(), s_wp.labels.end(), [&](const RECT& r) { return Sym_LabelBoxesTouch(r, box); }))
                continue;
            View_DrawValueLabel(ds, value, 10, 7, x, y, label, label, font, alignH, alignV);
            // Only boxes of labels really drawn are stored, which keeps the list free of touching
            // pairs. Sym_DrawWorkplane draws the X ruler first, so its labels win over those of
            // the Y ruler.
            s_wp.labels.push_back(box);
        }
    }
    return true;
}

// Reads the stored extents without computing them, so Sym_ComputeWorkplaneExtents or
// Sym_DrawWorkplane must have run for the current workplane. Grid style 0 draws nothing, 1 draws
// dots, and other values draw lines.
bool Sym_DrawSnapGrid(ViewDrawState* ds)
{
    const double cw = ds->clipBox[1] - ds->clipBox[0], ch = ds->clipBox[3] - ds->clipBox[2];
    if (std::fabs(cw) < 1e-15 || std::fabs(ch) < 1e-15) return true;
    // Window units per view unit, the smaller of both directions: a 20 by 10 clip box in an 800 by
    // 600 window gives min(40, 60) = 40.
    const double k = std::min(ds->winWidth / cw, ds->winHeight / ch);
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    if (wp.gridStyle == 0) return true;
    const double sx = wp.xSpacing, sy = wp.ySpacing;
    // A cheap first test that ignores the viewing direction: at scale 40 a spacing of 0.1 is 4
    // window units, below 5, so the grid is refused. It also keeps zero and NaN spacings out of
    // the divisions below.
    if (!(sx > 0) || !(sy > 0) || k * std::min(sx, sy) < 5) {
        Msg_Print(MSGF_WARNING, MSG_GRID_TOO_DENSE, static_cast<long>(ds->viewId));
        return true;
    }
    double gx0 = TowardZero(s_wp.extents[0], sx), gx1 = TowardZero(s_wp.extents[1], sx);
    double gy0 = TowardZero(s_wp.extents[2], sy), gy1 = TowardZero(s_wp.extents[3], sy);
    const uint16_t word = Word(ds, VIEW_ITEM_GRID);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const bool perspective = ds->view->item_draw[VIEW_ITEM_PERSPECTIVE] != 0;
    auto rotate = [&](double x, double y, double out[3]) {
        double g[3];
        ToGlobal(x, y, g);
        View_RotatePoint(g[0], g[1], g[2], out, ds->matrix, perspective, &ds->nearDepth, &ds->vanishDepth,
                         &ds->center[0], &ds->center[1]);
    };
    // The grid as the window sees it: one grid step along x and along y in window units, taken at
    // the middle of the workplane. A grid whose projected cell is smaller than 5 by 5 window units
    // (a fine grid, or a workplane seen nearly edge-on) is too dense to show.
    const double mx = TowardZero((gx0 + gx1) / 2, sx), my = TowardZero((gy0 + gy1) / 2, sy);
    double o[3], px[3], py[3];
    rotate(mx, my, o);
    rotate(mx + sx, my, px);
    rotate(mx, my + sy, py);
    const double ax = (px[0] - o[0]) * k, ay = (px[1] - o[1]) * k, bx = (py[0] - o[0]) * k, by = (py[1] - o[1]) * k;
    // The determinant is the signed area of one projected grid cell. A cell 10 wide and 2 high
    // gives 20 and is refused. Passing this test also means that the division by det below is
    // never by zero.
    const double det = ax * by - ay * bx;
    if (!std::isfinite(det) || std::fabs(det) < 25.0) {
        Msg_Print(MSGF_WARNING, MSG_GRID_TOO_DENSE, static_cast<long>(ds->viewId));
        return true;
    }
    // Only the grid steps whose points can fall in the clip box are walked: the clip box corners
    // taken back into grid steps about the middle point bound them (one step of margin).
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int32_t c = 0; c < 4; c++) {
        const double du = ((c & 1) ? ds->clipBox[1] : ds->clipBox[0]) - o[0];
        const double dv = ((c & 2) ? ds->clipBox[3] : ds->clipBox[2]) - o[1];
        // Solves i times the x step plus j times the y step = offset of the clip corner, by
        // Cramer's rule. For an unrotated grid with 10 unit cells, a corner 400 units to the right
        // gives i = 40.
        const double i = (du * k * by - dv * k * bx) / det, j = (ax * dv * k - ay * du * k) / det;
        lo[0] = std::min(lo[0], i), hi[0] = std::max(hi[0], i), lo[1] = std::min(lo[1], j), hi[1] = std::max(hi[1], j);
    }
    // In perspective the step size changes across the picture, so the linear solution about the
    // middle gives no valid bound. The full extents stay, and the cap below limits the work.
    if (!perspective) {
        gx0 = std::max(gx0, mx + (std::floor(lo[0]) - 1) * sx), gx1 = std::min(gx1, mx + (std::ceil(hi[0]) + 1) * sx);
        gy0 = std::max(gy0, my + (std::floor(lo[1]) - 1) * sy), gy1 = std::min(gy1, my + (std::ceil(hi[1]) + 1) * sy);
    }
    // The visible part and the workplane do not overlap, so there is nothing to draw and no
    // warning.
    if (gx0 > gx1 + 1e-15 || gy0 > gy1 + 1e-15) return true;
    // However the projection looks, the walk stays within what a window can show.
    const double cap = 4.0 * (static_cast<double>(ds->winWidth) / 5 + 2) * (static_cast<double>(ds->winHeight) / 5 + 2);
    // Both ends count, so 0 to 12 with spacing 1 is 13 positions; the small addition stops
    // rounding from losing the last one.
    const double nx = std::floor((gx1 - gx0) / sx + 1e-9) + 1, ny = std::floor((gy1 - gy0) / sy + 1e-9) + 1;
    // Dots cost one projection per crossing, hence the product; lines cost one call per column or
    // row, hence the sum. Testing while the counts are still doubles keeps huge values out of the
    // integer conversion that follows.
    if (wp.gridStyle == 1 ? nx * ny > cap : nx + ny > cap) {
        Msg_Print(MSGF_WARNING, MSG_GRID_TOO_DENSE, static_cast<long>(ds->viewId));
        return true;
    }
    const int64_t cols = static_cast<int64_t>(nx), rows = static_cast<int64_t>(ny);
    if (wp.gridStyle == 1) {
        for (int64_t r = 0; r < rows; r++) {
            // Polled once per row of dots, while the line loops poll every 100 lines. An abort
            // leaves what is drawn and still returns true.
            if (View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
            const double y = gy0 + static_cast<double>(r) * sy;
            for (int64_t c = 0; c < cols; c++) {
                double p[3];
                rotate(gx0 + static_cast<double>(c) * sx, y, p);
                if (!InClip(ds, p)) continue;
                int32_t wx, wy;
                View_ModelToScreen(ds, p[0], p[1], &wx, &wy);
                Gdi_SetPixel(ds, wx, wy, color);
            }
        }
        return true;
    }
    // Lines of constant x first, then those of constant y. Projecting the two ends is enough,
    // since a straight line stays straight in the view, with perspective too.
    for (int64_t c = 0; c < cols; c++) {
        if (c % 100 == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
        const double x = gx0 + static_cast<double>(c) * sx;
        double a[3], b[3];
        rotate(x, gy0, a);
        rotate(x, gy1, b);
        Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, Gdi_StyleOf(word));
    }
    for (int64_t r = 0; r < rows; r++) {
        if (r % 100 == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
        const double y = gy0 + static_cast<double>(r) * sy;
        double a[3], b[3];
        rotate(gx0, y, a);
        rotate(gx1, y, b);
        Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, Gdi_StyleOf(word));
    }
    return true;
}
