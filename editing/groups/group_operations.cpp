// Group operations (copy, not, condense, and, or, exclusive or): the new group each builds, the list
// operations behind them and the settings of their dialog; and adding contact segments with what they use.
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/contact_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"

namespace {

// Builds the record that a group operation results in and keeps the one settings object that the
// operations dialog shares. A copy duplicates the rule and list sets of the active group. The
// other operations work category by category on the evaluated member lists, collect their result
// in a scratch bit list and hand it to Grp_StoreListUnderFirstRule, which writes it as ranges of
// the category's first rule. Grp_AddByEntityCmd ends in that same step, but adds to the rules of
// the active group.
GroupOperationSettings s_op;

}  // namespace

GroupOperationSettings* Grp_OperationSettings() { return &s_op; }
void Grp_OperationReset() { s_op = GroupOperationSettings{}; }

// Other matters only to and, or and exclusive or. After a false return out is only partly built,
// and for a copy it can still hold set numbers of the active group.
bool Grp_BuildOperationResult(int32_t state, const GroupRecord& active, const GroupRecord& other, GroupRecord* out)
{
    if (state == OP_COPY) {
        *out = active;
        // The assignment above copied only set numbers. Each set in use needs its own duplicate,
        // or both groups would share one set and a change to either would show in both. If entry 3
        // holds set 12 and set 40 is new, 12 is copied to 40 and the entry becomes 40.
        for (int32_t& set : out->ruleSet) {
            if (set == 0) continue;
            const int32_t copy = Grp_NewSet(DBT_GROUP_RULE);
            if (copy == 0 || !Db_CopySet(DBT_GROUP_RULE, set, DBT_GROUP_RULE, copy)) return false;
            set = copy;
        }
        for (int32_t& set : out->listSet) {
            if (set == 0) continue;
            const int32_t copy = Grp_NewSet(DBT_GROUP_LIST);
            if (copy == 0 || !Db_CopySet(DBT_GROUP_LIST, set, DBT_GROUP_LIST, copy)) return false;
            set = copy;
        }
        return true;
    }
    // Only rule sets are filled from here on; the list sets of the result stay 0.
    std::memset(out, 0, sizeof *out);
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        const int32_t a = active.listSet[c], b = other.listSet[c];
        if (state == OP_CONDENSE) {
            if (a != 0 && !Grp_StoreListUnderFirstRule(out, c, DBT_GROUP_LIST, a)) return false;
            continue;
        }
        // Not needs a list in the active group, and needs both lists, or and exclusive or need at
        // least one. With a = 0 and b = 7 the first two skip the category. A category without a
        // list therefore stays empty under not, instead of gaining every entity of its type.
        if ((state == OP_NOT || state == OP_AND) ? (a == 0 || (state == OP_AND && b == 0)) : (a == 0 && b == 0))
            continue;
        // Declared inside the loop so that the bit list is deleted after each category and on the
        // early returns.
        GrpScratchSets scratch;
        const int32_t bits = scratch.Take(DBT_ID_BITS);
        if (bits == 0) return false;
        bool ok = true;
        if (state == OP_NOT) ok = Grp_NotList(Grp_CategoryToType(c), DBT_GROUP_LIST, a, DBT_ID_BITS, bits);
        else if (state == OP_AND) ok = Grp_AndLists(DBT_GROUP_LIST, a, DBT_GROUP_LIST, b, DBT_ID_BITS, bits);
        else ok = Grp_CombineLists(DBT_GROUP_LIST, a, DBT_GROUP_LIST, b, DBT_ID_BITS, bits, state == OP_OR);
        if (!ok || !Grp_StoreListUnderFirstRule(out, c, DBT_ID_BITS, bits)) return false;
    }
    return true;
}

// A start below ID_MIN is raised to it; 0 means that the search found no valid ID.
int32_t Grp_NextFreeGroupId(int32_t from)
{
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, 1, from < ID_MIN ? ID_MIN : from, 1);
    return Grp_IdValid(id) ? id : 0;
}

bool Grp_StoreListUnderFirstRule(GroupRecord* g, int32_t category, int32_t bitsType, int32_t bitsSet)
{
    const int32_t rule = Grp_CategoryFirstRule(category);
    const bool fresh = g->ruleSet[rule] == 0;
    if (fresh) g->ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
    if (g->ruleSet[rule] == 0) return false;
    // A false result counts as a failure only when the list holds a valid ID; an empty list is
    // accepted.
    if (!IdList_ToRanges(bitsType, bitsSet, DBT_GROUP_RULE, g->ruleSet[rule], IDRANGE_ADD) &&
        Grp_IdValid(IdList_Next(bitsType, bitsSet, -1)))
        return false;
    // A set created here that received no ranges is dropped from the record. A rule set that
    // existed before keeps its number.
    if (fresh && Grp_SetIsEmpty(DBT_GROUP_RULE, g->ruleSet[rule])) g->ruleSet[rule] = 0;
    return true;
}

bool Grp_AndLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet)
{
    for (int32_t id = IdList_Next(typeA, setA, -1); Grp_IdValid(id); id = IdList_Next(typeA, setA, id))
        if (IdList_Contains(typeB, setB, id) && !IdList_Add(outType, outSet, id)) return false;
    return true;
}

// Merges two ascending lists in one pass; set 0 stands for an empty list. From {1, 3} and {3, 4} a
// union writes 1, 3, 4 and an exclusive or writes 1, 4.
bool Grp_CombineLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet,
                      bool unionFlag)
{
    int32_t a = setA != 0 ? IdList_Next(typeA, setA, -1) : ID_NONE_UP;
    int32_t b = setB != 0 ? IdList_Next(typeB, setB, -1) : ID_NONE_UP;
    while (Grp_IdValid(a) || Grp_IdValid(b)) {
        int32_t id;
        bool both = false;
        if (Grp_IdValid(a) && (!Grp_IdValid(b) || a < b)) {
            id = a;
            a = IdList_Next(typeA, setA, a);
        } else if (Grp_IdValid(b) && (!Grp_IdValid(a) || b < a)) {
            id = b;
            b = IdList_Next(typeB, setB, b);
        } else {
            // Both lists must advance on an equal ID. If only one did, the next pass would take
            // the other's copy for an ID found in a single list.
            id = a;
            both = true;
            a = IdList_Next(typeA, setA, a);
            b = IdList_Next(typeB, setB, b);
        }
        if ((unionFlag || !both) && !IdList_Add(outType, outSet, id)) return false;
    }
    return true;
}

// The complement is taken over the existing entities of the type, so IDs without an entity never
// enter the output.
bool Grp_NotList(int32_t entityType, int32_t listType, int32_t listSet, int32_t outType, int32_t outSet)
{
    for (int32_t id = Grp_FirstEntity(entityType); Grp_IdValid(id); id = Grp_NextEntity(entityType, id))
        if (!IdList_Contains(listType, listSet, id) && !IdList_Add(outType, outSet, id)) return false;
    return true;
}

bool Grp_AddByEntityCmd()
{
    // Lists used below: 1 the selected segments, 2 nodes, 3 elements, 4 surfaces, 5 curves, 6 the
    // segments that could be read.
    for (int32_t set = 1; set <= 6; ++set) Db_DeleteSet(DBT_ID_BITS, set);
    GroupSelectRequest req{
        17, GRULE_NONE, GCAT_CONTACT, DBT_CONTACT_SEGMENT, 22448, DBT_ID_RANGES, 1, DBT_ID_BITS, 1, true, true, 1};
    if (Grp_Select(&req) <= 0) return true;
    for (int32_t seg = IdList_Next(DBT_ID_BITS, 1, -1); Grp_IdValid(seg); seg = IdList_Next(DBT_ID_BITS, 1, seg)) {
        ContactSegmentRecord rec{};
        int32_t key = seg;
        if (!Db_Read(key, &rec, 1)) continue;
        IdList_Add(DBT_ID_BITS, 6, seg);
        if (rec.refNode != 0) IdList_Add(DBT_ID_BITS, 2, rec.refNode);
        // The entries of a segment are stored in the set numbered by the segment's ID.
        for (int32_t e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, seg, ID_MIN, 1); Grp_IdValid(e);
             e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_NEXT, seg, e, 1)) {
            ContactSegmentEntry entry{};
            int32_t ek = e;
            if (!Db_Read(ek, &entry, seg)) continue;
            int32_t list = 0;
            switch (entry.entityType) {
            case DBT_CURVE: list = 5; break;
            case DBT_SURFACE: list = 4; break;
            case DBT_NODE: list = 2; break;
            case DBT_ELEMENT: list = 3; break;
            default: break;
            }
            if (list != 0) IdList_Add(DBT_ID_BITS, list, entry.entity);
        }
    }
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    // The two arrays run in parallel and must match the list numbers of the switch above: surfaces
    // were put in list 4, and the third entries pair 4 with GCAT_SURFACE.
    const int32_t lists[] = {2, 3, 4, 5, 6};
    const int32_t categories[] = {GCAT_NODE, GCAT_ELEMENT, GCAT_SURFACE, GCAT_CURVE, GCAT_CONTACT};
    for (int32_t i = 0; i < 5; ++i) {
        if (!Grp_IdValid(IdList_Next(DBT_ID_BITS, lists[i], -1))) continue;
        if (!Grp_StoreListUnderFirstRule(&g, categories[i], DBT_ID_BITS, lists[i])) return false;
    }
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}
