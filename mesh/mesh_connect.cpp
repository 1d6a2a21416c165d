// Connections between nodes: the passes of closest link, unzip, coincident link and the pairs
// entered one by one, and the store of each connection.
#include "mesh/mesh_connect.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "entities/elements/elem_store.h"
#include "loads/constraints/bc_sets.h"
#include "platform/win/win.h"

namespace {

// An id of zero or less is turned away before the database is asked, so it looks the same to the
// passes as a node that cannot be read, and they skip both.
bool ReadConnectNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, n);
}

bool NeedsOrientation(int32_t type) { return type == 2 || type == 5 || type == 8 || type == 9 || type == 31; }

int32_t NextConnectFreeElement()
{
    // Step and start both fall back to 1 when the header holds zero or less, so the search cannot
    // stand still or begin below 1.
    const ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1;
    return Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                     h->nextFreeId[DBT_ELEMENT] > 0 ? h->nextFreeId[DBT_ELEMENT] : 1, step);
}

bool StoreElement(ElementRecord* e)
{
    const int32_t id = NextConnectFreeElement();
    if (!Id_IsValid(id) || !Elem_Store(id, e, false, false)) return false;
    // The next free id moves on only after the store has succeeded. An element stored as 100 with
    // an increment of 10 leaves 110 for the next one.
    ModelHeader* h = Db_Header();
    h->nextFreeId[DBT_ELEMENT] = id + (h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1);
    return true;
}

// The element type a line connection gets in the options' mode.
int32_t LineType(const ConnectionOptions& o)
{
    if (o.mode == CONN_UNZIP || o.mode == CONN_COINCIDENT) return o.type == CONN_GAP ? ELEM_GAP : ELEM_DOF_SPRING;
    return Db_Header()->defaultSubKind[DBT_ELEMENT];
}

}  // namespace

// The passes hand over one pair at a time here. A call adds at most 1 to *made, however many
// records it stores: TX, TY and TZ switched on give three equations but one connection.
bool Conn_Make(const ConnectionOptions& o, int32_t a, int32_t b, int32_t* made)
{
    bool ok = true;
    switch (o.type) {
    case CONN_EQUATIONS: {
        const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
        for (int32_t d = 0; d < 6 && ok; d++) {
            if (!o.dof[d]) continue;
            ConstraintEquationRecord eq{};
            Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
            // Cleared to the last slot, so that the two terms set below are the only ones in the
            // equation.
            std::memset(eq.coefficient, 0, sizeof eq.coefficient);
            std::memset(eq.node, 0, sizeof eq.node);
            std::memset(eq.dof, 0, sizeof eq.dof);
            eq.coefficient[0] = 1.0;
            eq.node[0] = a;
            eq.dof[0] = static_cast<uint8_t>(d + 1);
            eq.coefficient[1] = -1.0;
            eq.node[1] = b;
            eq.dof[1] = static_cast<uint8_t>(d + 1);
            // Looked up again for each freedom, because the equation just stored took the id after
            // the last: with 7 as the highest the next are 8 and 9, and an empty set starts at 1.
            const int32_t last = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
            ok = Bc_StoreEquation(Id_IsValid(last) && last >= 1 ? last + 1 : 1, &eq, false);
        }
        break;
    }
    case CONN_RIGID: {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        e.property = 0;
        e.node[0] = a;
        std::memcpy(e.releaseA, o.dof, 6);
        // Node b goes into a node list of its own, in the set after the highest one in use, and
        // the element refers to that set through nodeListA.
        const int32_t lastSet = Db_NextSet(0, DBT_ID_TABLE, DB_SEEK_AT_OR_BEFORE, ID_MAX);
        const int32_t set = Id_IsValid(lastSet) && lastSet >= 1 ? lastSet + 1 : 1;
        IdTableRecord row{};
        row.node = b;
        int32_t key = 1;
        e.nodeListA = set;
        // The list is written before the element that refers to it. If either store fails the set
        // is deleted, or it would stay behind with no element owning it.
        ok = Db_Write(key, &row, set) && StoreElement(&e);
        if (!ok) Db_DeleteSet(DBT_ID_TABLE, set);
        break;
    }
    case CONN_SPRING:
    case CONN_GAP: {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.property = Db_Header()->activeId[DBT_PROPERTY];
        e.elemType = LineType(o);
        e.topology = TOPO_LINE2;
        e.node[0] = a;
        e.node[1] = b;
        if (NeedsOrientation(Db_Header()->defaultSubKind[DBT_ELEMENT]))
            for (int32_t k = 0; k < 3; k++) e.orient[k] = o.orient[k];
        ok = StoreElement(&e);
        break;
    }
    default: return true;  // no connection asked for
    }
    if (ok && made != nullptr) ++*made;
    return ok;
}

bool Conn_ClosestLink(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    for (int32_t n = IdList_Next(DBT_ID_BITS, o.list1, -1); Id_IsValid(n); n = IdList_Next(DBT_ID_BITS, o.list1, n)) {
        NodeRecord a;
        if (!ReadConnectNode(n, &a)) continue;
        int32_t closest = 0;
        double best = 9.99e30;
        for (int32_t c = IdList_Next(DBT_ID_BITS, o.list2, -1); Id_IsValid(c);
             c = IdList_Next(DBT_ID_BITS, o.list2, c)) {
            NodeRecord b;
            if (!ReadConnectNode(c, &b)) continue;
            const double d =
                std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
            // Strictly less, so of nodes at equal distance the first in list order wins. One node
            // of list2 can be the closest to several of list1 and then gets several connections.
            if (d < best) {
                best = d;
                closest = c;
            }
        }
        // No node of list2 could be read, so n stays unconnected and the pass goes on.
        if (closest == 0) continue;
        if (!Conn_Make(o, o.reversed ? closest : n, o.reversed ? n : closest, made)) return false;
    }
    return true;
}

bool Conn_CoincidentLink(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    // The list is checked against itself. The pairs are then read from MERGE_PAIR_SET, where a
    // row's key is one node and its entity the other; list2 and reversed play no part.
    if (!Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, o.list1, o.list1, o.tolerance, false, false, false, false, true,
                               false))
        return false;
    bool ok = true;
    for (int32_t id = Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, MERGE_PAIR_SET, 1, 1); Id_IsValid(id) && ok;
         id = Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, MERGE_PAIR_SET, id + 1, 1)) {
        IdSortRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r, MERGE_PAIR_SET)) continue;
        ok = Conn_Make(o, id, r.entity, made);
    }
    Db_DeleteSet(DBT_ID_SORT, MERGE_PAIR_SET);
    return ok;
}

bool Conn_Unzip(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    // An unused set serves as the map from old node (key) to copy (entity). If node 5 is copied to
    // 101, elements outside list1 change from 5 to 101, those in list1 keep 5, and the connection
    // then runs from 5 to 101.
    const int32_t map = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(map)) return false;
    ModelHeader* h = Db_Header();
    bool ok = true;
    for (int32_t n = IdList_Next(DBT_ID_BITS, o.list2, -1); Id_IsValid(n) && ok;
         n = IdList_Next(DBT_ID_BITS, o.list2, n)) {
        NodeRecord old;
        if (!ReadConnectNode(n, &old)) continue;
        NodeRecord copy;
        Ent_InitNewRecord(DBT_NODE, &copy);
        copy.outCsys = old.outCsys;
        copy.defCsys = old.defCsys;
        copy.nodeKind = old.nodeKind;
        copy.x = old.x;
        copy.y = old.y;
        copy.z = old.z;
        std::memcpy(copy.permConstraint, old.permConstraint, sizeof copy.permConstraint);
        copy.layer = old.layer;
        copy.color = old.color;
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1, 1);
        IdOrderEntryRecord r{};
        r.entity = id;
        int32_t key = n;
        ok = Id_IsValid(id) && Ent_StoreNode(id, &copy, false) && Db_Write(key, &r, map);
        if (ok) h->nextFreeId[DBT_NODE] = id + 1;
    }
    // False for an empty slot and for a node that was not copied, which tells the loops below to
    // leave that reference alone.
    auto mapped = [&](int32_t node, int32_t* to) {
        IdOrderEntryRecord r;
        int32_t key = node;
        if (node <= 0 || !Db_Read(key, &r, map)) return false;
        *to = r.entity;
        return true;
    };
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id) && ok;
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        if (IdList_Contains(DBT_ID_BITS, o.list1, id)) continue;
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        bool changed = false;
        for (int32_t k = 0; k < 20; k++) {
            int32_t to = 0;
            if (!mapped(e.node[k], &to)) continue;
            // The count of elements using a node moves with the reference, slot by slot, so that
            // the old node and its copy both keep a true count.
            Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e.node[k], e.node[k], 1, DBT_ELEMENT, -1);
            Db_AdjustRefCounts(DBT_NODE, SET_MAIN, to, to, 1, DBT_ELEMENT, 1);
            e.node[k] = to;
            changed = true;
        }
        if (changed) ok = Db_Write(key, &e);
        // Some elements hold nodes in lists outside the record, as the rigid ones made above do,
        // so these rows need the same change.
        for (int32_t list : {e.nodeListA, e.nodeListB}) {
            if (list <= 0) continue;
            for (int32_t row = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, 1, 1); Id_IsValid(row) && ok;
                 row = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, row + 1, 1)) {
                IdTableRecord t;
                int32_t rk = row;
                int32_t to = 0;
                if (!Db_Read(rk, &t, list) || !mapped(t.node, &to)) continue;
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, t.node, t.node, 1, DBT_ELEMENT, -1);
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, to, to, 1, DBT_ELEMENT, 1);
                t.node = to;
                ok = Db_Write(rk, &t, list);
            }
        }
    }
    // Connections come after the rewiring. Made earlier, a new element from 5 to 101 would be met
    // by the loop above, outside list1, and have its 5 changed to 101 as well.
    if (o.type != CONN_NONE)
        for (int32_t n = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, map, 1, 1); Id_IsValid(n) && ok;
             n = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, map, n + 1, 1)) {
            int32_t to = 0;
            if (mapped(n, &to)) ok = Conn_Make(o, n, to, made);
        }
    // The map is only needed during this pass and goes even when a step has failed.
    Db_DeleteSet(DBT_ID_ORDER, map);
    return ok;
}

bool Conn_LinkPair(const ConnectionOptions& o, int32_t* made)
{
    // Here list1 and list2 are node ids, not lists. A gap is passed over as a success, and *made
    // is added to without being reset, so the caller sets its start value.
    if (o.type == CONN_GAP) return true;
    return Conn_Make(o, o.list1, o.list2, made);
}
