// Swept hexahedral meshing of solids: the solids chosen, their faces meshed with quadrilaterals,
// the base faces found through the engine's face adjacency, each solid swept from its base through
// the mesh of its other faces, and the nodes of faces linked across solids merged at the end.
#include "mesh/mesh_hex_solids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "entities/elements/elem_midside.h"
#include "entities/elements/elem_midside_tie.h"
#include "entities/elements/elem_solid_midside.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "mesh/mesh_chord_note.h"
#include "mesh/mesh_join_solids.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize_sweep.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_size_word.h"
#include "mesh/mesh_hex_elements.h"
#include "mesh/mesh_hex_sweep.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_script_lists.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/mesh_tet_options.h"
#include "mesh/mesh_tet_run.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Scratch lists of the command: the solids, one solid's faces, and the base, bounding and all
// surface elements of the solid being swept; the merge list of linked faces.
constexpr int32_t SET_SOLIDS = 3, SET_FACES = 4, SET_HEX_SOLID_BASE = 5, SET_HEX_SOLID_BOUND = 6,
                  SET_HEX_SOLID_UNION = 7, SET_HEX_SOLID_MERGE = 8;
constexpr int32_t MSG_NOT_TRUE_SOLID = 11211, MSG_SPLIT = 11186;
constexpr int32_t RULE_HEX_SOLID_IDS = 90;
constexpr int32_t SHAPE_QUADS = 4;

using AttachedFacesFn = bool (*)(int32_t entity, int32_t* count, uint8_t* twoSided, int32_t** ids);

bool ReadSolid(int32_t id, SolidRecord* r) { return Kernel_ReadSolidRecord(id, r); }
bool ReadHexSolidSurface(int32_t id, SurfaceRecord* s) { return Kernel_ReadSurfaceRecord(id, s); }

// Reads a solid and makes its engine current and loaded; false when either fails.
bool SelectSolidEngine(int32_t solidId, SolidRecord* r)
{
    if (!ReadSolid(solidId, r)) return false;
    Kernel_Select(r->engineIndex);
    return Kernel_EnsureInterface() && Kernel_Current() != nullptr;
}

// An engine list copied out and handed back through the engine's free entry.
std::vector<int32_t> TakeList(const SolidEngine* e, int32_t count, int32_t* list)
{
    std::vector<int32_t> out;
    if (list != nullptr && count > 0) out.assign(list, list + count);
    if (list != nullptr && e->free != nullptr) e->free(list);
    return out;
}

bool IsSolidBody(int32_t solidId)
{
    SolidRecord r;
    if (!SelectSolidEngine(solidId, &r)) return false;
    const auto test = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
    return test != nullptr && test(r.bodyHandle);
}

std::vector<int32_t> Members(int32_t set)
{
    std::vector<int32_t> out;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
        out.push_back(id);
    return out;
}

bool LinkedTo(const SurfaceRecord& s, int32_t* master)
{
    *master = s.meshCorner[0];
    return s.meshApproach == APPROACH_LINK_TO_SURFACE && s.meshCorner[0] > 0;
}

void ClearLists()
{
    for (int32_t s = SET_SOLIDS; s <= SET_HEX_SOLID_MERGE; s++) {
        Db_DeleteSet(DBT_ID_BITS, s);
        Db_DeleteSet(DBT_ID_RANGES, s);
    }
}

// One solid swept from its base faces; false when no mesh was kept (the message is printed and,
// with delete surface elements set, the solid's surface elements are recoloured).
bool SweepSolid(HWND window, int32_t solid)
{
    std::vector<int32_t> base;
    if (!Hex_FindBaseFaces(solid, &base)) {
        Msg_Print(MSGF_ERROR, MSG_SPLIT, static_cast<long>(solid));
        Hex_FinishSurfaceElements(solid, 0, false);
        return false;
    }
    // The solid's own meshing property when the run uses the meshing attributes.
    const HexMeshOptions* o = Hex_Options();
    int32_t property = 0;
    if (o != nullptr && o->useAttributes != 0 && Mesh_EntityProperty(DBT_SOLID_VOLUME, solid, &property) &&
        property > 0)
        if (ModelHeader* h = Db_Header()) h->activeId[DBT_PROPERTY] = property;
    bool kept = false;
    if (Hex_CollectBaseFromFaces(solid, base, SET_HEX_SOLID_BASE, SET_HEX_SOLID_BOUND, SET_HEX_SOLID_UNION)) {
        HexSweepGrid g;
        kept = Hex_SweepBetween(window, solid, SET_HEX_SOLID_BASE, SET_HEX_SOLID_BOUND, SET_HEX_SOLID_UNION, &g);
    }
    if (!kept) Hex_FinishSurfaceElements(solid, 0, false);
    for (int32_t s : {SET_HEX_SOLID_BASE, SET_HEX_SOLID_BOUND, SET_HEX_SOLID_UNION}) Db_DeleteSet(DBT_ID_BITS, s);
    return kept;
}

// A solid whose faces carry neither elements nor a link gets its top linked to its base for the
// surface meshing, so that the top takes the base's mesh; otherwise a base meshed freely (a holed
// face) and its top are meshed apart and do not match. Counts the user gave are kept: sides sized
// unequally still refuse the sweep. Returns the linked top (0 when nothing was
// changed) and its record before the link, for the caller to put back.
int32_t LinkTopForSweep(int32_t solid, const std::vector<int32_t>& faces, SurfaceRecord* before)
{
    for (int32_t f : faces) {
        SurfaceRecord s;
        int32_t master = 0;
        if (!ReadHexSolidSurface(f, &s) || LinkedTo(s, &master)) return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> elements;
    if (!Hex_SolidFaceElements(solid, &elements) || !elements.empty()) return 0;
    int32_t base = 0, top = 0;
    if (!Mesh_FindSweepFaces(solid, {}, false, false, &base, &top) || base <= 0 || top <= 0 ||
        !ReadHexSolidSurface(top, before))
        return 0;
    // The link mesher compares the counts on the curves of both faces: a curve without one takes
    // the count the mesher would give it (the default size and the sizes at its points).
    const SolidEngine* e = Kernel_Current();
    for (int32_t f : faces) {
        SurfaceRecord s;
        int32_t count = 0, *list = nullptr;
        if (e == nullptr || e->getCurveList == nullptr || !ReadHexSolidSurface(f, &s) ||
            !e->getCurveList(s.faceHandle, &count, &list))
            continue;
        for (int32_t curve : TakeList(e, count, list)) {
            CurveRecord c;
            BsplineRecord b;
            if (curve <= 0 || !Curve_ReadById(curve, &c, &b) || c.meshDivisions != 0) continue;
            int32_t nodes = 0, centre = 0, kind = 0, word = 0;
            double bias = 1.0;
            Curve_MeshDivisions(curve, &c, c.kind == CURVE_BSPLINE ? &b : nullptr, false, &nodes, &bias, &centre, &kind,
                                nullptr);
            if (nodes >= 2 && Mesh_CombineOptionBits(nodes - 1, 0, 0, 0, &word)) Mesh_SetCurveSize(curve, word, bias);
        }
    }
    SurfaceRecord linked = *before;
    linked.meshApproach = APPROACH_LINK_TO_SURFACE;
    linked.meshCorner[0] = base;
    int32_t key = top;
    return Db_Write(key, &linked) ? top : 0;
}

}  // namespace

bool Hex_SolidFaces(int32_t solidId, std::vector<int32_t>* faces)
{
    faces->clear();
    SolidRecord r;
    if (!SelectSolidEngine(solidId, &r)) return false;
    const SolidEngine* e = Kernel_Current();
    int32_t count = 0, *list = nullptr;
    if (e->getFaceList == nullptr || !e->getFaceList(r.bodyHandle, &count, &list)) return false;
    for (int32_t f : TakeList(e, count, list))
        if (f > 0) faces->push_back(f);
    return true;
}

bool Hex_FindBaseFaces(int32_t solidId, std::vector<int32_t>* baseFaces)
{
    baseFaces->clear();
    std::vector<int32_t> ids;
    if (!Hex_SolidFaces(solidId, &ids) || ids.empty()) return false;
    // A face linked to a master face of the same solid takes the master's mesh: it is the base.
    int32_t linked = 0, linkedCount = 0;
    for (int32_t id : ids) {
        SurfaceRecord s;
        int32_t master = 0;
        if (ReadHexSolidSurface(id, &s) && LinkedTo(s, &master) &&
            std::find(ids.begin(), ids.end(), master) != ids.end()) {
            linked = id;
            linkedCount++;
        }
    }
    if (linkedCount == 1) {
        baseFaces->push_back(linked);
        return true;
    }
    const SolidEngine* e = Kernel_Current();
    const auto attached = KernelEntry<AttachedFacesFn>(SOLID_ORD_GET_ATTACHED_FACE_LIST);
    std::vector<HexFaceEntry> table(ids.size());
    std::vector<int32_t> loops(ids.size(), 0);
    std::vector<uint8_t> band(ids.size(), 0);
    for (size_t k = 0; k < ids.size(); k++) {
        HexFaceEntry& f = table[k];
        f.surfaceId = ids[k];
        f.planar = 0;
        f.normal[0] = f.normal[1] = f.normal[2] = 0;
        f.mark = HEX_FACE_NONE;
        SurfaceRecord s;
        if (!ReadHexSolidSurface(ids[k], &s)) return false;
        int32_t count = 0, *list = nullptr;
        if (e->getOrderedFaceCurveList != nullptr && e->getOrderedFaceCurveList(s.faceHandle, &loops[k], &count, &list))
            TakeList(e, count, list);
        // A face closed around itself (a cylinder's side) has its two rims as loops and a mesh
        // without corners: neither makes it a base.
        uint8_t uClosed = 0, vClosed = 0;
        double uPeriod = 0, vPeriod = 0;
        if (e->faceIsClosed != nullptr && e->faceIsClosed(s.faceHandle, &uClosed, &vClosed, &uPeriod, &vPeriod))
            band[k] = uClosed != 0 || vClosed != 0 ? 1 : 0;
        double n[3] = {0, 0, 0};
        if (e->faceIsPlanar != nullptr && e->faceIsPlanar(s.faceHandle, n)) {
            const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (len > 0) {
                f.planar = 1;
                for (int32_t d = 0; d < 3; d++) f.normal[d] = n[d] / len;
            }
        }
        uint8_t twoSided = 1;
        count = 0;
        list = nullptr;
        if (attached != nullptr && attached(s.faceHandle, &count, &twoSided, &list)) {
            for (int32_t nb : TakeList(e, count, list))
                if (nb > 0 && nb != ids[k]) f.neighbours.push_back(nb);
            if (twoSided == 0) return false;
        }
    }
    int32_t start = -1;
    for (size_t k = 0; k < ids.size() && start < 0; k++)
        if (loops[k] > 1 && band[k] == 0) start = static_cast<int32_t>(k);
    for (size_t k = 0; k < ids.size() && start < 0; k++)
        if (band[k] == 0 && !Hex_IsMappedFaceMesh(ids[k])) start = static_cast<int32_t>(k);
    // The cap with the most side faces; planar faces first: a curved side face (half of a
    // cylinder's side) counts the real caps among its own sides and would otherwise win.
    for (int32_t planar = 1; planar >= 0 && start < 0; planar--) {
        int32_t best = -1;
        for (size_t k = 0; k < ids.size(); k++) {
            int32_t sides = 0;
            if (table[k].planar == planar && Hex_MarkCapFaces(static_cast<int32_t>(k), &table, &sides) &&
                sides > best) {
                best = sides;
                start = static_cast<int32_t>(k);
            }
        }
    }
    int32_t sides = 0;
    if (start < 0 || !Hex_MarkCapFaces(start, &table, &sides)) return false;
    for (const HexFaceEntry& f : table)
        if (f.mark == HEX_FACE_CAP) baseFaces->push_back(f.surfaceId);
    return !baseFaces->empty();
}

bool Hex_SolidFaceElements(int32_t solidId, std::vector<std::pair<int32_t, int32_t>>* elements)
{
    elements->clear();
    std::vector<int32_t> faces;
    if (!Hex_SolidFaces(solidId, &faces)) return false;
    std::sort(faces.begin(), faces.end());
    // Read from the elements themselves: the nodes on a face's edges belong to the edges, so a
    // face's own node links miss the elements along its boundary.
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (Db_Read(key, &e) && e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8 && e.attachTo > 0 &&
            std::binary_search(faces.begin(), faces.end(), e.attachTo))
            elements->push_back({id, e.attachTo});
    }
    return true;
}

bool Hex_CollectBaseFromFaces(int32_t solidId, const std::vector<int32_t>& baseFaces, int32_t baseList,
                              int32_t boundList, int32_t unionList)
{
    for (int32_t s : {baseList, boundList, unionList}) Db_DeleteSet(DBT_ID_BITS, s);
    std::vector<std::pair<int32_t, int32_t>> elements;
    if (!Hex_SolidFaceElements(solidId, &elements)) return false;
    for (const auto& [id, face] : elements) {
        const bool isBase = std::find(baseFaces.begin(), baseFaces.end(), face) != baseFaces.end();
        if (!IdList_Add(DBT_ID_BITS, isBase ? baseList : boundList, id) || !IdList_Add(DBT_ID_BITS, unionList, id))
            return false;
    }
    return Id_IsValid(IdList_Next(DBT_ID_BITS, baseList, -1)) && Id_IsValid(IdList_Next(DBT_ID_BITS, boundList, -1));
}

void Hex_MergeLinkedFaces(const std::vector<int32_t>& solids)
{
    Msg_Print(MSGF_HILITE, MSG_MERGING);
    Db_DeleteSet(DBT_ID_BITS, SET_HEX_SOLID_MERGE);
    bool any = false;
    for (int32_t solid : solids) {
        std::vector<int32_t> faces;
        if (!Hex_SolidFaces(solid, &faces)) continue;
        for (int32_t f : faces) {
            SurfaceRecord s;
            int32_t master = 0;
            if (!ReadHexSolidSurface(f, &s) || !LinkedTo(s, &master) ||
                std::find(faces.begin(), faces.end(), master) != faces.end())
                continue;
            for (int32_t id : {f, master}) {
                IdList_CollectGeomLinks(DBT_SURFACE, id, DBT_ID_BITS, SET_HEX_SOLID_MERGE, false, true, false);
                Mesh_AddFaceEdgeNodes(id, SET_HEX_SOLID_MERGE);
            }
            any = true;
        }
    }
    if (any)
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, SET_HEX_SOLID_MERGE, SET_HEX_SOLID_MERGE, Merge_DefaultTolerance(),
                              true, false, false, false, false, false);
    Db_DeleteSet(DBT_ID_BITS, SET_HEX_SOLID_MERGE);
}

void Hex_MoveMidsideNodesOntoFaces(int32_t solidId, const std::vector<HexMidside>& midsides,
                                   const std::vector<int32_t>& solids, bool move)
{
    const HexMeshOptions* o = Hex_Options();
    std::vector<std::pair<int32_t, int32_t>> elements;
    if (o == nullptr || midsides.empty() || !Hex_SolidFaceElements(solidId, &elements)) return;
    if (move) Msg_Print(MSGF_HILITE, MSG_MOVING_MIDSIDE);
    // Every side of a surface element, by its corner pair, gives the face it lies on.
    std::map<std::pair<int32_t, int32_t>, int32_t> edgeFace;
    for (const auto& [id, face] : elements) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t corners = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 ? 3 : 4;
        for (int32_t k = 0; k < corners; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % corners];
            edgeFace[{std::min(a, b), std::max(a, b)}] = face;
        }
    }
    std::map<int32_t, std::vector<int32_t>> faceCurves;
    const SolidEngine* engine = Kernel_Current();
    auto curvesOf = [&](int32_t face) -> const std::vector<int32_t>& {
        auto [it, fresh] = faceCurves.insert({face, {}});
        SurfaceRecord s;
        int32_t count = 0, *list = nullptr;
        if (fresh && engine != nullptr && engine->getCurveList != nullptr && ReadHexSolidSurface(face, &s) &&
            engine->getCurveList(s.faceHandle, &count, &list))
            it->second = TakeList(engine, count, list);
        return it->second;
    };
    std::vector<ElemSolidMidside> moves;
    for (const HexMidside& m : midsides) {
        const auto at = edgeFace.find({std::min(m.a, m.b), std::max(m.a, m.b)});
        if (at == edgeFace.end()) continue;
        int32_t type = DBT_SURFACE, geometry = at->second;
        for (int32_t curve : curvesOf(at->second)) {
            int32_t foundType = 0, foundId = 0;
            if (curve > 0 && IdList_FindGeomLink(DBT_CURVE, curve, m.a, true, &foundType, &foundId) != 0 &&
                IdList_FindGeomLink(DBT_CURVE, curve, m.b, true, &foundType, &foundId) != 0) {
                type = DBT_CURVE;
                geometry = curve;
                break;
            }
        }
        IdList_AddGeomLink(type, geometry, m.node);
        if (move) moves.push_back({m.node, m.a, m.b, type, geometry});
    }
    Elem_PlaceSolidMidsideNodes(moves, solids, o->limitMidsideDistortion != 0, o->maxMidsideAngle);
}

void Hex_MoveMidsideNodesOntoElementGeometry(int32_t elementList, const std::vector<HexMidside>& midsides,
                                             const std::vector<int32_t>& solids, bool move)
{
    const HexMeshOptions* o = Hex_Options();
    if (o == nullptr || midsides.empty()) return;
    // Every side of a listed element meshed on geometry, by its corner pair: that element.
    std::map<std::pair<int32_t, int32_t>, int32_t> edgeOwner;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.topology < TOPO_TRIA3 || e.topology > TOPO_QUAD8 || e.attachTo <= 0) continue;
        const int32_t corners = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 ? 3 : 4;
        for (int32_t k = 0; k < corners; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % corners];
            edgeOwner[{std::min(a, b), std::max(a, b)}] = id;
        }
    }
    if (edgeOwner.empty()) return;
    // The geometry of the elements' nodes, which the ties read.
    Db_DeleteSet(DBT_ID_ORDER, ELEM_NODE_MAP_SET);
    if (!Elem_MapNodesForOrder(elementList)) {
        Db_DeleteSet(DBT_ID_ORDER, ELEM_NODE_MAP_SET);
        return;
    }
    if (move) Msg_Print(MSGF_HILITE, MSG_MOVING_MIDSIDE);
    std::vector<ElemSolidMidside> moves;
    for (const HexMidside& m : midsides) {
        const auto at = edgeOwner.find({std::min(m.a, m.b), std::max(m.a, m.b)});
        ElementRecord owner;
        int32_t key = at == edgeOwner.end() ? 0 : at->second;
        if (key == 0 || !Db_Read(key, &owner)) continue;
        int32_t type = 0, geometry = 0;
        Elem_TieMidsideNode(owner, m.a, m.b, 0, m.node, ELEM_NODE_MAP_SET, 0, false, nullptr, &type, &geometry);
        if (move && type != 0) moves.push_back({m.node, m.a, m.b, type, geometry});
    }
    Db_DeleteSet(DBT_ID_ORDER, ELEM_NODE_MAP_SET);
    Elem_PlaceSolidMidsideNodes(moves, solids, o->limitMidsideDistortion != 0, o->maxMidsideAngle);
}

namespace {

// The volume of a brick or wedge through its corners (six or three tetrahedra about a diagonal);
// 0 for any other element.
// The volume of a new parabolic brick or wedge, its midside nodes where they stand; 0 for any
// other element or one that cannot be read.
double ParabolicVolume(int32_t id)
{
    ElementRecord e;
    int32_t key = id;
    if (!Db_Read(key, &e) || (e.topology != TOPO_BRICK20 && e.topology != TOPO_WEDGE15)) return 0;
    double x[ELEM_NODE_SLOTS][3] = {};
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) {
        NodeRecord n;
        int32_t node = e.node[k];
        if (node > 0 && Db_Read(node, &n)) x[k][0] = n.x, x[k][1] = n.y, x[k][2] = n.z;
    }
    return Elem_ParabolicSolidVolume(e.topology, x);
}

double CornerVolume(int32_t id)
{
    ElementRecord e;
    int32_t key = id;
    if (!Db_Read(key, &e)) return 0;
    const bool brick = e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20;
    const bool wedge = e.topology == TOPO_WEDGE6 || e.topology == TOPO_WEDGE15;
    if (!brick && !wedge) return 0;
    double p[8][3] = {};
    for (int32_t k = 0; k < 8; k++) {
        if (wedge && (k == 3 || k == 7)) continue;
        NodeRecord n;
        int32_t node = e.node[k];
        if (node <= 0 || !Db_Read(node, &n)) return 0;
        p[k][0] = n.x, p[k][1] = n.y, p[k][2] = n.z;
    }
    const auto tet = [&](int a, int b, int c, int d) {
        double u[3], v[3], w[3];
        for (int i = 0; i < 3; i++) u[i] = p[b][i] - p[a][i], v[i] = p[c][i] - p[a][i], w[i] = p[d][i] - p[a][i];
        return std::fabs(u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                         u[2] * (v[0] * w[1] - v[1] * w[0])) / 6.0;
    };
    if (wedge) return tet(0, 1, 2, 4) + tet(1, 2, 4, 5) + tet(2, 4, 5, 6);
    return tet(0, 1, 2, 6) + tet(0, 2, 3, 6) + tet(0, 3, 7, 6) + tet(0, 7, 4, 6) + tet(0, 4, 5, 6) + tet(0, 5, 1, 6);
}

}  // namespace

bool Mesh_HexMeshSolids(HWND window, int32_t fromList, const HexMeshOptions* preset)
{
    ClearLists();
    Mesh_SetRunTakenBack(false);
    uint8_t attributes = 0;
    const ModelHeader* header = Db_Header();
    if (header == nullptr) return false;
    if (fromList != 0) {
        for (int32_t id = IdList_Next(MESH_SCRIPT_LIST, fromList, -1); Id_IsValid(id);
             id = IdList_Next(MESH_SCRIPT_LIST, fromList, id))
            IdList_Add(DBT_ID_BITS, SET_SOLIDS, id);
        Mesh_CheckAttributesPresent(DBT_ID_BITS, SET_SOLIDS, 0, 0, DBT_SOLID_VOLUME, &attributes);
    } else if (header->recordCount[DBT_SOLID] == 1) {
        const int32_t only = Db_NextId(0, DBT_SOLID, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        IdList_Add(DBT_ID_BITS, SET_SOLIDS, only);
        int32_t property = 0;
        attributes = Mesh_EntityProperty(DBT_SOLID_VOLUME, only, &property) && property > 0 ? 1 : 0;
    } else {
        const int32_t n = MeshUi_SelectSolids(window, RULE_HEX_SOLID_IDS, PROMPT_SOLIDS, SET_SOLIDS);
        if (n < 1) return false;
        Mesh_CheckAttributesPresent(DBT_ID_BITS, SET_SOLIDS, DBT_ID_RANGES, SET_SOLIDS, DBT_SOLID_VOLUME, &attributes);
    }
    std::vector<int32_t> solids = Members(SET_SOLIDS);
    if (solids.empty()) {
        ClearLists();
        return false;
    }
    HexMeshOptions options;
    const int32_t materialsBefore = header->recordCount[DBT_MATERIAL];
    const int32_t propertiesBefore = header->recordCount[DBT_PROPERTY];
    const MeshRunRecords recordsBefore =
        fromList == 0 && Journal_Levels() == 0 ? Mesh_NoteRunRecords() : MeshRunRecords{};
    const int32_t changeBefore = Db_ChangeNumber();
    const bool ok = Hex_InitOptions(window, solids.front(), attributes != 0, &options, fromList != 0);
    if (ok && preset != nullptr && fromList != 0) {
        options = *preset;
        options.firstSolid = solids.front();
        options.attributesOffered = attributes;
    }
    if (!ok) {
        // A Cancel takes back the material and the property made for the run: the cancelled
        // command leaves nothing (and says so).
        const ModelHeader* now = Db_Header();
        if (fromList == 0 && now &&
            (now->recordCount[DBT_MATERIAL] != materialsBefore || now->recordCount[DBT_PROPERTY] != propertiesBefore) &&
            !Journal_RollBackCommand() && Journal_Levels() == 0) {
            // No journal to roll back: they go by hand.
            Mesh_SetRunTakenBack(Mesh_TakeBackRunRecords(recordsBefore, changeBefore));
        }
        Hex_SetOptions(nullptr);
        ClearLists();
        return false;
    }
    ModelHeader* h = Db_Header();
    const int32_t property = h->activeId[DBT_PROPERTY];
    const uint8_t elementType = h->defaultSubKind[DBT_ELEMENT];
    const int32_t selected = static_cast<int32_t>(solids.size());
    const int32_t was = Win_SetCursor(IDC_WAIT);
    Status_ShowProgress(true, 2 * selected);
    const auto finish = [&](bool result) {
        Status_ShowProgress(false, 0);
        Win_SetCursor(was == 0 ? IDC_ARROW : was);
        Hex_SetOptions(nullptr);
        ClearLists();
        Display_Redraw(0, true);
        return result;
    };
    const int32_t highestNode = Mesh_HighestId(DBT_NODE);
    const std::vector<int32_t> elementsBefore = Mesh_ElementIds();
    // Surface stage: the faces of every true solid meshed with quadrilaterals; faces that carry
    // elements already keep them.
    std::vector<int32_t> kept;
    int32_t done = 0;
    for (int32_t solid : solids) {
        Status_UpdateProgress(++done);
        SolidRecord r;
        if (!SelectSolidEngine(solid, &r)) return finish(false);
        if (!IsSolidBody(solid)) {
            Msg_Print(MSGF_ERROR, MSG_NOT_TRUE_SOLID, static_cast<long>(solid));
            if (selected == 1) return finish(false);
            continue;
        }
        std::vector<int32_t> faces;
        if (!Hex_SolidFaces(solid, &faces)) return finish(false);
        Db_DeleteSet(DBT_ID_BITS, SET_FACES);
        for (int32_t f : faces) IdList_Add(DBT_ID_BITS, SET_FACES, f);
        SurfaceRecord topBefore;
        const int32_t linkedTop = LinkTopForSweep(solid, faces, &topBefore);
        uint8_t failed = 0;
        const bool meshed = Mesh_SurfacesForSolid(window, SET_FACES, SHAPE_QUADS, &failed, 0);
        if (linkedTop != 0) {
            // The link served this meshing only; the face keeps the approach the user gave it.
            SurfaceRecord now;
            if (ReadHexSolidSurface(linkedTop, &now)) {
                now.meshApproach = topBefore.meshApproach;
                now.meshCorner[0] = topBefore.meshCorner[0];
                int32_t key = linkedTop;
                Db_Write(key, &now);
            }
        }
        if (!meshed) return finish(false);
        kept.push_back(solid);
    }
    Db_DeleteSet(DBT_ID_BITS, SET_FACES);
    if (kept.empty() || options.surfaceMeshOnly != 0) return finish(false);
    Msg_Print(MSGF_HILITE, MSG_HEX_MESHING);
    done = selected;
    for (int32_t solid : kept) {
        Status_UpdateProgress(++done);
        // Each solid starts from the property of the dialog, whatever the last one's attributes chose.
        h->activeId[DBT_PROPERTY] = property;
        h->defaultSubKind[DBT_ELEMENT] = elementType;
        try {
            SweepSolid(window, solid);
        } catch (const std::bad_alloc&) {
            Msg_Print(MSGF_ERROR, MSG_HEX_NO_MEMORY);
        }
    }
    int32_t joined = 0;
    if (options.mergeSlavedNodes != 0 && selected > 1) {
        Hex_MergeLinkedFaces(kept);
        // Faces no link ties (no Size On Solid ran first) are meshed alike where the solids touch:
        // their nodes are made one too.
        joined = Mesh_JoinTouchingSolids(highestNode, elementsBefore);
    }
    // Touching solids whose meshes still do not share the faces where they touch (faces meshed
    // unlike each other, or the merge turned off) are named: the mesh does not hold together there.
    Mesh_SayJoinedSolids(kept, elementsBefore, joined);
    // Parabolic bricks and wedges whose midside nodes are off the solids' faces say by how much
    // the mesh differs from the solids, as the tetrahedra do: on the chords ("Midside Nodes on
    // Surfaces" off) the new elements are taken through their corners, which is their shape while
    // the midside nodes lie at the chords' midpoints; moved onto the faces but left short of them
    // (the distortion limit, or to keep elements valid) through their midside nodes as they stand.
    if (options.midsideNodes != 0) {
        const bool onChords = options.midsideOnSurfaces == 0;
        double solidsVolume = 0, meshVolume = 0;
        bool measured = true;
        // The run's elements: those whose IDs were not taken before it (it may take up freed ones).
        // Only the solids they were made on are measured against them: a solid left without an
        // element is named as not meshed, not counted as volume the mesh lost.
        std::set<int32_t> made;
        for (int32_t id : Db_Ids(DBT_ELEMENT))
            if (!std::binary_search(elementsBefore.begin(), elementsBefore.end(), id)) {
                meshVolume += onChords ? CornerVolume(id) : ParabolicVolume(id);
                ElementRecord e;
                int32_t key = id;
                if (!Db_Read(key, &e) || e.attachTo <= 0) continue;
                if (e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20 || e.topology == TOPO_WEDGE6 ||
                    e.topology == TOPO_WEDGE15)
                    made.insert(e.attachTo);
            }
        for (int32_t solid : kept) {
            if (made.count(solid) == 0) continue;
            double volume = 0, area = 0;
            measured = Mesh_SolidVolumeAndArea(solid, &volume, &area) && measured;
            solidsVolume += volume;
        }
        if (onChords) Mesh_SayChordMidsides(measured, 0, 0, meshVolume, solidsVolume);
        else if (measured) Mesh_SayVolumeOffTheSolids(meshVolume, solidsVolume);
    }
    return finish(true);
}
