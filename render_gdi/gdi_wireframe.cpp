// Wireframe renderer and the node, constraint, equation and point callbacks.
#include "render_gdi/gdi_wireframe.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/group_record.h"
#include "core/records/layer_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_face.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_geom_surface.h"
#include "render_gdi/gdi_geom_text.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_free_views.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_post_overlays.h"
#include "render_gdi/gdi_record_read.h"
#include "render_gdi/gdi_vector_plot.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/sym_arrows.h"
#include "render_gdi/sym_load_draw.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gdi/sym_workplane.h"
#include "views/view_layers.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_renderer.h"

namespace {

// Group categories of the kinds drawn here.
enum : int32_t {
    CAT_CSYS = 0,
    CAT_POINT = 1,
    CAT_CURVE = 2,
    CAT_SURFACE = 3,
    CAT_VOLUME = 4,
    CAT_NODE = 7,
    CAT_ELEMENT = 8,
    CAT_CONSTRAINT = 13,
    CAT_CONTACT = 22
};

// Symbol colour mode 1 turns marks into single pixels; node marks and points both ask here, so
// they switch together.
bool ShowDots(const ViewDrawState* ds) { return ds->view->item_color_mode[VIEW_ITEM_SYMBOLS] == 1; }
int32_t LabelFont(const ViewDrawState* ds) { return ds->view->item_label_mode[VIEW_ITEM_LABELS]; }

// Walks one kind: the change log, the shown group, or the whole set.
bool Walk(ViewDrawState* ds, int32_t type, int32_t set, int32_t category, ViewDrawCallback cb,
          ViewDrawFilter filter = nullptr)
{
    // The change log takes precedence: in a drawing of changes neither the shown group nor the
    // filter is consulted here.
    if (ds->changesOnly) return View_ForEachChanged(ds, type, set, cb);
    if (ds->groupShown) {
        // A filter serves kinds whose group membership has to be tested record by record; those
        // callers pass -1 as category, which this path does not use. With a filter given, the
        // category is ignored even if it is valid.
        if (filter != nullptr) return View_ForEachFiltered(ds, type, set, filter, cb);
        return View_ForEachInGroup(ds, category, cb);
    }
    return View_ForEachInSet(ds, type, set, cb);
}

// The walk's extra argument is no colour: curves drawn for themselves keep their own.
bool DrawOwnCurve(ViewDrawState* ds, int32_t id, int32_t) { return Gdi_DrawCurve(ds, id, 0); }

// Polled after each kind's walk. Callers return true on an abort, so a stopped drawing is not
// reported as a failed one.
bool WireframeAborted(ViewDrawState* ds) { return View_PollAbort(&ds->abortFlag, ds->pollMode); }

// Adapts the group test, which wants the group itself, to the filter signature that Walk hands on.
bool LoadInShownGroup(int32_t set, int32_t id, const ViewDrawState* ds) { return Sym_LoadInGroup(set, id, ds->group); }
bool GeomLoadInShownGroup(int32_t set, int32_t id, const ViewDrawState* ds)
{
    return Sym_GeomLoadInGroup(set, id, ds->group);
}

}  // namespace

bool Gdi_LayerVisible(const ViewDrawState* ds, int32_t layer) { return View_LayerVisible(ds, layer); }

// Callers pass the entity's own colour, or the colour chosen so far, as fallback, so an entity on
// a layer without a readable record is still drawn in a sensible colour.
uint16_t Gdi_LayerColor(int32_t layer, uint16_t fallback)
{
    LayerRecord r;
    return Gdi_ReadRecord(DBT_LAYER, SET_MAIN, layer, &r) ? r.color : fallback;
}

// Each kind is a gate on its draw item, a walk and an abort poll. The order of the blocks is the
// painting order, so later kinds such as nodes, constraints and loads land on top of earlier ones.
// False means that a walk failed; true covers both a finished and an aborted drawing, so the
// result does not tell whether everything was painted.
bool Gdi_DrawWireframe(HWND window, ViewDrawState* ds)
{
    (void)window;
    const ViewRecord* v = ds->view;
    // Volumes, boundaries, curves, surfaces and (in a drawing of changes) solids come first.
    if (Gdi_ItemOn(ds, VIEW_ITEM_VOLUME)) {
        if (!Walk(ds, DBT_VOLUME, SET_MAIN, CAT_VOLUME, Gdi_DrawVolume)) return false;
        if (WireframeAborted(ds)) return true;
    }
    // Boundaries live in the surface set, so this walks the same records as the surface block
    // below, with another callback and under another draw item.
    if (Gdi_ItemOn(ds, VIEW_ITEM_BOUNDARY)) {
        if (!Walk(ds, DBT_SURFACE, SET_MAIN, CAT_SURFACE, Gdi_DrawBoundary)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CURVE)) {
        if (!Walk(ds, DBT_CURVE, SET_MAIN, CAT_CURVE, DrawOwnCurve)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_SURFACE)) {
        if (!Walk(ds, DBT_SURFACE, SET_MAIN, CAT_SURFACE, Gdi_DrawSurface)) return false;
        if (WireframeAborted(ds)) return true;
    }
    // Solids have no draw item of their own here: either volumes or curves being on is enough. The
    // change log is walked directly because this block runs in no other mode.
    if (ds->changesOnly && (Gdi_ItemOn(ds, VIEW_ITEM_VOLUME) || Gdi_ItemOn(ds, VIEW_ITEM_CURVE))) {
        if (!View_ForEachChanged(ds, DBT_SOLID_VOLUME, SET_MAIN, Gdi_DrawSolidEntry)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CONTACT_SEGMENT)) {
        if (!Walk(ds, DBT_CONTACT_SEGMENT, SET_MAIN, CAT_CONTACT, Gdi_DrawContactSegment)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_ELEMENT)) {
        if (!Walk(ds, DBT_ELEMENT, SET_MAIN, CAT_ELEMENT, Gdi_DrawElement)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CSYS)) {
        if (!Walk(ds, DBT_CSYS, SET_MAIN, CAT_CSYS, Gdi_DrawCsys)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_POINT)) {
        if (!Walk(ds, DBT_POINT, SET_MAIN, CAT_POINT, Gdi_DrawPoint)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_NODE)) {
        if (!Walk(ds, DBT_NODE, SET_MAIN, CAT_NODE, Gdi_DrawNode)) return false;
        if (WireframeAborted(ds)) return true;
    }
    // A constraint set of 0 or less draws nothing, whatever the draw items say. The load set below
    // follows the same rule.
    const int32_t cset = v->constraint_set;
    if (Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT) && cset > 0) {
        if (!Walk(ds, DBT_CONSTRAINT, cset, CAT_CONSTRAINT, Gdi_DrawNodalConstraint)) return false;
        if (WireframeAborted(ds)) return true;
        // There is no group category for this kind, hence -1; when a group is shown the filter
        // decides which records belong to it.
        if (!Walk(ds, DBT_GEOM_CONSTRAINT, cset, -1, Sym_DrawGeomConstraint, Sym_GeomConstraintInGroup)) return false;
        if (WireframeAborted(ds)) return true;
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT_EQ) && cset > 0) {
        if (!Walk(ds, DBT_CONSTRAINT_EQ, cset, -1, Gdi_DrawConstraintEquation, Sym_ConstraintEqnInGroup)) return false;
        if (WireframeAborted(ds)) return true;
    }
    const int32_t lset = v->load_set;
    if (lset > 0 && Gdi_ItemOn(ds, SYM_ITEM_THERMAL)) {
        // Element temperatures are walked only if the nodal ones succeeded. Unlike the kinds
        // above, a failed walk does not end the wireframe: the loads below are still drawn.
        if (Walk(ds, DBT_NODAL_TEMP, lset, GCAT_NODAL_LOAD, Sym_DrawNodalTemperature))
            Walk(ds, DBT_ELEM_TEMP, lset, GCAT_ELEM_LOAD, Sym_DrawElementTemperature);
        if (WireframeAborted(ds)) return true;
    }
    if (lset > 0 && Sym_AnyMeshLoadDrawn(ds)) {
        if (Walk(ds, DBT_LOAD, lset, -1, Sym_DrawLoad, LoadInShownGroup))
            Walk(ds, DBT_GEOM_LOAD, lset, -1, Sym_DrawGeomLoad, GeomLoadInShownGroup);
        if (WireframeAborted(ds)) return true;
    }
    // Section cuts come last, over the finished wireframe, and their result becomes the result of
    // the whole drawing.
    if (v->contour_style == CONTOUR_STYLE_SECTION_CUT) return Gdi_DrawSectionCuts(ds);
    return true;
}

// Returns false only when the record does not read, the projection fails or the mark reports
// failure. A node that is merely not shown (hidden layer, cut away, outside the window) returns
// true, because a false would count as a failed walk and end the wireframe.
bool Gdi_DrawNode(ViewDrawState* ds, int32_t id, int32_t)
{
    NodeRecord n;
    if (!Gdi_ReadRecord(DBT_NODE, SET_MAIN, id, &n)) return false;
    if (!Gdi_LayerVisible(ds, n.layer) || Gdi_NodeCutAway(ds, id)) return true;
    bool permanent = false;
    for (uint8_t d : n.permConstraint) permanent = permanent || d != 0;
    // Decides between the plain mark and the filled constraint mark. Each reason counts only while
    // its own draw item is on, so switching off constraints gives constrained nodes their plain
    // mark back.
    const bool mark = (Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT) && n.refCount[2] > 0) ||
                      (Gdi_ItemOn(ds, VIEW_ITEM_NODE_PERM) && permanent);
    uint16_t word = n.color;
    switch (ds->view->item_color_mode[VIEW_ITEM_NODE]) {
    case 1: word = Gdi_ItemWord(ds, VIEW_ITEM_NODE); break;
    case 2: word = Gdi_LayerColor(n.layer, n.color); break;
    // Modes 3 and 4 colour the node by its definition or output coordinate system. Systems 0 to 2
    // take the item's colour without a record being read; for another system that does not read,
    // the node keeps its own colour.
    case 3:
    case 4: {
        const int32_t csys = ds->view->item_color_mode[VIEW_ITEM_NODE] == 3 ? n.defCsys : n.outCsys;
        CsysRecord c;
        if (csys >= 0 && csys <= 2) word = Gdi_ItemWord(ds, VIEW_ITEM_NODE);
        else if (Gdi_ReadRecord(DBT_CSYS, SET_MAIN, csys, &c)) word = c.color;
        break;
    }
    default: break;
    }
    double p[3];
    // The coordinates just read are handed over along with the id; p receives the view-plane
    // position.
    if (!View_ProjectEntity(ds, DBT_NODE, id, p, &n.x, &n.y, &n.z)) return false;
    // The test asks for "inside" and negates it on purpose. Written as a chain of "outside" tests
    // it would let NaN through, since every ordered comparison with NaN is false, and the NaN
    // would reach the conversion to pixels.
    if (!(p[0] >= ds->clipBox[0] && p[0] <= ds->clipBox[1] && p[1] >= ds->clipBox[2] && p[1] <= ds->clipBox[3]))
        return true;  // outside the window (NaN coordinates land here too)
    int32_t x, y;
    View_ModelToScreen(ds, p[0], p[1], &x, &y);
    return Gdi_DrawNodeMark(ds, &n, id, x, y, mark, permanent, word, Gdi_DeviceColor(ds, word), Gdi_StyleOf(word));
}

// Draws the mark and label at a pixel position already worked out. node may be null: the mark is
// then that of an ordinary node, and the coordinate system labels read the record themselves.
// color and style are used for the mark, while the undecoded word goes on to the label.
bool Gdi_DrawNodeMark(ViewDrawState* ds, const NodeRecord* node, int32_t id, int32_t x, int32_t y, bool constraintMark,
                      bool permanent, uint16_t word, uint32_t color, int32_t style)
{
    if (!Gdi_ItemOn(ds, VIEW_ITEM_NODE)) return true;
    const int32_t r = ds->symbolSize, d = ds->deviceScale;
    const bool scaledDevice = ds->deviceKind == 1 || ds->deviceKind == 3;
    if (!constraintMark) {
        if (ShowDots(ds)) {
            Gdi_SetPixel(ds, x, y, color);
        } else {
            const int32_t kind = node != nullptr ? node->nodeKind : NODE_KIND_NODE;
            // Squares and diamonds reach one device scale beyond the symbol size: with r = 3 and d
            // = 1 their half width is 4 pixels.
            const int32_t e = r + d;
            if (kind == NODE_KIND_SCALAR) {
                Gdi_Line(ds, x + e, y + e, x - e, y + e, color, style);
                Gdi_Line(ds, x - e, y + e, x - e, y - e, color, style);
                Gdi_Line(ds, x - e, y - e, x + e, y - e, color, style);
                Gdi_Line(ds, x + e, y - e, x + e, y + e, color, style);
            } else if (kind == NODE_KIND_EXTRA) {
                Gdi_Line(ds, x + e, y, x, y + e, color, style);
                Gdi_Line(ds, x, y + e, x - e, y, color, style);
                Gdi_Line(ds, x - e, y, x, y - e, color, style);
                Gdi_Line(ds, x, y - e, x + e, y, color, style);
            } else if (scaledDevice) {
                // On device kinds 1 and 3 the cross is four strokes outward from the centre, so
                // the extra d is added at all four tips. The two through strokes below add it at
                // one end only: with r = 3 and d = 1 they run from x - 3 to x + 4.
                Gdi_Line(ds, x, y, x + e, y + e, color, style);
                Gdi_Line(ds, x, y, x - e, y + e, color, style);
                Gdi_Line(ds, x, y, x + e, y - e, color, style);
                Gdi_Line(ds, x, y, x - e, y - e, color, style);
            } else {
                Gdi_Line(ds, x - r, y - r, x + r + d, y + r + d, color, style);
                Gdi_Line(ds, x - r, y + r, x + r + d, y - r - d, color, style);
            }
        }
    } else {
        if (ShowDots(ds)) {
            Gdi_SetPixel(ds, x, y, color);
        } else {
            // Fills a square with 2r + 1 horizontal lines; r = 3 gives seven lines, from y - 3 to
            // y + 3.
            for (int32_t i = 0; i <= 2 * r; i++) Gdi_Line(ds, x - r, y - r + i, x + r, y - r + i, color, style);
        }
        // Permanent constraints are stored in the node and have no walk of their own, so their
        // triangle is drawn from here. Its result is ignored: the node's label still follows if it
        // fails.
        if (permanent && Gdi_ItemOn(ds, VIEW_ITEM_NODE_PERM)) Gdi_DrawNodalConstraint(ds, id, 0);
    }
    const int32_t mode = ds->view->item_label_mode[VIEW_ITEM_NODE];
    // A prefix of 0 means no label. Mode 1 shows the id, mode 2 the definition system and mode 3
    // the output system; the last two show 0 if no node was given and the record does not read.
    char prefix = 0;
    int32_t value = -1;
    if (mode == 1) prefix = 'N', value = id;
    if (mode == 2 || mode == 3) {
        NodeRecord again;
        const NodeRecord* n = node;
        if (n == nullptr && Gdi_ReadRecord(DBT_NODE, SET_MAIN, id, &again)) n = &again;
        prefix = mode == 2 ? 'D' : 'O';
        value = n == nullptr ? 0 : (mode == 2 ? n->defCsys : n->outCsys);
    }
    if (prefix != 0)
        View_DrawIdLabel(ds, prefix, value, x + r, y - r, Gdi_ItemWord(ds, VIEW_ITEM_LABELS), word, LabelFont(ds), 1,
                         2);
    return true;
}

// Merges the node's permanent constraints with those of the view's constraint set into one
// triangle and one label. The id is the node's and also that of its constraint record, so both the
// constraint walk and Gdi_DrawNodeMark can call it.
bool Gdi_DrawNodalConstraint(ViewDrawState* ds, int32_t id, int32_t)
{
    const ModelHeader* h = Db_Header();
    // The colour is settled in steps: the model's default (120 without a header), then the
    // permanent constraint's colour, then that of the set's record. The later step wins, and an
    // unlisted colour mode leaves the earlier choice standing.
    uint16_t word = h != nullptr ? h->defaultColor[DBT_CONSTRAINT] : 120;
    double p[3];
    if (!View_ProjectEntity(ds, DBT_NODE, id, p, nullptr, nullptr, nullptr)) return false;
    if (!Gdi_PointInViewBox(ds, p[0], p[1], p[2])) return true;
    int32_t x, y;
    View_ModelToScreen(ds, p[0], p[1], &x, &y);
    uint8_t perm[6] = {0, 0, 0, 0, 0, 0}, cons[6] = {0, 0, 0, 0, 0, 0};
    const bool permItem = Gdi_ItemOn(ds, VIEW_ITEM_NODE_PERM), consItem = Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT);
    if (permItem) {
        NodeRecord n;
        // A node on a hidden layer contributes neither flags nor colour, but constraints from the
        // set can still be drawn on it.
        if (Gdi_ReadRecord(DBT_NODE, SET_MAIN, id, &n) && Gdi_LayerVisible(ds, n.layer)) {
            for (int32_t i = 0; i < 6; i++) perm[i] = n.permConstraint[i];
            switch (ds->view->item_color_mode[VIEW_ITEM_NODE_PERM]) {
            case 0: word = n.color; break;
            case 1: word = Gdi_ItemWord(ds, VIEW_ITEM_NODE_PERM); break;
            case 2: word = Gdi_LayerColor(n.layer, word); break;
            default: break;
            }
        }
    }
    if (consItem && ds->view->constraint_set > 0) {
        NodalConstraintRecord c;
        if (Gdi_ReadRecord(DBT_CONSTRAINT, ds->view->constraint_set, id, &c)) {
            switch (ds->view->item_color_mode[VIEW_ITEM_CONSTRAINT]) {
            case 0: word = c.color; break;
            case 1: word = Gdi_ItemWord(ds, VIEW_ITEM_CONSTRAINT); break;
            case 2: word = Gdi_LayerColor(c.layer, word); break;
            default: break;
            }
            if (Gdi_LayerVisible(ds, c.layer))
                for (int32_t i = 0; i < 6; i++) cons[i] = c.dof[i];
        }
    }
    // No triangle is drawn when nothing is held, for instance when the only constraint lies on a
    // hidden layer and its flags were never copied.
    bool any = false;
    for (int32_t i = 0; i < 6; i++) any = any || (cons[i] && consItem) || (perm[i] && permItem);
    if (!any) return true;
    const uint32_t color = Gdi_DeviceColor(ds, word);
    // The triangle has the node at the middle of its base and its apex at y - R. A symbol size of
    // 3 gives R = 12, so the base runs from x - 12 to x + 12.
    const int32_t style = Gdi_StyleOf(word), R = 4 * ds->symbolSize;
    Gdi_Line(ds, x - R, y, x, y - R, color, style);
    Gdi_Line(ds, x, y - R, x + R, y, color, style);
    Gdi_Line(ds, x + R, y, x - R, y, color, style);
    // The label strings the held directions together as decimal digits: 1, 3 and 5 give 1, then
    // 13, then 135. A direction held by both sources appears once. The label modes only limit
    // which digits appear; the triangle is drawn regardless.
    int32_t n = 0;
    for (int32_t i = 0; i < 6; i++) {
        const bool fromCons = cons[i] && consItem && ds->view->item_label_mode[VIEW_ITEM_CONSTRAINT] != 0;
        const bool fromPerm = perm[i] && permItem && ds->view->item_label_mode[VIEW_ITEM_NODE_PERM] != 0;
        if (fromCons || fromPerm) n = 10 * n + i + 1;
    }
    if (n > 0) View_DrawIdLabel(ds, 'F', n, x, y + R, Gdi_ItemWord(ds, VIEW_ITEM_LABELS), word, LabelFont(ds), 0, 1);
    return true;
}

// Draws the equation as a star, from the centroid of its nodes to each node. An entry of 0 draws
// all terms; otherwise entry counts from 1 and selects a single spoke. An equation that does not
// read is skipped with true, unlike a node or point.
bool Gdi_DrawConstraintEquation(ViewDrawState* ds, int32_t id, int32_t entry)
{
    ConstraintEquationRecord r;
    if (!Gdi_ReadRecord(DBT_CONSTRAINT_EQ, ds->view->constraint_set, id, &r) || !Gdi_LayerVisible(ds, r.layer))
        return true;
    uint16_t word = r.color;
    if (ds->view->item_color_mode[VIEW_ITEM_CONSTRAINT_EQ] == 1) word = Gdi_ItemWord(ds, VIEW_ITEM_CONSTRAINT_EQ);
    if (ds->view->item_color_mode[VIEW_ITEM_CONSTRAINT_EQ] == 2) word = Gdi_LayerColor(r.layer, r.color);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    // pts is indexed by term and filled only for terms with an existing node. The drawing loop
    // must therefore repeat the same two tests, or it would read unset positions.
    double c[3] = {0, 0, 0}, pts[CONSTRAINT_EQ_TERMS][3];
    int32_t count = 0;
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; i++) {
        if (r.node[i] == 0) continue;
        // A node that no longer exists has no position: the equation is drawn without it.
        if (!Db_RecordExists(DBT_NODE, SET_MAIN, r.node[i])) continue;
        if (!View_ProjectEntity(ds, DBT_NODE, r.node[i], pts[i], nullptr, nullptr, nullptr)) return false;
        for (int32_t k = 0; k < 3; k++) c[k] += pts[i][k];
        count++;
    }
    if (count == 0) return true;
    // The centre is taken over all terms found, even if a single entry is drawn, so a spoke stays
    // where it was in the full star. Nodes at (0,0,0), (6,0,0) and (0,3,0) give (2,1,0); a node
    // used by two terms counts twice. The check above keeps count from being 0 here.
    for (double& k : c) k /= count;
    const int32_t mode = ds->view->item_label_mode[VIEW_ITEM_CONSTRAINT_EQ], rr = ds->symbolSize;
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; i++) {
        if (r.node[i] == 0 || !Db_RecordExists(DBT_NODE, SET_MAIN, r.node[i])) continue;
        if (entry != 0 && i != entry - 1) continue;
        Gdi_Line3D(ds, c[0], c[1], c[2], pts[i][0], pts[i][1], pts[i][2], color, style);
        if (mode == 0) continue;
        int32_t x, y;
        View_ModelToScreen(ds, pts[i][0], pts[i][1], &x, &y);
        // Mode 1 labels the direction, mode 2 the coefficient and mode 3 both; opposite corners of
        // the node keep the two texts apart.
        if (mode == 1 || mode == 3)
            View_DrawIdLabel(ds, 'D', r.dof[i], x - rr, y - rr, Gdi_ItemWord(ds, VIEW_ITEM_LABELS), word, LabelFont(ds),
                             2, 2);
        if (mode == 2 || mode == 3)
            View_DrawValueLabel(ds, r.coefficient[i], 8, 5, x + rr, y + rr, Gdi_ItemWord(ds, VIEW_ITEM_LABELS), word,
                                LabelFont(ds), 1, 1);
    }
    return true;
}

bool Gdi_DrawPoint(ViewDrawState* ds, int32_t id, int32_t)
{
    PointRecord r;
    if (!Gdi_ReadRecord(DBT_POINT, SET_MAIN, id, &r)) return false;
    if (!Gdi_LayerVisible(ds, r.layer)) return true;
    double p[3];
    // The position comes from the coordinates passed in, so the id is given as 0.
    if (!View_ProjectEntity(ds, DBT_POINT, 0, p, &r.x, &r.y, &r.z)) return false;
    if (!Gdi_PointInViewBox(ds, p[0], p[1], p[2])) return true;
    int32_t x, y;
    View_ModelToScreen(ds, p[0], p[1], &x, &y);
    uint16_t word = r.color;
    if (ds->view->item_color_mode[VIEW_ITEM_POINT] == 1) word = Gdi_ItemWord(ds, VIEW_ITEM_POINT);
    if (ds->view->item_color_mode[VIEW_ITEM_POINT] == 2) word = Gdi_LayerColor(r.layer, r.color);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word), rr = ds->symbolSize, d = ds->deviceScale;
    // A non-zero poll mode forces the full cross. Otherwise solid vertices are reduced to a pixel
    // even when other points are drawn as crosses.
    if ((!ShowDots(ds) && r.pointKind != POINT_SOLID_VERTEX) || ds->pollMode != 0) {
        if (ds->deviceKind == 1 || ds->deviceKind == 3) {
            Gdi_Line(ds, x, y, x + rr + d, y, color, style);
            Gdi_Line(ds, x, y, x, y + rr + d, color, style);
            Gdi_Line(ds, x, y, x - rr - d, y, color, style);
            Gdi_Line(ds, x, y, x, y - rr - d, color, style);
        } else {
            Gdi_Line(ds, x - rr, y, x + rr + d, y, color, style);
            Gdi_Line(ds, x, y - rr, x, y + rr + d, color, style);
        }
    } else {
        Gdi_SetPixel(ds, x, y, color);
    }
    const uint16_t lw = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
    const int32_t lx = x + rr, ly = y - rr;
    switch (ds->view->item_label_mode[VIEW_ITEM_POINT]) {
    case 1: View_DrawIdLabel(ds, 'P', id, lx, ly, lw, word, LabelFont(ds), 1, 2); break;
    case 2: View_DrawIdLabel(ds, 'D', r.defCsys, lx, ly, lw, word, LabelFont(ds), 1, 2); break;
    case 3:
        // A point without a mesh size of its own gets no label instead of a zero.
        if (r.meshSize > 1e-15) View_DrawValueLabel(ds, r.meshSize, 8, 5, lx, ly, lw, word, LabelFont(ds), 1, 2);
        break;
    case 4:
        if (r.meshProperty != 0) View_DrawIdLabel(ds, 'A', r.meshProperty, lx, ly, lw, word, LabelFont(ds), 1, 2);
        break;
    default: break;
    }
    return true;
}

// Must run before the views draw through these entries. The table is filled completely before it
// is handed over; the braces give entries not assigned here their default value instead of
// garbage.
void Gdi_InstallRenderer()
{
    ViewRendererEntries e{};
    e.wireframe = Gdi_DrawWireframe;
    e.hiddenLine = Gdi_DrawHiddenView;
    e.freeEdge = Gdi_DrawFreeEdgeView;
    e.freeFace = Gdi_DrawFreeFaceView;
    e.viewAxes = Gdi_DrawViewAxes;
    e.line = Gdi_Line;
    e.line3D = Gdi_Line3D;
    e.polygon = Gdi_Polygon;
    e.setPixel = Gdi_SetPixel;
    e.polygon3D = Gdi_Polygon3D;
    e.vectorArrow = Sym_VectorArrow;
    e.planeSymbol = Sym_PlaneSymbol;
    e.releaseCache = Gdi_ReleaseCache;
    e.traces = Gdi_DrawTraces;
    e.workplane = Sym_DrawWorkplane;
    e.snapGrid = Sym_DrawSnapGrid;
    e.afterPaint = Gdi_DeleteBrokenBoundaries;
    e.text = Gdi_DrawTextEntity;
    View_SetRenderer(e);
    Gdi_InstallBeamDecorations();
    Gdi_InstallPostDecorations();
    Gdi_InstallVectorPlot();
}
