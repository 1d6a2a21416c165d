// Element labels, normal arrows and material orientation arrows.
#include "render_gdi/gdi_elem_labels.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_types.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_draw.h"
#include "views/view_projection.h"

namespace {

bool NoPropertyLabel(int32_t t) { return t == ELEM_PLOT_ONLY || t == ELEM_RIGID || t == ELEM_PLOT_PLANAR; }

// Model points of the nodes of slots 0, 1 and 2 and their unit normal.
bool FirstThree(const ElementRecord* e, double p[3][3], double n[3])
{
    for (int32_t i = 0; i < 3; i++) {
        NodeRecord r;
        int32_t key = e->node[i];
        if (key == 0 || !Db_Read(key, &r)) return false;
        p[i][0] = r.x, p[i][1] = r.y, p[i][2] = r.z;
    }
    const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    Vec_Cross(a, b, &n[0], &n[1], &n[2]);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    return true;
}

}  // namespace

void Gdi_DrawElementLabels(ViewDrawState* ds, int32_t elementId, uint16_t colorWord, const ElementRecord* e, int32_t x,
                           int32_t y, uint8_t criteriaPass, double criteriaValue)
{
    const uint16_t lw = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
    const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
    const int32_t mode = Gdi_ItemOption(ds, VIEW_ITEM_ELEMENT), step = ds->textHeight + 2;
    auto label = [&](char prefix, int32_t id, int32_t ly) {
        View_DrawIdLabel(ds, prefix, id, x, ly, lw, colorWord, font, 0, 2);
    };
    auto material = [&](int32_t ly) {
        PropertyRecord p;
        int32_t key = e->property;
        if (!Elem_TypeHasNoMaterial(e->elemType) && Db_Read(key, &p)) {
            label('M', p.material, ly);
            return true;
        }
        return false;
    };
    bool any = false;
    int32_t lastY = y;
    switch (mode) {
    case 1: label('E', elementId, y), any = true; break;
    case 2:
        if (!NoPropertyLabel(e->elemType)) label('P', e->property, y), any = true;
        break;
    case 3: any = material(y); break;
    case 4: label('T', e->elemType, y), any = true; break;
    case 5: {
        int32_t ly = y - step;
        label('E', elementId, ly);
        ly += step;
        if (!NoPropertyLabel(e->elemType)) label('P', e->property, ly);
        ly += step;
        material(ly);
        any = true;
        lastY = y + step;
        break;
    }
    case 6: label('L', e->layer, y), any = true; break;
    default: break;
    }
    if (ds->view->contour_style != 2) return;
    const bool wants =
        criteriaPass ? Gdi_ItemOption(ds, GDI_ITEM_CRIT_PASS) == 1 : Gdi_ItemOption(ds, GDI_ITEM_CRIT_FAIL) == 1;
    if (!wants || ds->viewId <= 0 || !Db_RecordExists(DBT_POST_CONTOUR, ds->viewId, elementId)) return;
    int32_t digits = ds->view->contour_digits;
    if (digits == 0) digits = 5;
    View_DrawValueLabel(ds, criteriaValue, digits + 3, digits, x, lastY, lw, colorWord, font, 0, any ? 1 : 2);
}

bool Gdi_DrawElementNormal(ViewDrawState* ds, const ElementRecord* e, const double centroid[3], uint32_t color,
                           int32_t style)
{
    double p[3][3], n[3], base[3], c[3] = {centroid[0], centroid[1], centroid[2]};
    if (!FirstThree(e, p, n)) return false;
    View_ViewToModel(ds, c, &base[0], &base[1], &base[2]);
    double end[3];
    Sym_VectorArrow(ds, base, n, false, ds->view->other_vector_length, color, style, 1, true, end);
    return true;
}

bool Gdi_DrawMaterialOrientation(ViewDrawState* ds, const ElementRecord* e, const double centroid[3], uint32_t color,
                                 int32_t style)
{
    if (e->materialAngleSet == 0) return true;
    if (Gdi_ItemMode(ds, GDI_ITEM_ELEM_SHAPE) != 0) {
        const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_ELEM_SHAPE);
        color = Gdi_DeviceColor(ds, w), style = Gdi_StyleOf(w);
    }
    double p[3][3], n[3];
    if (!FirstThree(e, p, n)) return false;
    double r[3];
    Vec_RotateAboutAxis(e->orient[0], p[0], n, p[1], &r[0], &r[1], &r[2]);
    double d[3], q[3], c[3] = {centroid[0], centroid[1], centroid[2]};
    for (int32_t i = 0; i < 3; i++) d[i] = (r[i] - p[0][i]) / 2;
    View_ViewToModel(ds, c, &q[0], &q[1], &q[2]);
    const double base[3] = {q[0] - d[0] / 2, q[1] - d[1] / 2, q[2] - d[2] / 2};
    double end[3];
    return Sym_VectorArrow(ds, base, d, true, ds->view->other_vector_length, color, style, 1, true, end);
}
