// The Olmid element numbering and node order; see olm_numbering.h.
#include "interfaces/olmid/olm_numbering.h"

#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "entities/elements/elem_types.h"

int32_t Olm_NumberKind(int32_t elemType)
{
    switch (elemType) {
    case ELEM_ROD:
    case ELEM_BAR:
    case ELEM_TUBE:
    case ELEM_BEAM:
    case ELEM_SPRING:
    case ELEM_GAP:
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
    case ELEM_MASS: return OLM_NUMBER_SINGLE;
    case ELEM_RIGID: return OLM_NUMBER_RIGID;
    case ELEM_CURVED_TUBE: return OLM_NUMBER_CURVED_TUBE;
    default: return OLM_NUMBER_NONE;
    }
}

int32_t Olm_ToOlmidNodeOrder(const ElementRecord& e, int32_t* nodes)
{
    const int32_t* s = e.node;
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) nodes[k] = 0;
    const bool planarTria6 = (e.elemType == ELEM_PLANE_STRAIN_PARABOLIC || e.elemType == ELEM_AXISYMMETRIC_PARABOLIC) &&
                             e.topology == TOPO_TRIA6;
    const bool solid = e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC;
    static constexpr int32_t TETRA10[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14};
    static constexpr int32_t WEDGE15[] = {0, 1, 2, 4, 5, 6, 12, 13, 14, 8, 9, 10, 16, 17, 18};
    static constexpr int32_t SHIFT6[] = {0, 1, 2, 4, 5, 6};
    static constexpr int32_t TETRA4[] = {0, 1, 2, 4};
    const int32_t* order = nullptr;
    int32_t count = 0;
    if (planarTria6 || (solid && e.topology == TOPO_WEDGE6)) {
        order = SHIFT6;
        count = 6;
    } else if (solid && e.topology == TOPO_TETRA4) {
        order = TETRA4;
        count = 4;
    } else if (solid && e.topology == TOPO_TETRA10) {
        order = TETRA10;
        count = 10;
    } else if (solid && e.topology == TOPO_WEDGE15) {
        order = WEDGE15;
        count = 15;
    }
    if (order != nullptr) {
        for (int32_t k = 0; k < count; ++k) nodes[k] = s[order[k]];
        return count;
    }
    count = Elem_NodeSlots(e.topology);
    if (count < 0) count = 0;
    if (count > ELEM_NODE_SLOTS) count = ELEM_NODE_SLOTS;
    for (int32_t k = 0; k < count; ++k) nodes[k] = s[k];
    return count;
}

int32_t Olm_RigidNodes(const ElementRecord& e, int32_t* nodes, int32_t capacity)
{
    if (e.nodeListA <= 0) return 0;
    int32_t n = 0, key = 0;
    IdTableRecord row;
    while (Db_ReadNext(&key, &row, e.nodeListA)) {
        if (row.node == 0) continue;
        if (n < capacity) nodes[n] = row.node;
        ++n;
    }
    return n;
}

bool Olm_NumberElements(bool (*visit)(void*, int32_t, int32_t, int32_t), void* context, OlmNumbering* out)
{
    *out = OlmNumbering{0, 0, 0};
    int32_t next = 1;
    ElementRecord e;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (!Db_Read(id, &e)) continue;
        const int32_t kind = Olm_NumberKind(e.elemType);
        if (kind == OLM_NUMBER_NONE) continue;
        int32_t cards = 1;
        if (kind == OLM_NUMBER_RIGID) {
            cards = Olm_RigidNodes(e, nullptr, 0);
            if (cards == 0) continue;
        }
        if (kind == OLM_NUMBER_CURVED_TUBE) out->extraNodes++;
        out->counted++;
        if (visit != nullptr && !visit(context, id, next, cards)) return false;
        next += cards;
        out->cards += cards;
    }
    return true;
}
