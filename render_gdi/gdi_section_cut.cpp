// Building the section-cut list of a view.
#include "render_gdi/gdi_section_cut.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/section_cut_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Finds which solid elements a view's parallel section planes cross and paints the resulting
// polygons in contour colours. Building writes one record per crossed element and plane; drawing
// goes through those records plane by plane and builds them first when there are none. For each
// record the element is read again, its edges are cut by the plane, and the corners are put in
// order, lit and filled. Both passes take node positions from the same helper and use the same
// tolerance, so they judge the side of a plane alike.
constexpr double SECTION_ON_PLANE = 1e-15;
constexpr int32_t SECTION_POLL_EVERY = 100;

void DropTables(int32_t viewId) { View_InvalidateCaches(viewId, false, false, false, false, true, false); }

// Positions of the nodes of slots 0 to 7 that hold a node whose record reads, deformed as the
// view draws them.
void SlotPositions(const ViewDrawState* ds, const ElementRecord& e, GdiSectionSlots* slots)
{
    // Animated styles move the nodes unless the view skips deformation; the remaining styles,
    // trace among them, keep the stored model position.
    const ViewRecord* v = ds->view;
    const bool deformed =
        v->deform_style == DEFORM_STYLE_DEFORM ||
        ((v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET) &&
         v->skip_deformation == 0);
    for (int32_t k = 0; k < 8; k++) {
        slots->present[k] = 0;
        if (e.node[k] == 0) continue;
        NodeRecord n;
        int32_t at = e.node[k];
        if (!Db_Read(at, &n)) continue;
        double* q = slots->position[k];
        q[0] = n.x, q[1] = n.y, q[2] = n.z;
        if (deformed) View_DeformedPosition(ds, e.node[k], &q[0], &q[1], &q[2]);
        // Set last, so that a slot with no node or an unreadable one stays absent and its edges
        // are passed over later.
        slots->present[k] = 1;
    }
}

// Packs the present slots to the front: with slots 3 and 7 empty, slots 4 to 6 land at 3 to 5. The
// slot numbers are lost, which the side test does not mind but the edge tables could not bear.
int32_t CornerPositions(const ViewDrawState* ds, const ElementRecord& e, double p[8][3])
{
    GdiSectionSlots slots;
    SlotPositions(ds, e, &slots);
    int32_t count = 0;
    for (int32_t k = 0; k < 8; k++)
        if (slots.present[k]) {
            p[count][0] = slots.position[k][0], p[count][1] = slots.position[k][1], p[count][2] = slots.position[k][2];
            count++;
        }
    return count;
}

// Tells whether the plane yields an area: corners on both sides of it, or at least three corners
// in it. A solid that touches the plane with a single corner or one edge is left out.
bool Crosses(const double (*p)[3], int32_t count, const double base[3], const double normal[3])
{
    int32_t above = 0, below = 0, on = 0;
    for (int32_t k = 0; k < count; k++) {
        const double d =
            (p[k][0] - base[0]) * normal[0] + (p[k][1] - base[1]) * normal[1] + (p[k][2] - base[2]) * normal[2];
        if (d > SECTION_ON_PLANE) above++;
        else if (d < -SECTION_ON_PLANE) below++;
        else on++;
        // Leaves as soon as the answer is known. For a brick from z = 0 to 1 and a plane at z = 1,
        // the third top corner already settles it; the brick above that shares this face is listed
        // as well.
        if (on >= 3 || (above > 0 && below > 0)) return true;
    }
    return false;
}

}  // namespace

bool Gdi_BuildSectionCutTable(ViewDrawState* ds)
{
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    // The old records go first because keys start again at 1; a shorter new list would otherwise
    // keep the tail of the old one.
    DropTables(ds->viewId);
    // Normalised in the view record itself, so that the spacing is a true distance along the
    // normal and the later drawing steps use the same vector.
    Vec_Normalize(&v->section_normal[0], &v->section_normal[1], &v->section_normal[2], true);
    const int32_t planes = static_cast<uint16_t>(v->section_count);
    int32_t next = 1, visited = 0;
    bool ok = true, aborted = false;
    auto visit = [&](int32_t id) {
        // Counts elements visited, not elements cut, so that a long run of elements that are
        // filtered out still gets polled.
        if (++visited % SECTION_POLL_EVERY == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) {
            aborted = true;
            return;
        }
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) return;
        if ((e.elemType != ELEM_SOLID && e.elemType != ELEM_SOLID_PARABOLIC) || !Gdi_LayerVisible(ds, e.layer)) return;
        double p[8][3];
        const int32_t count = CornerPositions(ds, e, p);
        for (int32_t k = 0; k < planes && ok; k++) {
            const double step = k * v->section_spacing;
            const double base[3] = {v->section_origin[0] + step * v->section_normal[0],
                                    v->section_origin[1] + step * v->section_normal[1],
                                    v->section_origin[2] + step * v->section_normal[2]};
            if (!Crosses(p, count, base, v->section_normal)) continue;
            // One record per crossing, under a running key: if the first element found crosses
            // planes 0 and 1, it takes keys 1 and 2.
            SectionCutRecord r{id, static_cast<uint16_t>(k), {0, 0}};
            int32_t key = next++;
            ok = Db_Write(key, &r, ds->viewId);
        }
    };
    if (ds->groupShown != 0 && ds->group != nullptr) {
        // A shown group limits the search to its own element list. A group without such a list
        // gives no cuts rather than falling back to the whole model.
        const int32_t list = ds->group->listSet[GCAT_ELEMENT];
        if (list != 0)
            for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); ok && !aborted && !Id_IsNone(id);
                 id = IdList_Next(DBT_GROUP_LIST, list, id))
                visit(id);
    } else {
        for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
             ok && !aborted && !Id_IsNone(id); id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1))
            visit(id);
    }
    // A list cut short, by the user or by a failed write, would be painted as complete later.
    if (ds->abortFlag != 0 || !ok) DropTables(ds->viewId);
    return ok && !aborted;
}

namespace {

struct SlotPair {
    int8_t a, b;
};
// The tables name slots, not packed corners: a tetrahedron has its apex in slot 4 and a wedge its
// second triangle in slots 4 to 6. The parabolic shapes share the tables of the linear ones, so
// their edges are cut as straight lines between corners.
constexpr SlotPair SECTION_TETRA_EDGES[] = {{0, 1}, {1, 2}, {2, 0}, {0, 4}, {1, 4}, {2, 4}};
constexpr SlotPair SECTION_WEDGE_EDGES[] = {{0, 1}, {1, 2}, {2, 0}, {4, 5}, {5, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}};
constexpr SlotPair SECTION_BRICK_EDGES[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

const SlotPair* SectionEdges(int32_t topology, int32_t* count)
{
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: *count = 6; return SECTION_TETRA_EDGES;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: *count = 9; return SECTION_WEDGE_EDGES;
    case TOPO_BRICK8:
    case TOPO_BRICK20: *count = 12; return SECTION_BRICK_EDGES;
    // With a count of 0 the caller's edge loop does not run, and the element yields no polygon.
    default: *count = 0; return nullptr;
    }
}

void PlaneBase(const ViewRecord* v, int32_t plane, double base[3])
{
    const double step = plane * v->section_spacing;
    for (int32_t i = 0; i < 3; i++) base[i] = v->section_origin[i] + step * v->section_normal[i];
}

double Distance(const double a[3], const double b[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

bool Gdi_SegmentPlaneCrossing(const double a[3], const double b[3], const double base[3], const double normal[3],
                              double x[3], double* t)
{
    const double da = Vec_PlaneDistance(a, base, normal), db = Vec_PlaneDistance(b, base, normal);
    // Distances 3 and -1 give 3 / 4 = 0.75. The length of the normal cancels out. Equal distances
    // divide by zero, and the infinity or NaN is caught by the next test.
    const double share = da / (da - db);
    if (!std::isfinite(share)) return false;
    *t = std::clamp(share, 0.0, 1.0);
    // The share has been clamped, so when both ends lie on one side the point is the end nearer to
    // the plane, not a point beyond the segment.
    for (int32_t i = 0; i < 3; i++) x[i] = a[i] + *t * (b[i] - a[i]);
    return true;
}

void Gdi_SectionEdgePoint(const ViewDrawState* ds, int32_t a, int32_t b, GdiSectionSlots* s, bool withValues,
                          double (*corners)[3], double* values, int32_t maxCorners, int32_t* count)
{
    // An end marked as used has already given its corner. Its other edges meet the plane in that
    // same node, and would add the corner again.
    if (*count >= maxCorners || !s->present[a] || !s->present[b] || s->used[a] || s->used[b]) return;
    // Both ends strictly on one side, or both in the plane. An edge lying in the plane adds
    // nothing itself; its ends come in through edges that leave the plane.
    if (s->above[a] == s->above[b] && s->on[a] == s->on[b]) return;
    const double* pa = s->position[a];
    const double* pb = s->position[b];
    // Edges of no length occur where two slots share a position, and have no direction to cut
    // along.
    if (Distance(pa, pb) <= SECTION_ON_PLANE) return;
    double x[3], t = 0;
    // A node in the plane is taken as it stands, with t at 0 or 1, so that its value is the node's
    // own and not an interpolated one.
    if (s->on[a]) {
        x[0] = pa[0], x[1] = pa[1], x[2] = pa[2];
        s->used[a] = 1;
    } else if (s->on[b]) {
        x[0] = pb[0], x[1] = pb[1], x[2] = pb[2];
        t = 1;
        s->used[b] = 1;
    } else if (!Gdi_SegmentPlaneCrossing(pa, pb, s->base, s->normal, x, &t)) {
        return;
    }
    // A corner that cannot be projected is dropped without raising the count, so corners and
    // values stay matched.
    if (!View_ProjectEntity(ds, DBT_POST_SECTION, 0, corners[*count], &x[0], &x[1], &x[2])) return;
    // Linear along the edge: values 10 and 30 with t = 0.25 give 15.
    if (withValues && values != nullptr) values[*count] = s->value[a] + (s->value[b] - s->value[a]) * t;
    (*count)++;
}

bool Gdi_SectionPolygon(ViewDrawState* ds, int32_t elementId, uint16_t plane, double (*corners)[3], double* values,
                        int32_t maxCorners, int32_t* count)
{
    *count = 0;
    ElementRecord e;
    int32_t at = elementId;
    if (!Db_Read(at, &e)) return false;
    const ViewRecord* v = ds->view;
    // Zeroed because the helpers set flags only for slots that are present, and the used marks
    // must start clear for each element and plane.
    GdiSectionSlots s{};
    PlaneBase(v, plane, s.base);
    for (int32_t i = 0; i < 3; i++) s.normal[i] = v->section_normal[i];
    SlotPositions(ds, e, &s);
    for (int32_t k = 0; k < 8; k++) {
        if (!s.present[k]) continue;
        const double* p = s.position[k];
        const double d =
            (p[0] - s.base[0]) * s.normal[0] + (p[1] - s.base[1]) * s.normal[1] + (p[2] - s.base[2]) * s.normal[2];
        // The two flags exclude each other; a node below the plane has neither.
        s.above[k] = d > SECTION_ON_PLANE;
        s.on[k] = d >= -SECTION_ON_PLANE && d <= SECTION_ON_PLANE;
    }
    if (values != nullptr) {
        // Mode 1 reads values held per element corner, the other modes one value per node. A
        // failed read gives up the polygon, since a corner without a value could not be coloured.
        if (v->item_label_mode[GDI_ITEM_CONTOUR_TYPE] == 1) {
            float corner[10];
            static_assert(sizeof corner == 40);
            at = elementId;
            if (!Db_ReadBytes(DBT_POST_CORNER, at, corner, sizeof corner, ds->viewId)) return false;
            // Slot values start at the third float, so slot 7 uses corner[9], the last one read.
            for (int32_t k = 0; k < 8; k++) s.value[k] = corner[2 + k];
        } else {
            for (int32_t k = 0; k < 8; k++) {
                if (e.node[k] == 0) continue;
                float value = 0;
                at = e.node[k];
                if (!Db_ReadAs(DBT_POST_CONTOUR, at, &value, ds->viewId)) return false;
                s.value[k] = value;
            }
        }
    }
    int32_t edges = 0;
    const SlotPair* table = SectionEdges(e.topology, &edges);
    for (int32_t k = 0; k < edges; k++)
        Gdi_SectionEdgePoint(ds, table[k].a, table[k].b, &s, values != nullptr, corners, values, maxCorners, count);
    // The count may be left at 1 or 2 here, so callers must go by the return value.
    if (*count < 3) return false;
    if (*count >= 4) {
        // Cyclic order: the signed angle of each corner about the plane normal seen in the view.
        const int32_t n = *count;
        double m[3] = {0, 0, 0};
        for (int32_t i = 0; i < n; i++)
            for (int32_t j = 0; j < 3; j++) m[j] += corners[i][j] / n;
        const double* M = ds->matrix;
        // The normal turned as points are (v runs down the window).
        const double np[3] = {M[0] * s.normal[0] + M[1] * s.normal[1] + M[2] * s.normal[2],
                              -(M[3] * s.normal[0] + M[4] * s.normal[1] + M[5] * s.normal[2]),
                              M[6] * s.normal[0] + M[7] * s.normal[1] + M[8] * s.normal[2]};
        // Corner 0 is the zero direction, seen from the centroid. The cross product with the
        // normal gives a direction in the cut plane at right angles to it, which settles the sign
        // of the other angles.
        const double r[3] = {corners[0][0] - m[0], corners[0][1] - m[1], corners[0][2] - m[2]};
        double ref[3];
        Vec_Cross(np, r, &ref[0], &ref[1], &ref[2]);
        // Large enough because no edge table has more than 12 edges and each edge adds at most one
        // corner.
        double angle[32] = {0};
        for (int32_t i = 1; i < n && i < 32; i++) {
            const double c[3] = {corners[i][0] - m[0], corners[i][1] - m[1], corners[i][2] - m[2]};
            angle[i] = Vec_SignedAngle(r, c, ref);
        }
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int32_t i = 0; i + 1 < n; i++) {
                // Corners and values move together with their angles, or colours would end up at
                // the wrong corners. Angles 0, 90, -90, 180 leave the corners in the order 2, 0,
                // 1, 3. Equal angles are not swapped, so the loop ends.
                if (angle[i] <= angle[i + 1]) continue;
                std::swap(angle[i], angle[i + 1]);
                std::swap(corners[i][0], corners[i + 1][0]);
                std::swap(corners[i][1], corners[i + 1][1]);
                std::swap(corners[i][2], corners[i + 1][2]);
                if (values != nullptr) std::swap(values[i], values[i + 1]);
                swapped = true;
            }
        }
    }
    return true;
}

bool Gdi_DrawSectionFace(ViewDrawState* ds, int32_t elementId, int32_t plane)
{
    // Room for one corner from each of a brick's 12 edges.
    constexpr int32_t MAX = 12;
    double corners[MAX][3], values[MAX];
    int32_t n = 0;
    if (!Gdi_SectionPolygon(ds, elementId, static_cast<uint16_t>(plane), corners, values, MAX, &n)) return true;
    const ViewRecord* v = ds->view;
    const double intensity = Gdi_ItemOn(ds, GDI_ITEM_SHADING) ? Gdi_FaceLightIntensity(ds, corners, 0, 1, 2, false) : 0;
    int32_t pos[MAX][2];
    for (int32_t i = 0; i < n; i++) View_ModelToScreen(ds, corners[i][0], corners[i][1], &pos[i][0], &pos[i][1]);
    const int32_t mode = v->deform_style;
    const bool scale =
        (mode == DEFORM_STYLE_ANIMATE || mode == DEFORM_STYLE_ANIMATE_MULTISET || mode == DEFORM_STYLE_TRACE) &&
        Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_LEVELS);
    int32_t levels[MAX];
    for (int32_t i = 0; i < n; i++) {
        // Scaled before the level is looked up, so that the value and the level handed to the fill
        // belong together.
        if (scale) values[i] = Gdi_PostScaleContourValue(ds, values[i]);
        levels[i] = Gdi_PostValueToLevel(ds, values[i]);
    }
    if (n == 3) {
        Gdi_PostFillContourPolygon(ds, 3, &pos[0][0], values, levels, intensity);
    } else {
        // Four or more corners are filled as a fan around their centre, which takes the mean
        // value: 1, 2, 3 and 6 give 3.
        double centre = 0;
        int64_t cx = 0, cy = 0;
        for (int32_t i = 0; i < n; i++) centre += values[i] / n, cx += pos[i][0], cy += pos[i][1];
        const int32_t cl = Gdi_PostValueToLevel(ds, centre);
        for (int32_t q = 0; q < n; q++) {
            // Wraps round so that the last triangle closes the fan on corner 0.
            const int32_t r = (q + 1) % n;
            const int32_t tri[6] = {
                static_cast<int32_t>(cx / n), static_cast<int32_t>(cy / n), pos[q][0], pos[q][1], pos[r][0], pos[r][1]};
            const double tv[3] = {centre, values[q], values[r]};
            const int32_t tl[3] = {cl, levels[q], levels[r]};
            Gdi_PostFillContourPolygon(ds, 3, tri, tv, tl, intensity);
        }
    }
    // Drawn after the fill, which would otherwise cover the outline.
    if (v->item_label_mode[GDI_ITEM_FILLED_EDGES] == 1) {
        const uint16_t word = Gdi_ItemWord(ds, GDI_ITEM_FILLED_EDGES);
        // Word 0x30A0 gives colour index 160 % 150 = 10 and line style 3, dash-dot.
        const uint16_t index = static_cast<uint16_t>((word & 0xFF) % 150);
        Gdi_Polygon(ds, n, &pos[0][0], Gdi_DeviceColor(ds, index), Gdi_StyleOf(word), 0, 0, true, false, false);
    }
    return true;
}

bool Gdi_DrawSectionCuts(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    // Views drawn before their post-processing data was prepared build the list here.
    if (Id_IsNone(Db_NextId(0, DBT_POST_SECTION, DB_SEEK_AT_OR_AFTER, ds->viewId, ID_MIN, 1)) &&
        !Gdi_BuildSectionCutTable(ds))
        return true;
    const int32_t planes = static_cast<uint16_t>(v->section_count);
    const double* M = ds->matrix;
    // Depth part of the normal in view coordinates; its sign tells whether higher plane numbers
    // come nearer to the viewer.
    const double toward = M[6] * v->section_normal[0] + M[7] * v->section_normal[1] + M[8] * v->section_normal[2];
    const bool upward = planes < 2 || toward > 0;
    int32_t painted = 0;
    for (int32_t step = 0; step < std::max(planes, 1); step++) {
        // With three planes and a normal pointing away the order is 2, 1, 0, so that nearer cuts
        // paint over farther ones.
        const int32_t k = planes < 2 ? 0 : (upward ? step : planes - 1 - step);
        if (planes < 2 && step > 0) break;
        for (int32_t id : Db_Ids(DBT_POST_SECTION, ds->viewId)) {
            SectionCutRecord r;
            int32_t at = id;
            if (!Db_Read(at, &r, ds->viewId)) continue;
            // The table is ordered by element, not by plane, so it is gone through once for each
            // plane.
            if (r.plane != k) continue;
            if (painted >= SECTION_POLL_EVERY) {
                if (View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
                painted = 0;
            }
            Gdi_DrawSectionFace(ds, r.elementId, k);
            painted++;
        }
    }
    return true;
}
