// Contour vector plots.
#include "render_gdi/gdi_vector_plot.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_record_read.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_renderer.h"

namespace {

// Draws up to three arrows for each node or element from the contour vector records kept under the
// view's ID. Gdi_InstallVectorPlot hooks in two ways of drawing: PostOverlays runs the whole plot
// through Gdi_DrawVectorPlot, and Gdi_DrawElementVectors serves one element at a time. Both reduce
// the record by SingleValue, turn element-relative vectors into global ones, and end in
// Gdi_DrawVectorsAtPoint, which rotates, scales and colours them for DrawArrow. Post_DrawData must
// already hold the contour's kind and largest magnitude, since they decide what a record ID means
// and how long the arrows are.
constexpr int32_t ITEM_CONTOUR_VECTOR_STYLE = 75;  // "Contour Vector Style"
// Magnitudes up to this size count as no vector, which also keeps the division by the magnitude in
// Gdi_DrawVectorsAtPoint away from zero.
constexpr double TINY = 1e-15;

bool Nodal() { return Post_DrawData()->contour.entityKind == OUT_KIND_NODAL; }

// "Single Value": every vector becomes its value along the view's display direction.
void SingleValue(const ViewDrawState* ds, ContourVectorRecord* r)
{
    if (ds->view->contour_vector_type != 1) return;
    const double* d = ds->view->contour_vector_direction;
    // The sign stays in the components: a magnitude of -3 along (0,0,1) becomes (0,0,-3).
    for (int32_t k = 0; k < 3; k++)
        for (int32_t i = 0; i < 3; i++) r->component[k][i] = static_cast<float>(r->magnitude[k] * d[i]);
}

// Negative axis choices name element axes, which PlanarAxes tells apart; for others the components
// are used as they stand.
bool ElementRelative(const ViewDrawState* ds) { return ds->view->contour_vector_axes < 0; }

bool AllToGlobal(const ViewDrawState* ds, int32_t id, ContourVectorRecord* r)
{
    // A failure can leave the record half converted, so callers drop it without drawing.
    for (int32_t k = 0; k < 3; k++)
        if (!Gdi_ElementVectorToGlobal(ds, id, k, r->component[k])) return false;
    return true;
}

bool LayerShown(const ViewDrawState* ds, bool nodal, int32_t id)
{
    if (ds->view->show_all_layers != 0) return true;
    int32_t layer = 0;
    if (nodal) {
        NodeRecord n;
        // A record that does not read has no layer to hide it, so it counts as shown and the steps
        // that follow decide.
        if (!Gdi_ReadRecordSized(DBT_NODE, SET_MAIN, id, &n)) return true;
        layer = n.layer;
    } else {
        ElementRecord e;
        if (!Gdi_ReadRecordSized(DBT_ELEMENT, SET_MAIN, id, &e)) return true;
        layer = e.layer;
    }
    return Gdi_LayerVisible(ds, layer);
}

// One record of the plot; false ends the plot (an element centre that cannot be had).
bool PlotOne(ViewDrawState* ds, bool nodal, int32_t id, ContourVectorRecord r)
{
    // The record is a copy, so the changes stay in this call. The single value is applied before
    // the turn to global axes, so with element-relative output the view's direction is taken in
    // the element's own axes.
    SingleValue(ds, &r);
    if (!LayerShown(ds, nodal, id)) return true;
    double at[3];
    if (nodal) {
        // Nodal vectors get no conversion, as element axes belong to elements. A node that does
        // not project is passed over and the plot goes on.
        if (View_ProjectEntity(ds, DBT_NODE, id, at, nullptr, nullptr, nullptr)) Gdi_DrawVectorsAtPoint(ds, at, r);
        return true;
    }
    double c[3];
    if (!Sym_ElementCenter(ds, id, &c[0], &c[1], &c[2]) || !View_ProjectEntity(ds, 0, 0, at, &c[0], &c[1], &c[2]))
        return false;
    if (ElementRelative(ds) && !AllToGlobal(ds, id, &r)) return true;
    Gdi_DrawVectorsAtPoint(ds, at, r);
    return true;
}

void VectorUnit(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }

void VectorCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool VectorNodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    if (id == 0 || !Gdi_ReadRecordSized(DBT_NODE, SET_MAIN, id, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

bool IsTria(int32_t topology) { return topology == TOPO_TRIA3 || topology == TOPO_TRIA6; }
bool IsQuad(int32_t topology) { return topology == TOPO_QUAD4 || topology == TOPO_QUAD8; }

// Element axes of a planar element by "Output Relative To": x along the reference direction, the
// normal from the first three corners, y completing them.
bool PlanarAxes(const ElementRecord& e, int32_t relative, int32_t ply, double x[3], double y[3], double n[3])
{
    double p0[3], p1[3], p2[3];
    if (!VectorNodeAt(e.node[0], p0) || !VectorNodeAt(e.node[1], p1) || !VectorNodeAt(e.node[2], p2)) return false;
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double normal[3];
    // The normal is taken before the choices below move p0 and p1, so it depends on the real
    // corners whatever the reference direction is.
    VectorCross(a, b, normal);
    double angle = 0;
    // Here x runs from the middle of the last side to the middle of the second. For corners (0,0),
    // (4,0), (4,2), (0,2) these are (0,1) and (4,1), so x is (1,0). A triangle's last side ends at
    // its third corner.
    if (relative == -2) {
        double q[3];
        if (IsTria(e.topology)) {
            for (int i = 0; i < 3; i++) q[i] = p2[i];
        } else if (!IsQuad(e.topology) || !VectorNodeAt(e.node[3], q)) {
            return false;  // midsides are defined for triangles and quadrilaterals only
        }
        for (int i = 0; i < 3; i++) {
            const double last = (p0[i] + q[i]) / 2, second = (p1[i] + p2[i]) / 2;
            p0[i] = last, p1[i] = second;
        }
    } else if (relative == -3 && IsQuad(e.topology)) {
        double p3[3];
        if (!VectorNodeAt(e.node[3], p3)) return false;
        double d1[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        double d2[3] = {p1[0] - p3[0], p1[1] - p3[1], p1[2] - p3[2]};
        VectorUnit(d1), VectorUnit(d2);
        double d[3] = {d1[0] + d2[0], d1[1] + d2[1], d1[2] + d2[2]};
        VectorUnit(d);
        for (int i = 0; i < 3; i++) p1[i] = p0[i] + d[i];
    } else if (relative == -4) {
        if (e.materialAngleSet != 0) angle = e.orient[0];
        PropertyRecord prop;
        if (ply > 0 && (e.elemType == ELEM_LAMINATE || e.elemType == ELEM_LAMINATE_PARABOLIC) &&
            Gdi_ReadRecordSized(DBT_PROPERTY, SET_MAIN, e.property, &prop)) {
            // Each ply takes two values, so ply 1 reads slot 11 and ply 2 slot 13. The ply's angle
            // is added to the element's own, and it is left out when the property does not read or
            // the slot lies past the table.
            const int32_t slot = 9 + 2 * ply;
            if (slot < PROP_VALUES) angle += prop.value[slot];
        }
    }
    if (angle != 0) {
        double r[3];
        // The second point is turned about the normal through p0, so p0 stays put and x still
        // starts there.
        Vec_RotateAboutAxis(angle, p0, normal, p1, &r[0], &r[1], &r[2]);
        for (int i = 0; i < 3; i++) p1[i] = r[i];
    }
    for (int i = 0; i < 3; i++) x[i] = p1[i] - p0[i], n[i] = normal[i];
    VectorUnit(x);
    // The normal is not yet of unit length here, so y is normalised after the cross product. The
    // order normal, then x, makes the three axes right-handed.
    VectorCross(normal, x, y);
    VectorUnit(y);
    VectorUnit(n);
    return true;
}

// Ends of one arrow and its heads by the "Vector Style" option.
void DrawArrow(ViewDrawState* ds, const double base[3], const double v[3], double value, double length, uint32_t color,
               int32_t style)
{
    // Options 0 to 2 centre the arrow on the base point and higher ones start it there. Within
    // each group the first has two heads, the second one head at the far end, and the third none.
    const int32_t option = ds->view->item_label_mode[ITEM_CONTOUR_VECTOR_STYLE];
    double tip[3];
    for (int i = 0; i < 3; i++) tip[i] = base[i] + v[i] * length;
    double s[3], e[3];
    for (int i = 0; i < 3; i++) {
        if (option <= 2) {
            // With a base at 0 and a tip at 10, a centred arrow runs from -5 to 5 and keeps its
            // full length.
            const double half = (tip[i] - base[i]) / 2;
            s[i] = base[i] - half, e[i] = base[i] + half;
        } else {
            s[i] = base[i], e[i] = tip[i];
        }
    }
    Gdi_Line3D(ds, s[0], s[1], s[2], e[0], e[1], e[2], color, style);
    if (option == 0 || option == 3) {
        // The heads carry the sign: outward for a positive value, inward for a negative one. On a
        // line from 0 to 10 the inward heads sit at 4 and 6.
        if (value > 0) {
            Sym_Arrow3D(ds, s, e, color, style, 1, 2.0);
            Sym_Arrow3D(ds, e, s, color, style, 1, 2.0);
        } else {
            // Heads pointing at each other near the middle; 0.4 x 5 keeps them as large as outward ones.
            double a[3], b[3];
            for (int i = 0; i < 3; i++) a[i] = s[i] + 0.4 * (e[i] - s[i]), b[i] = e[i] + 0.4 * (s[i] - e[i]);
            Sym_Arrow3D(ds, s, a, color, style, 1, 5.0);
            Sym_Arrow3D(ds, e, b, color, style, 1, 5.0);
        }
    } else if (option == 1 || option == 4) {
        Sym_Arrow3D(ds, s, e, color, style, 1, 2.0);
    }
}

}  // namespace

bool Gdi_ElementVectorToGlobal(const ViewDrawState* ds, int32_t elementId, int32_t k, float v[3])
{
    // The index k picks both the vector and the layer its output came from, so it must be 0 to 2.
    if (ds == nullptr || ds->view == nullptr || v == nullptr || k < 0 || k > 2) return false;
    ElementRecord e;
    if (!Gdi_ReadRecordSized(DBT_ELEMENT, SET_MAIN, elementId, &e)) return false;
    const int32_t type = e.elemType;
    // Like the other ranges of element types, this one depends on the order of the constants.
    if ((type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) || type == ELEM_PLOT_PLANAR) {
        double x[3], y[3], n[3];
        if (!PlanarAxes(e, ds->view->contour_vector_axes, Post_DrawData()->categoryLayer[k], x, y, n)) return false;
        // The components are copied first because v is overwritten one by one while all three are
        // still needed. With x = (0,1,0) and n = (0,0,1), the vector (2,0,1) becomes (0,2,1).
        const double c[3] = {v[0], v[1], v[2]};
        for (int i = 0; i < 3; i++) v[i] = static_cast<float>(c[0] * x[i] + c[1] * y[i] + c[2] * n[i]);
        return true;
    }
    if (type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC) {
        PropertyRecord prop;
        if (!Gdi_ReadRecordSized(DBT_PROPERTY, SET_MAIN, e.property, &prop) || prop.optionA != 0) return false;
        // System 0 is the global one, so the vector is right as it stands.
        if (prop.csys == 0) return true;
        double centre[3];
        // In a cylindrical or spherical system the directions change from place to place, so the
        // vector is turned at the element's centre.
        if (!Sym_ElementCenter(ds, elementId, &centre[0], &centre[1], &centre[2])) return false;
        double g[3] = {v[0], v[1], v[2]};
        Csys_VectorToGlobal(prop.csys, centre, g);
        for (int i = 0; i < 3; i++) v[i] = static_cast<float>(g[i]);
        return true;
    }
    // Types without such axes give false, and the callers then draw no arrows for the element.
    return false;
}

void Gdi_DrawVectorsAtPoint(ViewDrawState* ds, const double base[3], const ContourVectorRecord& record)
{
    if (ds == nullptr || ds->view == nullptr || base == nullptr) return;
    const ViewRecord* view = ds->view;
    const double length = view->other_vector_length * ds->symbolLength / 100.0;
    const bool adjust = view->item_draw[ITEM_CONTOUR_VECTOR_STYLE] != 0;
    const double vmax = Post_DrawData()->contour.absMax;
    const double* m = ds->matrix;
    for (int32_t k = 0; k < 3; k++) {
        const double w = record.magnitude[k];
        // The negated test also passes over a magnitude that is not a number. The other vectors of
        // the record are still drawn.
        if (!(std::fabs(w) > TINY)) continue;
        // With lengths by magnitude a largest magnitude of 0 leaves nothing to scale by.
        if (adjust && !(vmax > 0)) return;
        const float* c = record.component[k];
        // Multiplying by the matrix rows turns the global vector into view directions. The y part
        // is negated to match the view coordinates of the base point.
        const double v[3] = {m[0] * c[0] + m[1] * c[1] + m[2] * c[2], -(m[3] * c[0] + m[4] * c[1] + m[5] * c[2]),
                             m[6] * c[0] + m[7] * c[1] + m[8] * c[2]};
        uint32_t color = 0;
        int32_t style = 0;
        // Colour mode 1 gives each of the three vectors its own fixed colour; otherwise the colour
        // is that of the contour level in which the signed magnitude falls.
        if (view->item_color_mode[ITEM_CONTOUR_VECTOR_STYLE] == 1) {
            const uint16_t word = static_cast<uint16_t>(k == 0   ? view->item_color[ITEM_CONTOUR_VECTOR_STYLE]
                                                        : k == 1 ? view->contour_vector2_color
                                                                 : view->contour_vector3_color);
            color = Gdi_DeviceColor(ds, word);
            style = Gdi_StyleOf(word);
        } else {
            int32_t ignored = 0, pattern = 0;
            Post_GetLevelColor(ds, Post_ValueToLevel(ds, w), &color, &ignored, &pattern);
        }
        // For a magnitude of 5, a largest of 10 and a length of 4, scaling by magnitude multiplies
        // by 0.4 and gives an arrow of 2, while equal lengths multiply by 0.8 and give 4. Dividing
        // by a negative magnitude turns the vector round, so there the heads alone show the sign.
        DrawArrow(ds, base, v, w, adjust ? length / vmax : length / w, color, style);
    }
}

bool Gdi_DrawVectorPlot(ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return true;
    const bool nodal = Nodal();
    // The records are filed under the view's ID, with the node or element ID as their own.
    const int32_t set = ds->viewId;
    ContourVectorRecord r;
    if (ds->groupShown != 0 && ds->group != nullptr) {
        // With a group shown, its node or element list drives the loop. Members without a record
        // are passed over, and a group without such a list draws nothing and still succeeds.
        const int32_t list = ds->group->listSet[nodal ? GCAT_NODE : GCAT_ELEMENT];
        if (list <= 0) return true;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            if (Gdi_ReadRecordSized(DBT_POST_CONTOUR_VECTOR, set, id, &r) && !PlotOne(ds, nodal, id, r)) return false;
        return true;
    }
    for (int32_t id : Db_Ids(DBT_POST_CONTOUR_VECTOR, set))
        if (Gdi_ReadRecordSized(DBT_POST_CONTOUR_VECTOR, set, id, &r) && !PlotOne(ds, nodal, id, r)) return false;
    return true;
}

void Gdi_DrawElementVectors(ViewDrawState* ds, int32_t id, const int32_t* nodes, const GdiFaceList* face, int32_t faces,
                            const double centroid[3])
{
    if (ds == nullptr || ds->view == nullptr) return;
    ContourVectorRecord r;
    if (Nodal()) {
        if (nodes == nullptr) return;
        auto one = [&](int32_t node) {
            double at[3];
            // The shared record is read afresh for each node, so one node's single-value change
            // cannot carry over to the next.
            if (node <= 0 || !Gdi_ReadRecordSized(DBT_POST_CONTOUR_VECTOR, ds->viewId, node, &r) ||
                !View_ProjectEntity(ds, DBT_NODE, node, at, nullptr, nullptr, nullptr))
                return;
            SingleValue(ds, &r);
            Gdi_DrawVectorsAtPoint(ds, at, r);
        };
        // When a single face is drawn, only its own nodes get arrows. Slots outside the node array
        // mark unused places and are skipped.
        if (faces == 1 && face != nullptr) {
            for (int32_t k = 0; k < 8; k++)
                if (face->slot[k] >= 0 && face->slot[k] < ELEM_NODE_SLOTS) one(nodes[face->slot[k]]);
        } else {
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) one(nodes[k]);
        }
        return;
    }
    // The centroid is used as the base point directly, so it must already be in view coordinates;
    // PlotOne projects the centre itself.
    if (centroid == nullptr || !Gdi_ReadRecordSized(DBT_POST_CONTOUR_VECTOR, ds->viewId, id, &r)) return;
    SingleValue(ds, &r);
    // The order is the same as in PlotOne: single value first, then the turn to global axes. An
    // element that cannot be converted gets no arrows.
    if (ElementRelative(ds) && !AllToGlobal(ds, id, &r)) return;
    Gdi_DrawVectorsAtPoint(ds, centroid, r);
}

namespace {

bool PostOverlays(HWND, ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    // Other contour styles, or a view that hides the vectors, count as success so that drawing
    // continues.
    if (v->contour_style == CONTOUR_STYLE_VECTOR && v->contour_vector_hide == 0) return Gdi_DrawVectorPlot(ds);
    return true;
}

}  // namespace

void Gdi_InstallVectorPlot()
{
    // Both sets of hooks are read, changed in one entry and written back, so entries installed
    // before this call are kept. Code that later installs a whole new set without reading the
    // current one would drop these two.
    GdiElementDecorations d = Gdi_ElementDecorations();
    d.elementVectors = Gdi_DrawElementVectors;
    Gdi_SetElementDecorations(d);
    ViewRendererEntries e = View_Renderer();
    e.postOverlays = PostOverlays;
    View_SetRenderer(e);
}
