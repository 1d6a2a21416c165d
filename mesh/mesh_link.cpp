// Linked surface meshing of coincident surfaces: every master boundary node takes the nearest
// division point of the slave's curves, the interior nodes are copied and projected onto the
// slave (smoothed when a projection fails), and the elements are copied with their order reversed.
#include "mesh/mesh_link.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/lists/entity_store.h"
#include "entities/elements/elem_reverse.h"
#include "entities/elements/elem_store.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "core/shell.h"
#include "mesh/mesh_link_planar.h"
#include "mesh/mesh_link_smooth.h"
#include "mesh/mesh_link_solid.h"
#include "mesh/mesh_surface_driver.h"

namespace {

constexpr int32_t MSG_NO_MASTER = 11196;
constexpr int32_t MSG_LINK_CIRCULAR = 11215;
constexpr int32_t MSG_CANNOT_MATCH = 11254;
constexpr int32_t MSG_UNTAKEN = 11216;
constexpr int32_t MAX_CHAIN = 1000;
constexpr double NOWHERE = 9.99e30;

bool ReadLinkSurface(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, s);
}

double LinkDist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Distance from p to a curve: the nearest of 64 samples refined by a ternary search between its
// neighbours (the curve evaluator alone, so solid edges need no projection from their engine).
double DistanceToCurve(const CurveRecord& c, const BsplineRecord& b, const double p[3])
{
    constexpr int32_t N = 64;
    auto at = [&](double t) {
        double q[3];
        return Curve_EvalPoint(&c, &b, t, q) ? LinkDist(p, q) : NOWHERE;
    };
    int32_t best = 0;
    double bestDist = NOWHERE;
    for (int32_t k = 0; k <= N; k++) {
        const double d = at(static_cast<double>(k) / N);
        if (d < bestDist) {
            bestDist = d;
            best = k;
        }
    }
    double lo = std::max(0, best - 1) / static_cast<double>(N), hi = std::min(N, best + 1) / static_cast<double>(N);
    for (int i = 0; i < 60; i++) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2)) hi = m2;
        else lo = m1;
    }
    return std::min(bestDist, at(0.5 * (lo + hi)));
}

// A master surface must not lead back to the slave through its own links.
bool LinksAreAcyclic(int32_t slaveId, int32_t masterId)
{
    int32_t at = masterId;
    for (int32_t step = 0; step < MAX_CHAIN; step++) {
        if (at == slaveId) return false;
        SurfaceRecord s;
        if (!ReadLinkSurface(at, &s) || s.meshApproach != 6) return true;
        at = s.meshCorner[0];
    }
    return false;
}

// Scratch bit-set lists, removed on every exit.
struct Lists {
    int32_t sets[5] = {0, 0, 0, 0, 0};
    explicit Lists(int32_t after)
    {
        int32_t from = std::max(after, 2) + 1;
        for (int32_t& s : sets) {
            s = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, from);
            IdList_Reserve(DBT_ID_BITS, s);
            from = s + 1;
        }
    }
    ~Lists()
    {
        for (int32_t s : sets) Db_DeleteSet(DBT_ID_BITS, s);
    }
};

struct Division {
    int32_t kind;  // DBT_POINT or DBT_CURVE
    int32_t id;
    double xyz[3];
    bool taken;
};

double GroupTolerance(const std::vector<int32_t>& curves);

bool DivisionTable(const std::vector<int32_t>& curves, std::vector<Division>* table)
{
    const double tol = GroupTolerance(curves);
    for (int32_t id : curves) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) return false;
        int32_t n = 0, centre = 0, kind = 0, p0 = 0, p1 = 0;
        double bias = 1.0, *params = nullptr;
        if (!Curve_EndPoints(id, &p0, &p1)) p0 = p1 = 0;  // ends without points are linked to the curve
        if (!Curve_MeshDivisions(id, &c, &b, true, &n, &bias, &centre, &kind, &params) || n < 2) {
            Curve_FreeDivisions(&params);
            return false;
        }
        for (int32_t i = 0; i < n; i++) {
            const int32_t end = i == 0 ? p0 : (i == n - 1 ? p1 : 0);
            Division d{end != 0 ? DBT_POINT : DBT_CURVE, end != 0 ? end : id, {0, 0, 0}, false};
            if (!Curve_DivisionPoint(&c, &b, i, n, bias, centre, kind, params, d.xyz)) {
                Curve_FreeDivisions(&params);
                return false;  // a point that cannot be computed fails the slave
            }
            // A vertex shared by two curves is entered once, also when the curves end on two
            // separate points at the same place.
            bool seen = false;
            for (const Division& e : *table)
                seen = seen ||
                       ((i == 0 || i == n - 1) && (d.kind == DBT_POINT && e.kind == DBT_POINT && e.id == d.id)) ||
                       ((i == 0 || i == n - 1) && LinkDist(e.xyz, d.xyz) <= tol);
            if (!seen) table->push_back(d);
        }
        Curve_FreeDivisions(&params);
    }
    return !table->empty();
}

// Element normals turned to agree with the slave surface's normal.
void OrientElements(int32_t surfaceId, int32_t elements)
{
    const int32_t first = IdList_Next(DBT_ID_BITS, elements, -1);
    if (first == ID_NONE_UP) return;
    ElementRecord e;
    int32_t key = first;
    if (!Db_Read(key, &e)) return;
    NodeRecord n[3];
    for (int i = 0; i < 3; i++)
        if (!Db_Read(e.node[i], &n[i])) return;
    const double p0[3] = {n[0].x, n[0].y, n[0].z};
    double normal[3];
    if (!Surf_NormalNearPoint(surfaceId, false, p0, normal)) return;
    const double a[3] = {n[1].x - n[0].x, n[1].y - n[0].y, n[1].z - n[0].z};
    const double b[3] = {n[2].x - n[0].x, n[2].y - n[0].y, n[2].z - n[0].z};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    if (c[0] * normal[0] + c[1] * normal[1] + c[2] * normal[2] >= 0.0) return;
    for (int32_t id = first; id != ID_NONE_UP; id = IdList_Next(DBT_ID_BITS, elements, id)) {
        key = id;
        if (!Db_Read(key, &e)) continue;
        Elem_ReverseNodeOrder(&e, false);
        key = id;
        Db_Write(key, &e);
    }
}

// Projects the nodes of a list, those of the excluded list left out, onto the surface. False at
// the first projection that fails (the nodes moved before it stay moved).
bool ProjectNodes(int32_t nodes, int32_t excluded, int32_t surfaceId, const SurfaceRecord* surface)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, nodes, -1); id != ID_NONE_UP; id = IdList_Next(DBT_ID_BITS, nodes, id)) {
        if (IdList_Contains(DBT_ID_BITS, excluded, id)) continue;
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        const double p[3] = {n.x, n.y, n.z};
        double q[3];
        if (!Surf_ProjectPoint(p, 1e-8, surfaceId, surface, q)) return false;
        n.x = q[0];
        n.y = q[1];
        n.z = q[2];
        int32_t key = id;
        Db_Write(key, &n);
    }
    return true;
}

double GroupTolerance(const std::vector<int32_t>& curves)
{
    double total = 0.0;
    for (int32_t id : curves) {
        CurveRecord c;
        static BsplineRecord b;
        if (Curve_ReadById(id, &c, &b)) total += Curve_Length(&c, &b, true);
    }
    return 1e-5 * total;
}

// The nodes on the free edges of a set of planar elements (edges used by one element only), the
// mid-side nodes of quadratic elements included.
std::vector<int32_t> BoundaryNodes(int32_t elements)
{
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> edges;
    std::map<std::pair<int32_t, int32_t>, int32_t> uses;
    for (int32_t e = IdList_Next(DBT_ID_BITS, elements, -1); e != ID_NONE_UP;
         e = IdList_Next(DBT_ID_BITS, elements, e)) {
        ElementRecord r;
        int32_t key = e;
        if (!Db_Read(key, &r)) continue;
        const bool quad = r.topology == TOPO_QUAD4 || r.topology == TOPO_QUAD8;
        const bool midside = r.topology == TOPO_QUAD8 || r.topology == TOPO_TRIA6;
        const int corners = quad ? 4 : 3;
        for (int k = 0; k < corners; k++) {
            const int32_t a = r.node[k], b = r.node[(k + 1) % corners];
            const std::pair<int32_t, int32_t> edge{std::min(a, b), std::max(a, b)};
            uses[edge]++;
            edges[edge] = {a, b};
            if (midside && r.node[corners + k] > 0) edges[edge].push_back(r.node[corners + k]);
        }
    }
    std::vector<int32_t> out;
    for (const auto& [edge, n] : uses)
        if (n == 1)
            for (int32_t id : edges[edge])
                if (id > 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
}

// The planar elements meshed on the surface (attached to it).
void CollectSurfaceElements(int32_t surfaceId, int32_t set)
{
    Db_DeleteSet(DBT_ID_BITS, set);
    IdList_Reserve(DBT_ID_BITS, set);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (Db_Read(key, &e) && e.attachTo == surfaceId &&
            (e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4 || e.topology == TOPO_TRIA6 ||
             e.topology == TOPO_QUAD8))
            IdList_Add(DBT_ID_BITS, set, id);
    }
}

}  // namespace

int32_t Link_CopyNode(const NodeRecord& master, const double xyz[3])
{
    NodeRecord n = master;
    std::memset(n.refCount, 0, sizeof n.refCount);
    n.x = xyz[0];
    n.y = xyz[1];
    n.z = xyz[2];
    const int32_t id = Db_Header()->nextFreeId[DBT_NODE];
    return Ent_StoreNode(id, &n, false) ? id : 0;
}

double Link_DistanceToCurves(const std::vector<int32_t>& curves, const double p[3])
{
    double best = NOWHERE;
    for (int32_t id : curves) {
        CurveRecord c;
        static BsplineRecord b;
        if (Curve_ReadById(id, &c, &b)) best = std::min(best, DistanceToCurve(c, b, p));
    }
    return best;
}

// The interior nodes copied from the master's, the elements copied with their order reversed, the
// interior placed on the slave and the elements turned to the slave's normal.
static bool CopyInterior(int32_t masterId, int32_t slaveId, const SurfaceRecord* slave, int32_t masterNodes,
                         int32_t masterElems, int32_t slaveNodes, int32_t slaveElems, int32_t scratch, bool sameSolid,
                         std::map<int32_t, int32_t>* nodeMap)
{
    // Interior nodes: copies of the master's, placed on the slave once the elements exist.
    for (int32_t n = IdList_Next(DBT_ID_BITS, masterNodes, -1); n != ID_NONE_UP;
         n = IdList_Next(DBT_ID_BITS, masterNodes, n)) {
        if (nodeMap->count(n)) continue;
        NodeRecord mn;
        if (!Db_Read(n, &mn)) return false;
        const double p[3] = {mn.x, mn.y, mn.z};
        const int32_t id = Link_CopyNode(mn, p);
        if (id == 0) return false;
        IdList_Add(DBT_ID_BITS, slaveNodes, id);
        IdList_AddGeomLink(DBT_SURFACE, slaveId, id);
        (*nodeMap)[n] = id;
    }
    for (int32_t e = IdList_Next(DBT_ID_BITS, masterElems, -1); e != ID_NONE_UP;
         e = IdList_Next(DBT_ID_BITS, masterElems, e)) {
        ElementRecord r;
        int32_t key = e;
        if (!Db_Read(key, &r)) continue;
        for (int32_t& n : r.node) {
            const auto it = nodeMap->find(n);
            if (n > 0 && it != nodeMap->end()) n = it->second;
        }
        Elem_ReverseNodeOrder(&r, false);
        r.attachTo = slaveId;
        const int32_t id = Db_Header()->nextFreeId[DBT_ELEMENT];
        if (!Elem_Store(id, &r, false, false)) return false;
        IdList_Add(DBT_ID_BITS, slaveElems, id);
    }
    // Interior placement: by the frame change between two planar faces of one solid, else
    // projected onto the slave; where that fails the slave mesh is smoothed over its own boundary.
    const bool placed = sameSolid ? Link_MapPlanarNodes(*nodeMap, scratch, masterId, slaveId)
                                  : ProjectNodes(slaveNodes, scratch, slaveId, slave);
    if (!placed) {
        const LinkSmoothParams smooth{slaveNodes, slaveElems, slaveId, 1000, 100, 0, 0.0};
        Link_SmoothSlaveMesh(&smooth);
    }
    OrientElements(slaveId, slaveElems);
    return true;
}

bool Mesh_LinkedSurfaces(HWND parent, int32_t slaveId, const SurfaceRecord* slave, BoundaryMeshOptions* options,
                         int32_t newNodes, int32_t done)
{
    const int32_t masterId = slave->meshCorner[0];
    SurfaceRecord master;
    if (!ReadLinkSurface(masterId, &master)) {
        Msg_Print(MSGF_ERROR, MSG_NO_MASTER, Shell_EntityTypeName(DBT_SURFACE), static_cast<long>(masterId),
                  Shell_EntityTypeName(DBT_SURFACE), static_cast<long>(slaveId));
        return false;
    }
    if (!LinksAreAcyclic(slaveId, masterId)) {
        Msg_Print(MSGF_ERROR, MSG_LINK_CIRCULAR, static_cast<long>(slaveId), static_cast<long>(masterId));
        return false;
    }
    int32_t solid = 0;
    const bool sameSolid = Link_SameSolid(&master, slave, &solid);
    Lists l(std::max(newNodes, done));
    const int32_t masterElems = l.sets[0], masterNodes = l.sets[1], slaveNodes = l.sets[2], slaveElems = l.sets[3],
                  scratch = l.sets[4];
    CollectSurfaceElements(masterId, masterElems);
    if (IdList_Next(DBT_ID_BITS, masterElems, -1) == ID_NONE_UP) {
        if (!Mesh_Surface(parent, masterId, &master, options, sameSolid ? newNodes : 0, done)) return false;
        CollectSurfaceElements(masterId, masterElems);
        if (IdList_Next(DBT_ID_BITS, masterElems, -1) == ID_NONE_UP) return false;
        if (done != 0) IdList_Add(DBT_ID_BITS, done, masterId);
    }
    for (int32_t e = IdList_Next(DBT_ID_BITS, masterElems, -1); e != ID_NONE_UP;
         e = IdList_Next(DBT_ID_BITS, masterElems, e)) {
        ElementRecord r;
        int32_t key = e;
        if (!Db_Read(key, &r)) continue;
        for (int32_t n : r.node)
            if (n > 0) IdList_Add(DBT_ID_BITS, masterNodes, n);
    }

    std::map<int32_t, int32_t> nodeMap;
    if (sameSolid) {
        // Faces of one solid: vertices paired along its edges, the boundary nodes made chain by
        // chain at the slave's own division points (scratch holds the paired master nodes).
        std::map<int32_t, int32_t> pointMap;
        if (!Link_MatchFaceVertices(solid, masterId, &master, slaveId, slave, &pointMap, nullptr) ||
            !Link_MapBoundaryNodes(masterId, slaveId, pointMap, masterNodes, &nodeMap, newNodes, slaveNodes, scratch))
            return false;
        return CopyInterior(masterId, slaveId, slave, masterNodes, masterElems, slaveNodes, slaveElems, scratch, true,
                            &nodeMap);
    }

    // Boundary, run by run: each master boundary node along the run's master curves takes the
    // nearest division point of the slave run. A node at a vertex where two runs meet is placed
    // by both; the second finds its slave node already there and keeps it.
    EdgeGroupList runs;
    if (!Mesh_MatchFaceEdgeGroups({masterId, slaveId}, &runs)) {
        Msg_Print(MSGF_ERROR, MSG_CANNOT_MATCH, static_cast<long>(slaveId), static_cast<long>(masterId));
        return false;
    }
    const std::vector<int32_t> boundary = BoundaryNodes(masterElems);
    for (size_t g = 0; g + 1 < runs.size(); g += 2) {
        const std::vector<int32_t>&masterRun = runs[g].curves, &slaveRun = runs[g + 1].curves;
        std::vector<Division> table;
        if (!DivisionTable(slaveRun, &table)) return false;
        const double tol = GroupTolerance(masterRun);
        for (int32_t n : boundary) {
            NodeRecord mn;
            if (!Db_Read(n, &mn)) return false;
            const double p[3] = {mn.x, mn.y, mn.z};
            if (Link_DistanceToCurves(masterRun, p) > tol) continue;
            Division* best = nullptr;
            double bestDist = NOWHERE;
            for (Division& d : table) {
                const double dd = LinkDist(p, d.xyz);
                if (dd < bestDist) {
                    bestDist = dd;
                    best = &d;
                }
            }
            if (best == nullptr) continue;
            best->taken = true;
            const auto placed = nodeMap.find(n);
            NodeRecord sn;
            if (placed != nodeMap.end() && Db_Read(placed->second, &sn)) {
                const double q[3] = {sn.x, sn.y, sn.z};
                if (LinkDist(q, best->xyz) <= GroupTolerance(slaveRun)) continue;
            }
            const int32_t id = Link_CopyNode(mn, best->xyz);
            if (id == 0) return false;
            if (newNodes != 0) IdList_Add(DBT_ID_BITS, newNodes, id);
            IdList_Add(DBT_ID_BITS, slaveNodes, id);
            IdList_Add(DBT_ID_BITS, scratch, id);
            IdList_AddGeomLink(best->kind, best->id, id);
            nodeMap[n] = id;
        }
        for (const Division& d : table)
            if (!d.taken) {
                Msg_Print(MSGF_ERROR, MSG_UNTAKEN, static_cast<long>(slaveId), static_cast<long>(masterId));
                return false;
            }
    }

    return CopyInterior(masterId, slaveId, slave, masterNodes, masterElems, slaveNodes, slaveElems, scratch, false,
                        &nodeMap);
}
