// Constraint counting, the equation store, the active-set guard and the copy command.
#include "loads/constraints/bc_sets.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "entities/entity_hooks.h"
#include "loads/loads_hooks.h"
#include "loads/loads_messages.h"
#include "loads/loadsets/load_set_walk.h"

namespace {

// Keeps the reference counters in step with the members of constraint sets, and builds the
// equation store and the set copy on that. Writing a member and counting it are separate steps:
// the record is written first, and Bc_CountMember runs after a successful write. Commands that
// need a set call Bc_EnsureActiveSet before they read the active ID. Here an ID of 0 means an
// empty slot and is skipped, which lets callers pass unused equation terms without a check.
void Count(int32_t type, int32_t id, int32_t refKind, int32_t delta)
{
    if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, refKind, delta);
}

// Copies every member of one type from set to set under the same IDs, counting each copy.
template <typename T> bool CopyMembers(int32_t type, int32_t from, int32_t to)
{
    T rec;
    for (int32_t id = LoadSet_First(type, from); id != 0; id = LoadSet_Next(type, from, id)) {
        if (!LoadSet_Read(type, from, id, &rec) || !Loads_WriteRecord(type, to, id, &rec)) return false;
        Bc_CountMember(type, id, &rec, 1);
    }
    return true;
}

}  // namespace

void Bc_CountMember(int32_t type, int32_t id, const void* record, int32_t delta)
{
    switch (type) {
    case DBT_CONSTRAINT: Count(DBT_NODE, id, DBT_CONSTRAINT, delta); break;
    case DBT_GEOM_CONSTRAINT: {
        const auto* g = static_cast<const GeometryConstraintRecord*>(record);
        // The range test relies on the point, curve and surface types lying next to each other; a
        // record with another entity type changes no counter.
        if (g->entityType >= DBT_POINT && g->entityType <= DBT_SURFACE)
            Count(g->entityType, g->entity, DBT_GEOM_CONSTRAINT, delta);
        break;
    }
    case DBT_CONSTRAINT_EQ: {
        const auto* e = static_cast<const ConstraintEquationRecord*>(record);
        // Counting goes by term, not by distinct node: a node named in two terms gets delta twice.
        // Removal with -1 walks the same terms and so takes off the same amount.
        for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t) Count(DBT_NODE, e->node[t], DBT_CONSTRAINT_EQ, delta);
        break;
    }
    default: break;
    }
}

bool Bc_StoreEquation(int32_t id, const ConstraintEquationRecord* record, bool announce)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    // Without an active set or a usable ID nothing is written and nothing is counted.
    if (set == 0 || Id_IsNone(id)) return false;
    if (!Loads_WriteRecord(DBT_CONSTRAINT_EQ, set, id, record)) return false;
    Bc_CountMember(DBT_CONSTRAINT_EQ, id, record, 1);
    if (announce) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Entities_TypeName(DBT_CONSTRAINT_EQ, name), static_cast<long>(id));
    }
    return true;
}

bool Bc_EnsureActiveSet(uint32_t parent)
{
    if (Db_Header()->activeId[DBT_CONSTRAINT_SET] != 0) return true;
    return Loads_CreateActivateSet(parent, DBT_CONSTRAINT_SET);
}

bool Bc_CopySetCmd(uint32_t parent)
{
    if (!Bc_EnsureActiveSet(parent)) return false;
    const int32_t active = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    if (active == 0) return true;
    char name[21];
    Entities_TypeName(DBT_CONSTRAINT_SET, name);
    int32_t id = 0;
    for (;;) {
        // The proposal is looked up again on each turn, so after a rejected ID the prompt starts
        // from a fresh one. The loop ends with an ID that no set has, or with a cancel.
        id = Db_NextId(1, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        if (!Loads_EnterId(parent, DBT_CONSTRAINT_SET, MSG_ENTER_DUPLICATE_ID, &id)) return false;
        if (Id_IsNone(id)) continue;
        if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, id)) break;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ALREADY_EXISTS_AGAIN, name, static_cast<long>(id));
    }
    ConstraintSetRecord rec;
    if (LoadSet_Read(DBT_CONSTRAINT_SET, SET_MAIN, active, &rec) &&
        !Loads_WriteRecord(DBT_CONSTRAINT_SET, SET_MAIN, id, &rec))
        return false;
    if (!CopyMembers<NodalConstraintRecord>(DBT_CONSTRAINT, active, id) ||
        !CopyMembers<GeometryConstraintRecord>(DBT_GEOM_CONSTRAINT, active, id) ||
        !CopyMembers<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, active, id))
        return false;
    // Activation waits until all three member types are copied. Answering no leaves the old set
    // active, and the copy still counts as done.
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_OK_TO_ACTIVATE, name, static_cast<long>(id)) == ENT_ASK_YES)
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = id;
    return true;
}
