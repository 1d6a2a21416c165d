// Contact segments: their nodes and element faces in the segment's colour, the elements of the
// properties a segment names with the segment's box, and the segment labels.
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_record_read.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// Draws a contact segment by walking its entries: nodes and element faces are drawn at once, while
// properties are collected in a temporary ID list whose elements are drawn in one later pass. The
// entries take their colour and label settings from the shared view record, so
// Gdi_DrawContactSegment rewrites that record for the duration and copies it back at the end. Once
// the record is changed, control must reach the cleanup at the bottom, which also deletes the
// list. DrawElementFace makes a smaller change of its own inside this one and undoes it itself.
constexpr int32_t ENTRY_CURVE = 4, ENTRY_SURFACE = 5, ENTRY_NODE = 7, ENTRY_ELEMENT = 8, ENTRY_PROPERTY = 11;
// Absolute tolerance, applied to each coordinate of the box on its own.
constexpr double BOX_TOLERANCE = 1e-8;

// The centre of an entry: a node's position, the mean of an element's nodes; curves and surfaces
// have none here.
bool EntryCentre(int32_t type, int32_t id, double out[3])
{
    if (type == ENTRY_NODE) {
        NodeRecord n;
        // A false return means the entry gets no label; the drawing itself goes on.
        if (!Gdi_ReadRecord(DBT_NODE, SET_MAIN, id, &n)) return false;
        out[0] = n.x, out[1] = n.y, out[2] = n.z;
        return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
    }
    if (type != ENTRY_ELEMENT) return false;
    ElementRecord e;
    if (!Gdi_ReadRecord(DBT_ELEMENT, SET_MAIN, id, &e)) return false;
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    for (int32_t slot : e.node) {
        NodeRecord n;
        // Empty slots and unreadable nodes are left out of both the sum and the count, so an
        // element with three readable nodes out of four is centred on those three.
        if (slot == 0 || !Gdi_ReadRecord(DBT_NODE, SET_MAIN, slot, &n)) continue;
        sum[0] += n.x, sum[1] += n.y, sum[2] += n.z;
        count++;
    }
    if (count == 0) return false;
    for (int32_t k = 0; k < 3; k++) out[k] = sum[k] / count;
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

void DrawSegmentLabel(ViewDrawState* ds, int32_t segment, const double p[3], uint16_t word)
{
    double v[3];
    // The label position is a bare coordinate, so ID 0 is passed together with the three
    // components.
    if (!View_ProjectEntity(ds, DBT_CONTACT_SEGMENT, 0, v, &p[0], &p[1], &p[2])) return;
    // A label is left out when its anchor point falls outside the view box, even if part of the
    // entity is visible.
    if (!Gdi_PointInViewBox(ds, v[0], v[1], v[2])) return;
    int32_t x, y;
    View_ModelToScreen(ds, v[0], v[1], &x, &y);
    View_DrawIdLabel(ds, 'G', segment, x, y, static_cast<uint16_t>(ds->view->item_color[VIEW_ITEM_LABELS]), word,
                     ds->view->item_label_mode[VIEW_ITEM_LABELS], 0, 0);
}

// An element face drawn as in a quick hidden-line view.
bool DrawElementFace(ViewDrawState* ds, ViewRecord* v, int32_t id, int32_t face)
{
    // Gdi_DrawElement takes these settings from the shared state, so they are changed around the
    // call. There must be no return between here and the restoring lines, or the changes would
    // leak into the next drawing.
    const int32_t style = v->display_style;
    const uint8_t poll = ds->pollMode, freebody = v->freebody_flags[0];
    v->display_style = VIEW_STYLE_QUICK_HIDDEN;
    ds->pollMode = 0;
    v->freebody_flags[0] = 0;
    const bool ok = Gdi_DrawElement(ds, id, face);
    v->display_style = style;
    ds->pollMode = poll;
    v->freebody_flags[0] = freebody;
    return ok;
}

void DrawBox(ViewDrawState* ds, const ContactSegmentRecord& s)
{
    bool differ = false;
    // One differing coordinate is enough, so a flat box is still drawn; a box shrunk to a point is
    // not.
    for (int32_t k = 0; k < 3; k++) differ = differ || std::fabs(s.boxMax[k] - s.boxMin[k]) > BOX_TOLERANCE;
    if (!differ) return;
    double c[8][3];
    for (int32_t i = 0; i < 8; i++) {
        // The bits of i choose the maximum in x, y and z: corner 5 (binary 101) is maximum x,
        // minimum y, maximum z.
        const double p[3] = {(i & 1) ? s.boxMax[0] : s.boxMin[0], (i & 2) ? s.boxMax[1] : s.boxMin[1],
                             (i & 4) ? s.boxMax[2] : s.boxMin[2]};
        // All corners are projected before a line is drawn, so a failure leaves no partial box.
        if (!View_ProjectEntity(ds, DBT_CSYS, 0, c[i], &p[0], &p[1], &p[2])) return;
    }
    // The box takes the view's contact segment colour whatever the colour mode, so it can differ
    // from the entries.
    const uint16_t word = static_cast<uint16_t>(ds->view->item_color[VIEW_ITEM_CONTACT_SEGMENT]);
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    // Corners differing in one coordinate bit are joined: the twelve edges.
    for (int32_t i = 0; i < 8; i++)
        for (int32_t bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0)
                Gdi_Line3D(ds, c[i][0], c[i][1], c[i][2], c[i | bit][0], c[i | bit][1], c[i | bit][2], color,
                           Gdi_StyleOf(word));
}

}  // namespace

bool Gdi_DrawContactSegment(ViewDrawState* ds, int32_t id, int32_t)
{
    ContactSegmentRecord s;
    // An unreadable or hidden segment counts as done and returns true, before the view has been
    // touched.
    if (!Gdi_ReadRecord(DBT_CONTACT_SEGMENT, SET_MAIN, id, &s) || !Gdi_LayerVisible(ds, s.layer)) return true;
    // The drawing functions read their settings through ds->view, so the record has to be changed
    // in place; a modified copy would not reach them.
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    uint16_t word = s.color;
    // In any mode other than 1 or 2 the segment keeps its own colour.
    const int32_t mode = v->item_color_mode[VIEW_ITEM_CONTACT_SEGMENT];
    if (mode == 1) word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_CONTACT_SEGMENT]);
    if (mode == 2) word = Gdi_LayerColor(s.layer, s.color);
    const bool labels = v->item_label_mode[VIEW_ITEM_CONTACT_SEGMENT] == 1;

    // The entries draw in the segment's colour without their own labels; everything is put back.
    const ViewRecord saved = *v;
    for (int32_t item : {VIEW_ITEM_SURFACE, VIEW_ITEM_CURVE, VIEW_ITEM_ELEMENT, VIEW_ITEM_NODE}) {
        v->item_label_mode[item] = 0;
        // Mode 1 selects the view's item colour, which the next line sets to the segment's word.
        v->item_color_mode[item] = 1;
        v->item_color[item] = static_cast<int16_t>(word);
    }
    // Entries on hidden layers are drawn as well; the segment's own layer was already tested
    // above.
    v->show_all_layers = 1;

    int32_t properties = 0;  // a temporary list of the properties the segment names
    bool ok = true;
    // The entries are stored under the segment's ID as their set. A failed drawing ends the loop
    // through ok but still reaches the cleanup.
    for (int32_t n = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, id, ID_MIN, 1); ok && !Id_IsNone(n);
         n = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_NEXT, id, n, 1)) {
        ContactSegmentEntry e;
        if (!Gdi_ReadRecord(DBT_CONTACT_ENTRY, id, n, &e)) continue;
        switch (e.entityType) {
        case ENTRY_CURVE:
        case ENTRY_SURFACE: break;  // drawn once curves and surfaces have their drawings
        case ENTRY_NODE: ok = Gdi_DrawNode(ds, e.entity, 0); break;
        case ENTRY_ELEMENT: ok = DrawElementFace(ds, v, e.entity, e.side); break;
        case ENTRY_PROPERTY:
            // The list is made at the first property entry. Without one, properties stays 0 and
            // both the element pass and the deletion are skipped.
            if (properties == 0) properties = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            if (!Id_IsNone(properties) && properties > 0) IdList_Add(DBT_ID_BITS, properties, e.entity);
            // A property gets no label of its own; its elements share one label after the later
            // pass.
            continue;
        default: continue;
        }
        double c[3];
        // Curves and surfaces also arrive here, but EntryCentre rejects them, so they stay
        // unlabelled.
        if (ok && labels && EntryCentre(e.entityType, e.entity, c)) DrawSegmentLabel(ds, id, c, word);
    }
    if (ok && properties > 0) {
        double sum[3] = {0, 0, 0};
        int32_t count = 0;
        // Running over the elements instead of the properties draws each element at most once in
        // this pass, even when a property is named twice.
        for (int32_t el : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (!Gdi_ReadRecord(DBT_ELEMENT, SET_MAIN, el, &e) || !IdList_Contains(DBT_ID_BITS, properties, e.property))
                continue;
            // A failure stops the pass, but the label and box below still follow, using the
            // centres gathered so far.
            if (!DrawElementFace(ds, v, el, 0)) break;
            double c[3];
            if (EntryCentre(ENTRY_ELEMENT, el, c)) {
                for (int32_t k = 0; k < 3; k++) sum[k] += c[k];
                count++;
            }
        }
        if (labels && count > 0) {
            // Every element counts equally, whatever its size: centres at x = 0, 1 and 5 put the
            // label at x = 2.
            const double c[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
            DrawSegmentLabel(ds, id, c, word);
        }
        DrawBox(ds, s);
    }
    if (properties > 0) Db_DeleteSet(DBT_ID_BITS, properties);
    // Copying the whole record back undoes the item settings and the layer switch together, so a
    // further temporary change above needs no restoring line of its own.
    std::memcpy(v, &saved, sizeof saved);
    return true;
}
