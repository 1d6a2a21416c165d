// *NSET and *ELSET: every node or element set of the deck becomes a group of the model titled after
// the set, with ID-range rules and the evaluated member list.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "editing/groups/group_eval.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

constexpr int32_t ABQ_RULE_NODE_IDS = 17;
constexpr int32_t ABQ_RULE_NODES_OF_ELEMENTS = 20;
constexpr int32_t ABQ_RULE_ELEMENT_IDS = 21;
constexpr int32_t ABQ_LIST_NODES = 7;
constexpr int32_t ABQ_LIST_ELEMENTS = 8;

// A free set of the type, never one handed out before in this read (a set stays free until its
// first record is written).
int32_t FreeSet(int32_t type)
{
    int32_t& last = type == DBT_GROUP_RULE ? Abq_Reader()->lastRuleSet : Abq_Reader()->lastListSet;
    const int32_t set = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, last + 1);
    if (!Id_IsNone(set)) last = set;
    return set;
}

bool ReadGroup(int32_t id, GroupRecord* g)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, g);
}

void AppendRule(int32_t set, int32_t from, int32_t to, int32_t step)
{
    IdRangeRecord rule{};
    rule.from = from;
    rule.to = to;
    rule.step = step < 1 ? 1 : step;
    rule.mode = IDRANGE_ADD;
    int32_t id = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    id = Id_IsNone(id) ? 1 : id + 1;
    Db_Write(id, &rule, set);
}

// Appends the runs of consecutive IDs of a bit-set list as rules (a run of one has to = 0).
void ListToRules(int32_t listType, int32_t listSet, int32_t ruleSet)
{
    int32_t id = IdList_Next(listType, listSet, -1);
    while (!Id_IsNone(id)) {
        const int32_t first = id;
        int32_t last = id;
        for (;;) {
            const int32_t next = IdList_Next(listType, listSet, last);
            if (Id_IsNone(next) || next != last + 1) {
                id = next;
                break;
            }
            last = next;
        }
        AppendRule(ruleSet, first, last == first ? 0 : last, 1);
    }
}

// An ID written as a real with nothing after its point ("12.0", as some writers give them).
bool WholeReal(const char* text, int32_t* v)
{
    const char* point = std::strchr(text, '.');
    if (!point || point == text) return false;
    for (const char* c = point + 1; *c; ++c)
        if (*c != '0') return false;
    char whole[FLD_FIELD_CHARS];
    std::snprintf(whole, sizeof whole, "%.*s", static_cast<int>(point - text), text);
    return Fld_ParseInt(whole, 0, v);
}

// A field that is a number written as a real where a set's members stand: members are integers
// or set names (a program that writes its IDs from reals gives them as "12.0"), so a real with
// nothing after its point, with a fraction or with an exponent is another keyword's value (the
// thickness line of a section whose keyword line was lost), never a member.
bool RealNotMember(const char* text)
{
    const char c = text[0];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) return false;
    double x = 0.0;
    int32_t v = 0;
    char copy[FLD_FIELD_CHARS];
    std::snprintf(copy, sizeof copy, "%s", text);
    if (!Fld_ParseReal(text, 0.0, &x) || Fld_ParseInt(copy, 0, &v)) return false;
    const char* point = std::strchr(text, '.');
    return point == nullptr || point == text || point[1] == '\0' || !WholeReal(text, &v);
}

struct SetKind {
    const char* nameParam;  // "NS" or "EL"
    int32_t table;
    int32_t rule;
    int32_t list;
    const char* suffix;
    const char* repeat;
};

const SetKind NSET = {"NS", ABQ_NAMES_NSET, ABQ_RULE_NODE_IDS, ABQ_LIST_NODES, " NSET", "*NS"};
const SetKind ELSET = {"EL", ABQ_NAMES_ELSET, ABQ_RULE_ELEMENT_IDS, ABQ_LIST_ELEMENTS, " ELSET", "*ELS"};

void Register(const SetKind& k)
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), k.nameParam)) Abq_RegisterName(k.table, Abq_ParamValue(Abq_Field(i)));
}

// One keyword line and its data lines; false at the end of the input or a set without an ID.
bool ReadOne(const SetKind& k, bool nodes)
{
    AbqInputReader* r = Abq_Reader();
    char name[ABQ_NAME_CHARS + 4] = "";
    int32_t groupId = -1;
    int32_t elsetGroup = -1;
    bool generate = false;
    bool elsetMode = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, k.nameParam)) {
            std::snprintf(name, sizeof name, "%s", Abq_ParamValue(f));
            groupId = Abq_FindName(k.table, name);
        } else if (Abq_ParamIs(f, "GE")) {
            generate = true;
        } else if (nodes && Abq_ParamIs(f, "EL")) {
            elsetMode = true;
            elsetGroup = Abq_FindName(ABQ_NAMES_ELSET, Abq_ParamValue(f));
        }
    }
    if (groupId < 1) {
        if (nodes) Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, "NSET", Shell_EntityTypeName(DBT_GROUP));
        return false;
    }
    const int32_t ruleCode = elsetMode ? ABQ_RULE_NODES_OF_ELEMENTS : k.rule;
    GroupRecord g;
    if (ReadGroup(groupId, &g)) {
        if (g.ruleSet[ruleCode] <= 0) g.ruleSet[ruleCode] = FreeSet(DBT_GROUP_RULE);
        if (g.listSet[k.list] <= 0) g.listSet[k.list] = FreeSet(DBT_GROUP_LIST);
    } else {
        Ent_InitRecord(DBT_GROUP, &g);
        Abq_SetTitle(g.title, sizeof g.title, name, k.suffix);
        g.listSet[k.list] = FreeSet(DBT_GROUP_LIST);
        g.ruleSet[ruleCode] = FreeSet(DBT_GROUP_RULE);
    }
    if (g.ruleSet[k.rule] <= 0 && !elsetMode) g.ruleSet[k.rule] = FreeSet(DBT_GROUP_RULE);
    const int32_t ruleSet = g.ruleSet[ruleCode];
    const int32_t listSet = g.listSet[k.list];
    if (elsetMode) {
        GroupRecord e;
        if (ReadGroup(elsetGroup, &e) && e.listSet[ABQ_LIST_ELEMENTS] > 0)
            ListToRules(DBT_GROUP_LIST, e.listSet[ABQ_LIST_ELEMENTS], ruleSet);
    }
    // A deck that ends inside the data still gives its set: nothing read is lost.
    bool ended = false;
    for (;;) {
        const int32_t got = Abq_NextDataLine();
        if (got < 0) ended = true;
        if (got <= 0) break;
        if (!r->freeFormat) {
            if (generate) {
                Abq_SetColumns({5, 5, 5});
                Abq_SplitColumns(r->line, 3);
                Abq_SetFieldCount(3);
            } else {
                Abq_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
                Abq_SplitColumns(r->line, 16);
                Abq_SetFieldCount(16);
            }
        }
        if (generate) {
            // First, last and increment, each an integer (a blank last is the first, a blank
            // increment 1; an increment of 0 is 1, as CalculiX reads it). A line of another field,
            // more fields, or a run that holds no ID a node or element can have (the last before
            // the first, an ID outside 1 to 99999999) cannot be meant as one: a lost keyword's data
            // line (`FIX, 1, 3` of a *BOUNDARY) or a damaged one, named and not read.
            int32_t v[3] = {0, 0, 1};
            bool meant = true, lastGiven = false;
            int32_t given = 0;
            for (int32_t i = 0; i < Abq_FieldCount(); ++i) {
                char text[FLD_FIELD_CHARS];
                std::memcpy(text, Abq_Field(i), sizeof text);
                if (text[0] == '\0') continue;
                given = i + 1;
                int32_t n = 0;
                if (i >= 3 || !(Fld_ParseInt(text, 0, &n) || WholeReal(text, &n))) meant = false;
                else v[i] = n;
                if (i == 1) lastGiven = true;
            }
            if (!lastGiven) v[1] = v[0];
            if (given < 1 || v[0] < 1 || v[1] < v[0] || v[2] < 0 || Id_IsNone(v[1])) meant = false;
            if (meant) {
                AppendRule(g.ruleSet[k.rule], v[0], v[1], v[2]);
                r->setRunsListed[std::string(nodes ? "NSET " : "ELSET ") + name].push_back({v[0], v[1], v[2]});
            } else
                Abq_NoteDamagedLine(nodes ? "*NSET, GENERATE Line(s) of no Run of IDs (First, Last and Increment, "
                                            "Integers from 1 to 99999999, the Last not before the First): Skipped"
                                          : "*ELSET, GENERATE Line(s) of no Run of IDs (First, Last and Increment, "
                                            "Integers from 1 to 99999999, the Last not before the First): Skipped");
            continue;
        }
        for (int32_t i = 0; i < Abq_FieldCount(); ++i) {
            int32_t v = 0;
            char text[FLD_FIELD_CHARS];
            std::memcpy(text, Abq_Field(i), sizeof text);
            if (text[0] == '\0') continue;
            if (RealNotMember(text)) {
                Abq_NoteDamagedLine(nodes ? "*NSET Line(s) Holding a Real Number, No Member (Members Are Integers or Set "
                                            "Names): Skipped"
                                          : "*ELSET Line(s) Holding a Real Number, No Member (Members Are Integers or "
                                            "Set Names): Skipped");
                continue;
            }
            if (Fld_ParseInt(text, 0, &v) || WholeReal(text, &v)) {
                // An ID past 99999999 names a node or element the deck cannot give: a dangling
                // reference, counted with the others. One of 0 or below is no ID at all (CalculiX
                // passes it over too): counted for a note.
                if (v >= 1 && !Id_IsNone(v)) IdList_Add(DBT_GROUP_LIST, listSet, v);
                if (v >= 1) r->setIdsListed[std::string(nodes ? "NSET " : "ELSET ") + name].insert(v);
                else {
                    auto& below = r->setMembersBelowOne[{k.table, groupId}];
                    below.first = std::string(nodes ? "NSET " : "ELSET ") + name;
                    ++below.second;
                }
                continue;
            }
            // The name of a set of the same kind stands for its members as they are by now.
            std::vector<int32_t> members;
            if (!Abq_SetMembers(k.table, text, &members)) {
                ++r->unresolvedSetNames[std::string(nodes ? "NSET " : "ELSET ") + text];
                continue;
            }
            for (const int32_t m : members) IdList_Add(DBT_GROUP_LIST, listSet, m);
        }
    }
    if (generate || elsetMode) {
        g.evalFlags = GRP_EVAL_PENDING;
        Db_Write(groupId, &g);
        uint8_t evaluated = 0;
        Grp_Evaluate(groupId, 1, &evaluated);
        if (generate) r->generatedSets[groupId] = {r->nodeCount, r->elementCount};
    } else {
        ListToRules(DBT_GROUP_LIST, listSet, g.ruleSet[k.rule]);
        Db_Write(groupId, &g);
    }
    return !ended;
}

bool ReadSets(const SetKind& k, bool nodes, int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        Register(k);
        return true;
    }
    if (pass != 1) return true;
    for (;;) {
        // A set without an ID: the driver passes over its data lines.
        if (!ReadOne(k, nodes)) return false;
        if (!Abq_KeywordIs(Abq_Field(0), k.repeat, false)) break;
        r->linePending = 0;
    }
    r->linePending = 1;
    return true;
}

}  // namespace

bool Abq_ReadNset(int32_t pass) { return ReadSets(NSET, true, pass); }

void Abq_SetTitle(char* title, size_t size, const char* name, const char* suffix)
{
    const std::string whole = std::string(name) + suffix;
    if (whole.size() > 25) Abq_Reader()->cutTitles.insert(name);
    std::snprintf(title, size, "%.*s", 25, whole.c_str());
}

void Abq_AddSetMembers(int32_t table, const char* name, std::vector<int32_t> ids)
{
    const SetKind& k = table == ABQ_NAMES_NSET ? NSET : ELSET;
    const int32_t groupId = Abq_FindName(table, name);
    if (groupId < 1 || ids.empty()) return;
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) {
        Ent_InitRecord(DBT_GROUP, &g);
        Abq_SetTitle(g.title, sizeof g.title, name, k.suffix);
    }
    if (g.ruleSet[k.rule] <= 0) g.ruleSet[k.rule] = FreeSet(DBT_GROUP_RULE);
    if (g.listSet[k.list] <= 0) g.listSet[k.list] = FreeSet(DBT_GROUP_LIST);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        AppendRule(g.ruleSet[k.rule], ids[i], j == i ? 0 : ids[j], 1);
        for (size_t m = i; m <= j; ++m) IdList_Add(DBT_GROUP_LIST, g.listSet[k.list], ids[m]);
        i = j + 1;
    }
    Db_Write(groupId, &g);
}
bool Abq_ReadElset(int32_t pass) { return ReadSets(ELSET, false, pass); }

void Abq_RefreshGeneratedSet(int32_t groupId)
{
    AbqInputReader* r = Abq_Reader();
    const auto at = r->generatedSets.find(groupId);
    if (at == r->generatedSets.end()) return;
    const std::array<int32_t, 2> now{r->nodeCount, r->elementCount};
    if (at->second == now) return;
    at->second = now;
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) return;
    g.evalFlags = GRP_EVAL_PENDING;
    Db_Write(groupId, &g);
    uint8_t evaluated = 0;
    Grp_Evaluate(groupId, 1, &evaluated);
}

void Abq_RefreshGeneratedSets()
{
    std::vector<int32_t> ids;
    for (const auto& entry : Abq_Reader()->generatedSets) ids.push_back(entry.first);
    for (const int32_t id : ids) Abq_RefreshGeneratedSet(id);
}

int32_t Abq_FreeGroupSet(int32_t type) { return FreeSet(type); }

void Abq_ListToRules(int32_t listType, int32_t listSet, int32_t ruleSet) { ListToRules(listType, listSet, ruleSet); }

void Abq_GiveSetSystem(const char* name, int32_t csys)
{
    std::vector<int32_t> ids;
    if (csys <= 0 || !Abq_SetMembers(ABQ_NAMES_NSET, name, &ids)) return;
    for (const int32_t id : ids) {
        NodeRecord n;
        if (!Abq_ReadNodeRecord(id, &n) || n.outCsys == csys) continue;
        n.outCsys = csys;
        int32_t key = id;
        if (!Db_Write(key, &n)) {
            Abq_Reader()->goOn = 0;
            return;
        }
    }
}
