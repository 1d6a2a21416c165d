// Transition meshing: nodes along each edge of a walk, the plane of the closed boundary and the
// boundary mesher (its option dialog asked through the mesh hooks). A cancelled or failed run
// deletes the nodes it placed along the edges and keeps the corner nodes.
#include "mesh/mesh_edit_transition.h"

#include <algorithm>
#include <cmath>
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
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "entities/entity_hooks.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_boundary_surface.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win.h"

namespace {

// Builds a closed loop of boundary points edge by edge and passes it to the boundary mesher. A run
// calls Transition_Start, then Transition_PlaceEdge for the edges in walking order with one
// running position that starts at 1, and finally Transition_Close. The steps share two bit-set
// lists, the nodes on the edges and the corners among them, and point loop 1. Transition_CleanUp
// depends on both lists to tell placed nodes from corners, so they must survive until the run has
// ended.
constexpr int32_t EDGE_LIST = 1, CORNER_LIST = 2, LOOP = 1;

bool NodeExists(int32_t id) { return id > 0 && Db_RecordExists(DBT_NODE, SET_MAIN, id); }

bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Cancel or failure: the nodes placed along the edges go, the corner nodes stay.
bool CleanUp()
{
    // The corners must leave the edge list before the deletion, or they would be deleted with it.
    // With edge nodes 5, 9, 20, 21 and corners 5, 9, only 20 and 21 go.
    IdList_Subtract(DBT_ID_BITS, EDGE_LIST, CORNER_LIST);
    if (Id_IsValid(IdList_Next(DBT_ID_BITS, EDGE_LIST, -1)))
        Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, EDGE_LIST, 0, false, false);
    BMesh_ClearLoop(LOOP);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(DBT_ID_BITS, EDGE_LIST);
    Db_DeleteSet(DBT_ID_BITS, CORNER_LIST);
    return false;
}

// Nodes along the edge from -> to (the to node closes the edge) appended to the loop.
bool PlaceEdge(const TransitionState& s, int32_t* position)
{
    // The from node is not appended here; it enters the loop as the closing node of another edge,
    // so a closed walk holds each corner once.
    double a[3], b[3];
    if (!NodeAt(s.fromNode, a) || !NodeAt(s.toNode, b)) return false;
    const double length =
        std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    const int32_t n = Mesh_TransitionEdgeCount(length, s.count, s.size, s.bias);
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    BoundaryPointRecord point{};
    point.boundary = 1;
    // An edge of n elements has n + 1 nodes, with from as number 1 and to as number n + 1. For n =
    // 4 this places numbers 2, 3 and 4; for n = 1 it places none.
    for (int32_t i = 2; i <= n; i++) {
        bool degenerate = false;
        double x, y, z;
        Vec_BiasedPosition(0, i, n + 1, s.bias, &degenerate, a, b, &x, &y, &z, false);
        if (degenerate) break;
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1, 1);
        if (!Id_IsValid(id)) return false;
        NodeRecord node = tmpl;
        node.x = x;
        node.y = y;
        node.z = z;
        // The list entry is what lets CleanUp find the node again if a later step fails.
        if (!Ent_StoreNode(id, &node, false) || !IdList_Add(DBT_ID_BITS, EDGE_LIST, id)) return false;
        // The next search starts one increment further: from 100 with increment 10 the nodes
        // become 100, 110, 120 as long as those ids are free.
        h->nextFreeId[DBT_NODE] = id + step;
        point.nodeId = id;
        if (!BMesh_WritePoint(LOOP, (*position)++, &point)) return false;
    }
    point.nodeId = s.toNode;
    return IdList_Add(DBT_ID_BITS, EDGE_LIST, s.toNode) && IdList_Add(DBT_ID_BITS, CORNER_LIST, s.toNode) &&
           BMesh_WritePoint(LOOP, (*position)++, &point);
}

// The plane frame of the loop (unit normal given) and the mesh coordinates of its points.
bool PlaneFrame(BoundaryRecord* rec, const double normal[3], int32_t points)
{
    // The first node of the edge list becomes the frame's origin; the loop below looks for a
    // second node that gives the first axis.
    const int32_t firstId = IdList_Next(DBT_ID_BITS, EDGE_LIST, -1);
    double origin[3];
    if (!NodeAt(firstId, origin)) return false;
    double rows[3][3] = {{origin[0], origin[1], origin[2]}, {0, 0, 0}, {0, 0, 0}};
    bool found = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, EDGE_LIST, firstId); Id_IsValid(id) && !found;
         id = IdList_Next(DBT_ID_BITS, EDGE_LIST, id)) {
        double p[3];
        if (!NodeAt(id, p)) continue;
        double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        const double along = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
        // Removing the part along the normal keeps the first axis in the plane even when the node
        // lies slightly off it.
        for (int32_t k = 0; k < 3; k++) d[k] -= along * normal[k];
        // A node that coincides with the origin, or lies straight above or below it, gives no
        // direction and is skipped.
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 1e-15) continue;
        for (int32_t k = 0; k < 3; k++) {
            rows[1][k] = origin[k] + d[k];
            rows[2][k] = origin[k] + normal[k];
        }
        // A point in the plane off axis 1: the normal crossed with axis 1.
        const double c[3] = {normal[1] * d[2] - normal[2] * d[1], normal[2] * d[0] - normal[0] * d[2],
                             normal[0] * d[1] - normal[1] * d[0]};
        // For normal (0,0,1) and d = (1,0,0) the cross product is (0,1,0), so the third point
        // fixes the second axis at a right angle to the first.
        for (int32_t k = 0; k < 3; k++) rows[2][k] = origin[k] + c[k];
        found = true;
    }
    if (!found) return false;
    Vec_PointsToAxes(rows);
    for (int32_t k = 0; k < 3; k++) {
        rec->planeX[k] = rows[0][k];
        rec->planeY[k] = rows[1][k];
        rec->planeNormal[k] = rows[2][k];
    }
    rec->mappingKind = BND_MAP_PLANAR;
    for (int32_t pos = 1; pos <= points; pos++) {
        BoundaryPointRecord b;
        double p[3];
        if (!BMesh_ReadPoint(LOOP, pos, &b) || !NodeAt(b.nodeId, p)) return false;
        // The coordinates are plain projections measured from the model origin, not from the first
        // node. With axes along x and y, the point (3,4,5) gets x = 3 and y = 4, and as the first
        // point it sets the plane offset to 5.
        b.x = rec->planeX[0] * p[0] + rec->planeX[1] * p[1] + rec->planeX[2] * p[2];
        b.y = rec->planeY[0] * p[0] + rec->planeY[1] * p[1] + rec->planeY[2] * p[2];
        if (pos == 1)
            rec->planeOffset = rec->planeNormal[0] * p[0] + rec->planeNormal[1] * p[1] + rec->planeNormal[2] * p[2];
        if (!BMesh_WritePoint(LOOP, pos, &b)) return false;
    }
    return true;
}

}  // namespace

int32_t Mesh_TransitionEdgeCount(double length, int32_t count, double size, double bias)
{
    // A given count wins over size and bias and is returned without the upper limit below.
    if (count > 0) return count;
    double s = size;
    // Size 2 with bias 3 gives a mean of 2 * 4 / 2 = 4, so length 10 yields floor(2.5 + 0.5) = 3
    // elements. Bias 1/3 gives the same mean; a bias of 0 or less leaves the size uncorrected.
    if (bias >= 1.0) s = size * (1.0 + bias) / 2.0;
    else if (bias > 0.0) s = size * (1.0 / bias + 1.0) / 2.0;
    // Written as a negation so that a size that is not a number also ends in one element.
    if (!(s > 0.0)) return 1;
    const double n = std::floor(length / s + 0.5);
    // The limits are applied while the value is still a double, so a tiny size cannot overflow the
    // conversion.
    return n < 1.0 ? 1 : n > 65535.0 ? 65535 : static_cast<int32_t>(n);
}

void Transition_Start()
{
    // Ids left in these lists by an earlier run would enter the plane search and could be deleted
    // by CleanUp.
    Db_DeleteSet(DBT_ID_BITS, EDGE_LIST);
    Db_DeleteSet(DBT_ID_BITS, CORNER_LIST);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
}

bool Transition_NodeExists(int32_t id) { return NodeExists(id); }

bool Transition_PlaceEdge(const TransitionState& s, int32_t* position) { return PlaceEdge(s, position); }

bool Transition_CleanUp() { return CleanUp(); }

int32_t Transition_Close(HWND parent, BoundaryMeshOptions* options, int32_t position)
{
    BoundaryRecord rec{};
    double normal[3];
    // The plane finder reports nodes that span no plane itself.
    const bool plane = Mesh_FindBoundarySurface(0, DBT_NODE, EDGE_LIST, &normal[0], &normal[1], &normal[2]);
    if (!plane || !PlaneFrame(&rec, normal, position - 1)) {
        if (plane) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MESH_SURFACE);
        // Only the loop and its points are dropped; both node lists stay, so the caller can still
        // clean up.
        BMesh_ClearLoop(LOOP);
        Db_DeleteAllSets(DBT_BOUNDARY_POINT);
        return 0;
    }
    // A cancelled dialog skips the mesher. Either way the lists are left intact for
    // Transition_CleanUp, which the caller must run after -1.
    if (!Mesh_BoundaryMeshDialog(parent, options, 4, 0, true, false, nullptr) ||
        !Mesh_MeshBoundaries(parent, &rec, LOOP, 1, EDGE_LIST, options, true))
        return -1;
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    return 1;
}
