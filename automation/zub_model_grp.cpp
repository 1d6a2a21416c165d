// zub_FuncCreate, zub_FuncAdd and the zub_Grp functions: function records and their points, and
// groups: creation, activation, evaluation options, rules by ID or by method, and the algebra of
// groups (copy, condense, and, or, exclusive or, not). A group that is replaced or whose rule is
// replaced gives its old rule and list sets back first, so no set is left without an owner.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "editing/groups/group_messages.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_eval.h"
#include "loads/functions/func_points.h"
#include "platform/res/res.h"
#include "render_gdi/gdi_free_edges.h"

namespace {

// FuncCreate accepts types 0 through this value inclusive, so 10 passes and 11 is refused.
constexpr int32_t ZUB_FUNC_TYPE_MAX = 10;
// Longest title kept, in bytes. SetTitle cuts longer text here: a title of 30 characters keeps its
// first 25.
constexpr size_t ZUB_TITLE = 25;
// Mode value given to each rule range this code writes, both in hand-built range records and
// through IdList_ToRanges.
constexpr int16_t ZUB_RULE_ADD = 1;

// Fills a fixed-size title field from script text, with a null text giving an empty title. The
// size is used only for clearing. The copy is bounded by ZUB_TITLE, so a field must have at least
// 25 bytes, and 26 if a full-length title is to end in a zero byte.
void SetTitle(char* field, size_t size, const char* text)
{
    // Clearing first removes the remains of a longer earlier title and supplies the terminator,
    // since the copy below brings none.
    std::memset(field, 0, size);
    const char* t = text ? text : "";
    std::memcpy(field, t, std::min(std::strlen(t), ZUB_TITLE));
}

// Creates a function without points; FuncAdd fills it afterwards. As in the other handlers here,
// the return value is nullptr on every path and the outcome travels in *result: 0 for refused or
// failed, -1 for done.
const char* FuncCreate(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l, type = a[2].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id) || type < 0 || type > ZUB_FUNC_TYPE_MAX) return nullptr;
    // An ID already in use is refused, not overwritten, so the points of an existing function
    // cannot end up under a new title and type.
    if (Db_RecordExists(DBT_FUNCTION, SET_MAIN, id)) return nullptr;
    FunctionRecord rec;
    std::memset(&rec, 0, sizeof rec);
    SetTitle(rec.title, sizeof rec.title, a[1].text);
    rec.funcType = type;
    int32_t at = id;
    if (Db_Write(at, &rec)) *result = -1;
    return nullptr;
}

// Points go only into an existing function: a point set of no function would be lost data.
const char* FuncAdd(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id) || !Db_RecordExists(DBT_FUNCTION, SET_MAIN, id)) return nullptr;
    // NaN and infinity are stopped before the insert, so neither coordinate of a stored point can
    // be one of them through this call.
    if (!std::isfinite(a[1].d) || !std::isfinite(a[2].d)) return nullptr;
    int32_t point = 0;
    if (Func_InsertPoint(id, a[1].d, a[2].d, &point)) *result = -1;
    return nullptr;
}

bool ReadGroup(int32_t id, GroupRecord* g) { return ZubModel_Read(DBT_GROUP, id, g); }

bool WriteGroup(int32_t id, GroupRecord* g) { return ZubModel_Write(DBT_GROUP, id, g); }

// Requests a new evaluation after a rule change. Of the old flags only GRP_EVAL_ALWAYS survives,
// so a group set to evaluate always stays that way, while other bits are dropped and
// GRP_EVAL_PENDING is set.
void MarkForEvaluation(GroupRecord* g)
{
    g->evalFlags = (uint8_t)((g->evalFlags & GRP_EVAL_ALWAYS) | GRP_EVAL_PENDING);
}

// Deletes every rule and list set that a group names.
void DeleteGroupSets(const GroupRecord& g)
{
    // Zero in a slot means that the rule or list has no set, so zero slots are skipped here and
    // wherever the sets of a group are walked.
    for (int32_t s : g.ruleSet)
        if (s != 0) Db_DeleteSet(DBT_GROUP_RULE, s);
    for (int32_t s : g.listSet)
        if (s != 0) Db_DeleteSet(DBT_GROUP_LIST, s);
}

// Finds a free set number of the given type, or 0 when there is no valid one. It writes nothing,
// so the number is not claimed until records are stored under it: fill the set before asking for
// another of the same type, or both calls may get the same number.
int32_t NewSet(int32_t type)
{
    const int32_t s = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
    return ZubModel_IdOk(s) ? s : 0;
}

// A new scratch bit set that a later Db_NextSet does not hand out again before it is filled.
int32_t NewScratch()
{
    // Reserving claims the number at once. GrpPeel depends on this, because it takes two scratch
    // sets in a row before filling either. The caller must delete the set when done.
    const int32_t s = NewSet(DBT_ID_BITS);
    return s != 0 && IdList_Reserve(DBT_ID_BITS, s) ? s : 0;
}

// Creates an empty group under the given ID and makes it active. An existing group with that ID is
// replaced, not refused.
const char* GrpNewGroup(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return nullptr;
    GroupRecord old;
    // The old record is read before it is overwritten, because it is the only place that names the
    // sets to be released.
    const bool replaced = ReadGroup(id, &old);
    GroupRecord g;
    Ent_InitRecord(DBT_GROUP, &g);
    SetTitle(g.title, sizeof g.title, a[1].text);
    // The write comes before the deletion of the old sets. If it fails, the old group is still
    // stored with its rules and lists intact.
    if (!WriteGroup(id, &g)) return nullptr;
    if (replaced) DeleteGroupSets(old);
    Db_Header()->activeId[DBT_GROUP] = id;
    *result = -1;
    return nullptr;
}

// Changes only the active ID in the model header, which GrpSelectModel and GrpResetRules later use
// to find their group. The group must exist, so the header is not pointed at nothing.
const char* GrpActivateGroup(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l) || !Db_RecordExists(DBT_GROUP, SET_MAIN, a[0].l)) return nullptr;
    Db_Header()->activeId[DBT_GROUP] = a[0].l;
    *result = -1;
    return nullptr;
}

// The second argument picks the action: 0 evaluates the group now, 1 makes it evaluate always, and
// any other value turns that option off. The last two only rewrite flags and run no evaluation
// here.
const char* GrpEvaluate(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    GroupRecord g;
    if (!ReadGroup(id, &g)) return nullptr;
    if (a[1].l == 0) {
        uint8_t evaluated = 0;
        if (Grp_Evaluate(id, 1, &evaluated)) *result = -1;
        return nullptr;
    }
    // Turning the option on replaces the whole flag byte, so a pending mark goes too. Turning it
    // off clears just the one bit, so a pending mark stays.
    g.evalFlags = a[1].l == 1 ? (uint8_t)GRP_EVAL_ALWAYS : (uint8_t)(g.evalFlags & ~GRP_EVAL_ALWAYS);
    if (WriteGroup(id, &g)) *result = -1;  // a failed write is not reported as success
    return nullptr;
}

// Chooses the group that receives new entities automatically. The value -1 is handed on as it is,
// an existing group is handed on by its ID, and anything else becomes 0. The answer is -1 in all
// three cases, so a script cannot tell from it that its ID was unknown.
const char* GrpAutomaticAdd(BasArg* a, double* result)
{
    const int32_t id = a[0].l;
    if (id == -1) Grp_SetAutoAddTarget(-1);
    else if (Api_ModelOpen() && ZubModel_IdOk(id) && Db_RecordExists(DBT_GROUP, SET_MAIN, id)) Grp_SetAutoAddTarget(id);
    else Grp_SetAutoAddTarget(0);
    *result = -1;
    return nullptr;
}

const char* GrpRenumber(BasArg* a, double* result)
{
    *result = 0;
    GroupRecord g;
    if ((a[1].l != 0 && a[1].l != 1) || !ReadGroup(a[0].l, &g)) return nullptr;
    // The script's flag and the stored one have opposite senses: argument 1 allows renumbering and
    // stores 0, argument 0 forbids it and stores 1. Other values were refused above.
    g.noRenumber = a[1].l == 1 ? 0 : 1;
    if (WriteGroup(a[0].l, &g)) *result = -1;
    return nullptr;
}

// Appends one range record after the last record of a rule set.
bool AppendRange(int32_t set, int32_t from, int32_t to)
{
    // Zeroing the whole record first gives fields not set below a defined value before it goes to
    // the database.
    IdRangeRecord r;
    std::memset(&r, 0, sizeof r);
    r.from = from;
    r.to = to;
    r.step = 1;
    r.mode = ZUB_RULE_ADD;
    // Asks for a free record ID in this set, starting at ID_MIN. An empty set therefore works as
    // well, which matters when GrpSelectModel has just obtained a new one.
    int32_t at = Db_NextId(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
    return ZubModel_IdOk(at) && Db_Write(at, &r, set);
}

// Makes the active group cover the whole model by adding a full ID range to the first rule of each
// category. Existing rules stay, as the range is appended to their sets.
const char* GrpSelectModel(BasArg*, double* result)
{
    *result = 0;
    const int32_t id = Api_ModelOpen() ? Db_Header()->activeId[DBT_GROUP] : 0;
    GroupRecord g;
    if (!ReadGroup(id, &g)) {
        *result = -1;  // no active group (or none readable): nothing changes, and the answer is -1
        return nullptr;
    }
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        const int32_t rule = Grp_CategoryFirstRule(c);
        if (rule < 0 || rule >= GROUP_RULES) continue;
        // A rule without a set gets one, and the number goes straight into the record in memory.
        // AppendRange then fills the set before the next turn asks for another number, so two
        // categories cannot receive the same one.
        if (g.ruleSet[rule] == 0 && (g.ruleSet[rule] = NewSet(DBT_GROUP_RULE)) == 0) return nullptr;
        if (!AppendRange(g.ruleSet[rule], ID_MIN, ID_MAX)) return nullptr;
    }
    MarkForEvaluation(&g);
    if (WriteGroup(id, &g)) *result = -1;
    return nullptr;
}

// Empties the active group: its rule and list sets are deleted, the slots naming them are zeroed,
// and the group is marked for evaluation. Title and other settings stay.
const char* GrpResetRules(BasArg*, double* result)
{
    *result = 0;
    const int32_t id = Api_ModelOpen() ? Db_Header()->activeId[DBT_GROUP] : 0;
    GroupRecord g;
    if (!ReadGroup(id, &g)) return nullptr;
    DeleteGroupSets(g);
    // The slots must be cleared along with the deletion, or the record would go on naming set
    // numbers that NewSet may later hand to another group.
    std::memset(g.ruleSet, 0, sizeof g.ruleSet);
    std::memset(g.listSet, 0, sizeof g.listSet);
    MarkForEvaluation(&g);
    if (WriteGroup(id, &g)) *result = -1;
    return nullptr;
}

// Reads and evaluates a source group; false when it is missing or cannot be evaluated.
bool EvaluatedGroup(int32_t id, GroupRecord* g)
{
    uint8_t evaluated = 0;
    // The second read is needed because evaluation works on the stored group, so the copy read
    // first may name outdated list sets. The first read only establishes that the group exists.
    return ReadGroup(id, g) && Grp_Evaluate(id, 1, &evaluated) && ReadGroup(id, g);
}

// Writes the new group under newid; a group it replaces gives its sets back (unless the new
// record still names them).
bool StoreNewGroup(int32_t newid, GroupRecord* g, const char* title)
{
    if (!ZubModel_IdOk(newid)) return false;
    SetTitle(g->title, sizeof g->title, title);
    GroupRecord old;
    // The old record is fetched before the write and its sets are deleted only after it. This
    // order also lets a group be copied or combined onto its own ID, since the new sets are
    // complete by the time the old ones go.
    const bool replaced = ReadGroup(newid, &old);
    if (!WriteGroup(newid, g)) return false;
    if (replaced) {
        // A set still named in the new record is kept, whichever slot names it: the search covers
        // the whole array, not just slot k.
        for (int32_t k = 0; k < GROUP_RULES; ++k)
            if (old.ruleSet[k] != 0 &&
                std::find(g->ruleSet, g->ruleSet + GROUP_RULES, old.ruleSet[k]) == g->ruleSet + GROUP_RULES)
                Db_DeleteSet(DBT_GROUP_RULE, old.ruleSet[k]);
        for (int32_t k = 0; k < GROUP_CATEGORIES; ++k)
            if (old.listSet[k] != 0 &&
                std::find(g->listSet, g->listSet + GROUP_CATEGORIES, old.listSet[k]) == g->listSet + GROUP_CATEGORIES)
                Db_DeleteSet(DBT_GROUP_LIST, old.listSet[k]);
    }
    return true;
}

// Duplicates a group with sets of its own. Each rule and list set is copied into a new number, so
// later edits or deletion of one group cannot touch the other.
const char* GrpCopy(BasArg* a, double* result)
{
    *result = 0;
    GroupRecord g;
    if (!EvaluatedGroup(a[0].l, &g) || !ZubModel_IdOk(a[1].l)) return nullptr;
    // The loop variable is a reference, so g turns from the source record into the new one slot by
    // slot. Each copy fills its set before the next NewSet call looks for a free number.
    for (int32_t& s : g.ruleSet) {
        if (s == 0) continue;
        const int32_t copy = NewSet(DBT_GROUP_RULE);
        if (copy == 0 || !Db_CopySet(DBT_GROUP_RULE, s, DBT_GROUP_RULE, copy)) return nullptr;
        s = copy;
    }
    for (int32_t& s : g.listSet) {
        if (s == 0) continue;
        const int32_t copy = NewSet(DBT_GROUP_LIST);
        if (copy == 0 || !Db_CopySet(DBT_GROUP_LIST, s, DBT_GROUP_LIST, copy)) return nullptr;
        s = copy;
    }
    if (StoreNewGroup(a[1].l, &g, a[2].text)) *result = -1;
    return nullptr;
}

// The operations of Combine. AND, OR and XOR take two source groups; CONDENSE and NOT take one and
// leave id2 unused.
enum Algebra { ALG_CONDENSE, ALG_AND, ALG_OR, ALG_XOR, ALG_NOT };

// A new group whose first rule of each category holds the category's result list as ranges.
const char* Combine(Algebra op, int32_t id1, int32_t id2, int32_t newid, const char* title, double* result)
{
    *result = 0;
    GroupRecord g1, g2;
    if (!EvaluatedGroup(id1, &g1) || !ZubModel_IdOk(newid)) return nullptr;
    // For one-group operations g2 is never read from the database and holds no valid data, which
    // is why lb below is taken from it only when two is true.
    const bool two = op == ALG_AND || op == ALG_OR || op == ALG_XOR;
    if (two && !EvaluatedGroup(id2, &g2)) return nullptr;
    GroupRecord out;
    Ent_InitRecord(DBT_GROUP, &out);
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        // Take the element lists 1 to 10 and 8 to 12. AND gives 8 to 10, OR gives 1 to 12, and XOR
        // gives 1 to 7 with 11 and 12. Each category is worked out on its own in this way.
        const int32_t la = g1.listSet[c], lb = two ? g2.listSet[c] : 0;
        const int32_t rule = Grp_CategoryFirstRule(c);
        if (rule < 0 || rule >= GROUP_RULES) continue;
        bool have = false;
        const int32_t scratch = NewScratch();
        if (scratch == 0) return nullptr;
        int32_t fromType = DBT_ID_BITS, fromSet = scratch;
        switch (op) {
        case ALG_CONDENSE:
            have = la != 0;
            // Condensing needs no calculation: the evaluated list itself is the source of the
            // ranges, so the scratch set stays unused for this operation.
            fromType = DBT_GROUP_LIST, fromSet = la;
            break;
        case ALG_AND:
            have = la != 0 && lb != 0 && Grp_AndLists(DBT_GROUP_LIST, la, DBT_GROUP_LIST, lb, DBT_ID_BITS, scratch);
            break;
        case ALG_OR:
        case ALG_XOR:
            // One list is enough here, whereas AND needs both. The last argument tells the helper
            // whether to keep the members common to both lists (OR) or to leave them out (XOR).
            have = (la != 0 || lb != 0) &&
                   Grp_CombineLists(DBT_GROUP_LIST, la, DBT_GROUP_LIST, lb, DBT_ID_BITS, scratch, op == ALG_OR);
            break;
        case ALG_NOT:
            // The entity type is passed because a complement depends on which entities exist, not
            // on the list alone. A category without a list in the source gets no rule in the
            // result.
            have = la != 0 && Grp_NotList(Grp_CategoryToType(c), DBT_GROUP_LIST, la, DBT_ID_BITS, scratch);
            break;
        }
        // Looking for a first member keeps empty results out: the rule slot stays 0 and no empty
        // rule set is created.
        if (have && IdList_Next(fromType, fromSet, -1) <= ID_MAX) {
            const int32_t rs = NewSet(DBT_GROUP_RULE);
            if (rs == 0 || !IdList_ToRanges(fromType, fromSet, DBT_GROUP_RULE, rs, ZUB_RULE_ADD)) {
                Db_DeleteSet(DBT_ID_BITS, scratch);
                return nullptr;
            }
            out.ruleSet[rule] = rs;
        }
        Db_DeleteSet(DBT_ID_BITS, scratch);
    }
    MarkForEvaluation(&out);
    if (StoreNewGroup(newid, &out, title)) *result = -1;
    return nullptr;
}

// These wrappers hide a difference in argument order. With one source the new ID is argument 1 and
// the title argument 2; with two sources they move to 2 and 3.
const char* GrpCondense(BasArg* a, double* r) { return Combine(ALG_CONDENSE, a[0].l, 0, a[1].l, a[2].text, r); }
const char* GrpAnd(BasArg* a, double* r) { return Combine(ALG_AND, a[0].l, a[1].l, a[2].l, a[3].text, r); }
const char* GrpOr(BasArg* a, double* r) { return Combine(ALG_OR, a[0].l, a[1].l, a[2].l, a[3].text, r); }
const char* GrpXor(BasArg* a, double* r) { return Combine(ALG_XOR, a[0].l, a[1].l, a[2].l, a[3].text, r); }
const char* GrpNot(BasArg* a, double* r) { return Combine(ALG_NOT, a[0].l, 0, a[1].l, a[2].text, r); }

// Gives the slot in ruleSet that selects entities of a type by their IDs, or -1 for a type without
// such a rule. GrpEntID uses the result as an index, so it must test for -1 first.
int32_t IdRuleOfType(int32_t type)
{
    switch (type) {
    case DBT_POINT: return GRULE_POINT_ID;
    case DBT_CURVE: return GRULE_CURVE_ID;
    case DBT_SURFACE: return GRULE_SURFACE_ID;
    case 6: return GRULE_VOLUME_ID;
    case DBT_NODE: return GRULE_NODE_ID;
    case DBT_ELEMENT: return GRULE_ELEM_ID;
    case DBT_CSYS: return GRULE_CSYS_ID;
    case DBT_MATERIAL: return GRULE_MATL_ID;
    case DBT_PROPERTY: return GRULE_PROP_ID;
    case DBT_CONSTRAINT: return 36;
    case 21: return GRULE_TEXT_ID;
    case 39: return GRULE_SOLID_ID;
    case 58: return GRULE_CONTACT_ID;
    default: return -1;
    }
}

// The rule code of an entity type and method; -1 when the pair has none.
int32_t MethodRule(int32_t type, int32_t method)
{
    struct Entry {
        int16_t type, method, rule;
    };
    // Each row is type, method, rule: type 3 with method 4 gives rule 5. Types 13, 15 and 16 share
    // rules 34 and 35, so for a given method GrpEntMethod on one of them replaces what was set
    // through another. The rule is used as an index into ruleSet, so a new row must stay below
    // GROUP_RULES.
    static const Entry TABLE[] = {
        {3, 4, 5},    {3, 9, 4},    {3, 11, 79},  {3, 33, 64},  {3, 40, 53},  {4, 3, 7},    {4, 5, 8},    {4, 11, 80},
        {4, 33, 65},  {4, 39, 77},  {4, 40, 54},  {5, 4, 10},   {5, 6, 11},   {5, 11, 81},  {5, 33, 66},  {5, 39, 78},
        {5, 40, 55},  {6, 5, 13},   {6, 11, 82},  {6, 33, 67},  {6, 40, 56},  {7, 3, 38},   {7, 4, 39},   {7, 5, 40},
        {7, 8, 20},   {7, 9, 18},   {7, 33, 70},  {7, 39, 41},  {7, 40, 59},  {7, 41, 19},  {8, 3, 42},   {8, 4, 43},
        {8, 5, 44},   {8, 7, 25},   {8, 10, 22},  {8, 11, 23},  {8, 33, 71},  {8, 39, 45},  {8, 40, 60},  {8, 59, 24},
        {9, 9, 1},    {9, 33, 69},  {9, 40, 58},  {9, 59, 2},   {10, 8, 28},  {10, 11, 27}, {10, 33, 73}, {10, 40, 62},
        {10, 59, 29}, {11, 8, 31},  {11, 10, 32}, {11, 33, 72}, {11, 40, 61}, {11, 59, 33}, {13, 7, 34},  {13, 8, 35},
        {15, 7, 34},  {15, 8, 35},  {16, 7, 34},  {16, 8, 35},  {14, 3, 46},  {14, 4, 47},  {14, 5, 48},  {18, 3, 49},
        {18, 4, 50},  {18, 5, 51},  {21, 33, 63}, {21, 40, 52}, {39, 4, 75},  {39, 5, 76},  {39, 11, 83}, {39, 33, 68},
        {39, 40, 57}, {58, 33, 86}, {58, 40, 85},
    };
    for (const Entry& e : TABLE)
        if (e.type == type && e.method == method) return e.rule;
    return -1;
}

// The script list as ranges appended to rule set *ruleSet; a rule without a set (or with fresh)
// gets a new one, made only when the list has members, so no set is left empty and unowned.
bool ListToRule(int32_t list, int32_t* ruleSet, bool fresh)
{
    if (!ZubModel_IdOk(list)) return false;
    // The script list is first gathered in a scratch bit set, from which IdList_ToRanges then
    // builds the ranges.
    const int32_t scratch = NewScratch();
    if (scratch == 0) return false;
    bool ok = true;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); ok && ZubModel_IdOk(id);
         id = IdList_Next(DBT_SCRIPT_LIST, list, id))
        ok = IdList_Add(DBT_ID_BITS, scratch, id);
    // With fresh, the slot is cleared even if the list turns out empty. The call then succeeds
    // with no set, which is how GrpEntMethod clears a rule.
    if (fresh) *ruleSet = 0;
    if (ok && ZubModel_IdOk(IdList_Next(DBT_ID_BITS, scratch, -1))) {
        if (*ruleSet == 0) *ruleSet = NewSet(DBT_GROUP_RULE);
        ok = *ruleSet != 0 && IdList_ToRanges(DBT_ID_BITS, scratch, DBT_GROUP_RULE, *ruleSet, ZUB_RULE_ADD);
    }
    Db_DeleteSet(DBT_ID_BITS, scratch);
    return ok;
}

// Adds the listed IDs to the ID rule of a group. Ranges already in that rule stay, so repeated
// calls accumulate, unlike GrpEntMethod, which replaces its rule.
const char* GrpEntID(BasArg* a, double* result)
{
    *result = 0;
    const int32_t rule = IdRuleOfType(a[0].l);
    GroupRecord g;
    if (rule < 0 || !ReadGroup(a[2].l, &g)) return nullptr;
    if (!ListToRule(a[1].l, &g.ruleSet[rule], false)) return nullptr;
    MarkForEvaluation(&g);
    if (WriteGroup(a[2].l, &g)) *result = -1;
    return nullptr;
}

const char* GrpEntMethod(BasArg* a, double* result)
{
    *result = 0;
    const int32_t rule = MethodRule(a[0].l, a[1].l);
    GroupRecord g;
    if (rule < 0 || !ReadGroup(a[3].l, &g)) return nullptr;
    // The old set number is remembered because ListToRule puts the new one in the same slot. It is
    // released only after the group record naming the new set has been written.
    const int32_t old = g.ruleSet[rule];
    if (!ListToRule(a[2].l, &g.ruleSet[rule], true)) {
        if (g.ruleSet[rule] != 0) Db_DeleteSet(DBT_GROUP_RULE, g.ruleSet[rule]);
        return nullptr;
    }
    MarkForEvaluation(&g);
    if (!WriteGroup(a[3].l, &g)) {
        if (g.ruleSet[rule] != 0) Db_DeleteSet(DBT_GROUP_RULE, g.ruleSet[rule]);
        return nullptr;
    }
    if (old != 0) Db_DeleteSet(DBT_GROUP_RULE, old);  // the replaced rule set has no owner left
    *result = -1;
    return nullptr;
}

constexpr int32_t MSG_TYPE_ELEMENTS = 22044;  // "%s Elements"
constexpr int32_t MSG_PEEL_GROUP = 21398;     // "Peel %ld Elements"
constexpr int32_t MSG_PEEL_CORE = 21399;      // "Peel Core Elements"
constexpr int32_t DBT_PEEL_FREE_FACES = 66;
constexpr int32_t ZUB_PEEL_FACE_SET = 99999999;

enum GenerateKind { GEN_PROPERTY, GEN_MATERIAL, GEN_ELEM_TYPE };

// Writes a group with one rule (code rule, one range from..from) under the first free group ID at
// or after *next; false when a write fails.
bool WriteOneRuleGroup(int32_t* next, int32_t rule, int32_t from, const char* title)
{
    GroupRecord g;
    Ent_InitRecord(DBT_GROUP, &g);
    g.evalFlags = GRP_EVAL_PENDING;
    SetTitle(g.title, sizeof g.title, title);
    const int32_t rs = NewSet(DBT_GROUP_RULE);
    if (rs == 0) return false;
    IdRangeRecord r;
    std::memset(&r, 0, sizeof r);
    r.from = from;
    r.step = 1;
    r.mode = ZUB_RULE_ADD;
    int32_t at = 1;
    if (!Db_Write(at, &r, rs)) return false;
    g.ruleSet[rule] = rs;
    // The search for a free group ID starts at the last one used. With groups 1, 2 and 4 taken,
    // successive calls use 3, 5 and 6.
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, *next, 1);
    if (!ZubModel_IdOk(id) || !WriteGroup(id, &g)) {
        Db_DeleteSet(DBT_GROUP_RULE, rs);
        return false;
    }
    *next = id;
    return true;
}

// One group per listed property or material (its elements), or per element type found among the
// listed elements. IDs that name nothing make no group.
const char* Generate(GenerateKind kind, BasArg* a, double* result)
{
    *result = -1;
    // The answer is already -1 at this point, so an invalid list, skipped IDs and a failed write
    // all report the same as full success.
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l)) return nullptr;
    bool typeSeen[ELEM_TYPE_COUNT] = {};
    int32_t next = 1;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, a[0].l, -1); ZubModel_IdOk(id);
         id = IdList_Next(DBT_SCRIPT_LIST, a[0].l, id)) {
        char title[160] = "";
        char typeName[21];
        int32_t rule = 0, from = id;
        if (kind == GEN_ELEM_TYPE) {
            ElementRecord e;
            int32_t at = id;
            if (!Db_Read(at, &e)) continue;
            // The type is checked against the table size before it is used as an index. Later
            // elements of a type already seen are skipped, so a hundred elements of two types make
            // two groups.
            if (e.elemType < 0 || e.elemType >= ELEM_TYPE_COUNT || typeSeen[e.elemType]) continue;
            typeSeen[e.elemType] = true;
            rule = GRULE_ELEM_TYPE;
            // For element types the rule value is the type number of the element, not its ID; for
            // properties and materials it is the listed ID itself.
            from = e.elemType;
            std::snprintf(title, sizeof title, Res_String(MSG_TYPE_ELEMENTS), Res_String(Prop_TypeNameId(e.elemType)));
        } else {
            const int32_t type = kind == GEN_PROPERTY ? DBT_PROPERTY : DBT_MATERIAL;
            rule = kind == GEN_PROPERTY ? GRULE_ELEM_PROPERTY : GRULE_ELEM_MATERIAL;
            char name[26] = "";
            int32_t at = id;
            if (kind == GEN_PROPERTY) {
                PropertyRecord p;
                if (!Db_ReadBytes(type, at, &p, DB_ALL_RECORD)) continue;
                // Copies at most 25 bytes into a 26-byte buffer that starts as zeros, so the name
                // ends in a zero byte even when the stored title fills its field.
                std::memcpy(name, p.title, sizeof name - 1);
            } else {
                MaterialRecord m;
                if (!Db_ReadBytes(type, at, &m, DB_ALL_RECORD)) continue;
                std::memcpy(name, m.title, sizeof name - 1);
            }
            std::snprintf(title, sizeof title, Res_String(MSG_ENTITY_HEADER), Entities_TypeName(type, typeName),
                          (long)id, name[0] ? name : "Untitled");
        }
        // A failed write ends the whole run, while an unreadable record only skips its ID. Groups
        // already written stay.
        if (!WriteOneRuleGroup(&next, rule, from, title)) break;
    }
    return nullptr;
}

const char* GrpGenerateProperty(BasArg* a, double* r) { return Generate(GEN_PROPERTY, a, r); }
const char* GrpGenerateMaterial(BasArg* a, double* r) { return Generate(GEN_MATERIAL, a, r); }
const char* GrpGenerateElemType(BasArg* a, double* r) { return Generate(GEN_ELEM_TYPE, a, r); }

// A group whose element ID rule and element list both hold the members of bit set members.
bool WriteElementGroup(int32_t* next, int32_t members, const char* title)
{
    GroupRecord g;
    Ent_InitRecord(DBT_GROUP, &g);
    SetTitle(g.title, sizeof g.title, title);
    const int32_t rs = NewSet(DBT_GROUP_RULE);
    if (rs == 0 || !IdList_ToRanges(DBT_ID_BITS, members, DBT_GROUP_RULE, rs, ZUB_RULE_ADD)) return false;
    const int32_t ls = NewSet(DBT_GROUP_LIST);
    if (ls == 0 || !Db_CopySet(DBT_ID_BITS, members, DBT_GROUP_LIST, ls)) {
        Db_DeleteSet(DBT_GROUP_RULE, rs);
        return false;
    }
    g.ruleSet[GRULE_ELEM_ID] = rs;
    g.listSet[GCAT_ELEMENT] = ls;
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, *next, 1);
    if (!ZubModel_IdOk(id) || !WriteGroup(id, &g)) {
        Db_DeleteSet(DBT_GROUP_RULE, rs);
        Db_DeleteSet(DBT_GROUP_LIST, ls);
        return false;
    }
    *next = id;
    return true;
}

// Peels layers of elements that own a free face off the listed elements. The number of layers is
// bounded by the elements: a pass that finds no free face ends the peeling.
const char* GrpPeel(BasArg* a, double* result)
{
    *result = -1;
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l)) return nullptr;
    // Only the low byte of each option counts: 1 or 255 switches it on, 256 does not.
    const bool layerGroups = (a[2].l & 0xFF) != 0, coreGroup = (a[3].l & 0xFF) != 0;
    const int32_t left = NewScratch(), layer = NewScratch();
    if (left == 0 || layer == 0) return nullptr;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, a[0].l, -1); ZubModel_IdOk(id);
         id = IdList_Next(DBT_SCRIPT_LIST, a[0].l, id))
        IdList_Add(DBT_ID_BITS, left, id);
    int32_t next = 1;
    bool failed = false;
    for (int32_t n = 1;; ++n) {
        Msg_Print(MSGF_HILITE, MSG_PEEL_LAYER, (long)n);
        // The face set has a fixed number and is rebuilt in each pass, so the faces of the
        // previous pass must go first, or their elements would be taken for this layer.
        Db_DeleteSet(DBT_PEEL_FREE_FACES, ZUB_PEEL_FACE_SET);
        if (!ZubModel_IdOk(IdList_Next(DBT_ID_BITS, left, -1))) break;
        // The faces are found from the elements still left, so removing a layer exposes the next.
        // A solid block of 5 by 5 by 5 bricks gives layers of 98, 26 and 1 elements.
        if (Gdi_BuildFreeFaces(left, ZUB_PEEL_FACE_SET) <= 0) break;
        Db_DeleteSet(DBT_ID_BITS, layer);
        for (int32_t f = Db_NextId(0, DBT_PEEL_FREE_FACES, DB_SEEK_AT_OR_AFTER, ZUB_PEEL_FACE_SET, 1, 1);
             ZubModel_IdOk(f); f = Db_NextId(0, DBT_PEEL_FREE_FACES, DB_SEEK_NEXT, ZUB_PEEL_FACE_SET, f, 1)) {
            FreeFaceRecord face;
            int32_t at = f;
            if (!Db_Read(at, &face, ZUB_PEEL_FACE_SET)) continue;
            // An element with several free faces turns up once per face. Since both sets hold IDs
            // and not counts, it still leaves the one and enters the other as a single member.
            IdList_Remove(DBT_ID_BITS, left, face.element);
            IdList_Add(DBT_ID_BITS, layer, face.element);
        }
        if (layerGroups) {
            char title[64];
            std::snprintf(title, sizeof title, Res_String(MSG_PEEL_GROUP), (long)n);
            if (!WriteElementGroup(&next, layer, title)) {
                failed = true;
                break;
            }
        }
        // The limit is tested after a layer is taken off, so a limit of 0 or less still peels one
        // layer if there is a free face.
        if (n >= a[1].l) break;
    }
    // The core is whatever remains when the peeling stops. It gets no group if nothing is left or
    // if writing a layer group failed.
    if (!failed && coreGroup && ZubModel_IdOk(IdList_Next(DBT_ID_BITS, left, -1)))
        WriteElementGroup(&next, left, Res_String(MSG_PEEL_CORE));
    Db_DeleteSet(DBT_PEEL_FREE_FACES, ZUB_PEEL_FACE_SET);
    Db_DeleteSet(DBT_ID_BITS, left);
    Db_DeleteSet(DBT_ID_BITS, layer);
    return nullptr;
}

}  // namespace

// Binds each script name to its handler. The names equal those of the C++ functions except
// GrpExclusiveOr, which is served by GrpXor.
void Api_InstallModelGrp()
{
    Api_SetHandler("FuncCreate", FuncCreate);
    Api_SetHandler("FuncAdd", FuncAdd);
    Api_SetHandler("GrpNewGroup", GrpNewGroup);
    Api_SetHandler("GrpActivateGroup", GrpActivateGroup);
    Api_SetHandler("GrpEvaluate", GrpEvaluate);
    Api_SetHandler("GrpAutomaticAdd", GrpAutomaticAdd);
    Api_SetHandler("GrpRenumber", GrpRenumber);
    Api_SetHandler("GrpSelectModel", GrpSelectModel);
    Api_SetHandler("GrpResetRules", GrpResetRules);
    Api_SetHandler("GrpCopy", GrpCopy);
    Api_SetHandler("GrpCondense", GrpCondense);
    Api_SetHandler("GrpAnd", GrpAnd);
    Api_SetHandler("GrpOr", GrpOr);
    Api_SetHandler("GrpExclusiveOr", GrpXor);
    Api_SetHandler("GrpNot", GrpNot);
    Api_SetHandler("GrpEntID", GrpEntID);
    Api_SetHandler("GrpEntMethod", GrpEntMethod);
    Api_SetHandler("GrpGenerateProperty", GrpGenerateProperty);
    Api_SetHandler("GrpGenerateMaterial", GrpGenerateMaterial);
    Api_SetHandler("GrpGenerateElemType", GrpGenerateElemType);
    Api_SetHandler("GrpPeel", GrpPeel);
}
