// Banded fill and contour lines of one contour triangle between the level values it spans.
#include "render_gdi/post_contour_fill.h"

#include <cmath>

#include "core/records/view_record.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/post_freebody.h"
#include "render_gdi/post_legend.h"
#include "render_gdi/post_levels.h"
#include "render_gdi/post_view_data.h"
#include "render_gdi/post_titles.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_post_hooks.h"

namespace {

constexpr int32_t FILL_LABELS_ID = 1;  // "Contour/Criteria Style" Label mode "ID"
// The largest band piece has five corners: two from the previous crossing, the middle vertex and
// two from the next crossing.
constexpr int32_t MAX_POINTS = 6;

// Corners in outline order, as x, y pairs. Points beyond the capacity are dropped, so Add cannot
// write past the array.
struct FillPolygon {
    int32_t xy[MAX_POINTS * 2];
    int32_t n = 0;
    void Add(int32_t x, int32_t y)
    {
        if (n >= MAX_POINTS) return;
        xy[2 * n] = x, xy[2 * n + 1] = y;
        n++;
    }
};

void BandColor(const ViewDrawState* ds, int32_t band, double intensity, uint32_t* color, int32_t* style,
               int32_t* pattern)
{
    Post_GetLevelColor(ds, band, color, style, pattern);
    // Shading alters the colour only; line style and fill pattern stay those of the level.
    if (ds->view->item_draw[POST_ITEM_SHADING] != 0) *color = Gdi_ShadeColor(ds->palette, *color, intensity);
}

void Fill(ViewDrawState* ds, const FillPolygon& p, int32_t band, double intensity)
{
    if (p.n < 3) return;
    uint32_t color = 0;
    int32_t style = 0, pattern = 0;
    BandColor(ds, band, intensity, &color, &style, &pattern);
    Gdi_Polygon(ds, p.n, p.xy, color, GDI_STYLE_NONE, color, pattern, false, true, true);
}

// The point on edge a-b where the value is v, truncated to whole pixels.
void Crossing(const int32_t* pts, const double* values, int32_t a, int32_t b, double v, int32_t* x, int32_t* y)
{
    const double va = values[a], vb = values[b];
    // An edge with practically equal end values is cut in its middle, which avoids dividing by
    // zero. For values 10 and 30 and v = 15, t is 0.25, so between pixels 100 and 180 the crossing
    // lies at 120.
    double t = std::fabs(vb - va) > 1e-30 ? (v - va) / (vb - va) : 0.5;
    // Keeps the crossing on the edge when the level value lies outside the two end values.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    *x = static_cast<int32_t>(pts[2 * a] + t * (pts[2 * b] - pts[2 * a]));
    *y = static_cast<int32_t>(pts[2 * a + 1] + t * (pts[2 * b + 1] - pts[2 * a + 1]));
}

}  // namespace

// Takes one triangle as pixel pairs with a value and a band per corner; other corner counts are
// ignored. Band numbers fall as values rise. Depending on the contour style it either fills the
// bands or draws the lines between them.
void Post_FillContourPolygon(ViewDrawState* ds, int32_t count, const int32_t* pts, const double* values,
                             const int32_t* bands, double intensity)
{
    if (count != 3) return;
    const ViewRecord* v = ds->view;
    const bool filled = v->item_draw[POST_ITEM_CONTOUR_STYLE] != 0;
    // A frequency below 1 is raised to 1, since it is a divisor in the label test.
    const int32_t every = v->contour_label_freq < 1 ? 1 : v->contour_label_freq;
    // With all corners in one band no level crosses the triangle: it is filled whole, or left
    // empty in line style.
    if (bands[0] == bands[1] && bands[1] == bands[2]) {
        if (filled) {
            FillPolygon p;
            for (int32_t i = 0; i < 3; i++) p.Add(pts[2 * i], pts[2 * i + 1]);
            Fill(ds, p, bands[0], intensity);
        }
        return;
    }
    // lo: the largest band (lowest values); hi: the smaller band of the other two; mid: the third.
    int32_t lo = 0;
    for (int32_t i = 1; i < 3; i++)
        if (bands[i] > bands[lo]) lo = i;
    // o1 and o2 are the two other corners in index order: 1 and 2, 0 and 2, or 0 and 1.
    const int32_t o1 = lo == 0 ? 1 : 0, o2 = lo == 2 ? 1 : 2;
    const int32_t hi = bands[o2] < bands[o1] ? o2 : o1;
    const int32_t mid = hi == o1 ? o2 : o1;

    FillPolygon poly;
    poly.Add(pts[2 * lo], pts[2 * lo + 1]);
    bool midAdded = false;
    // Each level cuts the long edge lo-hi and one short edge, which is lo-mid until the middle
    // corner is passed and mid-hi afterwards.
    int32_t shortA = lo, shortB = mid;
    // Each pass closes one band at its crossing with the next. For bands lo 5, mid 3 and hi 2,
    // levels 5 and 4 cut lo-mid, level 3 first takes in the middle corner and cuts mid-hi, and
    // band 2 remains for after the loop.
    for (int32_t level = bands[lo]; level > bands[hi]; level--) {
        if (!midAdded && level <= bands[mid]) {
            poly.Add(pts[2 * mid], pts[2 * mid + 1]);
            midAdded = true;
            shortA = mid, shortB = hi;
        }
        const double value = Post_LevelValue(ds, level);
        int32_t sx = 0, sy = 0, lx = 0, ly = 0;
        Crossing(pts, values, shortA, shortB, value, &sx, &sy);
        Crossing(pts, values, lo, hi, value, &lx, &ly);
        if (filled) {
            poly.Add(sx, sy);
            poly.Add(lx, ly);
            Fill(ds, poly, level, intensity);
            poly = FillPolygon{};
            // The next piece starts from the same two pixels, so neighbouring bands share their
            // border. The order is reversed to carry the outline on round the triangle; otherwise
            // it would cross itself.
            poly.Add(lx, ly);
            poly.Add(sx, sy);
            continue;
        }
        uint32_t color = 0;
        int32_t style = 0, pattern = 0;
        Post_GetLevelColor(ds, level, &color, &style, &pattern);
        Gdi_Line(ds, sx, sy, lx, ly, color, style);
        // With a frequency of 3, levels 2, 5 and 8 are labelled, at the middle of their line.
        if (v->item_label_mode[POST_ITEM_CONTOUR_STYLE] == FILL_LABELS_ID && (level + 1) % every == 0) {
            char text[8];
            Post_LevelLabel(level, text, sizeof text);
            View_DrawText(ds, text, (sx + lx) / 2, (sy + ly) / 2, color, color, v->item_label_mode[POST_ITEM_LABELS], 0,
                          2);
        }
    }
    if (filled) {
        // The middle corner is still pending when it shares the highest-value band with hi,
        // because the loop stops before that band.
        if (!midAdded) poly.Add(pts[2 * mid], pts[2 * mid + 1]);
        poly.Add(pts[2 * hi], pts[2 * hi + 1]);
        Fill(ds, poly, bands[hi], intensity);
    }
}

void Post_InstallDrawHooks()
{
    GdiPostHooks hooks{};
    hooks.valueToLevel = Post_ValueToLevel;
    hooks.levelColor = Post_GetLevelColor;
    hooks.fillContourPolygon = Post_FillContourPolygon;
    hooks.scaleContourValue = Post_ScaleContourValue;
    hooks.drawVectorArrows = Post_DrawVectorArrows;
    Gdi_SetPostHooks(hooks);

    ViewPostHooks view{};
    view.prepare = Post_PrepareViewData;
    // The lambda supplies the fixed second argument, as the hook passes only the view state.
    view.freebodyMarks = [](ViewDrawState* ds) { Post_DrawNodeMarks(ds, false); };
    view.maxMinMarkers = Post_DrawMaxMinMarkers;
    view.contourLegend = Post_DrawContourLegend;
    view.viewLegend = Post_DrawViewLegend;
    view.titles = Post_DrawTitles;
    View_SetPostHooks(view);
}
