// Element definition checks, the element centroid and the shape measures of the meshers.
#include "entities/elements/elem_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/link_anchor.h"
#include "core/util/expr_eval.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_types.h"
#include "entities/entities_messages.h"
#include "entities/entity_hooks.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/contact_record.h"

namespace {

// Checks an element's definition and can repair it, and computes its centroid and two shape
// measures. Elem_CheckDefinition runs the stages in order: property type, node slots, coincident
// nodes, face order, twist and line orientation, stopping at the first failure. The stages share a
// working copy of the node slots and a parallel set of positions, which must be changed together.
// With fix set, the slots are copied back to the record between stages. Slide-line and contact
// elements leave early for checks of their own. A static object hands the centroid function to the
// expression evaluator.
enum : int32_t {
    MSG_TYPES_DISAGREE = 10050,
    MSG_SLOT_NOT_ZERO = 10051,
    MSG_NODE_TWICE = 10052,
    MSG_ORIENT_COLINEAR = 10053,
    MSG_NODES_TOO_CLOSE = 10054,
    MSG_FACE_SWITCH_FAILED = 10055,
    MSG_FACE_SWITCHING = 10056,
    MSG_TWIST_FIXING = 10057,
    MSG_TWIST_FIX_FAILED = 10058,
    MSG_TWIST_RESPECIFY = 10059,
    MSG_COINCIDENT_WARNING = 10314,
    MSG_MASTER_SLAVE_MISSING = 10717,
    MSG_RIGID_NO_DEPENDENT = 10855,
    MSG_CONTACT_PAIR_MISSING = 11158,
    ASK_ZERO_SLOT = 15009,
    ASK_REVERSE_SLAVES = 15107,
};

constexpr int32_t DLG_FIRST_NODE_FIELD = 11101;  // field of node slot k: 11101 + k
constexpr int32_t TWIST_MAX_PASSES = 4;
constexpr double ZERO_LENGTH = 1e-15;

// box adds a message box to the error.
int32_t ErrorFlags(bool box) { return box ? (MSGF_ERROR | MSGF_BOX) : MSGF_ERROR; }
int32_t NoticeFlags(bool box) { return box ? (MSGF_WARNING | MSGF_BOX) : MSGF_ERROR; }

bool ReadNodePosition(int32_t nodeId, double p[3])
{
    if (Id_IsNone(nodeId)) return false;
    // A held position takes precedence over the node's record, and spares the database read.
    if (Elem_HeldNodePosition(nodeId, p)) return true;
    NodeRecord node;
    int32_t at = nodeId;
    if (!Db_Read(at, &node)) return false;
    p[0] = node.x;
    p[1] = node.y;
    p[2] = node.z;
    return true;
}

void Pos(const SlotPositions* s, int32_t k, double p[3])
{
    p[0] = s->x[k];
    p[1] = s->y[k];
    p[2] = s->z[k];
}

// (P[b] - P[a]) x (P[c] - P[a])
void Normal(const SlotPositions* s, int32_t a, int32_t b, int32_t c, double n[3])
{
    // The result is not normalised: its length is twice the area of the triangle, and it is zero
    // for three points in line. The callers use only the sign of products with it. Points (0,0,0),
    // (1,0,0) and (0,1,0) give (0, 0, 1).
    double pa[3], pb[3], pc[3];
    Pos(s, a, pa);
    Pos(s, b, pb);
    Pos(s, c, pc);
    const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const double v[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    // Vec_Cross's terms, in place: every element check takes several normals.
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
}

// Vec_Dot's sum, in place.
double DotOf(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void SwapSlots(int32_t slots[], SlotPositions* s, int32_t a, int32_t b)
{
    // The node ID and its position must move together, since the later tests look only at
    // positions while the record receives only the IDs.
    std::swap(slots[a], slots[b]);
    std::swap(s->x[a], s->x[b]);
    std::swap(s->y[a], s->y[b]);
    std::swap(s->z[a], s->z[b]);
}

// The node IDs of a node list in entry order; false when the list cannot be walked.
void ReadNodeList(int32_t listSet, std::vector<int32_t>* nodes, std::vector<int32_t>* entries)
{
    // Both outputs are emptied first, so a caller can reuse a vector for a second list, and a list
    // set of none gives empty vectors.
    nodes->clear();
    if (entries) entries->clear();
    if (Id_IsNone(listSet)) return;
    for (int32_t e : Db_Ids(DBT_ID_TABLE, listSet)) {
        NodeListEntry entry;
        int32_t at = e;
        // An entry that cannot be read is left out of both vectors, so index i of nodes and of
        // entries always means the same entry.
        if (!Db_Read(at, &entry, listSet)) continue;
        nodes->push_back(entry.node);
        if (entries) entries->push_back(e);
    }
}

// ---- node slots ----

bool OfferMissingNode(uint32_t window, int32_t* slot, int32_t index, bool box, bool fix, bool ask)
{
    char name[21];
    // The user is asked only when both repair and questions are allowed; otherwise the missing
    // node is an error and the check ends.
    if (!(fix && ask)) {
        Msg_Print(ErrorFlags(box), MSG_DOES_NOT_EXIST, Entities_TypeName(DBT_NODE, name), static_cast<long>(*slot));
        return false;
    }
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_ASK_CREATE, Entities_TypeName(DBT_NODE, name),
                     static_cast<long>(*slot)) != ENT_ASK_YES)
        return false;
    const EntityHooks* hooks = Entities_Hooks();
    if (!hooks->editNode) return false;
    // Proposes the missing number as the next node ID, so that the new node can take the number
    // the element already names. An empty corner holds 0 and has no number to propose.
    if (*slot > 0) Db_Header()->nextFreeId[DBT_NODE] = *slot;
    int32_t created = -1;
    if (!hooks->editNode(window, &created) || Id_IsNone(created)) return false;
    *slot = created;
    // Keeps the open element dialog in step with the slot: slot 3 is field 11104.
    if (hooks->setDialogInt) hooks->setDialogInt(window, DLG_FIRST_NODE_FIELD + index, created);
    return true;
}

// The position of the node in slot k (0 in each axis where the slot holds none or its node cannot
// be read), offering a replacement for a missing node; false when the user gives the check up.
bool PlaceSlot(uint32_t window, int32_t* slots, int32_t k, bool box, bool fix, bool ask, SlotPositions* pos)
{
    pos->x[k] = pos->y[k] = pos->z[k] = 0;
    // An empty slot is no failure here; CheckNodeSlots has dealt with empty corners before.
    if (slots[k] == 0) return true;
    double p[3] = {0, 0, 0};
    if (!ReadNodePosition(slots[k], p)) {
        // The offer may put another ID into the slot, which is why the position is read again from
        // the slot afterwards.
        if (!OfferMissingNode(window, &slots[k], k, box, fix, ask)) return false;
        if (!ReadNodePosition(slots[k], p)) p[0] = p[1] = p[2] = 0;
    }
    pos->x[k] = p[0];
    pos->y[k] = p[1];
    pos->z[k] = p[2];
    return true;
}

bool IsOptionalSlot(int32_t topology, int32_t k)
{
    // The solids share the slot numbering of the brick: corners 0 to 3 below and 4 to 7 above,
    // midside nodes 8 to 11 below, 12 to 15 on the upright edges and 16 to 19 above. Triangular
    // shapes leave the fourth place of each group unused, so TETRA10 skips slot 11. The plane
    // shapes start their midside nodes at slot 4.
    switch (topology) {
    case TOPO_TRIA6: return k >= 4 && k <= 6;
    case TOPO_QUAD8: return k >= 4 && k <= 7;
    case TOPO_TETRA10: return (k >= 8 && k <= 10) || (k >= 12 && k <= 14);
    case TOPO_WEDGE15: return (k >= 8 && k <= 10) || (k >= 12 && k <= 14) || (k >= 16 && k <= 18);
    case TOPO_BRICK20: return k >= 8 && k <= 19;
    default: return false;
    }
}

void ElemCheck_FillMidsides(const int32_t slots[ELEM_NODE_SLOTS], SlotPositions* pos, int32_t topology)
{
    // Omitted midside nodes are taken at the middle of their edge, so the element is checked straight-sided.
    int32_t mid[ELEM_NODE_SLOTS], a[ELEM_NODE_SLOTS], b[ELEM_NODE_SLOTS];
    const int32_t n = Elem_MidsideSlots(topology, mid, a, b);
    for (int32_t i = 0; i < n; ++i) {
        // The slot is tested rather than the position, because an omitted node's position was set
        // to 0, which could also be a real location. Corner positions must already be in pos: ends
        // at x = 0 and x = 2 put the omitted node at x = 1.
        if (slots[mid[i]] != 0) continue;
        pos->x[mid[i]] = 0.5 * (pos->x[a[i]] + pos->x[b[i]]);
        pos->y[mid[i]] = 0.5 * (pos->y[a[i]] + pos->y[b[i]]);
        pos->z[mid[i]] = 0.5 * (pos->z[a[i]] + pos->z[b[i]]);
    }
}

// What each slot of a topology is: a corner (a node must be there), an optional midside node, or
// unused (it must be 0). One table for every topology, made once: a deck read checks millions of
// elements, each of up to 20 slots.
enum : uint8_t { SLOT_UNUSED = 0, SLOT_CORNER = 1, SLOT_OPTIONAL = 2 };
// Topology numbers from 0 to 31 have a plan of their own; a larger number needs this raised, or
// the element is treated as having no node slots.
constexpr int32_t SLOT_TOPOLOGIES = 32;

// The slots of a topology by kind, each list in slot order: the checks of an element pass over the
// slots that hold its nodes and test the others only for being 0.
struct SlotPlan {
    uint8_t kinds[ELEM_NODE_SLOTS];
    // used holds corners and optional slots together, so used and unused between them cover every
    // slot once.
    int8_t corners[ELEM_NODE_SLOTS], used[ELEM_NODE_SLOTS], unused[ELEM_NODE_SLOTS];
    int32_t cornerCount, usedCount, unusedCount;
};

const SlotPlan& SlotPlanOf(int32_t topology)
{
    // A static local is initialised once, on the first call; later calls only index the table.
    static const auto plans = [] {
        // One plan a topology, and a last one for a topology outside them: neither corners nor
        // optional slots.
        std::vector<SlotPlan> t(static_cast<size_t>(SLOT_TOPOLOGIES) + 1);
        for (int32_t topo = 0; topo <= SLOT_TOPOLOGIES; ++topo) {
            SlotPlan& plan = t[static_cast<size_t>(topo)];
            // Clears the counts, which are used as the write positions into the lists below.
            plan = SlotPlan{};
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) {
                const uint8_t kind = topo == SLOT_TOPOLOGIES ? SLOT_UNUSED
                                     : Elem_IsCornerSlot(topo, k) ? SLOT_CORNER
                                     : IsOptionalSlot(topo, k)   ? SLOT_OPTIONAL
                                                                 : SLOT_UNUSED;
                plan.kinds[k] = kind;
                if (kind == SLOT_CORNER) plan.corners[plan.cornerCount++] = static_cast<int8_t>(k);
                if (kind != SLOT_UNUSED) plan.used[plan.usedCount++] = static_cast<int8_t>(k);
                else plan.unused[plan.unusedCount++] = static_cast<int8_t>(k);
            }
        }
        return t;
    }();
    // A number outside the range, negative ones included, is sent to the extra plan at the end, in
    // which every slot is unused.
    const size_t at = topology >= 0 && topology < SLOT_TOPOLOGIES ? static_cast<size_t>(topology) : SLOT_TOPOLOGIES;
    return plans[at];
}

// Checks the slots and, in the same touch of each node record, keeps its position in pos: one
// lookup per node instead of a test for existence followed by a read.
bool CheckNodeSlots(uint32_t window, int32_t slots[], int32_t elemId, const ElementRecord* rec, bool box, bool fix,
                    bool ask, SlotPositions* pos)
{
    // A node given twice: the given slots alone are compared, in slot order, so the first pair
    // named is the one a comparison of every slot with every later one finds first.
    int32_t given[ELEM_NODE_SLOTS];
    int32_t nGiven = 0;
    for (int32_t i = 0; i < ELEM_NODE_SLOTS; ++i)
        if (slots[i] != 0) given[nGiven++] = slots[i];
    // For given nodes 5, 9, 7, 9 the second one is compared with the third and fourth, and node 9
    // is reported. Written as i + 1 < nGiven, the loop also passes over zero or one given node.
    for (int32_t i = 0; i + 1 < nGiven; ++i) {
        for (int32_t j = i + 1; j < nGiven; ++j) {
            if (given[j] == given[i]) {
                Msg_Print(ErrorFlags(box), MSG_NODE_TWICE, static_cast<long>(given[i]));
                return false;
            }
        }
    }
    const int32_t topo = rec->topology;
    const SlotPlan& plan = SlotPlanOf(topo);
    const uint8_t* kinds = plan.kinds;
    // Corners are settled before any position is read. An empty corner can be filled by the user
    // here; an empty optional slot is accepted without a word.
    for (int32_t i = 0; i < plan.cornerCount; ++i) {
        const int32_t k = plan.corners[i];
        if (slots[k] == 0 && !OfferMissingNode(window, &slots[k], k, box, fix, ask)) return false;
    }

    // A rigid element keeps its dependent nodes in node list A rather than in slots, so the
    // comparison of slots above cannot see them.
    if (topo == TOPO_RIGID) {
        std::vector<int32_t> dependent;
        ReadNodeList(rec->nodeListA, &dependent, nullptr);
        if (dependent.empty()) {
            char name[21];
            Msg_Print(ErrorFlags(box), MSG_RIGID_NO_DEPENDENT, Entities_TypeName(DBT_ELEMENT, name),
                      static_cast<long>(elemId));
            return false;
        }
        // A nonzero first release at end B marks the interpolation form, for which the node in
        // slot 0 may also appear in the list.
        const bool interpolation = rec->releaseB[0] != 0;
        if (!interpolation && slots[0] != 0 &&
            std::find(dependent.begin(), dependent.end(), slots[0]) != dependent.end()) {
            Msg_Print(ErrorFlags(box), MSG_NODE_TWICE, static_cast<long>(slots[0]));
            return false;
        }
    }

    // Every slot's position is set on the way (0 where no node is read): the positions are not
    // cleared ahead. When every unused slot is 0, as it is but in a damaged record, the slots that
    // hold nodes are the only ones to look at, in the same order.
    int32_t strays = 0;
    // The bitwise OR of the unused slots is 0 exactly when each of them is 0, which settles the
    // usual case without a branch per slot.
    for (int32_t i = 0; i < plan.unusedCount; ++i) strays |= slots[plan.unused[i]];
    if (strays == 0) {
        for (int32_t i = 0; i < plan.unusedCount; ++i) {
            const int32_t k = plan.unused[i];
            pos->x[k] = pos->y[k] = pos->z[k] = 0;
        }
        for (int32_t i = 0; i < plan.usedCount; ++i)
            if (!PlaceSlot(window, slots, plan.used[i], box, fix, ask, pos)) return false;
        return true;
    }
    // Some unused slot holds a node: all slots are passed in order, so that questions and messages
    // come in slot order.
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) {
        pos->x[k] = pos->y[k] = pos->z[k] = 0;
        if (kinds[k] != SLOT_UNUSED) {
            if (!PlaceSlot(window, slots, k, box, fix, ask, pos)) return false;
            continue;
        }
        if (slots[k] == 0) continue;
        if (fix && ask) {
            // Slots are numbered from 1 for the user, so slot index 3 is shown as 4. Declining
            // ends the check as failed.
            if (Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_ZERO_SLOT, static_cast<int>(k + 1),
                             static_cast<long>(slots[k])) != ENT_ASK_YES)
                return false;
            // Clears the working copy; the caller carries it to the record.
            slots[k] = 0;
        } else {
            Msg_Print(ErrorFlags(box), MSG_SLOT_NOT_ZERO, static_cast<int>(k + 1), static_cast<long>(slots[k]));
            return false;
        }
    }
    return true;
}

// ---- coincident nodes ----

struct SlotPair {
    int8_t a, b;
};

// The slot pairs that must not coincide, by topology. They run along the edges only, so nodes
// across a diagonal are not compared. Tables of shapes with midside nodes list the half edges
// first and then the whole edges, which also catches two corners that meet while the node between
// them bulges out. The order decides which pair is reported when several are too close.
const SlotPair kLine2[] = {{0, 1}};
const SlotPair kTria3[] = {{0, 1}, {1, 2}, {2, 0}};
const SlotPair kTria6[] = {{0, 4}, {4, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 0}, {0, 1}, {1, 2}, {2, 0}};
const SlotPair kQuad4[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
const SlotPair kQuad8[] = {{0, 4}, {4, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 3},
                           {3, 7}, {7, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}};
// The top corner of a tetrahedron is in slot 4, not 3, as in the other solids.
const SlotPair kTetra4[] = {{0, 1}, {1, 2}, {2, 0}, {0, 4}, {1, 4}, {2, 4}};
const SlotPair kTetra10[] = {{0, 8},  {8, 1},  {1, 9},  {9, 2}, {2, 10}, {10, 0}, {0, 12}, {12, 4}, {1, 13},
                             {13, 4}, {2, 14}, {14, 4}, {0, 1}, {1, 2},  {2, 0},  {0, 4},  {1, 4},  {2, 4}};
const SlotPair kWedge6[] = {{0, 1}, {1, 2}, {2, 0}, {0, 4}, {1, 5}, {2, 6}, {4, 5}, {5, 6}, {6, 4}};
const SlotPair kWedge15[] = {{0, 8},  {8, 1},  {1, 9},  {9, 2},  {2, 10}, {10, 0}, {0, 12}, {12, 4}, {1, 13},
                             {13, 5}, {2, 14}, {14, 6}, {4, 16}, {16, 5}, {5, 17}, {17, 6}, {6, 18}, {18, 4},
                             {0, 1},  {1, 2},  {2, 0},  {0, 4},  {1, 5},  {2, 6},  {4, 5},  {5, 6},  {6, 4}};
const SlotPair kBrick8[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                            {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
const SlotPair kBrick20[] = {{0, 8},  {8, 1},  {1, 9},  {9, 2},  {2, 10}, {10, 3}, {3, 11}, {11, 0}, {0, 12},
                             {12, 4}, {1, 13}, {13, 5}, {2, 14}, {14, 6}, {3, 15}, {15, 7}, {4, 16}, {16, 5},
                             {5, 17}, {17, 6}, {6, 18}, {18, 7}, {7, 19}, {19, 4}, {0, 1},  {1, 2},  {2, 3},
                             {3, 0},  {0, 4},  {1, 5},  {2, 6},  {3, 7},  {4, 5},  {5, 6},  {6, 7},  {7, 4}};
const SlotPair kPyramid[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};

const SlotPair* CoincidentPairs(int32_t topology, int32_t* count)
{
// The comma operator stores the table's length and then yields the table, so the count cannot
// drift from the array. It works on real arrays only, not on pointers.
#define PAIRS(t) (*count = static_cast<int32_t>(sizeof(t) / sizeof(t[0])), t)
    switch (topology) {
    case TOPO_LINE2: return PAIRS(kLine2);
    case TOPO_TRIA3: return PAIRS(kTria3);
    case TOPO_TRIA6: return PAIRS(kTria6);
    case TOPO_QUAD4: return PAIRS(kQuad4);
    case TOPO_QUAD8: return PAIRS(kQuad8);
    case TOPO_TETRA4: return PAIRS(kTetra4);
    case TOPO_TETRA10: return PAIRS(kTetra10);
    case TOPO_WEDGE6: return PAIRS(kWedge6);
    case TOPO_WEDGE15: return PAIRS(kWedge15);
    case TOPO_BRICK8: return PAIRS(kBrick8);
    case TOPO_BRICK20: return PAIRS(kBrick20);
    case TOPO_PYRAMID: return PAIRS(kPyramid);
    // A topology without a table has no pairs to compare, so its nodes pass this test.
    default: *count = 0; return nullptr;
    }
#undef PAIRS
}

bool NodesTooClose(const SlotPositions* s, int32_t a, int32_t b)
{
    // Each axis is compared by itself and all three must be below the tolerance. A distance equal
    // to the tolerance on one axis is already enough to keep two nodes apart.
    return std::fabs(s->x[a] - s->x[b]) < ELEM_COINCIDENT_TOL && std::fabs(s->y[a] - s->y[b]) < ELEM_COINCIDENT_TOL &&
           std::fabs(s->z[a] - s->z[b]) < ELEM_COINCIDENT_TOL;
}

bool CheckCoincidentNodes(int32_t elemId, const int32_t slots[], const SlotPositions* s, int32_t topology,
                          int32_t elemType, bool box, bool reportInfo)
{
    // Links, DOF springs and gaps may join coincident nodes: they pass with a warning.
    if (topology == TOPO_LINE2 && (elemType == ELEM_LINK || elemType == ELEM_DOF_SPRING || elemType == ELEM_GAP)) {
        if (NodesTooClose(s, 0, 1)) Msg_Print(MSGF_WARNING, MSG_COINCIDENT_WARNING, static_cast<long>(elemId));
        return true;
    }
    int32_t count = 0;
    const SlotPair* pairs = CoincidentPairs(topology, &count);
    for (int32_t i = 0; i < count; ++i) {
        if (!NodesTooClose(s, pairs[i].a, pairs[i].b)) continue;
        // The result is false either way; reportInfo decides only whether the pair is named.
        if (reportInfo)
            Msg_Print(ErrorFlags(box), MSG_NODES_TOO_CLOSE, static_cast<long>(elemId),
                      static_cast<long>(slots[pairs[i].a]), static_cast<long>(slots[pairs[i].b]));
        return false;
    }
    return true;
}

// ---- top face above bottom face ----

bool SwitchFaces(int32_t slots[], SlotPositions* s, int32_t topology, bool reportFailure, bool box, bool reportInfo)
{
    // Only solids have a bottom and a top face; other topologies pass untouched.
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_BRICK8:
    case TOPO_TETRA10:
    case TOPO_WEDGE15:
    case TOPO_BRICK20:
    case TOPO_PYRAMID: break;
    default: return true;
    }
    // At most two rounds: test, switch, and test again. A second failure means the order of the
    // faces was not the cause.
    for (int32_t attempt = 0;; ++attempt) {
        double n[3], p0[3], p4[3];
        Normal(s, 0, 1, 2, n);
        Pos(s, 0, p0);
        Pos(s, 4, p4);
        const double up[3] = {p4[0] - p0[0], p4[1] - p0[1], p4[2] - p0[2]};
        // The bottom normal must point towards slot 4. A unit brick has normal (0, 0, 1) and up
        // (0, 0, 1), product 1. With top and bottom entered the other way round the normal stays,
        // up becomes (0, 0, -1) and the product -1. A flat solid gives 0 and fails as well.
        if (DotOf(n, up) > 0) return true;
        if (attempt > 0) {
            if (reportFailure) Msg_Print(ErrorFlags(box), MSG_FACE_SWITCH_FAILED);
            return false;
        }
        if (reportInfo) Msg_Print(NoticeFlags(box), MSG_FACE_SWITCHING);
        switch (topology) {
        // A tetrahedron has one top node, so there are no faces to exchange; swapping two bottom
        // corners reverses the bottom normal instead.
        case TOPO_TETRA4: SwapSlots(slots, s, 1, 2); break;
        case TOPO_TETRA10:
            // Midside nodes must follow corners 1 and 2: edge 0-1 (slot 8) trades with edge 2-0
            // (slot 10), and the upright edges 1-4 (13) and 2-4 (14) trade too. Slot 9, between 1
            // and 2, stays.
            SwapSlots(slots, s, 8, 10);
            SwapSlots(slots, s, 13, 14);
            SwapSlots(slots, s, 1, 2);
            break;
        case TOPO_WEDGE15:
        case TOPO_BRICK20:
            // Bottom midside nodes trade with those above them. Slots 12 to 15 stay, because an
            // upright edge still joins the same two corners after the switch. The corners follow
            // through the fallthrough.
            for (int32_t k = 8; k <= 11; ++k) SwapSlots(slots, s, k, k + 8);
            [[fallthrough]];
        case TOPO_WEDGE6:
        case TOPO_BRICK8:
            // For a wedge this also swaps slots 3 and 7, which are both unused and hold 0.
            for (int32_t k = 0; k <= 3; ++k) SwapSlots(slots, s, k, k + 4);
            break;
        // Reverses the direction of travel round the base, 0-1-2-3 becoming 0-3-2-1, and leaves
        // the apex in slot 4.
        case TOPO_PYRAMID: SwapSlots(slots, s, 1, 3); break;
        default: break;
        }
    }
}

// ---- twist ----

struct TwistTest {
    // Two corners of the shape, each given by three slots that yield a normal. The first two slots
    // of the second corner are also the pair that a repair exchanges.
    int8_t i0, i1, i2, j0, j1, j2;
};

// The tests of one pass of the topology (the Quad4 uses another test after its first pass).
std::vector<TwistTest> TwistTests(int32_t topology, int32_t pass)
{
    std::vector<TwistTest> t;
    auto add = [&t](int a, int b, int c, int d, int e, int f) {
        t.push_back(TwistTest{static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c),
                              static_cast<int8_t>(d), static_cast<int8_t>(e), static_cast<int8_t>(f)});
    };
    // The side tests of the parabolic solids, k over the bottom corners.
    auto sides = [&add](int corners, bool withTop) {
        // Looks at one side face per bottom corner k and compares its corner at k with its other
        // corners. For k = 0 that is (0, 8, 12) against (1, 13, 8), and with a top face also
        // against (5, 16, 13) and (4, 12, 16).
        for (int k = 0; k < corners; ++k) {
            // The last side closes the ring back to the first corner: with four corners, k = 3
            // takes corner 0, upright slot 12 and top corner 4.
            const bool last = k == corners - 1;
            const int n = last ? 0 : k + 1;
            const int v = last ? 12 : k + 13;
            const int top = last ? 4 : k + 5;
            add(k, k + 8, k + 12, n, v, k + 8);
            if (withTop) {
                add(k, k + 8, k + 12, top, k + 16, v);
                add(k, k + 8, k + 12, k + 4, k + 12, k + 16);
            } else {
                // Without a top face the side is a triangle whose third corner is the apex in slot
                // 4.
                add(k, k + 8, k + 12, 4, k + 12, v);
            }
        }
    };
    switch (topology) {
    case TOPO_TRIA6:
        add(0, 4, 6, 1, 5, 4);
        add(0, 4, 6, 2, 6, 5);
        break;
    case TOPO_QUAD4:
        // The first test compares the normals at corners 0 and 2, the second those at corners 1
        // and 3.
        if (pass == 0) add(0, 1, 3, 2, 3, 1);
        else add(1, 2, 0, 3, 0, 2);
        break;
    case TOPO_QUAD8:
        add(0, 4, 7, 1, 5, 4);
        add(0, 4, 7, 2, 6, 5);
        add(0, 4, 7, 3, 7, 6);
        break;
    case TOPO_PYRAMID: add(0, 1, 3, 2, 3, 1); break;
    case TOPO_WEDGE6:
        add(0, 1, 4, 5, 4, 1);
        add(1, 2, 5, 6, 5, 2);
        add(0, 4, 2, 6, 2, 4);
        break;
    case TOPO_BRICK8:
        add(0, 1, 4, 5, 4, 1);
        add(1, 2, 5, 6, 5, 2);
        add(2, 3, 6, 7, 6, 3);
        add(3, 0, 7, 4, 7, 0);
        add(0, 3, 1, 2, 1, 3);
        add(4, 5, 7, 6, 7, 5);
        break;
    case TOPO_TETRA10:
        sides(3, false);
        add(0, 10, 8, 1, 8, 9);
        add(0, 10, 8, 2, 9, 10);
        break;
    case TOPO_WEDGE15:
        sides(3, true);
        add(0, 10, 8, 1, 8, 9);
        add(0, 10, 8, 2, 9, 10);
        add(4, 16, 18, 5, 17, 16);
        add(4, 16, 18, 6, 18, 17);
        break;
    case TOPO_BRICK20:
        sides(4, true);
        add(0, 11, 8, 1, 8, 9);
        add(0, 11, 8, 2, 9, 10);
        add(0, 11, 8, 3, 10, 11);
        add(4, 16, 19, 5, 17, 16);
        add(4, 16, 19, 6, 18, 17);
        add(4, 16, 19, 7, 19, 18);
        break;
    // Topologies without tests, lines among them, give an empty list, which CheckTwisted takes as
    // not twisted.
    default: break;
    }
    return t;
}

// The tests of a topology in a pass, made once for each (only the first pass of a quadrilateral
// differs from the others): a deck read checks a million elements.
const std::vector<TwistTest>& TwistTestsOf(int32_t topology, int32_t pass)
{
    constexpr int32_t TOPOLOGIES = 32;
    static std::vector<TwistTest> made[2][TOPOLOGIES];
    static bool ready[2][TOPOLOGIES] = {};
    // Shared by the topologies outside the table: the next such call overwrites it, so a returned
    // reference to it must not be kept.
    static std::vector<TwistTest> other;
    // Passes after the first all use the same tests, so two sets are enough.
    const int32_t p = pass == 0 ? 0 : 1;
    if (topology < 0 || topology >= TOPOLOGIES) {
        other = TwistTests(topology, p);
        return other;
    }
    // A flag is needed because an empty list is a valid result; testing the vector for emptiness
    // would build it again on each call.
    if (!ready[p][topology]) {
        made[p][topology] = TwistTests(topology, p);
        ready[p][topology] = true;
    }
    return made[p][topology];
}

bool FacePairTwisted(bool fix, int32_t slots[], SlotPositions* s, const TwistTest& t)
{
    double n1[3], n2[3];
    Normal(s, t.i0, t.i1, t.i2, n1);
    Normal(s, t.j0, t.j1, t.j2, n2);
    // Normals at right angles, or a zero normal from three nodes in line, count as twisted too.
    // Take corners (0,0), (1,0), (0,1), (1,1) in slot order: the normals at slots 0 and 2 are 1
    // and -1, product -1. Swapping slots 2 and 3 gives a proper square.
    if (DotOf(n1, n2) > 0) return false;
    if (fix) SwapSlots(slots, s, t.j0, t.j1);
    return true;
}

bool CheckTwisted(int32_t slots[], SlotPositions* s, int32_t topology, bool reportFailure, bool box, bool fix,
                  bool reportInfo)
{
    for (int32_t pass = 0;; ++pass) {
        // Passes 0 to 3 run the tests. Reaching this point means each of them found a twist, and
        // the limit keeps swaps that undo one another from looping for ever.
        if (pass == TWIST_MAX_PASSES) {
            if (reportFailure) Msg_Print(ErrorFlags(box), MSG_TWIST_FIX_FAILED);
            return false;
        }
        // Only a twist in pass 0 leads here. Without fix nothing was swapped, so testing again
        // would find the same twist.
        if (pass == 1) {
            if (!fix) {
                if (reportFailure) Msg_Print(ErrorFlags(box), MSG_TWIST_RESPECIFY);
                return false;
            }
            if (reportInfo) Msg_Print(NoticeFlags(box), MSG_TWIST_FIXING);
        }
        bool twisted = false;
        for (const TwistTest& t : TwistTestsOf(topology, pass)) {
            if (FacePairTwisted(fix, slots, s, t)) {
                twisted = true;
                // The swap has moved nodes that the tests already passed may depend on, so all
                // tests start again in the next pass instead of going on from here.
                break;
            }
        }
        if (!twisted) return true;
    }
}

// ---- line orientation ----

bool CheckOrientation(const ElementRecord* rec, bool box)
{
    // Only line elements with a cross-section direction need the test, and gaps unless their
    // property orients them. Other types pass.
    switch (rec->elemType) {
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM:
    case ELEM_CURVED_TUBE: break;
    case ELEM_GAP: {
        PropertyRecord prop;
        int32_t at = rec->property;
        // A gap whose property is none or cannot be read goes on to the vector test below.
        if (!Id_IsNone(at) && Db_Read(at, &prop) && prop.optionA != 0)
            return true;  // the gap is oriented by its property's coordinate system
        break;
    }
    default: return true;
    }
    double a[3], b[3], q[3];
    if (!ReadNodePosition(rec->node[0], a) || !ReadNodePosition(rec->node[1], b)) return false;
    for (int i = 0; i < 3; ++i) {
        // The element runs between the offset ends, so these are the points to test, not the nodes
        // themselves.
        a[i] += rec->offsetA[i];
        b[i] += rec->offsetB[i];
    }
    if (rec->orientNode != 0) {
        if (!ReadNodePosition(rec->orientNode, q)) return false;
        // The orientation node moves with the offset of end A, so the direction from end A to it
        // stays the same as without offsets.
        for (int i = 0; i < 3; ++i) q[i] += rec->offsetA[i];
    } else {
        // The vector starts at the offset end A. A zero vector puts q on a itself.
        for (int i = 0; i < 3; ++i) q[i] = a[i] + rec->orient[i];
    }
    // A point on the element's axis does not fix a plane through the axis, so the cross-section
    // would have no defined direction.
    if (Vec_Collinear(a, b, q)) {
        Msg_Print(ErrorFlags(box), MSG_ORIENT_COLINEAR);
        return false;
    }
    return true;
}

// ---- node lists and contact pairs ----

bool CheckMasterSlave(int32_t elemId, const ElementRecord* rec, bool box, bool fix, bool ask)
{
    std::vector<int32_t> master, slave, slaveEntries;
    ReadNodeList(rec->nodeListA, &master, nullptr);
    ReadNodeList(rec->nodeListB, &slave, &slaveEntries);
    // An element of this kind needs nodes on both sides; a list set of none reads as an empty
    // list.
    if (master.empty() || slave.empty()) {
        Msg_Print(ErrorFlags(box), MSG_MASTER_SLAVE_MISSING, static_cast<long>(elemId));
        return false;
    }
    int32_t common = 0;
    for (int32_t n : master) {
        if (n < ID_MIN || n > ID_MAX) continue;
        // Keeps the lowest shared ID, so the node reported does not depend on list order: lists 7,
        // 3 and 3, 7 both report 3.
        if (std::find(slave.begin(), slave.end(), n) != slave.end() && (common == 0 || n < common)) common = n;
    }
    if (common != 0) {
        Msg_Print(ErrorFlags(box), MSG_NODE_TWICE, static_cast<long>(common));
        return false;
    }
    // What follows may ask the user and rewrite the slave list, so it runs only when both are
    // allowed.
    if (!(fix && ask)) return true;
    // A direction needs two nodes on each side. This also keeps the index size() - 2 below from
    // wrapping round.
    if (master.size() < 2 || slave.size() < 2) return true;
    double p1[3], p2[3], q1[3], q2[3];
    // The slave nodes are read from the end of their list backwards, since the two lists are
    // expected to run in opposite directions.
    if (!ReadNodePosition(master[0], p1) || !ReadNodePosition(master[1], p2) ||
        !ReadNodePosition(slave[slave.size() - 1], q1) || !ReadNodePosition(slave[slave.size() - 2], q2))
        return false;
    const double dp[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double dq[3] = {q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]};
    // With the master running from x = 0 to 1 and the slave along x = 0, 1, 2, dp is +1 and dq is
    // 1 - 2 = -1, so the product is negative and reversal is offered. A slave list 2, 1, 0 gives
    // dq +1 and passes.
    if (Vec_Dot(dp, dq) >= 0) return true;
    // Declining is no failure: the element is accepted with the lists as they are.
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_REVERSE_SLAVES) != ENT_ASK_YES) return true;
    // Reverse in place: the entries of the lowest and highest IDs are exchanged, then inwards.
    size_t lo = 0, hi = slaveEntries.size() - 1;
    // Entries 11, 12, 13 exchange the contents of 11 and 13 and leave 12. Whole entries move while
    // the entry IDs stay, and the list order is changed that way.
    while (lo < hi) {
        NodeListEntry a, b;
        int32_t ida = slaveEntries[lo], idb = slaveEntries[hi];
        // Both entries are read before either is written, otherwise the first write would destroy
        // the content still needed for the second.
        if (!Db_Read(ida, &a, rec->nodeListB) || !Db_Read(idb, &b, rec->nodeListB)) return false;
        if (!Db_Write(ida, &b, rec->nodeListB) || !Db_Write(idb, &a, rec->nodeListB)) return false;
        ++lo;
        --hi;
    }
    return true;
}

bool SegmentHasEntries(int32_t segmentId)
{
    if (Id_IsNone(segmentId)) return false;
    // Looks for the first contact entry at or after the lowest ID in the segment's set; a segment
    // with no entries counts as missing.
    return !Id_IsNone(Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, segmentId, ID_MIN, 1));
}

bool CheckContactPair(int32_t elemId, const ElementRecord* rec, bool box)
{
    if (rec->masterSegment == 0 || rec->slaveSegment == 0 || !SegmentHasEntries(rec->masterSegment) ||
        !SegmentHasEntries(rec->slaveSegment)) {
        Msg_Print(ErrorFlags(box), MSG_CONTACT_PAIR_MISSING, static_cast<long>(elemId));
        return false;
    }
    return true;
}

}  // namespace

bool Elem_TypesCompatible(int32_t propType, int32_t elemType, bool box, bool quiet)
{
    if (propType == elemType) return true;
    // Sorting the pair makes the test independent of which side is the property and which the
    // element.
    const int32_t lo = std::min(propType, elemType), hi = std::max(propType, elemType);
    // In this range a parabolic type has an even number and its linear form the number just below.
    // An even n therefore goes with n - 1, while n and n + 1 are refused because the higher one is
    // odd.
    if (hi >= ELEM_SHEAR_PARABOLIC && hi <= ELEM_SOLID_PARABOLIC && hi % 2 == 0 && lo == hi - 1) return true;
    if (!quiet) Msg_Print(ErrorFlags(box), MSG_TYPES_DISAGREE);
    return false;
}

void Elem_SlotPositions(const int32_t slots[ELEM_NODE_SLOTS], SlotPositions* pos, int32_t topology, bool fill)
{
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) {
        double p[3] = {0, 0, 0};
        // Nothing is reported or offered here: an empty slot or a node that cannot be read is
        // placed at the origin.
        if (slots[k] != 0 && !ReadNodePosition(slots[k], p)) p[0] = p[1] = p[2] = 0;
        pos->x[k] = p[0];
        pos->y[k] = p[1];
        pos->z[k] = p[2];
    }
    // Must come after the loop, because the middles are taken from the corner positions.
    if (fill) ElemCheck_FillMidsides(slots, pos, topology);
}

bool Elem_CheckDefinition(uint32_t window, int32_t elemId, ElementRecord* record, bool reportFailure, bool box,
                          bool fix, bool reportInfo, bool ask, bool checkProperty)
{
    int32_t slots[ELEM_NODE_SLOTS];
    // The stages swap and clear slots in this copy, so a failed repair does not disturb the
    // record.
    std::memcpy(slots, record->node, sizeof slots);
    const int32_t type = record->elemType;
    // Plot-only, rigid and planar plot elements are checked without a property.
    if (checkProperty && type != ELEM_PLOT_ONLY && type != ELEM_RIGID && type != ELEM_PLOT_PLANAR) {
        PropertyRecord prop;
        int32_t at = record->property;
        if (Id_IsNone(at) || !Db_Read(at, &prop)) return false;
        if (!Elem_TypesCompatible(prop.propType, type, box, false)) return false;
    }
    const int32_t topo = record->topology;
    // These two kinds are defined by node lists or contact segments, so the slot, face and twist
    // stages do not apply to them.
    if (topo == TOPO_MASTER_SLAVE) return CheckMasterSlave(elemId, record, box, fix, ask);
    if (topo == TOPO_CONTACT) return CheckContactPair(elemId, record, box);

    SlotPositions pos;
    const bool slotsOk = CheckNodeSlots(window, slots, elemId, record, box, fix, ask, &pos);
    // Copied back even when the slot check failed, so that nodes the user created and slots
    // cleared with consent are kept in the record.
    if (fix) std::memcpy(record->node, slots, sizeof slots);
    if (!slotsOk) return false;
    // Has to come before the coincidence test: omitted midside nodes still stand at the origin and
    // would be compared there.
    ElemCheck_FillMidsides(slots, &pos, topo);
    if (!CheckCoincidentNodes(elemId, slots, &pos, topo, type, box, reportInfo)) return false;

    // A repair reaches the record only when it succeeded; a failed one leaves the order as entered.
    if (!SwitchFaces(slots, &pos, topo, reportFailure, box, reportInfo)) return false;
    if (fix) std::memcpy(record->node, slots, sizeof slots);
    // Works on the slot order left by the face switch. Its own swaps are copied only after it has
    // succeeded.
    if (!CheckTwisted(slots, &pos, topo, reportFailure, box, fix, reportInfo)) return false;
    if (fix) std::memcpy(record->node, slots, sizeof slots);

    // Reads the nodes from the record rather than the working copy, so it must follow the copying
    // above.
    return CheckOrientation(record, box);
}

bool Elem_Centroid(int32_t elemId, const ElementRecord* record, double* x, double* y, double* z)
{
    ElementRecord rec;
    // A given record is used in place of the stored one, so an element not yet stored can be
    // measured; elemId matters only when record is null.
    if (record) {
        rec = *record;
    } else {
        int32_t at = elemId;
        if (Id_IsNone(at) || !Db_Read(at, &rec)) return false;
    }
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    auto addNode = [&sum, &count](int32_t nodeId) {
        double p[3];
        // An empty slot or a node that cannot be read counts neither in the sum nor in the count,
        // so the mean is over the nodes found. A node entered twice weighs twice.
        if (nodeId == 0 || !ReadNodePosition(nodeId, p)) return;
        for (int i = 0; i < 3; ++i) sum[i] += p[i];
        ++count;
    };
    if (rec.topology == TOPO_CONTACT) {
        const EntityHooks* hooks = Entities_Hooks();
        double a[3], b[3];
        if (hooks->segmentCentroid && hooks->segmentCentroid(rec.masterSegment, &a[0], &a[1], &a[2]) &&
            hooks->segmentCentroid(rec.slaveSegment, &b[0], &b[1], &b[2])) {
            // The two segments weigh the same, however many entries each has: centroids at x = 0
            // and x = 4 give 2.
            for (int i = 0; i < 3; ++i) sum[i] = a[i] + b[i];
            count = 2;
        }
    } else {
        if (rec.topology == TOPO_RIGID || rec.topology == TOPO_MASTER_SLAVE) {
            std::vector<int32_t> nodes;
            ReadNodeList(rec.nodeListA, &nodes, nullptr);
            for (int32_t n : nodes) addNode(n);
            ReadNodeList(rec.nodeListB, &nodes, nullptr);
            for (int32_t n : nodes) addNode(n);
        }
        const int32_t corners = Elem_CornerSlots(rec.topology, nullptr);
        for (int32_t k = 0; k < corners; ++k) addNode(rec.node[k]);
    }
    // Avoids the division by zero; x, y and z are then left as the caller had them.
    if (count == 0) return false;
    *x = sum[0] / count;
    *y = sum[1] / count;
    *z = sum[2] / count;
    return true;
}

bool Elem_QuadIsConvex(const ElementRecord* record)
{
    if (record->topology != TOPO_QUAD4 && record->topology != TOPO_QUAD8) return true;
    double p[4][3];
    // A quadrilateral whose corners cannot all be read is reported as convex, as is any shape that
    // is not a quadrilateral.
    for (int k = 0; k < 4; ++k)
        if (!ReadNodePosition(record->node[k], p[k])) return true;
    double n[4][3];
    for (int k = 0; k < 4; ++k) {
        const double* c = p[k];
        const double* next = p[(k + 1) % 4];
        // k + 3 modulo 4 is the corner before k without a negative index: corner 0 gets corner 3.
        const double* prev = p[(k + 3) % 4];
        const double u[3] = {next[0] - c[0], next[1] - c[1], next[2] - c[2]};
        const double v[3] = {prev[0] - c[0], prev[1] - c[1], prev[2] - c[2]};
        Vec_Cross(u, v, &n[k][0], &n[k][1], &n[k][2]);
    }
    // A corner that bends inwards has its normal reversed against the others. For (0,0), (4,0),
    // (1,1), (0,4) the normal is 16 at corner 0 and -8 at corner 2, so the product is negative. If
    // corner 0 itself bends inwards, the others all disagree with it. A corner in line gives 0 and
    // is accepted.
    return !(Vec_Dot(n[0], n[2]) < 0 || Vec_Dot(n[0], n[1]) < 0 || Vec_Dot(n[0], n[3]) < 0);
}

double Elem_TriangleRadiusRatio(const ElementRecord* record)
{
    // Midside nodes of a six-node triangle are ignored; the ratio is that of the corner triangle.
    if (record->topology != TOPO_TRIA3 && record->topology != TOPO_TRIA6) return ELEM_RATIO_UNDEFINED;
    double p[3][3];
    for (int k = 0; k < 3; ++k)
        if (!ReadNodePosition(record->node[k], p[k])) return ELEM_RATIO_UNDEFINED;
    auto dist = [](const double* u, const double* v) { return Vec_Length(u[0] - v[0], u[1] - v[1], u[2] - v[2]); };
    auto dotAt = [](const double* c, const double* u, const double* v) {
        const double a[3] = {u[0] - c[0], u[1] - c[1], u[2] - c[2]};
        const double b[3] = {v[0] - c[0], v[1] - c[1], v[2] - c[2]};
        return Vec_Dot(a, b);
    };
    const double a = dist(p[0], p[2]), b = dist(p[1], p[2]), c = dist(p[0], p[1]);
    const double s = 0.5 * (a + b + c);
    // Written as a negated comparison so that a NaN length is refused too; x <= limit would let it
    // through.
    if (!(a > ZERO_LENGTH && b > ZERO_LENGTH && c > ZERO_LENGTH && s > ZERO_LENGTH)) return ELEM_RATIO_UNDEFINED;
    // Heron's formula for the squared area. Rounding can make it slightly negative for a very thin
    // triangle, hence the test before the square root.
    const double heron = s * (s - a) * (s - b) * (s - c);
    const double area = heron > 0 ? std::sqrt(heron) : 0.0;
    // The radius of the inscribed circle, area over half the perimeter. It is a divisor at the
    // end, so values near zero are refused next.
    const double r = area / s;
    if (!(r > ZERO_LENGTH)) return ELEM_RATIO_UNDEFINED;
    // The products of the two edges leaving each corner give the radius of the circumscribed
    // circle without any angles; den is four times the squared area.
    const double d0 = dotAt(p[0], p[2], p[1]);
    const double d1 = dotAt(p[1], p[0], p[2]);
    const double d2 = dotAt(p[2], p[0], p[1]);
    const double den = d1 * d0 + d0 * d2 + d1 * d2;
    if (!(std::fabs(den) > ZERO_LENGTH)) return ELEM_RATIO_UNDEFINED;
    const double q = (d2 + d1) * (d1 + d0) * (d2 + d0) / den;
    if (!(q > 0)) return ELEM_RATIO_UNDEFINED;
    // Circumscribed over inscribed radius: 2 for an equilateral triangle, the smallest possible,
    // and growing as the triangle gets thinner. Sides 3, 4, 5 give products 0, 9 and 16, den 144
    // and q = 25, so the radii are 2.5 and 1 and the result is 2.5.
    return 0.5 * std::sqrt(q) / r;
}

namespace {
// Every program that links the elements evaluates XEL, YEL and ZEL at the element's centre alike.
struct ElementLocatorInstaller {
    // Runs while the static objects of the program are constructed, so no start-up code has to
    // call it. The evaluator then calls Elem_Centroid, whose signature must keep matching.
    ElementLocatorInstaller() { Expr_SetElementLocator(Elem_Centroid); }
} s_elementLocatorInstaller;
}  // namespace

TARKO_LINK_ANCHOR(ElementLocator)
