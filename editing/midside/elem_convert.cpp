// Linear planar elements to parabolic ones: each edge gets its midside node once.
#include "editing/midside/elem_convert.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_store.h"

namespace {

// Rebuilds the three- and four-corner elements of a list as parabolic ones in a single walk. For
// each edge a map is searched for a node already made there; failing that, the two corners are
// read, a node halfway is stored and its id remembered. The element is then deleted and stored
// again under its own id. The map lasts for one call, so nodes are shared only between elements
// converted together.
bool ReadNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, n, sizeof *n);
}

}  // namespace

int32_t Elem_ConvertOrder(int32_t elementList, int32_t nodeList)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> midside;   // edge (low, high) -> node
    int32_t converted = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &e, sizeof e)) continue;
        const int corners = e.topology == TOPO_TRIA3 ? 3 : e.topology == TOPO_QUAD4 ? 4 : 0;
        // Other topologies, parabolic ones included, are passed over and not counted.
        if (corners == 0) continue;
        ElementRecord p = e;
        for (int k = 0; k < corners; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % corners];
            // Neighbours may run along a shared edge in opposite directions: 7 to 3 and 3 to 7
            // both give the key (3, 7).
            const std::pair<int32_t, int32_t> edge{std::min(a, b), std::max(a, b)};
            auto found = midside.find(edge);
            if (found == midside.end()) {
                NodeRecord na, nb;
                if (!ReadNode(a, &na) || !ReadNode(b, &nb)) return -1;
                // The copy takes the first corner's other fields; the counts are cleared because
                // nothing refers to the new node yet.
                NodeRecord m = na;
                m.refCount[0] = m.refCount[1] = m.refCount[2] = 0;
                m.x = (na.x + nb.x) / 2;
                m.y = (na.y + nb.y) / 2;
                m.z = (na.z + nb.z) / 2;
                const int32_t nid = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
                if (!Id_IsValid(nid) || !Ent_StoreNode(nid, &m, false)) return -1;
                if (nodeList != 0) IdList_Add(DBT_ID_BITS, nodeList, nid);
                found = midside.emplace(edge, nid).first;
            }
            // Midside slots start at 4 for both shapes, so a triangle fills 4 to 6 and keeps
            // node[3] as it was.
            p.node[4 + k] = found->second;
        }
        p.topology = corners == 3 ? TOPO_TRIA6 : TOPO_QUAD8;
        // Deleted and stored again, so every counter it holds is taken once.
        p.refCount[0] = e.refCount[0];
        p.refCount[1] = e.refCount[1];
        if (Del_DeleteSelected(DBT_ELEMENT, 0, 0, id, false, false) != 1) continue;
        if (!Elem_Store(id, &p, false, false)) return -1;
        converted++;
    }
    return converted;
}
