// Mesh smoothing: the command (dialog 179 asked through the hooks), its element and fixed-node
// lists and the parameter-plane road; the passes are in mesh_smooth_passes.cpp.
#include "mesh/mesh_smooth.h"

#include <cmath>
#include <cstring>
#include <map>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "entities/elements/elem_midside.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_types.h"
#include "geometry/surf_definition.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_pole_development.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"
#include "entities/elements/elem_free_tables.h"

namespace {

constexpr int32_t MSG_MIXED_KINDS = 10188;
constexpr int32_t MSG_NO_KIND = 10189;
constexpr int32_t PROMPT_SELECT_SMOOTH = 20834;
constexpr int32_t SELECT_METHOD_IDS = 90;  // selection by IDs
constexpr int32_t VIEW_RECORD = 22;
constexpr int32_t SMOOTH_FREE_EDGES = DBT_FREE_EDGE, SMOOTH_FREE_FACES = DBT_FREE_FACE;
constexpr int32_t PARAM_SMOOTH_RECORD = 71;

enum SmoothKind { KIND_NONE, KIND_PLANAR, KIND_SOLID };

int32_t FirstUnusedBits(int32_t from)
{
    for (int32_t set = from;; set++)
        if (Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) return set;
}

}  // namespace

namespace {

// The elements picked by the user, in ID list 1, and whether they are planar or solid. False
// (with the list deleted) when nothing is picked or the kinds are mixed or unknown.
bool SelectSmoothElements(HWND parent, int32_t* kind)
{
    if (MeshUi_SelectEntities(parent, MESH_SELECT_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(DBT_ELEMENT),
                              DBT_ELEMENT, PROMPT_SELECT_SMOOTH, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1) <= 0)
        return false;
    bool planar = false, solid = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 1, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        planar = planar || Mesh_IsSmoothPlanarType(e.elemType);
        solid = solid || Mesh_IsSmoothSolidType(e.elemType);
    }
    if (planar && solid) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MIXED_KINDS);
        Db_DeleteSet(DBT_ID_BITS, 1);
        return false;
    }
    if (!planar && !solid) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_KIND);
        Db_DeleteSet(DBT_ID_BITS, 1);
        return false;
    }
    *kind = planar ? KIND_PLANAR : KIND_SOLID;
    return true;
}

// The fixed nodes: those on the free edges (planar) or free faces (solid). False when a list
// cannot be built or grown.
bool CollectFixedNodes(int32_t kind, int32_t elementList, int32_t fixedList)
{
    int32_t table = 1;
    while (Db_RecordExists(VIEW_RECORD, SET_MAIN, table)) table++;
    bool ok = true;
    if (kind == KIND_PLANAR) {
        ok = ElemFree_BuildEdges(elementList, table) >= 0;
        for (int32_t id = 1; ok; id++) {
            FreeEdgeRecord r;
            if (!Db_ReadAs(SMOOTH_FREE_EDGES, id, &r, table)) break;
            ok = IdList_Add(DBT_ID_BITS, fixedList, r.node[0]) && IdList_Add(DBT_ID_BITS, fixedList, r.node[1]);
        }
        Db_DeleteSet(SMOOTH_FREE_EDGES, table);
    } else {
        ok = ElemFree_BuildFaces(elementList, table) >= 0;
        for (int32_t id = 1; ok; id++) {
            FreeFaceRecord r;
            ElementRecord e;
            if (!Db_ReadAs(SMOOTH_FREE_FACES, id, &r, table)) break;
            if (!Mesh_ReadElement(r.element, &e)) continue;
            int32_t nodes[ELEM_FACE_NODES];
            uint8_t edge, tri, mid;
            if (!Gdi_ElementFaceNodes(e, r.face, nodes, 0, 0, &edge, &tri, &mid)) continue;
            for (int32_t k = 0; ok && k < ELEM_FACE_NODES; k++)
                if (nodes[k] != 0) ok = IdList_Add(DBT_ID_BITS, fixedList, nodes[k]);
        }
        Db_DeleteSet(SMOOTH_FREE_FACES, table);
    }
    return ok;
}

// Element and fixed-node lists the command builds itself when it is not given both: the picked
// elements and the nodes on their free boundary. *built tells whether they are the command's to
// delete. False when the user cancels or a list cannot be built.
bool BuildSmoothLists(HWND parent, int32_t* elementList, int32_t* fixedList, bool* built)
{
    int32_t kind = KIND_NONE;
    if (*elementList != 0) {
        kind = *fixedList == 0 ? KIND_SOLID : KIND_PLANAR;
    } else {
        if (!SelectSmoothElements(parent, &kind)) return false;
        *elementList = 1;
    }
    *fixedList = FirstUnusedBits(2);
    if (*fixedList == *elementList) *fixedList = FirstUnusedBits(*elementList + 1);
    *built = true;
    if (!CollectFixedNodes(kind, *elementList, *fixedList)) {
        Db_DeleteSet(DBT_ID_BITS, *fixedList);
        Db_DeleteSet(DBT_ID_BITS, *elementList);
        return false;
    }
    return true;
}

// The given options or those asked in the dialog, handed back when asked; false when cancelled.
bool ChooseSmoothOptions(HWND parent, uint8_t useGiven, uint8_t returnOptions, uint8_t* method, double* tolerance,
                         int32_t* iterations, SmoothingOptions* options)
{
    bool proceed = true;
    if (useGiven) {
        options->method = *method;
        options->tolerance = *tolerance;
        options->iterations = *iterations;
    } else {
        proceed = MeshUi_SmoothOptions(parent, options);
    }
    if (proceed && returnOptions) {
        *method = options->method;
        *tolerance = options->tolerance;
        *iterations = options->iterations;
    }
    return proceed;
}

// The nodes move to their parameter-plane points (developed round the pole with a development);
// fixed nodes keep their model position in the point record and every node's old record is kept
// in *original. False when a write fails.
bool MoveNodesToParameterPlane(const SmoothNeighbours& nodes, int32_t paramSet, int32_t fixedList,
                               const PoleDevelopment* development, std::map<int32_t, NodeRecord>* original)
{
    bool ok = true;
    for (size_t i = 0; ok && i < nodes.nodes.size(); i++) {
        const int32_t id = nodes.nodes[i];
        NodeRecord n;
        PointListRecord p;
        if (!Db_Read(id, &n) || !Db_ReadAs(PARAM_SMOOTH_RECORD, id, &p, paramSet)) continue;
        (*original)[id] = n;
        if (IdList_Contains(DBT_ID_BITS, fixedList, id)) {
            double xyz[3] = {n.x, n.y, n.z};
            std::memcpy(p.unused24, xyz, sizeof xyz);
            ok = Db_WriteAs(PARAM_SMOOTH_RECORD, id, &p, paramSet);
        }
        n.x = p.x;
        n.y = p.y;
        n.z = 0;
        if (development) Mesh_DevelopPole(development, p.x, p.y, &n.x, &n.y);
        ok = ok && Db_Write(id, &n);
    }
    return ok;
}

// The smoothed parameter-plane points go back onto the surface (fixed nodes to their kept
// position); false when the surface cannot be loaded or a node cannot be written.
bool MapNodesToSurface(const SmoothNeighbours& nodes, int32_t surfaceId, const SurfaceRecord* surface, int32_t paramSet,
                       int32_t fixedList, const PoleDevelopment* development,
                       const std::map<int32_t, NodeRecord>& original)
{
    SurfaceDefinition* def = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, surface, &def, false, false, false)) {
        // Without the surface the nodes cannot be mapped back: they return where they were.
        for (auto [id, n] : original) Db_Write(id, &n);
        return false;
    }
    bool result = true;
    for (int32_t id : nodes.nodes) {
        NodeRecord n;
        PointListRecord p;
        if (!Db_Read(id, &n) || !Db_ReadAs(PARAM_SMOOTH_RECORD, id, &p, paramSet)) continue;
        if (IdList_Contains(DBT_ID_BITS, fixedList, id)) {
            double xyz[3];
            std::memcpy(xyz, p.unused24, sizeof xyz);
            n.x = xyz[0];
            n.y = xyz[1];
            n.z = xyz[2];
        } else {
            PointListRecord q{};
            q.x = n.x;
            q.y = n.y;
            if (development) Mesh_UndevelopPole(development, n.x, n.y, &q.x, &q.y);
            n.x = q.x;
            n.y = q.y;
            Db_WriteAs(PARAM_SMOOTH_RECORD, id, &q, paramSet);
            double xyz[3];
            Surf_EvalMeshParams(def, n.x, n.y, xyz);
            n.x = xyz[0];
            n.y = xyz[1];
            n.z = xyz[2];
        }
        if (!Db_Write(id, &n)) {
            result = false;
            break;
        }
    }
    Surf_FreeDefinition(&def);
    return result;
}

// The plane of a face's smoothing on the face: its parameters, or a pole development of them.
struct PlaneOnFace {
    const PoleDevelopment* development;  // null: the plane is the face's parameters
    const SurfaceDefinition* definition;
};

bool PlaneOnFacePoint(const void* context, double x, double y, double point[3])
{
    const PlaneOnFace* f = static_cast<const PlaneOnFace*>(context);
    double u = x, v = y;
    if (f->development) Mesh_UndevelopPole(f->development, x, y, &u, &v);
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
    Surf_EvalMeshParams(f->definition, u, v, point);
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

// The passes in a face's plane, kept from folding the face's elements on the face (the plane's
// orientation says nothing about the face's next to a pole or a seam). In a pole development
// each node moves towards the mean of its neighbours on the face, so that the ring round the pole
// keeps its size (the plane's lengths shrink towards the pole as the face's do not); in the
// parameters towards the mean of their parameters. Without the face the plane alone is used.
bool SmoothOnFace(const SmoothingOptions& options, const SmoothNeighbours& nodes, int32_t elementList,
                  int32_t fixedList, int32_t surfaceId, const SurfaceRecord* surface,
                  const PoleDevelopment* development, uint8_t detailed)
{
    SurfaceDefinition* def = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, surface, &def, false, false, false))
        return Mesh_SmoothNodes(&options, nodes, fixedList, elementList, detailed);
    const PlaneOnFace face{development, def};
    const SmoothSurfacePlane plane{PlaneOnFacePoint, &face, development != nullptr};
    const bool ok = Mesh_SmoothNodes(&options, nodes, fixedList, elementList, detailed, &plane);
    Surf_FreeDefinition(&def);
    return ok;
}

// The smoothing passes over the gathered nodes, with the element list guarded against inversion,
// then midside nodes and the mapping back to the surface.
bool SmoothGivenNodes(const SmoothingOptions& options, const SmoothNeighbours& nodes, int32_t elementList,
                      int32_t fixedList, int32_t surfaceId, const SurfaceRecord* surface, int32_t paramSet,
                      bool hasMidside, uint8_t detailed, const PoleDevelopment* development)
{
    const bool parameterPlane = surfaceId != 0 && surface != nullptr;
    if (!parameterPlane) development = nullptr;
    std::map<int32_t, NodeRecord> original;  // free nodes before the parameter-plane pass
    bool ok = true;
    if (parameterPlane) ok = MoveNodesToParameterPlane(nodes, paramSet, fixedList, development, &original);
    if (parameterPlane)
        ok = ok && SmoothOnFace(options, nodes, elementList, fixedList, surfaceId, surface, development, detailed);
    else
        ok = ok && Mesh_SmoothNodes(&options, nodes, fixedList, elementList, detailed);
    bool result = ok;
    if (ok && hasMidside) Elem_UpdateMidsideNodes(elementList, fixedList);
    if (ok && parameterPlane &&
        !MapNodesToSurface(nodes, surfaceId, surface, paramSet, fixedList, development, original))
        result = false;
    return result;
}

}  // namespace

bool Mesh_SmoothCmd(HWND parent, int32_t elementList, int32_t fixedList, uint8_t useGiven, uint8_t returnOptions,
                    uint8_t* method, double* tolerance, int32_t* iterations, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t /*unused*/, int32_t paramSet, uint8_t detailed,
                    const PoleDevelopment* development)
{
    bool deleteLists = false;
    if (elementList == 0 || fixedList == 0 || fixedList == -1) {
        if (!BuildSmoothLists(parent, &elementList, &fixedList, &deleteLists)) return false;
    }
    IdList_ToRanges(DBT_ID_BITS, fixedList, DBT_ID_RANGES, fixedList, 1);

    SmoothingOptions options{1, 0.001, 10, fixedList};
    bool result = false;
    const bool proceed = ChooseSmoothOptions(parent, useGiven, returnOptions, method, tolerance, iterations, &options);
    bool hasMidside = false;
    if (proceed) {
        SmoothNeighbours nodes;
        Mesh_BuildSmoothingNeighbours(elementList, options.method, &nodes, &hasMidside);
        result = SmoothGivenNodes(options, nodes, elementList, fixedList, surfaceId, surface, paramSet, hasMidside,
                                  detailed, development);
        Display_InvalidateAllCaches(true, true, true, false, true, true);
    }
    Db_DeleteSet(DBT_ID_RANGES, fixedList);
    if (deleteLists) {
        Db_DeleteSet(DBT_ID_BITS, fixedList);
        Db_DeleteSet(DBT_ID_BITS, elementList);
    }
    return result;
}
