// Pickers of curves, coordinate systems and texts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <array>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "solids/binding/engine_table.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "views/pick_hit.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/pick_solid_filter.h"
#include "input/pick_types.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Finds the curve, coordinate system or text that a cursor position or a region shape selects.
// With shape 0 a picker keeps the nearest entity; with any other shape it adds each accepted ID to
// the bit set PICK_SET_RESULT and returns the last one added. Curves, coordinate systems and texts
// are walked through ForEachId, and positions are projected into the view before they are
// compared. Curves are measured against a projected polyline, which a solid edge may take from
// stored facets, and outside normal mode they are gathered as candidates for Pick_ChooseCandidate.
// Pick mode and selection state are shared with the other pickers, so Pick_CoordSys restores what
// it changes.
template <typename Record> bool Read(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r);
}

// Projects a stored point by its ID. An empty slot (ID 0 or below) and an unreadable record both
// give false and leave out untouched, so callers can pass curve slots without checking them first.
bool ProjectPoint(const ViewDrawState* ds, int32_t pointId, double out[3])
{
    PointRecord p;
    if (pointId <= 0 || !Read(DBT_POINT, pointId, &p)) return false;
    View_ProjectEntity(ds, DBT_POINT, pointId, out, &p.x, &p.y, &p.z);
    return true;
}

// Walks the IDs of a type: the group's members of the category when a group limits the pick.
template <typename Visit>
bool ForEachId(const ViewDrawState* ds, int32_t type, int32_t category, int32_t groupLimit, int32_t first, bool hover,
               Visit visit)
{
    // A group limit only switches the walk to the list in ds->group; the number itself is not
    // looked up. Without a group, or with no list for the category, the walk returns false before
    // any visit, which Pick_Curve turns into -1.
    int32_t list = 0;
    if (groupLimit > 0) {
        if (ds->group == nullptr) return false;
        list = ds->group->listSet[category];
        if (list <= 0) return false;
    }
    int32_t walked = 0;
    // IdList_Next answers with the entry after the one given, so the list walk starts from first -
    // 1 to include first itself, as the database seek does with AT_OR_AFTER.
    for (int32_t id = list > 0 ? IdList_Next(DBT_GROUP_LIST, list, first - 1)
                               : Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, first, 1);
         !Id_IsNone(id);
         id = list > 0 ? IdList_Next(DBT_GROUP_LIST, list, id) : Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        // Hover picks ask on every 100th entity whether to give up. A false return therefore means
        // an incomplete walk, and whatever the visitor has found by then must not be taken as the
        // nearest.
        if (hover && ++walked % 100 == 0 && Pick_ShouldAbort(ds)) return false;
        visit(id);
    }
    return true;
}

// The stored facet polyline of a solid-engine edge: chunks of at most 27 points in the sets 1,
// 2, ... under the curve's ID, the last chunk marked; projected. False when none is stored.
bool EdgeFacets(const ViewDrawState* ds, int32_t curveId, std::vector<std::array<double, 3>>* out)
{
    // Chunks are read in order of set number until one is marked last or a set is missing. A
    // missing chunk simply ends the polyline, so the result is false only when no point at all was
    // gathered.
    for (int32_t chunk = 1; chunk <= 100000; chunk++) {
        EdgePolylineRecord r;
        int32_t key = curveId;
        if (!Db_Read(key, &r, chunk)) break;
        // The stored count is limited to the size of the point array before it is used as a loop
        // bound.
        const int32_t n = std::clamp(r.count, 0, EDGE_POLYLINE_POINTS);
        for (int32_t i = 0; i < n; i++) {
            std::array<double, 3> p{};
            View_ProjectEntity(ds, DBT_POINT, 0, p.data(), &r.point[i][0], &r.point[i][1], &r.point[i][2]);
            out->push_back(p);
        }
        if (r.last) break;
    }
    return !out->empty();
}

// The polyline that draws a curve, in view-plane points; false when it cannot be projected.
bool CurvePolyline(const ViewDrawState* ds, int32_t curveId, const CurveRecord& c, const BsplineRecord& b,
                   double (*out)[3], int32_t max, int32_t* count)
{
    *count = 0;
    // A line needs only its two end points. A solid edge with both point slots filled is also
    // handled as the straight segment between them; only one that lacks a point goes on to its
    // facets.
    if (c.kind == CURVE_LINE || (c.kind == CURVE_SOLID_EDGE && c.point[0] > 0 && c.point[1] > 0)) {
        if (!ProjectPoint(ds, c.point[0], out[0]) || !ProjectPoint(ds, c.point[1], out[1])) return false;
        *count = 2;
        return true;
    }
    if (c.kind == CURVE_SOLID_EDGE && curveId > 0) {
        std::vector<std::array<double, 3>> facets;
        if (!EdgeFacets(ds, curveId, &facets)) return false;
        // Facet polylines longer than the caller's buffer are cut off at max points, so the rest
        // of such an edge takes no part in the distance.
        const int32_t n = std::min<int32_t>(static_cast<int32_t>(facets.size()), max);
        for (int32_t i = 0; i < n; i++)
            for (int k = 0; k < 3; k++) out[i][k] = facets[static_cast<size_t>(i)][k];
        *count = n;
        return true;
    }
    // The step is an angle in degrees: 10 gives 36 segments and 37 points. Angles of 0.09 or less
    // fall back to 10, which also keeps zero out of the division below.
    const double step = ds->segmentAngle > 0.09 ? ds->segmentAngle : 10.0;
    int32_t n = static_cast<int32_t>(std::lround(360.0 / step));
    if (c.kind == CURVE_BSPLINE) n = Curve_SegmentsPerCircle(b.count, step);
    // The upper bound is max - 1 because the loop writes n + 1 points, both ends included. With a
    // buffer of 1500 that allows at most 1499 segments.
    n = std::clamp(n, 4, max - 1);
    for (int32_t j = 0; j <= n; j++) {
        double p[3];
        if (!Curve_EvalPoint(&c, &b, static_cast<double>(j) / n, p)) return false;
        View_ProjectEntity(ds, DBT_POINT, 0, out[j], &p[0], &p[1], &p[2]);
    }
    *count = n + 1;
    return true;
}

// The defining points of a curve tested by a region pick: its point slots up to the last slot of
// its kind, or a B-spline's control points.
int32_t CurveRegionPoints(const ViewDrawState* ds, const CurveRecord& c, const BsplineRecord& b, double (*out)[3],
                          bool* allProjected)
{
    // Empty slots are passed over without consequence, but a filled slot whose point cannot be
    // projected clears allProjected. Pick_Curve then refuses the curve when all points must be
    // inside, while the any-point test still works with those that were projected.
    int32_t n = 0;
    *allProjected = true;
    if (c.kind == CURVE_BSPLINE) {
        for (int32_t i = 0; i < b.count && i < BSPLINE_MAX_POINTS; i++)
            if (b.point[i] > 0) {
                if (ProjectPoint(ds, b.point[i], out[n])) n++;
                else *allProjected = false;
            }
        return n;
    }
    const int32_t last = c.kind == CURVE_SOLID_EDGE ? 2 : Curve_LastPointSlot(c.kind);
    for (int32_t s = 0; s <= last && s < CURVE_POINT_SLOTS; s++) {
        if (c.point[s] <= 0) continue;
        if (ProjectPoint(ds, c.point[s], out[n])) n++;
        else *allProjected = false;
    }
    return n;
}

// With a loop body set: an edge of that solid that lies on one of its internal loops.
bool OnInternalLoopOf(const CurveRecord& c, int32_t solidId)
{
    // Both engine functions are optional table entries. If the engine or either function is absent
    // the edge counts as not on an internal loop, so a pick limited to a loop body does not offer
    // it.
    const SolidEngine* engine = Kernel_EngineTable(c.engineIndex);
    if (engine == nullptr || engine->getBodyUsing == nullptr || engine->edgeFindInternalLoop == nullptr) return false;
    int32_t loop = 0;
    return engine->getBodyUsing(c.edgeHandle) == solidId && engine->edgeFindInternalLoop(c.edgeHandle, &loop);
}

}  // namespace

bool Pick_EdgeFacetsInside(const ViewDrawState* ds, int32_t curveId, int32_t shape)
{
    std::vector<std::array<double, 3>> facets;
    if (!EdgeFacets(ds, curveId, &facets)) return false;
    const bool all = Pick_AllInside();
    for (const auto& p : facets) {
        // Either mode stops at the first point that settles it: one inside is enough for any, one
        // outside is enough to fail all. Reaching the end means no point did so, hence the return
        // of all itself.
        const bool in = Pick_InsideShape(shape, p[0], p[1]);
        if (in && !all) return true;
        if (!in && all) return false;
    }
    return all;
}

bool Pick_CurveDistance(const ViewDrawState* ds, int32_t curveId, double x, double y, double* distance, double* depth)
{
    CurveRecord c;
    BsplineRecord b{};
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    // The buffer is static and overwritten by each call, so its points are valid only within this
    // call and two threads must not run it at once.
    static double line[1500][3];
    int32_t n = 0;
    if (!CurvePolyline(ds, curveId, c, b, line, 1500, &n) || n < 2) return false;
    *distance = PICK_FAR;
    for (int32_t i = 0; i + 1 < n; i++) {
        const double* a = line[i];
        const double* e = line[i + 1];
        const double dx = e[0] - a[0], dy = e[1] - a[1];
        const double len2 = dx * dx + dy * dy;
        // The cursor is projected onto the segment and t is held to its ends. For a segment from
        // (0,0) to (10,0) and a cursor at (12,3), t is 120/100 = 1.2, cut to 1, and the distance
        // is hypot(2,3), about 3.6. A segment of zero length uses t = 0, its start point.
        double t = len2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(x - (a[0] + t * dx), y - (a[1] + t * dy));
        // The depth is interpolated with the same t, so it belongs to the nearest place on the
        // curve and not to an end point. On equal distances the earlier segment stays.
        if (d < *distance) {
            *distance = d;
            *depth = a[2] + t * (e[2] - a[2]);
        }
    }
    return true;
}

bool Pick_CurveScreenMiddle(const ViewDrawState* ds, int32_t curveId, double out[3])
{
    CurveRecord c;
    BsplineRecord b{};
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    // A line takes the mean of its projected ends; other kinds are evaluated at parameter 0.5 and
    // projected, which need not be half of the visible length.
    if (c.kind == CURVE_LINE) {
        double a[3], e[3];
        if (!ProjectPoint(ds, c.point[0], a) || !ProjectPoint(ds, c.point[1], e)) return false;
        for (int k = 0; k < 3; k++) out[k] = (a[k] + e[k]) / 2;
        return true;
    }
    double p[3];
    if (!Curve_EvalPoint(&c, &b, 0.5, p)) {
        std::vector<std::array<double, 3>> facets;  // an edge the engine cannot evaluate here
        if (c.kind != CURVE_SOLID_EDGE || !EdgeFacets(ds, curveId, &facets)) return false;
        // The middle entry of the facet list is used: index 2 of 5 points. EdgeFacets returned
        // true, so the list has at least one.
        const auto& m = facets[facets.size() / 2];
        for (int k = 0; k < 3; k++) out[k] = m[k];
        return true;
    }
    View_ProjectEntity(ds, DBT_POINT, 0, out, &p[0], &p[1], &p[2]);
    return true;
}

int32_t Pick_Curve(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                   bool solidFilter, int32_t loopBody)
{
    // Candidate mode applies to single picks only; a region pick ignores it. The old list is
    // cleared before the walk so that candidates of an earlier pick cannot be chosen.
    const bool candidates = Pick_Mode() != PICK_NORMAL && shape == 0;
    if (candidates) Pick_ClearCandidates();
    const SelectionState& sel = Sel_State();
    const double tol = Pick_Tolerance(ds);
    const bool allInside = Pick_AllInside();
    double best = PICK_FAR;
    int32_t result = -1;
    const bool walked = ForEachId(ds, DBT_CURVE, GCAT_CURVE, groupLimit, ID_MIN, hover, [&](int32_t id) {
        CurveRecord c;
        BsplineRecord b{};
        if (!Curve_ReadById(id, &c, &b) || !Pick_LayerPickable(ds, c.layer)) return;
        if ((solidFilter || loopBody != 0) && c.kind != CURVE_SOLID_EDGE) return;
        if (loopBody != 0 && !OnInternalLoopOf(c, loopBody)) return;
        if (shape != 0) {
            bool take = false;
            // A solid edge that lacks an end point cannot be tested by its slots, so its stored
            // facets stand in for them.
            if (c.kind == CURVE_SOLID_EDGE && (c.point[0] <= 0 || c.point[1] <= 0)) {
                take = Pick_EdgeFacetsInside(ds, id, shape);
            } else {
                double pts[BSPLINE_MAX_POINTS][3];
                bool all = true;
                const int32_t n = CurveRegionPoints(ds, c, b, pts, &all);
                int32_t in = 0;
                for (int32_t i = 0; i < n; i++)
                    if (Pick_InsideShape(shape, pts[i][0], pts[i][1])) in++;
                // The all-inside case also demands n > 0; otherwise a curve without usable points
                // would pass with 0 of 0 inside.
                take = allInside ? (all && n > 0 && in == n) : in > 0;
            }
            if (take && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                result = id;
                double m[3];
                if (!hover && Pick_CurveScreenMiddle(ds, id, m)) Pick_DrawMarker(ds, m[0], m[1]);
            }
            return;
        }
        double d = 0, depth = 0;
        if (!Pick_CurveDistance(ds, id, x, y, &d, &depth)) return;
        if (candidates) {
            // Only candidates are bound by the tolerance; the normal pick below takes the nearest
            // curve. The key is minus the depth, the same convention as the other pickers'
            // candidates.
            if (d < tol && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0))
                Pick_AddCandidate(PickCandidate{static_cast<float>(-depth), id, id, DBT_CURVE});
            return;
        }
        // The selection check runs only for a curve that is nearer than the best so far, and a
        // rejected curve leaves best alone, so it cannot hide an eligible one farther away.
        if (d < best && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
            best = d;
            result = id;
        }
    });
    if (!walked) return -1;
    if (shape != 0) return result;
    if (candidates) result = Pick_CandidateCount() > 0 ? Pick_ChooseCandidate(DBT_CURVE, nullptr, hover) : -1;
    double m[3];
    if (result > 0 && !hover && Pick_CurveScreenMiddle(ds, result, m)) Pick_DrawMarker(ds, m[0], m[1]);
    return result;
}

int32_t Pick_CoordSys(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                      bool definitionSystems)
{
    if (hover) return -1;
    const SelectionState& sel = Sel_State();
    if (shape != 0) {
        int32_t last = -1;
        ForEachId(ds, DBT_CSYS, GCAT_CSYS, groupLimit, CSYS_FIRST_USER, false, [&](int32_t id) {
            CsysRecord r;
            if (!Read(DBT_CSYS, id, &r) || !Pick_LayerPickable(ds, r.layer)) return;
            double uvw[3];
            View_ProjectEntity(ds, DBT_CSYS, id, uvw, &r.origin[0], &r.origin[1], &r.origin[2]);
            if (Pick_InsideShape(shape, uvw[0], uvw[1]) &&
                Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                Pick_DrawMarker(ds, uvw[0], uvw[1]);
                last = id;
            }
        });
        return last;
    }
    // the nearest node, and for definition systems the nearest point, answer with their systems
    const PickMode mode = Pick_Mode();
    // Mode and open flag are shared state, saved here and set for two plain nearest searches. Both
    // must be restored after the searches; an early return in between would leave later picks in
    // normal mode with the flag cleared.
    const uint8_t open = Sel_State().open;
    Pick_SetMode(PICK_NORMAL);
    Sel_State().open = 0;
    double nodeDist = PICK_FAR, pointDist = PICK_FAR;
    const int32_t node = Pick_FindNearest(ds, DBT_NODE, ds->viewId, groupLimit, x, y, &nodeDist, 0, false, false, 0);
    const int32_t point = definitionSystems ? Pick_FindNearest(ds, DBT_POINT, ds->viewId, groupLimit, x, y, &pointDist,
                                                               0, false, false, 0)
                                            : -1;
    Pick_SetMode(mode);
    Sel_State().open = open;
    double best = PICK_FAR, mark[2] = {0, 0};
    int32_t result = -1;
    ForEachId(ds, DBT_CSYS, GCAT_CSYS, groupLimit, CSYS_FIRST_USER, false, [&](int32_t id) {
        CsysRecord r;
        if (!Read(DBT_CSYS, id, &r) || !Pick_LayerPickable(ds, r.layer)) return;
        double uvw[3];
        View_ProjectEntity(ds, DBT_CSYS, id, uvw, &r.origin[0], &r.origin[1], &r.origin[2]);
        // The distance is the sum of the horizontal and vertical offsets, not the straight-line
        // one: offsets 3 and 4 give 7.
        const double d = std::fabs(uvw[0] - x) + std::fabs(uvw[1] - y);
        if (d < best) {
            best = d;
            result = id;
            mark[0] = uvw[0];
            mark[1] = uvw[1];
        }
    });
    auto answer = [&](int32_t type, int32_t id, double d) {
        // An ID of -1, from a search that found nothing or was not run, is dropped here, as is
        // anything not strictly nearer than the current best.
        if (id <= 0 || d >= best) return;
        int32_t system = -1;
        double uvw[3] = {0, 0, 0};
        if (type == DBT_NODE) {
            NodeRecord n;
            if (!Read(DBT_NODE, id, &n)) return;
            // A node carries two systems, and the flag decides which one answers. A point offers
            // only its definition system.
            system = definitionSystems ? n.defCsys : n.outCsys;
            View_ProjectEntity(ds, DBT_NODE, id, uvw, &n.x, &n.y, &n.z);
        } else {
            PointRecord p;
            if (!Read(DBT_POINT, id, &p)) return;
            system = p.defCsys;
            View_ProjectEntity(ds, DBT_POINT, id, uvw, &p.x, &p.y, &p.z);
        }
        // Lowering best makes the following call compete with this one. With an origin at 5 and
        // node and point both at 3, the node wins and the point is then refused.
        best = d;
        result = system;
        mark[0] = uvw[0];
        mark[1] = uvw[1];
    };
    answer(DBT_NODE, node, nodeDist);     // on ties the system origin stays ahead of the node,
    answer(DBT_POINT, point, pointDist);  // and the node ahead of the point
    // The test includes 0 because a node or point can refer to system 0, which the origin walk,
    // starting at CSYS_FIRST_USER, does not reach.
    if (result >= 0) Pick_DrawMarker(ds, mark[0], mark[1]);
    return result;
}

int32_t Pick_Text(ViewDrawState* ds, int32_t groupLimit, int32_t px, int32_t py, int32_t shape, bool hover)
{
    if (hover) return -1;
    (void)groupLimit;  // texts take the group that the view names
    // The view's group is used only while ds->groupShown is set; otherwise 0 lets ForEachId walk
    // all texts.
    const int32_t group = ds->groupShown && ds->view != nullptr ? ds->view->group : 0;
    const SelectionState& sel = Sel_State();
    int64_t best = INT32_MAX;
    int32_t result = -1, mx = 0, my = 0;
    ForEachId(ds, DBT_TEXT, GCAT_TEXT, group, ID_MIN, false, [&](int32_t id) {
        TextRecord t;
        if (!Read(DBT_TEXT, id, &t) || !Pick_LayerPickable(ds, t.layer)) return;
        if (!t.allViews && t.view != ds->viewId) return;
        int32_t x = 0, y = 0;
        if (t.modelText) {
            double uvw[3];
            View_ProjectEntity(ds, DBT_TEXT, id, uvw, &t.origin[0], &t.origin[1], &t.origin[2]);
            View_ModelToScreen(ds, uvw[0], uvw[1], &x, &y);
        } else {
            // Texts not placed in the model hold their origin as percentages of the window. In a
            // window from 0 to 999, an origin of 50 lands on pixel 500.
            x = ds->winLeft + static_cast<int32_t>(t.origin[0] / 100.0 * (ds->winRight - ds->winLeft + 1));
            y = ds->winTop + static_cast<int32_t>(t.origin[1] / 100.0 * (ds->winBottom - ds->winTop + 1));
        }
        if (shape != 0) {
            if (Pick_InsideShapePixels(shape, x, y) &&
                Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                Pick_DrawMarkerAt(ds->window, x, y, 6);
                result = id;
            }
            return;
        }
        // The offsets are taken in 64 bits, since the difference of two 32-bit pixel positions can
        // exceed 32 bits.
        const int64_t d = std::llabs(static_cast<int64_t>(x) - px) + std::llabs(static_cast<int64_t>(y) - py);
        if (d < best && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
            best = d;
            result = id;
            mx = x;
            my = y;
        }
    });
    if (shape == 0 && result > 0) Pick_DrawMarkerAt(ds->window, mx, my, 6);
    return result;
}
