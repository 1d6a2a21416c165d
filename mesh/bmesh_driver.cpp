// The boundary mesher's run: preparation, the fast triangulator with the decomposition as its
// fallback, quadrilateral clean-up, smoothing and the counts.
#include "mesh/bmesh_driver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/mesh_triangle_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"
#include "editing/delete/del_delete.h"
#include "editing/modify/elem_order.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_attach.h"
#include "mesh/bmesh_decompose.h"
#include "mesh/bmesh_holes.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_pole_development.h"
#include "mesh/bmesh_map.h"
#include "mesh/bmesh_prepare.h"
#include "mesh/bmesh_swap.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_smooth.h"
#include "mesh/tri2d_store.h"

namespace {

constexpr int32_t MSG_MESHING = 10441;
constexpr int32_t PARAM_RECORD = 71;
constexpr int32_t LOOP_NUMBER_LIMIT = 99999999;
constexpr double FLAT_QUAD_TOLERANCE = 0.03490658503988659;  // 2 degrees
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double PI = 3.14159265358979323846;
// A smoothed flat face whose smallest angle is under this (radians, 34 degrees: the level under
// which the smoothing keeps a node's triangles from getting worse) is finished a second way.
constexpr double SECOND_WAY_BELOW = 34 * PI / 180;
// The second way doubles the finishing time. On a face of more elements than this, whose worst
// triangle is one among hundreds of thousands, the first way's mesh stays, so that the time per
// triangle does not grow with the face.
constexpr int32_t SECOND_WAY_MAX_ELEMENTS = 200000;

bool ReadNode(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The corner angles of a quadrilateral; false when a node cannot be read.
bool QuadAngles(const ElementRecord& e, double angles[4])
{
    double p[4][3];
    for (int i = 0; i < 4; i++)
        if (!ReadNode(e.node[i], p[i])) return false;
    for (int i = 0; i < 4; i++) {
        const double* c = p[i];
        const double* a = p[(i + 1) % 4];
        const double* b = p[(i + 3) % 4];
        double u[3], v[3];
        for (int k = 0; k < 3; k++) {
            u[k] = a[k] - c[k];
            v[k] = b[k] - c[k];
        }
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double d = lu > 0 && lv > 0 ? (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv) : 1.0;
        angles[i] = std::acos(std::fmax(-1.0, std::fmin(1.0, d)));
    }
    return true;
}

// The smaller corner angle of triangle (a, b, c).
double MinAngle(const double* a, const double* b, const double* c)
{
    const double* p[3] = {a, b, c};
    double least = PI;
    for (int i = 0; i < 3; i++) {
        double u[3], v[3];
        for (int k = 0; k < 3; k++) {
            u[k] = p[(i + 1) % 3][k] - p[i][k];
            v[k] = p[(i + 2) % 3][k] - p[i][k];
        }
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (lu == 0 || lv == 0) return 0;
        least = std::fmin(
            least, std::acos(std::fmax(-1.0, std::fmin(1.0, (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv)))));
    }
    return least;
}

// 1 for the diagonal from node 2 to node 4, 0 for the one from node 1 to node 3: the one whose two
// triangles have the larger smallest angle.
int32_t ChooseDiagonal(const ElementRecord& e)
{
    double p[4][3];
    for (int i = 0; i < 4; i++)
        if (!ReadNode(e.node[i], p[i])) return 0;
    const double d13 = std::fmin(MinAngle(p[0], p[1], p[2]), MinAngle(p[0], p[2], p[3]));
    const double d24 = std::fmin(MinAngle(p[0], p[1], p[3]), MinAngle(p[1], p[2], p[3]));
    return d24 > d13 ? 1 : 0;
}

bool SurfacePlanar(int32_t surfaceId)
{
    double corners[4][3];
    return Surf_IsPlanar(surfaceId, corners);
}

int32_t NextFreeElement() { return BMesh_NextFreeId(DBT_ELEMENT); }

int32_t FreeBitsAfter(int32_t from)
{
    for (int32_t set = from;; set++)
        if (Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) return set;
}

// Twice the signed area of a loop in the boundary's plane or parameters: positive when the loop
// turns counter-clockwise there, 0 when a point cannot be read.
double LoopTurn(int32_t loop)
{
    const int32_t last = BMesh_LastPoint(loop);
    double twice = 0;
    BoundaryPointRecord first{}, previous{};
    for (int32_t k = 1; k <= last; k++) {
        BoundaryPointRecord p;
        if (!BMesh_ReadPoint(loop, k, &p)) return 0;
        if (k == 1) first = p;
        else twice += previous.x * p.y - p.x * previous.y;
        previous = p;
    }
    if (last > 1) twice += previous.x * first.y - first.x * previous.y;
    return twice;
}

BMeshHardPointHook g_hardPoints = nullptr;

struct Run {
    BoundaryMeshOptions options;
    NodeRecord nodeTemplate;
    ElementRecord elementTemplate;
    bool loadedSurface = false;
    // The working state of one run, filled as it goes.
    BoundaryRecord work{};
    SurfaceRecord surface{};
    bool stored = false;  // the loops come from a stored boundary
    bool report = false;
    int32_t first = 0;
    int32_t loops = 0;
    int32_t boundaryNodes = 0;
    int32_t spare = 0;
    int32_t meshingSurface = 0;
};

void EndRun(Run& run, BoundaryMeshOptions* previous)
{
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    BMesh_FreeLoops();
    if (run.loadedSurface) Surf_FreeDefinition(&run.options.surfaceDefinition);
    Mesh_SetCurrentBoundaryOptions(previous);
}

// The run's copy of the caller's options, with its templates, empty extents and no scaling.
void StartOptions(Run& run, const BoundaryMeshOptions* options)
{
    run.options = *options;
    BoundaryMeshOptions& o = run.options;
    Mesh_SetCurrentBoundaryOptions(&o);
    if (o.parameterSet == 0) {
        o.parameterSet = 1;
        Db_DeleteSet(PARAM_RECORD, 1);
    }
    o.nodeTemplate = &run.nodeTemplate;
    o.elementTemplate = &run.elementTemplate;
    o.maxX = o.maxY = -DBL_MAX;
    o.minX = o.minY = DBL_MAX;
    o.extentSum = DBL_MAX;
    o.coordinateScale = 1.0;
    o.scaled = 0;
    o.inMemory = !o.fastTri && Core_Settings().MeshMem ? 1 : 0;
}

// Node list, element list and a spare list, written back to the caller.
void ReserveRunLists(Run& run, BoundaryMeshOptions* options)
{
    BoundaryMeshOptions& o = run.options;
    o.nodeListSet = FreeBitsAfter(2);
    o.elementListSet = FreeBitsAfter(o.nodeListSet + 1);
    run.spare = FreeBitsAfter(o.elementListSet + 1);
    options->nodeListSet = o.nodeListSet;
    options->elementListSet = o.elementListSet;
    IdList_Reserve(DBT_ID_BITS, o.nodeListSet);
    IdList_Reserve(DBT_ID_BITS, o.elementListSet);
}

// The loops to mesh: the caller's, or those built from a stored boundary. False when the stored
// boundary cannot be read or attached to its geometry.
bool ReadBoundaryLoops(Run& run, const BoundaryRecord* boundary)
{
    BoundaryMeshOptions& o = run.options;
    if (!run.stored) {
        std::memcpy(&run.work, boundary, sizeof run.work);
        run.meshingSurface = run.work.mappingSurface;
        return true;
    }
    // The loops and their nodes come from the stored boundary's curves, from loop 1 on.
    int32_t key = run.first;
    if (!Db_Read(key, &run.work)) return false;
    if (run.boundaryNodes == 0) run.boundaryNodes = run.spare;
    const bool hadDefinition = o.surfaceDefinition != nullptr;
    const bool attached = BMesh_AttachToGeometry(&run.work, run.first, 1, run.boundaryNodes, run.report, &run.loops);
    run.loadedSurface = !hadDefinition && o.surfaceDefinition != nullptr;
    if (!attached) return false;
    run.meshingSurface = run.first;
    run.first = 1;
    return true;
}

void PlaceLoops(Run& run)
{
    BoundaryMeshOptions& o = run.options;
    if (o.inMemory && !BMesh_LoadLoopsToMemory(run.first, run.loops)) {
        // Only the memory blocks go: the model's loop records serve this run instead.
        BMesh_Reset();
        o.inMemory = 0;
    }
    if (o.projectToSurface) BMesh_ParamLoopsToPlane(&o, &run.work, run.first, run.loops);
}

void InitTemplates(Run& run)
{
    Ent_InitNewRecord(DBT_NODE, &run.nodeTemplate);
    Ent_InitRecord(DBT_ELEMENT, &run.elementTemplate);
    const ModelHeader* h = Db_Header();
    run.elementTemplate.property = h ? h->activeId[DBT_PROPERTY] : 0;
    if (run.elementTemplate.property != 0) {
        // The elements take the type of the property they name.
        PropertyRecord prop;
        int32_t key = run.elementTemplate.property;
        if (Db_Read(key, &prop)) run.elementTemplate.elemType = prop.propType & 0xff;
    }
    run.elementTemplate.attachTo = run.meshingSurface;
    run.options.meshingSurface = run.meshingSurface;
}

// The meshing surface's record and definition; false when either cannot be read.
bool LoadMeshingSurface(Run& run)
{
    BoundaryMeshOptions& o = run.options;
    if (run.meshingSurface == 0) return true;
    int32_t key = run.meshingSurface;
    if (!Db_Read(key, &run.surface)) return false;
    if (!o.surfaceDefinition) {
        if (!Surf_LoadDefinition(nullptr, run.meshingSurface, &run.surface, &o.surfaceDefinition, false, false, false))
            return false;
        run.loadedSurface = true;
    }
    return true;
}

void ChooseSurfaceSizing(Run& run)
{
    BoundaryMeshOptions& o = run.options;
    if (run.work.mappingKind == BND_MAP_PLANAR) o.surfacePlanar = 1;
    else if (run.work.mappingKind == BND_MAP_SURFACE)
        o.surfacePlanar = run.meshingSurface != 0 && SurfacePlanar(run.meshingSurface) ? 1 : 0;
    else o.surfacePlanar = 0;
    o.interiorSize = run.surface.meshSize;
    o.refinementRatio = run.surface.refineRatio;
}

// The fast triangulator, when asked for triangles; *meshed tells whether it made the mesh. False
// when its triangles cannot be stored.
bool TriangulateFast(Run& run, bool* meshed)
{
    BoundaryMeshOptions& o = run.options;
    *meshed = false;
    if (!(o.fastTri && o.elementShape == 3)) return true;
    double largest = 0, mean = 0;
    if (o.interiorSize >= 0) {
        BMesh_BoundarySpacing(run.first, &largest, &mean);
        o.interiorSize = o.interiorSize != 0 ? o.interiorSize * largest : mean;
    }
    Db_DeleteAllSets(DBT_MESH_TRIANGLE);
    const bool clockwise = LoopTurn(run.first) < 0;
    const int32_t set =
        Mesh_Triangulate2D(run.first, run.loops, &run.work, o.surfacePlanar != 0, o.interiorSize, o.refinementRatio);
    if (set == 0) return true;
    // The triangulator turns every triangle counter-clockwise; the decomposition turns its
    // elements as the outer loop turns, and so does this path (reversed), so that a surface's
    // elements face the same way whichever road meshed it.
    const bool stored = Mesh_StoreTriangleElements(&run.work, set, &o, clockwise);
    Db_DeleteSet(DBT_MESH_TRIANGLE, set);
    if (!stored) return false;
    *meshed = true;
    return true;
}

// The decomposition; false when the loops cannot be prepared for it. *failed tells whether a
// decomposition step failed (the run still finishes).
bool DecomposeLoops(Run& run, bool* failed)
{
    BoundaryMeshOptions& o = run.options;
    double largest = 0, mean = 0;
    BMesh_BoundarySpacing(run.first, &largest, &mean);
    o.interiorSize = o.interiorSize > 0 ? o.interiorSize * largest : 0;
    if (run.report) Msg_Print(MSGF_HILITE, MSG_WORKING);
    if ((run.loops > 1 && !BMesh_ConnectHoles(&run.work, 1, run.first, run.loops - 1, run.boundaryNodes, run.report)) ||
        !BMesh_CheckBoundary(run.first))
        return false;
    BMesh_LoopExtent(run.first);
    BMesh_NormaliseScale(run.first);
    if (!BMesh_FitPointSizes(run.first)) return false;
    if (run.report) Msg_Print(MSGF_HILITE, MSG_MESHING);
    int32_t loop = run.first;
    while (loop >= run.first && loop <= LOOP_NUMBER_LIMIT)
        if (!BMesh_DecomposeStep(&run.work, &loop)) {
            *failed = true;
            break;
        }
    if (o.elementShape == 4) BMesh_MergeFlatQuads(FLAT_QUAD_TOLERANCE, o.elementListSet, o.nodeListSet);
    return true;
}

void SmoothMesh(Run& run, HWND window, bool again)
{
    BoundaryMeshOptions& o = run.options;
    if (o.smoothIterations == 0) return;
    if (run.report && !again) Msg_Print(MSGF_HILITE, MSG_SMOOTHING);
    // The fixed nodes are those of the boundary: the caller's boundary-node list.
    uint8_t method = o.laplacian;
    double tolerance = o.smoothTolerance;
    int32_t iterations = o.smoothIterations;
    const int32_t stay = run.surface.kind == SURF_BOUNDARY ? run.meshingSurface : run.work.mappingSurface;
    const bool param = run.work.mappingKind == BND_MAP_SURFACE;
    // Without a boundary-node list the fixed nodes come from the free edges; that call deletes
    // the element list it is given, so it gets a copy.
    int32_t elements = o.elementListSet, fixed = run.boundaryNodes;
    if (run.boundaryNodes == 0) {
        elements = run.spare;
        IdList_Assign(DBT_ID_BITS, o.elementListSet, run.spare);
        fixed = -1;
    }
    // A face developed round its pole, or round both (a whole sphere's face), is smoothed in its
    // development, where a node moves towards its neighbours' mean on the face: in the face's
    // parameters the length round the face falls to nothing towards a pole, and a mean there
    // squeezes the triangles between a pole's neighbourhood and the rest of the face.
    const PoleDevelopment* pole = param && o.stretchOn ? o.poleDevelopment : nullptr;
    Mesh_SmoothCmd(window, elements, fixed, 1, 0, &method, &tolerance, &iterations, param ? stay : 0,
                   param ? &run.surface : nullptr, 0, o.parameterSet, run.report && !again ? 1 : 0, pole);
}

// The triangles' smallest angles raised on the model by diagonal swaps and, with moveNodes, node
// moves (the quadrilateral shape keeps its elements as formed, and so does a face meshed in a plane
// and projected onto its surface). A face meshed in its parameters gives a moved node its place
// and parameters, and on a curved one judges the swaps; nodes meshed in a plane stay in it. False
// when an element or node cannot be written back.
bool RaiseAngles(const Run& run, bool moveNodes)
{
    const BoundaryMeshOptions& o = run.options;
    if (o.elementShape != 3 || o.projectToSurface) return true;
    const bool param = run.work.mappingKind == BND_MAP_SURFACE;
    const BMeshSwapFace face{param ? o.surfaceDefinition : nullptr, o.parameterSet, o.surfacePlanar != 0};
    if (param && face.definition == nullptr) return true;
    return BMesh_RaiseAngles(o.elementListSet, &face, moveNodes, run.boundaryNodes) >= 0;
}

// A flat run's elements' corner nodes and their nodes' records as they stand (what the smoothing
// and the angle raising change: swaps turn a pair's corners and count a node's elements anew,
// moves place a node), and (when measured) the smallest corner angle (radians) of its triangles:
// a second way of finishing the mesh starts from a saved state, and the run keeps whichever way
// left the larger smallest angle.
struct SavedElement {
    int32_t id;
    int32_t node[4];
    bool triangle;
};
struct MeshState {
    std::vector<SavedElement> elements;
    std::vector<std::pair<int32_t, NodeRecord>> nodes;  // by ID
    double least = PI;
};

bool SaveMeshState(int32_t elementList, bool measure, MeshState* state)
{
    state->elements.clear();
    state->nodes.clear();
    state->least = PI;
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) return false;
        const bool triangle = e.topology == TOPO_TRIA3;
        state->elements.push_back({id, {e.node[0], e.node[1], e.node[2], e.node[3]}, triangle});
        for (int32_t k = 0; k < (triangle ? 3 : 4); k++) ids.push_back(e.node[k]);
    }
    if (ids.empty()) return true;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int32_t id : ids) {
        NodeRecord n;
        if (!Db_Read(id, &n)) return false;
        state->nodes.push_back({id, n});
    }
    if (!measure) return true;
    // The saved nodes lie in the order of their sorted IDs.
    auto record = [&](int32_t id) -> const NodeRecord& {
        return state->nodes[static_cast<size_t>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin())].second;
    };
    // The smallest angle faces the shortest side: the largest such cosine over the triangles.
    double largest = -1;
    for (const SavedElement& e : state->elements) {
        if (!e.triangle) continue;
        double q[3][3], side[3];
        for (int32_t k = 0; k < 3; k++) {
            const NodeRecord& n = record(e.node[k]);
            q[k][0] = n.x;
            q[k][1] = n.y;
            q[k][2] = n.z;
        }
        for (int32_t k = 0; k < 3; k++) {
            const double* a = q[(k + 1) % 3];
            const double* b = q[(k + 2) % 3];
            side[k] = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
        }
        const int32_t k = side[0] <= side[1] ? (side[0] <= side[2] ? 0 : 2) : (side[1] <= side[2] ? 1 : 2);
        const double b = side[(k + 1) % 3], c = side[(k + 2) % 3];
        largest = std::fmax(largest, b > 0 && c > 0 ? (b + c - side[k]) / (2 * std::sqrt(b * c)) : 1.0);
    }
    state->least = std::acos(std::fmin(1.0, std::fmax(-1.0, largest)));
    return true;
}

bool RestoreMeshState(const MeshState& state)
{
    for (const SavedElement& saved : state.elements) {
        ElementRecord e;
        if (!Mesh_ReadElement(saved.id, &e)) return false;
        if (std::equal(saved.node, saved.node + 4, e.node)) continue;
        std::copy(saved.node, saved.node + 4, e.node);
        if (!Entities_WriteRecord(DBT_ELEMENT, saved.id, &e)) return false;
    }
    for (const auto& [id, n] : state.nodes)
        if (!Db_Write(id, &n)) return false;
    return true;
}

// The smoothing, then the angle raising. A smoothed flat face meshed in its plane (of at most
// SECOND_WAY_MAX_ELEMENTS elements) that this leaves with a triangle under SECOND_WAY_BELOW is
// finished a second way from the same start, angles raised before the smoothing as well as after
// it: swaps made first give the smoothing a better-connected mesh (beside a round edge, where the
// cuts left a boundary node with two triangles, it gets a third), but elsewhere they may lead the
// smoothing to a worse end, so the way whose smallest angle is larger is kept. Neither way moves a boundary node or makes or
// removes a node or element. False when an element or node cannot be written back.
bool FinishMesh(Run& run, HWND window)
{
    const BoundaryMeshOptions& o = run.options;
    const bool moveNodes = o.smoothIterations != 0;
    const bool bothWays = moveNodes && o.elementShape == 3 && !o.projectToSurface &&
                          run.work.mappingKind == BND_MAP_PLANAR &&
                          IdList_Count(DBT_ID_BITS, o.elementListSet, 0, false) <= SECOND_WAY_MAX_ELEMENTS;
    MeshState start;
    if (bothWays && !SaveMeshState(o.elementListSet, false, &start)) return false;
    SmoothMesh(run, window, false);
    // After the smoothing (before it alone, the smoothing would undo part of what the swaps gave);
    // nodes move only when the mesh is smoothed at all.
    if (!RaiseAngles(run, moveNodes)) return false;
    if (!bothWays) return true;
    MeshState first;
    if (!SaveMeshState(o.elementListSet, true, &first)) return false;
    if (!(first.least < SECOND_WAY_BELOW)) return true;
    if (!RestoreMeshState(start)) return false;
    start = MeshState{};
    if (!RaiseAngles(run, moveNodes)) return false;
    SmoothMesh(run, window, true);
    if (!RaiseAngles(run, moveNodes)) return false;
    MeshState second;
    if (!SaveMeshState(o.elementListSet, true, &second)) return false;
    return second.least > first.least || RestoreMeshState(first);
}

void InsertHardPoints(Run& run)
{
    BoundaryMeshOptions& o = run.options;
    if (!g_hardPoints) return;
    const bool mapped = run.work.mappingKind == BND_MAP_SURFACE;
    g_hardPoints(&run.work, run.meshingSurface, o.elementListSet, run.boundaryNodes, mapped ? o.parameterSet : 0,
                 o.quadAngleTolerance, &o, mapped ? &run.surface : nullptr, run.work.mappingKind, o.elementShape);
}

// A parabolic planar property makes the elements parabolic.
void MatchPropertyOrder(Run& run)
{
    const BoundaryMeshOptions& o = run.options;
    const int32_t type = run.elementTemplate.elemType;
    if (run.elementTemplate.property != 0 && type >= ELEM_SHEAR_PARABOLIC && type <= ELEM_SOLID_PARABOLIC &&
        type % 2 == 0)
        Elem_ConvertOrder(0, true, o.midsideOnGeometry != 0, o.limitDistortion ? o.maxDistortionAngle : -1.0,
                          o.elementListSet, o.nodeListSet);
}

void ReportCounts(const Run& run)
{
    const BoundaryMeshOptions& o = run.options;
    if (!run.report) return;
    char name[21];
    long nodes = IdList_Count(DBT_ID_BITS, o.nodeListSet, 0, false);
    if (run.stored) nodes += IdList_Count(DBT_ID_BITS, run.boundaryNodes, 0, false);
    Msg_Print(MSGF_HILITE, MSG_COUNT_CREATED, nodes, Entities_TypeName(DBT_NODE, name));
    Msg_Print(MSGF_HILITE, MSG_COUNT_CREATED, static_cast<long>(IdList_Count(DBT_ID_BITS, o.elementListSet, 0, false)),
              Entities_TypeName(DBT_ELEMENT, name));
}

}  // namespace

void Mesh_SetHardPointHook(BMeshHardPointHook hook) { g_hardPoints = hook; }

void BMesh_MergeFlatQuads(double tolerance, int32_t elementList, int32_t nodeList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);) {
        ElementRecord e;
        double angles[4];
        bool merged = false;
        if (Mesh_ReadElement(id, &e) && e.topology == TOPO_QUAD4 && QuadAngles(e, angles)) {
            for (int c = 0; c < 4 && !merged; c++) {
                if (!(angles[c] > PI - tolerance && angles[c] < PI + tolerance)) continue;
                const int32_t corner = e.node[c];
                for (int32_t other = IdList_Next(DBT_ID_BITS, elementList, id); Id_IsValid(other) && !merged;
                     other = IdList_Next(DBT_ID_BITS, elementList, other)) {
                    ElementRecord f;
                    if (!Mesh_ReadElement(other, &f) || f.topology != TOPO_QUAD4) continue;
                    int shared = 0, usesCorner = 0, fourth = 0;
                    for (int i = 0; i < 4; i++) {
                        bool inE = false;
                        for (int j = 0; j < 4; j++) inE = inE || f.node[i] == e.node[j];
                        if (inE) shared++;
                        else fourth = f.node[i];
                        if (f.node[i] == corner) usesCorner = 1;
                    }
                    if (!usesCorner || shared != 3) continue;
                    BMesh_RestartFreeIds();  // IDs below the searches' start are freed here
                    ElementRecord keep = e;
                    keep.node[c] = fourth;
                    keep.refCount[0] = keep.refCount[1] = 0;
                    Del_DeleteSelected(DBT_ELEMENT, 0, 0, id, false, false);
                    Del_DeleteSelected(DBT_ELEMENT, 0, 0, other, false, false);
                    Del_DeleteSelected(DBT_NODE, 0, 0, corner, false, false);
                    IdList_Remove(DBT_ID_BITS, elementList, other);
                    if (nodeList != 0) IdList_Remove(DBT_ID_BITS, nodeList, corner);
                    if (!Elem_Store(id, &keep, false, false)) return;
                    merged = true;
                }
            }
        }
        if (!merged) id = IdList_Next(DBT_ID_BITS, elementList, id);
    }
}

void Mesh_SplitBadQuads(double tolerance, int32_t elementList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        double angles[4];
        if (!Mesh_ReadElement(id, &e) || e.topology != TOPO_QUAD4 || !QuadAngles(e, angles)) continue;
        bool bad = false;
        for (double a : angles) bad = bad || std::fabs(a - HALF_PI) > tolerance;
        if (!bad) continue;
        ElementRecord first = e, second = e;
        first.refCount[0] = first.refCount[1] = second.refCount[0] = second.refCount[1] = 0;
        first.topology = second.topology = TOPO_TRIA3;
        const int32_t n1 = e.node[0], n2 = e.node[1], n3 = e.node[2], n4 = e.node[3];
        const int32_t a[3] = {n1, n2, n3}, b[3] = {n1, n3, n4}, c[3] = {n1, n2, n4}, d[3] = {n2, n3, n4};
        const bool diagonal24 = ChooseDiagonal(e) == 1;
        for (int k = 0; k < 3; k++) {
            first.node[k] = diagonal24 ? c[k] : a[k];
            second.node[k] = diagonal24 ? d[k] : b[k];
        }
        first.node[3] = second.node[3] = 0;
        Del_DeleteSelected(DBT_ELEMENT, 0, 0, id, false, false);
        if (!Elem_Store(id, &first, false, false)) return;
        const int32_t copy = NextFreeElement();
        if (!Id_IsValid(copy) || !Elem_Store(copy, &second, false, false)) return;
        IdList_Add(DBT_ID_BITS, elementList, copy);
    }
}

bool Mesh_MeshBoundaries(HWND window, const BoundaryRecord* boundary, int32_t first, int32_t count,
                         int32_t boundaryNodes, BoundaryMeshOptions* options, bool report)
{
    BoundaryMeshOptions* previous = Mesh_CurrentBoundaryOptions();
    Run run;
    BMesh_Reset();  // the memory blocks only: the caller's loops may be model records
    BMesh_RestartFreeIds();
    StartOptions(run, options);
    ReserveRunLists(run, options);
    run.stored = boundary == nullptr;
    run.report = report;
    run.first = first;
    run.loops = count;
    run.boundaryNodes = boundaryNodes;
    if (!ReadBoundaryLoops(run, boundary)) {
        EndRun(run, previous);
        return false;
    }
    PlaceLoops(run);
    InitTemplates(run);
    if (!LoadMeshingSurface(run)) {
        EndRun(run, previous);
        return false;
    }
    ChooseSurfaceSizing(run);

    bool failed = false;
    bool meshed = false;
    if (!TriangulateFast(run, &meshed) || (!meshed && !DecomposeLoops(run, &failed))) {
        EndRun(run, previous);
        return false;
    }
    BoundaryMeshOptions& o = run.options;
    if (o.projectToSurface)
        BMesh_ProjectNodesToSurface(&o, &run.work, o.parameterSet, o.nodeListSet, run.boundaryNodes);
    if (!FinishMesh(run, window)) {
        EndRun(run, previous);
        return false;
    }
    InsertHardPoints(run);
    if (o.elementShape == 4) Mesh_SplitBadQuads(o.quadAngleTolerance * DEG_TO_RAD, o.elementListSet);
    MatchPropertyOrder(run);
    ReportCounts(run);
    EndRun(run, previous);
    return !failed;
}
