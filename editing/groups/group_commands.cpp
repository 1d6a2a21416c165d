// Group commands on rules, evaluation and renumbering, and the hook table through which they select.
#include "editing/groups/group_commands.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/unattended_answer.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_generate_internal.h"
#include "editing/groups/group_internal.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"

namespace {

// Carries out the commands that change the active group's rules, evaluation flags and renumbering
// option. Most read the group record, ask the user, change the copy and write it back, marking it
// pending when its rules changed. Entities are picked through the hook table kept here, so
// Grp_SetUiHooks must have supplied a selection function before Grp_Select can return one. The
// small set helpers serve the other group commands as well.
struct CommandState {
    GroupUiHooks hooks;
};
CommandState s_commands;

enum : int32_t {
    ASK_DELETE_RULES = 15020,
    ASK_SELECT_MODEL = 15075,
    ASK_EVALUATE = 15019,
    ASK_EVALUATE_ALWAYS = 15057,
    ASK_RENUMBER = 15144,
};

int32_t SelectionMode(int32_t rule)
{
    // The rules that give 1 are the ones Grp_AddByRuleCmd sends with category 0, and those with a
    // mode above 17 are the ones IsTypeRuleCode knows. The three lists of codes have to be kept in
    // step.
    switch (rule) {
    case 1:
    case 4:
    case 18:
    case 19: return 1;
    case 2: return 273;
    case 24: return 529;
    case 33: return 785;
    case 29: return 1041;
    case 89: return 1297;
    default: return 17;
    }
}

bool IsTypeRuleCode(int32_t rule) { return rule == 2 || rule == 24 || rule == 29 || rule == 33 || rule == 89; }

std::vector<IdRangeRecord> RuleEntries(int32_t type, int32_t set)
{
    std::vector<IdRangeRecord> out;
    // A rule without a set has no entries, so callers can pass the field of the group record as it
    // is.
    if (!Grp_IdValid(set)) return out;
    for (int32_t id : Db_Ids(type, set)) {
        IdRangeRecord r{};
        if (Db_ReadAs(type, id, &r, set)) out.push_back(r);
    }
    return out;
}

std::vector<int32_t> SetMembers(int32_t type, int32_t set)
{
    std::vector<int32_t> out;
    if (!Grp_IdValid(set)) return out;
    // The walk starts from -1, ahead of the first member, and ends at the first ID that is not
    // valid.
    for (int32_t id = IdList_Next(type, set, -1); Id_IsValid(id); id = IdList_Next(type, set, id)) out.push_back(id);
    return out;
}

// Whether an entry appended to a rule changes nothing: an equal entry is there already and every
// entry after it adds, removes or excludes as this one does.
bool Repeats(const std::vector<IdRangeRecord>& rule, const IdRangeRecord& r)
{
    // The search runs from the newest entry back. After add 1-5 and add 8, another add 1-5 is a
    // repeat; after add 1-5 and remove 3 it is not, because it would bring 3 back. Only equal
    // ranges count, so 2-4 is not seen as covered by 1-5.
    for (size_t i = rule.size(); i-- > 0;) {
        const IdRangeRecord& e = rule[i];
        if (e.mode != r.mode) return false;
        if (e.from == r.from && e.to == r.to && e.step == r.step) return true;
    }
    return false;
}

}  // namespace

// The table is copied, so the caller's need not outlive the call; a null pointer clears all hooks.
void Grp_SetUiHooks(const GroupUiHooks* hooks) { s_commands.hooks = hooks != nullptr ? *hooks : GroupUiHooks{}; }
const GroupUiHooks* Grp_UiHooks() { return &s_commands.hooks; }
void Grp_CommandsReset()
{
    s_commands = CommandState{};
    Grp_OperationReset();
    Grp_AutoReset();
    Grp_GenerateReset();
}

int32_t Grp_Select(const GroupSelectRequest* request)
{
    // The sets are emptied before the hook is looked at, so a request that asks for clearing loses
    // them even when nobody can select.
    if (request->clearRanges && Grp_IdValid(request->rangeSet)) Db_DeleteSet(request->rangeType, request->rangeSet);
    if (request->clearBits && Grp_IdValid(request->bitsSet)) Db_DeleteSet(request->bitsType, request->bitsSet);
    if (s_commands.hooks.selectEntities == nullptr) {
        Msg_AnswerUnattended("Select Entities");
        // A negative count tells the caller that no selection was made.
        return -1;
    }
    return s_commands.hooks.selectEntities(request);
}

void Grp_SetPending(GroupRecord* g)
{
    // Only the always flag survives; any other is dropped and pending is set.
    g->evalFlags = static_cast<uint8_t>((g->evalFlags & GRP_EVAL_ALWAYS) | GRP_EVAL_PENDING);
}

int32_t Grp_NewSet(int32_t type)
{
    const int32_t set = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, ID_MIN);
    // Failure is given as 0, the value a group record uses for no set, so it can be stored
    // directly.
    return Grp_IdValid(set) ? set : 0;
}

bool Grp_SetIsEmpty(int32_t type, int32_t set)
{
    // A set number that is not valid counts as empty.
    return !Grp_IdValid(set) || !Grp_IdValid(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

bool Grp_AppendRange(int32_t ruleSet, int32_t from, int32_t to)
{
    IdRangeRecord rec{from, to, 1, IDRANGE_ADD, 0};
    int32_t id = -1;
    return IdList_Append(DBT_GROUP_RULE, ruleSet, &id, &rec);
}

bool Grp_AddByRuleCmd(int32_t rule, int32_t category, int32_t entityType, int32_t prompt)
{
    if (rule < 0 || rule >= GROUP_RULES || rule == GRULE_UNUSED_15 || rule == GRULE_UNUSED_16 || category < 0 ||
        category >= GROUP_CATEGORIES)
        return false;
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    // The ranges entered go to a selection list first: only those that change the rule join it, so
    // that a selection refused, cancelled or entered again leaves the group as it was.
    const int32_t scratch = Grp_NewSet(DBT_ID_RANGES);
    if (!Grp_IdValid(scratch)) return false;
    const std::vector<IdRangeRecord> had = RuleEntries(DBT_GROUP_RULE, g.ruleSet[rule]);
    // The selection gets the member list itself to work on, so its content is noted beforehand to
    // see afterwards whether it changed.
    const std::vector<int32_t> members = SetMembers(DBT_GROUP_LIST, g.listSet[category]);
    GroupSelectRequest req{};
    req.mode = SelectionMode(rule);
    req.method = rule;
    if (rule == 1 || rule == 4 || rule == 18 || rule == 19) req.category = 0;
    else if (IsTypeRuleCode(rule)) req.category = GCAT_NONE;
    else req.category = Grp_TypeToCategory(entityType);
    req.entityType = entityType;
    req.prompt = prompt;
    req.rangeType = DBT_ID_RANGES;
    req.rangeSet = scratch;
    req.clearRanges = true;
    req.bitsType = DBT_GROUP_LIST;
    req.bitsSet = g.listSet[category];
    req.finalFlag = 0;
    const int32_t count = Grp_Select(&req);
    const std::vector<IdRangeRecord> entered = RuleEntries(DBT_ID_RANGES, scratch);
    // The scratch set is read and then deleted before the count is looked at, so a cancelled
    // selection leaves none behind.
    Db_DeleteSet(DBT_ID_RANGES, scratch);
    if (count < 0) return false;
    std::vector<IdRangeRecord> added;
    std::vector<IdRangeRecord> now = had;
    for (const IdRangeRecord& r : entered) {
        // Each accepted range joins the comparison list, so one entered twice in the same
        // selection is appended once.
        if (Repeats(now, r)) continue;
        now.push_back(r);
        added.push_back(r);
    }
    const GroupRecord before = g;
    if (!added.empty()) {
        if (g.ruleSet[rule] == 0) g.ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
        if (!Grp_IdValid(g.ruleSet[rule])) return false;
        for (const IdRangeRecord& r : added) {
            int32_t id = -1;
            if (!IdList_Append(DBT_GROUP_RULE, g.ruleSet[rule], &id, &r)) return false;
        }
    }
    // A set left without records is dropped from the group, so that 0 goes on meaning none.
    if (g.ruleSet[rule] != 0 && Grp_SetIsEmpty(DBT_GROUP_RULE, g.ruleSet[rule])) g.ruleSet[rule] = 0;
    if (g.listSet[category] != 0 && Grp_SetIsEmpty(DBT_GROUP_LIST, g.listSet[category])) g.listSet[category] = 0;
    // Three things must be unchanged: the rule entries, the set numbers in the record, and the
    // members, which the selection may have altered without touching the record.
    if (added.empty() && std::memcmp(&before, &g, sizeof g) == 0 &&
        SetMembers(DBT_GROUP_LIST, g.listSet[category]) == members)
        return true;  // nothing new: the group stays as it was, and nothing is to be evaluated
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_DeleteRulesCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    // Any answer but yes leaves the group alone and still counts as success.
    if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_DELETE_RULES, static_cast<long>(groupId)) != 1) return true;
    for (int32_t& set : g.ruleSet) {
        if (Grp_IdValid(set)) Db_DeleteSet(DBT_GROUP_RULE, set);
        // Each field is cleared along with its set, so the stored record does not point at deleted
        // sets.
        set = 0;
    }
    for (int32_t& set : g.listSet) {
        if (Grp_IdValid(set)) Db_DeleteSet(DBT_GROUP_LIST, set);
        set = 0;
    }
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_SelectModelCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_SELECT_MODEL) != 1) return true;
    // Every category gets the range 1 to ID_MAX on its first rule. Rules already there are kept,
    // so the new range joins them.
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        const int32_t rule = Grp_CategoryFirstRule(c);
        if (g.ruleSet[rule] == 0) g.ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
        if (!Grp_IdValid(g.ruleSet[rule])) return false;
        int32_t id = Db_NextId(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, g.ruleSet[rule], ID_MIN, 1);
        IdRangeRecord rec{1, ID_MAX, 1, IDRANGE_ADD, 0};
        if (!Grp_IdValid(id) || !IdList_Append(DBT_GROUP_RULE, g.ruleSet[rule], &id, &rec)) return false;
    }
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

bool Grp_EvaluateCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    // The record is read only to make sure the group exists; the evaluation works from the ID.
    if (!Grp_Read(groupId, &g)) return true;
    if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_EVALUATE, static_cast<long>(groupId)) != 1) return false;
    uint8_t evaluated = 0;
    return Grp_Evaluate(groupId, 1, &evaluated);
}

bool Grp_EvaluateAlwaysCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    const int32_t a = Msg_Ask(MB_YESNOCANCEL | MB_ICONQUESTION, ASK_EVALUATE_ALWAYS, Shell_EntityTypeName(DBT_GROUP),
                              static_cast<long>(groupId));
    if (a < 0) return false;
    const uint8_t flags = g.evalFlags;
    // Yes sets the flag alone, which also drops pending. No keeps just pending: always with
    // pending becomes pending, so an evaluation still due is not forgotten.
    if (a == 1) g.evalFlags = GRP_EVAL_ALWAYS;
    else g.evalFlags = static_cast<uint8_t>(g.evalFlags & GRP_EVAL_PENDING);
    // An answer that leaves the flags as they were changes nothing (and leaves no step for Undo).
    return g.evalFlags == flags || Grp_Write(groupId, &g);
}

bool Grp_RenumberOptionCmd()
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    const int32_t a = Msg_Ask(MB_YESNOCANCEL | MB_ICONQUESTION, ASK_RENUMBER, Shell_EntityTypeName(DBT_GROUP),
                              static_cast<long>(groupId));
    if (a < 0) return false;
    const uint8_t noRenumber = g.noRenumber;
    // The field holds the opposite of the question: yes stores 0 and no stores 1. As with the
    // evaluation flag, a cancel has returned before this, and an unchanged value is not written.
    g.noRenumber = a == 1 ? 0 : 1;
    return g.noRenumber == noRenumber || Grp_Write(groupId, &g);
}
