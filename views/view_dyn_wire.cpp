// The quick wireframe of the dynamic display: building it from the view's elements and curves,
// projecting it after each mouse step, and drawing it.
#include "views/view_dyn_wire.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "platform/win/win.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/free_edge_record.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_layers.h"
#include "views/view_projection.h"
#include "views/view_redraw.h"

namespace {

// Installed by the renderer's free views (Dyn_SetFreeTableBuilder).
DynFreeTableBuilder s_dynFreeTableBuilder = nullptr;

// Reports whether the view's free table can be read: false with no builder installed or when the
// builder fails. The flag is cleared first, so callers can test it even if no builder ran. The
// faces argument picks the free face table, otherwise the free edge table.
bool DynEnsureFreeTable(ViewDrawState* ds, bool faces, bool* aborted)
{
    *aborted = false;
    return s_dynFreeTableBuilder != nullptr && s_dynFreeTableBuilder(ds, faces, aborted);
}

// The wireframe the entity walkers fill (their callbacks carry no user pointer).
DynamicWireframe* s_building = nullptr;

// Marks the wireframe full, which makes each later Dyn_AddPolyline return false at once. What was
// added before stays and is still drawn. The message appears once, however many items do not fit,
// until Dyn_Reset arms it again.
void WarnOnce(DynamicWireframe* w)
{
    w->full = true;
    if (!w->warnArmed) return;
    w->warnArmed = false;
    Msg_Print(MSGF_WARNING, DYN_MSG_CAPACITY);
}

// Turns node slots into node IDs. One slot out of range or one empty node rejects the whole
// outline, and out may then be partly filled, so callers must not use it after false.
bool ElementNodes(const ElementRecord& e, const int32_t* slots, int32_t count, int32_t* out)
{
    for (int32_t i = 0; i < count; i++) {
        if (slots[i] < 0 || slots[i] >= ELEM_NODE_SLOTS || e.node[slots[i]] <= 0) return false;
        out[i] = e.node[slots[i]];
    }
    return true;
}

// Walk callback for one element. Line and plane elements are added as an outline through their
// corner nodes; solids only set solidSeen, and Dyn_Build adds their free faces later. Returns
// false only when the wireframe is full; a skipped element returns true.
bool AddElement(ViewDrawState* ds, int32_t id, int32_t)
{
    DynamicWireframe* w = s_building;
    if (w->full) return false;
    ElementRecord e;
    int32_t key = id;
    if (!Db_Read(key, &e)) return true;
    if (!View_LayerVisible(ds, e.layer)) return true;
    static constexpr int32_t kSlots[4] = {0, 1, 2, 3};
    int32_t count = 0;
    // Six-node triangles and eight-node quadrilaterals use just their corners in slots 0 to 3, so
    // a curved side shows as one straight line.
    switch (e.topology) {
    case TOPO_LINE2: count = 2; break;
    case TOPO_TRIA3:
    case TOPO_TRIA6: count = 3; break;
    case TOPO_QUAD4:
    case TOPO_QUAD8: count = 4; break;
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_BRICK8:
    case TOPO_TETRA10:
    case TOPO_WEDGE15:
    case TOPO_BRICK20: w->solidSeen = true; return true;
    default: return true;
    }
    int32_t nodes[4];
    if (!ElementNodes(e, kSlots, count, nodes)) return true;
    return Dyn_AddPolyline(w, ds, DYN_ITEMS_NODES, count, nodes, nullptr, false);
}

// Node slots of each face of the solid topologies (faces from 1), -1 past the last slot.
bool FaceSlots(int32_t topology, int32_t face, int32_t slots[4], int32_t* count)
{
    // Tetrahedra and wedges leave slot 3 unused: the tetrahedron's fourth corner is in slot 4 and
    // the wedge's second triangle in slots 4 to 6. Wedge face 3 therefore reads row 2 and gives
    // slots 0, 4, 5, 1.
    static constexpr int32_t kTetra[4][3] = {{0, 1, 2}, {0, 4, 1}, {1, 4, 2}, {2, 4, 0}};
    static constexpr int32_t kWedge[5][4] = {{0, 1, 2, -1}, {4, 6, 5, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}};
    static constexpr int32_t kBrick[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                             {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    if ((topology == TOPO_TETRA4 || topology == TOPO_TETRA10) && face >= 1 && face <= 4) {
        for (int32_t i = 0; i < 3; i++) slots[i] = kTetra[face - 1][i];
        *count = 3;
        return true;
    }
    // The first two wedge faces are triangles and the other three have four corners. The count
    // stops the copy before the -1 filler.
    if ((topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15) && face >= 1 && face <= 5) {
        *count = face <= 2 ? 3 : 4;
        for (int32_t i = 0; i < *count; i++) slots[i] = kWedge[face - 1][i];
        return true;
    }
    if ((topology == TOPO_BRICK8 || topology == TOPO_BRICK20) && face >= 1 && face <= 6) {
        for (int32_t i = 0; i < 4; i++) slots[i] = kBrick[face - 1][i];
        *count = 4;
        return true;
    }
    return false;
}

// One face of a solid element as a closed outline; false when it did not fit.
bool AddElementFace(DynamicWireframe* w, const ViewDrawState* ds, int32_t element, int32_t face)
{
    ElementRecord e;
    int32_t key = element;
    if (!Db_Read(key, &e)) return true;
    int32_t slots[4], count = 0, nodes[4];
    // An unlisted topology, a face number out of range or an empty node skips this face but
    // returns true, so the caller carries on with the next one.
    if (!FaceSlots(e.topology, face, slots, &count) || !ElementNodes(e, slots, count, nodes)) return true;
    return Dyn_AddPolyline(w, ds, DYN_ITEMS_NODES, count, nodes, nullptr, false);
}

// The view's free faces, read by consecutive IDs until one is missing or a face does not fit.
// False when the table could not be built.
bool AddFreeFaces(DynamicWireframe* w, ViewDrawState* ds)
{
    bool aborted = false;
    // The table must be built before the reads below, because they take its records from the
    // database under this view's ID.
    if (!DynEnsureFreeTable(ds, true, &aborted)) return false;
    if (aborted) return true;
    for (int32_t id = 1;; id++) {
        FreeFaceRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f, ds->viewId)) break;
        if (!AddElementFace(w, ds, f.element, f.face)) break;
    }
    return true;
}

// The view's free edges as two-node lines, in ID order. False when the table could not be built.
bool AddFreeEdges(DynamicWireframe* w, ViewDrawState* ds)
{
    bool aborted = false;
    if (!DynEnsureFreeTable(ds, false, &aborted)) return false;
    if (aborted) return true;
    for (int32_t id : Db_Ids(DBT_FREE_EDGE, ds->viewId)) {
        FreeEdgeRecord r;
        int32_t key = id;
        // Edge IDs come from the ID list, so an unreadable record is passed over rather than
        // ending the loop as it does for faces.
        if (!Db_Read(key, &r, ds->viewId)) continue;
        if (!Dyn_AddPolyline(w, ds, DYN_ITEMS_NODES, 2, r.node, nullptr, false)) break;
    }
    return true;
}

// Segments of a full circle for a radius against the model diagonal.
int32_t CircleSegments(double radius, double diagonal)
{
    // Circles up to a tenth of the model diagonal get 16 segments, and the same holds when the
    // diagonal is near zero, which keeps it out of the division below.
    if (diagonal <= 1e-8 || diagonal / 10 >= radius) return 16;
    // Larger circles get more segments in proportion. A radius of half the diagonal gives ((0.5 -
    // 0.1) * 3 + 1) * 16 = 35.2, so 35 segments.
    return std::max(1, Vec_Round(((radius / diagonal - 0.1) * 3 + 1) * 16));
}

// Walk callback for one curve. Straight curves go in by their end points and share vertices
// through the point map; other curves are sampled at equal parameter steps and added as explicit
// coordinates. Like AddElement, it returns false only when the wireframe is full.
bool AddCurve(ViewDrawState* ds, int32_t id, int32_t)
{
    DynamicWireframe* w = s_building;
    if (w->full) return false;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return true;
    if (!View_LayerVisible(ds, c.layer)) return true;
    // A solid edge that has both end points is drawn as a straight line between them, like a line
    // curve. Without both, it is sampled further down.
    if (c.kind == CURVE_LINE || (c.kind == CURVE_SOLID_EDGE && c.point[0] > 0 && c.point[1] > 0)) {
        const int32_t ends[2] = {c.point[0], c.point[1]};
        if (ends[0] <= 0 || ends[1] <= 0) return true;
        return Dyn_AddPolyline(w, ds, DYN_ITEMS_POINTS, 2, ends, nullptr, false);
    }
    int32_t n = 0;
    bool closed = false;
    switch (c.kind) {
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double nrm[3], pc[3], s[3], e[3], angle = 0, radius = 0;
        if (!Curve_ArcGeometry(&c, nrm, pc, s, e, &angle, &radius)) return true;
        const int32_t full = CircleSegments(radius, ds->modelDiagonal);
        closed = c.kind == CURVE_CIRCLE;
        // An arc takes its share of the full circle's segments: 90 degrees of a 16-segment circle
        // gives 4. The minimum of 1 keeps a very short arc visible as a single chord.
        n = closed ? full : std::max(1, Vec_Round(full * angle / 360.0));
        break;
    }
    case CURVE_SPLINE: n = 10; break;
    // Twice the count, held to 29 segments: a count of 6 gives 12, a count of 20 gives 29 rather
    // than 40.
    case CURVE_BSPLINE: n = std::min(2 * b.count, 29); break;
    default: n = 29; break;  // solid-engine edge without both end points
    }
    // A B-spline with a count of zero ends here, before n is used as a divisor.
    if (n < 1) return true;
    // n segments need n + 1 points. On a circle the last point falls on the first, so it is passed
    // as not open and gets no way back.
    std::vector<double> xyz(3 * static_cast<size_t>(n + 1));
    for (int32_t i = 0; i <= n; i++)
        if (!Curve_EvalPoint(&c, &b, static_cast<double>(i) / n, &xyz[3 * i])) return true;
    return Dyn_AddPolyline(w, ds, DYN_ITEMS_COORDS, n + 1, nullptr, xyz.data(), !closed);
}

// The model position of a node (displaced when the view shows a deformation) or a point.
bool ModelPosition(const ViewDrawState* ds, int32_t type, int32_t id, double p[3])
{
    int32_t key = id;
    // Points return before the deformation test, so only nodes are ever displaced.
    if (type == DBT_POINT) {
        PointRecord r;
        if (!Db_Read(key, &r)) return false;
        p[0] = r.x, p[1] = r.y, p[2] = r.z;
        return true;
    }
    NodeRecord r;
    if (!Db_Read(key, &r)) return false;
    p[0] = r.x, p[1] = r.y, p[2] = r.z;
    const ViewRecord* v = ds->view;
    // The plain deformed style always displaces nodes, while the two animation styles do so only
    // if skip_deformation is zero. The displacement is fixed in the stored model position at build
    // time; later rotations reuse it.
    if (v != nullptr &&
        (v->deform_style == DEFORM_STYLE_DEFORM ||
         ((v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET) &&
          v->skip_deformation == 0)))
        View_DeformedPosition(ds, id, &p[0], &p[1], &p[2]);
    return true;
}

// Visits the items of the shown group if there is one, otherwise those of the main set.
bool Walk(ViewDrawState* ds, int32_t type, int32_t category, ViewDrawCallback cb)
{
    if (ds->groupShown && ds->group != nullptr) return View_ForEachInGroup(ds, category, cb);
    return View_ForEachInSet(ds, type, SET_MAIN, cb);
}

}  // namespace

// Estimates the array sizes for Dyn_Reset from entity counts, with some room to spare, then limits
// them to the fixed maxima. For 1000 nodes and 900 elements without curves, v is 1200 and p is
// 900, giving 1320 vertices and 5400 polylines before the limits.
void Dyn_Capacity(int64_t nodes, int64_t elements, int64_t points, int64_t curves, bool withElements, bool withCurves,
                  int32_t* vertexCap, int32_t* polylineCap)
{
    double v = 0, p = 0;
    if (withElements) v += 1.2 * static_cast<double>(nodes), p += static_cast<double>(elements);
    if (withCurves)
        v += 60.0 * static_cast<double>(curves) + static_cast<double>(points), p += static_cast<double>(curves);
    *vertexCap = static_cast<int32_t>(std::min<double>(DYN_VERTEX_MAX, std::trunc(v * 1.1)));
    *polylineCap = static_cast<int32_t>(std::min<double>(DYN_POLYLINE_MAX, std::trunc(p * 6)));
}

// Returns the wireframe to its empty state with the given limits, and must run before Dyn_Build.
// Negative limits become 0, in which case the first polyline already counts as too many.
void Dyn_Reset(DynamicWireframe* w, int32_t vertexCap, int32_t polylineCap)
{
    *w = DynamicWireframe{};
    w->vertexCap = std::clamp(vertexCap, 0, DYN_VERTEX_MAX);
    w->polylineCap = std::clamp(polylineCap, 0, DYN_POLYLINE_MAX);
    w->viewPos.reserve(3 * static_cast<size_t>(w->vertexCap));
    w->modelPos.reserve(3 * static_cast<size_t>(w->vertexCap));
    w->index.reserve(DYN_INDEX_CAPACITY);
    w->sizes.reserve(static_cast<size_t>(w->polylineCap));
    w->warnArmed = true;
}

// Adds one polyline in stages: check the limits, fetch all positions, then write. A false return
// means full; true covers both an added polyline and one dropped for a missing node or point.
// Nodes and points already known reuse their vertex, so Dyn_Transform and Dyn_Project handle each
// of them once.
bool Dyn_AddPolyline(DynamicWireframe* w, const ViewDrawState* ds, int32_t kind, int32_t count, const int32_t* ids,
                     const double* coords, bool open)
{
    if (w->full) return false;
    if (w->polylines >= w->polylineCap || w->entries >= DYN_INDEX_START_LIMIT) {
        WarnOnce(w);
        return false;
    }
    if (count <= 0) return true;
    // PolyPolygon closes every figure, which would draw a false chord across an open curve. Such a
    // curve is therefore traced forward and back: 5 points need 2 * 5 - 2 = 8 entries, in the
    // order 0 1 2 3 4 3 2 1. With two points the closing line already covers the only segment.
    const bool retrace = kind == DYN_ITEMS_COORDS && open && count > 2;
    const int32_t need = retrace ? 2 * count - 2 : count;
    if (w->entries + need > DYN_INDEX_CAPACITY) {
        WarnOnce(w);
        return false;
    }
    // Vertices this polyline would add (an unknown node or point, every explicit coordinate).
    std::unordered_map<int32_t, uint16_t>* map = kind == DYN_ITEMS_NODES    ? &w->nodeMap
                                                 : kind == DYN_ITEMS_POINTS ? &w->pointMap
                                                                            : nullptr;
    // An item repeated within the polyline becomes one vertex.
    auto repeated = [&](int32_t i) { return map != nullptr && std::find(ids, ids + i, ids[i]) != ids + i; };
    int32_t fresh = 0;
    // A quad on nodes 5, 6, 7, 7 with only 5 known counts 2 new vertices but still takes 4 index
    // entries.
    for (int32_t i = 0; i < count; i++)
        if (map == nullptr || (map->find(ids[i]) == map->end() && !repeated(i))) fresh++;
    if (w->vertices + fresh > w->vertexCap) {
        WarnOnce(w);
        return false;
    }
    // Positions first, so a missing node or point drops the polyline without leaving half of it.
    std::vector<double> fresh3;
    fresh3.reserve(3 * static_cast<size_t>(fresh));
    for (int32_t i = 0; i < count; i++) {
        // This must skip exactly the items the count above left out, because the write loop takes
        // the fetched positions in the same order.
        if (map != nullptr && (map->find(ids[i]) != map->end() || repeated(i))) continue;
        double p[3];
        if (map != nullptr) {
            if (!ModelPosition(ds, kind == DYN_ITEMS_NODES ? DBT_NODE : DBT_POINT, ids[i], p)) return true;
        } else {
            for (int32_t k = 0; k < 3; k++) p[k] = coords[3 * i + k];
        }
        fresh3.insert(fresh3.end(), p, p + 3);
    }
    const size_t first = w->index.size();
    size_t next = 0;
    for (int32_t i = 0; i < count; i++) {
        if (map != nullptr) {
            // A repeated item is found here as well, since its first occurrence has entered the
            // map by then.
            auto it = map->find(ids[i]);
            if (it != map->end()) {
                w->index.push_back(it->second);
                continue;
            }
        }
        double* p = &fresh3[next];
        next += 3;
        double out[3];
        // The position is passed by address, and modelPos takes the values as they stand after the
        // call.
        View_ProjectEntity(ds, 0, 0, out, &p[0], &p[1], &p[2]);
        const uint16_t vertex = static_cast<uint16_t>(w->vertices++);
        for (int32_t k = 0; k < 3; k++) {
            w->viewPos.push_back(static_cast<float>(out[k]));
            w->modelPos.push_back(static_cast<float>(p[k]));
        }
        if (map != nullptr) (*map)[ids[i]] = vertex;
        w->index.push_back(vertex);
    }
    // Appends the way back without the last and the first point; the closing line of the figure
    // makes the final step.
    if (retrace)
        for (int32_t i = count - 2; i >= 1; i--) w->index.push_back(w->index[first + static_cast<size_t>(i)]);
    w->entries = static_cast<int32_t>(w->index.size());
    // The size includes the way back. PolyPolygon splits the point array by these sizes, so their
    // sum must equal the number of index entries.
    w->sizes.push_back(need);
    w->polylines++;
    return true;
}

// Fills a wireframe prepared by Dyn_Reset and projects it for the first picture. Returns false if
// the drawing was aborted at a poll or a free table could not be built; window and points are then
// not sized, so the wireframe must not be drawn.
bool Dyn_Build(DynamicWireframe* w, ViewDrawState* ds, bool elements, bool curves)
{
    // The walk callbacks find their target through this pointer, so only one build can run at a
    // time. It is cleared before both returns.
    s_building = w;
    // Kept for Dyn_UpdateMapping, which divides by it, so a missing or zero diagonal becomes 1.
    w->baseDiagonal = ds->modelDiagonal > 0 ? ds->modelDiagonal : 1.0;
    bool ok = true;
    const int32_t style = ds->view != nullptr ? ds->view->display_style : 0;
    if (style == VIEW_STYLE_FREE_EDGE) {
        // Free edges only: no element outlines and no curves.
        ok = AddFreeEdges(w, ds);
        elements = curves = false;
    } else if (style == VIEW_STYLE_FREE_FACE) {
        ok = AddFreeFaces(w, ds);
        elements = false;
    }
    if (ok && elements) {
        Walk(ds, DBT_ELEMENT, GCAT_ELEMENT, AddElement);
        ok = !View_PollAbort(&ds->abortFlag, ds->pollMode);
        // Solid elements show through their free faces.
        if (ok && w->solidSeen && !w->full) ok = AddFreeFaces(w, ds);
    }
    // Curves come last, so elements have first claim on the space. A full wireframe skips them and
    // the build still succeeds.
    if (ok && curves && !w->full) {
        int32_t saved[2] = {0, 0};
        // The group's curve list is extended only for the walk and must be restored under the same
        // condition, before the abort poll can end the build.
        if (ds->groupShown && ds->group != nullptr) View_ExtendGroupList(ds, GCAT_CURVE, saved);
        Walk(ds, DBT_CURVE, GCAT_CURVE, AddCurve);
        if (ds->groupShown && ds->group != nullptr) View_RestoreGroupList(ds, GCAT_CURVE, saved);
        ok = !View_PollAbort(&ds->abortFlag, ds->pollMode);
    }
    s_building = nullptr;
    if (!ok) return false;
    // Dyn_Project writes by position into both arrays, so they need one entry per vertex and one
    // per index entry before it runs.
    w->window.assign(static_cast<size_t>(w->vertices), POINT{0, 0});
    w->points.assign(w->index.size(), POINT{0, 0});
    w->boxCenter[0] = ds->winLeft + ds->winWidth / 2;
    w->boxCenter[1] = ds->winTop + ds->winHeight / 2;
    // The first picture uses the mapping of the normal drawing; Dyn_UpdateMapping replaces these
    // four values when the view changes.
    w->xScale = ds->xScale;
    w->yScale = ds->yScale;
    w->xOffset = ds->pixOffsetX;
    w->yOffset = ds->pixOffsetY;
    Dyn_Project(w);
    return true;
}

// Turns the stored model positions into view positions with a new rotation, always starting from
// modelPos so that rounding does not build up over many steps. Window pixels stay as they were
// until Dyn_Project runs.
void Dyn_Transform(DynamicWireframe* w, const double m[9])
{
    for (int32_t v = 0; v < w->vertices; v++) {
        const float* p = &w->modelPos[3 * static_cast<size_t>(v)];
        float* q = &w->viewPos[3 * static_cast<size_t>(v)];
        q[0] = static_cast<float>(m[0] * p[0] + m[1] * p[1] + m[2] * p[2]);
        // The second row is negated because window y grows downwards. Dyn_UpdateMapping negates
        // the centre in the same way, and the two must agree.
        q[1] = static_cast<float>(-(m[3] * p[0] + m[4] * p[1] + m[5] * p[2]));
        q[2] = static_cast<float>(m[6] * p[0] + m[7] * p[1] + m[8] * p[2]);
    }
}

// Recomputes scale and offset from the view's current rotation, centre and scale. It leaves
// vertices alone, so Dyn_Project must follow.
void Dyn_UpdateMapping(DynamicWireframe* w, const ViewDrawState* ds, const ViewRecord* view)
{
    double m[9];
    View_BuildMatrix(view->rotation, m);
    const double c[3] = {m[0] * view->center[0] + m[1] * view->center[1] + m[2] * view->center[2],
                         -(m[3] * view->center[0] + m[4] * view->center[1] + m[5] * view->center[2]), 0};
    const double shortSide = std::max(1, std::min(ds->winWidth, ds->winHeight));
    // In an 800 by 600 area with view scale 1 and a diagonal of 300, this gives 600 * 1 / 300 = 2
    // pixels per model unit.
    w->xScale = shortSide * view->scale / w->baseDiagonal;
    w->yScale = w->xScale * (ds->aspect != 0 ? ds->aspect : 1.0);
    // Places the view centre in the middle of the drawing area. With the middle at 400, a centre
    // of 50 and scale 2, the offset is 300, and 2 * 50 + 300 is 400 again.
    w->xOffset = w->boxCenter[0] - c[0] * w->xScale;
    w->yOffset = w->boxCenter[1] - c[1] * w->yScale;
}

// Maps each vertex to pixels once, then copies the pixels out in index order, because PolyPolygon
// wants the points of all figures in one continuous array.
void Dyn_Project(DynamicWireframe* w)
{
    const float xs = static_cast<float>(w->xScale), ys = static_cast<float>(w->yScale);
    const float xo = static_cast<float>(w->xOffset), yo = static_cast<float>(w->yOffset);
    // Far-off vertices are clamped so the pixel values stay within what the drawing calls take.
    auto pixel = [](float v) { return v == v ? static_cast<int32_t>(std::clamp(v, -32000.0f, 32000.0f)) : 0; };
    for (int32_t v = 0; v < w->vertices; v++) {
        const float* q = &w->viewPos[3 * static_cast<size_t>(v)];
        w->window[v] = POINT{pixel(xs * q[0] + xo), pixel(ys * q[1] + yo)};
    }
    for (size_t i = 0; i < w->index.size(); i++) w->points[i] = w->window[w->index[i]];
}

// Prepares the drawing target: 0 draws straight into the window, 1 uses a one-bit bitmap, 2 a
// bitmap in the window's colours. It overwrites the handles, so an existing surface must go
// through Dyn_DeleteSurface first. After a failure memDc is 0 and Dyn_Draw falls back to the
// window.
bool Dyn_CreateSurface(DynamicWireframe* w, HWND window, const ViewDrawState* ds, int32_t redraw)
{
    w->redraw = std::clamp(redraw, 0, 2);
    RECT client{};
    Win_GetClientRect(window, &client);
    w->clientWidth = std::max<int32_t>(1, client.right - client.left);
    w->clientHeight = std::max<int32_t>(1, client.bottom - client.top);
    // The window limits are inclusive but FillRect leaves out right and bottom, so -2 and +3 both
    // give a margin of two pixels: 0 to 799 becomes -2 up to 801.
    w->drawRect = RECT{ds->winLeft - 2, ds->winTop - 2, ds->winRight + 3, ds->winBottom + 3};
    if (w->redraw == 0) return true;
    const HDC dc = ds->windowDc != 0 ? ds->windowDc : ds->dc;
    const uint16_t bg = ds->view != nullptr ? ds->view->background_color : 0;
    SetBkColor(dc, Color_ToDevice(ds->deviceKind, ds->palette, bg));
    SetTextColor(dc, Color_ContrastBW(ds->deviceKind, ds->palette, bg));
    w->bitmap = w->redraw == 1 ? CreateBitmap(w->clientWidth, w->clientHeight, 1, 1, nullptr)
                               : CreateCompatibleBitmap(dc, w->clientWidth, w->clientHeight);
    if (w->bitmap == 0) return false;
    w->memDc = CreateCompatibleDC(dc);
    if (w->memDc == 0) {
        DeleteObject(w->bitmap);
        w->bitmap = 0;
        return false;
    }
    w->oldObject = SelectObject(w->memDc, w->bitmap);
    if (w->redraw == 2 && ds->palette != 0) {
        SelectPalette(w->memDc, reinterpret_cast<HPALETTE>(ds->palette), FALSE);
        RealizePalette(w->memDc);
    }
    return true;
}

void Dyn_DeleteSurface(DynamicWireframe* w)
{
    if (w->memDc != 0) {
        // The bitmap must leave the context before it is deleted, as GDI does not delete a
        // selected one. The handles are zeroed at the end, so a second call does nothing.
        SelectObject(w->memDc, w->oldObject);
        DeleteDC(w->memDc);
    }
    if (w->bitmap != 0) DeleteObject(w->bitmap);
    w->memDc = 0;
    w->bitmap = 0;
    w->oldObject = 0;
}

// Clears the drawing rectangle, draws all polylines in one call and, if there is a bitmap, copies
// it to the window. Expects Dyn_Project to have run since the last change of view.
void Dyn_Draw(DynamicWireframe* w, HWND window, const ViewDrawState* ds)
{
    (void)window;
    const HDC windowDc = ds->windowDc != 0 ? ds->windowDc : ds->dc;
    if (windowDc == 0) return;
    const uint16_t bg = ds->view != nullptr ? ds->view->background_color : 0;
    const COLORREF back = Color_ToDevice(ds->deviceKind, ds->palette, bg);
    const COLORREF line = Color_ContrastBW(ds->deviceKind, ds->palette, bg);
    const bool bitmap = w->redraw != 0 && w->memDc != 0;
    const HDC dc = bitmap ? w->memDc : windowDc;
    if (!bitmap && ds->palette != 0) {
        SelectPalette(dc, reinterpret_cast<HPALETTE>(ds->palette), FALSE);
        RealizePalette(dc);
    }
    const bool mono = bitmap && w->redraw == 1;
    // Stock objects serve the one-bit picture and must not be deleted here; the solid brush and
    // pen of the other modes are created and deleted on each call.
    const HBRUSH fill = mono ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : CreateSolidBrush(back);
    FillRect(dc, &w->drawRect, fill);
    if (!mono) DeleteObject(fill);
    SetBkColor(dc, back);
    const HPEN pen = mono ? static_cast<HPEN>(GetStockObject(BLACK_PEN)) : CreatePen(PS_SOLID, 1, line);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // PolyPolygon fills its figures with the current brush, so a hollow one is needed to leave
    // only the outlines.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    if (w->polylines > 0) PolyPolygon(dc, w->points.data(), w->sizes.data(), w->polylines);
    SelectObject(dc, oldBrush);
    // The pen has to be out of the context before it can be deleted.
    SelectObject(dc, oldPen);
    if (!mono) DeleteObject(pen);
    if (bitmap) {
        // One-bit pictures take the view's colours on the way: white bits the background, black the lines.
        SetBkColor(windowDc, back);
        SetTextColor(windowDc, line);
        BitBlt(windowDc, 0, 0, w->clientWidth, w->clientHeight, w->memDc, 0, 0, SRCCOPY);
    }
}

// Until a builder is set, Dyn_Build returns false for the free edge and free face styles, and for
// other views whose solids need their free faces.
void Dyn_SetFreeTableBuilder(DynFreeTableBuilder fn) { s_dynFreeTableBuilder = fn; }
