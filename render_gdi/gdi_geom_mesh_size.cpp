// Mesh-size marks and labels of one curve.
#include "render_gdi/gdi_geom_mesh_size.h"

#include <cmath>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "geometry/curve_eval.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_windows.h"
#include "core/records/curve_record.h"
#include "geometry/curve_length.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// The mark option's values: 0 draws marks only, 1 labels only, 3 both. The tests below are written
// so that any value except 1 draws marks.
constexpr int32_t SIZE_SYMBOLS_ONLY = 0, SIZE_AND_BIAS = 1, SIZE_SYMBOLS_AND_COUNT = 3;
constexpr int32_t MAX_MARKS = 1 << 16;

}  // namespace

// Marks the curve's division points with diamonds and writes its division count and bias at the
// given screen position, as the view's option asks. False reports a failed evaluation or
// projection, which Gdi_DrawCurve passes on to its caller.
bool Gdi_DrawCurveMeshSize(ViewDrawState* ds, int32_t curveId, const CurveRecord* c, const BsplineRecord* b,
                           uint16_t word, uint32_t color, int32_t style, int32_t labelX, int32_t labelY)
{
    // The word, device colour and style are replaced together, because the diamonds use the last
    // two and the labels use the word.
    if (Gdi_ItemMode(ds, GDI_ITEM_CURVE_MESH_SIZE) == 1) {
        word = Gdi_ItemWord(ds, GDI_ITEM_CURVE_MESH_SIZE);
        color = Gdi_DeviceColor(ds, word);
        style = Gdi_StyleOf(word);
    }
    const int32_t mode = Gdi_ItemOption(ds, GDI_ITEM_CURVE_MESH_SIZE);
    if (mode != SIZE_AND_BIAS) {
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1;
        double* params = nullptr;
        const bool own =
            Curve_MeshDivisions(curveId, c, b, mode == SIZE_SYMBOLS_ONLY, &n, &bias, &centre, &kind, &params);
        // In marks-only mode a curve for which Curve_MeshDivisions returns false shows nothing,
        // and this is no error.
        if (mode == SIZE_SYMBOLS_ONLY && !own) return true;
        bool ok = true;
        const int32_t m = ds->symbolSize;
        // Failures leave this loop by break, not return, so the parameters are freed before the
        // result is reported.
        for (int32_t i = 0; i < n && i < MAX_MARKS && ok; i++) {
            double p[3], q[3];
            if (!Curve_DivisionPoint(c, b, i, n, bias, centre, kind, params, p)) {
                // A solid edge is evaluated by its engine: without one it shows no marks.
                ok = c->kind == CURVE_SOLID_EDGE;
                break;
            }
            if (!View_ProjectEntity(ds, DBT_POINT, 0, q, &p[0], &p[1], &p[2])) {
                ok = false;
                break;
            }
            // A mark outside the view box is skipped on its own; later divisions may still be
            // visible.
            if (!Gdi_PointInViewBox(ds, q[0], q[1], q[2])) continue;
            int32_t x, y;
            View_ModelToScreen(ds, q[0], q[1], &x, &y);
            // Five points close the four-cornered outline. With m = 3 around (10, 20) they are (7,
            // 20), (10, 23), (13, 20), (10, 17) and (7, 20) again.
            const int32_t diamond[10] = {x - m, y, x, y + m, x + m, y, x, y - m, x - m, y};
            Gdi_Polyline(ds, diamond, 5, color, style);
        }
        Curve_FreeDivisions(&params);
        if (!ok) return false;
    }
    if ((mode == SIZE_AND_BIAS || mode == SIZE_SYMBOLS_AND_COUNT) && c->meshDivisions != 0) {
        const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
        const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
        // Only the low 16 bits of the field are shown as the count: 0x10005 is labelled 5.
        View_DrawIdLabel(ds, 'M', c->meshDivisions & 0xFFFF, labelX, labelY, labelWord, word, font, 2, 2);
        // A bias of 1, within rounding, gets no label.
        if (std::fabs(c->meshBias - 1.0) > 1e-15)
            View_DrawValueLabel(ds, c->meshBias, 8, 5, labelX, labelY, labelWord, word, font, 1, 1);
    }
    return true;
}

// Draws the marks at once in the active window, for one curve when listSet is 0 or less, otherwise
// for each curve in the list.
void Gdi_DrawCurveSizesNow(int32_t curveId, int32_t listType, int32_t listSet, bool xorMode)
{
    HWND window = View_ActiveWindow();
    if (window == 0) return;
    ViewRecord record;
    ViewDrawState ds;
    if (View_BeginDraw(window, &ds, &record, true) < 0) return;
    if (record.item_draw[GDI_ITEM_CURVE_MESH_SIZE]) {
        // Labels of a live drawing sit on the background colour, in the mark colour.
        record.item_color_mode[VIEW_ITEM_LABELS] = 2;
        auto one = [&](int32_t id) {
            CurveRecord c;
            BsplineRecord b;
            if (!Curve_ReadById(id, &c, &b)) return;
            uint16_t word = c.color;
            // Repeats the colour choice of a normal paint: mode 1 takes the view's curve colour,
            // mode 2 the layer's, otherwise the curve's own.
            if (record.item_color_mode[VIEW_ITEM_CURVE] == 1)
                word = static_cast<uint16_t>(record.item_color[VIEW_ITEM_CURVE]);
            if (record.item_color_mode[VIEW_ITEM_CURVE] == 2) word = Gdi_LayerColor(c.layer, c.color);
            int32_t lx = 0, ly = 0;
            double p[3], q[3];
            if (Curve_EvalPoint(&c, &b, 0.5, p) && View_ProjectEntity(&ds, DBT_POINT, 0, q, &p[0], &p[1], &p[2]))
                View_ModelToScreen(&ds, q[0], q[1], &lx, &ly);
            // In XOR mode, drawing the same marks a second time restores the pixels beneath them.
            const int old = xorMode && ds.dc != 0 ? SetROP2(ds.dc, R2_XORPEN) : 0;
            Gdi_DrawCurveMeshSize(&ds, id, &c, c.kind == CURVE_BSPLINE ? &b : nullptr, word, Gdi_DeviceColor(&ds, word),
                                  Gdi_StyleOf(word), lx, ly);
            // The cache is released while XOR is still set, and only then is the old mode put
            // back, so later drawing is not XORed.
            if (xorMode && ds.dc != 0) {
                Gdi_ReleaseCache(&ds);
                SetROP2(ds.dc, old);
            }
        };
        if (listSet <= 0) {
            one(curveId);
        } else {
            // Starting from -1 yields the list's first ID; each later call continues after the one
            // just drawn.
            for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id) && id <= ID_MAX;
                 id = IdList_Next(listType, listSet, id))
                one(id);
        }
    }
    // Runs even when the item is switched off, since each successful View_BeginDraw needs its
    // matching end.
    View_EndDraw(window, &ds);
}
