// Workplane rulers: tick planning and drawing.
#include "render_gl/gl_geom_workplane.h"

#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/sym_workplane.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_projection.h"

namespace {

constexpr double TICK_EPS = 1e-15;
constexpr double END_EPS = 1e-8;
constexpr int32_t TICKS_MAX = 100000;         // a ruler never draws more ticks than this
constexpr int32_t ITEM_LABEL_COLOR = 0;       // view colour word +742: letters, ticks' labels
constexpr int32_t RULER_ITEM_WORKPLANE = 34;  // view colour word +810: the axis line and ticks
constexpr int32_t LABEL_CHARS = 30;

void RulerColor(const ViewDrawState* ds, uint32_t word)
{
    float r, g, b;
    Gl_ColorRgb(ds, word, &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
}

void Text(const double at[3], const char* text)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_RasterPos3i(at[0], at[1], at[2]);
    gl.GL_ListBase(GL_FONT_LIST_BASE);
    gl.GL_CallLists(static_cast<int32_t>(std::strlen(text)), GLC_UNSIGNED_BYTE, text);
}

// A tick's value label where the GDI picture puts it: beyond the tick's end, aligned by the
// tick's direction on the screen, its box as the GDI drawer measures it. The glyphs are drawn from
// the text's baseline, so the raster position is the box's left end a text ascent below its top,
// carried from window pixels into the model along the view's screen directions.
// The boxes of the labels the workplane drawn last has so far: a label that would touch one of
// them is left out, as the GDI rulers leave it out.
std::vector<RECT> s_glRulerLabels;

void TickLabel(ViewDrawState* ds, const double foot[3], const double top[3], double value, const char* text)
{
    double pb[3], pt[3];
    if (!View_ProjectEntity(ds, DBT_CSYS, 0, pb, &foot[0], &foot[1], &foot[2]) ||
        !View_ProjectEntity(ds, DBT_CSYS, 0, pt, &top[0], &top[1], &top[2]) || !std::isfinite(pt[0]) ||
        !std::isfinite(pt[1])) {
        Text(top, text);
        return;
    }
    const double nu = pt[0] - pb[0], nv = pt[1] - pb[1], n = std::sqrt(nu * nu + nv * nv);
    const double u = n > 0 ? nu / n : 0, v = n > 0 ? nv / n : 0;
    const int32_t alignH = (u > -0.3 && u < 0.3) ? 0 : (u >= 0 ? 1 : 2);
    const int32_t alignV = (v > -0.3 && v < 0.3) ? 0 : (v >= 0 ? 1 : 2);
    int32_t x, y;
    View_ModelToScreen(ds, pt[0], pt[1], &x, &y);
    const int32_t font = ds->view->item_label_mode[VIEW_ITEM_LABELS];
    const RECT box = View_ValueLabelBox(ds, value, 10, 7, x, y, font, alignH, alignV);
    for (const RECT& other : s_glRulerLabels)
        if (Sym_LabelBoxesTouch(other, box)) return;
    s_glRulerLabels.push_back(box);
    TEXTMETRIC tm{};
    const int32_t ascent = ds->dc != nullptr && GetTextMetrics(ds->dc, &tm) ? tm.tmAscent : box.bottom - box.top;
    double right[3], down[3], toward[3];
    Gl_ScreenDirections(ds, right, down, toward);
    double at[3];
    for (int i = 0; i < 3; i++) at[i] = top[i] + (box.left - x) * right[i] + (box.top + ascent - y) * down[i];
    Text(at, text);
}

}  // namespace

std::vector<GlRulerTick> Gl_WorkplaneTicks(double tmin, double tmax, double spacing, int32_t divisions)
{
    std::vector<GlRulerTick> ticks;
    // Without a positive step the tick loop would never end: such a ruler has no ticks.
    if (!(spacing > 0) || divisions < 1 || !std::isfinite(tmin) || !std::isfinite(tmax)) return ticks;
    const double step = spacing / divisions;
    // The first tick is the first multiple of the step at or after tmin, on either side of 0;
    // the counter is the tick's place between two labels.
    const double rem = std::fmod(tmin, step);
    double value = tmin;
    if (rem > TICK_EPS && step - rem > TICK_EPS) value = tmin + (step - rem);
    else if (rem < -TICK_EPS && -rem < step - TICK_EPS) value = tmin - rem;
    int32_t counter = Vec_Round(std::fmod(value, spacing) / step);
    for (int32_t n = 0; value <= tmax + END_EPS && n < TICKS_MAX; n++) {
        GlRulerTick t{};
        t.value = value;
        const int32_t m = ((counter % divisions) + divisions) % divisions;
        if (m == 0) t.kind = GL_TICK_LABELLED;
        else if (divisions % 2 == 0 && m % (divisions / 2) == 0) t.kind = GL_TICK_MIDDLE;
        else t.kind = GL_TICK_SHORT;
        if (t.kind == GL_TICK_LABELLED) {
            const double shown = std::fabs(value) < spacing / 100 ? 0.0 : value;
            char buf[LABEL_CHARS + 1];
            std::strncpy(buf, Txt_FormatRealFirst(shown, 10, 7, true), LABEL_CHARS);
            buf[LABEL_CHARS] = '\0';
            Txt_Trim(buf);
            std::strncpy(t.label, buf, sizeof t.label - 1);
        }
        ticks.push_back(t);
        counter++;
        value += step;
    }
    return ticks;
}

bool Gl_DrawWorkplaneRuler(ViewDrawState* ds, const double start[3], const double end[3],
                           const double reference[3], bool xRuler, bool labelAtEnd, double tmin, double tmax,
                           double spacing, int32_t divisions)
{
    const GlModuleTable& gl = g_glModule;
    double a[3], d[3];
    for (int i = 0; i < 3; i++) a[i] = start[i] - reference[i], d[i] = end[i] - start[i];
    Vec_Normalize(&a[0], &a[1], &a[2], true);
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    // Tick lengths in model units, from the window's symbol length.
    const double longLen = 0.5 * ds->symbolLength, shortLen = longLen / 2, middleLen = (longLen + shortLen) / 2;
    const uint32_t axisWord =
        ds->view != nullptr ? static_cast<uint16_t>(ds->view->item_color[RULER_ITEM_WORKPLANE]) : 0;
    const uint32_t labelWord = ds->view != nullptr ? static_cast<uint16_t>(ds->view->item_color[ITEM_LABEL_COLOR]) : 0;

    double tip[3];
    for (int i = 0; i < 3; i++) tip[i] = start[i] + (tmax - tmin) * d[i];
    RulerColor(ds, axisWord);
    gl.GL_Begin(GLC_LINES);
    gl.GL_Vertex3d(start[0], start[1], start[2]);
    gl.GL_Vertex3d(tip[0], tip[1], tip[2]);
    gl.GL_End();
    RulerColor(ds, labelWord);
    Text(labelAtEnd ? tip : start, xRuler ? "X" : "Y");

    for (const GlRulerTick& t : Gl_WorkplaneTicks(tmin, tmax, spacing, divisions)) {
        const double len = t.kind == GL_TICK_LABELLED ? longLen : t.kind == GL_TICK_MIDDLE ? middleLen : shortLen;
        double foot[3], top[3];
        for (int i = 0; i < 3; i++) foot[i] = start[i] + (t.value - tmin) * d[i], top[i] = foot[i] + len * a[i];
        RulerColor(ds, axisWord);
        gl.GL_Begin(GLC_LINES);
        gl.GL_Vertex3d(foot[0], foot[1], foot[2]);
        gl.GL_Vertex3d(top[0], top[1], top[2]);
        gl.GL_End();
        if (t.kind == GL_TICK_LABELLED) {
            RulerColor(ds, labelWord);
            TickLabel(ds, foot, top, std::fabs(t.value) < spacing / 100 ? 0.0 : t.value, t.label);
        }
    }
    return true;
}

namespace {

bool DrawWorkplane(ViewDrawState* ds, int32_t colorIndex, bool loadFont)
{
    Sym_ComputeWorkplaneExtents();
    s_glRulerLabels.clear();
    if (ds->view == nullptr || ds->view->item_draw[RULER_ITEM_WORKPLANE] == 0) return true;
    double e[4];
    Sym_WorkplaneExtents(e);
    const double uv[4][2] = {{e[0], e[2]}, {e[1], e[2]}, {e[1], e[3]}, {e[0], e[3]}};
    double c[4][3];
    for (int i = 0; i < 4; i++) Csys_WorkplaneToGlobal(uv[i][0], uv[i][1], 0.0, &c[i][0], &c[i][1], &c[i][2]);
    const GlModuleTable& gl = g_glModule;
    RulerColor(ds, static_cast<uint32_t>(colorIndex));
    gl.GL_Begin(GLC_LINE_LOOP);
    for (const double* p : c) gl.GL_Vertex3d(p[0], p[1], p[2]);
    gl.GL_End();
    if (ds->view->item_label_mode[RULER_ITEM_WORKPLANE] != 0) return true;  // rulers skipped
    // The ruler labels are drawn through the context's glyph lists, in the view's label font.
    if (loadFont) Gl_LoadRulerFont(ds);
    else View_SelectFont(ds, ds->view->item_label_mode[VIEW_ITEM_LABELS]);
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    const double spacing = wp.rulerSpacing;
    const int32_t divisions = wp.rulerDivisions;
    if (wp.drawXRuler) {
        if (e[3] >= TICK_EPS)
            Gl_DrawWorkplaneRuler(ds, c[0], c[1], c[3], true, e[1] > TICK_EPS, e[0], e[1], spacing, divisions);
        else Gl_DrawWorkplaneRuler(ds, c[3], c[2], c[0], true, e[1] > TICK_EPS, e[0], e[1], spacing, divisions);
    }
    if (wp.drawYRuler) {
        if (e[1] >= TICK_EPS)
            Gl_DrawWorkplaneRuler(ds, c[0], c[3], c[1], false, e[3] > TICK_EPS, e[2], e[3], spacing, divisions);
        else Gl_DrawWorkplaneRuler(ds, c[1], c[2], c[0], false, e[3] > TICK_EPS, e[2], e[3], spacing, divisions);
    }
    return true;
}

}  // namespace

void Gl_LoadRulerFont(ViewDrawState* ds)
{
    if (ds->view == nullptr) return;
    View_SelectFont(ds, ds->view->item_label_mode[VIEW_ITEM_LABELS]);
    if (ds->dc != nullptr) g_glModule.GL_UseFontBitmaps(ds->dc, 0, 255, GL_FONT_LIST_BASE);
}

bool Gl_DrawWorkplane(ViewDrawState* ds, int32_t colorIndex) { return DrawWorkplane(ds, colorIndex, true); }

bool Gl_DrawWorkplaneInList(ViewDrawState* ds, int32_t colorIndex) { return DrawWorkplane(ds, colorIndex, false); }
