// Layered sweeps of elements: the node layers, the element assembly and the axis collapse.
#include "editing/copy/extr_layers.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/lists/entity_store.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "editing/copy/copy_workers.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_reverse.h"
#include "entities/elements/elem_store.h"

namespace {

// Sweeps nodes into layers and builds plates and solids between them. Extr_CopyLayers runs first
// and leaves one ID map per layer, numbered by layer; Extr_MakeElementLayers or
// Extr_MakeCurveElements then looks up each source node in two neighbouring maps to get the lower
// and upper nodes of a new element. In a revolve, Extr_CollapseAtAxis reduces elements whose upper
// and lower nodes coincide on the axis before StoreNew orients, checks and stores them. Both
// builders delete the maps at the end, so a map serves one build.
int32_t LayerNode(int32_t layer, int32_t node)
{
    if (layer == 0) return node;
    // The lookup answers the source ID for an unmapped node, so an equal ID is read as "not in
    // this layer" and becomes 0.
    const int32_t copy = Copy_MapLookup(layer, node);
    return copy == node ? 0 : copy;  // a node the layer lacks
}

// A solid swept against its source's normal comes out inside out (its top face below its base):
// its node order is reversed so that it has a positive volume, as solvers require.
void OrientSolid(ElementRecord* e)
{
    // Local number of the base corner next to node 0, other than node 1. With node 4, the one
    // above node 0 or the tip of a tetrahedron, it spans the corner whose signed volume is tested:
    // 0, 1, 2, 4 for a wedge and 0, 1, 3, 4 for a brick.
    int32_t fourth = 0;
    switch (e->topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10:
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: fourth = 2; break;
    case TOPO_BRICK8:
    case TOPO_BRICK20: fourth = 3; break;
    default: return;
    }
    if (Elem_TetraSignedVolume(e, 0, 1, fourth, 4) < 0) Elem_ReverseNodeOrder(e, false);
}

bool StoreNew(ElementRecord* e, int32_t* made)
{
    // Has to come before the check and the store, so that both see the final node order.
    OrientSolid(e);
    const int32_t id = Copy_NewId(DBT_ELEMENT);
    if (id <= 0) return false;
    // A rejected element counts as handled: the sweep goes on and the counter stays as it is.
    // False is kept for a missing ID or a failed store.
    if (!Elem_CheckDefinition(0, id, e, false, false, false, false, false, true)) return true;
    if (!Elem_Store(id, e, true, false)) return false;
    ++*made;
    return true;
}

int32_t g_made = 0;  // tetrahedra stored by the collapse count with the layer's elements
constexpr int32_t MSG_PARABOLIC_ON_AXIS = 10429;

}  // namespace

// Places each layer from the source nodes by its fraction of the whole sweep: with length 8 and 4
// layers, layer 1 lies at 2 and layer 3 at 6. Layer k is recorded in map k and its half layer in
// map layers + k, so here the full maps are 1 to 4 and the half maps 5 to 8. The element builder
// counts on this numbering.
bool Extr_CopyLayers(bool revolve, int32_t nodeList, const double base[3], const double direction[3], double length,
                     double angle, double distance, int32_t layers, bool useCurrent, int32_t halfList)
{
    auto copy = [&](int32_t list, double f, int32_t map) {
        return revolve ? Copy_RotatePointsOrNodes(DBT_NODE, list, base, direction, f * angle, f * distance, useCurrent,
                                                  map, 1)
                       : Copy_CopyPointsOrNodes(DBT_NODE, list, base, direction, f * length, useCurrent, map, 1);
    };
    for (int32_t k = 1; k <= layers; ++k) {
        // A parabolic sweep puts the half layer (its vertical midside nodes) first.
        if (halfList > 0 && !copy(halfList, (k - 0.5) / layers, layers + k)) return false;
        if (!copy(nodeList, static_cast<double>(k) / layers, k)) return false;
    }
    // The layers added pages past the node index; the element assembly reads every layer's nodes.
    Db_BuildDirectIndex(DBT_NODE);
    return true;
}

// Merges two corners that lie within 1e-8 of each other: node a stays and slot b is cleared, so
// the element passed in is changed. An empty slot or an unreadable node counts as not collapsed.
// Both node IDs go into collapseList, unless it is 0.
bool Extr_CollapseEdge(ElementRecord* e, int32_t a, int32_t b, int32_t collapseList)
{
    NodeRecord na{}, nb{};
    int32_t ka = e->node[a], kb = e->node[b];
    if (ka == 0 || kb == 0) return false;
    if (!Db_Read(ka, &na) || !Db_Read(kb, &nb)) return false;
    // Compares positions, not IDs, because sweeping a node that lies on the axis makes a new node
    // at the same place. A revolve that also advances along the axis separates the two, and
    // nothing collapses.
    if (std::hypot(na.x - nb.x, na.y - nb.y, na.z - nb.z) > 1e-8) return false;
    if (collapseList > 0) {
        IdList_Add(DBT_ID_BITS, collapseList, e->node[a]);
        IdList_Add(DBT_ID_BITS, collapseList, e->node[b]);
    }
    e->node[b] = 0;
    return true;
}

bool Extr_CollapseAtAxis(int32_t collapseList, ElementRecord* e, bool* skip, int32_t sourceId)
{
    *skip = false;
    // Later pieces are cut from this untouched copy, since *e is overwritten with the first piece.
    // The caller stores *e unless *skip is set; further pieces are stored here, and false means
    // that one of those stores failed.
    const ElementRecord whole = *e;
    auto tet = [&](ElementRecord* out, int32_t a, int32_t b, int32_t c, int32_t d) {
        *out = whole;
        std::memset(out->node, 0, sizeof out->node);
        out->topology = TOPO_TETRA4;
        out->node[0] = whole.node[a], out->node[1] = whole.node[b], out->node[2] = whole.node[c];
        // The fourth corner of a tetrahedron goes into slot 4; slot 3 stays 0.
        out->node[4] = whole.node[d];
    };
    switch (e->topology) {
    case TOPO_QUAD4: {
        const bool left = Extr_CollapseEdge(e, 0, 3, collapseList), right = Extr_CollapseEdge(e, 1, 2, collapseList);
        // With both sides on the axis the quad has no area left, so there is nothing to store.
        if (left && right) *skip = true;
        else if (left || right) {
            e->topology = TOPO_TRIA3;
            // The right collapse cleared slot 2, so node 3 moves into it and the triangle is 0, 1,
            // 3. After a left collapse slot 3 is the empty one and 0, 1, 2 stand as they are.
            if (right) e->node[2] = e->node[3];
            e->node[3] = 0;
        }
        return true;
    }
    case TOPO_WEDGE6: {
        bool on[3];
        // The collapse test clears slots, so it runs on a scratch copy while the tetrahedra below
        // still read the full node set.
        ElementRecord probe = whole;
        for (int i = 0; i < 3; ++i) on[i] = Extr_CollapseEdge(&probe, i, i + 4, collapseList);
        const int count = on[0] + on[1] + on[2];
        if (count == 0) return true;
        if (count == 3) {
            *skip = true;
            return true;
        }
        ElementRecord t[2];
        int made = 1;
        if (count == 2) {
            // The single tetrahedron over the base, apexed at the top of the edge that stays.
            const int apex = !on[0] ? 4 : !on[1] ? 5 : 6;
            tet(&t[0], 0, 1, 2, apex);
        } else if (on[0]) {
            // With edge 0-4 gone, a pyramid remains: tip 0 over the face 1, 2, 6, 5. The diagonal
            // 2-5 cuts it into 0, 1, 2, 5 and 0, 5, 2, 6. The next two cases do the same with tips
            // 1 and 2.
            tet(&t[0], 0, 1, 2, 5), tet(&t[1], 0, 5, 2, 6), made = 2;
        } else if (on[1]) {
            tet(&t[0], 0, 1, 2, 6), tet(&t[1], 1, 6, 0, 4), made = 2;
        } else {
            tet(&t[0], 0, 1, 2, 4), tet(&t[1], 1, 2, 4, 5), made = 2;
        }
        *e = t[0];
        // Starts at 1 because piece 0 goes back to the caller in *e, and storing it here too would
        // duplicate it.
        for (int k = 1; k < made; ++k)
            if (!StoreNew(&t[k], &g_made)) return false;
        return true;
    }
    case TOPO_BRICK8: {
        bool on[4];
        ElementRecord probe = whole;
        for (int i = 0; i < 4; ++i) on[i] = Extr_CollapseEdge(&probe, i, i + 4, collapseList);
        const int count = on[0] + on[1] + on[2] + on[3];
        if (count == 4) {
            *skip = true;
        } else if (count == 1) {
            int i = 0;
            while (!on[i]) ++i;
            // Corners are numbered from the collapsed edge i. What remains is two pyramids with
            // tip i over the two side faces that do not touch it, each cut in two. For i = 0 the
            // pieces are 0, 1, 2, 6 and 0, 1, 6, 5, then 0, 2, 3, 7 and 0, 7, 6, 2.
            const int i1 = (i + 1) % 4, i2 = (i + 2) % 4, i3 = (i + 3) % 4;
            ElementRecord t[4];
            tet(&t[0], i, i1, i2, i2 + 4);
            tet(&t[1], i, i1, i2 + 4, i1 + 4);
            tet(&t[2], i, i2, i3, i3 + 4);
            tet(&t[3], i, i3 + 4, i2 + 4, i2);
            *e = t[0];
            for (int k = 1; k < 4; ++k)
                if (!StoreNew(&t[k], &g_made)) return false;
        } else if (count >= 2) {
            // Two adjacent edges: a wedge whose triangles are the faces across the collapsed pair.
            static const int kWedges[4][6] = {
                {0, 3, 7, 1, 2, 6}, {1, 0, 4, 2, 3, 7}, {2, 1, 5, 3, 0, 4}, {3, 6, 2, 0, 5, 1}};
            for (int p = 0; p < 4; ++p) {
                // Row p serves the collapsed edges p and p + 1, wrapping from 3 to 0. For p = 0
                // the wedge has the triangles 0, 3, 7 and 1, 2, 6; the first matching pair is
                // used.
                if (!on[p] || !on[(p + 1) % 4]) continue;
                ElementRecord w = whole;
                std::memset(w.node, 0, sizeof w.node);
                w.topology = TOPO_WEDGE6;
                // A wedge keeps its triangles in slots 0 to 2 and 4 to 6, leaving slot 3 empty, so
                // the table's six nodes cannot be written in sequence.
                const int slots[6] = {0, 1, 2, 4, 5, 6};
                for (int k = 0; k < 6; ++k) w.node[slots[k]] = whole.node[kWedges[p][k]];
                *e = w;
                return true;
            }
        }
        return true;
    }
    case TOPO_WEDGE15:
    case TOPO_BRICK20: {
        // A parabolic element with a vertical edge on the axis cannot be made.
        const int corners = e->topology == TOPO_WEDGE15 ? 3 : 4;
        for (int i = 0; i < corners; ++i) {
            ElementRecord probe = whole;
            // List 0 keeps the nodes of an element that will not be made out of the collapse list.
            // One edge on the axis is enough to report the source element and skip it, while the
            // sweep carries on.
            if (!Extr_CollapseEdge(&probe, i, i + 4, 0)) continue;
            Msg_Print(MSGF_ERROR, MSG_PARABOLIC_ON_AXIS, static_cast<long>(sourceId));
            *skip = true;
            return true;
        }
        return true;
    }
    default: return true;
    }
}

bool Extr_MakeElementLayers(bool advanced, bool revolve, int32_t collapseList, int32_t listType, int32_t elementList,
                            bool useCurrent, int32_t layers, int32_t property)
{
    PropertyRecord prop{};
    int32_t pk = property;
    if (!Db_Read(pk, &prop)) return false;
    // The low byte of the property's type decides the type of the new elements, whatever the
    // source elements were; without a readable property nothing is built.
    const int32_t newType = prop.propType & 0xff;
    g_made = 0;
    bool ok = true;
    for (int32_t k = 1; ok && k <= layers; ++k) {
        for (int32_t id = IdList_Next(listType, elementList, -1); ok && !Id_IsNone(id);
             id = IdList_Next(listType, elementList, id)) {
            ElementRecord src{};
            int32_t key = id;
            if (!Db_Read(key, &src)) continue;
            ElementRecord e = src;
            e.property = property;
            e.elemType = newType;
            e.attachTo = 0;
            e.refCount[0] = e.refCount[1] = 0;
            // The other source fields carry over, but its nodes must not: slots that are not
            // filled below have to read as empty.
            std::memset(e.node, 0, sizeof e.node);
            if (useCurrent) {
                e.layer = Db_Header()->activeId[DBT_LAYER];
                e.color = Db_Header()->defaultColor[DBT_ELEMENT];
            }
            int corners;
            switch (src.topology) {
            case TOPO_LINE2: e.topology = TOPO_QUAD4, corners = 2; break;
            case TOPO_TRIA3: e.topology = TOPO_WEDGE6, corners = 3; break;
            case TOPO_QUAD4: e.topology = TOPO_BRICK8, corners = 4; break;
            case TOPO_TRIA6: e.topology = TOPO_WEDGE15, corners = 3; break;
            case TOPO_QUAD8: e.topology = TOPO_BRICK20, corners = 4; break;
            default: corners = 0; break;
            }
            // Topologies without a swept counterpart are passed over without an error.
            if (corners == 0) continue;
            // Layer k spans maps k - 1 and k (the source itself below the first), the advanced
            // sweep maps k and k + 1; the half layers follow the full ones.
            const int32_t lower = advanced ? k : k - 1, upper = advanced ? k + 1 : k;
            // For 3 layers the simple sweep takes full maps 1 to 3 and half maps 4 to 6. The
            // advanced sweep needs one full map more, 1 to 4, so its half maps are 5 to 7.
            const int32_t half = advanced ? layers + k + 1 : layers + k;
            bool complete = true;
            for (int s = 0; s < corners && complete; ++s) {
                const int32_t b = LayerNode(lower, src.node[s]), t = LayerNode(upper, src.node[s]);
                complete = b != 0 && t != 0;
                // A line gives a quad, whose nodes run around the edge: lower 0, lower 1, upper 1,
                // upper 0, hence slot 3 - s for the upper node. In solids the upper node sits four
                // slots above the lower one.
                if (src.topology == TOPO_LINE2) e.node[s] = b, e.node[3 - s] = t;
                else e.node[s] = b, e.node[s + 4] = t;
            }
            const bool parabolic = src.topology == TOPO_TRIA6 || src.topology == TOPO_QUAD8;
            constexpr int bottomMid = 8, middle = 12, topMid = 16;  // Wedge15 and Brick20 alike
            for (int s = 0; parabolic && s < corners && complete; ++s) {
                const int32_t m = LayerNode(half, src.node[s]);
                // Keeps two cases apart: -1 when the source has no midside node on this edge,
                // which is allowed and stored as 0, and 0 when it has one that the layer lacks,
                // which drops the element.
                const int32_t mb = src.node[4 + s] > 0 ? LayerNode(lower, src.node[4 + s]) : -1;
                const int32_t mt = src.node[4 + s] > 0 ? LayerNode(upper, src.node[4 + s]) : -1;
                complete = m != 0 && mb != 0 && mt != 0;
                e.node[middle + s] = m;
                e.node[bottomMid + s] = mb > 0 ? mb : 0;
                e.node[topMid + s] = mt > 0 ? mt : 0;
            }
            if (!complete) continue;
            bool skip = false;
            // The collapse may already have stored extra pieces when it returns; what is left in
            // the element is stored on the next line, unless it was skipped.
            if (revolve && !Extr_CollapseAtAxis(collapseList, &e, &skip, id)) ok = false;
            if (ok && !skip) ok = StoreNew(&e, &g_made);
        }
    }
    // Clears the whole record type, not just this sweep's sets, so other ID maps are gone too and
    // layer nodes can no longer be looked up.
    Db_DeleteAllSets(DBT_ID_ORDER);
    Msg_PrintText(0x10, 0, "%ld %s(s) Created.", static_cast<long>(g_made), "Element");
    return ok;
}

// Builds quads along an ordered node chain instead of from source elements, so layer and colour
// come from the header and the collapse gets source ID 0. Its layer numbering matches
// Extr_MakeElementLayers.
bool Extr_MakeCurveElements(bool advanced, int32_t orderSet, bool revolve, int32_t collapseList, int32_t layers,
                            int32_t property)
{
    PropertyRecord prop{};
    int32_t pk = property;
    if (!Db_Read(pk, &prop)) return false;
    ElementRecord base{};
    Ent_InitRecord(DBT_ELEMENT, &base);
    base.property = property;
    base.elemType = prop.propType & 0xff;
    base.topology = TOPO_QUAD4;
    base.layer = Db_Header()->activeId[DBT_LAYER];
    base.color = Db_Header()->defaultColor[DBT_ELEMENT];
    // The node order: record r's node and whether it continues the chain of record r - 1.
    std::vector<std::pair<int32_t, bool>> order;
    IdOrderEntryRecord r{};
    // Keys must run from 1 without a gap, because the first missing key ends the order.
    for (int32_t key = 1;; ++key) {
        int32_t k = key;
        if (!Db_Read(k, &r, orderSet)) break;
        order.emplace_back(r.entity, r.zero[0] != 0);
    }
    // The simple sweep's layer k spans the order itself (k = 1) or map k - 1 and map k; the
    // advanced one spans maps k and k + 1.
    auto node = [&](int32_t map, int32_t source) {
        if (map == 0) return source;
        const int32_t copy = Copy_MapLookup(map, source);
        return copy == source ? 0 : copy;
    };
    g_made = 0;
    bool ok = true;
    for (int32_t k = 1; ok && k <= layers; ++k) {
        const int32_t lower = advanced ? k : k - 1, upper = advanced ? k + 1 : k;
        // One quad per neighbouring pair: with five nodes where the fourth starts a new chain,
        // each layer gets quads on 1-2, 2-3 and 4-5. Fewer than two nodes give none; i + 1 < size
        // avoids the wraparound that size - 1 would have on an empty order.
        for (size_t i = 0; ok && i + 1 < order.size(); ++i) {
            if (!order[i + 1].second) continue;  // a new chain starts: no quad across the gap
            ElementRecord e = base;
            // Lower pair forwards, upper pair backwards, so the nodes run around the quad and 0-3
            // and 1-2 are the swept edges that the collapse tests.
            e.node[0] = node(lower, order[i].first);
            e.node[1] = node(lower, order[i + 1].first);
            e.node[2] = node(upper, order[i + 1].first);
            e.node[3] = node(upper, order[i].first);
            if (e.node[0] == 0 || e.node[1] == 0 || e.node[2] == 0 || e.node[3] == 0) continue;
            bool skip = false;
            if (revolve && !Extr_CollapseAtAxis(collapseList, &e, &skip, 0)) ok = false;
            if (ok && !skip) ok = StoreNew(&e, &g_made);
        }
    }
    Db_DeleteAllSets(DBT_ID_ORDER);
    Msg_PrintText(0x10, 0, "%ld %s(s) Created.", static_cast<long>(g_made), "Element");
    return ok;
}
