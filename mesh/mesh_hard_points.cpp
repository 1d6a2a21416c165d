// Hard-point insertion in model space: projection onto the surface, location by the edge-side
// test, the move test on the smallest corner angles, and splits at a new node inside an element or
// on the edge it lies next to.
#include "mesh/mesh_hard_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_driver.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_tri_cleanup.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// A node move is refused when the smallest corner drops below MIN_ANGLE or below ANGLE_SHARE of
// its former value: 60 going to 11 fails because 11 < 12, while 40 going to 11 passes both tests.
// FAR only starts the nearest-node search.
constexpr int32_t MSG_NOT_ALL = 11122;
constexpr double FAR = 9.99e30, TINY = 1e-8, EDGE_ANGLE = 5.0, MIN_ANGLE = 10.0, ANGLE_SHARE = 0.2;
constexpr double HARD_POINT_DEG_TO_RAD = 0.017453292519943295;

// Node 0 stands for an empty slot and fails like an unreadable node; p is then left as it was, so
// callers must test the result before using it.
bool Pos(int32_t node, double p[3])
{
    NodeRecord n;
    int32_t key = node;
    if (node == 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Zero means the element takes no part here, and callers skip it. That covers each topology but
// the two linear ones, and also a four-corner element whose fourth slot is empty.
int32_t HardPointCorners(const ElementRecord& e)
{
    if (e.topology == TOPO_QUAD4 && e.node[3] != 0) return 4;
    if (e.topology == TOPO_TRIA3) return 3;
    return 0;
}

// The IDs are copied out first, so a caller may delete elements or add new ones to the same list
// without disturbing its own walk.
std::vector<int32_t> ListIds(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

void HardPointSub(const double a[3], const double b[3], double out[3])
{
    for (int32_t d = 0; d < 3; d++) out[d] = a[d] - b[d];
}

void HardPointCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double HardPointDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double HardPointDist(const double a[3], const double b[3])
{
    double d[3];
    HardPointSub(a, b, d);
    return std::sqrt(HardPointDot(d, d));
}

// The point lies in the polygon of corners (or on its boundary): every edge sees it on the same side.
bool PointInElement(const double p[3], const double c[][3], int32_t n)
{
    // The box test is cheap and also settles points on the line of an edge. An axis along which
    // the corners hardly differ is skipped: for a quad lying in z = 0, a point at z = 0.01 is not
    // turned away for its height.
    for (int32_t axis = 0; axis < 3; axis++) {
        double lo = c[0][axis], hi = c[0][axis];
        for (int32_t k = 1; k < n; k++) {
            lo = std::min(lo, c[k][axis]);
            hi = std::max(hi, c[k][axis]);
        }
        if (hi - lo > TINY && (p[axis] < lo - TINY || p[axis] > hi + TINY)) return false;
    }
    // At a corner the cross products of both adjoining edges vanish, so a point that coincides
    // with one is accepted before the side test.
    for (int32_t k = 0; k < n; k++)
        if (HardPointDist(p, c[k]) < TINY) return true;
    double first[3] = {0, 0, 0};
    bool have = false;
    for (int32_t k = 0; k < n; k++) {
        double e[3], q[3], x[3];
        HardPointSub(c[(k + 1) % n], c[k], e);
        HardPointSub(p, c[k], q);
        HardPointCross(e, q, x);
        if (std::sqrt(HardPointDot(x, x)) < 1e-15) continue;  // on the edge's line: the box test decided
        // The first usable cross product is the reference, so either winding works. For corners
        // (0,0), (1,0), (0,1) and the point (0.9,0.9), the box test passes, the first edge gives
        // +0.9 and the second -0.8, so the point is outside.
        if (!have) {
            std::copy(x, x + 3, first);
            have = true;
        } else if (HardPointDot(first, x) < 0) {
            return false;
        }
    }
    return true;
}

double Angle(const double at[3], const double a[3], const double b[3])
{
    double u[3], v[3];
    HardPointSub(a, at, u);
    HardPointSub(b, at, v);
    return Vec_AngleBetween(u, v);
}

// Smallest corner angle of an element with node moved to p (node 0: as it is).
double SmallestAngle(const ElementRecord& e, int32_t node, const double p[3])
{
    // Callers must have ruled out a corner count of 0, which would leave the start value 360 as
    // the answer. A negative result means that a corner could not be read.
    const int32_t n = HardPointCorners(e);
    double c[4][3];
    for (int32_t k = 0; k < n; k++) {
        if (e.node[k] == node) std::copy(p, p + 3, c[k]);
        else if (!Pos(e.node[k], c[k])) return -1;
    }
    double smallest = 360;
    // Each corner is measured between its previous and next neighbour; adding n before the modulo
    // keeps the index of corner 0's predecessor from going negative (for a quad it is 3).
    for (int32_t k = 0; k < n; k++) smallest = std::min(smallest, Angle(c[k], c[(k + n - 1) % n], c[(k + 1) % n]));
    return smallest;
}

// Tries the move on paper: each listed element that uses the node is measured as it is and with
// the node at p, and nothing is stored. Elements outside the list are not looked at, so the list
// must hold all the neighbours that matter.
bool CanMoveNode(int32_t elementList, int32_t node, const double p[3])
{
    double here[3];
    if (!Pos(node, here)) return false;
    for (int32_t id : ListIds(elementList)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e) || HardPointCorners(e) == 0) continue;
        if (std::find(e.node, e.node + HardPointCorners(e), node) == e.node + HardPointCorners(e)) continue;
        const double before = SmallestAngle(e, 0, here), after = SmallestAngle(e, node, p);
        if (before < 0 || after < 0) continue;
        if (after < ANGLE_SHARE * before || after < MIN_ANGLE) return false;
    }
    return true;
}

// Stores a node at p, links it to the surface and enters it in the fixed set, so that a later hard
// point cannot drag it away from its place. When no ID is free or the store fails, neither the
// link nor the set is touched.
bool NewNode(int32_t surfaceId, const double p[3], int32_t fixed, int32_t* id)
{
    *id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(*id)) return false;
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    if (!Ent_StoreNode(*id, &n, false)) return false;
    IdList_AddGeomLink(DBT_SURFACE, surfaceId, *id);
    IdList_Add(DBT_ID_BITS, fixed, *id);
    return true;
}

// Replaces the element by a fan of triangles around the node, one for each edge. A quad 1,2,3,4
// with node 9 becomes 1-2-9, 2-3-9, 3-4-9 and 4-1-9, which keeps the winding of the original.
bool SplitAtPoint(int32_t id, int32_t node, int32_t elementList)
{
    ElementRecord e;
    if (!Mesh_ReadElement(id, &e)) return false;
    const int32_t n = HardPointCorners(e);
    if (n == 0) return false;
    // The copy outlives the deletion and hands the element's other attributes on to the triangles.
    const ElementRecord base = e;
    Del_DeleteSelected(DBT_ELEMENT, 0, 0, id, false, false);
    // The list has to follow the mesh, since the next hard point is searched for among its
    // members.
    IdList_Remove(DBT_ID_BITS, elementList, id);
    for (int32_t k = 0; k < n; k++) {
        ElementRecord t = base;
        // A copied record would carry over the old element's reference counts and its fourth node;
        // both are cleared before the three corners are set.
        t.refCount[0] = t.refCount[1] = 0;
        std::fill(t.node, t.node + ELEM_NODE_SLOTS, 0);
        t.node[0] = base.node[k];
        t.node[1] = base.node[(k + 1) % n];
        t.node[2] = node;
        t.topology = TOPO_TRIA3;
        const int32_t nid = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (!Id_IsValid(nid) || !Elem_Store(nid, &t, false, false)) return false;
        IdList_Add(DBT_ID_BITS, elementList, nid);
    }
    return true;
}

// A new node at p inside element id: on the edge it nearly lies on when an element across that
// edge shares it (both split on the edge), else inside (into three or four triangles).
bool InsertInElement(int32_t surfaceId, int32_t id, const double p[3], int32_t elementList, int32_t fixed)
{
    ElementRecord e;
    if (!Mesh_ReadElement(id, &e)) return false;
    const int32_t n = HardPointCorners(e);
    if (n == 0) return false;
    double c[4][3];
    for (int32_t k = 0; k < n; k++)
        if (!Pos(e.node[k], c[k])) return false;
    for (int32_t slot = 0; slot < n; slot++) {
        const int32_t a = slot, b = (slot + 1) % n;
        // The triangle of the edge and p is a sliver when p is close to the edge. With the edge
        // from (0,0) to (10,0), p = (5,0.2) gives about 2.3 degrees at the ends and counts as on
        // the edge; p = (5,1) gives about 11.3 and does not.
        const double smallest = std::min({Angle(c[a], c[b], p), Angle(c[b], c[a], p), Angle(p, c[a], c[b])});
        if (smallest >= EDGE_ANGLE) continue;
        for (int32_t other : ListIds(elementList)) {
            ElementRecord o;
            if (other == id || !Mesh_ReadElement(other, &o) || HardPointCorners(o) == 0) continue;
            const int32_t m = HardPointCorners(o);
            int32_t oslot = -1;
            for (int32_t s = 0; s < m; s++) {
                // The neighbour may run along the shared edge in either direction, so both orders
                // are compared.
                const int32_t x = o.node[s], y = o.node[(s + 1) % m];
                if ((x == e.node[a] && y == e.node[b]) || (x == e.node[b] && y == e.node[a])) oslot = s;
            }
            // With no neighbour on this edge, the search goes on to the next slot and may end in
            // the split inside the element.
            if (oslot < 0) continue;
            int32_t node = 0;
            // The node must exist before either split, and both elements get the same one;
            // splitting just one side would leave the node hanging on the other's edge.
            return NewNode(surfaceId, p, fixed, &node) && Mesh_SplitElementEdge(id, slot, node, elementList) &&
                   Mesh_SplitElementEdge(other, oslot, node, elementList);
        }
    }
    int32_t node = 0;
    return NewNode(surfaceId, p, fixed, &node) && SplitAtPoint(id, node, elementList);
}

// Adapts the mesher's hook signature: there is no parent window, and a boundary node list that is
// not positive becomes 0, which selects the free-edge rule for the fixed nodes.
bool HookEntry(const BoundaryRecord*, int32_t surface, int32_t elementList, int32_t boundaryNodes, int32_t,
               double quadTolerance, const BoundaryMeshOptions*, const SurfaceRecord*, int32_t, int32_t elementShape)
{
    if (surface == 0) return false;
    return Mesh_InsertHardPoints(0, surface, elementList, boundaryNodes > 0 ? boundaryNodes : 0, quadTolerance,
                                 elementShape);
}

}  // namespace

bool Mesh_InsertHardPoints(HWND parent, int32_t surfaceId, int32_t elementList, int32_t fixedNodes,
                           double quadSplitDegrees, int32_t elementShape)
{
    (void)parent;
    HardPointsRecord points;
    int32_t key = surfaceId;
    // The hard points are stored under the surface's own ID. An empty first slot ends the work
    // before a scratch set is taken.
    if (!Db_Read(key, &points) || points.point[0] == 0) return false;
    SurfaceRecord surface;
    key = surfaceId;
    if (!Db_Read(key, &surface)) return false;
    // The fixed nodes: a copy of the caller's list, or the nodes on the elements' free edges.
    const int32_t fixed = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 2);
    if (!Id_IsValid(fixed)) return false;
    // A copy is needed because moved and new nodes are added to the set below, and the caller's
    // list must not grow with them.
    if (fixedNodes != 0) {
        IdList_Assign(DBT_ID_BITS, fixedNodes, fixed);
    } else {
        std::map<std::pair<int32_t, int32_t>, int32_t> edges;
        for (int32_t id : ListIds(elementList)) {
            ElementRecord e;
            if (!Mesh_ReadElement(id, &e)) continue;
            const int32_t n = HardPointCorners(e);
            for (int32_t k = 0; k < n; k++) {
                const int32_t a = e.node[k], b = e.node[(k + 1) % n];
                // The smaller node goes first, so 7-3 and 3-7 count as one edge. A count of 1 at
                // the end marks an edge with an element on one side only.
                edges[{std::min(a, b), std::max(a, b)}]++;
            }
        }
        for (const auto& [edge, uses] : edges)
            if (uses == 1) {
                IdList_Add(DBT_ID_BITS, fixed, edge.first);
                IdList_Add(DBT_ID_BITS, fixed, edge.second);
            }
    }
    // Projection onto the surface: a solid face through its engine (the face's parameters of the
    // point and the face's point there), any other surface but a boundary through its definition.
    const SolidEngine* engine = nullptr;
    if (surface.kind == SURF_SOLID_FACE) {
        Kernel_Select(surface.engineIndex);
        engine = Kernel_Current();
        // Both directions of the mapping are required, since a point goes to parameters and back.
        // From here on, each early return has to release the scratch set.
        if (engine == nullptr || engine->xyzToUV == nullptr || engine->uvToXYZ == nullptr) {
            Db_DeleteSet(DBT_ID_BITS, fixed);
            return false;
        }
    }
    // All points are projected before the first change to the mesh, so a bad point or a failed
    // projection leaves the elements as they were.
    std::vector<std::array<double, 3>> targets, targetParams;
    for (int32_t k = 0; k < 150 && points.point[k] != 0; k++) {
        PointRecord pr;
        int32_t pk = points.point[k];
        if (!Db_Read(pk, &pr)) {
            Db_DeleteSet(DBT_ID_BITS, fixed);
            return false;
        }
        std::array<double, 3> p{pr.x, pr.y, pr.z};
        if (engine != nullptr) {
            // The projection writes into p, so its input is a separate copy.
            const std::array<double, 3> at = p;
            double u = 0.0, v = 0.0;
            if (!engine->xyzToUV(surface.faceHandle, at.data(), &u, &v) ||
                !engine->uvToXYZ(surface.faceHandle, u, v, p.data())) {
                Db_DeleteSet(DBT_ID_BITS, fixed);
                return false;
            }
            // Filled for each point whenever an engine is in use, which keeps targetParams[t] in
            // step with targets[t].
            targetParams.push_back({u, v, 0.0});
        } else if (surface.kind != SURF_BOUNDARY) {
            const std::array<double, 3> at = p;
            if (!Surf_ProjectPoint(at.data(), 1e-8, surfaceId, &surface, p.data())) {
                Db_DeleteSet(DBT_ID_BITS, fixed);
                return false;
            }
        }
        targets.push_back(p);
    }
    bool ok = true, missed = false;
    for (size_t t = 0; t < targets.size(); t++) {
        const double* p = targets[t].data();
        // On a solid face the point is located among the elements in the face's parameters, where
        // the elements' chords do not cut the face's curvature off.
        const double* located = engine != nullptr ? targetParams[t].data() : p;
        int32_t holder = 0;
        // The list is read again for each point, because earlier points may have replaced
        // elements. On a shared edge the first holder in list order is taken.
        for (int32_t id : ListIds(elementList)) {
            ElementRecord e;
            if (!Mesh_ReadElement(id, &e) || HardPointCorners(e) == 0) continue;
            double c[4][3];
            bool readable = true;
            for (int32_t k = 0; k < HardPointCorners(e); k++) {
                readable = readable && Pos(e.node[k], c[k]);
                if (readable && engine != nullptr) {
                    const double at[3] = {c[k][0], c[k][1], c[k][2]};
                    readable = engine->xyzToUV(surface.faceHandle, at, &c[k][0], &c[k][1]);
                    // The corners are now (u, v, 0), matching the zero third value of the target's
                    // parameters, so the same inside test works in the plane.
                    c[k][2] = 0.0;
                }
            }
            if (readable && PointInElement(located, c, HardPointCorners(e))) {
                holder = id;
                break;
            }
        }
        // A point outside the mesh does not stop the others; it only causes the message at the
        // end.
        if (holder == 0) {
            missed = true;
            continue;
        }
        ElementRecord e;
        Mesh_ReadElement(holder, &e);
        int32_t candidate = 0;
        double best = FAR;
        for (int32_t k = 0; k < HardPointCorners(e); k++) {
            double c[3];
            // Fixed corners are passed over. The distance is taken in model space even when the
            // element was located in face parameters.
            if (IdList_Contains(DBT_ID_BITS, fixed, e.node[k]) || !Pos(e.node[k], c)) continue;
            if (HardPointDist(c, p) < best) {
                best = HardPointDist(c, p);
                candidate = e.node[k];
            }
        }
        if (candidate != 0 && CanMoveNode(elementList, candidate, p)) {
            NodeRecord n;
            int32_t nk = candidate;
            if (Db_Read(nk, &n)) {
                n.x = p[0];
                n.y = p[1];
                n.z = p[2];
                ok = Db_Write(nk, &n);
                // Once moved, the node is pinned, or a second hard point in a neighbouring element
                // could pull it off the first.
                IdList_Add(DBT_ID_BITS, fixed, candidate);
            }
        } else {
            ok = InsertInElement(surfaceId, holder, p, elementList, fixed);
        }
        if (!ok) break;
    }
    Db_DeleteSet(DBT_ID_BITS, fixed);
    if (!ok) return false;
    if (missed) {
        char name[21];
        Msg_Print(MSGF_ERROR, MSG_NOT_ALL, Entities_TypeName(DBT_SURFACE, name), static_cast<long>(surfaceId));
    }
    // Clean-up runs once, after all points are in, and still runs when some were missed. The split
    // angle arrives in degrees and is passed on in radians, so 30 becomes about 0.5236.
    if (elementShape == 4) Mesh_AbsorbFlatTriangles(elementList);
    Mesh_SplitBadQuads(quadSplitDegrees * HARD_POINT_DEG_TO_RAD, elementList);
    Mesh_SwapObtuseTriangles(0, elementList);
    return true;
}

void Mesh_InstallHardPoints() { Mesh_SetHardPointHook(HookEntry); }
