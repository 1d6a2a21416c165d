// Element store, node-list reference walks and node-list copies.
#include "entities/elements/elem_store.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

namespace {

// The words the store derives before a write: the order of the type, the material orientation
// (with orient) and the formulation word.
void DeriveWords(int32_t id, ElementRecord* record, bool orient, bool announce)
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
}

}  // namespace

bool Elem_Store(int32_t id, ElementRecord* record, bool orient, bool announce)
{
    DeriveWords(id, record, orient, announce);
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

namespace {

// Every ID above the one before it (what a sorted write takes).
bool IdsRise(int32_t count, const int32_t* ids)
{
    for (int32_t i = 1; i < count; ++i)
        if (ids[i] <= ids[i - 1]) return false;
    return true;
}

// Calls use(type, id, n) once for each distinct pair, n the times it appears, and empties the list.
template <typename Use> void ForEachCounted(std::vector<std::pair<int32_t, int32_t>>* refs, Use use)
{
    std::sort(refs->begin(), refs->end());
    for (size_t i = 0; i < refs->size();) {
        size_t j = i;
        while (j < refs->size() && (*refs)[j] == (*refs)[i]) ++j;
        use((*refs)[i].first, (*refs)[i].second, static_cast<int32_t>(j - i));
        i = j;
    }
    refs->clear();
}

}  // namespace

void Elem_RaiseNodeReferences(std::vector<int32_t>* nodeRefs)
{
    std::vector<int32_t>& refs = *nodeRefs;
    if (refs.empty()) return;
    const auto [low, high] = std::minmax_element(refs.begin(), refs.end());
    const int64_t lo = *low, span = static_cast<int64_t>(*high) - lo + 1;
    // IDs close together (a mesh's nodes) are counted in a table over their range, others sorted;
    // either way each node's counter is raised once, lowest ID first, so its pages are visited
    // in order.
    if (span <= 4 * static_cast<int64_t>(refs.size()) + 1024) {
        std::vector<int32_t> count(static_cast<size_t>(span), 0);
        for (int32_t id : refs) ++count[static_cast<size_t>(id - lo)];
        for (int64_t k = 0; k < span; ++k)
            if (count[static_cast<size_t>(k)] != 0)
                Db_AddToRefCount(DBT_NODE, SET_MAIN, static_cast<int32_t>(lo + k), DBT_ELEMENT,
                                 count[static_cast<size_t>(k)]);
    } else {
        std::sort(refs.begin(), refs.end());
        for (size_t i = 0; i < refs.size();) {
            size_t j = i;
            while (j < refs.size() && refs[j] == refs[i]) ++j;
            Db_AddToRefCount(DBT_NODE, SET_MAIN, refs[i], DBT_ELEMENT, static_cast<int32_t>(j - i));
            i = j;
        }
    }
    refs.clear();
}

bool Elem_StoreSorted(int32_t count, const int32_t* ids, ElementRecord* records, std::vector<int32_t>* nodeRefs)
{
    if (count <= 0) return true;
    // A replaced writer (a test's failing one) or IDs out of order: one element at a time.
    if (Entities_Hooks()->writeRecord || !IdsRise(count, ids)) {
        for (int32_t i = 0; i < count; ++i)
            if (!Elem_Store(ids[i], &records[i], false, false)) return false;
        return true;
    }
    for (int32_t i = 0; i < count; ++i) DeriveWords(ids[i], &records[i], false, false);
    const bool ok = Db_WriteSorted(DBT_ELEMENT, SET_MAIN, count, ids, records, static_cast<int32_t>(sizeof *records),
                                   DB_ALL_RECORD);
    // A failed write keeps the pages before the one that failed: the counters are those of the
    // elements written.
    int32_t written = count;
    if (!ok)
        for (written = 0; written < count && Db_RecordExists(DBT_ELEMENT, SET_MAIN, ids[written]);) ++written;
    std::vector<int32_t> own;
    std::vector<int32_t>& refs = nodeRefs ? *nodeRefs : own;
    std::vector<std::pair<int32_t, int32_t>> others, lists;
    for (int32_t i = 0; i < written; ++i) {
        const ElementRecord& r = records[i];
        if (ReferencesProperty(r.elemType) && r.property != 0) others.push_back({DBT_PROPERTY, r.property});
        if (r.orientNode != 0) refs.push_back(r.orientNode);
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
            if (r.node[k] != 0) refs.push_back(r.node[k]);
        if (r.masterSegment != 0) others.push_back({DBT_CONTACT_SEGMENT, r.masterSegment});
        if (r.slaveSegment != 0) others.push_back({DBT_CONTACT_SEGMENT, r.slaveSegment});
        if (r.nodeListA != 0) lists.push_back({DBT_ID_TABLE, r.nodeListA});
        if (r.nodeListB != 0) lists.push_back({DBT_ID_TABLE, r.nodeListB});
    }
    ForEachCounted(&others, [](int32_t type, int32_t id, int32_t n) { RaiseRefCount(type, id, n); });
    // A node list raises the counters of the nodes it holds, once for each element naming it.
    ForEachCounted(&lists, [](int32_t, int32_t list, int32_t n) { Elem_CheckReferences(list, n, false, 0); });
    if (!nodeRefs) Elem_RaiseNodeReferences(&own);
    return ok;
}
