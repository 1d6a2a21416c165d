// MARC element creation: the MARC element type table (element type, topology rule, formulation
// word) as data, the collapse rules of quadrilaterals and bricks, the node slots, the beam
// orientation, and the property of each element type and the one material they share.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/marc/marc_read_internal.h"

namespace {

// How the node slots and the topology come from an entry.
enum MarcRule : uint8_t {
    MARC_TRIA3,        // Tria3, slot 3 cleared
    MARC_QUAD_OR_TRI,  // when N2 = N3 a Tria3 with slot 3 cleared, else a Quad4
    MARC_B8,
    MARC_TETRA4,  // slot 4 <- N3, slot 3 cleared
    MARC_B20,
    MARC_T10,
    MARC_Q8,
    MARC_T6,
    MARC_KEEP,  // the topology of the new record stays
    MARC_LINE2,
    MARC_BEAM,  // Line2 with an orientation vector
};

struct MarcTypeRow {
    int32_t marcType;
    int32_t elemType;
    MarcRule rule;
    int32_t formulation;
};

constexpr int32_t RI = 0x20000, OPT3 = 0x40000, HYB = 0x100000, TWIST = 0x400000;

constexpr MarcTypeRow kMarcTypes[] = {
    {2, 23, MARC_TRIA3, 0},
    {10, 23, MARC_QUAD_OR_TRI, 0},
    {20, 23, MARC_QUAD_OR_TRI, TWIST},
    {116, 23, MARC_QUAD_OR_TRI, RI},
    {3, 19, MARC_QUAD_OR_TRI, TWIST},
    {6, 19, MARC_TRIA3, 0},
    {11, 19, MARC_QUAD_OR_TRI, 0},
    {114, 19, MARC_QUAD_OR_TRI, TWIST | RI},
    {115, 19, MARC_QUAD_OR_TRI, RI},
    {7, 25, MARC_B8, 0},
    {117, 25, MARC_B8, RI},
    {134, 25, MARC_TETRA4, 0},
    {21, 26, MARC_B20, 0},
    {35, 26, MARC_B20, HYB},
    {57, 26, MARC_B20, RI},
    {61, 26, MARC_B20, HYB | RI},
    {127, 26, MARC_T10, 0},
    {130, 26, MARC_T10, HYB},
    {75, 17, MARC_QUAD_OR_TRI, 0},
    {139, 17, MARC_QUAD_OR_TRI, OPT3},
    {140, 17, MARC_QUAD_OR_TRI, RI},
    {138, 17, MARC_TRIA3, OPT3},
    {22, 18, MARC_Q8, 0},
    {26, 20, MARC_Q8, TWIST},
    {27, 20, MARC_Q8, 0},
    {32, 20, MARC_Q8, HYB},
    {53, 20, MARC_Q8, TWIST | RI},
    {54, 20, MARC_Q8, RI},
    {58, 20, MARC_Q8, HYB | RI},
    {124, 20, MARC_T6, TWIST},
    {125, 20, MARC_T6, 0},
    {128, 20, MARC_T6, HYB},
    {28, 24, MARC_Q8, 0},
    {33, 24, MARC_Q8, HYB},
    {55, 24, MARC_Q8, RI},
    {59, 24, MARC_Q8, HYB | RI},
    {66, 24, MARC_Q8, TWIST | HYB},
    {67, 24, MARC_Q8, TWIST},
    {126, 24, MARC_T6, 0},
    {129, 24, MARC_T6, HYB},
    {18, 13, MARC_QUAD_OR_TRI, 0},
    {30, 14, MARC_Q8, 0},
    {68, 11, MARC_QUAD_OR_TRI, 0},
    {9, 1, MARC_KEEP, 0},
    {14, 3, MARC_LINE2, 0},
    {31, 8, MARC_LINE2, 0},
    {52, 5, MARC_BEAM, HYB},
    {98, 5, MARC_BEAM, 0},
};

const MarcTypeRow* Marc_TypeRow(int32_t marcType)
{
    for (const MarcTypeRow& r : kMarcTypes)
        if (r.marcType == marcType) return &r;
    return nullptr;
}

int32_t Marc_TopologyOf(MarcRule rule)
{
    switch (rule) {
    case MARC_TRIA3: return TOPO_TRIA3;
    case MARC_QUAD_OR_TRI: return TOPO_QUAD4;
    case MARC_B8: return TOPO_BRICK8;
    case MARC_TETRA4: return TOPO_TETRA4;
    case MARC_B20: return TOPO_BRICK20;
    case MARC_T10: return TOPO_TETRA10;
    case MARC_Q8: return TOPO_QUAD8;
    case MARC_T6: return TOPO_TRIA6;
    case MARC_KEEP: return -1;
    default: return TOPO_LINE2;
    }
}

// The slots of the entry's nodes after the rule (n: slots 0 to 19, the entry's first IDs).
void Marc_ApplyRule(MarcRule rule, int32_t* n, ElementRecord* e)
{
    int32_t s[ELEM_NODE_SLOTS];
    std::memcpy(s, n, sizeof s);
    switch (rule) {
    case MARC_TRIA3:
        e->topology = TOPO_TRIA3;
        s[3] = 0;
        break;
    case MARC_QUAD_OR_TRI:
        e->topology = TOPO_QUAD4;
        if (n[2] == n[3]) e->topology = TOPO_TRIA3, s[3] = 0;
        break;
    case MARC_B8:
        e->topology = TOPO_BRICK8;
        if (n[2] == n[3] && n[6] == n[7]) {
            if (n[5] == n[6]) {
                e->topology = TOPO_TETRA4;
                s[3] = s[5] = s[6] = s[7] = 0;
            } else {
                e->topology = TOPO_WEDGE6;
                s[3] = s[7] = 0;
            }
        }
        break;
    case MARC_TETRA4:
        e->topology = TOPO_TETRA4;
        s[4] = n[3];
        s[3] = 0;
        break;
    case MARC_B20: {
        e->topology = TOPO_BRICK20;
        if (n[2] == n[3] && n[6] == n[7]) {
            if (n[5] == n[6]) {
                e->topology = TOPO_TETRA10;
                s[3] = s[5] = s[6] = s[7] = s[11] = 0;
            } else {
                e->topology = TOPO_WEDGE15;
                s[3] = s[7] = 0;
                s[10] = n[11];
                s[11] = 0;
            }
        }
        for (int32_t k = 12; k < 16; k++) std::swap(s[k], s[k + 4]);
        if (e->topology != TOPO_BRICK20) s[15] = s[19] = 0;
        if (e->topology == TOPO_TETRA10) s[16] = s[17] = s[18] = 0;
        break;
    }
    case MARC_T10: {
        e->topology = TOPO_TETRA10;
        std::memset(s, 0, sizeof s);
        s[0] = n[0], s[1] = n[1], s[2] = n[2], s[4] = n[3];
        s[8] = n[4], s[9] = n[5], s[10] = n[6];
        s[12] = n[7], s[13] = n[8], s[14] = n[9];
        break;
    }
    case MARC_Q8:
        e->topology = TOPO_QUAD8;
        if (n[2] == n[3] && n[6] == n[7]) e->topology = TOPO_TRIA6, s[3] = s[7] = 0;
        break;
    case MARC_T6:
        e->topology = TOPO_TRIA6;
        std::memset(s, 0, sizeof s);
        s[0] = n[0], s[1] = n[1], s[2] = n[2], s[4] = n[3], s[5] = n[4], s[6] = n[5];
        break;
    case MARC_KEEP: break;
    case MARC_LINE2:
    case MARC_BEAM:
        e->topology = TOPO_LINE2;
        std::memset(s + 2, 0, sizeof s - 2 * sizeof s[0]);
        break;
    }
    std::memcpy(e->node, s, sizeof s);
}

int32_t Marc_PropertyFor(int32_t elemType)
{
    MarcPostReader* s = g_MarcRead;
    if (s->typeProperty[elemType] != 0) return s->typeProperty[elemType];
    if (s->material == 0) {
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.matlType = 0;
        const int32_t id = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (id < ID_MIN || id > ID_MAX || !Db_Write(id, &m)) return 0;
        s->material = id;
    }
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = elemType;
    p.material = s->material;
    const int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (id < ID_MIN || id > ID_MAX || !Db_Write(id, &p)) return 0;
    s->typeProperty[elemType] = id;
    return id;
}

}  // namespace

bool Marc_ElementKind(int32_t marcType, MarcElementKind* kind)
{
    const MarcTypeRow* r = Marc_TypeRow(marcType);
    if (r == nullptr) return false;
    kind->elemType = r->elemType;
    kind->topology = Marc_TopologyOf(r->rule);
    kind->formulation = r->formulation;
    return true;
}

void Marc_CreateElement(int32_t id, int32_t marcType, int32_t nodeCount, const int32_t* nodes)
{
    const MarcTypeRow* r = Marc_TypeRow(marcType);
    if (r == nullptr) return;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    int32_t n[ELEM_NODE_SLOTS] = {};
    for (int32_t k = 0; k < nodeCount && k < ELEM_NODE_SLOTS; k++) n[k] = nodes[k];
    Marc_ApplyRule(r->rule, n, &e);
    e.elemType = r->elemType;
    e.formulation = r->formulation;
    if (r->rule == MARC_BEAM) {
        NodeRecord a, b;
        e.orient[0] = e.orient[1] = e.orient[2] = 0.0;
        if (Db_Read(n[0], &a) && Db_Read(n[1], &b)) {
            if (std::fabs(b.x - a.x) + std::fabs(b.y - a.y) > 1e-8) e.orient[2] = 1.0;
            else e.orient[1] = 1.0;
        }
    }
    const int32_t property = Marc_PropertyFor(r->elemType);
    if (property == 0) return;
    e.property = property;
    Db_Write(id, &e);
}
