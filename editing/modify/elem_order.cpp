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
#include "input/msg_ask.h"

namespace {

constexpr int32_t ASK_PARABOLIC = 15041, ASK_MIDSIDE = 15064, ASK_MOVE = 15187, TITLE_ORDER = 20830;

struct OrderStep {
    int32_t linear, parabolic, firstMidside;
};
constexpr OrderStep kSteps[] = {
    {TOPO_TRIA3, TOPO_TRIA6, 4},   {TOPO_QUAD4, TOPO_QUAD8, 4},     {TOPO_TETRA4, TOPO_TETRA10, 8},
    {TOPO_WEDGE6, TOPO_WEDGE15, 8}, {TOPO_BRICK8, TOPO_BRICK20, 8},
};

// The corner pairs of a linear topology's edges in the order their midside slots are filled.
struct EdgeSlots {
    int8_t a, b, slot;
};
constexpr EdgeSlots kTria[] = {{0, 1, 4}, {1, 2, 5}, {2, 0, 6}};
constexpr EdgeSlots kQuad[] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};
constexpr EdgeSlots kTetra[] = {{0, 1, 8}, {1, 2, 9}, {2, 0, 10}, {0, 4, 12}, {1, 4, 13}, {2, 4, 14}};
constexpr EdgeSlots kWedge[] = {{0, 1, 8},  {1, 2, 9},  {2, 0, 10}, {0, 4, 12}, {1, 5, 13},
                                {2, 6, 14}, {4, 5, 16}, {5, 6, 17}, {6, 4, 18}};
constexpr EdgeSlots kBrick[] = {{0, 1, 8},  {1, 2, 9},  {2, 3, 10}, {3, 0, 11}, {0, 4, 12}, {1, 5, 13},
                                {2, 6, 14}, {3, 7, 15}, {4, 5, 16}, {5, 6, 17}, {6, 7, 18}, {7, 4, 19}};

const EdgeSlots* Edges(int32_t linear, int32_t* n)
{
    switch (linear) {
    case TOPO_TRIA3: *n = 3; return kTria;
    case TOPO_QUAD4: *n = 4; return kQuad;
    case TOPO_TETRA4: *n = 6; return kTetra;
    case TOPO_WEDGE6: *n = 9; return kWedge;
    case TOPO_BRICK8: *n = 12; return kBrick;
    default: *n = 0; return nullptr;
    }
}

const OrderStep* StepOf(int32_t topology)
{
    for (const OrderStep& s : kSteps)
        if (s.linear == topology || s.parabolic == topology) return &s;
    return nullptr;
}

// Empties the midside slots, releasing each node held there.
void DropMidside(ElementRecord* e, int32_t first)
{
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
            if (e.topology != s->linear) continue;
            if (withMidside) {
                int32_t n = 0;
                const EdgeSlots* edges = Edges(s->linear, &n);
                int32_t mids[12] = {0};
                for (int32_t k = 0; k < n; ++k)
                    if (!Elem_MidsideNodeOnEdge(newNodeList, e, e.node[edges[k].a], e.node[edges[k].b], &mids[k]))
                        return false;
                for (int32_t k = 0; k < n; ++k) {
                    e.node[edges[k].slot] = mids[k];
                    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, mids[k], mids[k], 1, DBT_ELEMENT, 1);
                }
            } else {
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
        if (answer < 0) return false;
        toParabolic = answer == 1;
        if (toParabolic) withMidside = Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_MIDSIDE) == 1;
        const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_ELEMENT, TITLE_ORDER);
        if (ids.empty()) {
            Mod_EndUpdate();
            return false;
        }
        list = MOD_SELECTION;
        moveToGeometry = false;
        angleLimit = -1;
        ElementRecord first;
        if (toParabolic && withMidside && Mod_ReadRecord(DBT_ELEMENT, ids.front(), &first, sizeof first) &&
            first.attachTo != 0)
            moveToGeometry = Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_MOVE) == 1;
    }
    bool ok = true;
    if (toParabolic && withMidside) {
        if (!Elem_CreateMidsideNodes(list, newNodeList, moveToGeometry, angleLimit)) {
            // Without the edge array the edges are found one at a time through a table in the database.
            Db_DeleteAllSets(DBT_ID_ORDER);
            ok = Elem_MapNodesForOrder(list) && ConvertOneByOne(list, true, true, newNodeList);
        }
        Db_DeleteAllSets(DBT_ID_ORDER);
    } else {
        ok = ConvertOneByOne(list, toParabolic, false, newNodeList);
    }
    if (elementList == 0) Mod_EndUpdate();
    return ok;
}
