// Isosurfaces of a rendered view: the candidate solids and their value ranges, the colour source
// (element corner records or a nodal colour vector), and the surface at one value cut tetrahedron
// by tetrahedron into the triangle list.
#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/output_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "results/output_convert.h"
#include "results/output_store.h"
#include "views/view_draw_state.h"

namespace {

constexpr int32_t ISO_ITEM_CONTOUR_TYPE = 80;  // label mode: data at element corners
constexpr int32_t ISO_ITEM_ISOSURFACE = 76;    // draw switch: colour by the deformation vector
constexpr int32_t ITEM_CONVERSION = 46;        // colour mode: elemental to nodal conversion
constexpr int32_t ISO_GROUP_ELEMENTS = 8;
constexpr int32_t ISO_DBT_VIEW_LAYERS = 23;

// Element corner values of a view: both centre values, then the values by node slot.
struct CornerValuesRecord {
    static constexpr int32_t DB_TYPE = DBT_POST_CORNER;
    float center[2];
    float corner[8];
};
static_assert(sizeof(CornerValuesRecord) == 40);

// The colour vector the last prepare step read; valid only when that step succeeded.
struct IsoColorSource {
    bool cornerMode;
    bool valid;
    int32_t dataSet;
} s_color;

// Element record slots of the corners: the fourth tetrahedron corner and wedge corners 3..5
// follow an unused slot.
int32_t CornerSlot(int32_t corners, int32_t k)
{
    if (corners == 4 && k == 3) return 4;
    if (corners == 6 && k >= 3) return k + 1;
    return k;
}

bool Candidate(const ViewDrawState* ds, const int32_t* row, ElementRecord* e)
{
    if (ds->groupShown && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[ISO_GROUP_ELEMENTS];
        if (list <= 0 || !IdList_Contains(DBT_GROUP_LIST, list, row[GL_ROW_ID])) return false;
    }
    int32_t id = row[GL_ROW_ID];
    if (!Db_Read(id, e)) return false;
    if (ds->view->show_all_layers == 0 &&
        (ds->viewId <= 0 || !IdList_Contains(ISO_DBT_VIEW_LAYERS, ds->viewId, e->layer)))
        return false;
    return Gl_SolidCorners(e->topology) != 0;
}

}  // namespace

void Gl_PrepareIsoSurface(ViewDrawState* ds, int32_t colorVector)
{
    GlModelCache& c = *Gl_Cache();
    Gl_SliceRanges()->count = 0;
    Gl_TriangleList()->count = 0;
    s_color = IsoColorSource{};
    if (ds->view == nullptr) return;
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    const double f = std::isfinite(ds->frameFactor) ? ds->frameFactor : 1.0;
    int64_t tets = 0, solids = 0;
    ElementRecord e;
    for (int32_t r = 0; c.rows != nullptr && r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        if (!Candidate(ds, row, &e)) continue;
        tets += Gl_TetrahedraOfCode(e.topology), solids++;
    }
    if (!Gl_AllocCutTables(tets, solids)) return;
    // The data are refreshed before the ranges are taken, so the candidates follow the vector
    // shown now and not the one of an earlier build.
    const int32_t set = v->output_set;
    Gl_BuildDeformData(ds, set);
    Gl_BuildContourData(ds, 1.0, set);
    Gl_FilterCriteria(ds, 1.0);
    // Ranges over the corner cells with and without the data-at-corners shift.
    GlFloatTable& ranges = *Gl_SliceRanges();
    for (int32_t r = 0; c.rows != nullptr && r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        if (!Candidate(ds, row, &e) || ranges.count + GL_SLICE_FLOATS > ranges.capacity) continue;
        const int32_t corners = Gl_SolidCorners(e.topology);
        const int32_t cells = corners == 4 ? 5 : corners == 6 ? 7 : 8;
        double hi = -9.99e30, lo = 9.99e30;
        for (int32_t k = 0; k < cells && c.cornerValues != nullptr; k++) {
            const double value = c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS + k];
            hi = std::max(hi, value), lo = std::min(lo, value);
        }
        Gl_AppendSliceRange(&ranges, r, hi * f, lo * f);
    }

    s_color.cornerMode = v->item_label_mode[ISO_ITEM_CONTOUR_TYPE] != 0 && v->item_draw[ISO_ITEM_ISOSURFACE] == 0;
    if (s_color.cornerMode) {
        s_color.valid = true;
        return;
    }
    // Node mode: a colour vector that cannot be read, or whose conversion fails, colours nothing
    // (level 0) rather than reusing another vector's values.
    OutputVectorRecord vec{};
    if (!Out_ReadVector(set, colorVector, &vec)) return;
    if (vec.entityKind == OUT_KIND_ELEMENTAL &&
        !Out_ConvertElementalToNodal(false, set, colorVector, v->group, &vec, v->item_color_mode[ITEM_CONVERSION]))
        return;
    s_color.valid = true;
    s_color.dataSet = vec.dataSet;
    v->contour_level_values[0] = vec.maxValue;
    v->contour_level_values[11] = vec.minValue;
}

void Gl_DrawIsoSurface(ViewDrawState* ds, double value)
{
    GlModelCache& c = *Gl_Cache();
    const GlFloatTable& ranges = *Gl_SliceRanges();
    Gl_TriangleList()->count = 0;
    if (ds->view == nullptr || c.rows == nullptr || ranges.data == nullptr || !std::isfinite(value)) return;
    const ViewRecord& v = *ds->view;
    const double f = std::isfinite(ds->frameFactor) ? ds->frameFactor : 1.0;
    const double s = Gl_DeformScale(ds);
    const bool atCorners = v.item_label_mode[ISO_ITEM_CONTOUR_TYPE] != 0;
    const double mx = v.contour_level_values[0], mn = v.contour_level_values[11];
    for (int64_t i = 0; i + GL_SLICE_FLOATS <= ranges.count; i += GL_SLICE_FLOATS) {
        const float* entry = ranges.data + i;
        if (!(entry[1] >= value && entry[2] <= value)) continue;
        const int32_t r = static_cast<int32_t>(entry[0]);
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        ElementRecord e;
        int32_t id = row[GL_ROW_ID];
        if (!Db_Read(id, &e)) continue;
        const int32_t corners = std::min(Gl_SolidCorners(e.topology), Gl_SolidCorners(row[GL_ROW_CODE]));
        const int8_t(*tets)[4] = nullptr;
        const GlCutCentre* centres = nullptr;
        int32_t centreCount = 0;
        const int32_t tetCount = Gl_SolidTetrahedra(corners, &tets, &centres, &centreCount);
        if (tetCount == 0) continue;
        CornerValuesRecord cv{};
        bool haveCorners = false;
        if (s_color.valid && s_color.cornerMode && ds->viewId > 0) {
            int32_t key = row[GL_ROW_ID];
            haveCorners = Db_Read(key, &cv, ds->viewId);
        }
        GlCutPoint pts[15] = {};
        for (int32_t k = 0; k < corners; k++) {
            const int32_t node = row[k];
            GlCutPoint& p = pts[k];
            if (node > 0 && node <= c.nodeCount && c.x != nullptr) {
                p.c[0] = c.x[node], p.c[1] = c.y[node], p.c[2] = c.z[node];
                double d[3];
                if (s != 0.0 && Gl_NodeDeform(node, d))
                    for (int q = 0; q < 3; q++) p.c[q] += s * d[q];
            }
            const int32_t slot = CornerSlot(corners, k);
            const int32_t cell = atCorners ? slot : k;
            p.c[3] =
                c.cornerValues != nullptr ? c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS + cell] * f : 0.0;
            double colour = 0.0;
            if (!s_color.valid) {
                colour = 0.0;
            } else if (s_color.cornerMode) {
                colour = haveCorners ? cv.corner[slot] : 0.0;
            } else {
                float nv = 0.0f;
                if (e.node[slot] > 0 && Out_GetValue(s_color.dataSet, e.node[slot], &nv)) colour = nv;
            }
            p.c[4] = Gl_CutColorLevel(colour * f, mn, mx, 1.0);
        }
        for (int32_t m = 0; m < centreCount; m++) {
            GlCutPoint& ctr = pts[8 + m];
            for (int32_t j = 0; j < centres[m].count; j++)
                for (int q = 0; q < 5; q++) ctr.c[q] += pts[centres[m].corners[j]].c[q] / centres[m].count;
        }
        for (int32_t t = 0; t < tetCount; t++) {
            const GlCutPoint four[4] = {pts[tets[t][0]], pts[tets[t][1]], pts[tets[t][2]], pts[tets[t][3]]};
            Gl_CutTetraByIsoValue(value, four);
        }
    }
}
