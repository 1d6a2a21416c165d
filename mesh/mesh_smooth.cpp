// Mesh smoothing: the command (dialog 179 asked through the hooks), the neighbour records and the passes.
#include "mesh/mesh_smooth.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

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
#include "core/records/smooth_node_record.h"
#include "core/records/surface_record.h"
#include "core/util/txt_format.h"
#include "core/group_codes.h"
#include "entities/elements/elem_midside.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_types.h"
#include "geometry/surf_definition.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"
#include "entities/elements/elem_free_tables.h"

namespace {

constexpr int32_t MSG_MIXED_KINDS = 10188;
constexpr int32_t MSG_NO_KIND = 10189;
constexpr int32_t MSG_SMOOTH_CONVERGED = 10223;
constexpr int32_t MSG_SMOOTH_STOPPED = 10224;
constexpr int32_t PROMPT_SELECT_SMOOTH = 20834;
constexpr int32_t SELECT_METHOD_IDS = 90;  // selection by IDs
constexpr int32_t SMOOTH_SET = 1;
constexpr int32_t VIEW_RECORD = 22;
constexpr int32_t SMOOTH_FREE_EDGES = DBT_FREE_EDGE, SMOOTH_FREE_FACES = DBT_FREE_FACE;
constexpr int32_t PARAM_SMOOTH_RECORD = 71;

enum SmoothKind { KIND_NONE, KIND_PLANAR, KIND_SOLID };

struct SmoothModule {
    int32_t guardList = 0;  // elements a move may not invert
};
SmoothModule g_smooth;

bool IsPlanarType(int32_t t) { return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR; }
bool IsSolidType(int32_t t) { return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; }

int32_t FirstUnusedBits(int32_t from)
{
    for (int32_t set = from;; set++)
        if (Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) return set;
}

// ---- the inversion guard: corner triples whose orientation a move may not flip

struct SmoothCorners {
    int32_t corner, a, b, c;  // c -1 for planar corners (cross product of the two edges)
};

std::vector<SmoothCorners> BuildCornerTriples(int32_t topology)
{
    std::vector<SmoothCorners> out;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        for (int i = 0; i < 3; i++) out.push_back({i, (i + 1) % 3, (i + 2) % 3, -1});
        break;
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        for (int i = 0; i < 4; i++) out.push_back({i, (i + 1) % 4, (i + 3) % 4, -1});
        break;
    case TOPO_TETRA4:
    case TOPO_TETRA10: out = {{0, 1, 2, 4}, {1, 2, 0, 4}, {2, 0, 1, 4}, {4, 0, 1, 2}}; break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        for (int i = 0; i < 3; i++) {
            out.push_back({i, (i + 1) % 3, (i + 2) % 3, i + 4});
            out.push_back({i + 4, (i + 1) % 3 + 4, (i + 2) % 3 + 4, i});
        }
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        for (int i = 0; i < 4; i++) {
            out.push_back({i, (i + 1) % 4, (i + 3) % 4, i + 4});
            out.push_back({i + 4, (i + 1) % 4 + 4, (i + 3) % 4 + 4, i});
        }
        break;
    default: break;
    }
    return out;
}

// The corner triples of a topology, built once: the guard asks for them at every node move.
const std::vector<SmoothCorners>& CornerTriples(int32_t topology)
{
    static const std::vector<std::vector<SmoothCorners>> tables = [] {
        std::vector<std::vector<SmoothCorners>> t;
        for (int32_t k = 0; k <= TOPO_NONE; k++) t.push_back(BuildCornerTriples(k));
        return t;
    }();
    static const std::vector<SmoothCorners> none;
    return topology >= 0 && topology <= TOPO_NONE ? tables[static_cast<size_t>(topology)] : none;
}

struct Guard {
    std::map<int32_t, std::vector<int32_t>> elementsOf;  // node -> elements of the guard list
};

void SmoothSub(const double* p, const double* q, double* out)
{
    for (int i = 0; i < 3; i++) out[i] = p[i] - q[i];
}

void SmoothCross(const double* u, const double* v, double* out)
{
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

double SmoothDot(const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// An element of the guard with the positions of its first eight node slots, read once per move.
struct GuardElement {
    ElementRecord e;
    double pos[8][3];
};

bool ReadPositions(GuardElement* g)
{
    for (int32_t s = 0; s < 8; s++) {
        g->pos[s][0] = g->pos[s][1] = g->pos[s][2] = 0;
        if (g->e.node[s] == 0) continue;
        NodeRecord n;
        if (!Db_Read(g->e.node[s], &n)) return false;
        g->pos[s][0] = n.x;
        g->pos[s][1] = n.y;
        g->pos[s][2] = n.z;
    }
    return true;
}

// The orientation of each corner triple of an element with node `moved` at `at` (null: where it
// is): planar corners against normal (0 without one, their cross products summed into sumNormal
// when given), solid corners by their corner volume. Gives the number of values (at most 8).
int32_t Orientations(const GuardElement& g, int32_t moved, const double* at, const double* normal, double out[8],
                     double sumNormal[3])
{
    auto position = [&](int32_t slot) { return g.e.node[slot] == moved && at ? at : g.pos[slot]; };
    if (sumNormal) sumNormal[0] = sumNormal[1] = sumNormal[2] = 0;
    int32_t count = 0;
    for (const SmoothCorners& c : CornerTriples(g.e.topology)) {
        if (count == 8) break;
        double u[3], v[3], w[3], x[3];
        SmoothSub(position(c.a), position(c.corner), u);
        SmoothSub(position(c.b), position(c.corner), v);
        SmoothCross(u, v, x);
        if (c.c < 0) {
            if (sumNormal)
                for (int i = 0; i < 3; i++) sumNormal[i] += x[i];
            out[count++] = normal ? SmoothDot(x, normal) : 0;
        } else {
            SmoothSub(position(c.c), position(c.corner), w);
            out[count++] = SmoothDot(x, w);
        }
    }
    return count;
}

// False when moving the node to `to` turns a corner of one of its elements inside out. Planar
// corners are measured against the normal of the node's whole patch, so an element that is
// already inverted may be set right but a sound one is never turned over; solid corners by the
// sign of their corner volume.
bool MoveKeepsOrientation(const Guard& guard, int32_t node, const double to[3])
{
    const auto it = guard.elementsOf.find(node);
    if (it == guard.elementsOf.end()) return true;
    static thread_local std::vector<GuardElement> elements;
    elements.clear();
    double patch[3] = {0, 0, 0};
    for (int32_t id : it->second) {
        GuardElement g;
        if (!Mesh_ReadElement(id, &g.e) || !ReadPositions(&g)) continue;
        double values[8], normal[3];
        Orientations(g, node, nullptr, nullptr, values, normal);
        for (int i = 0; i < 3; i++) patch[i] += normal[i];
        elements.push_back(g);
    }
    for (const GuardElement& g : elements) {
        double before[8], after[8];
        const int32_t n = Orientations(g, node, nullptr, patch, before, nullptr);
        Orientations(g, node, to, patch, after, nullptr);
        const bool planar = n > 0 && CornerTriples(g.e.topology).front().c < 0;
        for (int32_t k = 0; k < n; k++) {
            if (before[k] > 0 && after[k] <= 0) return false;
            if (!planar && before[k] < 0 && after[k] >= 0) return false;
        }
    }
    return true;
}

Guard BuildGuard(int32_t elementList)
{
    Guard g;
    if (elementList == 0) return g;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        for (const SmoothCorners& c : CornerTriples(e.topology))
            if (e.node[c.corner] != 0) g.elementsOf[e.node[c.corner]].push_back(id);
    }
    return g;
}

}  // namespace

void Mesh_SetSmoothingGuard(int32_t elementList) { g_smooth.guardList = elementList; }

void Mesh_SmoothReset() { g_smooth = SmoothModule{}; }

bool Mesh_AddSmoothingNeighbour(int32_t set, int32_t nodeId, int32_t entry)
{
    SmoothNodeRecord r;
    if (!Db_ReadAs(DBT_SMOOTH_NODE, nodeId, &r, set)) std::memset(&r, 0, sizeof r);
    int32_t k = 0;
    for (; k < SMOOTH_MAX_NEIGHBOURS && r.neighbour[k] != 0; k++)
        if (r.neighbour[k] == entry) return true;
    if (k == SMOOTH_MAX_NEIGHBOURS) return false;
    r.neighbour[k] = entry;
    return Db_WriteAs(DBT_SMOOTH_NODE, nodeId, &r, set);
}

bool Mesh_BuildSmoothingNeighbours(int32_t set, int32_t elementList, uint8_t method, bool* hasMidside)
{
    Db_DeleteSet(DBT_SMOOTH_NODE, set);
    if (hasMidside) *hasMidside = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        const int32_t t = e.topology;
        if (hasMidside &&
            (t == TOPO_TRIA6 || t == TOPO_QUAD8 || t == TOPO_TETRA10 || t == TOPO_WEDGE15 || t == TOPO_BRICK20))
            *hasMidside = true;
        if (method == 1) {
            // Each corner gets its edge neighbours; for planar corners the two adjacent corners.
            for (const SmoothCorners& c : CornerTriples(t)) {
                const int32_t n = e.node[c.corner];
                if (n == 0) continue;
                const int32_t others[3] = {c.a, c.b, c.c};
                for (int32_t o : others) {
                    if (o < 0 || e.node[o] == 0) continue;
                    // Tetrahedra: base corners do not see the apex twice, the apex sees the base.
                    if (!Mesh_AddSmoothingNeighbour(set, n, e.node[o])) return false;
                }
            }
        } else {
            const int32_t slots = Elem_NodeSlots(t);
            for (int32_t s = 0; s < slots && s < ELEM_NODE_SLOTS; s++)
                if (e.node[s] != 0 && !Mesh_AddSmoothingNeighbour(set, e.node[s], id)) return false;
        }
    }
    return true;
}

bool Mesh_SmoothNodes(const SmoothingOptions* options, int32_t set, int32_t fixedList, uint8_t detailed)
{
    const Guard guard = BuildGuard(g_smooth.guardList);
    auto fixed = [&](int32_t id) { return fixedList > 0 && IdList_Contains(DBT_ID_BITS, fixedList, id); };
    double largest = 0;
    for (int32_t pass = 1; pass <= options->iterations; pass++) {
        // First half: every new position from the positions before the pass.
        for (int32_t id : Db_Ids(DBT_SMOOTH_NODE, set)) {
            if (fixed(id)) continue;
            SmoothNodeRecord r;
            if (!Db_ReadAs(DBT_SMOOTH_NODE, id, &r, set)) continue;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int32_t k = 0; k < SMOOTH_MAX_NEIGHBOURS && r.neighbour[k] != 0; k++) {
                if (options->method == 1) {
                    NodeRecord n;
                    if (!Db_Read(r.neighbour[k], &n)) continue;
                    sum[0] += n.x;
                    sum[1] += n.y;
                    sum[2] += n.z;
                    weight += 1;
                } else {
                    ElementMeasures m;
                    if (!Elem_MassProperties(r.neighbour[k], &m)) continue;
                    double w;
                    if (IsPlanarType(m.elemType)) w = m.area;
                    else if (IsSolidType(m.elemType)) w = m.volume;
                    else continue;
                    for (int i = 0; i < 3; i++) sum[i] += w * m.centroid[i];
                    weight += w;
                }
            }
            if (!(weight > 0)) {
                // No new position: the node keeps its own.
                NodeRecord n;
                if (!Db_Read(id, &n)) continue;
                r.position[0] = n.x;
                r.position[1] = n.y;
                r.position[2] = n.z;
            } else {
                for (int i = 0; i < 3; i++) r.position[i] = sum[i] / weight;
            }
            if (!Db_WriteAs(DBT_SMOOTH_NODE, id, &r, set)) return false;
        }
        // Second half: the moves.
        largest = 0;
        for (int32_t id : Db_Ids(DBT_SMOOTH_NODE, set)) {
            if (fixed(id)) continue;
            SmoothNodeRecord r;
            NodeRecord n;
            if (!Db_ReadAs(DBT_SMOOTH_NODE, id, &r, set) || !Db_Read(id, &n)) continue;
            if (!MoveKeepsOrientation(guard, id, r.position)) continue;
            if (largest <= options->tolerance) {
                const double d = std::sqrt((n.x - r.position[0]) * (n.x - r.position[0]) +
                                           (n.y - r.position[1]) * (n.y - r.position[1]) +
                                           (n.z - r.position[2]) * (n.z - r.position[2]));
                if (d > largest) largest = d;
            }
            n.x = r.position[0];
            n.y = r.position[1];
            n.z = r.position[2];
            if (!Db_Write(id, &n)) return false;
        }
        if (largest <= options->tolerance) {
            if (detailed)
                Msg_Print(MSGF_HILITE, MSG_SMOOTH_CONVERGED, Txt_FormatReal(largest, 12, 6), static_cast<long>(pass));
            return true;
        }
    }
    if (detailed)
        Msg_Print(MSGF_HILITE, MSG_SMOOTH_STOPPED, Txt_FormatReal(largest, 12, 6),
                  static_cast<long>(options->iterations));
    return true;
}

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
        planar = planar || IsPlanarType(e.elemType);
        solid = solid || IsSolidType(e.elemType);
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

// The nodes move to their parameter-plane points; fixed nodes keep their model position in the
// point record and every node's old record is kept in *original. False when a write fails.
bool MoveNodesToParameterPlane(int32_t paramSet, int32_t fixedList, std::map<int32_t, NodeRecord>* original)
{
    bool ok = true;
    for (int32_t id = Db_NextId(0, DBT_SMOOTH_NODE, DB_SEEK_AT_OR_AFTER, SMOOTH_SET, ID_MIN, 1); ok && Id_IsValid(id);
         id = Db_NextId(0, DBT_SMOOTH_NODE, DB_SEEK_NEXT, SMOOTH_SET, id, 1)) {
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
        ok = ok && Db_Write(id, &n);
    }
    return ok;
}

// The smoothed parameter-plane points go back onto the surface (fixed nodes to their kept
// position); false when the surface cannot be loaded or a node cannot be written.
bool MapNodesToSurface(int32_t surfaceId, const SurfaceRecord* surface, int32_t paramSet, int32_t fixedList,
                       const std::map<int32_t, NodeRecord>& original)
{
    SurfaceDefinition* def = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, surface, &def, false, false, false)) {
        // Without the surface the nodes cannot be mapped back: they return where they were.
        for (auto [id, n] : original) Db_Write(id, &n);
        return false;
    }
    bool result = true;
    for (int32_t id : Db_Ids(DBT_SMOOTH_NODE, SMOOTH_SET)) {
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
            Db_WriteAs(PARAM_SMOOTH_RECORD, id, &q, paramSet);
            double xyz[3];
            Surf_EvalDefinition(def, true, n.x, n.y, xyz);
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

// The smoothing passes over the neighbour records, with the element list guarded against
// inversion, then midside nodes and the mapping back to the surface.
bool SmoothGivenNodes(const SmoothingOptions& options, int32_t elementList, int32_t fixedList, int32_t surfaceId,
                      const SurfaceRecord* surface, int32_t paramSet, bool hasMidside, uint8_t detailed)
{
    const bool parameterPlane = surfaceId != 0 && surface != nullptr;
    std::map<int32_t, NodeRecord> original;  // free nodes before the parameter-plane pass
    bool ok = true;
    if (parameterPlane) ok = MoveNodesToParameterPlane(paramSet, fixedList, &original);
    const int32_t guard = g_smooth.guardList;
    g_smooth.guardList = elementList;
    ok = ok && Mesh_SmoothNodes(&options, SMOOTH_SET, fixedList, detailed);
    g_smooth.guardList = guard;
    bool result = ok;
    if (ok && hasMidside) Elem_UpdateMidsideNodes(elementList, fixedList);
    if (ok && parameterPlane && !MapNodesToSurface(surfaceId, surface, paramSet, fixedList, original)) result = false;
    return result;
}

}  // namespace

bool Mesh_SmoothCmd(HWND parent, int32_t elementList, int32_t fixedList, uint8_t useGiven, uint8_t returnOptions,
                    uint8_t* method, double* tolerance, int32_t* iterations, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t /*unused*/, int32_t paramSet, uint8_t detailed)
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
    if (proceed && Mesh_BuildSmoothingNeighbours(SMOOTH_SET, elementList, options.method, &hasMidside)) {
        result = SmoothGivenNodes(options, elementList, fixedList, surfaceId, surface, paramSet, hasMidside, detailed);
        Display_InvalidateAllCaches(true, true, true, false, true, true);
    }
    Db_DeleteSet(DBT_ID_RANGES, fixedList);
    Db_DeleteSet(DBT_SMOOTH_NODE, SMOOTH_SET);
    if (deleteLists) {
        Db_DeleteSet(DBT_ID_BITS, fixedList);
        Db_DeleteSet(DBT_ID_BITS, elementList);
    }
    return result;
}
