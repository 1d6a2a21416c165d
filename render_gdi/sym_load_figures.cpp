// Load and temperature figures.
#include "render_gdi/sym_load_figures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "render_gdi/sym_load_scale.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Draws the symbols of loads and temperatures at a place the caller has chosen. A figure tests its
// display item, picks a colour word with Sym_LoadColorWord, and then takes one of two ways: arrows
// go through Sym_VectorArrow or Sym_DistributedArrows in model space, while flat glyphs are
// projected once and drawn in window units. Load values set arrow lengths through
// Sym_LoadScaleFactor, and labels are added last at the projected end or point. The figures read
// ds->view without testing it, so it must be set.
struct VectorKind {
    int32_t item, head;
    double length;
    int32_t alignV;
};

// Item, head, length factor and label alignment of the vector kinds by their place in a block
// of eight (force, moment, displacement, rotation, velocity, rotational velocity, acceleration,
// rotational acceleration).
const VectorKind kVectorKinds[8] = {
    {SYM_ITEM_FORCE, 1, 1.0, 2},        {SYM_ITEM_MOMENT, 2, 0.75, 1},       {SYM_ITEM_ENFORCED, 3, 1.0, 2},
    {SYM_ITEM_ENFORCED, 4, 0.75, 1},    {SYM_ITEM_VELOCITY, 10, 1.0, 2},     {SYM_ITEM_VELOCITY, 11, 0.75, 1},
    {SYM_ITEM_ACCELERATION, 5, 1.0, 2}, {SYM_ITEM_ACCELERATION, 6, 0.75, 1},
};

// Place of a vector kind among the eight; -1 for other kinds. Curves and surfaces carry three
// force and three moment kinds (one per direction method) before the remaining six.
int32_t VectorPlace(int32_t kind)
{
    // Nodes and points number the eight kinds in the order of the table, so the offset in the
    // block is the place.
    if (kind >= 1 && kind <= 8) return kind - 1;
    if (kind >= 81 && kind <= 88) return kind - 81;
    for (int32_t base : {121, 161}) {
        const int32_t k = kind - base;
        if (k >= 0 && k <= 2) return 0;
        if (k >= 3 && k <= 5) return 1;
        // The three force and three moment kinds fill six numbers but two places, hence the step
        // of 4. Kind 127 has k = 6 and place 2, displacement; kind 132 has k = 11 and place 7.
        if (k >= 6 && k <= 11) return k - 4;
    }
    return -1;
}

bool ProjectFigurePoint(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, 0, 0, out, &p[0], &p[1], &p[2]);
}

// Takes a point that is already projected; its depth plays no part in the window position.
void WindowOf(const ViewDrawState* ds, const double projected[3], int32_t* x, int32_t* y)
{
    View_ModelToScreen(ds, projected[0], projected[1], x, y);
}

// The value label (DrawLoadLabel Mode 1) or phase label (DrawLoadLabel Mode 2, where the figure allows it) of a
// figure at a projected point, shifted by the symbol size.
void DrawLoadLabel(ViewDrawState* ds, int32_t item, const double projected[3], double value, const LoadRecord& load,
                   uint16_t word, bool phase, int32_t alignH, int32_t alignV, bool shift = true)
{
    const int32_t mode = ds->view->item_label_mode[item];
    // Mode 2 prints the phase, so a figure without one passes phase as false and gets no label in
    // that mode.
    if (mode != 1 && !(mode == 2 && phase)) return;
    int32_t x = 0, y = 0;
    WindowOf(ds, projected, &x, &y);
    // Moves the text off the symbol. Heat generation turns this off and keeps its label at the
    // centre of the glyph.
    if (shift) x += ds->symbolSize, y += ds->symbolSize;
    const uint16_t labelWord = static_cast<uint16_t>(ds->view->item_color[SYM_ITEM_LABELS]);
    const int32_t font = ds->view->item_label_mode[SYM_ITEM_LABELS];
    if (mode == 1)
        View_DrawValueIdLabel(ds, std::fabs(value), load.function[0], 8, 5, x, y, labelWord, word, font, alignH,
                              alignV);
    else View_DrawValueLabel(ds, load.value[SYM_LOAD_PHASE_VALUE], 8, 5, x, y, labelWord, word, font, alignH, alignV);
}

// An arrow of a load figure along direction, percent of the load length, with its label.
void LoadArrow(ViewDrawState* ds, int32_t item, const double point[3], const double direction[3], double percent,
               int32_t head, bool headAtEnd, double value, const LoadRecord& load, bool phase)
{
    const uint16_t word = Sym_LoadColorWord(ds, item, load.color, load.layer);
    double end[3];
    // The label stands at the far end of the arrow, away from the load point, whichever end
    // carries the head. An arrow that cannot be projected gets no label.
    if (!Sym_VectorArrow(ds, point, direction, false, percent, Gdi_DeviceColor(ds, word), Gdi_StyleOf(word), head,
                         headAtEnd, end))
        return;
    DrawLoadLabel(ds, item, end, value, load, word, phase, 1, 2);
}

// Heat flux, convection and radiation arrows: half the load length, sized by the first value.
void ThermalArrow(ViewDrawState* ds, int32_t item, int32_t head, const double point[3], const double direction[3],
                  const LoadRecord& load)
{
    const double k = Sym_LoadScaleFactor(ds, load.kind, load.value[0]);
    // With a load_vector_length of 100 and a factor of 1 this passes 50 percent, which
    // Sym_VectorArrow turns into 1.25 symbol lengths for a unit direction.
    LoadArrow(ds, item, point, direction, ds->view->load_vector_length * k / 2, head, true, load.value[0], load, false);
}

// A window glyph's place and colours: the projected point, its window position, the colour word,
// device colour, line style and fill pattern.
struct Glyph {
    double p[3];
    int32_t x, y;
    uint16_t word;
    uint32_t color;
    int32_t style, fill;
};

// Fills g for a model point. On false the colours are not set, so callers must leave without
// drawing.
bool GlyphAt(ViewDrawState* ds, int32_t item, const double point[3], const LoadRecord& load, Glyph* g)
{
    if (!ProjectFigurePoint(ds, point, g->p)) return false;
    WindowOf(ds, g->p, &g->x, &g->y);
    g->word = Sym_LoadColorWord(ds, item, load.color, load.layer);
    g->color = Gdi_DeviceColor(ds, g->word);
    g->style = Gdi_StyleOf(g->word);
    // The pattern is in bits 8 to 11 of the colour word, and the remainder folds 15 back to 0. A
    // word with 3 in those bits gives pattern 3.
    g->fill = ((g->word >> 8) & 15) % 15;
    return true;
}

}  // namespace

// Chooses between the load's own colour, the item's colour (mode 1) and the layer's colour (mode
// 2).
uint16_t Sym_LoadColorWord(const ViewDrawState* ds, int32_t item, uint16_t own, int32_t layer)
{
    int32_t mode = ds->view->item_color_mode[item];
    // Modes 3 to 5 are the same three colour choices combined with one arrow per component in
    // Sym_DrawVectorLoad. Mode 4 thus takes the item colour, like mode 1.
    if (mode >= 3 && mode <= 5) mode -= 3;
    if (mode == 1) return static_cast<uint16_t>(ds->view->item_color[item]);
    if (mode == 2) return Gdi_LayerColor(layer, own);
    return own;
}

// Draws a force-like load either as one arrow along its resultant or as one arrow per global axis.
// Direction and size are kept apart: v becomes a unit vector, and the length comes from k and the
// factor of the kind.
void Sym_DrawVectorLoad(ViewDrawState* ds, const double point[3], const LoadRecord& load)
{
    const int32_t place = VectorPlace(load.kind);
    if (place < 0 || !LoadRec_AnyComponent(load)) return;
    const VectorKind& vk = kVectorKinds[place];
    if (!Gdi_ItemOn(ds, vk.item)) return;
    // Only flagged components take part, as in the scaling of the symbols.
    double v[3];
    // The value of a component that is not flagged is ignored, even if it is nonzero.
    for (int k = 0; k < 3; k++) v[k] = LoadRec_ComponentOn(load, k) ? load.value[k] : 0.0;
    const double m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written this way round so that a magnitude that is not a number is refused along with zero.
    if (!(m > 0)) return;
    // The factor needs the true magnitude, so it is taken before v is enlarged below.
    const double k = Sym_LoadScaleFactor(ds, load.kind, m);
    // Lifts very small loads to a length that can be divided by. A magnitude of 3e-20 becomes
    // 3e-15, 3e-10 and 3e-5, and the loop stops after three of its six passes.
    for (int pass = 0; pass < 6 && std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) < 1e-8; pass++)
        for (double& c : v) c *= 1e5;
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // For loads still too small after six passes the flagged components count equally, so the
    // arrow shows the axes involved but not their signs or ratio.
    if (len < 1e-8) {
        for (int j = 0; j < 3; j++) v[j] = LoadRec_ComponentOn(load, j) ? 1.0 : 0.0;
        len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    for (double& c : v) c /= len;
    const double percent = ds->view->load_vector_length;
    const int32_t mode = ds->view->item_color_mode[vk.item];
    const uint16_t word = Sym_LoadColorWord(ds, vk.item, load.color, load.layer);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    if (mode >= 3 && mode <= 5) {
        // One arrow per component along its global axis.
        const bool byMagnitude = ds->view->item_label_mode[SYM_ITEM_LOAD_VECTORS] == 1;
        for (int j = 0; j < 3; j++) {
            if (v[j] == 0) continue;
            double d[3] = {0, 0, 0};
            // For v = (0.6, 0, -0.8) with both factors 1, the arrows along +x and -z are each 1
            // long, or 0.6 and 0.8 long when sized by magnitude.
            d[j] = (v[j] > 0 ? 1.0 : -1.0) * vk.length * k * (byMagnitude ? std::fabs(v[j]) : 1.0);
            double end[3];
            // A component that cannot be projected is skipped and the others are still drawn.
            if (!Sym_VectorArrow(ds, point, d, false, percent, color, style, vk.head, true, end)) continue;
            // The label takes the stored component, since v no longer holds the load's values.
            DrawLoadLabel(ds, vk.item, end, load.value[j], load, word, true, 1, vk.alignV);
        }
        return;
    }
    // A moment with k = 1, 100 percent and a symbolLength of 4 comes out 0.75 * 10 = 7.5 long,
    // against 10 for a force.
    const double d[3] = {v[0] * vk.length * k, v[1] * vk.length * k, v[2] * vk.length * k};
    double end[3];
    if (!Sym_VectorArrow(ds, point, d, false, percent, color, style, vk.head, true, end)) return;
    DrawLoadLabel(ds, vk.item, end, m, load, word, true, 1, vk.alignV);
}

void Sym_DrawHeatGeneration(ViewDrawState* ds, const double point[3], const LoadRecord& load)
{
    Glyph g;
    if (!Gdi_ItemOn(ds, SYM_ITEM_HEAT_GENERATION) || !GlyphAt(ds, SYM_ITEM_HEAT_GENERATION, point, load, &g)) return;
    const int32_t x = g.x, y = g.y, s = ds->symbolSize;
    const int32_t square[8] = {x - 2 * s, y - 2 * s, x + 2 * s, y - 2 * s, x + 2 * s, y + 2 * s, x - 2 * s, y + 2 * s};
    Gdi_Polygon(ds, 4, square, g.color, g.style, g.color, g.fill, true, true, false);
    // The cross is drawn after the filled square, so it stays visible on it, and it sticks out one
    // symbol size beyond the corners.
    Gdi_Line(ds, x - 3 * s, y - 3 * s, x + 3 * s, y + 3 * s, g.color, g.style);
    Gdi_Line(ds, x - 3 * s, y + 3 * s, x + 3 * s, y - 3 * s, g.color, g.style);
    if (ds->view->item_label_mode[SYM_ITEM_HEAT_GENERATION] == 1)
        DrawLoadLabel(ds, SYM_ITEM_HEAT_GENERATION, g.p, load.value[0], load, g.word, false, 1, 2, false);
}

void Sym_DrawHeatFlux(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load)
{
    if (!Gdi_ItemOn(ds, SYM_ITEM_HEAT_FLUX)) return;
    // Heat flux on an element face or a surface has a direction and gets an arrow. The other kinds
    // get a diamond and do not use direction, so their callers may pass zeros.
    if (load.kind == 44 || load.kind == 180) {
        ThermalArrow(ds, SYM_ITEM_HEAT_FLUX, 9, point, direction, load);
        return;
    }
    Glyph g;
    if (!GlyphAt(ds, SYM_ITEM_HEAT_FLUX, point, load, &g)) return;
    const int32_t x = g.x, y = g.y, s = ds->symbolSize;
    const int32_t diamond[8] = {x, y - 3 * s, x + 3 * s, y, x, y + 3 * s, x - 3 * s, y};
    Gdi_Polygon(ds, 4, diamond, g.color, g.style, g.color, g.fill, true, true, false);
    DrawLoadLabel(ds, SYM_ITEM_HEAT_FLUX, g.p, load.value[0], load, g.word, false, 1, 2);
}

void Sym_DrawConvection(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load)
{
    if (Gdi_ItemOn(ds, SYM_ITEM_CONVECTION)) ThermalArrow(ds, SYM_ITEM_CONVECTION, 7, point, direction, load);
}

void Sym_DrawRadiation(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load)
{
    if (Gdi_ItemOn(ds, SYM_ITEM_RADIATION)) ThermalArrow(ds, SYM_ITEM_RADIATION, 8, point, direction, load);
}

// Draws a single pressure with its body along direction from the point. The sign of the value
// moves the head from one end to the other and leaves the body where it is.
void Sym_DrawPressure(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load)
{
    if (!Gdi_ItemOn(ds, SYM_ITEM_PRESSURE)) return;
    const double k = Sym_LoadScaleFactor(ds, load.kind, load.value[0]);
    // A positive pressure pushes on the face: the head sits at the point.
    LoadArrow(ds, SYM_ITEM_PRESSURE, point, direction, ds->view->load_vector_length * k, 1, !(load.value[0] > 0),
              load.value[0], load, true);
}

// Draws one arrow per corner of a face with a varying pressure, each with its own length, head end
// and label.
void Sym_DrawCornerPressures(ViewDrawState* ds, const double center[3], const double normal[3],
                             const double (*corners)[3], int32_t count, const LoadRecord& load)
{
    if (!Gdi_ItemOn(ds, SYM_ITEM_PRESSURE)) return;
    const double shrink = ds->view->shrink_percent / 100.0;
    const double d[3] = {-normal[0], -normal[1], -normal[2]};
    // The bound of 4 matches the corners array of the caller, whatever count says.
    for (int32_t j = 0; j < count && j < 4; j++) {
        const double value = load.value[j];
        // Corners without pressure get neither arrow nor label.
        if (!(std::fabs(value) > 1e-15)) continue;
        double at[3];
        // Pulls the corner towards the face centre by the view's shrink percentage: at 80 percent
        // a corner 10 away from the centre gets its arrow at 8.
        for (int i = 0; i < 3; i++) at[i] = center[i] + (corners[j][i] - center[i]) * shrink;
        const double k = Sym_LoadScaleFactor(ds, load.kind, value);
        LoadArrow(ds, SYM_ITEM_PRESSURE, at, d, ds->view->load_vector_length * k, 1, value < 0, value, load, true);
    }
}

// Draws loads along lines as a head that points down the view at the place, independent of the
// element's direction. The value does not change its size; it appears in the label alone.
void Sym_DrawLineThermalLoad(ViewDrawState* ds, const double point[3], const LoadRecord& load)
{
    int32_t item = 0, head = 0;
    switch (load.kind) {
    case 44:
    case 140: item = SYM_ITEM_HEAT_FLUX, head = 9; break;
    case 45:
    case 141: item = SYM_ITEM_CONVECTION, head = 7; break;
    case 46:
    case 142: item = SYM_ITEM_RADIATION, head = 8; break;
    case 138: item = SYM_ITEM_PRESSURE, head = 1; break;
    default: return;
    }
    if (!Gdi_ItemOn(ds, item)) return;
    double p[3];
    if (!ProjectFigurePoint(ds, point, p)) return;
    // Sym_Arrow3D draws no shaft, so this distance sets the head size and not a visible length.
    // Pressure gets 2.5 times the distance of the thermal loads, before the cap on large heads.
    const double h = load.kind == 138 ? 2.5 * ds->symbolLength : ds->symbolLength;
    const double from[3] = {p[0], p[1] + h, p[2]};
    const uint16_t word = Sym_LoadColorWord(ds, item, load.color, load.layer);
    Sym_Arrow3D(ds, from, p, Gdi_DeviceColor(ds, word), Gdi_StyleOf(word), head, 0.0);
    DrawLoadLabel(ds, item, p, load.value[0], load, word, true, 1, 2);
}

// Works out where the line element is drawn, turns the direction code into a vector and draws the
// row of arrows. endA and endB can be used after a true result, when they hold the projected far
// ends of the two end arrows.
bool Sym_DrawDistributedLoad(ViewDrawState* ds, const ElementRecord& element, const LoadRecord& load, double endA[3],
                             double endB[3])
{
    if (!Gdi_ItemOn(ds, SYM_ITEM_DISTRIBUTED)) return false;
    double a[3], b[3];
    NodeRecord n;
    for (int32_t k = 0; k < 2; k++) {
        int32_t key = element.node[k];
        // A line load needs both ends, so one missing node drops the whole symbol.
        if (key == 0 || !Db_ReadBytes(DBT_NODE, key, &n, static_cast<int32_t>(sizeof n))) return false;
        double* p = k == 0 ? a : b;
        p[0] = n.x, p[1] = n.y, p[2] = n.z;
        if (Gdi_Deformed(ds)) View_DeformedPosition(ds, element.node[k], &p[0], &p[1], &p[2]);
    }
    if (Gdi_ItemOn(ds, SYM_ITEM_SHRINK)) {
        const double f = ds->view->shrink_percent / 100.0;
        for (int i = 0; i < 3; i++) {
            const double mid = (a[i] + b[i]) / 2;
            // Shrinks about the middle: ends at 0 and 10 with 80 percent move to 1 and 9.
            a[i] = mid + (a[i] - mid) * f, b[i] = mid + (b[i] - mid) * f;
        }
    }
    if (Gdi_ItemOn(ds, GDI_ITEM_ELEM_OFFSETS)) {
        // Offset ends: where the element is drawn, back in model coordinates.
        bool offset = false;
        // Elements without offsets skip the detour through the view below.
        for (int i = 0; i < 3; i++) offset = offset || element.offsetA[i] != 0 || element.offsetB[i] != 0;
        double pts[ELEM_NODE_SLOTS][3] = {}, ends[2][3];
        ElementRecord copy = element;
        // The ends go in and come back projected. If any step of this chain fails, a and b keep
        // their positions without offsets.
        if (offset && ProjectFigurePoint(ds, a, pts[0]) && ProjectFigurePoint(ds, b, pts[1]) &&
            Gdi_DrawElementOffsets(ds, &copy, pts, ends, 0, 0, false)) {
            // Sym_DistributedArrows projects its points itself, so the ends have to return to
            // model coordinates first.
            View_ViewToModel(ds, ends[0], &a[0], &a[1], &a[2]);
            View_ViewToModel(ds, ends[1], &b[0], &b[1], &b[2]);
        }
    }
    // Taken after shrinking and offsets, so that the directions based on the axis match the line
    // as drawn.
    double axis[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double d[3] = {0, 0, 0};
    switch (LoadRec_DirCode(load)) {
    case 1: d[0] = axis[0], d[1] = axis[1], d[2] = axis[2]; break;
    case 2: Gdi_LineElementAxes(ds, 0, &element, axis, d); break;
    case 3: Gdi_LineElementAxes(ds, 1, &element, axis, d); break;
    case 4:
    case 5:
    // Codes 4 to 6 are the global axes: code 5 sets d[1], which is y.
    case 6: d[LoadRec_DirCode(load) - 4] = 1; break;
    default: return false;
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coincident ends give no direction along the element, and dividing by this length would fail.
    if (!(len > 0)) return false;
    // Reversed because the arrows extend from the element along d with their heads on the element.
    // For a positive value the body then lies behind the load direction and the arrow points along
    // it.
    for (double& c : d) c = -c / len;
    const uint16_t word = Sym_LoadColorWord(ds, SYM_ITEM_DISTRIBUTED, load.color, load.layer);
    // The two scale factors count when the load vectors item has label mode 1; otherwise the ratio
    // of the values sets the lengths.
    return Sym_DistributedArrows(ds, a, b, d, load.value[0], load.value[1],
                                 Sym_LoadScaleFactor(ds, load.kind, load.value[0]),
                                 Sym_LoadScaleFactor(ds, load.kind, load.value[1]), false, ds->view->load_vector_length,
                                 Gdi_DeviceColor(ds, word), Gdi_StyleOf(word), 1, false, endA, endB);
}

// Draws a small triangle with its flat side centred on the point. There is no test of the display
// item here, so callers that need one make it themselves.
void Sym_DrawTemperature(ViewDrawState* ds, const double point[3], const TemperatureRecord& temperature)
{
    double p[3];
    // Points outside the view box are dropped here, before any window drawing.
    if (!ProjectFigurePoint(ds, point, p) || !Gdi_PointInViewBox(ds, p[0], p[1], p[2])) return;
    int32_t x = 0, y = 0;
    WindowOf(ds, p, &x, &y);
    const int32_t r = 4 * ds->symbolSize;
    const uint16_t word = Sym_LoadColorWord(ds, SYM_ITEM_THERMAL, temperature.color, temperature.layer);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    Gdi_Line(ds, x - r, y, x, y + r, color, style);
    Gdi_Line(ds, x, y + r, x + r, y, color, style);
    Gdi_Line(ds, x + r, y, x - r, y, color, style);
    if (ds->view->item_label_mode[SYM_ITEM_THERMAL] != 1) return;
    const uint16_t labelWord = static_cast<uint16_t>(ds->view->item_color[SYM_ITEM_LABELS]);
    // Unlike the load labels this prints the value with its sign, as a temperature can be
    // negative. The text stands at the point of the triangle.
    View_DrawValueIdLabel(ds, temperature.temperature, temperature.function, 8, 5, x, y + r, labelWord, word,
                          ds->view->item_label_mode[SYM_ITEM_LABELS], 0, 1);
}

int32_t Sym_FluidItem(int32_t kind)
{
    const int32_t glyph = Sym_FluidGlyph(kind);
    if (glyph < 0) return -1;
    // Indexed by Sym_FluidGlyph, so the order must match the cases of Sym_DrawFluidLoad. Kind 20
    // has glyph 7 and belongs to the slip wall item.
    static const int32_t kItems[10] = {SYM_ITEM_PRESSURE,       SYM_ITEM_PRESSURE,       SYM_ITEM_FLUID_TRACKING,
                                       SYM_ITEM_FLUID_TRACKING, SYM_ITEM_FLUID_TRACKING, SYM_ITEM_FLUID_TRACKING,
                                       SYM_ITEM_UNKNOWN,        SYM_ITEM_SLIP_WALL,      SYM_ITEM_FAN_CURVE,
                                       SYM_ITEM_PERIODIC};
    return kItems[glyph];
}

// Nodes, points, curves and surfaces each have a block of ten fluid kinds in the same order, so
// the offset in the block names the glyph: 95 and 16 both give 3. Other kinds give -1.
int32_t Sym_FluidGlyph(int32_t kind)
{
    for (int32_t base : {13, 92, 144, 184})
        if (kind >= base && kind <= base + 9) return kind - base;
    return -1;
}

// Draws one of ten window glyphs about the projected place. item comes from the caller and decides
// colour and label mode, while the shape depends on the load kind.
void Sym_DrawFluidLoad(ViewDrawState* ds, int32_t item, const double point[3], const LoadRecord& load)
{
    const int32_t glyph = Sym_FluidGlyph(load.kind);
    Glyph g;
    if (glyph < 0 || item < 0 || !GlyphAt(ds, item, point, load, &g)) return;
    const int32_t x = g.x, y = g.y, s = ds->symbolSize;
    // a is half the side of the basic shapes; b and f are the reach of the lines that stick out of
    // them.
    const int32_t a = 3 * s, b = 5 * s + ds->deviceScale, f = 5 * s;
    auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) { Gdi_Line(ds, x0, y0, x1, y1, g.color, g.style); };
    auto outline = [&](int32_t n, const int32_t* pts) {
        Gdi_Polygon(ds, n, pts, g.color, g.style, g.color, 0, true, false, false);
    };
    auto square = [&](int32_t cx, int32_t cy) {
        const int32_t pts[8] = {cx - a, cy - a, cx + a, cy - a, cx + a, cy + a, cx - a, cy + a};
        outline(4, pts);
    };
    // Shapes whose load has no value to show clear this flag.
    bool label = true;
    switch (glyph) {
    case 0:
    // A triangle with a short line at its top and bottom; glyph 1 adds a bar across the top.
    case 1: {
        const int32_t tri[6] = {x - a, y + a, x + a, y + a, x, y - a};
        outline(3, tri);
        line(x, y + a, x, y + b);
        line(x, y - a, x, y - b);
        if (glyph == 1) line(x - a, y - a, x + a, y - a);
        break;
    }
    case 2: square(x, y), line(x, y - a, x, y + a); break;
    case 3:
        square(x, y);
        line(x, y - a, x, y - b), line(x, y + a, x, y + b), line(x - a, y, x - b, y), line(x + a, y, x + b, y);
        break;
    case 4: square(x, y), line(x, y - a, x, y - b); break;
    case 5: square(x, y), line(x - a, y, x + a, y), label = false; break;
    case 6:
        // Two diamonds, one inside the other, reaching 3 and 5 symbol sizes from the centre.
        for (int32_t h : {a, f}) {
            const int32_t diamond[8] = {x, y - h, x + h, y, x, y + h, x - h, y};
            outline(4, diamond);
        }
        label = false;
        break;
    case 7:
        line(x - a, y + f, x + a, y + f), line(x - a, y - f, x + a, y - f), line(x, y - f, x, y + f);
        label = false;
        break;
    case 8:
        square(x, y);
        line(x - a, y - a, x - b, y - b), line(x + a, y - a, x + b, y - b);
        line(x + a, y + a, x + b, y + b), line(x - a, y + a, x - b, y + b);
        break;
    default: {
        // Periodic: a short shaft along the global axis of the condition, a square at its end.
        double d[3] = {0, 0, 0}, end[3];
        // Options 0 to 2 name x, y and z; a larger number falls back to x instead of writing past
        // d.
        d[load.option[1] <= 2 ? load.option[1] : 0] = 1;
        // At 20 percent the shaft is half a symbol length, and head code 0 leaves its end free for
        // the square. If it cannot be projected, nothing is drawn.
        if (Sym_VectorArrow(ds, point, d, false, 20, g.color, g.style, 0, true, end)) {
            int32_t ex = 0, ey = 0;
            WindowOf(ds, end, &ex, &ey);
            square(ex, ey);
        }
        label = false;
        break;
    }
    }
    if (!label || ds->view->item_label_mode[item] != 1) return;
    const uint16_t labelWord = static_cast<uint16_t>(ds->view->item_color[SYM_ITEM_LABELS]);
    View_DrawValueIdLabel(ds, std::fabs(load.value[0]), load.function[0], 8, 5, x + a + ds->deviceScale, y + f,
                          labelWord, g.word, ds->view->item_label_mode[SYM_ITEM_LABELS], 1, 2);
}

// Draws convection that runs along an element rather than onto it. Line elements get a hooked line
// in window units, faces an arrow lying in the face and sized by the element.
void Sym_DrawElementFaceLoad(ViewDrawState* ds, const ElementRecord& element, const double center[3],
                             const LoadRecord& load)
{
    if (!Gdi_ItemOn(ds, SYM_ITEM_CONVECTION)) return;
    const uint16_t word = Sym_LoadColorWord(ds, SYM_ITEM_CONVECTION, load.color, load.layer);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    if (element.topology == TOPO_LINE2) {
        // A line beside the element with a hook at its second end.
        double p[ELEM_NODE_SLOTS][3] = {};
        int32_t w[ELEM_NODE_SLOTS][2] = {};
        for (int32_t k = 0; k < 2; k++) {
            // Both ends must project before anything is drawn.
            if (!Gdi_ProjectNode(ds, element.node[k], p[k])) return;
            WindowOf(ds, p[k], &w[k][0], &w[k][1]);
        }
        if (Gdi_ItemOn(ds, SYM_ITEM_SHRINK)) {
            const double mid[3] = {(p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2, (p[0][2] + p[1][2]) / 2};
            // Passes the window positions as well as the projected points, since the lines below
            // are drawn from w and the label is placed from p.
            Gdi_ShrinkElement(ds, 1, mid, p, w);
        }
        const int32_t e0x = w[0][0], e0y = w[0][1], e1x = w[1][0], e1y = w[1][1];
        // The point one fifth of the way back from the second end: for x from 0 to 100 it is 80.
        const int32_t fx = e1x + (e0x - e1x) / 5, fy = e1y + (e0y - e1y) / 5;
        const int32_t u = ds->deviceScale;
        int32_t dx = 0, dy = 0;
        // Moves the line sideways off the element: steep elements shift in x, flat ones in y, by
        // three device units.
        if (std::abs(e1y - e0y) > std::abs(e1x - e0x)) dx = e1x > e0x ? -3 * u : 3 * u;
        else dy = e1y > e0y ? -3 * u : 3 * u;
        Gdi_Line(ds, e0x + dx, e0y + dy, e1x + dx, e1y + dy, color, style);
        // The hook ends at twice the offset. With e0 = (0, 0), e1 = (100, 20) and u = 1, dy is -3
        // and the hook runs from (100, 17) to (80, 10).
        Gdi_Line(ds, e1x + dx, e1y + dy, fx + 2 * dx, fy + 2 * dy, color, style);
        DrawLoadLabel(ds, SYM_ITEM_CONVECTION, p[1], load.value[0], load, word, false, 1, 2);
        return;
    }
    double n[4][3];
    const bool tria = element.topology == TOPO_TRIA3 || element.topology == TOPO_TRIA6;
    // The first three or four nodes are enough; further nodes of the element are not read.
    for (int32_t k = 0; k < (tria ? 3 : 4); k++) {
        NodeRecord r;
        int32_t key = element.node[k];
        if (key == 0 || !Db_ReadBytes(DBT_NODE, key, &r, static_cast<int32_t>(sizeof r))) return;
        n[k][0] = r.x, n[k][1] = r.y, n[k][2] = r.z;
        if (Gdi_Deformed(ds)) View_DeformedPosition(ds, element.node[k], &n[k][0], &n[k][1], &n[k][2]);
    }
    double m1[3], m2[3], d[3];
    for (int i = 0; i < 3; i++) {
        m1[i] = (n[0][i] + n[1][i]) / 2;
        // The direction runs from the middle of the first edge across the face, to the third
        // corner of a triangle or the middle of the opposite edge of a quadrilateral.
        m2[i] = tria ? n[2][i] : (n[2][i] + n[3][i]) / 2;
        d[i] = m2[i] - m1[i];
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A collapsed face has no direction to draw along.
    if (!(len > 0)) return;
    // Length of the edge from the second to the third node, the measure for the arrow.
    const double side =
        std::sqrt((n[2][0] - n[1][0]) * (n[2][0] - n[1][0]) + (n[2][1] - n[1][1]) * (n[2][1] - n[1][1]) +
                  (n[2][2] - n[1][2]) * (n[2][2] - n[1][2]));
    double base[3];
    // Gives d a length of 0.6 of that edge and starts half of it before the centre. An edge of 10
    // gives an arrow of 6 that begins 3 before the centre.
    for (int i = 0; i < 3; i++) d[i] = d[i] / len * 0.6 * side, base[i] = center[i] - d[i] / 2;
    const double k = Sym_LoadScaleFactor(ds, load.kind, load.value[0]);
    double end[3];
    // The absolute mode applies the percentage to d itself, so the arrow grows with the element
    // and not with the symbol length. It is centred on the face when load_vector_length * k is
    // 100.
    if (!Sym_VectorArrow(ds, base, d, true, ds->view->load_vector_length * k, color, style, 1, true, end)) return;
    DrawLoadLabel(ds, SYM_ITEM_CONVECTION, end, load.value[0], load, word, false, 1, 2);
}
