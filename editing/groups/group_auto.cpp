// Automatic add to group: after each command the entities it created become ID ranges of the
// target group (and members too while the group counts as evaluated). The command
// Grp_AutoGroupCmd chooses the target. Owns the target setting.
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"

namespace {

// Turns the change log of a command into rule ranges of one group. Grp_AutoAddNewEntities resolves
// the target held in s_auto, reads that group, walks the log for records that did not exist
// before, and finds a category for each. AddRange then appends the IDs to the first rule of the
// category and, for an evaluated group, to its member list. Sets created on the way are noted only
// in the group record in memory, so the final Grp_Write is what ties them to the group.
struct AutoState {
    int32_t target;  // -1 the active group, 0 none, else a group ID
};
AutoState s_auto;

// Relies on the order of the load kinds, since whole spans of codes are compared. A kind outside
// the spans gives GCAT_NONE, and the caller then skips the load.
int32_t CategoryOfLoadKind(int32_t kind)
{
    if ((kind >= LOAD_FORCE && kind <= LOAD_ROT_ACCELERATION) ||
        (kind >= LOAD_NODAL_HEAT_FLUX && kind <= LOAD_FLUID_LAST))
        return GCAT_NODAL_LOAD;
    if (kind == LOAD_DISTRIBUTED || kind == LOAD_PRESSURE ||
        (kind >= LOAD_ELEM_HEAT_FLUX && kind <= LOAD_ELEM_HEAT_GEN))
        return GCAT_ELEM_LOAD;
    return GCAT_NONE;
}

int32_t CategoryOfGeomLoadKind(int32_t kind)
{
    if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) return GCAT_POINT_LOAD;
    if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) return GCAT_CURVE_LOAD;
    if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) return GCAT_SURFACE_LOAD;
    return GCAT_NONE;
}

int32_t NextLog(int32_t n) { return Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_NEXT, 1, n, 1); }

// Names one ID range of the category in the group: a rule range, and a member while evaluated.
bool AddRange(GroupRecord* g, int32_t category, int32_t from, int32_t to, bool evaluated)
{
    const int32_t rule = Grp_CategoryFirstRule(category);
    if (g->ruleSet[rule] == 0) g->ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
    if (g->ruleSet[rule] == 0) return false;
    // A single ID is stored with an upper end of 0: IDs 7 to 7 become the range (7, 0), while 7 to
    // 9 become (7, 9).
    if (!Grp_AppendRange(g->ruleSet[rule], from, to == from ? 0 : to)) return false;
    // With evaluated set, the category must already have a member list; the caller makes it first.
    if (evaluated) {
        for (int32_t id = from; id <= to; ++id) IdList_Add(DBT_GROUP_LIST, g->listSet[category], id);
    }
    return true;
}

}  // namespace

// The zeroed state means target 0, so automatic adding is off after a reset.
void Grp_AutoReset() { s_auto = AutoState{}; }
int32_t Grp_AutoAddTarget() { return s_auto.target; }
void Grp_SetAutoAddTarget(int32_t target) { s_auto.target = target; }

int32_t Grp_AutoAddNewEntities(int32_t value)
{
    int32_t groupId = s_auto.target;
    // With no target, or no valid active group, the caller's value comes back unchanged; beyond
    // that the result is 1 for a stored group and 0 for a failure.
    if (groupId == 0) return value;
    // The active group is looked up at each call, so target -1 follows the user from group to
    // group.
    if (groupId == -1) {
        groupId = Grp_ActiveGroup();
        if (!Grp_IdValid(groupId)) return value;
    }
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return 0;
    // Any flag, pending or always, means the member lists are left to a later evaluation and only
    // the rules grow.
    const bool evaluated = g.evalFlags == 0;
    // Only the entries of the command itself: what this function writes is logged after them.
    const int32_t last = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_AT_OR_BEFORE, 1, ID_MAX, 1);
    DbChangeEntry e{};
    for (int32_t n = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1); Grp_IdValid(n) && n <= last;
         n = NextLog(n)) {
        // Changed records that were there before the command are passed over, as are entries that
        // cannot be read.
        if (!Db_Read(n, &e, 1) || e.existed != 0) continue;
        int32_t category = GCAT_NONE;
        int32_t named[CONSTRAINT_EQ_TERMS];
        int32_t namedCount = 0;
        // True while the log entry's own ID is the one to add. Loads, geometry constraints and
        // constraint equations clear it, because the group names the entities they act on.
        bool keyedByMember = true;
        switch (e.type) {
        case DBT_LOAD:
        case DBT_GEOM_LOAD: {
            LoadRecord load{};
            int32_t key = e.id;
            keyedByMember = false;
            // A record that cannot be read leaves the category at GCAT_NONE, so the entry is
            // dropped below.
            if (!Db_ReadAs(e.type, key, &load, e.set)) break;
            category = e.type == DBT_LOAD ? CategoryOfLoadKind(load.kind) : CategoryOfGeomLoadKind(load.kind);
            named[namedCount++] = load.entity;
            break;
        }
        case DBT_NODAL_TEMP: category = GCAT_NODAL_LOAD; break;
        case DBT_ELEM_TEMP: category = GCAT_ELEM_LOAD; break;
        case DBT_CONSTRAINT: category = GCAT_NODAL_CONSTRAINT; break;
        case DBT_GEOM_CONSTRAINT: {
            GeometryConstraintRecord c{};
            int32_t key = e.id;
            keyedByMember = false;
            if (!Db_ReadAs(e.type, key, &c, e.set)) break;
            if (c.entityType == DBT_POINT) category = GCAT_POINT_CONSTRAINT;
            else if (c.entityType == DBT_CURVE) category = GCAT_CURVE_CONSTRAINT;
            else if (c.entityType == DBT_SURFACE) category = GCAT_SURFACE_CONSTRAINT;
            named[namedCount++] = c.entity;
            break;
        }
        case DBT_CONSTRAINT_EQ: {
            ConstraintEquationRecord c{};
            int32_t key = e.id;
            keyedByMember = false;
            if (!Db_ReadAs(e.type, key, &c, e.set)) break;
            category = GCAT_CONSTRAINT_EQ;
            // An equation is named by the nodes of its terms; a zero node marks an unused term.
            for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t)
                if (c.node[t] != 0) named[namedCount++] = c.node[t];
            break;
        }
        default: category = Grp_TypeToCategory(e.type); break;
        }
        if (category == GCAT_NONE) continue;
        if (evaluated && g.listSet[category] == 0) {
            g.listSet[category] = Grp_NewSet(DBT_GROUP_LIST);
            if (g.listSet[category] != 0) IdList_Reserve(DBT_GROUP_LIST, g.listSet[category]);
        }
        const bool addMembers = evaluated && g.listSet[category] != 0;
        if (!keyedByMember) {
            for (int32_t i = 0; i < namedCount; ++i)
                if (Grp_IdValid(named[i]) && !AddRange(&g, category, named[i], named[i], addMembers)) return 0;
            continue;
        }
        // Only this ID is skipped when it is already a member; the next log entry can still start
        // a range of its own.
        if (g.listSet[category] != 0 && IdList_Contains(DBT_GROUP_LIST, g.listSet[category], e.id)) continue;
        // A run of new records of the same type and set with IDs going up by one is one range.
        int32_t to = e.id;
        // For new nodes 5, 6, 7 and 9 logged in that order, the run grows to 7 and stops at 9,
        // giving range 5 to 7; n rests on the entry of 7, so the outer loop goes on with 9.
        for (int32_t m = NextLog(n); Grp_IdValid(m) && m <= last; m = NextLog(m)) {
            DbChangeEntry f{};
            if (!Db_Read(m, &f, 1)) break;
            if (f.existed != 0) {
                // Entries for older records do not break a run; moving n past them saves the outer
                // loop from visiting them again.
                n = m;
                continue;
            }
            if (f.type != e.type || f.set != e.set || f.id != to + 1) break;
            to = f.id;
            n = m;
        }
        if (!AddRange(&g, category, e.id, to, addMembers)) return 0;
    }
    return Grp_Write(groupId, &g) ? 1 : 0;
}
