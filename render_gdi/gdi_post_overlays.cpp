// Deformation arrows and beam diagrams.
#include "render_gdi/gdi_post_overlays.h"

#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/sym_arrows.h"
#include "render_gdi/post_contour_fill.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Draws arrows from nodes to their deformed places and value diagrams along line elements, once
// Gdi_InstallPostDecorations has hooked both into element drawing. The arrow path goes from the
// element's node slots through NodeArrows, which reads the stored deformation and draws either one
// resultant arrow or three axis arrows, each with an optional label. The diagram path takes the
// drawn ends back to model space, raises them by the scaled end values, and fills the area between
// in window coordinates. Both rely on the drawing state's maxima being positive, because they
// divide by them or scale with them.
constexpr int32_t ITEM_LABELS = 0;
constexpr int32_t ITEM_FILLED_EDGES = 26;
constexpr int32_t ITEM_DEFORM_VECTOR_STYLE = 42;
constexpr int32_t ITEM_CONTOUR_LEVELS = 47;
constexpr int32_t ITEM_BEAM_DIAGRAMS = 49;

void DrawVectorLabel(ViewDrawState* ds, const double tip[3], double value, bool component)
{
    const ViewRecord* v = ds->view;
    const int32_t mode = v->item_label_mode[ITEM_DEFORM_VECTOR_STYLE];
    if (mode == 0) return;
    // Axis arrows without length get no label in this mode, while a resultant is labelled even at
    // zero.
    if (mode == 1 && component && !(value > 1e-15)) return;
    if (mode == 2) {
        const double vmax = ds->deformVector.absMax;
        // Labels just the values near the maximum. With a maximum of 10 and a limit of 20 percent,
        // 8.5 is 0.15 below and gets a label; 7.5 is 0.25 below and does not.
        if (!(vmax > 0) || (vmax - value) / vmax > v->vector_label_top_percent / 100.0) return;
    }
    if (mode != 1 && mode != 2) return;
    int32_t x = 0, y = 0;
    View_ModelToScreen(ds, tip[0], tip[1], &x, &y);
    View_DrawValueLabel(
        ds, value, 8, 5, x + ds->symbolSize, y + ds->symbolSize, static_cast<uint16_t>(v->item_color[ITEM_LABELS]),
        static_cast<uint16_t>(v->item_color[ITEM_DEFORM_VECTOR_STYLE]), v->item_label_mode[ITEM_LABELS], 1, 2);
}

void DrawVectorArrow(ViewDrawState* ds, const double u[3], const double tip[3], uint32_t color, int32_t style)
{
    Gdi_Line3D(ds, u[0], u[1], u[2], tip[0], tip[1], tip[2], color, style);
    if (ds->view->item_draw[ITEM_DEFORM_VECTOR_STYLE] != 0) Sym_Arrow3D(ds, u, tip, color, style, 1, 0.0);
}

void NodeArrows(ViewDrawState* ds, int32_t node, uint32_t color, int32_t style)
{
    // Empty node slots hold 0, and nodes without a deformation record get no arrow.
    if (node <= 0 || !Db_RecordExists(DBT_POST_DEFORM, ds->viewId, node)) return;
    double u[3];
    if (!View_ProjectEntity(ds, DBT_NODE, node, u, nullptr, nullptr, nullptr)) return;
    DeformValueRecord rec{};
    int32_t key = node;
    const bool readOk = Db_ReadBytes(DBT_POST_DEFORM, key, &rec, static_cast<int32_t>(sizeof rec), ds->viewId);
    const double d[3] = {readOk ? rec.x : 0.0, readOk ? rec.y : 0.0, readOk ? rec.z : 0.0};
    const int32_t* comp = ds->deformVector.component;
    // The projection takes its style from the view record, so the style is changed in place for
    // one call despite the const pointer. Code that reads the view meanwhile would see the
    // temporary style.
    auto* view = const_cast<ViewRecord*>(ds->view);
    if (view->item_color_mode[ITEM_DEFORM_VECTOR_STYLE] == 0) {
        // The deformed point comes from projecting the node as in the Deform style.
        view->deform_style = DEFORM_STYLE_DEFORM;
        double t[3];
        const bool ok = View_ProjectEntity(ds, DBT_NODE, node, t, nullptr, nullptr, nullptr);
        // The style goes back before the result is tested, so a failed projection cannot leave it
        // changed. It is set to the vector style and not to a saved value, so the caller must
        // already be drawing in that style.
        view->deform_style = DEFORM_STYLE_VECTOR;
        if (!ok) return;
        DrawVectorArrow(ds, u, t, color, style);
        double sum = 0;
        for (int i = 0; i < 3; i++)
            if (comp[i] > 0) sum += d[i] * d[i];
        DrawVectorLabel(ds, t, std::sqrt(sum), false);
        return;
    }
    NodeRecord n;
    key = node;
    if (!Db_ReadBytes(DBT_NODE, key, &n, static_cast<int32_t>(sizeof n))) return;
    // The larger factor holds for the three axis arrows and is divided out at the end. The loop
    // must therefore skip a bad axis with continue; a return would leave the shared state enlarged
    // for later drawing.
    ds->frameFactor *= 1.5;
    const double m[3] = {n.x, n.y, n.z};
    double dp[3] = {n.x, n.y, n.z};
    View_DeformedPosition(ds, node, &dp[0], &dp[1], &dp[2]);
    for (int i = 0; i < 3; i++) {
        double p[3] = {m[0], m[1], m[2]};
        // Moves the point along one axis at a time: from (1,2,3) to a deformed (1.5,2,2) the tips
        // are (1.5,2,3), (1,2,3) and (1,2,2).
        p[i] = dp[i];
        double tip[3];
        if (!View_ProjectEntity(ds, 0, 0, tip, &p[0], &p[1], &p[2])) continue;
        DrawVectorArrow(ds, u, tip, color, style);
        DrawVectorLabel(ds, tip, comp[i] > 0 ? std::fabs(d[i]) : 0.0, true);
    }
    ds->frameFactor /= 1.5;
}

}  // namespace

void Gdi_DrawDeformationArrows(ViewDrawState* ds, const int32_t* nodes, const GdiFaceList* face, int32_t faces)
{
    // Without any deformation there is nothing to point at (and no scale to divide by).
    if (ds == nullptr || ds->view == nullptr || nodes == nullptr || !(ds->deformVector.absMax > 0)) return;
    const uint16_t word = static_cast<uint16_t>(ds->view->item_color[ITEM_DEFORM_VECTOR_STYLE]);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    if (faces == 1 && face != nullptr) {
        // A face entry is an index into nodes and not a node number, so it is checked against the
        // slot count before use.
        for (int32_t k = 0; k < 8; k++)
            if (face->slot[k] >= 0 && face->slot[k] < ELEM_NODE_SLOTS)
                NodeArrows(ds, nodes[face->slot[k]], color, style);
        return;
    }
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) NodeArrows(ds, nodes[k], color, style);
}

void Gdi_DrawBeamDiagram(ViewDrawState* ds, int32_t id, const ElementRecord* e, const double (*points)[3],
                         uint32_t color, int32_t style)
{
    if (ds == nullptr || ds->view == nullptr || e == nullptr || points == nullptr) return;
    const ViewRecord* v = ds->view;
    double m0[3], m1[3];
    double p0[3] = {points[0][0], points[0][1], points[0][2]}, p1[3] = {points[1][0], points[1][1], points[1][2]};
    // The diagram's height is a model-space offset, so the drawn ends are brought back there first
    // and the raised points projected again below.
    View_ViewToModel(ds, p0, &m0[0], &m0[1], &m0[2]);
    View_ViewToModel(ds, p1, &m1[0], &m1[1], &m1[2]);
    double x[3] = {m1[0] - m0[0], m1[1] - m0[1], m1[2] - m0[2]};
    double n[3] = {0, 0, 0};
    int32_t code = v->item_color_mode[ITEM_BEAM_DIAGRAMS];
    // Codes 5 to 9 use the same axes as 0 to 4, so 7 becomes 2.
    if (code >= 5 && code <= 9) code -= 5;
    Gdi_LineElementAxes(ds, code, e, x, n);
    const double a = Post_DrawData()->contour.absMax;
    if (!(a > 0)) return;
    const double length = ds->deformLength;
    // Scales the direction so that the largest value stands deformLength high. With a unit
    // direction, a maximum of 200 and a length of 5, a value of 50 rises by 1.25.
    for (double& c : n) c *= length / a;
    BeamEndRecord ends{};
    int32_t key = id;
    if (!Db_ReadBytes(DBT_POST_BEAM, key, &ends, static_cast<int32_t>(sizeof ends), ds->viewId)) return;
    double va = ends.endA, vb = ends.endB;
    const int32_t deform = v->deform_style;
    if ((deform == 2 || deform == 3 || deform == 5) && v->item_draw[ITEM_CONTOUR_LEVELS] != 0)
        va = Post_ScaleContourValue(ds, va), vb = Post_ScaleContourValue(ds, vb);
    // Infinite or undefined values are turned away before they reach the level lookup and the
    // projection.
    if (!std::isfinite(va) || !std::isfinite(vb)) return;
    const int32_t la = Post_ValueToLevel(ds, va), lb = Post_ValueToLevel(ds, vb);
    int32_t tipA[2], tipB[2], w0[2], w1[2];
    const double* ends3[2] = {m0, m1};
    const double vals[2] = {va, vb};
    int32_t* tips[2] = {tipA, tipB};
    for (int k = 0; k < 2; k++) {
        double q[3], pr[3];
        for (int i = 0; i < 3; i++) q[i] = ends3[k][i] + vals[k] * n[i];
        // Leaving here draws nothing at all, since the fills start after both tips are known.
        if (!View_ProjectEntity(ds, 0, 0, pr, &q[0], &q[1], &q[2])) return;
        View_ModelToScreen(ds, pr[0], pr[1], &tips[k][0], &tips[k][1]);
    }
    View_ModelToScreen(ds, points[0][0], points[0][1], &w0[0], &w0[1]);
    View_ModelToScreen(ds, points[1][0], points[1][1], &w1[0], &w1[1]);
    if (va == 0 && vb == 0) return;
    // A zero at one end still counts as the same sign. With va = 0, tipA falls on the element's
    // end and the first triangle has no area, so the second one makes the whole shape.
    if (!(va > 0 && vb < 0) && !(va < 0 && vb > 0)) {
        const int32_t t1[6] = {w0[0], w0[1], w1[0], w1[1], tipA[0], tipA[1]};
        // The corner on the element carries the same value as the tip above it, so the bands
        // change along the element and not with height.
        const double v1[3] = {va, vb, va};
        const int32_t b1[3] = {la, lb, la};
        Post_FillContourPolygon(ds, 3, t1, v1, b1, 1.0);
        const int32_t t2[6] = {w1[0], w1[1], tipB[0], tipB[1], tipA[0], tipA[1]};
        const double v2[3] = {vb, vb, va};
        const int32_t b2[3] = {lb, lb, la};
        Post_FillContourPolygon(ds, 3, t2, v2, b2, 1.0);
    } else {
        // Opposite signs: the band crosses the element where the value passes zero.
        const double t = std::fabs(va) / (std::fabs(va) + std::fabs(vb));
        // For va = 30 and vb = -10, t is 30 / 40 = 0.75, so ends at x = 100 and 200 put the
        // crossing at 175.
        const int32_t z[2] = {w0[0] + static_cast<int32_t>(std::trunc(t * (w1[0] - w0[0]))),
                              w0[1] + static_cast<int32_t>(std::trunc(t * (w1[1] - w0[1])))};
        const int32_t l0 = Post_ValueToLevel(ds, 0.0);
        const int32_t t1[6] = {w0[0], w0[1], tipA[0], tipA[1], z[0], z[1]};
        const double v1[3] = {va, va, 0};
        const int32_t b1[3] = {la, la, l0};
        Post_FillContourPolygon(ds, 3, t1, v1, b1, 1.0);
        const int32_t t2[6] = {w1[0], w1[1], tipB[0], tipB[1], z[0], z[1]};
        const double v2[3] = {vb, vb, 0};
        const int32_t b2[3] = {lb, lb, l0};
        Post_FillContourPolygon(ds, 3, t2, v2, b2, 1.0);
    }
    // The outline has three sides; the fourth lies along the element itself.
    if (v->item_draw[ITEM_FILLED_EDGES] != 0) {
        Gdi_Line(ds, w0[0], w0[1], tipA[0], tipA[1], color, style);
        Gdi_Line(ds, tipA[0], tipA[1], tipB[0], tipB[1], color, style);
        Gdi_Line(ds, tipB[0], tipB[1], w1[0], w1[1], color, style);
    }
}

void Gdi_InstallPostDecorations()
{
    // Starts from the installed set so that the other decorations survive the call.
    GdiElementDecorations d = Gdi_ElementDecorations();
    d.deformationArrows = Gdi_DrawDeformationArrows;
    d.beamDiagram = Gdi_DrawBeamDiagram;
    Gdi_SetElementDecorations(d);
}
