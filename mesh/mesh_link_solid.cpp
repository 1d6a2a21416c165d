// Linked meshing of two faces of one solid: vertex pairing along the solid's edges and the
// slave's boundary nodes placed chain by chain at its own division points.
#include "mesh/mesh_link_solid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_autosize_hex.h"
#include "mesh/mesh_link_loops.h"
#include "mesh/mesh_surface_driver.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Links the boundary of a slave face to that of a master face on the same solid. One part walks
// from the master's vertices along edges outside the master face until it lands on slave vertices,
// and stores the pairs in a point map. The other part uses that map to cut both boundaries into
// matching chains of edges and makes a copy of each master node at the slave's own division
// points. Both read a face as signed curve IDs with a 0 after each loop, where the sign gives the
// direction. Engine queries go to the currently selected engine, so the selection has to come
// first.
constexpr int32_t MAX_WALK_STEPS = 100000;

using ListFn = bool (*)(int32_t, int32_t*, int32_t**);

// Copies an engine's ID list into out, leaving out zero entries, and hands the engine's array back
// through its own free function. The member pointer lets one routine serve the curve, face and
// point queries. A null engine, an absent function or a zero handle gives false with out empty; an
// empty list is a success.
bool EngineList(const SolidEngine* e, ListFn SolidEngine::*fn, int32_t handle, std::vector<int32_t>* out)
{
    out->clear();
    if (e == nullptr || e->*fn == nullptr || handle == 0) return false;
    int32_t count = 0, *list = nullptr;
    if (!(e->*fn)(handle, &count, &list)) return false;
    for (int32_t i = 0; i < count; i++)
        if (list[i] != 0) out->push_back(list[i]);
    if (list != nullptr && e->free != nullptr) e->free(list);
    return true;
}

bool ReadLinkSolidCurve(int32_t id, CurveRecord* c)
{
    // The spline data goes into a static buffer that the next call overwrites, so the caller gets
    // the curve record alone. Taking the absolute value lets signed loop entries be passed as they
    // are.
    static BsplineRecord b;
    return Curve_ReadById(std::abs(id), c, &b);
}

bool LinkSolidEndPointsOf(int32_t curve, int32_t* first, int32_t* second)
{
    return Curve_EndPoints(std::abs(curve), first, second);
}

// Start and end vertex of an oriented edge (a negative ID runs against its curve).
bool LinkSolidOrientedEnds(int32_t edge, int32_t* start, int32_t* end)
{
    int32_t a = 0, b = 0;
    // Edge -7 on a curve that runs from point 3 to point 9 gives start 9 and end 3; edge 7 gives 3
    // and 9.
    if (!LinkSolidEndPointsOf(edge, &a, &b)) return false;
    *start = edge > 0 ? a : b;
    *end = edge > 0 ? b : a;
    return true;
}

// The curves meeting at a point, through the vertex handle of its record. A point with a zero
// handle counts as a failure, not as a point without curves, because EngineList refuses handle 0.
std::vector<int32_t> EdgesAt(const SolidEngine* e, int32_t point, bool* ok)
{
    std::vector<int32_t> out;
    PointRecord p;
    *ok = Db_Read(point, &p) && EngineList(e, &SolidEngine::getCurveList, p.vertexHandle, &out);
    return out;
}

}  // namespace

bool Link_OrientedLoops(int32_t surfaceId, std::vector<int32_t>* list, int32_t* loops)
{
    int32_t flag = 0, count = 0, *raw = nullptr;
    if (!Surf_GetOrientedCurves(surfaceId, &flag, loops, &count, &raw)) return false;
    // The entries are copied before the raw array goes back with the flag that came with it.
    list->assign(raw, raw + count);
    Surf_FreeCurves(flag, raw);
    if (*loops > 1 && !Mesh_DropSuppressedLoops(loops, &count, list->data())) return false;
    // count may have shrunk when loops were dropped in place, so the tail left behind them is cut
    // off here.
    list->resize(static_cast<size_t>(count));
    return true;
}

bool Link_SameSolid(const SurfaceRecord* a, const SurfaceRecord* b, int32_t* solid)
{
    *solid = 0;
    // Body IDs are compared only for two solid faces with equal engine indexes, since the lookup
    // below runs in one selected engine.
    if (a->kind != SURF_SOLID_FACE || b->kind != SURF_SOLID_FACE || a->engineIndex != b->engineIndex) return false;
    Kernel_Select(a->engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->getBodyUsing == nullptr) return false;
    const int32_t sa = e->getBodyUsing(a->faceHandle), sb = e->getBodyUsing(b->faceHandle);
    if (sa < 1 || sa != sb) return false;
    *solid = sa;
    return true;
}

// Tries both faces in turn: splits the face's loop into sides at 15-degree corners, finds the run
// of edges on the same side as *edge, and takes the neighbour in that run that touches the vertex.
// A face that cannot be read or split, or has more than one loop, is passed over, but a neighbour
// whose end points cannot be read ends the search with false.
bool Link_FollowFaceSide(int32_t vertex, int32_t* edge, const int32_t faces[2])
{
    for (int k = 0; k < 2; k++) {
        std::vector<int32_t> loop;
        int32_t loops = 0;
        SurfaceRecord s;
        int32_t key = faces[k];
        if (!Db_Read(key, &s)) continue;
        // The size includes the closing 0, so fewer than 4 entries means fewer than three edges.
        if (!Link_OrientedLoops(faces[k], &loop, &loops) || loops != 1 || loop.size() < 4) continue;
        int32_t* table = nullptr;
        const int32_t count = static_cast<int32_t>(loop.size());
        if (!Mesh_AssignLoopSides(faces[k], &s, count, 15.0, loop.data(), &table, nullptr) || table == nullptr)
            continue;
        // The sides are copied so that the allocated table can be released before the further
        // exits of this pass.
        std::vector<int32_t> sides(table, table + count);
        delete[] table;
        // The loop and its side numbers are rotated together, so one index still serves both
        // afterwards.
        if (!Mesh_RotateLoopToSide(*edge, count, loop.data(), sides.data())) continue;
        const int32_t n = count - 1;
        int32_t at = -1;
        for (int32_t i = 0; i < n && at < 0; i++)
            if (std::abs(loop[i]) == std::abs(*edge)) at = i;
        if (at < 0) continue;
        // The run of the edge's side starts at entry 0 after the rotation.
        int32_t runEnd = at;
        while (runEnd + 1 < n && sides[runEnd + 1] == sides[at]) runEnd++;
        if (runEnd == 0) continue;  // a side of a single edge
        // Only neighbours inside the run 0..runEnd belong to the same side. With runEnd 3 and the
        // edge at entry 3, entry 2 is tried and entry 4 is refused because it lies round the
        // corner.
        for (int32_t neighbour : {at - 1, at + 1}) {
            if (neighbour < 0 || neighbour > runEnd) continue;
            int32_t a = 0, b = 0;
            if (!LinkSolidEndPointsOf(loop[neighbour], &a, &b)) return false;
            if (a == vertex || b == vertex) {
                *edge = std::abs(loop[neighbour]);
                return true;
            }
        }
    }
    return false;
}

// Starts one walk at each master vertex, in ascending ID order. The outer loop tests for arrival
// and picks an edge that leads away from the faces already passed; the inner loop follows that
// edge through plain vertices to the next real junction. A vertex shared by both faces pairs with
// itself without a step. Only the master's engine is selected, so both faces must belong to it,
// which is what Link_SameSolid establishes.
bool Link_MatchFaceVertices(int32_t solid, int32_t masterId, const SurfaceRecord* master, int32_t slaveId,
                            const SurfaceRecord* slave, std::map<int32_t, int32_t>* pointMap,
                            std::map<int32_t, int32_t>* edgeMap)
{
    (void)solid;
    (void)slave;
    std::vector<int32_t> mList, sList;
    int32_t mLoops = 0, sLoops = 0;
    if (!Link_OrientedLoops(masterId, &mList, &mLoops) || !Link_OrientedLoops(slaveId, &sList, &sLoops) ||
        mLoops != sLoops)
        return false;
    Kernel_Select(master->engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;

    std::set<int32_t> masterEdges, masterVerts, slaveVerts;
    for (int32_t c : mList)
        if (c != 0) {
            int32_t a = 0, b = 0;
            if (!LinkSolidEndPointsOf(c, &a, &b)) return false;
            // Edges are kept unsigned, because the same edge can appear with either sign in the
            // lists they are compared with.
            masterEdges.insert(std::abs(c));
            if (a != 0) masterVerts.insert(a);
            if (b != 0) masterVerts.insert(b);
        }
    for (int32_t c : sList)
        if (c != 0) {
            int32_t a = 0, b = 0;
            if (!LinkSolidEndPointsOf(c, &a, &b)) return false;
            if (a != 0) slaveVerts.insert(a);
            if (b != 0) slaveVerts.insert(b);
        }

    // Counted over the walks of all master vertices together, so a path that runs in a circle ends
    // the call with false and does not hang it.
    int32_t steps = 0;
    for (int32_t p : masterVerts) {
        // Starting from the master's own edges forces the first step off the master face. The set
        // is rebuilt for each vertex, so one walk does not block the next.
        std::set<int32_t> forbidden(masterEdges);
        int32_t v = p;
        for (;;) {
            if (slaveVerts.count(v)) {
                (*pointMap)[v] = p;
                (*pointMap)[p] = v;
                break;
            }
            bool ok = false;
            std::vector<int32_t> at = EdgesAt(e, v, &ok);
            if (!ok) return false;
            int32_t edge = 0;
            // When several edges are allowed, the first in the engine's order is taken.
            for (int32_t c : at)
                if (!forbidden.count(std::abs(c))) {
                    edge = std::abs(c);
                    break;
                }
            if (edge == 0) break;  // p stays unpaired
            for (;;) {
                if (++steps > MAX_WALK_STEPS) return false;
                if (edgeMap != nullptr) (*edgeMap)[edge] = p;
                CurveRecord c;
                if (!ReadLinkSolidCurve(edge, &c)) return false;
                std::vector<int32_t> faces, points;
                if (!EngineList(e, &SolidEngine::getFaceList, c.edgeHandle, &faces) ||
                    !EngineList(e, &SolidEngine::getPointList, c.edgeHandle, &points))
                    return false;
                // The far end is the first point that differs from v. An edge closed on a single
                // vertex has none and fails the call.
                int32_t next = 0;
                for (int32_t q : points)
                    if (q != v) {
                        next = q;
                        break;
                    }
                if (next == 0) return false;
                v = next;
                at = EdgesAt(e, v, &ok);
                if (!ok) return false;
                // With two edges the vertex merely divides a line, so the walk goes on along the
                // other one: arriving by 12 at a vertex that lists 12 and -15 continues on 15.
                if (at.size() == 2) {
                    edge = std::abs(at[0]) == edge ? std::abs(at[1]) : std::abs(at[0]);
                    continue;
                }
                // A third edge may only touch the side of a face in passing. The walk goes
                // straight on if the side continues through the vertex; otherwise this is a
                // junction like any other.
                if (at.size() == 3 && faces.size() == 2) {
                    int32_t e2 = edge;
                    const int32_t two[2] = {faces[0], faces[1]};
                    if (Link_FollowFaceSide(v, &e2, two)) {
                        edge = e2;
                        continue;
                    }
                }
                // At a junction the edges of the faces beside the last edge become forbidden, so
                // the walk can neither turn back nor run round those faces. At the top corner of a
                // box that blocks the two cross edges as well; with another box stacked on it, the
                // upright edge of the next layer stays open.
                for (int32_t f : faces) {
                    SurfaceRecord s;
                    int32_t key = f;
                    std::vector<int32_t> fe;
                    if (!Db_Read(key, &s) || !EngineList(e, &SolidEngine::getCurveList, s.faceHandle, &fe))
                        return false;
                    for (int32_t x : fe) forbidden.insert(std::abs(x));
                }
                break;
            }
            if (++steps > MAX_WALK_STEPS) return false;
        }
    }
    return true;
}

namespace {

struct ChainNode {
    // Twice the edge's place in the chain plus the fraction along it. A node a quarter along the
    // second edge gets 2.25, while the end of the first edge gets 1.0 and stays clear of the
    // second edge's range from 2.0 to 3.0.
    double key;
    int32_t node;
};

// The first set at or after `after` + 1 that is free, reserved.
int32_t ScratchSet(int32_t after)
{
    // The search starts at 3 at the earliest: after 0 looks from 3, after 8 from 9.
    const int32_t s = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, std::max(after, 2) + 1);
    IdList_Reserve(DBT_ID_BITS, s);
    return s;
}

// Position of the start of loop k in a 0-terminated list.
size_t LoopStart(const std::vector<int32_t>& list, int32_t k)
{
    // For {5, 6, 0, 7, 8, 0} loop 1 starts at index 3. With too few loops the result is the list's
    // size.
    size_t at = 0;
    for (int32_t i = 0; i < k && at < list.size(); at++)
        if (list[at] == 0) i++;
    return at;
}

// The index of the 0 that closes the loop, or the list's size if there is none.
size_t LoopEnd(const std::vector<int32_t>& list, size_t from)
{
    while (from < list.size() && list[from] != 0) from++;
    return from;
}

}  // namespace

// Works loop by loop, and within a loop chain by chain from one paired vertex to the next. Master
// nodes are sorted along their chain and handed in that order to the slave's division points.
// Nodes made before a later chain fails stay recorded in slaveNodes and nodeMap.
bool Link_MapBoundaryNodes(int32_t masterId, int32_t slaveId, const std::map<int32_t, int32_t>& pointMap,
                           int32_t masterNodes, std::map<int32_t, int32_t>* nodeMap, int32_t newNodes,
                           int32_t slaveNodes, int32_t paired)
{
    std::vector<int32_t> m, s;
    int32_t mLoops = 0, sLoops = 0;
    if (!Link_OrientedLoops(masterId, &m, &mLoops) || !Link_OrientedLoops(slaveId, &s, &sLoops) || mLoops != sLoops)
        return false;
    // From here on loop k of s is read as the partner of loop k of m, and both are walked
    // forwards, so after these two calls the slave must pass the partner vertices in the master's
    // order.
    Link_AlignLoops(m, &s, pointMap, &LinkSolidEndPointsOf);
    Link_ReverseLoops(&s);
    // Searching above the four lists in use keeps the scratch set from being one of them.
    const int32_t scratch = ScratchSet(std::max({masterNodes, newNodes, slaveNodes, paired}));
    struct Cleanup {
        int32_t set;
        // Deletes the scratch set on every way out, the many failure returns included.
        ~Cleanup() { Db_DeleteSet(DBT_ID_BITS, set); }
    } cleanup{scratch};
    auto mapped = [&](int32_t point) {
        const auto it = pointMap.find(point);
        return it == pointMap.end() ? 0 : it->second;
    };

    for (int32_t loop = 0; loop < mLoops; loop++) {
        size_t g = LoopStart(m, loop), h = LoopStart(s, loop);
        const size_t gEnd = LoopEnd(m, g), hEnd = LoopEnd(s, h);
        // Bounds the rotations below, so a loop without a suitable paired vertex gives false.
        const size_t limit = m.size() + s.size() + 1;
        while (g < gEnd) {
            // Start both chains at a paired vertex.
            int32_t start = 0, end = 0, partner = 0;
            // Only the first chain of a loop can need turning; later ones begin where the previous
            // chain ended, at a paired vertex.
            for (size_t turns = 0;; turns++) {
                if (turns > limit) return false;
                if (!LinkSolidOrientedEnds(m[g], &start, &end)) return false;
                if ((partner = mapped(start)) != 0) break;
                Link_RotateLoop(&m, g);
            }
            for (size_t turns = 0;; turns++) {
                if (turns > limit || h >= hEnd) return false;
                if (!LinkSolidOrientedEnds(s[h], &start, &end)) return false;
                if (start == partner) break;
                Link_RotateLoop(&s, h);
            }
            // The master chain runs to the next paired vertex T, the slave chain to T's partner.
            std::vector<int32_t> mChain, sChain;
            int32_t t = 0;
            while (g < gEnd) {
                if (!LinkSolidOrientedEnds(m[g], &start, &end)) return false;
                mChain.push_back(m[g++]);
                // t is already the slave's vertex, since the map turns the master's end vertex
                // into its partner.
                if ((t = mapped(end)) != 0) break;
            }
            if (t == 0) return false;
            while (h < hEnd) {
                if (!LinkSolidOrientedEnds(s[h], &start, &end)) return false;
                sChain.push_back(s[h++]);
                if (end == t) break;
            }
            if (end != t) return false;

            // The master nodes along the chain, ordered by edge and position on it.
            std::vector<ChainNode> table;
            // A node at the vertex between two edges is found on both. The first edge keeps it, so
            // it counts once in the table.
            std::set<int32_t> seen;
            for (size_t k = 0; k < mChain.size(); k++) {
                CurveRecord c;
                static BsplineRecord b;
                if (!Curve_ReadById(std::abs(mChain[k]), &c, &b)) return false;
                IdList_CollectGeomLinks(DBT_CURVE, std::abs(mChain[k]), DBT_ID_BITS, scratch, true, true, false);
                for (int32_t n = IdList_Next(DBT_ID_BITS, scratch, -1); n != ID_NONE_UP;
                     n = IdList_Next(DBT_ID_BITS, scratch, n)) {
                    if (seen.count(n) || !IdList_Contains(DBT_ID_BITS, masterNodes, n)) continue;
                    NodeRecord nr;
                    int32_t key = n;
                    if (!Db_Read(key, &nr)) continue;
                    const double xyz[3] = {nr.x, nr.y, nr.z};
                    // The clamp keeps a node slightly off the end of its curve inside its edge's
                    // key range.
                    double f = std::clamp(Curve_NearestEvenParam(&c, &b, xyz), 0.0, 1.0);
                    // On an edge run backwards the fraction is mirrored: 0.2 along the curve is
                    // 0.8 along the chain.
                    if (mChain[k] < 0) f = 1.0 - f;
                    seen.insert(n);
                    table.push_back({2.0 * static_cast<double>(k) + f, n});
                }
            }
            int32_t divisions = 0;
            for (int32_t c : sChain) divisions += Curve_DivisionCount(std::abs(c), true);
            // The table holds both end vertices, so it needs one node more than there are
            // divisions: slave edges of 4 and 3 divisions call for 8 master nodes.
            if (divisions != static_cast<int32_t>(table.size()) - 1) {
                Msg_Print(MSGF_ERROR, MSG_LINK_SIZE_MISMATCH, static_cast<long>(slaveId), static_cast<long>(masterId));
                return false;
            }
            std::stable_sort(table.begin(), table.end(),
                             [](const ChainNode& a, const ChainNode& b) { return a.key < b.key; });
            size_t next = 1;  // the chain's first vertex is placed by the chain ending there
            for (int32_t edge : sChain) {
                CurveRecord c;
                static BsplineRecord b;
                if (!Curve_ReadById(std::abs(edge), &c, &b)) return false;
                int32_t n = 0, centre = 0, kind = 0, first = 0, second = 0;
                double bias = 1.0, *params = nullptr;
                if (!LinkSolidEndPointsOf(edge, &first, &second) ||
                    !Curve_MeshDivisions(std::abs(edge), &c, &b, true, &n, &bias, &centre, &kind, &params)) {
                    Curve_FreeDivisions(&params);
                    return false;
                }
                // Point 0 of an edge is the end of the edge before it or the chain's start, so i
                // begins at 1. next is not reset between edges and carries the place in the
                // master's order along the whole chain.
                for (int32_t i = 1; i < n && next < table.size(); i++, next++) {
                    // A reversed edge takes its points from the far end: with n = 5, i = 1 gives
                    // index 3 and i = 4 gives index 0.
                    const int32_t index = edge < 0 ? n - 1 - i : i;
                    double xyz[3];
                    NodeRecord mn;
                    int32_t key = table[next].node;
                    // A point that cannot be computed fails the slave: its master node would
                    // otherwise be copied as an interior node in the master's place.
                    const bool placed =
                        Curve_DivisionPoint(&c, &b, index, n, bias, centre, kind, params, xyz) && Db_Read(key, &mn);
                    const int32_t id = placed ? Link_CopyNode(mn, xyz) : 0;
                    if (id == 0) {
                        Curve_FreeDivisions(&params);
                        return false;
                    }
                    if (newNodes != 0) IdList_Add(DBT_ID_BITS, newNodes, id);
                    IdList_Add(DBT_ID_BITS, slaveNodes, id);
                    IdList_Add(DBT_ID_BITS, paired, table[next].node);
                    // The last point of an edge is a vertex and is linked to that point, which for
                    // a reversed edge is the curve's first one. The points between are linked to
                    // the curve.
                    if (i == n - 1) IdList_AddGeomLink(DBT_POINT, edge < 0 ? first : second, id);
                    else IdList_AddGeomLink(DBT_CURVE, std::abs(edge), id);
                    (*nodeMap)[table[next].node] = id;
                }
                Curve_FreeDivisions(&params);
            }
        }
    }
    return true;
}
