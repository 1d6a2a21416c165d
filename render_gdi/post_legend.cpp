// Contour legend and maximum/minimum labels.
#include "render_gdi/post_legend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/post_levels.h"
#include "render_gdi/post_titles.h"
#include "render_gdi/post_view_data.h"
#include "results/post_view_internal.h"
#include "core/util/color_words.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

constexpr int32_t LABELS_ID = 1;
constexpr size_t LABEL_CUT = 30;

int32_t LegendLevelCount(const ViewRecord* v)
{
    const int32_t n = v->item_color[POST_ITEM_CONTOUR_LEVELS];
    return n < 1 ? 1 : n;
}

// The field is digits + 6 wide, so 4 digits ask for 10 characters. The cut to LABEL_CUT comes
// before the blanks are trimmed, so padding counts towards it. Text of blanks alone becomes empty.
std::string FormatValue(double value, int32_t digits)
{
    std::string s = Txt_FormatRealFirst(value, digits + 6, digits, true);
    if (s.size() > LABEL_CUT) s.resize(LABEL_CUT);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

uint32_t LevelColor(const ViewDrawState* ds, int32_t level, int32_t* style, int32_t* pattern)
{
    uint32_t color = 0;
    Post_GetLevelColor(ds, level, &color, style, pattern);
    return color;
}

// While it lives, the line and polygon primitives draw through the device context. A view drawn
// through OpenGL has its picture finished when its legend is drawn: the swatches, frame and ticks
// go into it by GDI as into a printed page (the primitives would leave them to OpenGL, whose
// picture is already shown).
struct OverGlPicture {
    ViewDrawState* ds;
    int32_t kind;
    explicit OverGlPicture(ViewDrawState* d) : ds(d), kind(d->deviceKind)
    {
        // The true kind was saved by the initialiser above, and the destructor puts it back when
        // the enclosing block ends, so an instance must cover the drawing call and nothing that
        // needs the real kind.
        if (Gdi_DrawsThroughGl(d)) d->deviceKind = COLOR_DEVICE_PRINTER;
    }
    ~OverGlPicture() { ds->deviceKind = kind; }
};

// Screen position of a node, or of an element's centroid.
bool EntityPixel(const ViewDrawState* ds, bool element, int32_t id, int32_t* x, int32_t* y)
{
    if (id == 0) return false;
    double p[3];
    if (element) {
        ElementRecord e;
        if (!Post_ReadElement(id, &e)) return false;
        double sum[3] = {0, 0, 0};
        int32_t n = 0;
        // The centroid is the mean of the nodes that can be read; empty slots and unreadable nodes
        // do not enter the divisor.
        for (int32_t node : e.node) {
            double q[3];
            if (node == 0 || !Post_ReadNodePosition(node, q)) continue;
            for (int32_t k = 0; k < 3; k++) sum[k] += q[k];
            n++;
        }
        if (n == 0) return false;
        const double cx = sum[0] / n, cy = sum[1] / n, cz = sum[2] / n;
        if (!View_ProjectEntity(ds, 0, 0, p, &cx, &cy, &cz)) return false;
    } else if (!View_ProjectEntity(ds, DBT_NODE, id, p, nullptr, nullptr, nullptr)) {
        return false;
    }
    View_ModelToScreen(ds, p[0], p[1], x, y);
    return true;
}

}  // namespace

// Measures the text first, since band length, swatch size and label spacing all derive from it.
// Then come the swatches or level lines, the frame over them, and the labels last. There are n
// bands but n + 1 boundaries, boundary 1 being the maximum and n + 1 the minimum.
void Post_DrawContourLegend(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    const int32_t n = LegendLevelCount(v);
    const int32_t font = v->item_label_mode[POST_ITEM_LABELS];
    const bool ids = v->item_label_mode[POST_ITEM_CONTOUR_STYLE] == LABELS_ID;
    const bool filled = v->item_draw[POST_ITEM_CONTOUR_STYLE] != 0;
    const bool viewColor = v->item_color_mode[POST_ITEM_CONTOUR_LEGEND] == 1;
    const uint16_t word = static_cast<uint16_t>(v->item_color[POST_ITEM_CONTOUR_LEGEND]);
    const uint32_t legendColor = Color_ToDevice(ds->deviceKind, ds->palette, word);
    const int32_t legendStyle = (word >> 12) & 7;
    const int32_t digits = v->legend_digits > 0 ? v->legend_digits : 4;
    const int32_t margin = POST_TITLE_MARGIN;

    // The font must be selected before the extent is taken, or the layout would be sized for
    // another font.
    View_SelectFont(ds, font);
    SIZE size{0, 0};
    // A fixed sample stands for all labels, so the layout does not shift with the values shown or
    // the digits chosen.
    const char* probe = ids ? "+0.000E+0=M1" : "+0.000E+0";
    View_TextExtent(ds, probe, static_cast<int32_t>(std::strlen(probe)), &size);
    const double tw = size.cx, th = size.cy;
    const double H = ds->winBottom - ds->winTop + 1, W = ds->winRight - ds->winLeft + 1;
    // Codes 1 and 6 are rows along the top and bottom. Of the columns, 0, 3 and 5 stand at the
    // left and the rest at the right; 0 and 2 start at the top, 5 and 7 end at the bottom, and the
    // others are centred.
    const int32_t code = v->item_label_mode[POST_ITEM_CONTOUR_LEGEND];
    const bool row = code == 1 || code == 6;

    // Swatch geometry: along the legend (band step) and across it (swatch size s, signed).
    double step = 0, s = 0;
    int32_t ax = 0, ay = 0, k = 1;
    if (!row) {
        const bool left = code == 0 || code == 3 || code == 5;
        // The bands share 90% of the height, or the height less one text line if that is smaller.
        // With H 600, th 16 and 5 levels, the step is 540 / 5 = 108.
        step = std::min(H - th, 0.9 * H) / n;
        s = left ? -1.5 * th : 1.5 * th;
        // Keeps a few levels from making very long bands by sizing them as if there were ten. In a
        // right-hand column with the numbers above, s is 24 and 36 < 108, so the step becomes 54
        // and the legend is 270 long.
        if (1.5 * s < step && n < 10) step = std::min(H - th, 0.9 * H) / 10;
        // The sign of s points from the base line towards the window edge. The base line therefore
        // lies 1.1 swatch sizes plus the margin inside the window, and the labels go on its inner
        // side.
        ax = left ? ds->winLeft + margin - static_cast<int32_t>(1.1 * s)
                  : ds->winRight - static_cast<int32_t>(1.1 * s) - margin;
        const int32_t span = static_cast<int32_t>(n * step);
        if (code == 0 || code == 2) ay = ds->winTop + static_cast<int32_t>(th);
        else if (code == 5 || code == 7) ay = ds->winBottom - static_cast<int32_t>(th) - span;
        else ay = ds->winTop + (static_cast<int32_t>(H) - span) / 2;
        // Number of bands from one label to the next so that lines of text do not overlap: th 16
        // and step 10 give 1 + 1 = 2, so every second boundary is labelled.
        k = static_cast<int32_t>(1.1 * th / step) + 1;
    } else {
        const bool top = code == 1;
        step = std::min(W - tw, 0.9 * W) / n;
        s = top ? -1.5 * th : 1.5 * th;
        if (1.5 * s < step && n < 10) step = std::min(W - tw, 0.9 * W) / 10;
        ax = ds->winLeft + (static_cast<int32_t>(W) - static_cast<int32_t>(n * step)) / 2;
        ay = top ? ds->winTop + margin - static_cast<int32_t>(1.1 * s)
                 : ds->winBottom - static_cast<int32_t>(1.1 * s) - margin;
        k = static_cast<int32_t>(tw / step) + 1;
    }
    const int32_t across = static_cast<int32_t>(s);
    // Point at position `along` from the start of level L's band line and `off` across.
    auto at = [&](int32_t level, int32_t off, int32_t* px, int32_t* py) {
        // Computed from the level number instead of added up, so rounding does not accumulate and
        // adjoining bands share the same boundary pixel.
        const int32_t along = static_cast<int32_t>((level - 1) * step);
        if (row) *px = ax + along, *py = ay + off;
        else *px = ax + off, *py = ay + along;
    };
    // Goes round the outline in order; swapping two corners would cross the polygon.
    auto quad = [&](int32_t from, int32_t to, int32_t* pts) {
        at(from, 0, &pts[0], &pts[1]);
        at(from, across, &pts[2], &pts[3]);
        at(to, across, &pts[4], &pts[5]);
        at(to, 0, &pts[6], &pts[7]);
    };
    int32_t pts[8];
    if (filled) {
        for (int32_t L = 1; L <= n; L++) {
            int32_t style = 0, pattern = 0;
            const uint32_t c = LevelColor(ds, L, &style, &pattern);
            quad(L, L + 1, pts);
            // Constructed after the colour is fetched, so the colour is worked out for the real
            // device kind and only the drawing sees the replaced one.
            const OverGlPicture over(ds);
            Gdi_Polygon(ds, 4, pts, c, GDI_STYLE_NONE, c, pattern, false, true, true);
        }
    } else {
        // Level 1 lies on the frame's own edge, so lines start at 2; a single level draws none.
        for (int32_t L = 2; L <= n; L++) {
            int32_t style = 0, pattern = 0;
            const uint32_t c = LevelColor(ds, L, &style, &pattern);
            int32_t x0, y0, x1, y1;
            at(L, 0, &x0, &y0);
            at(L, across, &x1, &y1);
            const OverGlPicture over(ds);
            Gdi_Line(ds, x0, y0, x1, y1, c, style);
        }
    }
    quad(1, n + 1, pts);
    {
        const OverGlPicture over(ds);
        Gdi_Polygon(ds, 4, pts, legendColor, legendStyle, legendColor, GDI_FILL_HOLLOW, true, false, true);
    }

    int32_t every = v->legend_label_freq > 0 ? v->legend_label_freq : k;
    // At the upper limit n, exactly the two ends are labelled, boundaries 1 and n + 1.
    every = std::clamp(every, 1, n);
    const int32_t gap = static_cast<int32_t>(th / 3);
    for (int32_t L = 1; L <= n + 1; L++) {
        if ((L - 1) % every != 0) continue;
        std::string text = FormatValue(Post_LevelValue(ds, L), digits);
        // The two ends are range limits and carry no letter; the first letter, A, belongs to level
        // 2.
        if (ids && L > 1 && L <= n) {
            char letter[8];
            Post_LevelLabel(L, letter, sizeof letter);
            text += "=" + std::string(letter);
        }
        if (filled) {
            int32_t x0, y0, x1, y1;
            at(L, 0, &x0, &y0);
            at(L, across, &x1, &y1);
            const OverGlPicture over(ds);
            Gdi_Line(ds, x0, y0, x1, y1, legendColor, 0);
        }
        int32_t style = 0, pattern = 0;
        // Boundary n + 1 has no colour of its own and takes that of the last band.
        const uint32_t c = viewColor ? legendColor : LevelColor(ds, std::min(L, n), &style, &pattern);
        int32_t x = 0, y = 0, alignH = 0, alignV = 0;
        if (!row) {
            const bool left = s < 0;
            at(L, 0, &x, &y);
            x += left ? gap : -gap;
            alignH = left ? 1 : 2;
            alignV = 0;
        } else {
            const bool top = s < 0;
            at(L, 0, &x, &y);
            y += top ? gap : -gap;
            alignH = 0;
            alignV = top ? 1 : 2;
        }
        View_DrawText(ds, text.c_str(), x, y, c, c, font, alignH, alignV);
    }
}

// The maximum takes the colour of level 1 and the minimum that of the last level, matching the
// ends of the legend. An entity that is missing or cannot be projected loses its own label without
// affecting the other.
void Post_DrawMaxMinMarkers(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    const OutputVectorRecord& c = Post_DrawData()->contour;
    const bool element = v->item_label_mode[POST_ITEM_CONTOUR_TYPE] == 1;
    const int32_t digits = v->contour_digits > 0 ? v->contour_digits : 5;
    const bool viewColor = v->item_color_mode[POST_ITEM_CONTOUR_LEGEND] == 1;
    const uint32_t legendColor =
        Color_ToDevice(ds->deviceKind, ds->palette, static_cast<uint16_t>(v->item_color[POST_ITEM_CONTOUR_LEGEND]));
    const int32_t font = v->item_label_mode[POST_ITEM_LABELS];
    const struct {
        int32_t id;
        double value;
        int32_t level;
    } marks[2] = {{c.maxId, c.maxValue, 1}, {c.minId, c.minValue, LegendLevelCount(v)}};
    for (const auto& m : marks) {
        int32_t x = 0, y = 0;
        if (!EntityPixel(ds, element, m.id, &x, &y)) continue;
        int32_t style = 0, pattern = 0;
        const uint32_t color = viewColor ? legendColor : LevelColor(ds, m.level, &style, &pattern);
        View_DrawText(ds, FormatValue(m.value, digits).c_str(), x, y, color, color, font, 0, 0);
    }
}
