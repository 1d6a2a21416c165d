// Model diagonal, view axes, coordinate systems and contact segments.
#include "render_gdi/gdi_axes.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

// Measures the model's size and draws two kinds of axis triad, one for the view and one for a
// stored coordinate system. Both triads scale their arms by the draw state's symbol length and
// project them through View_ProjectEntity. The view triad is then moved to a fixed place in the
// window, while a coordinate system stays at its own origin in the model. Colours and line styles
// come from item words of the view, or from the record or its layer.
double Gdi_ModelDiagonal()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return std::sqrt(3.0);
    const double dx = h->extents[1] - h->extents[0], dy = h->extents[3] - h->extents[2],
                 dz = h->extents[5] - h->extents[4];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A size of 3 by 4 by 12 gives 13. An empty extent, or one that is not finite, gives the
    // diagonal of a unit cube instead, so that scales derived from it stay usable.
    return d == 0.0 || !std::isfinite(d) ? std::sqrt(3.0) : d;
}

// Works by changing the view and the draw state for a moment. The perspective flag and the symbol
// length are put back at the end, so a failed projection must clear ok and not return early.
bool Gdi_DrawViewAxes(HWND window, ViewDrawState* ds)
{
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    const uint8_t perspective = v->item_draw[VIEW_ITEM_PERSPECTIVE];
    // Perspective would make the arms depend on depth, while the triad should show directions
    // alone.
    v->item_draw[VIEW_ITEM_PERSPECTIVE] = 0;
    const double savedLength = ds->symbolLength;
    if (window != 0 && Win_IsIconic(window)) {
        v->axes_x_percent = 20;
        v->axes_y_percent = 80;
        // A minimised window gets arms sized from the smaller side of the clip box, so that they
        // can be seen in the icon.
        ds->symbolLength = 0.6 * std::min(ds->clipBox[1] - ds->clipBox[0], ds->clipBox[3] - ds->clipBox[2]);
    }
    // The percentages count from the window's left and top edge: 20 percent of a width of 800 lies
    // 160 pixels in.
    const int32_t ax = ds->winLeft + Vec_Round(v->axes_x_percent / 100.0 * ds->winWidth);
    const int32_t ay = ds->winTop + Vec_Round(v->axes_y_percent / 100.0 * ds->winHeight);
    double ua, va;
    View_ScreenToModel(ds, ax, ay, &ua, &va);
    double o[3];
    const double zero = 0.0;
    // The projected model origin is subtracted from each arm end below, so panning the model does
    // not move the triad.
    bool ok = View_ProjectEntity(ds, 9, 0, o, &zero, &zero, &zero);
    int32_t xs[3] = {0, 0, 0}, ys[3] = {0, 0, 0};
    for (int32_t k = 0; k < 3 && ok; k++) {
        const double p[3] = {k == 0 ? ds->symbolLength : 0.0, k == 1 ? ds->symbolLength : 0.0,
                             k == 2 ? ds->symbolLength : 0.0};
        double q[3];
        ok = View_ProjectEntity(ds, 9, 0, q, &p[0], &p[1], &p[2]);
        View_ModelToScreen(ds, q[0] - o[0] + ua, q[1] - o[1] + va, &xs[k], &ys[k]);
    }
    if (ok) {
        // Finds the leftmost and the lowest point of the triad; screen y grows downwards, so the
        // lowest has the largest y.
        int32_t xmin = ax, ymax = ay;
        for (int32_t k = 0; k < 3; k++) {
            xmin = std::min(xmin, xs[k]);
            ymax = std::max(ymax, ys[k]);
        }
        // Shifts the triad so that its leftmost point falls on ax and its lowest on ay. With ax
        // 160 and arm ends at 200 and 130, xmin is 130: the origin moves to 190 and the ends to
        // 230 and 160.
        const int32_t ox = 2 * ax - xmin, oy = 2 * ay - ymax;
        const uint16_t word = Gdi_ItemWord(ds, VIEW_ITEM_VIEW_AXES);
        static const char* kNames[3] = {"X", "Y", "Z"};
        for (int32_t k = 0; k < 3; k++) {
            const int32_t x = xs[k] + ax - xmin, y = ys[k] + ay - ymax;
            Gdi_Line(ds, ox, oy, x, y, Gdi_DeviceColor(ds, word), Gdi_StyleOf(word));
            const uint32_t label = Gdi_DeviceColor(ds, Gdi_ItemWord(ds, VIEW_ITEM_LABELS));
            View_DrawText(ds, kNames[k], x, y, label, label, ds->view->item_label_mode[VIEW_ITEM_LABELS], 0, 0);
        }
    }
    ds->symbolLength = savedLength;
    v->item_draw[VIEW_ITEM_PERSPECTIVE] = perspective;
    return ok;
}

// A record on a hidden layer counts as success with nothing drawn; false means that the record
// could not be read or a point not projected.
bool Gdi_DrawCsys(ViewDrawState* ds, int32_t id, int32_t)
{
    CsysRecord c;
    int32_t key = id;
    if (!Db_Read(key, &c)) return false;
    if (!Gdi_LayerVisible(ds, c.layer)) return true;
    uint16_t word = c.color;
    // Mode 1 takes the view's colour and mode 2 the layer's; any other mode keeps the record's
    // own.
    if (ds->view->item_color_mode[VIEW_ITEM_CSYS] == 1) word = Gdi_ItemWord(ds, VIEW_ITEM_CSYS);
    if (ds->view->item_color_mode[VIEW_ITEM_CSYS] == 2) word = Gdi_LayerColor(c.layer, c.color);
    double o[3];
    if (!View_ProjectEntity(ds, 9, 0, o, &c.origin[0], &c.origin[1], &c.origin[2])) return false;
    double r[3][3];
    Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], r);
    static const char* kNames[3][3] = {{"x", "y", "z"}, {"r", "t", "z"}, {"r", "p", "t"}};
    // Picks the row of axis names, and a kind beyond the spherical one falls back to x, y, z.
    const int32_t kind = c.kind <= CSYS_SPH ? static_cast<int32_t>(c.kind) : 0;
    const uint32_t color = Gdi_DeviceColor(ds, word), label = Gdi_DeviceColor(ds, Gdi_ItemWord(ds, VIEW_ITEM_LABELS));
    const int32_t font = ds->view->item_label_mode[VIEW_ITEM_LABELS];
    for (int32_t k = 0; k < 3; k++) {
        // Row k of the rotation is the direction of axis k. The arm is laid out in model space
        // before projection, so it shortens as the axis turns towards the viewer.
        const double e[3] = {c.origin[0] + ds->symbolLength * r[k][0], c.origin[1] + ds->symbolLength * r[k][1],
                             c.origin[2] + ds->symbolLength * r[k][2]};
        double p[3];
        if (!View_ProjectEntity(ds, 9, 0, p, &e[0], &e[1], &e[2])) return false;
        Gdi_Line3D(ds, o[0], o[1], o[2], p[0], p[1], p[2], color, Gdi_StyleOf(word));
        // The name is left out when the arm's end lies outside the view box, though the line is
        // still handed on.
        if (Gdi_PointInViewBox(ds, p[0], p[1], p[2])) {
            int32_t x, y;
            View_ModelToScreen(ds, p[0], p[1], &x, &y);
            View_DrawText(ds, kNames[kind][k], x, y, label, label, font, 0, 0);
        }
    }
    if (ds->view->item_label_mode[VIEW_ITEM_CSYS] == 1 && Gdi_PointInViewBox(ds, o[0], o[1], o[2])) {
        int32_t x, y;
        View_ModelToScreen(ds, o[0], o[1], &x, &y);
        View_DrawIdLabel(ds, 'C', id, x, y, Gdi_ItemWord(ds, VIEW_ITEM_LABELS), word, font, 1, 2);
    }
    return true;
}
