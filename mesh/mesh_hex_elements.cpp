// Hex mesh from elements: the user's base and top (or bounding) element meshes, faces of selected
// solid elements as temporary plot-only elements, the lateral quadrilaterals built between two equal
// caps after their loops are matched, then the sweep of the base through the bounding mesh.
#include "mesh/mesh_hex_elements.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_ui_hooks.h"
#include "core/msg/message_ask.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_hex_sweep.h"
#include "platform/win/win_defs.h"

namespace {

// Sets 1 to 5 as the command's scratch lists; 6 the nodes to merge; 7 the side-ring nodes made here.
constexpr int32_t SET_BASE = 1, SET_BOUND = 2, SET_UNION = 3, SET_TEMP = 4, SET_FACE_NODES = 5, SET_MERGE = 6,
                  SET_RING_NODES = 7;
constexpr int32_t PROMPT_BASE = 22722, PROMPT_BOUND = 22723, PROMPT_FACE_NODES = 22724, PROMPT_BASE_NODE = 22725,
                  PROMPT_TOP_NODE = 22726, PROMPT_LAYERS = 22727, LABEL_LAYERS = 22728;
constexpr int32_t MSG_INVALID = 11212, ASK_KEEP = 15180, ASK_AUTO_MATCH = 15193, MSG_NOT_CLOSED = 11256,
                  MSG_HOLES = 11257, MSG_NO_MATCH = 11258, MSG_NODE_NOT_ON_LOOP = 11259, MSG_PICK_AGAIN = 11260;
constexpr int32_t RULE_IDS = 90;

bool HexNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Callers remove and add members while they go through the result, so it is a snapshot and not a
// live walk of the set.
std::vector<int32_t> ListMembers(int32_t set)
{
    std::vector<int32_t> out;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
        out.push_back(id);
    return out;
}

// The search starts at the header's next free ID for the type, or at 1 when there is no header or
// no positive value. The result can still be invalid, so callers test it before storing.
int32_t FreeId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    const int32_t start = h && h->nextFreeId[type] > 0 ? h->nextFreeId[type] : 1;
    return Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, start, 1);
}

// A plot-only quadrilateral or triangle, temporary, added to the selection list.
bool StorePlotFace(const int32_t* nodes, int32_t count, int32_t selection)
{
    // Each face made is entered in SET_TEMP, by which the command finds and deletes it at the end.
    // The selection list is optional (0 for none), and a failed store leaves both lists unchanged.
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_PLOT_PLANAR;
    e.property = 0;
    e.topology = count == 4 ? TOPO_QUAD4 : TOPO_TRIA3;
    for (int32_t k = 0; k < count; k++) e.node[k] = nodes[k];
    const int32_t id = FreeId(DBT_ELEMENT);
    if (!Id_IsValid(id) || !Elem_Store(id, &e, false, false)) return false;
    IdList_Add(DBT_ID_BITS, SET_TEMP, id);
    if (selection != 0) IdList_Add(DBT_ID_BITS, selection, id);
    return true;
}

}  // namespace

// Swaps the solids in the selection for those of their faces whose corners were all picked. False
// means only that the node selection was cancelled; the solid that led to the question has by then
// left the list.
bool Hex_FacesFromSolidElements(HWND parent, int32_t selection)
{
    // The entries are node slots, and -1 in the last place marks a triangle. Tetrahedra have their
    // apex in slot 4 and wedges their upper triangle in slots 4 to 6, so slot 3 is not used by
    // either. With the base counter-clockwise as seen from the top, each face is wound to point
    // outward.
    static const int32_t TET[][4] = {{0, 2, 1, -1}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 0, 4, -1}};
    static const int32_t WEDGE[][4] = {{0, 2, 1, -1}, {4, 5, 6, -1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 0, 4, 6}};
    static const int32_t BRICK[][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    bool asked = false;
    for (int32_t id : ListMembers(selection)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        const int32_t type = e.elemType & 0xff;
        // These elements stay selected as they are; the ones that get past this line leave the
        // list, and only solids of a known topology give faces in return.
        if ((type >= 11 && type <= 24) || type == ELEM_PLOT_PLANAR) continue;
        IdList_Remove(DBT_ID_BITS, selection, id);
        if (type != ELEM_SOLID && type != ELEM_SOLID_PARABOLIC) continue;
        const int32_t(*faces)[4] = nullptr;
        int32_t count = 0;
        if (e.topology == TOPO_TETRA4 || e.topology == TOPO_TETRA10) faces = TET, count = 4;
        else if (e.topology == TOPO_WEDGE6 || e.topology == TOPO_WEDGE15) faces = WEDGE, count = 5;
        else if (e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20) faces = BRICK, count = 6;
        if (faces == nullptr) continue;
        // The nodes are asked for once, at the first solid that can give faces, and the answer
        // serves all the solids. A selection without such solids never brings up the question.
        if (!asked) {
            Db_DeleteSet(DBT_ID_BITS, SET_FACE_NODES);
            if (MeshUi_SelectEntities(parent, MESH_SELECT_IDS_GROUPS, RULE_IDS, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                                      PROMPT_FACE_NODES, DBT_ID_RANGES, SET_FACE_NODES, 1, DBT_ID_BITS, SET_FACE_NODES,
                                      1, 1) < 0)
                return false;
            asked = true;
        }
        for (int32_t f = 0; f < count; f++) {
            int32_t nodes[4];
            const int32_t n = faces[f][3] < 0 ? 3 : 4;
            bool all = true;
            for (int32_t k = 0; k < n; k++) {
                nodes[k] = e.node[faces[f][k]];
                // One unpicked corner rules the face out. If just the nodes in slots 4 to 7 of a
                // brick were picked, only its second face is made.
                all = all && nodes[k] != 0 && IdList_Contains(DBT_ID_BITS, SET_FACE_NODES, nodes[k]);
            }
            if (all) StorePlotFace(nodes, n, selection);
        }
    }
    if (asked) Db_DeleteSet(DBT_ID_BITS, SET_FACE_NODES);
    return true;
}

// Merging has to come before the comparison: two faces that lie on each other but have separate
// coincident nodes show the same corner IDs only after the merge.
void Hex_MergeAndDedupElements(int32_t list)
{
    Db_DeleteSet(DBT_ID_BITS, SET_MERGE);
    for (int32_t id : ListMembers(list)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        for (int32_t k = 0; k < 4; k++)
            if (e.node[k] != 0) IdList_Add(DBT_ID_BITS, SET_MERGE, e.node[k]);
    }
    Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, SET_MERGE, SET_MERGE, Merge_DefaultTolerance(), true, false, false,
                          false, false, false);
    Db_DeleteSet(DBT_ID_BITS, SET_MERGE);
    // Elements over the same four corners: the first (in ID order) stays in the list.
    std::map<std::vector<int32_t>, int32_t> seen;
    for (int32_t id : ListMembers(list)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        std::vector<int32_t> key(e.node, e.node + 4);
        // Sorting makes the key independent of winding and starting corner: 1,2,3,4 and 3,2,1,4
        // are the same face. The duplicate only leaves the list; the element itself is not
        // deleted.
        std::sort(key.begin(), key.end());
        if (!seen.emplace(key, id).second) IdList_Remove(DBT_ID_BITS, list, id);
    }
}

// Free edges of the elements of the lists, in element ID and side order.
std::vector<HexFreeEdge> Hex_FreeEdges(const std::vector<int32_t>& elements)
{
    // Uses are counted under the ordered node pair, while the edges themselves keep their
    // direction and owner for the chaining that follows.
    std::map<std::pair<int32_t, int32_t>, int32_t> uses;
    std::vector<HexFreeEdge> all;
    std::vector<int32_t> sorted = elements;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t id : sorted) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        // Parabolic elements count with their corner nodes only. Other topologies get 0 sides and
        // so add no edges.
        const int32_t n = e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8   ? 4
                          : e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 ? 3
                                                                                 : 0;
        for (int32_t k = 0; k < n; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % n];
            uses[{std::min(a, b), std::max(a, b)}]++;
            all.push_back({a, b, id});
        }
    }
    std::vector<HexFreeEdge> out;
    // A second pass is needed because a count is final only when all elements have been seen.
    // Quads 1,2,3,4 and 2,5,6,3 use edge 2-3 twice, so the other six edges are returned.
    for (const HexFreeEdge& f : all)
        if (uses[{std::min(f.a, f.b), std::max(f.a, f.b)}] == 1) out.push_back(f);
    return out;
}

// Joins the edges end to end into one closed loop, whose first node is repeated at the end. A
// node's flag is 1 when both its edges belong to one element and 2 when the owner changes there.
// For quads 1,2,3,4 and 2,5,6,3 the loop 1,2,5,6,3,4 has the flags 1,2,1,1,2,1.
bool Hex_ChainFreeEdges(std::vector<HexFreeEdge> edges, std::vector<HexLoopNode>* loop)
{
    loop->clear();
    if (edges.empty()) return false;
    const HexFreeEdge first = edges.front();
    edges.erase(edges.begin());
    const int32_t start = first.a;
    int32_t end = first.b, previousOwner = first.owner;
    // The starting node's flag stays 0 until the last edge is known, because it depends on the
    // edge that closes the loop.
    loop->push_back({start, 0});
    while (end != start) {
        // Neighbouring elements may be wound differently, so an edge can be entered from either
        // end.
        auto it =
            std::find_if(edges.begin(), edges.end(), [&](const HexFreeEdge& f) { return f.a == end || f.b == end; });
        if (it == edges.end()) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MATCH);
            return false;
        }
        loop->push_back({end, it->owner == previousOwner ? 1 : 2});
        previousOwner = it->owner;
        end = it->a == end ? it->b : it->a;
        edges.erase(it);
    }
    // Edges left over after the loop has closed belong to another loop, such as a hole or a
    // separate patch, and a single loop cannot describe them.
    if (!edges.empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_HOLES);
        return false;
    }
    (*loop)[0].flag = previousOwner == first.owner ? 1 : 2;
    loop->push_back((*loop)[0]);
    return true;
}

// The start stays in place and only the direction changes: 1,2,3,4,1 becomes 1,4,3,2,1. A second
// call restores the loop.
void Hex_ReverseLoop(std::vector<HexLoopNode>* loop)
{
    loop->pop_back();
    std::reverse(loop->begin() + 1, loop->end());
    loop->push_back(loop->front());
}

// Turns the loop one node at a time, dropping the repeated end first and adding the new one after:
// 1,2,3,1 becomes 2,3,1,2. The number of tries is bounded by the loop's length, so a node that is
// not on it ends in the message.
bool Hex_RotateLoopTo(std::vector<HexLoopNode>* loop, int32_t node)
{
    const size_t count = loop->size() - 1;
    for (size_t k = 0; k <= count; k++) {
        if ((*loop)[0].node == node) return true;
        loop->pop_back();
        std::rotate(loop->begin(), loop->begin() + 1, loop->end());
        loop->push_back(loop->front());
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NODE_NOT_ON_LOOP, static_cast<long>(node));
    return false;
}

// Tries each starting node of the top loop in both directions. Only positions where all flags
// agree are candidates, and the one with the smallest sum of distances between paired nodes wins.
// With flags 1,2,1,1,2,1 on both loops, a shift by one is ruled out, while shifts by 0 and 3 are
// left for the distance to decide.
bool Hex_AlignLoops(const std::vector<HexLoopNode>& base, std::vector<HexLoopNode>* top)
{
    const size_t count = base.size() - 1;
    if (top->size() != base.size()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MATCH);
        return false;
    }
    double best = 0;
    int32_t bestStart = 0, bestPass = -1;
    for (int32_t pass = 0; pass < 2; pass++) {
        for (size_t rot = 0; rot <= count; rot++) {
            bool agree = true;
            double sum = 0;
            for (size_t p = 0; p < count && agree; p++) {
                agree = base[p].flag == (*top)[p].flag;
                double a[3], b[3];
                if (agree && HexNodePos(base[p].node, a) && HexNodePos((*top)[p].node, b))
                    sum += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                     (a[2] - b[2]) * (a[2] - b[2]));
            }
            if (agree && (bestPass < 0 || sum <= best)) {
                best = sum;
                // The start is kept as a node ID, not as a rotation count, because the loop goes
                // on turning after the best position was seen.
                bestStart = (*top)[0].node;
                bestPass = pass;
            }
            top->pop_back();
            std::rotate(top->begin(), top->begin() + 1, top->end());
            top->push_back(top->front());
        }
        Hex_ReverseLoop(top);
    }
    if (bestPass < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MATCH);
        return false;
    }
    // Both passes end with a reversal, so the loop is back in its first direction here; a best
    // match from the second pass needs one more.
    if (bestPass == 1) Hex_ReverseLoop(top);
    return Hex_RotateLoopTo(top, bestStart);
}

// Builds the wall between two aligned loops of equal length, ring by ring from base to top. Loops
// of 6 nodes with 3 layers give 12 new nodes and 18 quadrilaterals; one layer gives no nodes at
// all. The layer count must be at least 1, or no wall is made.
bool Hex_BuildSideMesh(const std::vector<HexLoopNode>& base, const std::vector<HexLoopNode>& top, int32_t layers,
                       int32_t boundingList)
{
    const size_t count = base.size() - 1;
    std::vector<int32_t> previous(count), ring(count);
    for (size_t p = 0; p < count; p++) previous[p] = base[p].node;
    for (int32_t s = 1; s <= layers; s++) {
        for (size_t p = 0; p < count; p++) {
            // The last ring is the top loop itself, so the wall closes on the cap's own nodes and
            // no coincident copies arise.
            if (s == layers) {
                ring[p] = top[p].node;
                continue;
            }
            double a[3], b[3];
            if (!HexNodePos(base[p].node, a) || !HexNodePos(top[p].node, b)) return false;
            NodeRecord n;
            Ent_InitNewRecord(DBT_NODE, &n);
            // The fraction runs along the straight line from a base node to its partner: for 4
            // layers the first ring lies at 0.25.
            const double f = static_cast<double>(s) / layers;
            n.x = a[0] + (b[0] - a[0]) * f;
            n.y = a[1] + (b[1] - a[1]) * f;
            n.z = a[2] + (b[2] - a[2]) * f;
            const int32_t id = FreeId(DBT_NODE);
            if (!Id_IsValid(id) || !Ent_StoreNode(id, &n, false)) return false;
            // Recorded so that the command can delete these nodes again if no hex mesh is kept.
            IdList_Add(DBT_ID_BITS, SET_RING_NODES, id);
            ring[p] = id;
        }
        // The quads wait until the ring is complete, since each needs the next position's node
        // too; the modulo joins the last position to the first.
        for (size_t p = 0; p < count; p++) {
            const int32_t q[4] = {previous[p], previous[(p + 1) % count], ring[(p + 1) % count], ring[p]};
            if (!StorePlotFace(q, 4, boundingList)) return false;
        }
        previous = ring;
    }
    return true;
}

// Makes sure that base and bounding elements together form a closed skin. Already closed input is
// accepted at once, equal element counts are treated as two caps that need side walls, and a
// smaller base gets one merge of coincident nodes before a second look.
bool Hex_CloseBaseAndTop(HWND parent, int32_t baseList, int32_t boundList)
{
    for (int32_t attempt = 0; attempt < 2; attempt++) {
        const std::vector<int32_t> base = ListMembers(baseList), bound = ListMembers(boundList);
        std::vector<int32_t> both = base;
        both.insert(both.end(), bound.begin(), bound.end());
        if (Hex_FreeEdges(both).empty()) return true;
        if (base.size() == bound.size()) {
            const std::vector<HexFreeEdge> fb = Hex_FreeEdges(base), ft = Hex_FreeEdges(bound);
            // Caps whose rims have different edge counts cannot be paired, so this ends in the
            // message that the elements are not closed.
            if (fb.size() != ft.size()) break;
            std::vector<HexLoopNode> lb, lt;
            if (!Hex_ChainFreeEdges(fb, &lb) || !Hex_ChainFreeEdges(ft, &lt) || !Hex_AlignLoops(lb, &lt)) return false;
            // An answer of 1 keeps the automatic match. Otherwise the user names a node on each
            // loop, and the question repeats until the flags agree all the way round.
            if (Msg_Ask(MB_YESNO, ASK_AUTO_MATCH) != 1) {
                for (;;) {
                    const int32_t b = MeshUi_SelectEntity(parent, DBT_NODE, PROMPT_BASE_NODE, STR_ID, lb[0].node, 0);
                    if (b < 0) return false;
                    const int32_t t = MeshUi_SelectEntity(parent, DBT_NODE, PROMPT_TOP_NODE, STR_ID, lt[0].node, 0);
                    if (t < 0) return false;
                    if (!Hex_RotateLoopTo(&lb, b) || !Hex_RotateLoopTo(&lt, t)) return false;
                    bool same = true;
                    for (size_t p = 0; p < lb.size(); p++) same = same && lb[p].flag == lt[p].flag;
                    if (same) break;
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PICK_AGAIN, static_cast<long>(b), static_cast<long>(t));
                }
            }
            int32_t layers = 1;
            if (!MeshUi_EnterIntInRange(parent, 1, 99999999, PROMPT_LAYERS, LABEL_LAYERS, &layers)) return false;
            // The walls join the bounding list, which from then on holds the top cap and the
            // sides.
            return Hex_BuildSideMesh(lb, lt, layers, boundList);
        }
        // A gap may come only from separate nodes at the same place along the rim. The merge is
        // tried on the first attempt alone, so input that stays open cannot loop.
        if (base.size() < bound.size() && attempt == 0) {
            Db_DeleteSet(DBT_ID_BITS, SET_MERGE);
            for (int32_t id : both) {
                ElementRecord e;
                if (!Mesh_ReadElement(id, &e)) continue;
                for (int32_t k = 0; k < 4; k++)
                    if (e.node[k] != 0) IdList_Add(DBT_ID_BITS, SET_MERGE, e.node[k]);
            }
            Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, SET_MERGE, SET_MERGE, Merge_DefaultTolerance(), true, false,
                                  false, false, false, false);
            Db_DeleteSet(DBT_ID_BITS, SET_MERGE);
            continue;
        }
        break;
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_CLOSED);
    return false;
}

namespace {

// Builds the grid and its layers, smooths them and checks the elements. Should the check fail, a
// base that passes the grid test gets structured smoothing and a second check, and after that the
// user decides whether to keep the result. Each other outcome past the grid step deletes the mesh
// and reports the solid.
bool SweepBetween(int32_t solidId, int32_t baseList, int32_t boundList, int32_t unionList, HexSweepGrid* g)
{
    HexMeshOptions* o = Hex_Options();
    if (!Hex_BuildSweepGridFromElements(solidId, ListMembers(baseList), ListMembers(boundList), g)) return false;
    bool ok = Hex_CreateLayers(solidId, g);
    if (ok) Hex_SmoothLayers(o != nullptr && o->alternateSmoothing != 0, g);
    if (ok && Hex_CheckElements(*g)) {
        if (o != nullptr && o->midsideNodes != 0) Hex_AddMidsideNodes(solidId, g, unionList);
        Hex_FinishSurfaceElements(solidId, unionList, true);
        return true;
    }
    std::vector<int32_t> nb;
    if (ok && Hex_CheckBaseGrid(*g, &nb)) {
        Hex_SmoothStructured(true, g, nb);
        if (Hex_CheckElements(*g)) {
            Hex_FinishSurfaceElements(solidId, unionList, true);
            return true;
        }
        // The second button is the default, so confirming without a choice does not keep elements
        // that failed the check.
        if (Msg_Ask(MB_YESNO | MB_DEFBUTTON2, ASK_KEEP, static_cast<long>(solidId)) == 1) return true;
    }
    Hex_DeleteMesh(g);
    Msg_Print(MSGF_ERROR, MSG_INVALID, static_cast<long>(solidId));
    return false;
}

}  // namespace

bool Hex_SweepBetween(HWND /*parent*/, int32_t solidId, int32_t baseList, int32_t boundList, int32_t unionList,
                      HexSweepGrid* g)
{
    // A grid too large for memory ends this sweep with the message, not the program; what was
    // made of the mesh goes again.
    try {
        return SweepBetween(solidId, baseList, boundList, unionList, g);
    } catch (const std::bad_alloc&) {
        Msg_Print(MSGF_ERROR, MSG_HEX_NO_MEMORY);
        // Deleting the mesh may itself run out of memory, and that exception must not escape from
        // the handler either.
        try {
            Hex_DeleteMesh(g);
        } catch (const std::bad_alloc&) {}
        return false;
    }
}

// Runs the selection, closing and sweep, then cleans up whatever the outcome. The result tells
// whether the options were confirmed, not whether a mesh was made: a failed sweep still returns
// true.
bool Mesh_HexMeshFromElementsCmd(HWND parent)
{
    // The scratch sets have fixed numbers, so members left from earlier use would mix with the new
    // selection.
    for (int32_t s = SET_BASE; s <= SET_RING_NODES; s++) Db_DeleteSet(DBT_ID_BITS, s);
    bool confirmed = false, kept = false;
    // Succeeds only if something was picked, the solids' faces were made without a cancel, and the
    // list still has a member; a selection of solids with no fully picked face ends up empty.
    auto select = [&](int32_t set, int32_t prompt) {
        return MeshUi_SelectEntities(parent, MESH_SELECT_IDS_GROUPS, RULE_IDS, Grp_TypeToCategory(DBT_ELEMENT),
                                     DBT_ELEMENT, prompt, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) > 0 &&
               Hex_FacesFromSolidElements(parent, set) && IdList_Next(DBT_ID_BITS, set, -1) != ID_NONE_UP;
    };
    // Declared outside the inner blocks so that the record lives until the shared options are
    // reset at the end.
    HexMeshOptions options;
    if (select(SET_BASE, PROMPT_BASE) && select(SET_BOUND, PROMPT_BOUND)) {
        Hex_MergeAndDedupElements(SET_BASE);
        Hex_MergeAndDedupElements(SET_BOUND);
        if (Hex_CloseBaseAndTop(parent, SET_BASE, SET_BOUND)) {
            // The union holds the user's own elements only; the temporary faces are left out
            // because they are deleted below.
            for (int32_t s : {SET_BASE, SET_BOUND})
                for (int32_t id : ListMembers(s))
                    if (!IdList_Contains(DBT_ID_BITS, SET_TEMP, id)) IdList_Add(DBT_ID_BITS, SET_UNION, id);
            if (Hex_InitOptions(parent, 0, false, &options, false)) {
                confirmed = true;
                Msg_Print(MSGF_HILITE, MSG_HEX_MESHING);
                HexSweepGrid g;
                kept = Hex_SweepBetween(parent, 0, SET_BASE, SET_BOUND, SET_UNION, &g);
            }
        }
    }
    // The temporary faces go first, since the side walls among them still use the ring nodes that
    // may be deleted next.
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, SET_TEMP, 0, false, false);
    // The side rings belong to the hex mesh; with no mesh kept they would be left as stray nodes.
    if (!kept) Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, SET_RING_NODES, 0, false, false);
    // The selections were made through range sets of the same numbers, so both kinds are emptied.
    for (int32_t s = SET_BASE; s <= SET_RING_NODES; s++) {
        Db_DeleteSet(DBT_ID_BITS, s);
        Db_DeleteSet(DBT_ID_RANGES, s);
    }
    // Clears the shared options, so that no later reader is handed this command's local record.
    Hex_SetOptions(nullptr);
    return confirmed;
}
