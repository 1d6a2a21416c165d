// The keep and merge groups of a coincidence check: a group a list, its members as ID rules.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_internal.h"

namespace {

int32_t RuleOfType(int32_t type)
{
    switch (type) {
    case DBT_POINT: return GRULE_POINT_ID;
    case DBT_CURVE: return GRULE_CURVE_ID;
    case DBT_NODE: return GRULE_NODE_ID;
    case DBT_ELEMENT: return GRULE_ELEM_ID;
    default: return -1;
    }
}

void MakeGroup(int32_t type, const char* word, int32_t list)
{
    char title[64];
    std::snprintf(title, sizeof title, "Coincident %s - %s", Merge_TypeName(type).c_str(), word);
    Merge_WriteListGroup(type, title, list);
}

}  // namespace

bool Merge_WriteListGroup(int32_t type, const char* title, int32_t list)
{
    const int32_t rule = RuleOfType(type);
    if (list <= 0 || rule < 0) return false;
    GroupRecord g;
    Ent_InitRecord(DBT_GROUP, &g);
    std::memset(g.title, 0, sizeof g.title);
    std::memcpy(g.title, title, std::min(std::strlen(title), sizeof g.title - 1));
    g.listSet[Grp_TypeToCategory(type)] = list;
    const int32_t ruleSet = Db_NextSet(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, 1);
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (IdList_Count(DBT_GROUP_LIST, list, 0, false) < 1 || Id_IsNone(ruleSet) || Id_IsNone(id)) {
        Db_DeleteSet(DBT_GROUP_LIST, list);  // no group holds it
        return false;
    }
    g.ruleSet[rule] = ruleSet;
    IdList_ToRanges(DBT_GROUP_LIST, list, DBT_GROUP_RULE, ruleSet, IDRANGE_ADD);
    return Grp_Write(id, &g);
}

void Merge_MakeCoincidentGroups(int32_t type, bool keep, const char* keepWord, int32_t keepList, bool merge,
                                const char* mergeWord, int32_t mergeList)
{
    if (RuleOfType(type) < 0) return;
    if (keep) MakeGroup(type, keepWord, keepList);
    if (merge) MakeGroup(type, mergeWord, mergeList);
}
