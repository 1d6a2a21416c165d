// Loops and boundary nodes of a stored boundary: the curves' mesh divisions become nodes and loop
// points; a planar boundary gets its plane frame from the nodes, a mapped one its (u, v).
#include "mesh/bmesh_attach.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "entities/entity_hooks.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "mesh/bmesh_decompose.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_boundary_surface.h"

namespace {

constexpr int32_t MSG_CIRCLE_TOO_FEW = 10923;
constexpr int32_t MSG_CIRCLE_FEW = 10922;
constexpr int32_t MSG_CANNOT_ATTACH = 10440;
constexpr double ATTACH_TINY = 1e-15;

double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool ReadNodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The plane frame of a planar boundary from its nodes: the fitted normal, axis 1 from the first
// node towards the first one that lies apart from it in the plane, the offset through the outer
// loop's first point. Then every loop point gets its plane coordinates.
bool PlanarFrame(BoundaryRecord* boundary, int32_t boundaryNodes, int32_t firstLoop, int32_t loops)
{
    double n[3];
    if (!Mesh_FindBoundarySurface(0, DBT_NODE, boundaryNodes, &n[0], &n[1], &n[2])) return false;  // prints 10430
    double origin[3], axis[3] = {0, 0, 0};
    int32_t id = IdList_Next(DBT_ID_BITS, boundaryNodes, -1);
    if (!Id_IsValid(id) || !ReadNodeAt(id, origin)) return false;
    bool found = false;
    for (id = IdList_Next(DBT_ID_BITS, boundaryNodes, id); Id_IsValid(id) && !found;
         id = IdList_Next(DBT_ID_BITS, boundaryNodes, id)) {
        double p[3];
        if (!ReadNodeAt(id, p)) continue;
        double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        const double off = Dot3(d, n);
        for (int k = 0; k < 3; k++) d[k] -= off * n[k];
        if (std::sqrt(Dot3(d, d)) >= ATTACH_TINY) {
            for (int k = 0; k < 3; k++) axis[k] = d[k];
            found = true;
        }
    }
    if (!found) return false;
    double rows[3][3];
    double c[3];
    Vec_Cross(n, axis, &c[0], &c[1], &c[2]);
    for (int k = 0; k < 3; k++) {
        rows[0][k] = origin[k];
        rows[1][k] = origin[k] + axis[k];
        rows[2][k] = origin[k] + c[k];
    }
    Vec_PointsToAxes(rows);
    for (int k = 0; k < 3; k++) {
        boundary->planeX[k] = rows[0][k];
        boundary->planeY[k] = rows[1][k];
        boundary->planeNormal[k] = rows[2][k];
    }
    bool offsetSet = false;
    for (int32_t loop = firstLoop; loop < firstLoop + loops; loop++)
        for (int32_t p = BMesh_FirstPoint(loop); p <= BMesh_LastPoint(loop);
             p = BMesh_NextPoint(BMESH_NEXT_UP, loop, p)) {
            BoundaryPointRecord pt;
            double m[3];
            if (!BMesh_ReadPoint(loop, p, &pt) || !ReadNodeAt(pt.nodeId, m)) continue;
            pt.x = Dot3(boundary->planeX, m);
            pt.y = Dot3(boundary->planeY, m);
            if (!offsetSet) {
                boundary->planeOffset = Dot3(boundary->planeNormal, m);
                offsetSet = true;
            }
            if (!BMesh_WritePoint(loop, p, &pt)) return false;
        }
    return true;
}

void WarnFewOnCircle(int32_t curveId, int32_t points)
{
    if (points <= 3)
        Msg_Print(MSGF_ERROR, MSG_CIRCLE_TOO_FEW, static_cast<long>(curveId), static_cast<long>(points - 1));
    else if (points == 4)
        Msg_Print(MSGF_HILITE, MSG_CIRCLE_FEW, static_cast<long>(curveId), static_cast<long>(points - 1));
}

}  // namespace

bool BMesh_AttachToGeometry(BoundaryRecord* boundary, int32_t boundaryId, int32_t firstLoop, int32_t boundaryNodes,
                            bool report, int32_t* loopCount)
{
    (void)boundaryId;
    (void)report;
    BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    const uint8_t inMemory = o->inMemory;
    o->inMemory = 0;
    Db_DeleteSet(DBT_ID_BITS, boundaryNodes);
    IdList_Reserve(DBT_ID_BITS, boundaryNodes);
    double* params = nullptr;
    auto fail = [&]() {
        Curve_FreeDivisions(&params);
        Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, boundaryNodes, 0, false, false);
        Db_DeleteSet(DBT_ID_BITS, boundaryNodes);
        BMesh_FreeLoops();
        o->inMemory = inMemory;
        return false;
    };

    const bool mapped = boundary->mappingKind == BND_MAP_SURFACE;
    SurfaceRecord surface{};
    if (mapped) {
        int32_t key = boundary->mappingSurface;
        if (!Db_Read(key, &surface)) return fail();
        if (!o->surfaceDefinition && !Surf_LoadDefinition(nullptr, boundary->mappingSurface, &surface,
                                                          &o->surfaceDefinition, false, false, false))
            return fail();
    }
    NodeRecord nodeTemplate;
    Ent_InitNewRecord(DBT_NODE, &nodeTemplate);

    int32_t loop = firstLoop, position = 1, holes = 0;
    bool seenCurve = false;
    for (int32_t slot = 0; slot < BOUNDARY_MAX_CURVES; slot++) {
        const int32_t curveId = boundary->curve[slot];
        if (curveId == 0) continue;
        const uint8_t flags = boundary->curveFlags[slot];
        if (flags & BND_LOOP_FIRST) {
            if (seenCurve) {
                loop++;
                holes++;
            }
            BMesh_ClearLoop(loop);
            position = 1;
        }
        seenCurve = true;
        CurveRecord c;
        static BsplineRecord b;  // 1880 bytes: kept off the stack
        if (!Curve_ReadById(curveId, &c, &b)) continue;
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1.0;
        Curve_MeshDivisions(curveId, &c, &b, false, &n, &bias, &centre, &kind, &params);
        if (c.kind == CURVE_CIRCLE) WarnFewOnCircle(curveId, n);
        const bool reversed = (flags & BND_REVERSED) != 0;
        for (int32_t l = 0; l <= n - 2; l++) {
            const int32_t v = reversed ? n - l - 1 : l;
            double at[3];
            if (!Curve_DivisionPoint(&c, &b, v, n, bias, centre, kind, params, at)) continue;
            const int32_t nodeId = BMesh_NextFreeId(DBT_NODE);
            if (!Id_IsValid(nodeId)) return fail();
            BoundaryPointRecord pt{};
            if (mapped) {
                // The division's own curve parameter, the one its point was evaluated at.
                const double t = Curve_BiasedParam(v, n, bias, centre, kind, params);
                double u = 0, w = 0;
                if (!Surf_BoundaryParamToPoint(curveId, t, false, boundary->mappingSurface, &surface, at, &u, &w)) {
                    char surfaceWord[21], boundaryWord[21];
                    Entities_TypeName(DBT_SURFACE, surfaceWord);
                    Entities_TypeName(DBT_BOUNDARY, boundaryWord);
                    Msg_Print(MSGF_ERROR, MSG_CANNOT_ATTACH, surfaceWord, static_cast<long>(boundary->mappingSurface),
                              surfaceWord, boundaryWord);
                    return fail();
                }
                PointListRecord r{};
                r.x = u;
                r.y = w;
                int32_t key = nodeId;
                if (!Db_Write(key, &r, o->parameterSet)) return fail();
                pt.x = u;
                pt.y = w;
            }
            pt.nodeId = nodeId;
            pt.size = 0;
            pt.boundary = 1;
            pt.group = 0;
            if (!BMesh_WritePoint(loop, position++, &pt)) return fail();
            NodeRecord node = nodeTemplate;
            node.x = at[0];
            node.y = at[1];
            node.z = at[2];
            if (!Ent_StoreNode(nodeId, &node, false)) return fail();
            IdList_Add(DBT_ID_BITS, boundaryNodes, nodeId);
            // The first division sits on the point where the walk along the curve starts.
            const int32_t endPoint = l == 0 ? Curve_EndPointsOfRecord(&c, &b, !reversed) : 0;
            const bool linked = endPoint != 0 ? IdList_AddGeomLink(DBT_POINT, endPoint, nodeId)
                                              : IdList_AddGeomLink(DBT_CURVE, curveId, nodeId);
            if (!linked) return fail();
        }
        Curve_FreeDivisions(&params);
    }
    const int32_t loops = holes + 1;
    if (!mapped && !PlanarFrame(boundary, boundaryNodes, firstLoop, loops)) return fail();
    o->inMemory = inMemory;
    *loopCount = loops;
    return true;
}
