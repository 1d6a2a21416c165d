// Element colours, fill modes and criteria.
#include "render_gdi/gdi_elem_color.h"

#include <cmath>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_record_read.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_projection.h"

namespace {

// Decides how one element is drawn: edge and face colours, line style, fill pattern, fill flags
// and whether it shows at all. Gdi_ElementColor picks a base colour word, lets the animation and
// deformed-display settings replace it, derives the look from it, and then applies back-face
// shading and the contour or criteria display. Later steps overwrite earlier ones, so their order
// matters. Visibility is set last, so an early return leaves the element hidden. The fill pattern
// sits in bits 8 to 11 of the word and is taken modulo 15, so 15 becomes 0.
int32_t PatternOf(uint16_t w) { return ((w >> 8) & 0xF) % 15; }

}  // namespace

bool Gdi_CriteriaPasses(const ViewDrawState* ds, double value)
{
    // With this item on, magnitudes are compared: -120 passes a maximum of 100 under option 1. The
    // limits themselves keep their sign.
    if (Gdi_ItemOn(ds, GDI_ITEM_CRIT_LIMITS)) value = std::fabs(value);
    const double mx = ds->view->criteria_max, mn = ds->view->criteria_min;
    // The limits are inclusive. With a minimum of 10 and a maximum of 50, the value 50 passes
    // options 1, 3 and 4. A NaN passes none.
    switch (Gdi_ItemOption(ds, GDI_ITEM_CRIT_LIMITS)) {
    case 1: return value >= mx;
    case 2: return value <= mn;
    case 3: return mn <= value && value <= mx;
    case 4: return value >= mx || value <= mn;
    default: return false;
    }
}

void Gdi_BackfaceShadeColors(const ViewDrawState* ds, const ElementRecord* element, uint32_t* edgeColor,
                             uint32_t* faceColor)
{
    // When one of the first three nodes cannot be projected, both colours stay as they were.
    double p[3][3];
    for (int32_t i = 0; i < 3; i++)
        if (!Gdi_ProjectNode(ds, element->node[i], p[i])) return;
    // The sign of this cross product gives the winding in the view. Points (0, 0), (1, 0), (0, 1)
    // give +1 and are darkened; the reverse order, or a face seen edge-on, is left alone.
    const double a[2] = {p[1][0] - p[0][0], p[1][1] - p[0][1]}, b[2] = {p[2][0] - p[0][0], p[2][1] - p[0][1]};
    if (a[0] * b[1] - a[1] * b[0] <= 0) return;
    // Black has nothing to darken and is skipped; the mask keeps the top byte out of that test.
    for (uint32_t* c : {edgeColor, faceColor})
        if ((Color_ToRgb(ds->palette, *c) & 0xFFFFFF) != 0) *c = Gdi_ShadeColor(ds->palette, *c, 0.5);
}

uint16_t Gdi_ElementColor(const ViewDrawState* ds, int32_t elementId, const ElementRecord* e, GdiElementLook* look)
{
    const ViewRecord* v = ds->view;
    // The element's own colour is the fallback: modes 3 and 4 keep it when the property or
    // material cannot be read.
    uint16_t w = e->color;
    switch (Gdi_ItemMode(ds, VIEW_ITEM_ELEMENT)) {
    case 1: w = Gdi_ItemWord(ds, VIEW_ITEM_ELEMENT); break;
    case 2: w = Gdi_LayerColor(e->layer, e->color); break;
    case 3: {
        PropertyRecord p;
        if (Gdi_ReadRecord(DBT_PROPERTY, SET_MAIN, e->property, &p)) w = p.color;
        break;
    }
    case 4: {
        PropertyRecord p;
        MaterialRecord m;
        // The material is reached through the property, so both reads must succeed.
        if (Gdi_ReadRecord(DBT_PROPERTY, SET_MAIN, e->property, &p) &&
            Gdi_ReadRecord(DBT_MATERIAL, SET_MAIN, p.material, &m))
            w = m.color;
        break;
    }
    default: break;
    }
    // Cleared first, because the criteria branch can return early and the caller must then find
    // the element invisible.
    look->visible = look->contour = look->criteriaPass = 0;
    look->criteriaValue = 0;
    look->fillFlags = Gdi_ItemOn(ds, GDI_ITEM_FILL) ? GDI_FILL_ON : 0;
    const int32_t deform = v->deform_style;
    // Only the low byte is replaced; the style and pattern bits stay. The word 0x0305 becomes
    // 0x037C.
    if ((deform == 2 || deform == 3) && Gdi_ItemMode(ds, GDI_ITEM_ANIMATED_STYLE) == 1)
        w = static_cast<uint16_t>((w & 0xFF00) | 124);
    // These replace the whole word, including the animated colour set above. The first pass uses
    // the undeformed setting and later passes the deformed one.
    if (ds->firstPass && Gdi_ItemMode(ds, GDI_ITEM_UNDEFORMED_MODEL) == 1)
        w = Gdi_ItemWord(ds, GDI_ITEM_UNDEFORMED_MODEL);
    else if (!ds->firstPass && deform != 0 && Gdi_ItemMode(ds, GDI_ITEM_DEFORMED_MODEL) == 1)
        w = Gdi_ItemWord(ds, GDI_ITEM_DEFORMED_MODEL);

    const int32_t topo = e->topology, shape = Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE);
    // Elements without a face of their own to fill: points, rigid elements, and lines while no
    // section shape is shown. The criteria colours below go to their edges instead of a face.
    const bool pointLike =
        topo == TOPO_POINT1 || topo == TOPO_RIGID || ((topo == TOPO_LINE2 || topo == TOPO_LINE3) && shape == 0);
    if (look->fillFlags != 0 && ((topo != TOPO_LINE2 && topo != TOPO_POINT1 && topo != TOPO_RIGID) || shape != 0)) {
        look->faceColor = Gdi_DeviceColor(ds, w), look->fillPattern = PatternOf(w);
        look->edgeColor = Gdi_DeviceColor(ds, w), look->edgeStyle = Gdi_StyleOf(w);
        // Mode 2 contrasts the edges with the fill by using the complementary colour, mode 1 uses
        // the item's own word, and any other mode leaves the edges in the face colour.
        if (Gdi_ItemOn(ds, GDI_ITEM_FILLED_EDGES) && Gdi_ItemMode(ds, GDI_ITEM_FILLED_EDGES) == 2) {
            look->edgeColor = Gdi_DeviceColor(ds, static_cast<uint16_t>(Color_Complement(w)));
        } else if (Gdi_ItemOn(ds, GDI_ITEM_FILLED_EDGES) && Gdi_ItemMode(ds, GDI_ITEM_FILLED_EDGES) == 1) {
            const uint16_t fw = Gdi_ItemWord(ds, GDI_ITEM_FILLED_EDGES);
            look->edgeColor = Gdi_DeviceColor(ds, fw), look->edgeStyle = Gdi_StyleOf(fw);
        }
    } else if (pointLike) {
        look->faceColor = look->edgeColor = Gdi_DeviceColor(ds, w);
        look->fillPattern = PatternOf(w), look->edgeStyle = Gdi_StyleOf(w);
    } else {
        look->edgeColor = Gdi_DeviceColor(ds, w), look->edgeStyle = Gdi_StyleOf(w);
        // Without fill, the face takes the background's colour and pattern, while the edges carry
        // the element's colour.
        const uint16_t bg = static_cast<uint16_t>(v->background_color);
        look->faceColor = Gdi_DeviceColor(ds, bg), look->fillPattern = PatternOf(bg);
    }
    // Must follow the colour choice, since it darkens the values already in look. The range test
    // relies on the face topologies being numbered consecutively from TOPO_TRIA3 to TOPO_QUAD8.
    if (Gdi_ItemOn(ds, GDI_ITEM_ELEM_DIRECTIONS) && Gdi_ItemOption(ds, GDI_ITEM_ELEM_DIRECTIONS) == 2 &&
        topo >= TOPO_TRIA3 && topo <= TOPO_QUAD8)
        Gdi_BackfaceShadeColors(ds, e, &look->edgeColor, &look->faceColor);

    const int32_t post = v->contour_style, style = v->display_style;
    const bool filledStyle = Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_STYLE);
    if (post == 1 || (post == 5 && v->section_contour_mode == 0)) {
        look->contour = 1;
        // In display styles 2 and 3 a contoured element without fill is given one, with face
        // colour 0 and pattern 0. An existing fill or the filled contour style keeps its own
        // colours.
        if ((style == 2 || style == 3) && look->fillFlags == 0 && !filledStyle) {
            look->fillFlags = GDI_FILL_ON;
            look->edgeColor = Gdi_DeviceColor(ds, w), look->edgeStyle = Gdi_StyleOf(w);
            look->faceColor = Gdi_DeviceColor(ds, 0), look->fillPattern = 0;
        }
    } else if (post == 2) {
        look->criteriaPass = 1;
        if (filledStyle) look->fillFlags |= GDI_FILL_CRITERIA;
        const int32_t limits = Gdi_ItemOption(ds, GDI_ITEM_CRIT_LIMITS);
        float value = 0;
        int32_t key = elementId;
        // Contour values are stored per view, so nothing is looked up without a view ID.
        const bool found = ds->viewId > 0 && Db_ReadAs(DBT_POST_CONTOUR, key, &value, ds->viewId);
        const uint16_t bg = static_cast<uint16_t>(v->background_color);
        // Captures value by reference and converts it to a level, then to that level's colour, so
        // it may only be used once a value has been found.
        auto levelColor = [&](uint32_t* c, int32_t* st, int32_t* pat) {
            Gdi_PostLevelColor(ds, Gdi_PostValueToLevel(ds, value), c, st, pat);
        };
        if (found) {
            look->criteriaValue = value;
            // Limit option 0 means no test: each element with a value then gets its level colour.
            if (limits != 0 && !Gdi_CriteriaPasses(ds, value)) {
                look->criteriaPass = 0;
                // Failing elements are hidden unless their display is switched on; visible is
                // still 0 here.
                if (!Gdi_ItemOn(ds, GDI_ITEM_CRIT_FAIL)) return w;
                if (Gdi_ItemMode(ds, GDI_ITEM_CRIT_FAIL) == 1) {
                    const uint16_t fw = Gdi_ItemWord(ds, GDI_ITEM_CRIT_FAIL);
                    look->edgeColor = Gdi_DeviceColor(ds, fw), look->edgeStyle = Gdi_StyleOf(fw);
                } else if (Gdi_ItemMode(ds, GDI_ITEM_CRIT_FAIL) == 2) {
                    int32_t pat = 0;
                    levelColor(&look->edgeColor, &look->edgeStyle, &pat);
                }
                // A shown failing element loses its fill, including the criteria flag set above,
                // and gets a background face.
                look->fillFlags = 0;
                look->faceColor = Gdi_DeviceColor(ds, bg), look->fillPattern = PatternOf(bg);
            } else {
                if (limits != 0 && !Gdi_ItemOn(ds, GDI_ITEM_CRIT_PASS)) return w;
                uint32_t c = look->edgeColor;
                int32_t st = look->edgeStyle, pat = 0;
                bool set = true;
                if (limits != 0 && Gdi_ItemMode(ds, GDI_ITEM_CRIT_PASS) == 1) {
                    const uint16_t pw = Gdi_ItemWord(ds, GDI_ITEM_CRIT_PASS);
                    c = Gdi_DeviceColor(ds, pw), st = Gdi_StyleOf(pw), pat = PatternOf(pw);
                } else if (limits == 0 || Gdi_ItemMode(ds, GDI_ITEM_CRIT_PASS) == 2) {
                    levelColor(&c, &st, &pat);
                } else {
                    // With any other pass mode the element keeps the colours chosen before the
                    // criteria.
                    set = false;
                }
                if (set) {
                    // The filled style colours the face; otherwise, or for point-like elements,
                    // the colour goes to the edge. A point-like element in the filled style also
                    // gets edge style 0 instead of the level's style.
                    if (filledStyle && !pointLike) look->faceColor = c, look->fillPattern = pat;
                    else look->edgeColor = c, look->edgeStyle = filledStyle ? 0 : st;
                }
            }
        } else {
            // An element without a value follows the failing display: hidden when that is off and
            // limits are set, otherwise drawn in colour 124. Its criteriaPass stays 1 and its
            // criteriaValue 0.
            if (limits != 0 && !Gdi_ItemOn(ds, GDI_ITEM_CRIT_FAIL)) return w;
            const uint32_t c = Gdi_DeviceColor(ds, 124);
            if (filledStyle && !pointLike) look->faceColor = c, look->fillPattern = 0;
            else look->edgeColor = c, look->edgeStyle = 0;
        }
    }
    // Comes after the criteria, so a failing element whose flags were cleared still gets the
    // hidden flag in styles 2 and 3.
    if (style == 2 || style == 3) look->fillFlags |= GDI_FILL_HIDDEN;
    else if (post == 1 && filledStyle) look->fillFlags |= GDI_FILL_CONTOUR;
    look->visible = 1;
    // Returns the base word; criteria, complement and shading colours are found only in look.
    return w;
}
