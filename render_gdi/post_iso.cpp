// Isosurface facets of solid elements: each element split into tetrahedra (through face centres
// for wedges and bricks), each tetrahedron sliced at the iso value; and the drawing of one facet.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "results/post_view_internal.h"
#include "core/util/color_words.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Elements visited by the view: the group's element members when the group is shown, else all,
// in ascending ID.
void VisitedElements(const ViewDrawState* ds, std::vector<int32_t>* ids)
{
    ids->clear();
    // A shown group without an element list yields an empty result, not the whole model.
    if (ds->groupShown != 0 && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[GCAT_ELEMENT];
        if (list == 0) return;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            ids->push_back(id);
        return;
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) ids->push_back(id);
}

// Edges whose end values differ by no more than this count as flat, which keeps the interpolation
// in Post_IsoEdgePoint from dividing by almost zero.
constexpr double ISO_TINY = 1e-15;
constexpr int32_t POLL_EVERY = 100;

// Corner slots follow the element's node slots: a wedge has one triangle in 0, 1, 2 and the other
// in 4, 5, 6, leaving 3 unused. The centre of face f is stored in slot 8 + f, so the order of
// these rows fixes what 8, 9 and 10 mean in kWedgeSplit.
const int32_t kWedgeFaces[3][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 0, 4, 6}};
const int32_t kBrickFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
// The fourth corner of a tetrahedron sits in node slot 4, not 3.
const int32_t kTetraSplit[1][4] = {{0, 1, 2, 4}};
// Each quadrilateral face is cut into four triangles about its centre. The bricks do the same, so
// two solids sharing a face split it alike and their facets meet there.
const int32_t kWedgeSplit[11][4] = {{0, 1, 2, 8},  {1, 2, 8, 9},  {0, 8, 2, 10}, {0, 8, 10, 4},
                                    {1, 9, 8, 5},  {2, 10, 8, 9}, {2, 10, 9, 6}, {5, 6, 9, 10},
                                    {5, 8, 4, 10}, {4, 10, 6, 5}, {10, 8, 9, 5}};
// The first four rows divide the octahedron of face centres around the diagonal 11-13, the next
// eight join a corner to its three face centres, and the last twelve join an element edge to the
// centres of the two faces beside it. Rows rely on the face order of kBrickFaces.
const int32_t kBrickSplit[24][4] = {{13, 11, 10, 8}, {11, 13, 12, 8}, {11, 13, 10, 9}, {13, 11, 12, 9}, {10, 9, 13, 4},
                                    {10, 11, 9, 5},  {11, 12, 9, 6},  {12, 13, 9, 7},  {10, 13, 8, 0},  {13, 12, 8, 3},
                                    {12, 11, 8, 2},  {11, 10, 8, 1},  {8, 0, 13, 3},   {8, 10, 0, 1},   {8, 3, 12, 2},
                                    {8, 2, 11, 1},   {9, 4, 10, 5},   {9, 7, 13, 4},   {9, 6, 12, 7},   {9, 5, 11, 6},
                                    {6, 11, 12, 2},  {5, 10, 11, 1},  {4, 13, 10, 0},  {7, 12, 13, 3}};

bool LayerShown(const ViewRecord* v, int32_t viewId, int32_t layer)
{
    return v->show_all_layers != 0 || IdList_Contains(DBT_VIEW_LAYER_LIST, viewId, layer);
}

bool ScaledByAnimation(const ViewRecord* v)
{
    const int32_t s = v->deform_style;
    return (s == DEFORM_STYLE_ANIMATE || s == DEFORM_STYLE_ANIMATE_MULTISET || s == DEFORM_STYLE_TRACE) &&
           v->item_draw[POST_ITEM_CONTOUR_LEVELS] != 0;
}

// A plain deformed view uses displaced nodes unconditionally, the two animated styles only while
// skip_deformation is 0, and a trace uses the undeformed model.
bool DeformedPositions(const ViewRecord* v)
{
    const int32_t s = v->deform_style;
    return s == DEFORM_STYLE_DEFORM ||
           ((s == DEFORM_STYLE_ANIMATE || s == DEFORM_STYLE_ANIMATE_MULTISET) && v->skip_deformation == 0);
}

}  // namespace

// Appends the point where the iso value crosses edge a-b, by linear interpolation. With values 2
// and 6 and iso 3, t is 0.25, a quarter of the way from a to b. The iso value must lie strictly
// between the ends, so a NaN value adds nothing; a full array of four is left alone.
void Post_IsoEdgePoint(int32_t a, int32_t b, int32_t* count, double (*points)[3], double iso, const double* values,
                       const double (*positions)[3])
{
    const double va = values[a], vb = values[b];
    if (*count >= 4 || std::fabs(va - vb) <= ISO_TINY) return;
    if (!((va < iso && iso < vb) || (vb < iso && iso < va))) return;
    const double t = (iso - va) / (vb - va);
    for (int32_t k = 0; k < 3; k++) points[*count][k] = positions[a][k] + t * (positions[b][k] - positions[a][k]);
    (*count)++;
}

// Writes the mean of four corners into slot target. The corners must already hold their final
// values and positions, since nothing updates the centre later.
void Post_AverageFacePoint(const int32_t vertex[4], double* values, double (*positions)[3], int32_t target)
{
    double value = 0, p[3] = {0, 0, 0};
    for (int32_t i = 0; i < 4; i++) {
        value += values[vertex[i]];
        for (int32_t k = 0; k < 3; k++) p[k] += positions[vertex[i]][k];
    }
    values[target] = value / 4;
    for (int32_t k = 0; k < 3; k++) positions[target][k] = p[k] / 4;
}

// Returns false only when the facet cannot be stored; a tetrahedron that gives no facet returns
// true, so the caller goes on. *facet is the ID of the next record and advances after a successful
// write, which keeps the IDs without gaps.
bool Post_IsoSliceTetra(ViewDrawState* ds, int32_t* facet, int32_t elementId, const int32_t vertex[4], int32_t level,
                        double iso, const double* values, const double (*positions)[3])
{
    double val[4], pos[4][3];
    double hi = -POST_RANGE_UNSET, lo = POST_RANGE_UNSET;
    for (int32_t i = 0; i < 4; i++) {
        val[i] = values[vertex[i]];
        std::memcpy(pos[i], positions[vertex[i]], sizeof pos[i]);
        hi = std::fmax(hi, val[i]);
        lo = std::fmin(lo, val[i]);
    }
    if (hi < iso || iso <= lo) return true;
    static const int32_t kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    double p[4][3] = {};
    int32_t count = 0;
    for (const auto& e : kEdges) Post_IsoEdgePoint(e[0], e[1], &count, p, iso, val, pos);
    // A plane cuts a tetrahedron in a triangle or a quadrilateral; other point counts make no
    // facet.
    if (count != 3 && count != 4) return true;
    // Points arrive in edge order, which need not follow the outline. With vertices 0 and 2 on one
    // side, they lie on edges 0-1, 1-2, 0-3, 2-3, and joining them so would cross. The normals at
    // points 0 and 2 then oppose each other, and swapping the last two points restores the
    // outline.
    if (count == 4) {
        double a[3], b[3], c[3], d[3], n1[3], n2[3];
        for (int32_t k = 0; k < 3; k++) {
            a[k] = p[1][k] - p[0][k], b[k] = p[3][k] - p[0][k];
            c[k] = p[3][k] - p[2][k], d[k] = p[1][k] - p[2][k];
        }
        Vec_Cross(a, b, &n1[0], &n1[1], &n1[2]);
        Vec_Cross(c, d, &n2[0], &n2[1], &n2[2]);
        if (Vec_Dot(n1, n2) < 0)
            for (int32_t k = 0; k < 3; k++) std::swap(p[2][k], p[3][k]);
    }
    IsoFacetRecord r;
    // Clears the fourth point of a triangle, which the loop below does not fill.
    std::memset(&r, 0, sizeof r);
    for (int32_t i = 0; i < count; i++)
        for (int32_t k = 0; k < 3; k++) r.point[i][k] = static_cast<float>(p[i][k]);
    r.level = static_cast<int16_t>(level);
    r.elementId = elementId;
    r.vertexCode = count == 3 ? 2 : 4;
    if (!Post_WriteTable(DBT_POST_ISO, ds->viewId, *facet, &r, sizeof r)) return false;
    (*facet)++;
    return true;
}

bool Post_BuildIsoSurfaces(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    const bool single = v->item_label_mode[POST_ITEM_ISOSURFACE] == 1;
    const int32_t levels =
        single ? 1 : (v->item_color[POST_ITEM_CONTOUR_LEVELS] < 1 ? 1 : v->item_color[POST_ITEM_CONTOUR_LEVELS]);
    View_InvalidateCaches(ds->viewId, false, false, false, false, true, false);
    // Entry 0 stays unused so that level numbers index directly.
    std::vector<double> isoValues(static_cast<size_t>(levels) + 1);
    for (int32_t L = 1; L <= levels; L++)
        isoValues[static_cast<size_t>(L)] = single ? v->isosurface_value : Post_LevelValue(ds, L);
    int32_t facet = 1;
    std::vector<int32_t> ids;
    VisitedElements(ds, &ids);
    int32_t visited = 0;
    for (int32_t id : ids) {
        // The count includes elements that are skipped below, so a model with few solids still
        // answers an abort.
        if (++visited % POLL_EVERY == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) {
            View_InvalidateCaches(ds->viewId, false, false, false, false, true, false);
            return false;
        }
        ElementRecord e;
        if (!Post_ReadElement(id, &e) || (e.elemType != ELEM_SOLID && e.elemType != ELEM_SOLID_PARABOLIC)) continue;
        if (!LayerShown(v, ds->viewId, e.layer)) continue;
        const int32_t topo = e.topology;
        const bool tetra = topo == TOPO_TETRA4 || topo == TOPO_TETRA10;
        const bool wedge = topo == TOPO_WEDGE6 || topo == TOPO_WEDGE15;
        const bool brick = topo == TOPO_BRICK8 || topo == TOPO_BRICK20;
        if (!tetra && !wedge && !brick) continue;
        // Eight corner slots followed by up to six face centres.
        double values[14] = {}, positions[14][3] = {};
        double hi = -POST_RANGE_UNSET, lo = POST_RANGE_UNSET;
        bool complete = true;
        for (int32_t k = 0; k < 8 && complete; k++) {
            if (e.node[k] == 0) continue;
            float f = 0;
            // One node without a contour value drops the whole element; a zero in its place would
            // create a false crossing.
            if (!Post_ReadTable(DBT_POST_CONTOUR, ds->viewId, e.node[k], &f, sizeof f)) {
                complete = false;
                break;
            }
            values[k] = ScaledByAnimation(v) ? Post_ScaleContourValue(ds, f) : f;
            hi = std::fmax(hi, values[k]);
            lo = std::fmin(lo, values[k]);
        }
        if (!complete) continue;
        // Positions are read once, when the first level falls inside the element's range, so
        // elements that no level crosses cost no position reads.
        bool placed = false;
        for (int32_t L = 1; L <= levels; L++) {
            const double iso = isoValues[static_cast<size_t>(L)];
            if (!(lo <= iso && iso <= hi)) continue;
            if (!placed) {
                for (int32_t k = 0; k < 8; k++) {
                    if (e.node[k] == 0 || !Post_ReadNodePosition(e.node[k], positions[k])) continue;
                    // Displacement comes before the averaging below, so face centres follow the
                    // moved corners.
                    if (DeformedPositions(v))
                        View_DeformedPosition(ds, e.node[k], &positions[k][0], &positions[k][1], &positions[k][2]);
                }
                if (wedge)
                    for (int32_t f = 0; f < 3; f++) Post_AverageFacePoint(kWedgeFaces[f], values, positions, 8 + f);
                if (brick)
                    for (int32_t f = 0; f < 6; f++) Post_AverageFacePoint(kBrickFaces[f], values, positions, 8 + f);
                placed = true;
            }
            const int32_t(*split)[4] = tetra ? kTetraSplit : (wedge ? kWedgeSplit : kBrickSplit);
            const int32_t count = tetra ? 1 : (wedge ? 11 : 24);
            for (int32_t t = 0; t < count; t++)
                if (!Post_IsoSliceTetra(ds, &facet, id, split[t], L, iso, values, positions)) return false;
        }
    }
    return true;
}

// The colour follows the level argument, not the level stored in the record, so the caller must
// pass the one that belongs to this facet.
bool Post_DrawIsoSurfaceFacet(ViewDrawState* ds, int32_t facet, int32_t level)
{
    const ViewRecord* v = ds->view;
    IsoFacetRecord r;
    if (!Post_ReadTable(DBT_POST_ISO, ds->viewId, facet, &r, sizeof r)) return false;
    const int32_t n = r.vertexCode == 4 ? 4 : 3;
    double view[4][3];
    for (int32_t i = 0; i < n; i++) {
        const double x = r.point[i][0], y = r.point[i][1], z = r.point[i][2];
        if (!View_ProjectEntity(ds, 0, 0, view[i], &x, &y, &z)) return false;
    }
    uint32_t color = 0;
    int32_t style = 0, pattern = 0;
    if (v->item_label_mode[POST_ITEM_ISOSURFACE] == 1) {
        const uint16_t word = static_cast<uint16_t>(v->item_color[POST_ITEM_ISOSURFACE]);
        color = Color_ToDevice(ds->deviceKind, ds->palette, word);
        style = (word >> 12) & 7;
        // Style is in bits 12 to 14 and pattern in bits 8 to 11: 0x2305 gives style 2 and pattern
        // 3. Pattern 15 wraps to 0.
        pattern = ((word >> 8) & 15) % 15;
    } else {
        Post_GetLevelColor(ds, level, &color, &style, &pattern);
    }
    const bool filled = v->item_draw[POST_ITEM_CONTOUR_STYLE] != 0;
    const int32_t shadeMode = v->item_label_mode[POST_ITEM_SHADING];
    // Mode 0 shades filled facets, mode 1 unfilled ones, and mode 2 both.
    if (v->item_draw[POST_ITEM_SHADING] != 0 &&
        (shadeMode == 2 || (shadeMode == 0 && filled) || (shadeMode == 1 && !filled)))
        color = Gdi_ShadeColor(ds->palette, color, Gdi_FaceLightIntensity(ds, view, 0, 1, 2, false));
    Gdi_Polygon3D(ds, n, &view[0][0], color, style, color, filled ? pattern : GDI_FILL_HOLLOW, !filled, filled);
    return true;
}
