// The surface meshing command: per surface a mapped grid of nodes evaluated on the surface (the
// grid road) handed to the grid generator, or the boundary mesher for boundary surfaces; nodes are
// tied to the points, curves and surface they lie on, and merged with coincident nodes at the end.
#include "mesh/mesh_surface_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "editing/merge/merge_coincident.h"
#include "core/msg/message_ask.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_map.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_geom_options.h"
#include "mesh/mesh_grid_elements.h"
#include "mesh/mesh_hard_points.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_surface_driver.h"
#include "mesh/mesh_ui_hooks.h"

namespace {

constexpr int32_t TITLE_SURFACE_CMD_SURFACES = 22403;
constexpr double QUAD_SURFACE_CMD_SPLIT_DEGREES = 60.0;  // the boundary mesher's default quad angle tolerance
constexpr int32_t TITLE_AUTOMESH = 24503;
constexpr int32_t ASK_SKIP_BOUNDARIES = 24504;
constexpr int32_t ASK_FREE_MESH = 24505;
// The part of the shortest face-mesh edge that the merge of the face meshes may bridge.
constexpr double MESH_FACE_MERGE_EDGE_PART = 0.1;
constexpr int32_t PARAM_SURFACE_CMD_RECORD = 71;

struct SurfaceRun {
    GeomMeshOptions o;
    int32_t orderSet, nodeSet, orderEntry;
    int32_t nextNode;
    BoundaryMeshOptions b;  // the boundary mesher's options for every surface of the command
    bool freeMesh;          // unequal opposite divisions go through their edge boundary
    bool useAttributes;     // surfaces mesh with their own mesh property and plate offset
};

// A set number free for both the order list and the bit set of new nodes.
int32_t FreeCommonSet()
{
    int32_t s = 1;
    for (int32_t guard = 0; guard < 1000; guard++) {
        const int32_t a = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, s);
        const int32_t b = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, a);
        if (a == b) return a;
        s = b;
    }
    return 0;
}

bool StoreNode(SurfaceRun& run, const double p[3], int32_t geomType, int32_t geomId, int32_t* id)
{
    *id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, run.nextNode, 1);
    if (!Id_IsValid(*id)) return false;
    run.nextNode = *id;
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    if (!Ent_StoreNode(*id, &n, false)) return false;
    if (geomId != 0 && !IdList_AddGeomLink(geomType, geomId, *id)) return false;
    return IdList_Add(DBT_ID_BITS, run.nodeSet, *id);
}

// End point of an edge of the definition: its start (in the edge's own sense) or end.
int32_t EdgePoint(const SurfaceDefinition* d, int32_t edge, bool start)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(d->edge[edge].curveId, &c, &b)) return 0;
    return Curve_EndPointsOfRecord(&c, &b, start != d->edge[edge].reversed);
}

// Parameter of grid position i of n on an edge (forward or reverse sense); with step 2 the odd
// positions lie halfway between the edge's divisions.
double EdgeParam(const CurveEvalBlock& e, bool forward, int32_t i, int32_t n, int32_t step)
{
    const int32_t points = n / step + 1;
    auto at = [&](int32_t k) {
        return Curve_BiasedParamOriented(forward, e.reversed, k, points, e.bias, e.centre, e.geometric, e.divisions);
    };
    if (step == 1 || i % 2 == 0) return at(i / step);
    return 0.5 * (at(i / 2) + at(i / 2 + 1));
}

// The grid road. A three-sided surface takes its u = 0 side and its apex from its third edge.
bool MeshGrid(HWND parent, SurfaceRun& run, int32_t surfaceId, const SurfaceDefinition* d)
{
    const bool three = d->sideCode == 2;
    const int32_t step = Mesh_GridStep();
    const int32_t nu = d->edge[0].divisionCount * step, nv = d->edge[1].divisionCount * step;
    if (nu < 1 || nv < 1) return false;
    const int32_t left = three ? 2 : 3;  // the edge along u = 0
    const CurveEvalBlock &e0 = d->edge[0], &e1 = d->edge[1], &e2 = d->edge[2], &eLeft = d->edge[left];
    const bool blendU = !three && (std::fabs(e0.bias - 1) > 1e-15 || std::fabs(e2.bias - 1) > 1e-15);
    const bool blendV = std::fabs(e1.bias - 1) > 1e-15 || std::fabs(eLeft.bias - 1) > 1e-15;
    const int32_t corner00 = EdgePoint(d, 0, true), corner10 = EdgePoint(d, 0, false);
    const int32_t corner11 = three ? EdgePoint(d, 1, false) : EdgePoint(d, 2, true);
    const int32_t corner01 = three ? corner11 : EdgePoint(d, 2, false);
    Db_DeleteSet(DBT_ID_ORDER, run.orderSet);
    for (int32_t j = 0; j <= nv; j++) {
        const double vj = EdgeParam(e1, true, j, nv, step);
        const double vj2 = blendV ? EdgeParam(eLeft, false, j, nv, step) : vj;
        const int32_t columns = three && j == nv ? 0 : nu;
        for (int32_t i = 0; i <= columns; i++) {
            const double ui = EdgeParam(e0, true, i, nu, step);
            const double ui2 = blendU ? EdgeParam(e2, false, i, nu, step) : ui;
            const double u = blendU ? ui + (static_cast<double>(j) / nv) * (ui2 - ui) : ui;
            const double v = blendV ? vj2 + (static_cast<double>(i) / nu) * (vj - vj2) : vj2;
            double p[3];
            Surf_EvalDefinition(d, true, three && j == nv ? 0.0 : u, three && j == nv ? 1.0 : v, p);
            int32_t type = DBT_SURFACE, geom = surfaceId;
            if (j == 0) {
                type = i == 0 || i == nu ? DBT_POINT : DBT_CURVE;
                geom = i == 0 ? corner00 : i == nu ? corner10 : e0.curveId;
            } else if (j == nv) {
                type = i == 0 || i == nu ? DBT_POINT : DBT_CURVE;
                geom = i == 0 ? corner01 : i == nu ? corner11 : e2.curveId;
            } else if (i == 0) {
                type = DBT_CURVE;
                geom = eLeft.curveId;
            } else if (i == nu) {
                type = DBT_CURVE;
                geom = e1.curveId;
            }
            if (type == DBT_POINT && geom == 0) {
                type = DBT_SURFACE;
                geom = surfaceId;
            }
            int32_t node = 0;
            if (!StoreNode(run, p, type, geom, &node)) return false;
            if (run.o.generateElements) {
                IdOrderEntryRecord r{};
                r.entity = node;
                int32_t key = Mesh_GridIndex(i + 1, j + 1, 1, nu + 1, nv + 1);
                if (!Db_Write(key, &r, run.orderSet)) return false;
            }
        }
    }
    bool ok = true;
    // A surface with hard points keeps its grid's elements in a list for their insertion.
    const bool hardPoints = run.o.generateElements && Db_RecordExists(DBT_HARD_POINTS, SET_MAIN, surfaceId);
    const int32_t elements = hardPoints ? Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, run.nodeSet + 1) : 0;
    if (run.o.generateElements)
        ok = Mesh_GenerateGridElements(parent, run.orderSet, run.o.elementShape == 2 ? TOPO_TRIA3 : TOPO_QUAD4,
                                       run.o.rightBias, run.o.alternate, three ? GRID_TRIANGLE : GRID_QUAD, nu + 1,
                                       nv + 1, 1, Id_IsValid(elements) ? elements : 0, surfaceId, false, true);
    Db_DeleteSet(DBT_ID_ORDER, run.orderSet);
    if (ok && hardPoints && Id_IsValid(elements)) {
        Mesh_InsertHardPoints(parent, surfaceId, elements, 0, QUAD_SURFACE_CMD_SPLIT_DEGREES, run.o.elementShape);
        Db_DeleteSet(DBT_ID_BITS, elements);
    }
    return ok;
}

// The lists a boundary-mesher run leaves: its nodes join the command's new nodes, then both go.
void TakeRunLists(SurfaceRun& run, bool ok)
{
    if (ok && run.b.nodeListSet != 0) IdList_AddList(DBT_ID_BITS, run.b.nodeListSet, run.nodeSet);
    if (run.b.nodeListSet != 0) Db_DeleteSet(DBT_ID_BITS, run.b.nodeListSet);
    if (run.b.elementListSet != 0) Db_DeleteSet(DBT_ID_BITS, run.b.elementListSet);
    run.b.nodeListSet = run.b.elementListSet = 0;
}

bool MeshBoundarySurface(HWND parent, SurfaceRun& run, int32_t surfaceId)
{
    const bool ok = Mesh_MeshBoundaries(parent, nullptr, surfaceId, 0, 0, &run.b, false);
    TakeRunLists(run, ok);
    return ok;
}

// The edge-boundary road: the surface's edges cut at their divisions as one loop in the surface's
// parameters (in edge-length coordinates when both directions have a length), meshed freely.
bool MeshEdgeBoundary(HWND parent, SurfaceRun& run, int32_t surfaceId, const SurfaceDefinition* d)
{
    const bool three = d->sideCode == 2;
    Db_DeleteSet(PARAM_SURFACE_CMD_RECORD, 1);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    const int32_t boundaryNodes = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, run.nodeSet + 1);
    if (!Id_IsValid(boundaryNodes)) return false;
    Db_DeleteSet(DBT_ID_BITS, boundaryNodes);
    BoundaryRecord* image = new BoundaryRecord{};
    image->mappingSurface = surfaceId;
    image->mappingKind = BND_MAP_SURFACE;
    std::vector<BoundaryPointRecord> locations;
    double lengths[4] = {0, 0, 0, 0};
    bool ok = true;
    for (int32_t k = 0; ok && k < (three ? 3 : 4); k++) {
        const CurveEvalBlock& e = d->edge[k];
        const int32_t n = e.divisionCount;
        if (n < 1) {
            ok = false;
            break;
        }
        const int32_t start = EdgePoint(d, k, true);
        double previous[3] = {0, 0, 0};
        for (int32_t i = 0; ok && i <= n; i++) {
            const bool forward = k < 2;
            const double t = Curve_BiasedParamOriented(forward, e.reversed, forward ? i : n - i, n + 1, e.bias,
                                                       e.centre, e.geometric, e.divisions);
            double u = 0, v = 0;
            switch (k) {
            case 0: u = t; break;
            case 1:
                u = 1;
                v = t;
                break;
            case 2:
                if (three) {
                    u = i == 0 ? 0.5 : 0;
                    v = t;
                } else {
                    u = t;
                    v = 1;
                }
                break;
            default: v = t;
            }
            double p[3];
            Surf_EvalDefinition(d, true, u, v, p);
            if (i > 0)
                lengths[k] += std::sqrt((p[0] - previous[0]) * (p[0] - previous[0]) +
                                        (p[1] - previous[1]) * (p[1] - previous[1]) +
                                        (p[2] - previous[2]) * (p[2] - previous[2]));
            std::memcpy(previous, p, sizeof previous);
            if (i == n) break;  // the next edge starts here
            int32_t node = 0;
            const bool atPoint = i == 0 && start != 0;
            if (!StoreNode(run, p, atPoint ? DBT_POINT : DBT_CURVE, atPoint ? start : e.curveId, &node)) {
                ok = false;
                break;
            }
            PointListRecord r{};
            r.x = u;
            r.y = v;
            int32_t key = node;
            ok = Db_WriteAs(PARAM_SURFACE_CMD_RECORD, key, &r, 1) && IdList_Add(DBT_ID_BITS, boundaryNodes, node);
            BoundaryPointRecord b{};
            b.x = u;
            b.y = v;
            b.nodeId = node;
            b.boundary = 1;
            locations.push_back(b);
        }
    }
    BoundaryMeshOptions& o = run.b;
    if (ok && lengths[0] + lengths[2] > 1e-15 && lengths[1] + lengths[3] > 1e-15) {
        for (int k = 0; k < 4; k++) o.edgeLengths[k] = lengths[k];
        o.lengthMapping = 1;
        for (BoundaryPointRecord& b : locations) BMesh_ParamToLength(&o, &b.x, &b.y);
    }
    for (size_t k = 0; ok && k < locations.size(); k++) {
        int32_t key = static_cast<int32_t>(k + 1);
        ok = Db_Write(key, &locations[k], 1);
    }
    o.parameterSet = 1;
    if (ok) ok = Mesh_MeshBoundaries(parent, image, 1, 1, boundaryNodes, &o, false);
    o.lengthMapping = 0;
    TakeRunLists(run, ok);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(PARAM_SURFACE_CMD_RECORD, 1);
    Db_DeleteSet(DBT_ID_BITS, boundaryNodes);
    delete image;
    return ok;
}

// Leaves only the surfaces that are not boundary surfaces when the user declines to mesh a mix.
void AskAboutBoundaries(std::vector<int32_t>* surfaces)
{
    bool boundary = false, other = false;
    for (int32_t id : *surfaces) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        // A boundary of solid faces counts as one of the others.
        (s.kind == SURF_BOUNDARY && !Id_IsValid(Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_AT_OR_AFTER, id, 1, 1))
             ? boundary
             : other) = true;
        if (boundary && other) break;
    }
    if (!(boundary && other) || Msg_Ask(MB_YESNO | MB_DEFBUTTON2, ASK_SKIP_BOUNDARIES) == 1) return;
    std::erase_if(*surfaces, [](int32_t id) {
        SurfaceRecord s;
        int32_t key = id;
        return Db_Read(key, &s) && s.kind == SURF_BOUNDARY;
    });
}

// Which options the command asks for: the first surface that decides. Solid faces and boundary
// surfaces are meshed freely (dialog 175); an ordinary surface with unequal opposite divisions
// asks whether to mesh it through its edges.
void ChooseRoad(const std::vector<int32_t>& surfaces, bool* solidFaces, bool* freeMesh)
{
    *solidFaces = *freeMesh = false;
    for (int32_t id : surfaces) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        if (s.kind == SURF_SOLID_FACE) {
            *solidFaces = true;
            return;
        }
        if (s.kind == SURF_BOUNDARY) {
            *freeMesh = true;
            return;
        }
        SurfaceDefinition* d = nullptr;
        if (!Surf_LoadDefinition(nullptr, id, &s, &d, true, false, false)) continue;
        const bool unequal = d->edge[0].divisionCount != d->edge[2].divisionCount ||
                             (d->sideCode != 2 && d->edge[1].divisionCount != d->edge[3].divisionCount);
        Surf_FreeDefinition(&d);
        if (unequal) *freeMesh = Msg_Ask(MB_YESNO, ASK_FREE_MESH) == 1;
        return;
    }
}

bool BoundaryHasMappingSurface(int32_t surfaceId)
{
    BoundaryRecord* b = new BoundaryRecord{};
    int32_t key = surfaceId;
    const bool has = Db_Read(key, b) && b->mappingSurface != 0;
    delete b;
    return has;
}

bool MeshThroughDriver(HWND parent, SurfaceRun& run, int32_t surfaceId, const SurfaceRecord& s)
{
    const bool ok = Mesh_Surface(parent, surfaceId, &s, &run.b, run.nodeSet, 0);
    // The interior nodes of the mesh join the command's new nodes for the merge at the end.
    TakeRunLists(run, ok);
    return ok;
}

// With attributes in use, a surface naming a readable mesh property meshes with it (it becomes
// the active property); with a plate offset the elements already on the surface are listed first.
// Gives that list's set (0 none).
int32_t UseSurfaceAttributes(SurfaceRun& run, int32_t surfaceId, const SurfaceRecord& s)
{
    if (!run.useAttributes || s.meshProperty == 0) return 0;
    PropertyRecord prop;
    int32_t key = s.meshProperty;
    if (!Db_Read(key, &prop)) return 0;
    ModelHeader* h = Db_Header();
    if (h != nullptr) h->activeId[DBT_PROPERTY] = s.meshProperty;
    if (std::fabs(s.meshOffset) <= 1e-15) return 0;
    const int32_t before = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, run.nodeSet + 1);
    if (!Id_IsValid(before)) return 0;
    IdList_CollectGeomElements(DBT_SURFACE, surfaceId, DBT_ID_BITS, before, true, false, false);
    IdList_Reserve(DBT_ID_BITS, before);
    return before;
}

// The surface's plate offset on every plate element the command made on it.
void ApplyPlateOffset(SurfaceRun& run, int32_t surfaceId, const SurfaceRecord& s, int32_t before)
{
    if (before == 0) return;
    PropertyRecord prop;
    int32_t key = s.meshProperty;
    const int32_t type = Db_Read(key, &prop) ? prop.propType & 0xff : 0;
    const int32_t after = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, before + 1);
    if (type >= 13 && type <= 22 && Id_IsValid(after) &&
        IdList_CollectGeomElements(DBT_SURFACE, surfaceId, DBT_ID_BITS, after, true, false, false)) {
        for (int32_t id = IdList_Next(DBT_ID_BITS, after, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, after, id)) {
            if (IdList_Contains(DBT_ID_BITS, before, id)) continue;
            ElementRecord e;
            key = id;
            if (!Db_Read(key, &e)) continue;
            e.offsetA[0] = s.meshOffset;
            Db_Write(key, &e);
        }
    }
    if (Id_IsValid(after)) Db_DeleteSet(DBT_ID_BITS, after);
    Db_DeleteSet(DBT_ID_BITS, before);
    (void)run;
}

// One surface by its road; true when the command must stop (a failure that is not the surface's
// alone). A surface the driver or the loader fails on only sets the failed flag.
bool MeshOneSurface(HWND parent, SurfaceRun& run, int32_t surfaceId, const SurfaceRecord& s, uint8_t* failed)
{
    // Solid faces, and boundary surfaces with a mapped approach and no mapping surface, go
    // through the surface mesh driver; a face it fails on is counted and the command goes on.
    const bool mappedBoundary =
        s.kind == SURF_BOUNDARY && s.meshApproach >= 3 && s.meshApproach <= 5 && !BoundaryHasMappingSurface(surfaceId);
    if (s.kind == SURF_SOLID_FACE || mappedBoundary || s.meshApproach == APPROACH_LINK_TO_SURFACE) {
        if (!MeshThroughDriver(parent, run, surfaceId, s) && failed) *failed = 1;
        return false;
    }
    if (s.kind == SURF_BOUNDARY) return !MeshBoundarySurface(parent, run, surfaceId);
    SurfaceDefinition* d = nullptr;
    if (s.kind > SURF_BOUNDARY || !Surf_LoadDefinition(nullptr, surfaceId, &s, &d, true, !run.freeMesh, false)) {
        // An unloadable definition fails this surface only.
        Msg_Print(MSGF_ERROR, MSG_SURFACE_MESH_FAILED, static_cast<long>(surfaceId));
        if (failed) *failed = 1;
        Surf_FreeDefinition(&d);
        return false;
    }
    const bool unequal = d->edge[0].divisionCount != d->edge[2].divisionCount ||
                         (d->sideCode != 2 && d->edge[1].divisionCount != d->edge[3].divisionCount);
    const bool ok =
        run.freeMesh && unequal ? MeshEdgeBoundary(parent, run, surfaceId, d) : MeshGrid(parent, run, surfaceId, d);
    Surf_FreeDefinition(&d);
    return !ok;
}

}  // namespace

bool Mesh_SurfacesCmd(HWND parent, int32_t rangeType, int32_t listSet, int32_t unused, int32_t merge,
                      int32_t extraNodes, int32_t defaultShape, uint8_t* failed, int32_t showProgress,
                      int32_t useAttributes)
{
    (void)rangeType;
    (void)unused;
    if (failed) *failed = 0;
    SurfaceRun run{};
    Mesh_DefaultGeomOptions(&run.o, TOPO_QUAD4);
    run.o.elementShape = defaultShape == 2 ? TOPO_TRIA3 : TOPO_QUAD4;
    std::vector<int32_t> surfaces;
    if (listSet == 0) {
        if (MeshUi_SelectIds(parent, DBT_SURFACE, TITLE_SURFACE_CMD_SURFACES, &surfaces) < 1) return false;
    } else {
        for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, listSet, id))
            surfaces.push_back(id);
    }
    if (useAttributes != 0 && listSet != 0) {
        // The surfaces' own properties when every one names one (or the user keeps those that do).
        uint8_t present = 0;
        Mesh_CheckAttributesPresent(DBT_ID_BITS, listSet, 0, 0, DBT_SURFACE, &present);
        run.useAttributes = present != 0;
        if (run.useAttributes) {
            surfaces.clear();
            for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
                 id = IdList_Next(DBT_ID_BITS, listSet, id))
                surfaces.push_back(id);
        }
    }
    AskAboutBoundaries(&surfaces);
    bool solidFaces = false;
    ChooseRoad(surfaces, &solidFaces, &run.freeMesh);
    if (run.freeMesh || solidFaces) {
        // Free meshes take dialog 175, shown only when the surfaces were chosen here.
        if (!Mesh_BoundaryMeshDialog(parent, &run.b, defaultShape == 2 ? 2 : 4, TITLE_AUTOMESH, listSet == 0, false,
                                     nullptr)) {
            Mesh_SetCurrentBoundaryOptions(nullptr);
            return false;
        }
        run.o.generateElements = 1;
        run.o.elementShape = run.b.elementShape == 3 ? TOPO_TRIA3 : TOPO_QUAD4;
        run.o.rightBias = 1;
        run.o.alternate = 1;
        run.o.mergeNodes = merge != 0 ? 1 : 0;
    } else {
        if (listSet == 0) {
            if (!Mesh_GeomOptionsDlg(parent, &run.o)) return false;
        } else {
            run.o.mergeNodes = merge != 0 ? 1 : 0;
            run.o.alternate = 1;
        }
        Mesh_BoundaryMeshDialog(parent, &run.b, run.o.elementShape == TOPO_TRIA3 ? 2 : 4, 0, false, false, nullptr);
    }
    run.b.nodeListSet = run.b.elementListSet = 0;
    run.orderSet = run.nodeSet = FreeCommonSet();
    if (run.orderSet == 0) return false;
    Db_DeleteSet(DBT_ID_ORDER, run.orderSet);
    Db_DeleteSet(DBT_ID_BITS, run.nodeSet);
    const ModelHeader* h = Db_Header();
    run.nextNode = h && h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    int32_t counted = 0;
    bool stopped = false;
    const bool progress = showProgress != 0 && surfaces.size() > 1;
    if (progress) Status_ShowProgress(true, static_cast<int32_t>(surfaces.size()));
    std::set<int32_t> done;
    bool solidFacesOnly = true;
    // Pass 0 meshes every surface but the linked ones, which pass 1 meshes after their masters.
    bool linkedPending = false;
    for (int32_t pass = 0; pass < 2 && !stopped; pass++) {
        if (pass == 1 && !linkedPending) break;
        for (int32_t surfaceId : surfaces) {
            SurfaceRecord s;
            int32_t key = surfaceId;
            if (done.count(surfaceId) || !Db_Read(key, &s) || s.underlying != 0) continue;
            solidFacesOnly = solidFacesOnly && s.kind == SURF_SOLID_FACE;
            const bool linked = s.meshApproach == APPROACH_LINK_TO_SURFACE;
            if (pass == 0 && linked) {
                linkedPending = true;
                continue;
            }
            if (pass == 1 && !linked) continue;
            counted++;
            done.insert(surfaceId);
            const int32_t before = UseSurfaceAttributes(run, surfaceId, s);
            if (MeshOneSurface(parent, run, surfaceId, s, failed)) {
                stopped = true;
                break;
            }
            ApplyPlateOffset(run, surfaceId, s, before);
            if (progress) Status_UpdateProgress(counted);
        }
    }
    if (progress) Status_ShowProgress(false, 0);
    if (!stopped && (counted > 1 || extraNodes != 0) && run.o.mergeNodes) {
        if (extraNodes != 0) IdList_AddList(DBT_ID_BITS, extraNodes, run.nodeSet);
        Msg_Print(MSGF_HILITE, MSG_MESH_MERGING);
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, run.nodeSet, run.nodeSet,
                              Mesh_FaceMergeTolerance(run.nodeSet, solidFacesOnly), true, false, false, false, false,
                              false);
    }
    Db_DeleteSet(DBT_ID_ORDER, run.orderSet);
    Db_DeleteSet(DBT_ID_BITS, run.nodeSet);
    Mesh_SetCurrentBoundaryOptions(nullptr);
    if (stopped && failed) *failed = 1;
    return !stopped;
}

double Mesh_FaceMergeTolerance(int32_t nodeSet, bool solidFaces)
{
    const double model = Merge_DefaultTolerance();
    if (!solidFaces) return model;
    std::unordered_map<int32_t, NodeRecord> nodes;
    const auto position = [&](int32_t id) -> const NodeRecord* {
        if (id <= 0 || !IdList_Contains(DBT_ID_BITS, nodeSet, id)) return nullptr;
        auto at = nodes.find(id);
        if (at == nodes.end()) {
            NodeRecord n;
            int32_t key = id;
            if (!Db_Read(key, &n)) return nullptr;
            at = nodes.emplace(id, n).first;
        }
        return &at->second;
    };
    double shortest = HUGE_VAL;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t corners = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6   ? 3
                                : e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8 ? 4
                                                                                       : 0;
        for (int32_t k = 0; k < corners; k++) {
            const NodeRecord* a = position(e.node[k]);
            const NodeRecord* b = a != nullptr ? position(e.node[(k + 1) % corners]) : nullptr;
            if (b == nullptr) continue;
            const double d = std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) +
                                       (a->z - b->z) * (a->z - b->z));
            if (d > 0 && d < shortest) shortest = d;
        }
    }
    return std::min(model, MESH_FACE_MERGE_EDGE_PART * shortest);
}

int32_t MeshSurface(int32_t listSet, int32_t shape)
{
    return Mesh_SurfacesCmd(0, DBT_ID_RANGES, listSet, 0, 0, 0, shape == 1 ? 4 : 2, nullptr, 1, 1) ? -1 : 0;
}
