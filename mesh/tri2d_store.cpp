// The planar triangulator's database road: loops in, triangle records out.
#include "mesh/tri2d_store.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/mesh_triangle_record.h"
#include "mesh/bmesh_loops.h"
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
            int32_t id = 1;
            for (int32_t t = 0; written && t < s->triangleCount; t++) {
                const TriMeshTriangle& tr = s->triangles[t];
                if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
                MeshTriangleRecord r{};
                for (int k = 0; k < 3; k++) {
                    r.cornerId[k][0] = s->vertices[tr.corner[k]].recordId;
                    r.cornerId[k][1] = s->vertices[tr.corner[k]].recordSet;
                }
                int32_t key = id;
                if (!Db_Write(key, &r, set)) {
                    Msg_PrintText(MSGF_NEWLINE, 0, "Error Storing Triangle %ld", static_cast<long>(id));
                    written = false;
                }
                id++;
            }
            if (written) result = set;
            else if (!Id_IsNone(set)) Db_DeleteSet(DBT_MESH_TRIANGLE, set);
        }
    }
    if (result == 0) RemoveAddedPoints();
    Mesh_TriReset();
    return result;
}
