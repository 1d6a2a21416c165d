// Element store, node-list reference walks and node-list copies.
#include "entities/elements/elem_store.h"

#include <cstring>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_types.h"
#include "entities/entity_hooks.h"

namespace {

void RaiseRefCount(int32_t type, int32_t id, int32_t delta)
{
    if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, DBT_ELEMENT, delta);
}

bool ReferencesProperty(int32_t elemType)
{
    return elemType != ELEM_PLOT_ONLY && elemType != ELEM_RIGID && elemType != ELEM_PLOT_PLANAR;
}

int32_t FormulationWord(int32_t elemType)
{
    if (elemType < 0 || elemType >= ELEM_TYPE_COUNT) return 0;
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header());
    int32_t word = 0;
    std::memcpy(&word, h + ELEM_FORMULATION_HEADER_OFFSET + 4 * elemType, sizeof word);
    return word;
}

}  // namespace

int32_t Elem_DefaultFormulation(int32_t elemType) { return FormulationWord(elemType); }

static_assert(ELEM_FORMULATION_HEADER_OFFSET + 4 * ELEM_TYPE_COUNT <= MODEL_HEADER_SIZE);

bool Elem_Store(int32_t id, ElementRecord* record, bool orient, bool announce)
{
    // A planar or solid type always takes the order of its topology.
    switch (record->topology) {
    case TOPO_TRIA3:
    case TOPO_QUAD4:
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_BRICK8: Elem_SetParabolic(&record->elemType, false); break;
    case TOPO_TRIA6:
    case TOPO_QUAD8:
    case TOPO_TETRA10:
    case TOPO_WEDGE15:
    case TOPO_BRICK20: Elem_SetParabolic(&record->elemType, true); break;
    default: break;
    }
    if (orient) {
        switch (record->topology) {
        case TOPO_TRIA3:
        case TOPO_TRIA6:
        case TOPO_QUAD4:
        case TOPO_QUAD8:
            if (Entities_Hooks()->materialOrientation) Entities_Hooks()->materialOrientation(id, record, announce);
            break;
        default: break;
        }
    }
    record->formulation = FormulationWord(record->elemType);

    if (!Entities_WriteRecord(DBT_ELEMENT, id, record)) return false;

    if (ReferencesProperty(record->elemType)) RaiseRefCount(DBT_PROPERTY, record->property, 1);
    RaiseRefCount(DBT_NODE, record->orientNode, 1);
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) RaiseRefCount(DBT_NODE, record->node[k], 1);
    RaiseRefCount(DBT_CONTACT_SEGMENT, record->masterSegment, 1);
    RaiseRefCount(DBT_CONTACT_SEGMENT, record->slaveSegment, 1);
    if (record->nodeListA != 0) Elem_CheckReferences(record->nodeListA, 1, false, id);
    if (record->nodeListB != 0) Elem_CheckReferences(record->nodeListB, 1, false, id);

    if (announce) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Entities_TypeName(DBT_ELEMENT, name), static_cast<long>(id));
    }
    return true;
}

int32_t Elem_CheckReferences(int32_t listSet, int32_t delta, bool check, int32_t ownerId)
{
    if (Id_IsNone(listSet)) return 0;
    int32_t count = 0;
    for (int32_t e : Db_Ids(DBT_ID_TABLE, listSet)) {
        NodeListEntry entry;
        std::memset(&entry, 0, sizeof entry);
        int32_t at = e;
        if (!Db_Read(at, &entry, listSet)) continue;
        ++count;
        if (check && !Db_RecordExists(DBT_NODE, SET_MAIN, entry.node)) {
            char node[21], elem[21];
            Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, Entities_TypeName(DBT_NODE, node),
                      static_cast<long>(entry.node), Entities_TypeName(DBT_ELEMENT, elem), static_cast<long>(ownerId));
        }
        if (delta != 0) RaiseRefCount(DBT_NODE, entry.node, delta);
    }
    return count;
}

int32_t Elem_CopyNodeList(int32_t source, int32_t* target, bool newSet)
{
    if (newSet) *target = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, SET_MAIN);
    if (Id_IsNone(source) || Id_IsNone(*target)) return 0;
    int32_t count = 0;
    for (int32_t e : Db_Ids(DBT_ID_TABLE, source)) {
        NodeListEntry entry;
        int32_t at = e;
        if (!Db_Read(at, &entry, source)) continue;
        at = e;
        if (!Db_Write(at, &entry, *target)) break;
        ++count;
    }
    return count;
}
