// The planar triangulator's database road: loops in, triangle records out, and the triangle
// records made elements.
#include "mesh/tri2d_store.h"

#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/mesh_triangle_record.h"
#include "entities/elements/elem_store.h"
#include "mesh/bmesh_decompose.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/tri2d.h"

namespace {

struct StoreModule {
    int32_t firstLoop = 0;
    int32_t nextPosition = 0;  // where the next refinement point goes in the first loop
    int32_t firstAdded = 0;    // first position written by refinement
    int32_t linkedList = 0;    // bit-set list of the nodes on geometry points, 0 none
};
StoreModule g_store;

bool StoreRefinementPoint(TriMeshVertex* vertex, double u, double v)
{
    BoundaryPointRecord r{};
    r.x = u;
    r.y = v;
    const int32_t position = g_store.nextPosition;
    if (!BMesh_WritePoint(g_store.firstLoop, position, &r)) return false;
    g_store.nextPosition++;
    vertex->recordId = position;
    vertex->recordSet = g_store.firstLoop;
    return true;
}

bool NodeOnGeometryPoint(int32_t nodeId)
{
    return g_store.linkedList != 0 && nodeId > 0 && IdList_Contains(DBT_ID_BITS, g_store.linkedList, nodeId);
}

// The nodes linked to any geometry point, gathered once into a scratch list (0 when none).
int32_t CollectPointNodes()
{
    int32_t first = Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (!Id_IsValid(first)) return 0;
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 2);
    if (Id_IsNone(list)) return 0;
    for (int32_t id = first; Id_IsValid(id); id = Db_NextId(0, DBT_POINT, DB_SEEK_NEXT, SET_MAIN, id, 1))
        IdList_CollectGeomLinks(DBT_POINT, id, DBT_ID_BITS, list, false, false, false);
    return list;
}

// Triangle records written together: some 3.5 MB.
constexpr size_t STORE_TRIANGLE_BATCH = 65536;

// Writes the triangle records of ids (rising) into set; false, naming the first triangle not
// stored, when the write fails.
bool WriteTriangleRecords(int32_t set, const std::vector<int32_t>& ids, const std::vector<MeshTriangleRecord>& records)
{
    if (ids.empty()) return true;
    if (Db_WriteSorted(DBT_MESH_TRIANGLE, set, static_cast<int32_t>(ids.size()), ids.data(), records.data(),
                       static_cast<int32_t>(sizeof(MeshTriangleRecord)), DB_ALL_RECORD))
        return true;
    size_t failed = 0;
    while (failed + 1 < ids.size() && Db_RecordExists(DBT_MESH_TRIANGLE, set, ids[failed])) failed++;
    Msg_PrintText(MSGF_NEWLINE, 0, "Error Storing Triangle %ld", static_cast<long>(ids[failed]));
    return false;
}

void RemoveAddedPoints()
{
    if (g_store.firstAdded == 0) return;
    for (int32_t p = g_store.firstAdded; p < g_store.nextPosition; p++) BMesh_DeletePoint(g_store.firstLoop, p);
}

}  // namespace

int32_t Mesh_Triangulate2D(int32_t firstLoopSet, int32_t loopCount, const BoundaryRecord* boundary, bool planar,
                           double maxEdgeSize, double maxDeviationRatio)
{
    g_store = StoreModule{};
    g_store.firstLoop = firstLoopSet;
    std::vector<std::vector<TriInputPoint>> loops(static_cast<size_t>(loopCount > 0 ? loopCount : 0));
    for (int32_t l = 0; l < loopCount; l++) {
        const int32_t loop = firstLoopSet + l;
        for (int32_t p = BMesh_FirstPoint(loop); p >= 1 && p <= BMesh_LastPoint(loop);
             p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
            BoundaryPointRecord r;
            if (!BMesh_ReadPoint(loop, p, &r)) continue;
            loops[static_cast<size_t>(l)].push_back({r.x, r.y, r.nodeId, p});
        }
    }
    const int32_t last = BMesh_LastPoint(firstLoopSet);
    g_store.nextPosition = (last >= 1 && last < BMESH_NONE_UP ? last : 0) + 1;
    g_store.firstAdded = g_store.nextPosition;

    int32_t result = 0;
    if (Mesh_TriBegin(loops, firstLoopSet, boundary, planar, maxEdgeSize, maxDeviationRatio)) {
        TriMeshState* s = Mesh_TriState();
        s->pointSink = StoreRefinementPoint;
        g_store.linkedList = CollectPointNodes();
        s->linkedTest = NodeOnGeometryPoint;
        const bool ok = Mesh_TriRun();
        if (g_store.linkedList != 0) Db_DeleteSet(DBT_ID_BITS, g_store.linkedList);
        if (ok) {
            const int32_t set = Db_NextSet(1, DBT_MESH_TRIANGLE, DB_SEEK_AT_OR_AFTER, SET_MAIN + 1);
            bool written = !Id_IsNone(set);
            std::vector<int32_t> ids;
            std::vector<MeshTriangleRecord> records;
            int32_t id = 1;
            for (int32_t t = 0; written && t <= s->triangleCount; t++) {
                // The records go out a run of pages at a time, the last run after the last triangle.
                if (t == s->triangleCount || ids.size() >= STORE_TRIANGLE_BATCH) {
                    written = WriteTriangleRecords(set, ids, records);
                    ids.clear();
                    records.clear();
                    if (t == s->triangleCount) break;
                }
                const TriMeshTriangle& tr = s->triangles[t];
                if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
                MeshTriangleRecord r{};
                for (int k = 0; k < 3; k++) {
                    r.cornerId[k][0] = s->vertices[tr.corner[k]].recordId;
                    r.cornerId[k][1] = s->vertices[tr.corner[k]].recordSet;
                }
                ids.push_back(id++);
                records.push_back(r);
            }
            if (written) result = set;
            else if (!Id_IsNone(set)) Db_DeleteSet(DBT_MESH_TRIANGLE, set);
        }
    }
    if (result == 0) RemoveAddedPoints();
    Mesh_TriReset();
    return result;
}

namespace {

// Elements written together (a page run each), some 15 MB of records.
constexpr size_t STORE_ELEMENT_BATCH = 65536;

// The boundary points of one loop, read in ID order at its first use: table[position - first],
// used[...] telling which positions hold a record. A loop whose positions spread far beyond its
// count, or one kept in memory blocks, is read a point at a time instead.
struct LoopPoints {
    bool direct = false;
    int32_t first = 0;
    std::vector<BoundaryPointRecord> table;
    std::vector<uint8_t> used;
};

struct CornerReader {
    std::map<int32_t, LoopPoints> loops;

    LoopPoints& Loop(int32_t loop)
    {
        auto [it, fresh] = loops.try_emplace(loop);
        LoopPoints& l = it->second;
        if (!fresh) return l;
        if (BMesh_InMemory()) {
            l.direct = true;
            return l;
        }
        std::vector<int32_t> ids;
        std::vector<BoundaryPointRecord> points;
        for (DbBatchWalk<BoundaryPointRecord> walk(loop, 1024); walk.Next();) {
            ids.push_back(walk.Id());
            points.push_back(walk.Record());
        }
        if (ids.empty()) return l;
        const int64_t span = static_cast<int64_t>(ids.back()) - ids.front() + 1;
        if (span > 4 * static_cast<int64_t>(ids.size()) + 1024) {
            l.direct = true;
            return l;
        }
        l.first = ids.front();
        l.table.resize(static_cast<size_t>(span));
        l.used.assign(static_cast<size_t>(span), 0);
        for (size_t i = 0; i < ids.size(); i++) {
            l.table[static_cast<size_t>(ids[i] - l.first)] = points[i];
            l.used[static_cast<size_t>(ids[i] - l.first)] = 1;
        }
        return l;
    }

    // The point as BMesh_ReadPoint gives it.
    bool Read(int32_t loop, int32_t position, BoundaryPointRecord* p)
    {
        LoopPoints& l = Loop(loop);
        if (l.direct) return BMesh_ReadPoint(loop, position, p);
        const int64_t at = static_cast<int64_t>(position) - l.first;
        if (at < 0 || at >= static_cast<int64_t>(l.used.size()) || !l.used[static_cast<size_t>(at)]) return false;
        *p = l.table[static_cast<size_t>(at)];
        return true;
    }

    // After the point's record was rewritten: the table takes it as read back.
    bool Reread(int32_t loop, int32_t position, BoundaryPointRecord* p)
    {
        if (!BMesh_ReadPoint(loop, position, p)) return false;
        LoopPoints& l = Loop(loop);
        const int64_t at = static_cast<int64_t>(position) - l.first;
        if (!l.direct && at >= 0 && at < static_cast<int64_t>(l.used.size())) l.table[static_cast<size_t>(at)] = *p;
        return true;
    }
};

// The elements built so far, written in ID order; the node counters wait for the end.
struct ElementBatch {
    std::vector<int32_t> ids;
    std::vector<ElementRecord> records;
    std::vector<int32_t> nodeRefs;
    int32_t listSet = 0;

    // Writes the batch but, with keepLast, its last element, which stays for the next write.
    bool Write(bool keepLast)
    {
        const size_t n = ids.size() - (keepLast && !ids.empty() ? 1 : 0);
        if (n == 0) return true;
        const bool ok = Elem_StoreSorted(static_cast<int32_t>(n), ids.data(), records.data(), &nodeRefs);
        for (size_t i = 0; i < n; i++) {
            if (!ok && !Db_RecordExists(DBT_ELEMENT, SET_MAIN, ids[i])) break;
            IdList_Add(DBT_ID_BITS, listSet, ids[i]);
        }
        ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(n));
        return ok;
    }

    // The last write: the free-ID search of the boundary mesher ends on the last element's ID,
    // as one write after another leaves it, and every node counter is raised once.
    bool Finish()
    {
        bool ok = Write(true);
        if (ok && !ids.empty()) {
            BMesh_NextFreeId(DBT_ELEMENT);
            ok = Write(false);
        }
        Elem_RaiseNodeReferences(&nodeRefs);
        return ok;
    }
};

}  // namespace

bool Mesh_StoreTriangleElements(const BoundaryRecord* boundary, int32_t triangleSet, BoundaryMeshOptions* o,
                                bool reversed)
{
    CornerReader corners;
    ElementBatch batch;
    batch.listSet = o->elementListSet;
    bool ok = true;
    int32_t eid = 0;  // the last element ID given, 0 before the first
    for (DbBatchWalk<MeshTriangleRecord> walk(triangleSet, 1024); ok && walk.Next();) {
        const MeshTriangleRecord& t = walk.Record();
        ElementRecord e = *o->elementTemplate;
        for (int k = 0; ok && k < 3; k++) {
            const int32_t loop = t.cornerId[k][1], position = t.cornerId[k][0];
            BoundaryPointRecord p;
            ok = corners.Read(loop, position, &p);
            if (ok && p.nodeId == 0) {
                int32_t at = position;
                ok = BMesh_AddPoint(boundary, loop, &at, p.x, p.y, p.size, p.boundary, 0, p.group) &&
                     corners.Reread(loop, position, &p);
            }
            e.node[k] = p.nodeId;
        }
        if (!ok) break;
        if (reversed) std::swap(e.node[1], e.node[2]);
        e.topology = TOPO_TRIA3;
        // The element IDs are the free ones in turn from the boundary mesher's search, as the
        // search gives them when each element is written before the next is asked for.
        eid = eid == 0 ? BMesh_NextFreeId(DBT_ELEMENT)
                       : (eid < ID_MAX ? Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, eid + 1, 1) : 0);
        if (!Id_IsValid(eid)) {
            ok = false;
            break;
        }
        batch.ids.push_back(eid);
        batch.records.push_back(e);
        if (batch.ids.size() >= STORE_ELEMENT_BATCH) ok = batch.Write(false);
    }
    return batch.Finish() && ok;
}
