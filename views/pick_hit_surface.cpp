// Pickers of surfaces, volumes and contact segments.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/contact_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "core/records/solid_record.h"
#include "input/pick_solid_filter.h"
#include "solids/binding/engine_table.h"
#include "views/pick_hit.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/pick_types.h"
#include "input/select_entities.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Picks surfaces, volumes, solids, boundaries and contact segments by cursor position or region
// shape. Volumes and solids are not hit directly: Pick_Owner collects the faces of eligible owners
// into a scratch bit set, lets Pick_Surface pick among them, and maps the hit faces back to their
// owners. Surfaces are tested through stored facets, a grid of evaluated points or boundary loops,
// depending on their kind. Region hits are gathered in the shared set PICK_SET_RESULT, and single
// picks of surfaces and boundaries can go through the shared candidate list. Scratch sets are
// numbered above PICK_SET_RESULT and must be deleted by the code that finishes with them.
constexpr int32_t DBT_FACET_VERTEX = 42, DBT_FACET_TRIANGLE = 43;

// The set is explicit because facets and contact entries are stored in a set numbered by the
// surface or segment that owns them, while ordinary records lie in SET_MAIN.
template <typename Record> bool ReadSetRecord(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r, set);
}

// Projects a bare position that belongs to no stored entity, hence the ID 0. It works on copies of
// the coordinates, so p keeps its values.
void Project(const ViewDrawState* ds, const double p[3], double out[3])
{
    double x = p[0], y = p[1], z = p[2];
    View_ProjectEntity(ds, DBT_POINT, 0, out, &x, &y, &z);
}

bool ProjectSurfacePoint(const ViewDrawState* ds, int32_t pointId, double out[3])
{
    PointRecord p;
    if (pointId <= 0 || !ReadSetRecord(DBT_POINT, SET_MAIN, pointId, &p)) return false;
    const double m[3] = {p.x, p.y, p.z};
    Project(ds, m, out);
    return true;
}

// The stored facets of a solid face: every triangle's three projected vertices.
bool Facets(const ViewDrawState* ds, int32_t surfaceId, std::vector<std::array<std::array<double, 3>, 3>>* out)
{
    // Record 1 of the surface's triangle set is a header whose first number bounds the IDs:
    // triangles occupy 2 to n - 1. A header value of 14 thus means 12 triangles, IDs 2 to 13.
    int32_t head[4] = {};
    if (!ReadSetRecord(DBT_FACET_TRIANGLE, surfaceId, 1, &head)) return false;
    const int32_t n = head[0];
    for (int32_t r = 2; r <= n - 1 && r < 1000000; r++) {
        int32_t tri[4] = {};
        if (!ReadSetRecord(DBT_FACET_TRIANGLE, surfaceId, r, &tri)) return false;
        std::array<std::array<double, 3>, 3> t{};
        for (int k = 0; k < 3; k++) {
            double v[3];
            // The first three numbers of a triangle are vertex IDs in the set of the same surface.
            // One missing vertex ends the read with false, but triangles already complete remain
            // in out.
            if (!ReadSetRecord(DBT_FACET_VERTEX, surfaceId, tri[k], &v)) return false;
            Project(ds, v, t[k].data());
        }
        out->push_back(t);
    }
    return true;
}

template <typename Visit>
bool ForEachSurface(const ViewDrawState* ds, int32_t groupLimit, int32_t restrictList, bool hover, Visit visit)
{
    // A restriction list takes precedence over the group limit, and the two lists are of different
    // types, so listType has to travel with the list number.
    int32_t list = 0, listType = DBT_GROUP_LIST;
    if (restrictList > 0) {
        list = restrictList;
        listType = DBT_ID_BITS;
    } else if (groupLimit > 0) {
        if (ds->group == nullptr) return false;
        list = ds->group->listSet[GCAT_SURFACE];
        if (list <= 0) return false;
    }
    int32_t walked = 0;
    for (int32_t id = list > 0 ? IdList_Next(listType, list, -1)
                               : Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         !Id_IsNone(id);
         id = list > 0 ? IdList_Next(listType, list, id) : Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        // False means the walk was given up or the group has no surface list; the caller must not
        // use a nearest surface found so far.
        if (hover && ++walked % 100 == 0 && Pick_ShouldAbort(ds)) return false;
        SurfaceRecord s;
        // Unreadable surfaces and those on layers that cannot be picked are dropped here, so the
        // visitor gets a valid record and need not check the layer.
        if (!ReadSetRecord(DBT_SURFACE, SET_MAIN, id, &s) || !Pick_LayerPickable(ds, s.layer)) continue;
        visit(id, s);
    }
    return true;
}

// The points a region pick tests for a surface: the point slots of its edge curves, or the
// facet vertices of a solid face.
void SurfaceRegionPoints(const ViewDrawState* ds, int32_t id, const SurfaceRecord& s,
                         std::vector<std::array<double, 3>>* pts, bool* all)
{
    *all = true;
    if (s.kind == SURF_SOLID_FACE) {
        std::vector<std::array<std::array<double, 3>, 3>> tris;
        // Triangles read before a failure are still tested. They can satisfy the any-point rule,
        // while the cleared flag rules out the all-inside one.
        if (!Facets(ds, id, &tris)) *all = false;
        for (const auto& t : tris)
            for (const auto& v : t) pts->push_back(v);
        return;
    }
    // Adjoining edge curves share corner points, which are then listed twice. That changes neither
    // test, because the count inside is compared with the length of the same list.
    for (int32_t e = 0; e < 6; e++) {
        if (s.curve[e] <= 0) continue;
        CurveRecord c;
        BsplineRecord b{};
        if (!Curve_ReadById(s.curve[e], &c, &b)) {
            *all = false;
            continue;
        }
        const int32_t last = Curve_LastPointSlot(c.kind);
        for (int32_t k = 0; k <= last && k < CURVE_POINT_SLOTS; k++) {
            if (c.point[k] <= 0) continue;
            std::array<double, 3> p{};
            if (ProjectSurfacePoint(ds, c.point[k], p.data())) pts->push_back(p);
            else *all = false;
        }
    }
}

}  // namespace

bool Pick_SurfaceScreenCentre(const ViewDrawState* ds, int32_t surfaceId, double out[3])
{
    double p[3];
    // The centre is the surface point at parameters 0.5, 0.5, evaluated in the model and then
    // projected; it is not an average of corners or area.
    if (!Surf_EvalPoint(surfaceId, true, 0.5, 0.5, p)) return false;
    Project(ds, p, out);
    return true;
}

bool Pick_SurfaceUnderCursor(const ViewDrawState* ds, int32_t surfaceId, double x, double y, double* key)
{
    SurfaceRecord s;
    if (!ReadSetRecord(DBT_SURFACE, SET_MAIN, surfaceId, &s)) return false;
    const double tol = Pick_Tolerance(ds);
    // Tests one convex cell. The bounding box, widened by the tolerance, is a quick rejection; the
    // strict polygon test after it decides, and only then is the key written, as minus the depth
    // of the cell's plane at the cursor.
    auto cell = [&](const double(*q)[3], int32_t n) {
        double minX = q[0][0], maxX = q[0][0], minY = q[0][1], maxY = q[0][1];
        for (int32_t i = 1; i < n; i++) {
            minX = std::min(minX, q[i][0]);
            maxX = std::max(maxX, q[i][0]);
            minY = std::min(minY, q[i][1]);
            maxY = std::max(maxY, q[i][1]);
        }
        if (!(x > minX - tol && x < maxX + tol && y > minY - tol && y < maxY + tol)) return false;
        if (!Pick_InsideConvexPolygon(q, n, x, y)) return false;
        *key = -Pick_PlaneDepthAtCursor(q, x, y);
        return true;
    };
    if (s.kind == SURF_SOLID_FACE) {
        std::vector<std::array<std::array<double, 3>, 3>> tris;
        if (!Facets(ds, surfaceId, &tris)) return false;
        for (const auto& t : tris) {
            const double q[3][3] = {
                {t[0][0], t[0][1], t[0][2]}, {t[1][0], t[1][1], t[1][2]}, {t[2][0], t[2][1], t[2][2]}};
            // The first triangle that holds the cursor supplies the key and ends the search.
            if (cell(q, 3)) return true;
        }
        return false;
    }
    // A boundary surface shares its ID with the boundary record, so the same number is passed on
    // and the loop test answers for it.
    if (s.kind == SURF_BOUNDARY) return Pick_BoundaryUnderCursor(ds, surfaceId, x, y, key);
    // Division counts below 1 are raised to 1, which leaves a single cell and keeps the parameter
    // division valid. For 4 by 2 divisions the grid holds 5 x 3 = 15 points for 8 cells, and point
    // i = 2, j = 1 is entry 1 * 5 + 2 = 7.
    const int32_t ns = std::max<int32_t>(1, s.divisionsS), nt = std::max<int32_t>(1, s.divisionsT);
    std::vector<std::array<double, 3>> grid(static_cast<size_t>((ns + 1) * (nt + 1)));
    for (int32_t j = 0; j <= nt; j++)
        for (int32_t i = 0; i <= ns; i++) {
            double p[3];
            // One point that cannot be evaluated makes the whole surface count as not hit, since
            // the cells around it would have no corner there.
            if (!Surf_EvalPoint(surfaceId, true, static_cast<double>(i) / ns, static_cast<double>(j) / nt, p))
                return false;
            Project(ds, p, grid[static_cast<size_t>(j * (ns + 1) + i)].data());
        }
    for (int32_t j = 0; j < nt; j++)
        for (int32_t i = 0; i < ns; i++) {
            const auto& a = grid[static_cast<size_t>(j * (ns + 1) + i)];
            const auto& b = grid[static_cast<size_t>(j * (ns + 1) + i + 1)];
            const auto& c = grid[static_cast<size_t>((j + 1) * (ns + 1) + i + 1)];
            const auto& d = grid[static_cast<size_t>((j + 1) * (ns + 1) + i)];
            // The corners run round the cell: a, b, then c diagonally opposite a, then d. Swapping
            // c and d would make the outline cross itself, and the convex polygon test would no
            // longer hold.
            const double q[4][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}};
            if (cell(q, 4)) return true;
        }
    return false;
}

int32_t Pick_Surface(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                     int32_t restrictList, bool withBoundary)
{
    // Region picks stay out of candidate mode even when it is on. The list is emptied first so
    // that only surfaces of this pick can be offered.
    const bool candidates = Pick_Mode() != PICK_NORMAL && shape == 0;
    if (candidates) Pick_ClearCandidates();
    const SelectionState& sel = Sel_State();
    const bool allInside = Pick_AllInside();
    // the surfaces of a restricted pick stand for their owners, which are checked instead
    auto passes = [&](int32_t id, int32_t sh) {
        return restrictList > 0 || Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, sh);
    };
    double best = PICK_FAR;
    int32_t result = -1;
    const bool walked = ForEachSurface(ds, groupLimit, restrictList, hover, [&](int32_t id, const SurfaceRecord& s) {
        // Boundary surfaces are skipped unless asked for; the owner picks pass false here.
        if (s.kind == SURF_BOUNDARY && !withBoundary) return;
        if (shape != 0) {
            std::vector<std::array<double, 3>> pts;
            bool all = true;
            SurfaceRegionPoints(ds, id, s, &pts, &all);
            int32_t in = 0;
            for (const auto& p : pts)
                if (Pick_InsideShape(shape, p[0], p[1])) in++;
            // All-inside needs every point readable, at least one point, and all of them within
            // the shape. Without the check for an empty list, a surface with no points would pass
            // as 0 of 0.
            const bool take = allInside ? (all && !pts.empty() && in == static_cast<int32_t>(pts.size())) : in > 0;
            if (take && passes(id, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                result = id;
                double m[3];
                if (!hover && Pick_SurfaceScreenCentre(ds, id, m)) Pick_DrawMarker(ds, m[0], m[1]);
            }
            return;
        }
        if (candidates) {
            double key = 0;
            if (Pick_SurfaceUnderCursor(ds, id, x, y, &key) && passes(id, 0))
                Pick_AddCandidate(PickCandidate{static_cast<float>(key), id, id, DBT_SURFACE});
            return;
        }
        double d = 0;
        if (s.kind == SURF_BOUNDARY) {
            if (!Pick_BoundaryDistance(ds, id, x, y, &d)) return;
        } else {
            double c[3];
            if (!Pick_SurfaceScreenCentre(ds, id, c)) return;
            d = std::fabs(c[0] - x) + std::fabs(c[1] - y);
        }
        // A surface that fails the selection check does not lower best, so the nearest eligible
        // surface wins even if a refused one lies closer.
        if (d < best && passes(id, 0)) {
            best = d;
            result = id;
        }
    });
    if (!walked) return -1;
    if (shape != 0) return result;
    // During the walk, candidate mode only fills the list, so result is still -1 here and the
    // chooser settles it. An empty list stays at -1 without calling the chooser.
    if (candidates) result = Pick_CandidateCount() > 0 ? Pick_ChooseCandidate(DBT_SURFACE, nullptr, hover) : -1;
    double m[3];
    if (result > 0 && !hover && Pick_SurfaceScreenCentre(ds, result, m)) Pick_DrawMarker(ds, m[0], m[1]);
    return result;
}

int32_t Pick_VolumeOfSurface(int32_t surfaceId, int32_t shape)
{
    const SelectionState& sel = Sel_State();
    // Volumes are searched one after another for the face. If two share it, the first that also
    // passes the selection is returned, so a refused first volume still leaves the second to
    // answer.
    for (int32_t v : Db_Ids(DBT_VOLUME)) {
        VolumeRecord r;
        if (!ReadSetRecord(DBT_VOLUME, SET_MAIN, v, &r)) continue;
        for (int32_t f : r.surface)
            if (f == surfaceId && Pick_PassesSelectionState(v, sel.rangeType, sel.rangeList, sel.addMode, shape))
                return v;
    }
    return -1;
}

int32_t Pick_SolidOfSurface(int32_t surfaceId, int32_t shape)
{
    SurfaceRecord s;
    // Only faces of solids have an engine and a face handle to ask with; any other surface kind
    // has no solid owner.
    if (!ReadSetRecord(DBT_SURFACE, SET_MAIN, surfaceId, &s) || s.kind != SURF_SOLID_FACE) return -1;
    const SolidEngine* engine = Kernel_EngineTable(s.engineIndex);
    if (engine == nullptr || engine->getBodyUsing == nullptr) return -1;
    const int32_t solid = engine->getBodyUsing(s.faceHandle);
    if (solid <= 0) return -1;  // the engine cannot name the owner
    const SelectionState& sel = Sel_State();
    if (!Pick_PassesSelectionState(solid, sel.rangeType, sel.rangeList, sel.addMode, shape)) return -1;
    // The filter narrows the answer after the selection check. An engine that lacks the sheet or
    // wire query is not asked, and the body is then accepted on that point.
    if (Pick_SolidFilter()) {
        // a solid body is neither a sheet nor a wire
        SolidRecord r;
        if (!ReadSetRecord(DBT_SOLID, SET_MAIN, solid, &r)) return -1;
        if ((engine->isBodySheet != nullptr && engine->isBodySheet(r.bodyHandle)) ||
            (engine->isBodyWire != nullptr && engine->isBodyWire(r.bodyHandle)))
            return -1;
    }
    return solid;
}

int32_t Pick_CollectSolidSurfaces(const ViewDrawState* ds, int32_t groupLimit, int32_t ownerType, int32_t shape)
{
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, PICK_SET_RESULT);
    // The scratch set number lies above PICK_SET_RESULT so that collecting faces cannot disturb
    // the region result. It is emptied before use because IDs left in it would be offered as
    // faces; the caller deletes it after the pick.
    const int32_t list = Id_IsNone(set) ? PICK_SET_RESULT + 1 : set;
    Db_DeleteSet(DBT_ID_BITS, list);
    const SelectionState& sel = Sel_State();
    // Adds the faces of one owner to the scratch set, where a face shared by two owners is held
    // once. The face array and its flag go back to Vol_FreeSurfaces after the copy, so faces must
    // not be kept beyond this call.
    auto addFaces = [&](int32_t owner) {
        int32_t flag = 0, count = 0;
        int32_t* faces = nullptr;
        if (!Vol_GetSurfaces(owner, &flag, &count, &faces)) return;
        for (int32_t i = 0; i < count; i++)
            if (faces[i] > 0) IdList_Add(DBT_ID_BITS, list, faces[i]);
        Vol_FreeSurfaces(flag, faces);
    };
    if (sel.open && sel.addMode == 0 && sel.rangeList > 0) {
        // Remove mode: only the owners already selected can be taken away
        Pick_BuildSelectionState(sel.rangeType, sel.rangeList);
        for (int32_t id = IdList_Next(DBT_ID_BITS, PICK_SET_SELECTED, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, PICK_SET_SELECTED, id))
            addFaces(id);
        return list;
    }
    int32_t group = 0;
    if (groupLimit > 0 && ds->group != nullptr)
        group = ds->group->listSet[ownerType == DBT_SOLID ? GCAT_SOLID : GCAT_VOLUME];
    for (int32_t id = group > 0 ? IdList_Next(DBT_GROUP_LIST, group, -1)
                                : Db_NextId(0, DBT_SOLID_VOLUME, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         !Id_IsNone(id); id = group > 0 ? IdList_Next(DBT_GROUP_LIST, group, id)
                                        : Db_NextId(0, DBT_SOLID_VOLUME, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        SolidVolumeEntry e;
        if (!ReadSetRecord(DBT_SOLID_VOLUME, SET_MAIN, id, &e)) continue;
        if (ownerType != DBT_SOLID_VOLUME && e.ownerType != ownerType) continue;
        // In a single pick, owners refused by the selection contribute no faces, so the nearest
        // face belongs to an owner that can answer. For a region the check is left to the owner
        // lookup that follows the face pick.
        if (shape == 0 && !Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) continue;
        addFaces(id);
    }
    return list;
}

int32_t Pick_OwnerOfSurface(int32_t ownerType, int32_t surfaceId, int32_t shape)
{
    if (ownerType == DBT_VOLUME) return Pick_VolumeOfSurface(surfaceId, shape);
    if (ownerType == DBT_SOLID) return Pick_SolidOfSurface(surfaceId, shape);
    // For the combined type a volume is tried first, and the engine is asked only if no volume
    // claims the face.
    const int32_t v = Pick_VolumeOfSurface(surfaceId, shape);
    return v > 0 ? v : Pick_SolidOfSurface(surfaceId, shape);
}

int32_t Pick_Owner(ViewDrawState* ds, int32_t ownerType, int32_t groupLimit, double x, double y, int32_t shape,
                   bool hover)
{
    // The group limit is used up here: it restricts the owners, and Pick_Surface below receives 0
    // because the face list already carries that restriction.
    const int32_t faces = Pick_CollectSolidSurfaces(ds, groupLimit, ownerType, shape);
    int32_t result = -1;
    if (shape == 0) {
        const int32_t surface = Pick_Surface(ds, 0, x, y, 0, hover, faces, false);
        result = surface > 0 ? Pick_OwnerOfSurface(ownerType, surface, 0) : -1;
    } else {
        // the faces inside become their owners; only owners stay in the region result
        Pick_Surface(ds, 0, x, y, shape, hover, faces, false);
        // The second scratch set is sought above faces, which is still in use, so the two cannot
        // coincide.
        const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, faces);
        const int32_t picked = Id_IsNone(set) ? faces + 1 : set;
        // The picked faces are moved out of the result set before owners are written to it;
        // otherwise surface IDs would be left among the owner IDs. The whole set is moved, so on
        // entry it should hold nothing besides this pick's faces.
        IdList_Assign(DBT_ID_BITS, PICK_SET_RESULT, picked);
        Db_DeleteSet(DBT_ID_BITS, PICK_SET_RESULT);
        for (int32_t s = IdList_Next(DBT_ID_BITS, picked, -1); !Id_IsNone(s); s = IdList_Next(DBT_ID_BITS, picked, s)) {
            const int32_t owner = Pick_OwnerOfSurface(ownerType, s, shape);
            if (owner > 0) {
                // Several faces usually lead to the same owner. Six faces of one block inside the
                // shape cause six additions of one ID, which the bit set holds once.
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, owner);
                result = owner;
            }
        }
        Db_DeleteSet(DBT_ID_BITS, picked);
    }
    // Both branches come through here, so the face set is released whether or not an owner was
    // found.
    Db_DeleteSet(DBT_ID_BITS, faces);
    return result;
}

int32_t Pick_Volume(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover)
{
    return Pick_Owner(ds, DBT_VOLUME, groupLimit, x, y, shape, hover);
}

int32_t Pick_Solid(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover)
{
    return Pick_Owner(ds, DBT_SOLID, groupLimit, x, y, shape, hover);
}

int32_t Pick_SolidOrVolume(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover)
{
    return Pick_Owner(ds, DBT_SOLID_VOLUME, groupLimit, x, y, shape, hover);
}

bool Pick_SegmentEntryCentre(const ViewDrawState* ds, const ContactSegmentEntry* entry, double out[3])
{
    (void)ds;
    // The centre is returned in model coordinates; projecting it is up to the caller. A type
    // without a case gives false, and callers then leave the entry out of their mean or distance.
    switch (entry->entityType) {
    case DBT_CURVE: {
        CurveRecord c;
        BsplineRecord b{};
        return Curve_ReadById(entry->entity, &c, &b) && Curve_EvalPoint(&c, &b, 0.5, out);
    }
    case DBT_SURFACE: return Surf_EvalPoint(entry->entity, true, 0.5, 0.5, out);
    case DBT_NODE: {
        NodeRecord n;
        if (!ReadSetRecord(DBT_NODE, SET_MAIN, entry->entity, &n)) return false;
        out[0] = n.x;
        out[1] = n.y;
        out[2] = n.z;
        // Only node entries follow the deformed shape, and only when a view state is given; with
        // ds null the stored position is returned.
        if (ds != nullptr) View_DeformedPosition(ds, entry->entity, &out[0], &out[1], &out[2]);
        return true;
    }
    case DBT_ELEMENT: {
        ElementRecord e;
        if (!ReadSetRecord(DBT_ELEMENT, SET_MAIN, entry->entity, &e)) return false;
        int32_t slots[4];
        const int32_t n = Pick_ElementFaceSlots(e.topology, entry->side, slots);
        double sum[3] = {0, 0, 0};
        int32_t count = 0;
        for (int32_t i = 0; i < n; i++) {
            NodeRecord nd;
            // The slot range is tested before the node array is indexed, and the order of the
            // conditions matters for that. A corner that cannot be read is left out, so a
            // four-cornered face with one missing node gives the mean of the other three.
            if (slots[i] < 0 || slots[i] >= ELEM_NODE_SLOTS ||
                !ReadSetRecord(DBT_NODE, SET_MAIN, e.node[slots[i]], &nd))
                continue;
            sum[0] += nd.x;
            sum[1] += nd.y;
            sum[2] += nd.z;
            count++;
        }
        if (count == 0) return false;
        for (int k = 0; k < 3; k++) out[k] = sum[k] / count;
        return true;
    }
    default: return false;  // property entries are not offered to picks in this build
    }
}

bool Pick_SegmentCentroid(const ViewDrawState* ds, int32_t segmentId, double out[3], double projected[3])
{
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    // Each entry that yields a centre weighs the same, whatever its size; the others are left out
    // of both sum and count. The projection is optional and is skipped when either pointer is
    // null.
    for (int32_t e : Db_Ids(DBT_CONTACT_ENTRY, segmentId)) {
        ContactSegmentEntry entry;
        double c[3];
        if (!ReadSetRecord(DBT_CONTACT_ENTRY, segmentId, e, &entry) || !Pick_SegmentEntryCentre(ds, &entry, c))
            continue;
        for (int k = 0; k < 3; k++) sum[k] += c[k];
        count++;
    }
    if (count == 0) return false;
    for (int k = 0; k < 3; k++) out[k] = sum[k] / count;
    if (ds != nullptr && projected != nullptr) Project(ds, out, projected);
    return true;
}

int32_t Pick_ContactSegment(ViewDrawState* ds, double x, double y, int32_t shape, bool hover)
{
    const SelectionState& sel = Sel_State();
    const bool allInside = Pick_AllInside();
    double best = PICK_FAR, mark[2] = {0, 0};
    int32_t result = -1;
    for (int32_t id : Db_Ids(DBT_CONTACT_SEGMENT)) {
        ContactSegmentRecord seg;
        if (!ReadSetRecord(DBT_CONTACT_SEGMENT, SET_MAIN, id, &seg) || !Pick_LayerPickable(ds, seg.layer)) continue;
        int32_t in = 0, total = 0;
        for (int32_t e : Db_Ids(DBT_CONTACT_ENTRY, id)) {
            ContactSegmentEntry entry;
            double c[3], uvw[3];
            // The entry is counted before it is read, so an entry without a centre still blocks
            // the all-inside rule: with 3 entries, one of them unreadable, at most 2 of 3 can be
            // inside.
            total++;
            if (!ReadSetRecord(DBT_CONTACT_ENTRY, id, e, &entry) || !Pick_SegmentEntryCentre(ds, &entry, c)) continue;
            Project(ds, c, uvw);
            if (shape != 0) {
                if (Pick_InsideShape(shape, uvw[0], uvw[1])) {
                    in++;
                    if (!allInside && !hover) Pick_DrawMarker(ds, uvw[0], uvw[1]);
                }
                continue;
            }
            const double d = std::fabs(uvw[0] - x) + std::fabs(uvw[1] - y);
            // A segment is as near as its nearest entry, not its centroid, and the marker goes to
            // that entry.
            if (d < best && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
                best = d;
                result = id;
                mark[0] = uvw[0];
                mark[1] = uvw[1];
            }
        }
        // Requiring total > 0 keeps a segment without entries from passing the all-inside rule as
        // 0 of 0.
        if (shape != 0 && (allInside ? (total > 0 && in == total) : in > 0) &&
            Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
            IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
            result = id;
        }
    }
    if (shape == 0 && result > 0 && !hover) Pick_DrawMarker(ds, mark[0], mark[1]);
    return result;
}

namespace {

// The projected defining points of a boundary's curves, walked in order until an empty entry or
// the curve that closes the boundary; false when a point cannot be projected.
bool BoundaryPoints(const ViewDrawState* ds, const BoundaryRecord& b, bool regionSlots,
                    std::vector<std::array<double, 3>>* pts, std::vector<int32_t>* curves)
{
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && b.curve[i] > 0; i++) {
        // The curve is noted before it is read, so on a false return both lists may be partly
        // filled. Region picks use the points gathered so far for the any-point rule.
        curves->push_back(b.curve[i]);
        CurveRecord c;
        BsplineRecord bs{};
        if (!Curve_ReadById(b.curve[i], &c, &bs)) return false;
        auto add = [&](int32_t pointId) {
            std::array<double, 3> p{};
            if (!ProjectSurfacePoint(ds, pointId, p.data())) return false;
            pts->push_back(p);
            return true;
        };
        if (c.kind == CURVE_BSPLINE) {
            for (int32_t k = 0; k < bs.count && k < BSPLINE_MAX_POINTS; k++)
                if (bs.point[k] > 0 && !add(bs.point[k])) return false;
        } else if (regionSlots) {
            const int32_t last = Curve_LastPointSlot(c.kind);
            for (int32_t k = 0; k <= last && k < CURVE_POINT_SLOTS; k++)
                if (c.point[k] > 0 && !add(c.point[k])) return false;
        } else {
            // Here slot 0 of arcs and circles is left out, and the walk stops at the first empty
            // slot. The region branch above does include slot 0, and passes over empty slots up to
            // the last one of the kind.
            const int32_t first = c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE ? 1 : 0;
            for (int32_t k = first; k < CURVE_POINT_SLOTS && c.point[k] > 0; k++)
                if (!add(c.point[k])) return false;
        }
        if (b.curveFlags[i] & BND_LOOP_LAST) break;
    }
    return !pts->empty();
}

void MarkBoundaryCurves(const ViewDrawState* ds, const std::vector<int32_t>& curves)
{
    // A curve whose middle cannot be found simply gets no marker; the others are still drawn.
    for (int32_t c : curves) {
        double m[3];
        if (Pick_CurveScreenMiddle(ds, c, m)) Pick_DrawMarker(ds, m[0], m[1]);
    }
}

}  // namespace

bool Pick_BoundaryUnderCursor(const ViewDrawState* ds, int32_t boundaryId, double x, double y, double* key)
{
    BoundaryRecord b;
    if (!ReadSetRecord(DBT_BOUNDARY, SET_MAIN, boundaryId, &b)) return false;
    // The loop samples go through a scratch set numbered above PICK_SET_RESULT, which is deleted
    // at the end even when sampling fails or the cursor lies outside.
    const int32_t free = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_NEXT, PICK_SET_RESULT);
    const int32_t set = Id_IsNone(free) ? PICK_SET_RESULT + 1 : free;
    bool under = false;
    if (Surf_SampleBoundaryLoops(&b, set, true)) {
        // the loops projected into the view plane, each closed by its repeat sample
        std::vector<std::array<double, 3>> pts;
        std::vector<int32_t> loopEnds;
        for (int32_t e : Db_Ids(DBT_POINT_LIST, set)) {
            BoundarySample smp;
            if (!ReadSetRecord(DBT_POINT_LIST, set, e, &smp)) continue;
            const double m[3] = {smp.x, smp.y, smp.z};
            std::array<double, 3> p{};
            Project(ds, m, p.data());
            pts.push_back(p);
            // A marker of -1 closes a loop. The size after adding the sample is stored, so each
            // entry of loopEnds is one past the loop's last point.
            if (smp.marker == -1) loopEnds.push_back(static_cast<int32_t>(pts.size()));
        }
        // If the last sample carries no closing marker, the end of the list closes that loop, so
        // its edges are counted too.
        if (loopEnds.empty() || loopEnds.back() != static_cast<int32_t>(pts.size()))
            loopEnds.push_back(static_cast<int32_t>(pts.size()));
        int32_t crossings = 0, start = 0;
        for (int32_t end : loopEnds) {
            for (int32_t i = start; i + 1 < end; i++) {
                const auto& a = pts[static_cast<size_t>(i)];
                const auto& c = pts[static_cast<size_t>(i + 1)];
                // An edge counts only when its ends lie on different sides of the cursor's height,
                // with an end exactly at y taken as below. A vertex on that height is thus not
                // counted twice, and level edges drop out, so the divisor on the next line is not
                // zero.
                if ((a[1] > y) == (c[1] > y)) continue;
                // Gives the x where the edge meets the cursor's height. From (0,0) to (4,8) with y
                // = 2 that is 0 + 2 * 4 / 8 = 1, so a cursor at x = 0 counts the crossing and one
                // at x = 3 does not.
                const double xe = a[0] + (y - a[1]) * (c[0] - a[0]) / (c[1] - a[1]);
                if (x < xe) crossings++;
            }
            // The next loop starts after this one's last point, so no edge is ever formed between
            // two loops.
            start = end;
        }
        // An odd number of crossings over all loops means inside. Within a hole, the ray crosses
        // the hole's edge once and the outer edge once; the total of 2 is even, so the hole is not
        // hit.
        if ((crossings & 1) != 0 && pts.size() >= 3) {
            // The plane is taken from samples a third of the list apart, indices 0, 4 and 8 of 12.
            // Neighbouring samples often lie on one straight edge and would not define a plane.
            const double q[3][3] = {
                {pts[0][0], pts[0][1], pts[0][2]},
                {pts[pts.size() / 3][0], pts[pts.size() / 3][1], pts[pts.size() / 3][2]},
                {pts[2 * pts.size() / 3][0], pts[2 * pts.size() / 3][1], pts[2 * pts.size() / 3][2]}};
            *key = -Pick_PlaneDepthAtCursor(q, x, y);
            under = true;
        }
    }
    Db_DeleteSet(DBT_POINT_LIST, set);
    return under;
}

bool Pick_BoundaryDistance(const ViewDrawState* ds, int32_t boundaryId, double x, double y, double* distance)
{
    BoundaryRecord b;
    if (!ReadSetRecord(DBT_BOUNDARY, SET_MAIN, boundaryId, &b)) return false;
    std::vector<std::array<double, 3>> pts;
    std::vector<int32_t> curves;
    // A true result guarantees at least one point, so the divisions below have a nonzero count. A
    // point shared by two curves is added for each: a square of four lines gives 8 points, and the
    // mean is still its centre.
    if (!BoundaryPoints(ds, b, false, &pts, &curves)) return false;
    double mean[2] = {0, 0};
    for (const auto& p : pts) {
        mean[0] += p[0];
        mean[1] += p[1];
    }
    mean[0] /= pts.size();
    mean[1] /= pts.size();
    *distance = std::hypot(mean[0] - x, mean[1] - y);
    return true;
}

int32_t Pick_Boundary(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover)
{
    (void)groupLimit;  // boundaries belong to no group category
    const bool candidates = Pick_Mode() != PICK_NORMAL && shape == 0;
    if (candidates) Pick_ClearCandidates();
    const SelectionState& sel = Sel_State();
    const bool allInside = Pick_AllInside();
    double best = PICK_FAR;
    int32_t result = -1;
    std::vector<int32_t> resultCurves;
    int32_t walked = 0;
    for (int32_t id : Db_Ids(DBT_BOUNDARY)) {
        // A hover pick that is told to stop returns -1 at once, since boundaries not yet visited
        // might be nearer.
        if (hover && ++walked % 100 == 0 && Pick_ShouldAbort(ds)) return -1;
        BoundaryRecord b;
        if (!ReadSetRecord(DBT_BOUNDARY, SET_MAIN, id, &b)) continue;
        std::vector<std::array<double, 3>> pts;
        std::vector<int32_t> curves;
        if (shape != 0) {
            const bool all = BoundaryPoints(ds, b, true, &pts, &curves);
            int32_t in = 0;
            for (const auto& p : pts)
                if (Pick_InsideShape(shape, p[0], p[1])) in++;
            // No check for an empty list is needed, because BoundaryPoints already returns false
            // when it gathered no point.
            const bool take = allInside ? (all && in == static_cast<int32_t>(pts.size())) : in > 0;
            if (take && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                result = id;
                if (!hover) MarkBoundaryCurves(ds, curves);
            }
            continue;
        }
        if (candidates) {
            double key = 0;
            // The cursor must lie inside the projected loops to make a candidate; nearness to the
            // mean point plays no part in this mode.
            if (Pick_BoundaryUnderCursor(ds, id, x, y, &key) &&
                Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0))
                Pick_AddCandidate(PickCandidate{static_cast<float>(key), id, id, DBT_BOUNDARY});
            continue;
        }
        double d = 0;
        if (!Pick_BoundaryDistance(ds, id, x, y, &d)) continue;
        if (d < best && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
            best = d;
            result = id;
            BoundaryPoints(ds, b, false, &pts, &resultCurves);
        }
    }
    if (candidates) {
        result = Pick_CandidateCount() > 0 ? Pick_ChooseCandidate(DBT_BOUNDARY, nullptr, hover) : -1;
        // Candidates carry only IDs, so the chosen boundary is read again and its curves are
        // collected for the markers.
        BoundaryRecord b;
        std::vector<std::array<double, 3>> pts;
        if (result > 0 && ReadSetRecord(DBT_BOUNDARY, SET_MAIN, result, &b))
            BoundaryPoints(ds, b, false, &pts, &resultCurves);
    }
    if (shape == 0 && result > 0 && !hover) MarkBoundaryCurves(ds, resultCurves);
    return result;
}
