// Modify/Associativity: dialog 358 and the attaching and detaching of nodes and elements.
#include "editing/modify/mod_assoc.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/group_codes.h"
#include "editing/select_method.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_ATTACHED = 11035, MSG_ATTACHED_OTHERS = 11036, MSG_DETACHED = 11037;

// Copies the bit list into a vector first, so the loops that use it can write records and links
// without stepping through the list at the same time. An empty list gives an empty vector.
std::vector<int32_t> Listed(int32_t listSet)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        ids.push_back(id);
    return ids;
}

// Every node of a rigid or slide-line element's node list.
void LinkNodeList(int32_t set, int32_t geometryType, int32_t geometryId)
{
    // A set number of zero or below means the element has no such list, which lets the caller pass
    // both of its list fields unchecked.
    if (set <= 0) return;
    for (int32_t r : Db_Ids(DBT_ID_TABLE, set)) {
        IdTableRecord row{};
        int32_t key = r;
        if (Db_Read(key, &row, set) && row.node > 0) IdList_AddGeomLink(geometryType, geometryId, row.node);
    }
}

// Uses an order set as scratch space: the mapping fills it from the listed nodes, and a node found
// there is skipped as already placed. The counter goes up before that test, so skipped nodes make
// the attached number fall short of the counted one.
int32_t AttachNodes(const AssocOptions& o, int32_t listSet, int32_t* counted)
{
    const int32_t orderSet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(orderSet)) return 0;
    int32_t attached = 0;
    if (IdList_MapNodesToGeometry(DBT_ID_BITS, listSet, orderSet, true, false, true, true, true, true)) {
        for (int32_t node : Listed(listSet)) {
            ++*counted;
            if (Db_RecordExists(DBT_ID_ORDER, orderSet, node)) continue;  // already on some geometry
            if (IdList_AddGeomLink(o.geometryType, o.geometryId, node)) ++attached;
        }
    }
    // The scratch set is removed even when the mapping fails, so no leftover entries stay behind.
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    return attached;
}

int32_t AttachElements(const AssocOptions& o, int32_t listSet, bool attachNodes, int32_t* counted)
{
    int32_t attached = 0;
    for (int32_t id : Listed(listSet)) {
        ElementRecord e{};
        if (!Db_Read(id, &e)) continue;
        ++*counted;
        // An element already attached, or of a type this geometry does not take, is counted but
        // left as it is. Moving one to other geometry therefore takes a detach first.
        if (e.attachTo != 0 || !Mod_AssocAccepts(o.geometryType, e.elemType & 0xFF)) continue;
        e.attachTo = o.geometryId;
        // The element is written before its nodes are linked, so a failed write adds no node links
        // for it.
        if (!Db_Write(id, &e)) continue;
        if (attachNodes) {
            for (int32_t node : e.node)
                if (node != 0) IdList_AddGeomLink(o.geometryType, o.geometryId, node);
            // These topologies also keep nodes in separate list sets, which the loop over the
            // fixed node slots does not reach.
            if (e.topology == TOPO_RIGID || e.topology == TOPO_MASTER_SLAVE) {
                LinkNodeList(e.nodeListA, o.geometryType, o.geometryId);
                LinkNodeList(e.nodeListB, o.geometryType, o.geometryId);
            }
        }
        ++attached;
    }
    return attached;
}

int32_t DetachNodes(const AssocOptions& o, int32_t listSet)
{
    // With no particular geometry asked for, links are purged for the whole list at once. The
    // result is then a count of the list, not of links removed.
    if (o.geometryType == 0) {
        IdList_PurgeGeomLinks(DBT_ID_BITS, listSet, 0);
        return IdList_Count(DBT_ID_BITS, listSet, DBT_NODE, false);
    }
    int32_t detached = 0;
    for (int32_t node : Listed(listSet)) {
        int32_t foundType = 0, foundId = 0;
        if (IdList_FindGeomLink(o.geometryType, o.geometryId, node, o.allNodes, &foundType, &foundId) == 0) continue;
        // A search that succeeds without naming a geometry type falls back to the geometry that
        // was asked for.
        if (foundType == 0) foundType = o.geometryType, foundId = o.geometryId;
        if (IdList_RemoveGeomLink(foundType, foundId, node)) ++detached;
    }
    return detached;
}

int32_t DetachElements(const AssocOptions& o, int32_t listSet)
{
    int32_t detached = 0;
    for (int32_t id : Listed(listSet)) {
        ElementRecord e{};
        if (!Db_Read(id, &e) || e.attachTo == 0) continue;
        // attachTo holds only an id, and a curve and a surface may share one, so the element type
        // decides which is meant. With surface 7 requested, an element of type 5 with attachTo 7
        // is skipped, because type 5 goes on curves.
        if (o.geometryType != 0 && (e.attachTo != o.geometryId || !Mod_AssocAccepts(o.geometryType, e.elemType & 0xFF)))
            continue;
        e.attachTo = 0;
        if (Db_Write(id, &e)) ++detached;
    }
    return detached;
}

}  // namespace

// The ranges do not overlap, so an element type fits at most one kind of geometry. DetachElements
// relies on this to tell what an attachTo id refers to.
bool Mod_AssocAccepts(int32_t geometryType, int32_t elemType)
{
    switch (geometryType) {
    case DBT_POINT: return elemType == 27 || elemType == 28;
    case DBT_CURVE: return (elemType >= 1 && elemType <= 10) || elemType == 30 || elemType == 31;
    case DBT_SURFACE: return (elemType >= 11 && elemType <= 24) || elemType == 32;
    case DBT_SOLID_VOLUME: return elemType == 25 || elemType == 26;
    default: return false;
    }
}

int32_t Mod_ApplyAssociativity(const AssocOptions& o, int32_t listSet, bool attachNodes)
{
    const char* name = Shell_EntityTypeName(o.entityType);
    if (o.attach) {
        // Type 0, meaning any geometry, makes sense only for detaching; attaching with it ends
        // here without a message.
        if (o.geometryType == 0) return 0;
        int32_t counted = 0;
        const int32_t attached = o.entityType == DBT_NODE ? AttachNodes(o, listSet, &counted)
                                                          : AttachElements(o, listSet, attachNodes, &counted);
        // A shortfall selects the other message: with 5 elements counted and 2 already attached, 3
        // is printed with MSG_ATTACHED_OTHERS.
        Msg_Print(MSGF_HILITE, attached == counted ? MSG_ATTACHED : MSG_ATTACHED_OTHERS, static_cast<long>(attached),
                  name);
        return attached;
    }
    const int32_t detached = o.entityType == DBT_NODE ? DetachNodes(o, listSet) : DetachElements(o, listSet);
    Msg_Print(MSGF_HILITE, MSG_DETACHED, static_cast<long>(detached), name);
    return detached;
}
