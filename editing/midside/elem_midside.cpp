// Midside nodes back on their straight edges.
#include "editing/midside/elem_midside.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_faces.h"

namespace {

// Moves the midside nodes of the listed elements to the middle of their edges. The edge table of a
// topology gives the slots of the two corners and of the midside node; all three nodes are read
// and only the midside one is written. The first node that fails to read or write ends the walk,
// and nodes moved before it keep their new places.
bool Node(int32_t op, int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return Db_AccessRecord(op, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, n, sizeof *n);
}

}  // namespace

bool Elem_UpdateMidsideNodes(int32_t elementList, int32_t fixedList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &e, sizeof e)) continue;
        int32_t count = 0;
        const ElemEdgeEntry* edges = Elem_EdgeTable(e.topology, &count);
        for (int32_t k = 0; edges && k < count; k++) {
            // A negative slot marks an edge without a midside node.
            if (edges[k].mid < 0) continue;
            const int32_t m = e.node[edges[k].mid];
            if (m == 0 || (fixedList != 0 && IdList_Contains(DBT_ID_BITS, fixedList, m))) continue;
            NodeRecord a, b, mid;
            if (!Node(DB_OP_READ, e.node[edges[k].a], &a) || !Node(DB_OP_READ, e.node[edges[k].b], &b) ||
                !Node(DB_OP_READ, m, &mid))
                return false;
            // Corners at x = 2 and x = 6 give 4; the other fields go back as read.
            mid.x = (a.x + b.x) / 2;
            mid.y = (a.y + b.y) / 2;
            mid.z = (a.z + b.z) / 2;
            if (!Node(DB_OP_WRITE, m, &mid)) return false;
        }
    }
    return true;
}
