// Mesh Remeshing Regions: each region's free boundary cut into segments no longer than the mesh
// size (the new nodes of an edge shared by two regions are made once), chained into loops with
// the outer loop first, meshed in the region's plane through the boundary nodes; the region's old
// elements are deleted only once its new mesh exists.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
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
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/remesh_face_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "editing/modify/mod_pairs.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_boundary_surface.h"
#include "mesh/mesh_remesh_regions.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_REGION_FAILED = 26606, MSG_REFERENCED = 26607;
// Fixed set numbers in the shared ID lists. Both are emptied and refilled for each region and
// deleted at the end, so nothing else may keep data in them while regions are meshed.
constexpr int32_t LIST_BOUNDARY = 41, LIST_OLD = 42;

bool RemeshNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The nodes along an edge from its lower to its higher node ID, both ends included.
using EdgeNodes = std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>>;

// Gives the node sequence from a to b, making the intermediate nodes on the first request for an
// edge. A later request from the neighbouring region, in either direction, gets the same nodes
// from the cache, which keeps the two new meshes joined. h must be positive, as the length is
// divided by it.
bool CutEdge(int32_t a, int32_t b, double length, double h, EdgeNodes* cache, std::vector<int32_t>* out)
{
    const std::pair<int32_t, int32_t> key{std::min(a, b), std::max(a, b)};
    auto it = cache->find(key);
    if (it == cache->end()) {
        std::vector<int32_t> nodes = {key.first};
        // An edge exactly h long is not cut. Beyond that the count is rounded down plus one:
        // length 10 with h = 4 gives 3 segments of 3.33, and length 8 also gives 3, of 2.67.
        if (length > h) {
            const int32_t n = static_cast<int32_t>(length / h) + 1;
            double p[3], q[3];
            if (!RemeshNodePos(key.first, p) || !RemeshNodePos(key.second, q)) return false;
            ModelHeader* hd = Db_Header();
            for (int32_t k = 1; k < n; k++) {
                NodeRecord node;
                Ent_InitNewRecord(DBT_NODE, &node);
                const double t = static_cast<double>(k) / n;
                node.x = p[0] + t * (q[0] - p[0]);
                node.y = p[1] + t * (q[1] - p[1]);
                node.z = p[2] + t * (q[2] - p[2]);
                const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                             hd->nextFreeId[DBT_NODE] > 0 ? hd->nextFreeId[DBT_NODE] : 1, 1);
                if (!Id_IsValid(id) || !Ent_StoreNode(id, &node, false)) return false;
                // The header moves on only after the node is stored, so the next search starts
                // above an ID that is really in use.
                hd->nextFreeId[DBT_NODE] = id + 1;
                nodes.push_back(id);
            }
        }
        nodes.push_back(key.second);
        it = cache->emplace(key, nodes).first;
    }
    *out = it->second;
    // The cache runs from low to high ID. For a = 9 and b = 4 the stored 4, 20, 21, 9 is handed
    // out as 9, 21, 20, 4, so the segments follow the face's own corner order.
    if (a != key.first) std::reverse(out->begin(), out->end());
    return true;
}

// Loops of the region's boundary: node sequences, the loop with the largest plane extent first.
// The segments go into a pair list; each step takes the lowest-numbered remaining segment at the
// current node and deletes it. False when a loop does not close or the list cannot be written.
bool ChainLoops(const std::vector<std::pair<int32_t, int32_t>>& segments, std::vector<std::vector<int32_t>>* loops)
{
    // The segments live in a temporary set that is deleted before the result is judged, so a
    // failed chain leaves no set behind either.
    const int32_t set = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    if (set < 1) return false;
    bool ok = true;
    for (size_t k = 0; ok && k < segments.size(); ++k) {
        int32_t words[4] = {segments[k].first, segments[k].second, 0, 0};
        int32_t key = static_cast<int32_t>(k) + 1;
        ok = Db_WriteBytes(DBT_ID_ORDER, key, words, sizeof words, set);
    }
    // A segment has to be deleted as soon as it is used. Otherwise the lookup at the current node
    // could return the segment just walked and lead straight back.
    auto take = [&](int32_t key) { return Db_Delete(DBT_ID_ORDER, key, set); };
    // Each pass builds one loop from the lowest remaining segment. The search restarts at 1, and
    // the passes end when the set is empty.
    for (int32_t first = ok ? Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, set, 1, 1) : 0; ok && Id_IsValid(first);
         first = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, set, 1, 1)) {
        int32_t words[4] = {0, 0, 0, 0}, key = first;
        ok = Db_ReadBytes(DBT_ID_ORDER, key, words, sizeof words, set) && take(first);
        // The start node is stored once and not repeated at the close: segments 1-2, 2-3 and 3-1
        // become the loop 1, 2, 3.
        std::vector<int32_t> loop = {words[0]};
        int32_t current = words[1];
        while (ok && current != loop.front()) {
            loop.push_back(current);
            int32_t other = 0, segment = 0;
            ok = Mod_FindPairedId(set, current, &other, &segment) && take(segment);
            current = other;
        }
        if (ok) loops->push_back(loop);
    }
    Db_DeleteSet(DBT_ID_ORDER, set);
    if (!ok) return false;
    // The extent is the sum of the three sides of the loop's bounding box. An outline of 10 by 6
    // in one plane gives 16 and a 2 by 2 hole gives 4, so the outline sorts first. Nodes that
    // cannot be read are left out.
    auto extent = [](const std::vector<int32_t>& loop) {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int32_t n : loop) {
            double p[3];
            if (!RemeshNodePos(n, p)) continue;
            for (int32_t k = 0; k < 3; k++) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
        return (hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2]);
    };
    std::stable_sort(loops->begin(), loops->end(), [&](const auto& a, const auto& b) { return extent(a) > extent(b); });
    return true;
}

// Meshes one region; false leaves its old elements as they are.
bool MeshRegion(HWND window, const std::vector<RemeshFaceRecord>& faces, double h, EdgeNodes* cache,
                BoundaryMeshOptions* options)
{
    // An edge is on the boundary when the element across it is not in this set. That covers edges
    // to other regions as well as free edges, whose neighbour is 0.
    std::set<int32_t> inRegion;
    for (const RemeshFaceRecord& f : faces) inRegion.insert(f.element);
    std::vector<std::pair<int32_t, int32_t>> segments;
    Db_DeleteSet(DBT_ID_BITS, LIST_BOUNDARY);
    for (const RemeshFaceRecord& f : faces)
        for (int32_t p = 0; p < 3; p++) {
            if (inRegion.count(f.neighbour[p])) continue;
            std::vector<int32_t> nodes;
            if (!CutEdge(f.corner[p], f.corner[(p + 1) % 3], f.length[p], h, cache, &nodes)) return false;
            for (size_t k = 0; k + 1 < nodes.size(); k++) segments.push_back({nodes[k], nodes[k + 1]});
            // Corner nodes come up for two edges, but a bit set holds each ID once.
            for (int32_t n : nodes) IdList_Add(DBT_ID_BITS, LIST_BOUNDARY, n);
        }
    std::vector<std::vector<int32_t>> loops;
    // Fewer than three segments cannot enclose an area.
    if (segments.size() < 3 || !ChainLoops(segments, &loops)) return false;
    double normal[3];
    if (!Mesh_FindBoundarySurface(0, DBT_NODE, LIST_BOUNDARY, &normal[0], &normal[1], &normal[2])) return false;
    // Axes: the normal and a direction in the plane from the first boundary node.
    double p0[3], q[3];
    if (!RemeshNodePos(loops[0][0], p0)) return false;
    bool found = false;
    // Tries the outer loop's nodes in turn until one gives a usable direction in the plane. The
    // region is then meshed inside this loop body, which returns the result.
    for (size_t k = 1; k < loops[0].size() && !found; k++) {
        if (!RemeshNodePos(loops[0][k], q)) continue;
        double d[3] = {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
        const double along = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
        // Removes the part of d along the normal. With normal (0, 0, 1), d = (3, 0, 4) has 4 along
        // it and becomes (3, 0, 0). If nearly nothing is left, the node gives no direction and the
        // next one is tried.
        for (int32_t i = 0; i < 3; i++) d[i] -= along * normal[i];
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 1e-15) continue;
        const double c[3] = {normal[1] * d[2] - normal[2] * d[1], normal[2] * d[0] - normal[0] * d[2],
                             normal[0] * d[1] - normal[1] * d[0]};
        // Three points define the axes: the origin, a point along d and a point along c, which is
        // perpendicular to d and the normal. Vec_PointsToAxes replaces them in place, so
        // afterwards the rows are the X axis, the Y axis and the plane normal.
        double rows[3][3] = {{p0[0], p0[1], p0[2]},
                             {p0[0] + d[0], p0[1] + d[1], p0[2] + d[2]},
                             {p0[0] + c[0], p0[1] + c[1], p0[2] + c[2]}};
        Vec_PointsToAxes(rows);
        BoundaryRecord rec{};
        rec.mappingKind = BND_MAP_PLANAR;
        for (int32_t i = 0; i < 3; i++) {
            rec.planeX[i] = rows[0][i];
            rec.planeY[i] = rows[1][i];
            rec.planeNormal[i] = rows[2][i];
        }
        // Distance of the plane from the global origin along its normal: a plane with normal (0,
        // 0, 1) through z = 5 has offset 5. The 2D points below lack this third coordinate.
        rec.planeOffset = rec.planeNormal[0] * p0[0] + rec.planeNormal[1] * p0[1] + rec.planeNormal[2] * p0[2];
        found = true;
        Mesh_SetCurrentBoundaryOptions(options);
        // Loops and boundary points are shared tables, so the previous region's contents must go
        // before this region's points are written.
        BMesh_FreeLoops();
        Db_DeleteAllSets(DBT_BOUNDARY_POINT);
        for (size_t l = 0; l < loops.size(); l++)
            for (size_t k = 0; k < loops[l].size(); k++) {
                double p[3];
                if (!RemeshNodePos(loops[l][k], p)) return false;
                BoundaryPointRecord b{};
                // Plane coordinates are measured from the global origin, not from p0.
                b.x = rec.planeX[0] * p[0] + rec.planeX[1] * p[1] + rec.planeX[2] * p[2];
                b.y = rec.planeY[0] * p[0] + rec.planeY[1] * p[1] + rec.planeY[2] * p[2];
                // Ties the point to its existing node, so the mesh is built through the boundary
                // nodes shared with the neighbouring region.
                b.nodeId = loops[l][k];
                b.boundary = 1;
                if (!BMesh_WritePoint(static_cast<int32_t>(l) + 1, static_cast<int32_t>(k) + 1, &b)) return false;
            }
        // Cleared so that a number above 0 after the call belongs to this run and not to the
        // previous region.
        options->nodeListSet = options->elementListSet = 0;
        const bool ok =
            Mesh_MeshBoundaries(window, &rec, 1, static_cast<int32_t>(loops.size()), LIST_BOUNDARY, options, false);
        // Elements are deleted before nodes, because the new elements still use the new nodes.
        if (!ok) {
            // Nothing of a failed region stays on top of its old elements.
            for (int32_t list : {options->elementListSet, options->nodeListSet})
                if (list > 0 && Id_IsValid(IdList_Next(DBT_ID_BITS, list, -1)))
                    Del_DeleteSelected(list == options->elementListSet ? DBT_ELEMENT : DBT_NODE, DBT_ID_BITS, list, 0,
                                       false, false);
        }
        // Deletes just the lists; after a success the elements and nodes named in them stay in the
        // model.
        for (int32_t list : {options->elementListSet, options->nodeListSet})
            if (list > 0) Db_DeleteSet(DBT_ID_BITS, list);
        BMesh_FreeLoops();
        Db_DeleteAllSets(DBT_BOUNDARY_POINT);
        return ok;
    }
    // Reached when no node of the outer loop gives a direction in the plane.
    return false;
}

}  // namespace

// Suggests three times the shortest edge found among well-shaped faces: side ratio under 8, an
// angle within 10 degrees of 90, none of 10 degrees or less, and at least two edges of kind 1. A
// shortest edge of 2 gives 6. The result is 0 when no face qualifies, and that cannot be passed on
// as the mesh size.
double Remesh_DefaultMeshSize()
{
    double best = 9.99e30;
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        RemeshFaceRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f)) continue;
        bool right = false, sharp = false;
        int32_t flat = 0;
        for (int32_t k = 0; k < 3; k++) {
            right = right || std::fabs(f.angle[k] - 90.0) < 10.0;
            sharp = sharp || f.angle[k] <= 10.0;
            flat += f.edgeKind[k] == 1;
        }
        if (f.ratio < 8.0 && right && !sharp && flat >= 2 && f.shortest < best) best = f.shortest;
    }
    return best < 9.99e30 ? 3.0 * best : 0.0;
}

// Needs the face table with its region numbers filled in. A region that fails is reported and
// counted in *failed while the others go on, so true does not mean that all were meshed; false
// means the property could not be made. Read *failed only after true.
bool Remesh_MeshRegions(HWND window, double h, BoundaryMeshOptions* options, int32_t* failed)
{
    // The regions and their faces, from the face table.
    std::map<int32_t, std::vector<RemeshFaceRecord>> regions;
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        RemeshFaceRecord f;
        int32_t key = id;
        if (Db_Read(key, &f)) regions[f.region].push_back(f);
    }
    // The new elements are plot-planar, on a property of their own.
    ModelHeader* h0 = Db_Header();
    PropertyRecord prop;
    Ent_InitRecord(DBT_PROPERTY, &prop);
    prop.propType = ELEM_PLOT_PLANAR;
    const int32_t propId = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    int32_t pk = propId;
    if (!Id_IsValid(propId) || !Db_Write(pk, &prop)) return false;
    h0->activeId[DBT_PROPERTY] = propId;
    h0->defaultSubKind[DBT_ELEMENT] = ELEM_PLOT_PLANAR;
    // Kept across all regions, since a shared edge has to find the nodes its first region made.
    EdgeNodes cache;
    *failed = 0;
    // Counts regions from 1 in ascending order for the messages; it is not the region value stored
    // in the faces.
    int32_t number = 0;
    for (const auto& [region, faces] : regions) {
        number++;
        ElementRecord first;
        int32_t fk = faces.front().element;
        // Puts the new elements on the layer of the region's first old element. It has to be read
        // before that element is deleted.
        if (Db_Read(fk, &first)) h0->activeId[DBT_LAYER] = first.layer;
        if (!MeshRegion(window, faces, h, &cache, options)) {
            Msg_Print(MSGF_ERROR, MSG_REGION_FAILED, static_cast<long>(number));
            ++*failed;
            continue;
        }
        // The old elements go now that the new mesh exists; referenced ones are named and kept.
        Db_DeleteSet(DBT_ID_BITS, LIST_OLD);
        for (const RemeshFaceRecord& f : faces) {
            ElementRecord e;
            int32_t key = f.element;
            if (Db_Read(key, &e) && e.refCount[0] != 0)
                Msg_Print(MSGF_WARNING, MSG_REFERENCED, static_cast<long>(f.element), static_cast<long>(number));
            IdList_Add(DBT_ID_BITS, LIST_OLD, f.element);
            // A finished region's faces leave the table, also where the element is referenced. The
            // faces still there afterwards are those of failed regions.
            Db_Delete(DBT_REMESH_FACE, key);
        }
        Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, LIST_OLD, 0, false, false);
        Db_DeleteSet(DBT_ID_BITS, LIST_OLD);
    }
    Db_DeleteSet(DBT_ID_BITS, LIST_BOUNDARY);
    return true;
}
