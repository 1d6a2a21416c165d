// Element order conversion.
#include "editing/modify/elem_order.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "editing/modify/mod_update_frame.h"
#include "entities/elements/elem_midside.h"
#include "entities/elements/elem_types.h"
#include "core/msg/message_ask.h"

namespace {

// Switches elements between linear and parabolic topology, keeping topology, element type, midside
// slots and node reference counts in agreement. Elem_ConvertOrder settles the direction and the
// element list, by asking or from its arguments. Adding midside nodes goes first to
// Elem_CreateMidsideNodes for the whole list and falls back to ConvertOneByOne if that fails; the
// other conversions go straight to ConvertOneByOne.
constexpr int32_t ASK_PARABOLIC = 15041, ASK_MIDSIDE = 15064, ASK_MOVE = 15187, TITLE_ORDER = 20830;

struct OrderStep {
    // firstMidside is the node slot from which midside nodes are stored. Triangles use 4 like
    // quads, because their slot 3 stays empty.
    int32_t linear, parabolic, firstMidside;
};
constexpr OrderStep kSteps[] = {
    {TOPO_TRIA3, TOPO_TRIA6, 4},    {TOPO_QUAD4, TOPO_QUAD8, 4},    {TOPO_TETRA4, TOPO_TETRA10, 8},
    {TOPO_WEDGE6, TOPO_WEDGE15, 8}, {TOPO_BRICK8, TOPO_BRICK20, 8},
};

// Matches either side of a pair, so the caller still has to compare with linear or parabolic to
// learn which one it has; nullptr means the topology has no counterpart here.
const OrderStep* StepOf(int32_t topology)
{
    for (const OrderStep& s : kSteps)
        if (s.linear == topology || s.parabolic == topology) return &s;
    return nullptr;
}

// Empties the midside slots, releasing each node held there.
void DropMidside(ElementRecord* e, int32_t first)
{
    // Changes only the record in memory; the caller has to write it, or the lowered counts no
    // longer match the stored element.
    for (int32_t k = first; k < ELEM_NODE_SLOTS; ++k) {
        if (e->node[k] != 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e->node[k], e->node[k], 1, DBT_ELEMENT, -1);
        e->node[k] = 0;
    }
}

// The per-edge form: each element in turn, its midside nodes through the edge table. False when
// a node cannot be made (elements already converted stay so).
bool ConvertOneByOne(int32_t list, bool toParabolic, bool withMidside, int32_t newNodeList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
        const OrderStep* s = StepOf(e.topology);
        if (s == nullptr) continue;
        if (toParabolic) {
            // Elements already in the wanted order are skipped, so their nodes are not counted
            // twice.
            if (e.topology != s->linear) continue;
            if (withMidside) {
                int32_t n = 0, parabolic = 0;
                const ElemLinearEdge* edges = Elem_LinearEdges(s->linear, &n, &parabolic);
                // Twelve entries suffice for the largest case, a brick with 12 edges.
                int32_t mids[12] = {0};
                // All midside nodes are obtained before the element is touched, so a failure at a
                // later edge leaves its slots and its node counts unchanged.
                for (int32_t k = 0; k < n; ++k)
                    if (!Elem_MidsideNodeOnEdge(newNodeList, e, e.node[edges[k].a], e.node[edges[k].b], &mids[k]))
                        return false;
                for (int32_t k = 0; k < n; ++k) {
                    e.node[edges[k].slot] = mids[k];
                    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, mids[k], mids[k], 1, DBT_ELEMENT, 1);
                }
            } else {
                // Parabolic without midside nodes: the slots are left at 0, and anything still
                // held there is released.
                DropMidside(&e, s->firstMidside);
            }
            e.topology = s->parabolic;
            Elem_SetParabolic(&e.elemType, true);
        } else {
            if (e.topology != s->parabolic) continue;
            DropMidside(&e, s->firstMidside);
            e.topology = s->linear;
            Elem_SetParabolic(&e.elemType, false);
        }
        Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
    }
    return true;
}

}  // namespace

bool Elem_ConvertOrder(HWND window, bool toParabolic, bool moveToGeometry, double angleLimit, int32_t elementList,
                       int32_t newNodeList)
{
    bool withMidside = true;
    int32_t list = elementList;
    if (elementList == 0) {
        const int32_t answer = Msg_Ask(MB_YESNOCANCEL | MB_ICONQUESTION, ASK_PARABOLIC);
        // Cancelling here precedes the selection, so there is no update to end.
        if (answer < 0) return false;
        toParabolic = answer == 1;
        if (toParabolic) withMidside = Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_MIDSIDE) == 1;
        const std::vector<int32_t> ids = Mod_SelectThroughHook(window, DBT_ELEMENT, TITLE_ORDER);
        if (ids.empty()) {
            Mod_EndUpdate();
            return false;
        }
        list = MOD_SELECTION;
        moveToGeometry = false;
        angleLimit = -1;
        ElementRecord first;
        // Only the first selected element decides whether the move to geometry is offered; its
        // answer then applies to the whole list.
        if (toParabolic && withMidside && Mod_ReadRecord(DBT_ELEMENT, ids.front(), &first, sizeof first) &&
            first.attachTo != 0)
            moveToGeometry = Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_MOVE) == 1;
    }
    bool ok = true;
    if (toParabolic && withMidside) {
        if (!Elem_CreateMidsideNodes(list, newNodeList, moveToGeometry, angleLimit)) {
            // Without the edge array the edges are found one at a time through a table in the database.
            Db_DeleteAllSets(DBT_ID_ORDER);
            // The fallback needs the node map first, and the conversion is not tried if building
            // it fails. It is given neither moveToGeometry nor angleLimit.
            ok = Elem_MapNodesForOrder(list) && ConvertOneByOne(list, true, true, newNodeList);
        }
        // Clears the working sets whichever of the two ways was taken.
        Db_DeleteAllSets(DBT_ID_ORDER);
    } else {
        ok = ConvertOneByOne(list, toParabolic, false, newNodeList);
    }
    // Only the interactive form began a selection, so a caller passing its own list gets no
    // Mod_EndUpdate.
    if (elementList == 0) Mod_EndUpdate();
    return ok;
}
