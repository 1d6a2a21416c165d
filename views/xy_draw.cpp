// XY plot drawing: the plot, its title and legend blocks, the axes and the curves.
#include "views/xy_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "results/output_store.h"
#include "views/view_title_place.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_renderer.h"

namespace {

constexpr int32_t XY_LEGEND_LINE_CHARS = 105;
constexpr int32_t XY_DRAW_POLL_EVERY = 64;
// The widest tick label the X axis keeps room for.
const char* const XY_WIDEST_LABEL = "+0.000E+0";

struct Line {
    std::string text;
    uint32_t color;
};

uint32_t XyDeviceColor(const ViewDrawState* ds, int16_t word)
{
    // The cast keeps a word with its top bit set from widening to a negative number, which would
    // fill the upper half with ones.
    return Color_ToDevice(ds->deviceKind, ds->palette, static_cast<uint16_t>(word));
}
// The line style sits in bits 12 to 14 of the colour word: 0x3005 gives 3.
int32_t StyleOf(int16_t word) { return (static_cast<uint16_t>(word) >> 12) & 7; }
int32_t XyDrawPlotTypeOf(const ViewDrawState* ds) { return ds->view->item_label_mode[VIEW_ITEM_XY_AXES_STYLE]; }
int32_t FontOf(const ViewDrawState* ds) { return ds->view->item_label_mode[VIEW_ITEM_LABELS]; }
int32_t DigitsOf(const ViewDrawState* ds) { return ds->view->legend_digits > 0 ? ds->view->legend_digits : 4; }
bool CurveShown(const ViewRecord* v, int32_t c) { return v->item_draw[VIEW_ITEM_XY_CURVE_1 + c] != 0; }

// For character arrays in records, which can be full to the last byte without a terminator;
// strnlen keeps the read inside the field.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string Trimmed(const char* s)
{
    std::string t = s != nullptr ? s : "";
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::string RealText(double value, int32_t digits)
{
    // With 4 digits the formatter is given 10 and 4. Blanks around the number are trimmed because
    // they would count in the measured label widths.
    return Trimmed(Txt_FormatRealFirst(value, digits + 6, digits, true));
}
std::string ExpText(double value, int32_t digits)
{
    return Trimmed(Txt_FormatExpFirst(value, digits + 6, digits, true));
}

SIZE Extent(ViewDrawState* ds, const std::string& text)
{
    SIZE s{0, 0};
    View_TextExtent(ds, text.c_str(), static_cast<int32_t>(text.size()), &s);
    return s;
}

// The counter belongs to the caller. At 0 the next call polls the message queue at once, and after
// that every 64th call does, which is why View_DrawXyPlot resets it to 0 between phases.
bool Aborted(ViewDrawState* ds, int32_t* visited)
{
    if (ds->abortFlag != 0) return true;
    if ((*visited)++ % XY_DRAW_POLL_EVERY != 0) return false;
    return View_PollAbort(&ds->abortFlag, ds->pollMode);
}

void DrawLine(ViewDrawState* ds, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t word)
{
    // A renderer may come without a line function; nothing is drawn then.
    if (auto line = View_Renderer().line) line(ds, x0, y0, x1, y1, XyDeviceColor(ds, word), StyleOf(word));
}

// A block of lines placed like the post titles, taken out of the plot rectangle.
void DrawBlock(ViewDrawState* ds, RECT* plot, const std::vector<Line>& lines, int32_t code)
{
    if (lines.empty()) return;
    const int32_t font = FontOf(ds);
    // The font has to be selected before the widths are measured, or the block would be sized for
    // whatever font was used last.
    View_SelectFont(ds, font);
    int32_t width = 0;
    for (const Line& l : lines) width = std::max(width, static_cast<int32_t>(Extent(ds, l.text).cx));
    int32_t alignH = 1, alignV = 1, x = ds->winLeft, y = ds->winTop;
    const int32_t n = static_cast<int32_t>(lines.size());
    // Fills in the alignment and the position of the first line, and returns the distance between
    // lines, so the block is n * step high.
    const int32_t step = Post_PlaceTitleText(ds, n, code, &alignH, &alignV, &x, &y);
    RECT block = *plot;
    View_PlaceBlockRect(&block, code, x, y, width, n * step);
    for (const Line& l : lines) {
        View_DrawText(ds, l.text.c_str(), x, y, l.color, l.color, font, alignH, alignV);
        y += step;
    }
    View_RemainingRect(plot, block);
}

// The vector a curve names: in its output set, or for the set styles in the first set that has it.
bool CurveVector(const ViewRecord* v, int32_t c, OutputVectorRecord* out)
{
    if (Out_ReadVector(v->xy_output_set[c], v->xy_vector[c], out)) return true;
    // For the ID and position styles the named set is the one plotted, so a miss is final. The set
    // styles plot across sets, and any set holding the vector can supply its title and entity
    // kind.
    if (v->display_style != VIEW_STYLE_XY_VS_SET && v->display_style != VIEW_STYLE_XY_VS_SET_VALUE) return false;
    const int32_t from = std::max(ID_MIN, v->xy_first_set);
    for (int32_t set : Db_Ids(DBT_OUTPUT_SET, SET_MAIN, from))
        if (Out_ReadVector(set, v->xy_vector[c], out)) return true;
    return false;
}

bool ReadPoint(int32_t tableSet, int32_t id, double* x, double* y, XyPointRecord* rec)
{
    int32_t key = id;
    if (!Db_Read(key, rec, tableSet)) return false;
    float fx, fy;
    // Undoes the byte copy of View_XyStorePoint. The values stay in axis space: a 3 on a
    // logarithmic axis stands for 1000.
    std::memcpy(&fx, rec->key1, sizeof fx);
    std::memcpy(&fy, rec->key2, sizeof fy);
    *x = fx, *y = fy;
    return true;
}

// Visits the points of a table in order with their pixels; stops on a cancel or when fn says so.
template <typename Fn> void ForEachPoint(ViewDrawState* ds, int32_t tableSet, const RECT& p, const XyRanges& r, Fn fn)
{
    int32_t visited = 0;
    for (int32_t id : Db_Ids(DBT_ID_SORT, tableSet)) {
        if (Aborted(ds, &visited)) return;
        double x, y;
        XyPointRecord rec;
        // A record that cannot be read is passed over, so a line simply joins the points on either
        // side of it.
        if (!ReadPoint(tableSet, id, &x, &y, &rec)) continue;
        int32_t px, py;
        View_XyToPixel(p.left, p.top, p.right, p.bottom, r, x, y, &px, &py);
        if (!fn(id, x, y, px, py)) return;
    }
}

void DeleteTables()
{
    // Curve c keeps its points in table set c + 1, so this clears the tables of all curves.
    for (int32_t c = 0; c < VIEW_XY_CURVES; c++) Db_DeleteSet(DBT_ID_SORT, c + 1);
}

}  // namespace

// Without titles, curve 0 with set 2 and vector 7 reads "1: O2, V7" in the ID and position styles.
// In the set styles no single set applies, so the entity is named instead: "1: V7, N15". A curve
// factor other than 1 follows in parentheses.
std::string View_XyLegendLine(const ViewDrawState* ds, int32_t c)
{
    const ViewRecord* v = ds->view;
    const bool titles = v->item_color_mode[VIEW_ITEM_XY_LEGEND] == 1;
    const bool bySet = v->display_style == VIEW_STYLE_XY_VS_SET || v->display_style == VIEW_STYLE_XY_VS_SET_VALUE;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%i: ", c + 1);
    std::string line = buf;
    if (!bySet) {
        OutputSetRecord s;
        const std::string t = Out_ReadSet(v->xy_output_set[c], &s) ? Bounded(s.title, sizeof s.title) : "";
        // An unreadable set or an empty title falls back to the number form, so the entry never
        // lacks its set.
        if (titles && !t.empty()) {
            line += t;
        } else {
            std::snprintf(buf, sizeof buf, "O%ld", static_cast<long>(v->xy_output_set[c]));
            line += buf;
        }
        line += ", ";
    }
    OutputVectorRecord vec;
    const bool haveVector = CurveVector(v, c, &vec);
    const std::string vt = haveVector ? Bounded(vec.title, sizeof vec.title) : "";
    if (titles && !vt.empty()) {
        char suffix[16];
        Post_ComplexSuffix(v->xy_vector[c], suffix, sizeof suffix);
        line += vt + suffix;
    } else {
        std::snprintf(buf, sizeof buf, "V%ld", static_cast<long>(v->xy_vector[c]));
        line += buf;
    }
    if (bySet) {
        // vec is filled only when haveVector is true, so that is tested first; a curve whose
        // vector is not found is labelled as an element.
        const bool nodal = haveVector && vec.entityKind == OUT_KIND_NODAL;
        if (titles)
            std::snprintf(buf, sizeof buf, ", %s %ld", Shell_EntityTypeName(nodal ? DBT_NODE : DBT_ELEMENT),
                          static_cast<long>(v->xy_entity[c]));
        else std::snprintf(buf, sizeof buf, ", %c%ld", nodal ? 'N' : 'E', static_cast<long>(v->xy_entity[c]));
        line += buf;
    }
    if (v->xy_curve_factor[c] != 1.0f) line += " (" + RealText(v->xy_curve_factor[c], DigitsOf(ds)) + ")";
    // The cut comes after all parts are joined, so long titles can push the entity and the factor
    // off the end.
    if (line.size() > XY_LEGEND_LINE_CHARS) line.resize(XY_LEGEND_LINE_CHARS);
    return line;
}

// An ID plot can mix curves of nodes and elements, so both names appear, joined by a slash, when
// both flags were set while gathering. A missing function gives an empty title.
std::string View_XyAxisTitle(const ViewDrawState* ds, bool nodeFlag, bool elementFlag)
{
    const ViewRecord* v = ds->view;
    char buf[96];
    switch (v->display_style) {
    case VIEW_STYLE_XY_VS_ID: {
        std::string t;
        if (nodeFlag) t += Shell_EntityTypeName(DBT_NODE);
        if (nodeFlag && elementFlag) t += "/";
        if (elementFlag) t += Shell_EntityTypeName(DBT_ELEMENT);
        return t + " ID";
    }
    case VIEW_STYLE_XY_VS_SET: return Shell_EntityTypeName(DBT_OUTPUT_SET);
    case VIEW_STYLE_XY_VS_SET_VALUE: return "Set Value";
    case VIEW_STYLE_XY_VS_POSITION: {
        const char axis = v->xy_position_axis == 0 ? 'X' : (v->xy_position_axis == 1 ? 'Y' : 'Z');
        std::snprintf(buf, sizeof buf, "%c %s %ld", axis, Shell_EntityTypeName(DBT_CSYS),
                      static_cast<long>(v->xy_csys));
        return buf;
    }
    case VIEW_STYLE_XY_OF_FUNCTION: {
        FunctionRecord f;
        int32_t key = v->function_id;
        if (Id_IsNone(key) || !Db_Read(key, &f)) return "";
        return Bounded(f.title, sizeof f.title);
    }
    default: return "";
    }
}

void View_DrawXyTitles(HWND window, ViewDrawState* ds, RECT* plot)
{
    (void)window;
    const ViewRecord* v = ds->view;
    const uint32_t color = XyDeviceColor(ds, v->item_color[VIEW_ITEM_XY_TITLES]);
    std::vector<Line> lines;
    // An empty title or subtitle is left out instead of becoming a blank line, so it takes no
    // height from the plot.
    for (const std::string& t :
         {Bounded(v->xy_title, sizeof v->xy_title), Bounded(v->xy_subtitle, sizeof v->xy_subtitle)})
        if (!t.empty()) lines.push_back({t, color});
    DrawBlock(ds, plot, lines, v->item_label_mode[VIEW_ITEM_XY_TITLES]);
}

void View_DrawXyLegend(HWND window, ViewDrawState* ds, RECT* plot)
{
    (void)window;
    const ViewRecord* v = ds->view;
    std::vector<Line> lines;
    // Vector number 0 means the curve has none. Leaving a curve out does not renumber the others,
    // because the line text takes its number from c.
    for (int32_t c = 0; c < VIEW_XY_CURVES; c++)
        if (v->xy_vector[c] != 0 && CurveShown(v, c))
            lines.push_back({View_XyLegendLine(ds, c), XyDeviceColor(ds, v->item_color[VIEW_ITEM_XY_CURVE_1 + c])});
    DrawBlock(ds, plot, lines, v->item_label_mode[VIEW_ITEM_XY_LEGEND]);
}

// Draws the axes and shrinks p on the way: what is left on return is the rectangle the curves are
// drawn in. The order matters. The Y ticks need the final height, the left margin needs the Y
// labels, and the X ticks need the final width. Ranges are in axis space, and View_XyCheckRanges
// must have opened them first.
void View_DrawXyAxes(ViewDrawState* ds, RECT* p, const XyRanges& r, bool nodeFlag, bool elementFlag)
{
    const ViewRecord* v = ds->view;
    const int32_t plotType = XyDrawPlotTypeOf(ds), font = FontOf(ds), digits = DigitsOf(ds);
    const int32_t sc = std::max(1, ds->deviceScale);
    const bool logX = View_XyLogAxis(plotType, true), logY = View_XyLogAxis(plotType, false);
    const int16_t axesWord = v->item_color[VIEW_ITEM_XY_AXES_STYLE];
    const int16_t xGridWord = v->item_color[VIEW_ITEM_XY_X_RANGE], yGridWord = v->item_color[VIEW_ITEM_XY_Y_RANGE];
    const bool xGrid = v->item_draw[VIEW_ITEM_XY_X_RANGE] != 0, yGrid = v->item_draw[VIEW_ITEM_XY_Y_RANGE] != 0;
    const uint32_t titleColor = XyDeviceColor(ds, v->item_color[VIEW_ITEM_XY_TITLES]);
    View_SelectFont(ds, font);
    // Text height is the unit for margins and spacing and is divided by below, so it is kept at 1
    // or more. The tick length g is half of it rounded up: 13 gives 7.
    const int32_t h = std::max(1, static_cast<int32_t>(Extent(ds, "0").cy));
    const int32_t g = (h + 1) / 2;
    auto plain = [&](double a, bool xAxis) { return View_XyAxisValue(ds, plotType, a, xAxis); };
    auto label = [&](const std::string& text, int32_t x, int32_t y, int32_t alignH, int32_t alignV) {
        View_DrawText(ds, text.c_str(), x, y, titleColor, titleColor, font, alignH, alignV);
    };

    // 1. Y labels in the exponent form when the values span more than four decades from 1.
    auto decades = [&](double a) {
        // Measures the distance from 1 in powers of ten, in either direction: 50000 gives 4.7 and
        // 0.00001 gives 5, so both bring the exponent form, while 10000 gives 4 and does not. Zero
        // has no logarithm and counts as 0.
        const double pv = plain(a, false);
        return pv == 0.0 ? 0.0 : std::fabs(std::log10(std::fabs(pv)));
    };
    const bool expForm = std::max(decades(r.yMin), decades(r.yMax)) > 4.0;
    auto yText = [&](double a) {
        return expForm ? ExpText(plain(a, false), digits) : RealText(plain(a, false), digits);
    };

    // 2-3. Room for the X labels and title; the Y ticks.
    p->bottom -= 2 * h + g + 2;
    // A label beside the topmost tick reaches half a text height above it, so that much is kept
    // free.
    p->top += (h + 1) / 2 + 1;
    double n;
    // Without a user count there is one tick per two text heights: 300 pixels at height 15 give
    // 300 / 30 + 1 = 11. The logarithmic count covers whole decades: a range of 0.5 to 2.3 spans
    // decades 0, 1 and 2 and gives 31.
    if (!logY) n = v->xy_y_tics >= 2 ? v->xy_y_tics : std::trunc((p->bottom - p->top) / (2.0 * h)) + 1;
    else n = (std::trunc(r.yMax) - std::trunc(r.yMin) + 1) * 10 + 1;
    // Stops when the rectangle is too small for two ticks, or when the count is NaN or too large
    // to loop over. The negated test is what catches NaN. At least 2 ticks also keep the step
    // below from dividing by zero.
    if (!(n >= 2) || n > 1e6) return;
    const int32_t ny = static_cast<int32_t>(n);
    const double yStep = (r.yMax - r.yMin) / (ny - 1);
    auto yTick = [&](int32_t k) { return View_XyTickValue(ds, r.yMin, k, yStep, false); };

    // 4. Room for the Y labels and half the widest X label.
    int32_t widest = 0;
    // Every label is formatted and measured here, before the left edge moves, because the edge
    // depends on the widest one.
    for (int32_t k = 0; k < ny; k++) widest = std::max(widest, static_cast<int32_t>(Extent(ds, yText(yTick(k))).cx));
    // The room covers the label, the tick of length g and a gap of one scaled pixel on either side
    // of the label.
    p->left += widest + 2 * sc + g;
    const int32_t xLabelWidth = Extent(ds, XY_WIDEST_LABEL).cx;
    p->right -= (xLabelWidth + 1) / 2 + sc;

    // 5. On a logarithmic Y axis only every f-th tick is labelled where the decade is crowded.
    int32_t f = 1;
    if (logY) {
        auto rowOf = [&](int32_t k) {
            int32_t px, py;
            View_XyToPixel(p->left, p->top, p->right, p->bottom, r, r.xMin, yTick(k), &px, &py);
            return py;
        };
        const int32_t ten = rowOf(10);
        // Compares the gap below the 10 tick with the text height; ticks 8, 7 and 4 are the
        // multiples 9, 8 and 5. If a decade is 200 pixels high, they lie about 9, 19 and 60 pixels
        // below it. With text 13 high, 9 is too tight and 19 is enough, so f is 2.
        f = rowOf(8) - ten > h ? 1 : (rowOf(7) - ten > h ? 2 : (rowOf(4) - ten > h ? 5 : 10));
    }
    // 6. Y ticks, grid lines and labels.
    for (int32_t k = 0; k < ny; k++) {
        const double t = yTick(k);
        if (!(r.yMin - 1e-15 < t && t < r.yMax + 1e-15)) continue;
        int32_t px, py;
        View_XyToPixel(p->left, p->top, p->right, p->bottom, r, r.xMin, t, &px, &py);
        DrawLine(ds, p->left, py, p->left - g, py, axesWord);
        if (yGrid) DrawLine(ds, p->left, py, p->right, py, yGridWord);
        // Tick k stands for the multiple k % 10 + 1, hence the + 1: f = 2 labels 2, 4, 6, 8 and
        // 10, f = 5 labels 5 and 10, and f = 10 labels the 10 alone.
        if ((k + 1) % f == 0) label(yText(t), p->left - g - sc, py, 2, 0);
    }

    // 7-8. X ticks: whole steps for IDs and sets on a linear axis.
    const bool whole = !logX && (v->display_style == VIEW_STYLE_XY_VS_ID || v->display_style == VIEW_STYLE_XY_VS_SET);
    double m;
    // By default the ticks are spaced by the widest label plus a gap: 700 pixels with a label of
    // 63 and g = 7 give 700 / 70 + 1 = 11.
    if (!logX)
        m = v->xy_x_tics >= 2 ? v->xy_x_tics
                              : std::trunc((p->right - p->left) / static_cast<double>(xLabelWidth + g)) + 1;
    else m = (std::trunc(r.xMax) - std::trunc(r.xMin) + 1) * 10 + 1;
    if (!(m >= 2) || m > 1e6) return;
    double s;
    if (whole) {
        // The step is cut to a whole number and the count worked out again from it. For 1 to 95
        // and 11 ticks, 94 / 10 gives 9, and 94 / 9 gives 10 + 1 = 11 ticks at 1, 10, 19 and on to
        // 91. A step of 0 becomes 1, so 1 to 4 gets 4 ticks instead of repeated IDs.
        s = std::trunc(std::trunc(r.xMax - r.xMin) / (m - 1));
        if (s == 0) s = 1;
        m = std::trunc((r.xMax - r.xMin) / s) + 1;
    } else {
        s = (r.xMax - r.xMin) / (m - 1);
    }
    // 9. X ticks, grid lines and labels, every one labelled.
    const int32_t mx = static_cast<int32_t>(std::min(m, 1e6));
    // The loop runs one tick past the count; the range test below drops whatever falls outside.
    for (int32_t k = 0; k <= mx; k++) {
        double value;
        std::string text;
        if (logX) {
            value = View_XyTickValue(ds, r.xMin, k, s, true);
            text = RealText(plain(value, true), digits);
        } else if (whole) {
            value = std::round(k * s + r.xMin);
            // Values beyond the 32-bit range are written as reals, since casting them to int32_t
            // would be undefined.
            text = value > 2147483647.0 || value < -2147483647.0
                       ? RealText(value, digits)
                       : Trimmed(Txt_FormatIntFirst(static_cast<int32_t>(value), true));
            // A number formatted as blank still has to label its tick, so it is shown as 0.
            if (text.empty()) text = "0";
        } else {
            value = k * s + r.xMin;
            text = RealText(value, digits);
        }
        // Logarithmic ticks start at the whole decade, which can lie before the range: with xMin
        // at 0.5 the ticks for 1, 2 and 3 (0, 0.30 and 0.48) are dropped here.
        if (!(r.xMin <= value && value <= r.xMax)) continue;
        int32_t px, py;
        View_XyToPixel(p->left, p->top, p->right, p->bottom, r, value, r.yMin, &px, &py);
        DrawLine(ds, px, p->bottom, px, p->bottom + g, axesWord);
        if (xGrid) DrawLine(ds, px, p->bottom, px, p->top, xGridWord);
        label(text, px, p->bottom + g + sc, 0, 1);
    }
    // 10. The axes and, with a grid, the frame.
    DrawLine(ds, p->left, p->bottom, p->left, p->top, axesWord);
    DrawLine(ds, p->left, p->bottom, p->right, p->bottom, axesWord);
    // Either grid brings both remaining sides of the frame: the right side in the X grid's colour
    // and style, the top in the Y grid's.
    if (xGrid || yGrid) {
        DrawLine(ds, p->right, p->bottom, p->right, p->top, xGridWord);
        DrawLine(ds, p->left, p->top, p->right, p->top, yGridWord);
    }
    // 11. The X-axis title.
    label(View_XyAxisTitle(ds, nodeFlag, elementFlag), p->right, p->bottom + g + h + 2 * sc, 2, 1);
}

void View_DrawXyMarkers(ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot, const XyRanges& r)
{
    auto polygon = View_Renderer().polygon;
    if (polygon == nullptr) return;
    const uint32_t fill = XyDeviceColor(ds, ds->view->item_color[VIEW_ITEM_XY_CURVE_1 + curve]);
    const uint32_t edge = XyDeviceColor(ds, ds->view->background_color);
    const int32_t s = ds->symbolSize;
    // A marker is a filled square of 2 * symbolSize centred on the point, edged in the background
    // colour so that overlapping markers stay distinguishable.
    ForEachPoint(ds, tableSet, plot, r, [&](int32_t, double, double, int32_t px, int32_t py) {
        const int32_t pts[8] = {px - s, py - s, px + s, py - s, px + s, py + s, px - s, py + s};
        polygon(ds, 4, pts, edge, 0, fill, 0, true, true, false);
        return true;
    });
}

void View_DrawXyLines(HWND window, ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot,
                      const XyRanges& r)
{
    (void)window;
    const int16_t word = ds->view->item_color[VIEW_ITEM_XY_CURVE_1 + curve];
    bool first = true;
    int32_t lx = 0, ly = 0;
    // Joins each point to the one before it in table order, so a curve of a single point draws
    // nothing. Points outside the ranges still take part, which lets the line run on to the plot
    // edge.
    ForEachPoint(ds, tableSet, plot, r, [&](int32_t, double, double, int32_t px, int32_t py) {
        if (!first) DrawLine(ds, lx, ly, px, py, word);
        first = false;
        lx = px, ly = py;
        return true;
    });
}

void View_DrawXyPointLabel(ViewDrawState* ds, int32_t curve, int32_t tableSet, int32_t point, int32_t x, int32_t y,
                           int32_t alignH, int32_t alignV)
{
    const ViewRecord* v = ds->view;
    double px, py;
    XyPointRecord rec;
    if (!ReadPoint(tableSet, point, &px, &py, &rec)) return;
    const uint16_t word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_XY_CURVE_1 + curve]);
    const int32_t mode = v->item_label_mode[VIEW_ITEM_XY_CURVE_1 + curve];
    // Modes 1 and 3 show the entity ID; the other modes reaching this point show the value.
    if (mode == 1 || mode == 3) {
        View_DrawIdLabel(ds, 0, rec.entity, x, y, word, word, FontOf(ds), alignH, alignV);
        return;
    }
    // The factor divides the value below, so a factor of 0 leaves no value to show.
    const double scale = v->xy_curve_factor[curve];
    if (scale == 0.0) return;
    const int32_t digits = DigitsOf(ds);
    // Labels give the vector's own value, not the plotted height. With factor 10 on a logarithmic
    // axis, a stored 3.301 is 2000 on the axis and is labelled 200.
    View_DrawValueLabel(ds, View_XyAxisValue(ds, XyDrawPlotTypeOf(ds), py, false) / scale, digits + 6, digits, x, y,
                        word, word, FontOf(ds), alignH, alignV);
}

void View_DrawXyLabels(ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot, const XyRanges& r)
{
    const ViewRecord* v = ds->view;
    const int32_t mode = v->item_label_mode[VIEW_ITEM_XY_CURVE_1 + curve];
    // Labels keep clear of the marker by its half size; a curve drawn with lines alone has no
    // marker to clear.
    const int32_t l = v->item_color_mode[VIEW_ITEM_XY_CURVE_1 + curve] == 1 ? 0 : ds->symbolSize;
    ds->winTop -= l;
    const bool every = mode == 1 || mode == 2;
    // The table keeps floats and the ranges doubles, so the largest point could miss its own range
    // by a rounding step. The margin is relative: a yMax of 200 accepts values up to 200.002.
    const double lo = r.yMin - std::fabs(r.yMin) * 1e-5, hi = r.yMax + std::fabs(r.yMax) * 1e-5;
    struct Extreme {
        int32_t id = 0, px = 0, py = 0;
        double y = 0;
    } top, low;
    ForEachPoint(ds, tableSet, plot, r, [&](int32_t id, double, double y, int32_t px, int32_t py) {
        if (y >= lo && y <= hi) {
            // Point IDs start at 1, so 0 marks an extreme not found yet. The strict comparison
            // keeps the first of several equal values.
            if (top.id == 0 || y > top.y) top = {id, px, py, y};
            if (low.id == 0 || y < low.y) low = {id, px, py, y};
        }
        if (every) View_DrawXyPointLabel(ds, curve, tableSet, id, px, py - l, 0, 2);
        return true;
    });
    // With every point labelled the extremes already have theirs; otherwise just modes 3 and 4 ask
    // for them.
    if (every || (mode != 3 && mode != 4)) return;
    // The lowest point is labelled below and the highest above, so when one point is both, its two
    // labels do not cover each other.
    if (low.id != 0) View_DrawXyPointLabel(ds, curve, tableSet, low.id, low.px, low.py + l, 0, 1);
    if (top.id != 0) View_DrawXyPointLabel(ds, curve, tableSet, top.id, top.px, top.py - l, 0, 2);
}

// Works in two passes. The first gathers all shown curves, because they share one pair of axes and
// the ranges are not known until the last is in; the second draws them from their tables. False is
// returned for a failed write alone; a cancel or a plot without data returns true.
bool View_DrawXyPlot(HWND window, ViewDrawState* ds)
{
    if (ds->changesOnly) return true;
    const ViewRecord* v = ds->view;
    const bool function = v->display_style == VIEW_STYLE_XY_OF_FUNCTION;
    RECT plot{ds->winLeft, ds->winTop, ds->winRight, ds->winBottom};
    XyRanges r;
    bool nodeFlag = false, elementFlag = false;
    int32_t polls = 0;
    for (int32_t c = 0; c < VIEW_XY_CURVES; c++) {
        if (!CurveShown(v, c)) continue;
        if (Aborted(ds, &polls)) {
            DeleteTables();
            return true;
        }
        if (!View_GatherXyCurve(ds, c, c + 1, &r, &nodeFlag, &elementFlag)) {
            DeleteTables();
            return false;
        }
        if (function) break;  // every curve of this style is the same function
    }
    polls = 0;
    // Ranges nothing has widened still have their minimum above their maximum, so no usable point
    // or range means nothing is drawn, not even the titles.
    if (r.xMin > r.xMax || r.yMin > r.yMax || Aborted(ds, &polls)) {
        DeleteTables();
        return true;
    }
    if (v->item_draw[VIEW_ITEM_XY_TITLES]) View_DrawXyTitles(window, ds, &plot);
    if (v->item_draw[VIEW_ITEM_XY_LEGEND] && !function) View_DrawXyLegend(window, ds, &plot);
    // Has to come after the empty test, which it would disturb by changing the ranges, and before
    // the axes, which divide by their width and height.
    View_XyCheckRanges(v->display_style, XyDrawPlotTypeOf(ds), &r.xMin, &r.xMax, &r.yMin, &r.yMax);
    View_DrawXyAxes(ds, &plot, r, nodeFlag, elementFlag);

    const RECT area{ds->winLeft, ds->winTop, ds->winRight, ds->winBottom};
    // The draw window is narrowed to the plot rectangle for the curves, and area brings it back
    // afterwards. The exits from the loop below are breaks, not returns, so that the tables are
    // deleted and the window restored after a cancel too.
    ds->winLeft = plot.left, ds->winTop = plot.top, ds->winRight = plot.right, ds->winBottom = plot.bottom;
    for (int32_t c = 0; c < VIEW_XY_CURVES; c++) {
        if (!CurveShown(v, c)) continue;
        polls = 0;
        if (Aborted(ds, &polls)) break;
        switch (v->item_color_mode[VIEW_ITEM_XY_CURVE_1 + c]) {
        case 0: View_DrawXyMarkers(ds, c, c + 1, plot, r); break;
        case 1: View_DrawXyLines(window, ds, c, c + 1, plot, r); break;
        case 2:
            View_DrawXyLines(window, ds, c, c + 1, plot, r);
            View_DrawXyMarkers(ds, c, c + 1, plot, r);
            break;
        default: break;
        }
        if (v->item_label_mode[VIEW_ITEM_XY_CURVE_1 + c] != 0) View_DrawXyLabels(ds, c, c + 1, plot, r);
        // Each table is dropped as soon as its curve is drawn; the call after the loop clears
        // those a cancel left behind.
        Db_DeleteSet(DBT_ID_SORT, c + 1);
        if (function) break;
    }
    DeleteTables();
    ds->winLeft = area.left, ds->winTop = area.top, ds->winRight = area.right, ds->winBottom = area.bottom;

    // A screen plot leaves its frame and ranges for the XY zoom and pan commands.
    const double w = static_cast<double>(area.right) - area.left, h = static_cast<double>(area.bottom) - area.top;
    // The record is read afresh and just its plot ranges are replaced, so the write puts back the
    // stored settings and not the draw state's copy.
    ViewRecord stored;
    int32_t key = ds->viewId;
    if (ds->deviceKind == 0 && w > 0 && h > 0 && !Id_IsNone(key) && Db_Read(key, &stored)) {
        // The order has to match View_XyPercentToValue: four frame edges, then four range ends. In
        // a window 800 wide starting at 0, a plot edge at 80 is stored as 10 percent. Percentages
        // are relative to the whole draw window, which is why area is used and not the narrowed
        // one.
        const double frame[8] = {(plot.left - area.left) / w * 100,
                                 (plot.top - area.top) / h * 100,
                                 (plot.right - area.left) / w * 100,
                                 (plot.bottom - area.top) / h * 100,
                                 r.xMin,
                                 r.xMax,
                                 r.yMin,
                                 r.yMax};
        for (int32_t i = 0; i < 8; i++) stored.xy_plot_ranges[i] = static_cast<float>(frame[i]);
        key = ds->viewId;
        Db_Write(key, &stored);
    }
    return true;
}
