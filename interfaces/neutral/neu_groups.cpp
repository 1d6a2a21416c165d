// Neutral-file blocks of groups: the whole group with its rules and evaluated member lists (408),
// and the oldest layout of rules alone in the former rule-code numbering (8, read only).
#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_messages.h"

namespace {

constexpr int32_t MSG_BOUNDARY_LOST = 10993;
constexpr int32_t MSG_DOF_NODES = 10448;
constexpr int32_t MSG_DOF_CONSTRAINTS = 10449;
constexpr int32_t MSG_SKIPPED = 11250;
constexpr int32_t MAX_RULE_CODE = 91;  // 90 rule sets and two reserved words
constexpr int32_t MAX_CATEGORY = 25;   // 23 list sets and three reserved words
// Lists of this category are read through to their end line but not stored; the reader treats rule
// codes 15 and 16 the same way.
constexpr int32_t BOUNDARY_CATEGORY = 6;

// RuleWord and ListWord carry the numbering on from the arrays into the reserved words. These
// checks stop the build if the arrays and those words no longer form one unbroken run of 4-byte
// entries.
static_assert(offsetof(GroupRecord, reserved360) == offsetof(GroupRecord, ruleSet) + 4 * GROUP_RULES);
static_assert(offsetof(GroupRecord, reserved460) == offsetof(GroupRecord, listSet) + 4 * GROUP_CATEGORIES);

// The word of the record that names the set of a rule code or category, reserved words included.
int32_t* RuleWord(GroupRecord* g, int32_t code)
{
    // There is no range check here, so the caller must already have held the code to 0 to
    // MAX_RULE_CODE. With 90 rule sets, code 89 is the last array entry and code 91 lands in
    // reserved360[1].
    return code < GROUP_RULES ? &g->ruleSet[code] : &g->reserved360[code - GROUP_RULES];
}
// The category must lie in 0 to MAX_CATEGORY. With 23 list sets, category 25 gives reserved460[2].
int32_t* ListWord(GroupRecord* g, int32_t category)
{
    return category < GROUP_CATEGORIES ? &g->listSet[category] : &g->reserved460[category - GROUP_CATEGORIES];
}

// The numbers of rule codes and categories a version carries.
int32_t RuleCodes(bool (*from)(double)) { return from(7.0) ? 90 : from(6.0) ? 87 : from(5.0) ? 79 : 38; }
int32_t Categories(bool (*from)(double)) { return from(6.0) ? 23 : from(5.0) ? 22 : 15; }

// For these codes 0 is a usable value, so the reader of block 408 keeps a range that starts at 0
// instead of raising it to 1.
bool CsysRule(int32_t code) { return code == 0 || code == 1 || code == 4 || code == 18 || code == 19; }
// The values of these codes are not entity IDs, so they are read with Neu_ReadInt and bypass the
// ID reader.
bool PlainRule(int32_t code) { return code == 2 || code == 24 || code == 29 || code == 33 || code == 89; }

// Reads a range value of the rule code: a coordinate-system ID, a plain integer or an entity ID.
void ReadRuleValue(int32_t code, int32_t* v)
{
    if (CsysRule(code)) Neu_ReadId(true, v);
    else if (PlainRule(code)) Neu_ReadInt(v);
    else Neu_ReadId(false, v);
}

// Stores a range as the next record of the rule's set, allocating the set at its first range.
bool StoreRange(int32_t* set, const IdRangeRecord& r)
{
    // A set word of 0 means that no range has been stored yet. The new number goes only into the
    // caller's record in memory, so the group record has to be stored after its last range.
    if (*set == 0) {
        const int32_t s = Db_NextSet(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, 1);
        if (!Neu_ValidId(s)) {
            // With no set number left the whole read stops: running is cleared and the false
            // result is handed up through the block reader.
            Neu_ReadState()->running = 0;
            return false;
        }
        *set = s;
    }
    // The search runs backwards from the highest ID, so ranges keep the order of the file. A set
    // holding records 1 to 3 yields 3 and the new range becomes 4; an empty set yields no valid ID
    // and the range becomes 1.
    int32_t next = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_BEFORE, *set, ID_MAX, 1);
    next = Neu_ValidId(next) ? next + 1 : 1;
    return Neu_StoreRecord(DBT_GROUP_RULE, *set, next, &r);
}

// Works like StoreRange, but adds the ID to a list instead of numbering a record. The set is taken
// at the first member, so an empty category leaves its word at 0 and Neu_WriteGroups passes it
// over.
bool StoreMember(int32_t* set, int32_t id)
{
    if (*set == 0) {
        const int32_t s = Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, 1);
        if (!Neu_ValidId(s)) {
            Neu_ReadState()->running = 0;
            return false;
        }
        *set = s;
    }
    if (!IdList_Add(DBT_GROUP_LIST, *set, id)) {
        Neu_ReadState()->running = 0;
        return false;
    }
    return true;
}

// The group is dropped with what the block still holds; the sets its rules and lists took go too.
void RefuseGroups(int32_t id, GroupRecord* g)
{
    // Both loops run up to and including the highest code, so sets named by the reserved words are
    // deleted too. The group record itself has not been stored at this point, which leaves just
    // its sets to clear.
    for (int32_t k = 0; k <= MAX_RULE_CODE; ++k)
        if (*RuleWord(g, k) > 0) Db_DeleteSet(DBT_GROUP_RULE, *RuleWord(g, k));
    for (int32_t k = 0; k <= MAX_CATEGORY; ++k)
        if (*ListWord(g, k) > 0) Db_DeleteSet(DBT_GROUP_LIST, *ListWord(g, k));
    Msg_Print(MSGF_ERROR, MSG_SKIPPED, Neu_TypeName(DBT_GROUP), static_cast<long>(id));
    // After this the rest of the block is gone from the input, so the caller must return without
    // reading another field.
    Neu_SkipBlock();
}

}  // namespace

// ---------------------------------------------------------------- block 408

bool Neu_ReadGroups()
{
    // Ranges and members are stored as soon as they are read, the group record after them, once
    // its set words are final. A false result means that something could not be stored; a refused
    // group still returns true, and the groups stored before it remain.
    NeutralReadContext* c = Neu_ReadState();
    const bool renumber = Neu_ReadFrom(5.0);
    int32_t count = 0;
    do {
        GroupRecord g;
        // The set words must start at 0 for each group, since StoreRange and StoreMember take a
        // new set only then. Fields the file's version lacks keep the values given here.
        Ent_InitRecord(DBT_GROUP, &g);
        int32_t id = 0;
        // The result is held back until the store at the end, because the group's rules and lists
        // have to be read past even if the group is skipped.
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadByte(&g.evalFlags);
        if (renumber) Neu_ReadBool(&g.noRenumber);
        if (c->statusMessages)
            Msg_Print(MSGF_WARNING, MSG_READING_ENTITY, Neu_TypeName(DBT_GROUP), static_cast<long>(id));
        Neu_NextLine();
        Neu_ReadString(g.title, sizeof g.title);
        Neu_NextLine();
        Neu_ReadId(false, &g.layerMin);
        Neu_ReadId(false, &g.layerMax);
        Neu_ReadByte(&g.layerMode);
        Neu_NextLine();
        Neu_ReadShort(&g.coordClipOn);
        Neu_ReadShort(&g.clipAxis);
        Neu_ReadShort(&g.clipMode);
        Neu_ReadId(true, &g.clipCsys);
        Neu_ReadReal(&g.clipMin);
        Neu_ReadReal(&g.clipMax);
        Neu_NextLine();
        Neu_ReadShort(&g.planeClipKind);
        Neu_ReadBool(&g.planeClipOutside);
        // Each plane takes three lines: its two flags, its point and its normal. The reader steps
        // to a line before reading it while the writer ends it afterwards, so a line added on one
        // side needs its match on the other.
        for (int32_t p = 0; p < 6; ++p) {
            Neu_NextLine();
            Neu_ReadBool(&g.planeOn[p]);
            Neu_ReadBool(&g.planeSide[p]);
            Neu_NextLine();
            for (double& v : g.planePoint[p]) Neu_ReadReal(&v);
            Neu_NextLine();
            for (double& v : g.planeNormal[p]) Neu_ReadReal(&v);
        }
        // Rules.
        Neu_NextLine();
        // The file gives the number of rule codes here, but the sections end at a negative code,
        // so the number is read and not used.
        int32_t ignored = 0;
        Neu_ReadInt(&ignored);
        while (!Neu_Exhausted()) {
            Neu_NextLine();
            // Preset to -1, so that a read which leaves it untouched ends the section.
            int32_t code = -1;
            Neu_ReadInt(&code);
            if (code < 0 || c->truncated) break;
            // A higher code has no word in the record, and RuleWord would index past the reserved
            // words. The whole group is refused, and the count reported covers the groups stored
            // so far.
            if (code > MAX_RULE_CODE) {
                RefuseGroups(id, &g);
                Neu_ReportTranslated(count, DBT_GROUP);
                return true;
            }
            const bool boundary = code == 15 || code == 16;
            // Reported once per code, not per range. The ranges are still read below to reach
            // their end line.
            if (boundary) Msg_Print(MSGF_ERROR, MSG_BOUNDARY_LOST, static_cast<long>(id));
            while (!Neu_Exhausted()) {
                Neu_NextLine();
                IdRangeRecord r{};
                int32_t mode = 0;
                ReadRuleValue(code, &r.from);
                ReadRuleValue(code, &r.to);
                Neu_ReadInt(&r.step);
                Neu_ReadInt(&mode);
                // All four fields are read before this test, so the end line of four -1 values is
                // used up completely.
                if (r.from < 0 || c->truncated) break;
                r.mode = static_cast<int16_t>(mode);
                if (boundary) continue;
                const bool csys = CsysRule(code);
                // No entity has the ID 0, so 0 to 50 becomes 1 to 50. A range 0 to 0 stays as it
                // is and is dropped by the next test, unless the code takes coordinate systems.
                if (r.from == 0 && r.to >= 1 && !csys) r.from = 1;
                if (r.from >= 1 || (csys && r.from == 0))
                    if (!StoreRange(RuleWord(&g, code), r)) return false;
            }
        }
        // Member lists.
        Neu_NextLine();
        Neu_ReadInt(&ignored);
        while (!Neu_Exhausted()) {
            Neu_NextLine();
            int32_t category = -1;
            Neu_ReadInt(&category);
            if (category < 0 || c->truncated) break;
            if (category > MAX_CATEGORY) {
                RefuseGroups(id, &g);
                Neu_ReportTranslated(count, DBT_GROUP);
                return true;
            }
            const bool boundary = category == BOUNDARY_CATEGORY;
            if (boundary) Msg_Print(MSGF_ERROR, MSG_BOUNDARY_LOST, static_cast<long>(id));
            while (!Neu_Exhausted()) {
                Neu_NextLine();
                int32_t member = 0;
                // Coordinate-system members need the other form of the ID reader, as their rules
                // do in ReadRuleValue.
                Neu_ReadId(category == GCAT_CSYS, &member);
                // The writer ends a list with -1; a 0 ends it as well.
                if (member <= 0 || c->truncated) break;
                if (!boundary && !StoreMember(ListWord(&g, category), member)) return false;
            }
        }
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_GROUP, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_GROUP, SET_MAIN, id, &g)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_GROUP);
    return true;
}

void Neu_WriteGroups()
{
    // The target version limits what is written. For a 5.0 file 79 rule codes go out, so the rules
    // of codes 79 to 89 are left out; the reserved words are not written for any version.
    const int32_t codes = RuleCodes(Neu_WriteFrom);
    const int32_t categories = Categories(Neu_WriteFrom);
    const bool renumber = Neu_WriteFrom(5.0);
    int32_t count = 0;
    Neu_BeginBlock(408);
    for (int32_t id = Db_NextId(0, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_GROUP, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        GroupRecord g;
        // Db_Read gets a copy, so the walk goes on from id whatever the call does to its argument.
        int32_t rid = id;
        if (!Db_Read(rid, &g)) continue;
        Neu_WriteId(id);
        Neu_WriteByte(g.evalFlags);
        if (renumber) Neu_WriteBool(g.noRenumber);
        Neu_EndLine();
        // One byte longer than the field and zeroed, so a title that fills the field completely
        // still ends in a zero.
        char title[sizeof g.title + 1] = {};
        std::memcpy(title, g.title, sizeof g.title);
        Neu_WriteString(title);
        Neu_EndLine();
        Neu_WriteId(g.layerMin);
        Neu_WriteId(g.layerMax);
        Neu_WriteByte(g.layerMode);
        Neu_EndLine();
        Neu_WriteShort(g.coordClipOn);
        Neu_WriteShort(g.clipAxis);
        Neu_WriteShort(g.clipMode);
        Neu_WriteId(g.clipCsys);
        Neu_WriteReal(g.clipMin);
        Neu_WriteReal(g.clipMax);
        Neu_EndLine();
        Neu_WriteShort(g.planeClipKind);
        Neu_WriteBool(g.planeClipOutside);
        Neu_EndLine();
        for (int32_t p = 0; p < 6; ++p) {
            Neu_WriteBool(g.planeOn[p]);
            Neu_WriteBool(g.planeSide[p]);
            Neu_EndLine();
            for (double v : g.planePoint[p]) Neu_WriteReal(v);
            Neu_EndLine();
            for (double v : g.planeNormal[p]) Neu_WriteReal(v);
            Neu_EndLine();
        }
        // This is the number of codes the version knows, not the number of rules that follow.
        // Neu_ReadGroups passes over it.
        Neu_WriteInt(codes);
        Neu_EndLine();
        for (int32_t k = 0; k < codes; ++k) {
            const int32_t set = g.ruleSet[k];
            if (set <= 0) continue;
            Neu_WriteInt(k);
            Neu_EndLine();
            for (int32_t r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(r);
                 r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_NEXT, set, r, 1)) {
                IdRangeRecord range;
                int32_t rr = r;
                // A negative start would be taken for the end of the ranges when the file is read
                // back, so such a record is left out.
                if (!Db_Read(rr, &range, set) || range.from < 0) continue;
                Neu_WriteInt(range.from);
                Neu_WriteInt(range.to);
                Neu_WriteInt(range.step);
                Neu_WriteInt(range.mode);
                Neu_EndLine();
            }
            for (int32_t i = 0; i < 4; ++i) Neu_WriteInt(-1);
            Neu_EndLine();
        }
        Neu_WriteInt(-1);
        Neu_EndLine();
        Neu_WriteInt(categories);
        Neu_EndLine();
        for (int32_t k = 0; k < categories; ++k) {
            const int32_t set = g.listSet[k];
            if (set <= 0) continue;
            Neu_WriteInt(k);
            Neu_EndLine();
            for (int32_t m = IdList_Next(DBT_GROUP_LIST, set, -1); Neu_ValidId(m);
                 m = IdList_Next(DBT_GROUP_LIST, set, m)) {
                Neu_WriteId(m);
                Neu_EndLine();
            }
            Neu_WriteInt(-1);
            Neu_EndLine();
        }
        Neu_WriteInt(-1);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_GROUP);
}

// ---------------------------------------------------------------- block 8

namespace {

struct OldRule {
    int32_t code;  // new rule code, -1 none
    bool all;      // the range becomes 1 to 99999999
};

// Old codes can share a new one: 1 and 11 both lead to 17, 11 with the full range. The codes 7,
// 10, 17, 21 and 22 are dealt with by the caller before it asks; any other unknown code gives -1
// and its rule is passed over without a message.
OldRule MapOldCode(int32_t old)
{
    switch (old) {
    case 1: return {17, false};
    case 2: return {18, false};
    case 3: return {20, false};
    case 4: return {21, false};
    case 5: return {23, false};
    case 6: return {22, false};
    case 8: return {25, false};
    case 9: return {19, false};
    case 11: return {17, true};
    case 12: return {21, true};
    case 13: return {0, false};
    case 14: return {2, false};
    case 15: return {0, true};
    case 16: return {36, false};
    case 18: return {36, true};
    case 19: return {34, false};
    case 20: return {35, false};
    default: return {-1, false};
    }
}

// The old value is the index into the table, so 6 and 7 both become 7 and 9 becomes 11. The result
// 0 stands for no type and is also given for values outside 1 to 14.
int32_t MapOldType(int32_t v)
{
    static const int32_t TYPES[] = {0, 1, 2, 3, 4, 5, 7, 7, 8, 11, 17, 18, 24, 25, 27};
    return v >= 1 && v <= 14 ? TYPES[v] : 0;
}

}  // namespace

bool Neu_ReadOldGroups()
{
    NeutralReadContext* c = Neu_ReadState();
    int32_t count = 0;
    do {
        GroupRecord g;
        Ent_InitRecord(DBT_GROUP, &g);
        // This layout carries rules without member lists, so the group is marked as still to be
        // evaluated.
        g.evalFlags = GRP_EVAL_PENDING;
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_NextLine();
        Neu_ReadString(g.title, sizeof g.title);
        Neu_NextLine();
        int16_t n = 0;
        Neu_ReadShort(&n);
        // The count governs this list, which has no end line as in block 408. A count of 0 or less
        // reads no rules.
        for (int32_t i = 0; i < n && !Neu_Exhausted(); ++i) {
            Neu_NextLine();
            int32_t from = 0;
            int32_t to = 0;
            int32_t step = 0;
            int16_t old = 0;
            uint8_t add = 0;
            Neu_ReadInt(&from);
            Neu_ReadInt(&to);
            Neu_ReadInt(&step);
            Neu_ReadShort(&old);
            Neu_ReadBool(&add);
            if (c->truncated) break;
            const int16_t mode = add ? 1 : -1;
            // The rule code comes after the range on the line, so the ID offset can be applied
            // only now. Old codes 2, 9 and 13 become 18, 19 and 0, which all take coordinate
            // systems. The codes excluded below hold plain values, are dropped, or get the full
            // range instead.
            if (old == 2 || old == 9 || old == 13) {
                Neu_ApplyIdOffset(true, &from);
                Neu_ApplyIdOffset(true, &to);
            } else if (!(old == 7 || old == 10 || old == 11 || old == 12 || old == 14 || old == 15 || old == 17 ||
                         old == 21 || old == 22)) {
                Neu_ApplyIdOffset(false, &from);
                Neu_ApplyIdOffset(false, &to);
            }
            if (old == 10) {
                Msg_Print(MSGF_ERROR, MSG_DOF_NODES, Neu_TypeName(DBT_GROUP), static_cast<long>(id));
                continue;
            }
            if (old == 17 || old == 21) {
                Msg_Print(MSGF_ERROR, MSG_DOF_CONSTRAINTS, Neu_TypeName(DBT_GROUP), static_cast<long>(id));
                continue;
            }
            if (old == 7) {
                const int32_t s = step > 0 ? step : 1;
                // An end below the start gives a single value: 5 to 0 covers just 5.
                const int32_t last = std::max(from, to);
                // The 64-bit counter keeps the last addition of the step from overflowing when the
                // range ends near the largest 32-bit value.
                for (int64_t v = from; v <= last; v += s) {
                    const int32_t type = MapOldType(static_cast<int32_t>(v));
                    if (type == 0) continue;
                    // Old types do not map to consecutive new ones, so each value becomes a range
                    // of its own. The range 8 to 10 stores 8, 11 and 17.
                    if (!StoreRange(&g.ruleSet[24], IdRangeRecord{type, 0, 1, mode, 0})) return false;
                }
                continue;
            }
            if (old == 22) {
                // One old rule fills two new ones, the same codes that old 19 and 20 fill singly.
                for (int32_t code : {34, 35})
                    if (!StoreRange(&g.ruleSet[code], IdRangeRecord{1, ID_MAX, step, mode, 0})) return false;
                continue;
            }
            const OldRule rule = MapOldCode(old);
            if (rule.code < 0) continue;
            const IdRangeRecord r =
                rule.all ? IdRangeRecord{1, ID_MAX, step, mode, 0} : IdRangeRecord{from, to, step, mode, 0};
            // The highest code MapOldCode returns is 36, so the array is indexed directly without
            // RuleWord.
            if (!StoreRange(&g.ruleSet[rule.code], r)) return false;
        }
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_GROUP, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_GROUP, SET_MAIN, id, &g)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_GROUP);
    return true;
}
