// Refine, Remesh and Unrefine: the selection's free edges chained into closed loops (the loop
// with the extremes first), boundary points with nodes inserted or dropped, the patch's plane,
// the boundary mesher through the existing boundary nodes, and the old mesh deleted last.
#include "mesh/mesh_refine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_boundary_surface.h"
#include "platform/win/win.h"
#include "entities/elements/elem_free_tables.h"

namespace {

constexpr int32_t DBT_FREE_EDGE_TABLE = DBT_FREE_EDGE;
constexpr int32_t MSG_REFINE_NOT_CLOSED = 26603, MSG_NOT_FLAT = 26602;
// The patch counts as flat when no boundary node lies farther from the fitted plane than this
// fraction of the patch's extent.
constexpr double FLAT_TOLERANCE = 1e-4;

// An edge directed from node p to node q; loop counts the closed loops from 0 in the order in
// which ChainEdges finds them.
struct Edge {
    int32_t p, q, loop;
};

bool RefineNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    if (!Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Free edges in chain order, each running on from where the last arrived, in closed loops.
bool ChainEdges(int32_t set, std::vector<Edge>* chain)
{
    // Edges not yet placed in a loop. Each step of the chain searches this list from the front, so
    // the work grows with the square of the edge count.
    std::vector<Edge> left;
    for (int32_t id = Db_NextId(0, DBT_FREE_EDGE_TABLE, DB_SEEK_AT_OR_AFTER, set, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_FREE_EDGE_TABLE, DB_SEEK_AT_OR_AFTER, set, id + 1, 1)) {
        FreeEdgeRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r, set)) return false;
        Edge e{r.node[0], r.node[1], 0};
        // Orient by the owning element's node order.
        ElementRecord el;
        key = r.element;
        if (Db_Read(key, &el))
            for (int32_t k = 0; k < 20; k++) {
                if (el.node[k] == e.p) break;
                if (el.node[k] == e.q) {
                    std::swap(e.p, e.q);
                    break;
                }
            }
        left.push_back(e);
    }
    if (left.empty()) return false;
    int32_t loop = 0;
    while (!left.empty()) {
        // The first edge keeps the direction found above and so sets the walking sense of its
        // loop; later edges are turned to run on from it. Edges 1-2, 3-2, 3-1 become 1-2, 2-3,
        // 3-1, and the loop closes on arriving back at node 1.
        Edge first = left.front();
        left.erase(left.begin());
        first.loop = loop;
        chain->push_back(first);
        int32_t current = first.q;
        while (current != first.p) {
            auto it =
                std::find_if(left.begin(), left.end(), [&](const Edge& e) { return e.p == current || e.q == current; });
            // An open end fails the whole selection. Where loops touch at a node, the first
            // matching edge in the list is taken.
            if (it == left.end()) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REFINE_NOT_CLOSED);
                return false;
            }
            // Copied before the erase, which invalidates the iterator.
            Edge e = *it;
            left.erase(it);
            if (e.q == current) std::swap(e.p, e.q);
            e.loop = loop;
            chain->push_back(e);
            current = e.q;
        }
        loop++;
    }
    return true;
}

// The loop holding the maximum on the longest axis goes first; it must hold every extreme.
bool OrderLoops(std::vector<Edge>* chain)
{
    double lo[3] = {9.99e30, 9.99e30, 9.99e30}, hi[3] = {-9.99e30, -9.99e30, -9.99e30};
    int32_t loLoop[3] = {0, 0, 0}, hiLoop[3] = {0, 0, 0};
    // Looking at p alone is enough: in a closed loop each edge's q is the p of the edge that
    // follows it, or of the first edge.
    for (const Edge& e : *chain) {
        double p[3];
        if (!RefineNodePos(e.p, p)) continue;
        for (int32_t k = 0; k < 3; k++) {
            // The comparison is strict, so when loops tie for an extreme the one that comes first
            // in the chain holds it.
            if (p[k] < lo[k]) {
                lo[k] = p[k];
                loLoop[k] = e.loop;
            }
            if (p[k] > hi[k]) {
                hi[k] = p[k];
                hiLoop[k] = e.loop;
            }
        }
    }
    int32_t axis = 0;
    for (int32_t k = 1; k < 3; k++)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    const int32_t outer = hiLoop[axis];
    // An axis with no real extent is left out: on a patch lying flat across it the loops tie
    // there, and rounding alone would decide which one holds the extreme.
    for (int32_t k = 0; k < 3; k++)
        if (hi[k] - lo[k] > 1e-8 && (hiLoop[k] != outer || loLoop[k] != outer)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REFINE_NOT_CLOSED);
            return false;
        }
    // The stable partition keeps the walking order inside each loop. Loop numbers are not renewed,
    // so the first loop may now carry number 2, for example; WritePoints looks only for a change
    // of number.
    std::stable_partition(chain->begin(), chain->end(), [&](const Edge& e) { return e.loop == outer; });
    return true;
}

// x and y are unit axes in the plane, n is its unit normal, and offset is the plane's distance
// from the origin along n.
struct Plane {
    double x[3], y[3], n[3], offset;
};

// Writes the points of one loop after another: loopSet is the set of the current loop and counter
// the next point's ID in it, both from 1. The plane is held by reference and must outlive the
// writer.
struct PointWriter {
    const Plane& plane;
    int32_t loopSet = 1, counter = 1;
    bool Add(int32_t node)
    {
        double p[3];
        if (!RefineNodePos(node, p)) return false;
        BoundaryPointRecord b{};
        // The dot products with the two axes project the node into the plane. Its height is
        // dropped here and comes back as the plane's common offset in the boundary record.
        b.x = p[0] * plane.x[0] + p[1] * plane.x[1] + p[2] * plane.x[2];
        b.y = p[0] * plane.y[0] + p[1] * plane.y[1] + p[2] * plane.y[2];
        b.nodeId = node;
        b.boundary = 1;
        return BMesh_WritePoint(loopSet, counter++, &b) && IdList_Add(DBT_ID_BITS, REFINE_BOUNDARY_NODES, node);
    }
};

// A new node on the way from p to q (a copy of p's record), kept in the new-node list.
bool InsertNode(int32_t p, int32_t q, int32_t k, int32_t ratio, int32_t* id)
{
    NodeRecord a, b;
    if (!Db_Read(p, &a) || !Db_Read(q, &b)) return false;
    NodeRecord n = a;
    // The copy is a new node that nothing refers to yet, so the counts taken over from p must not
    // stay.
    std::memset(n.refCount, 0, sizeof n.refCount);
    // The caller runs k from 1 to ratio - 1, so ratio 3 gives nodes at 1/3 and 2/3 of the way and
    // the ends are never doubled.
    const double t = static_cast<double>(k) / ratio;
    n.x = a.x + t * (b.x - a.x);
    n.y = a.y + t * (b.y - a.y);
    n.z = a.z + t * (b.z - a.z);
    ModelHeader* h = Db_Header();
    *id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                    h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1, 1);
    if (!Id_IsValid(*id) || !Ent_StoreNode(*id, &n, false)) return false;
    h->nextFreeId[DBT_NODE] = *id + 1;
    return IdList_Add(DBT_ID_BITS, REFINE_NEW_NODES, *id);
}

bool WritePoints(const RefineOptions& o, const std::vector<Edge>& chain, const Plane& plane, int32_t* loops)
{
    PointWriter w{plane};
    int32_t lastLoop = -1, count = 0, previous = 0;
    // Each edge writes its start node, and its end node is written by the edge that follows.
    // Refining adds the nodes between right after the start node, which keeps the points in
    // walking order.
    for (const Edge& e : chain) {
        if (e.loop != lastLoop) {
            if (lastLoop != -1) {
                w.loopSet++;
                w.counter = 1;
            }
            lastLoop = e.loop;
            count = 0;
            previous = 0;
        }
        NodeRecord pn;
        // A skipped node leaves count and previous as they were, and no nodes are inserted on the
        // edge that starts at it.
        if (IdList_Contains(DBT_ID_BITS, REFINE_EXCLUDED, e.p) || !Db_Read(e.p, &pn)) continue;
        if (o.mode == REFINE_UNREFINE) {
            count++;
            bool add = true;
            // With ratio 2 and the nodes of a straight run chosen, the first is kept, the second
            // dropped, the third kept and the fourth dropped. A node that is not chosen is kept
            // without resetting count, so the next chosen one is tested at once. A corner is kept
            // but still restarts the count.
            if (count >= o.ratio && IdList_Contains(DBT_ID_BITS, REFINE_CHOSEN_NODES, e.p)) {
                count = 0;
                add = Refine_IsCorner(o.breakAngle, previous, e.p, e.q);
            }
            if (add && !w.Add(e.p)) return false;
            // Set for dropped nodes too, so the corner test measures the bend of the old boundary
            // and not that of the thinned one.
            previous = e.p;
            continue;
        }
        if (!w.Add(e.p)) return false;
        if (o.mode == REFINE_REFINE && IdList_Contains(DBT_ID_BITS, REFINE_CHOSEN_NODES, e.p) &&
            IdList_Contains(DBT_ID_BITS, REFINE_CHOSEN_NODES, e.q))
            for (int32_t k = 1; k < o.ratio; k++) {
                int32_t id = 0;
                if (!InsertNode(e.p, e.q, k, o.ratio, &id) || !w.Add(id)) return false;
            }
    }
    *loops = w.loopSet;
    return true;
}

bool FindPlane(const std::vector<Edge>& chain, Plane* plane)
{
    Db_DeleteSet(DBT_ID_BITS, REFINE_EDGE_NODES);
    for (const Edge& e : chain) {
        IdList_Add(DBT_ID_BITS, REFINE_EDGE_NODES, e.p);
        IdList_Add(DBT_ID_BITS, REFINE_EDGE_NODES, e.q);
    }
    double n[3];
    const bool ok = Mesh_FindBoundarySurface(0, DBT_NODE, REFINE_EDGE_NODES, &n[0], &n[1], &n[2]);
    Db_DeleteSet(DBT_ID_BITS, REFINE_EDGE_NODES);
    if (!ok) return false;
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    double x0[3] = {1, 0, 0};
    // The seed axis must not be nearly parallel to the normal, or the cross product below would
    // almost vanish. For normal (0, 0, 1) the seed (1, 0, 0) gives y = (0, 1, 0) and x = (1, 0,
    // 0); x, y and n form a right-handed set.
    if (std::fabs(n[0]) > 0.9) {
        x0[0] = 0;
        x0[1] = 1;
    }
    double y[3] = {n[1] * x0[2] - n[2] * x0[1], n[2] * x0[0] - n[0] * x0[2], n[0] * x0[1] - n[1] * x0[0]};
    double x[3] = {y[1] * n[2] - y[2] * n[1], y[2] * n[0] - y[0] * n[2], y[0] * n[1] - y[1] * n[0]};
    Vec_Normalize(&x[0], &x[1], &x[2], true);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
    for (int32_t k = 0; k < 3; k++) {
        plane->x[k] = x[k];
        plane->y[k] = y[k];
        plane->n[k] = n[k];
    }
    // The offset of the plane is the mean height of the boundary; a patch that is not flat is
    // meshed flat all the same, after a warning.
    double sum = 0, lo = 1e300, hi = -1e300, extent = 0;
    double bmin[3] = {1e300, 1e300, 1e300}, bmax[3] = {-1e300, -1e300, -1e300};
    int32_t count = 0;
    for (const Edge& e : chain) {
        double p[3];
        if (!RefineNodePos(e.p, p)) continue;
        const double h = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
        sum += h;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
        for (int32_t k = 0; k < 3; k++) {
            bmin[k] = std::min(bmin[k], p[k]);
            bmax[k] = std::max(bmax[k], p[k]);
        }
        count++;
    }
    for (int32_t k = 0; k < 3; k++) extent = std::max(extent, bmax[k] - bmin[k]);
    plane->offset = count > 0 ? sum / count : 0.0;
    // The spread between the highest and lowest node is compared: on a patch with an extent of 10
    // the warning comes above 0.001.
    if (count > 0 && hi - lo > FLAT_TOLERANCE * extent) Msg_Print(MSGF_WARNING, MSG_NOT_FLAT, hi - lo);
    return true;
}

// Deletes the members of a bit-set list of the given entity type, without asking.
void DeleteList(int32_t type, int32_t list)
{
    // An empty list is left alone, without a call to the delete command.
    if (Id_IsValid(IdList_Next(DBT_ID_BITS, list, -1))) Del_DeleteSelected(type, DBT_ID_BITS, list, 0, false, false);
}

// Drops the lists and tables but not the nodes named in them, so nodes that must go have to be
// deleted before this call.
void ClearScratch(int32_t setA)
{
    BMesh_FreeLoops();
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(DBT_FREE_EDGE_TABLE, setA);
    for (int32_t list : {REFINE_BOUNDARY_NODES, REFINE_NEW_NODES, REFINE_EDGE_NODES}) Db_DeleteSet(DBT_ID_BITS, list);
}

// The first ID from the given one on that no stored view has; ID_MAX + 1 when they are all taken.
// Refine_Remesh uses it as the number of its free edge set, which it empties.
int32_t FreeViewId(int32_t from)
{
    int32_t id = from;
    while (id <= ID_MAX && Db_RecordExists(DBT_VIEW, SET_MAIN, id)) id++;
    return id;
}

}  // namespace

void Refine_DefaultOptions(RefineOptions* o, int32_t mode)
{
    *o = RefineOptions{};
    o->mode = mode;
    o->deleteOld = 1;
    o->useBoundarySelection = 1;
    o->ratio = 2;
    o->breakAngle = 45.0;
    o->excludedList = REFINE_EXCLUDED;
}

// Compares the turn between the arriving and the leaving direction with the limit: a straight run
// turns by 0, a square corner by 90. A position that cannot be read counts as a corner, so that in
// doubt the node is kept.
bool Refine_IsCorner(double breakAngle, int32_t previous, int32_t node, int32_t next)
{
    double a[3], b[3], c[3];
    if (!RefineNodePos(previous, a) || !RefineNodePos(node, b) || !RefineNodePos(next, c)) return true;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    return Vec_AngleBetween(u, v) > breakAngle;
}

bool Refine_Remesh(HWND window, const RefineOptions& o, BoundaryMeshOptions* mesher)
{
    const int32_t setA = FreeViewId(1);
    Db_DeleteSet(DBT_FREE_EDGE_TABLE, setA);
    for (int32_t list : {REFINE_BOUNDARY_NODES, REFINE_NEW_NODES, REFINE_EDGE_NODES}) Db_DeleteSet(DBT_ID_BITS, list);
    std::vector<Edge> chain;
    Plane plane{};
    int32_t loops = 0;
    bool ok = ElemFree_BuildEdges(REFINE_ELEMENTS, setA) > 0 && ChainEdges(setA, &chain);
    // ChainEdges fails on an empty chain, so back() has an edge to read. Its loop number is above
    // 0 when there are several loops; a single one needs no ordering.
    if (ok && chain.back().loop > 0) ok = OrderLoops(&chain);
    ok = ok && FindPlane(chain, &plane);
    BoundaryMeshOptions* const current = Mesh_CurrentBoundaryOptions();
    BoundaryMeshOptions local{};
    BoundaryMeshOptions* m = mesher != nullptr ? mesher : &local;
    if (ok && mesher == nullptr) ok = Mesh_BoundaryMeshDialog(window, m, 4, 0, true, false, nullptr);
    // The loop store follows the mesher's option block: write the points once it is current.
    if (ok) Mesh_SetCurrentBoundaryOptions(m);
    if (ok) ok = WritePoints(o, chain, plane, &loops);
    if (ok) {
        // The offset is taken from the fitted plane through the boundary's mean height.
        BoundaryRecord rec{};
        rec.mappingKind = BND_MAP_PLANAR;
        for (int32_t k = 0; k < 3; k++) {
            rec.planeX[k] = plane.x[k];
            rec.planeY[k] = plane.y[k];
            rec.planeNormal[k] = plane.n[k];
        }
        rec.planeOffset = plane.offset;
        // Cleared before the run, so that a number above 0 afterwards names a list of this run and
        // the clean-up below cannot reach an earlier one.
        m->nodeListSet = m->elementListSet = 0;
        ok = Mesh_MeshBoundaries(window, &rec, 1, loops, REFINE_BOUNDARY_NODES, m, true);
        if (!ok) {
            // Nothing of a failed run may stay on top of the old mesh.
            if (m->elementListSet > 0) DeleteList(DBT_ELEMENT, m->elementListSet);
            // The nodes go after the elements that use them.
            if (m->nodeListSet > 0) DeleteList(DBT_NODE, m->nodeListSet);
        }
    }
    if (ok && o.deleteOld) {
        // From here the list holds the nodes of the old elements instead of the user's choice.
        // They are gathered first because the element records are gone after the deletion.
        Db_DeleteSet(DBT_ID_BITS, REFINE_CHOSEN_NODES);
        for (int32_t id = IdList_Next(DBT_ID_BITS, REFINE_ELEMENTS, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, REFINE_ELEMENTS, id)) {
            ElementRecord e;
            int32_t key = id;
            if (!Db_Read(key, &e)) continue;
            for (int32_t k = 0; k < 20; k++)
                if (e.node[k] > 0) IdList_Add(DBT_ID_BITS, REFINE_CHOSEN_NODES, e.node[k]);
        }
        Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, REFINE_ELEMENTS, 0, false, true);
        Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, REFINE_CHOSEN_NODES, 0, false, true);
    }
    // Nodes inserted on the boundary are removed on any failure, and before ClearScratch, which
    // empties the list that names them.
    if (!ok) DeleteList(DBT_NODE, REFINE_NEW_NODES);
    // The loops are freed while the mesher's block is still current, since the loop store belongs
    // to that block; the caller's block is put back afterwards.
    ClearScratch(setA);
    Mesh_SetCurrentBoundaryOptions(current);  // the local block goes out of scope
    return ok;
}
