// Filled, shaded, contoured and section-clipped element faces.
#include "render_gdi/gdi_elem_face.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/gdi_elem_color.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_shading.h"
#include "views/view_projection.h"

namespace {

// Elemental contour values of one element: centre values of both sides, corner values by slot.
struct ElemContourValues {
    static constexpr int32_t DB_TYPE = 84;  // DBT_POST_CORNER
    float center[2];
    float corner[8];
};
static_assert(sizeof(ElemContourValues) == 40);

bool FaceNodePoint(const ViewDrawState* ds, int32_t node, double p[3])
{
    NodeRecord n;
    int32_t key = node;
    if (node == 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    if (Gdi_Deformed(ds)) View_DeformedPosition(ds, node, &p[0], &p[1], &p[2]);
    return true;
}

bool ShadingOn(const ViewDrawState* ds) { return Gdi_ItemOn(ds, GDI_ITEM_SHADING); }

}  // namespace

bool Gdi_NodeCutAway(const ViewDrawState* ds, int32_t nodeId)
{
    const ViewRecord* v = ds->view;
    if (v == nullptr || v->contour_style != CONTOUR_STYLE_SECTION_CUT || v->section_contour_mode != 0) return false;
    double p[3];
    if (!FaceNodePoint(ds, nodeId, p)) return false;
    const double* n = v->section_normal;
    const double d = (p[0] - v->section_origin[0]) * n[0] + (p[1] - v->section_origin[1]) * n[1] +
                     (p[2] - v->section_origin[2]) * n[2];
    return d > 1e-6 * (ds->modelDiagonal > 0 ? ds->modelDiagonal : 1.0);
}

bool Gdi_SectionClipPoint(const ViewDrawState* ds, const double a[3], const double b[3], double valueA, double valueB,
                          double* value, int32_t position[2])
{
    double x[3], t = 0;
    if (!Gdi_SegmentPlaneCrossing(b, a, ds->view->section_origin, ds->view->section_normal, x, &t)) return false;
    double p[3];
    if (!View_ProjectEntity(ds, DBT_POINT, 0, p, &x[0], &x[1], &x[2])) return false;
    View_ModelToScreen(ds, p[0], p[1], &position[0], &position[1]);
    *value = valueB + (valueA - valueB) * t;
    return true;
}

bool Gdi_ClipFaceAtSection(const ViewDrawState* ds, int32_t* count, const int32_t* faceList, const int32_t* nodeIds,
                           int32_t (*polygon)[2], double* values)
{
    const int32_t n = *count;
    if (n < 1 || n > GDI_FACE_MAX_VERTICES) return true;
    double model[GDI_FACE_MAX_VERTICES][3];
    bool cut[GDI_FACE_MAX_VERTICES];
    int32_t cuts = 0;
    for (int32_t k = 0; k < n; k++) {
        cut[k] = false;
        const int32_t slot = faceList != nullptr ? faceList[k] : -1;
        const int32_t node = slot >= 0 && slot < ELEM_NODE_SLOTS ? nodeIds[slot] : 0;
        if (node != 0 && FaceNodePoint(ds, node, model[k])) {
            const double* nn = ds->view->section_normal;
            const double sd = (model[k][0] - ds->view->section_origin[0]) * nn[0] +
                              (model[k][1] - ds->view->section_origin[1]) * nn[1] +
                              (model[k][2] - ds->view->section_origin[2]) * nn[2];
            cut[k] = sd > -1e-15;
        } else {
            // A vertex without a node stays; its model point is the one under its drawn position.
            double vp[3] = {0, 0, 0};
            double u, v;
            View_ScreenToModel(ds, polygon[k][0], polygon[k][1], &u, &v);
            vp[0] = u, vp[1] = v;
            View_ViewToModel(ds, vp, &model[k][0], &model[k][1], &model[k][2]);
        }
        cuts += cut[k];
    }
    if (cuts == n) return false;
    if (cuts == 0) return true;
    // Start at a remaining vertex, so that each run of cut vertices lies inside the list.
    int32_t start = 0;
    while (cut[start]) start = (start + n - 1) % n;
    // Walk the closed polygon from there and keep the remaining side of the plane: every run of
    // cut vertices becomes the two crossings on its edges, however many runs there are.
    int32_t outPos[GDI_FACE_MAX_VERTICES][2];
    double outVal[GDI_FACE_MAX_VERTICES];
    int32_t m = 0;
    for (int32_t i = 0; i < n; i++) {
        const int32_t k = (start + i) % n, next = (k + 1) % n;
        if (!cut[k]) {
            if (m >= GDI_FACE_MAX_VERTICES) return false;
            outPos[m][0] = polygon[k][0], outPos[m][1] = polygon[k][1], outVal[m] = values[k];
            m++;
        }
        if (cut[k] != cut[next]) {
            if (m >= GDI_FACE_MAX_VERTICES) return false;
            // The crossing takes A as the later vertex of its edge (vertex 0 on the closing edge).
            const int32_t a = next, b = k;
            double val = 0;
            if (!Gdi_SectionClipPoint(ds, model[a], model[b], values[a], values[b], &val, outPos[m])) return false;
            outVal[m] = val;
            m++;
        }
    }
    for (int32_t k = 0; k < m; k++) polygon[k][0] = outPos[k][0], polygon[k][1] = outPos[k][1], values[k] = outVal[k];
    *count = m;
    return true;
}

void Gdi_FillElementFace(ViewDrawState* ds, int32_t elementId, uint8_t facing, int32_t topology, const int32_t* nodeIds,
                         int32_t count, const double (*points)[3], const int32_t (*positions)[2],
                         const int32_t* centroidPixel, const int32_t* faceList, uint32_t edgeColor, int32_t edgeStyle,
                         uint32_t faceColor, int32_t fillPattern, int32_t fillFlags, uint8_t contour, uint8_t solid)
{
    if (count < 1 || count > 8) return;
    const ViewRecord* v = ds->view;
    int32_t n = count;
    int32_t poly[GDI_FACE_MAX_VERTICES][2];
    for (int32_t k = 0; k < n; k++) poly[k][0] = positions[faceList[k]][0], poly[k][1] = positions[faceList[k]][1];
    double light = 1;
    bool lightDone = false;
    auto intensity = [&]() {
        if (!lightDone)
            light = Gdi_FaceLightIntensity(ds, points, faceList[0], faceList[1], faceList[n - 1], solid != 0);
        lightDone = true;
        return light;
    };
    const int32_t shadeMode = Gdi_ItemOption(ds, GDI_ITEM_SHADING), post = v->contour_style;
    const bool filledStyle = Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_STYLE);
    if (ShadingOn(ds)) {
        if (fillFlags != 0 && fillFlags != 1 && (shadeMode == 2 || (shadeMode == 0 && post != 4 && post != 5)))
            faceColor = Gdi_ShadeColor(ds->palette, faceColor, intensity());
        if (shadeMode == 2 || shadeMode == 1) edgeColor = Gdi_ShadeColor(ds->palette, edgeColor, intensity());
    }
    if (contour != 0 && Gdi_PolygonVisible(ds, n, &poly[0][0])) {
        if (fillFlags != 0 && fillFlags != 1 && !filledStyle)
            Gdi_Polygon(ds, n, &poly[0][0], faceColor, GDI_STYLE_NONE, faceColor, fillPattern, false, true, true);
        double inten = 1;
        if (ShadingOn(ds) && (shadeMode == 2 || (shadeMode == 1 && !filledStyle) || (shadeMode == 0 && filledStyle)))
            inten = intensity();
        double val[GDI_FACE_MAX_VERTICES] = {};
        bool missing[GDI_FACE_MAX_VERTICES] = {};
        const bool elemental = Gdi_ItemOption(ds, GDI_ITEM_CONTOUR_TYPE) == 1;
        ElemContourValues ev{};
        const bool planar = topology >= TOPO_TRIA3 && topology <= TOPO_QUAD8;
        const int32_t side = planar && facing == 0 && Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_TYPE) ? 1 : 0;
        if (elemental) {
            int32_t key = elementId;
            if (ds->viewId <= 0 || !Db_Read(key, &ev, ds->viewId)) ev = ElemContourValues{};
        }
        for (int32_t k = 0; k < n; k++) {
            const int32_t slot = faceList[k];
            if (nodeIds[slot] == 0) {
                missing[k] = true;
                continue;
            }
            if (!elemental) {
                float f = 0;
                int32_t key = nodeIds[slot];
                if (ds->viewId > 0 && Db_ReadAs(DBT_POST_CONTOUR, key, &f, ds->viewId)) val[k] = f;
            } else if (n > 4 && (k % 2) == 1) {
                missing[k] = true;
            } else {
                // Side 0 reads slot u at float 2 + u, side 1 at float 6 + u; slots past the record
                // have no value.
                const int32_t index = (side == 0 ? 0 : 4) + slot;
                val[k] = index >= 0 && index < 8 ? ev.corner[index] : 0;
            }
        }
        for (int32_t k = 0; k < n; k++)
            if (missing[k]) {
                const int32_t a = k == 0 ? 1 : k - 1, b = k == 0 ? n - 1 : (k == n - 1 ? 0 : k + 1);
                val[k] = (val[a] + val[b]) / 2;
            }
        bool intact = true;
        if (post == 5 && v->section_contour_mode == 0) {
            if (!Gdi_ClipFaceAtSection(ds, &n, faceList, nodeIds, poly, val)) return;
            intact = false;
        }
        if ((v->deform_style == 2 || v->deform_style == 3 || v->deform_style == 5) &&
            Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_LEVELS))
            for (int32_t k = 0; k < n; k++) val[k] = Gdi_PostScaleContourValue(ds, val[k]);
        int32_t level[GDI_FACE_MAX_VERTICES];
        bool same = true;
        for (int32_t k = 0; k < n; k++) {
            level[k] = Gdi_PostValueToLevel(ds, val[k]);
            same = same && level[k] == level[0];
        }
        if (n == 3) {
            Gdi_PostFillContourPolygon(ds, 3, &poly[0][0], val, level, inten);
            fillFlags = 0;
        } else if (same) {
            if (filledStyle) {
                int32_t st = 0;
                uint32_t c = 0;
                Gdi_PostLevelColor(ds, level[0], &c, &st, &fillPattern);
                faceColor = ShadingOn(ds) ? Gdi_ShadeColor(ds->palette, c, inten) : c;
                fillFlags = GDI_FILL_CONTOUR;
            }
        } else {
            double center = 0;
            for (int32_t k = 0; k < n; k++) center += val[k];
            center /= n;
            int32_t cp[2] = {0, 0};
            if (centroidPixel != nullptr && intact) {
                cp[0] = centroidPixel[0], cp[1] = centroidPixel[1];
            } else {
                int64_t sx = 0, sy = 0;
                for (int32_t k = 0; k < n; k++) sx += poly[k][0], sy += poly[k][1];
                cp[0] = static_cast<int32_t>(sx / n), cp[1] = static_cast<int32_t>(sy / n);
            }
            const int32_t cl = Gdi_PostValueToLevel(ds, center);
            for (int32_t k = 0; k < n; k++) {
                const int32_t j = (k + 1) % n;
                const int32_t tri[6] = {cp[0], cp[1], poly[k][0], poly[k][1], poly[j][0], poly[j][1]};
                const double tv[3] = {center, val[k], val[j]};
                const int32_t tl[3] = {cl, level[k], level[j]};
                Gdi_PostFillContourPolygon(ds, 3, tri, tv, tl, inten);
            }
            fillFlags = 0;
        }
    }
    bool edge = true;
    if ((fillFlags == GDI_FILL_ON && (post != 2 || !filledStyle)) || fillFlags == GDI_FILL_CONTOUR ||
        (fillFlags == GDI_FILL_CRITERIA && filledStyle) || contour != 0)
        edge = Gdi_ItemOn(ds, GDI_ITEM_FILLED_EDGES);
    Gdi_Polygon(ds, n, &poly[0][0], edgeColor, edgeStyle, faceColor, fillPattern, edge, fillFlags != 0, false);
}
