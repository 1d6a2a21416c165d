// How the MARC deck names and defines element and node sets: base-36 set names, DEFINE SET cards
// as ranges or lists, one set per run of equal keys of a sort list, and the group sets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/group_record.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "editing/groups/group_eval.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/marc/marc_writer.h"

namespace {

// Writes named element and node sets to the deck through OutFile_Printf. Marc_WriteGroupSets
// gathers the members of evaluated groups and of the scratch tables of MarcActiveOptions, which
// must be set and filled by then, and hands them to Marc_WriteSet. Marc_WriteKeySets takes a list
// already ordered by its keys, cuts it into runs and writes each through Marc_WriteSet or
// Marc_WriteSetUnion. The names come from Marc_WriteSetName, whose returned pointers share one
// ring of static buffers.
constexpr int32_t MARC_SET_NAME_RING = 8;
constexpr int32_t MARC_SET_NAME_CHARS = 32;

// The slots are reused in turn, so a name stays intact through the next seven calls and is
// overwritten by the eighth.
struct MarcSetsState {
    char ring[MARC_SET_NAME_RING][MARC_SET_NAME_CHARS];
    int32_t next;
};
MarcSetsState s_marcSets;

// Digits are taken from the low end and inserted in front: 1000 gives 28 ('s'), then 27 ('r'), so
// the result is "rs". A negative ID is converted as its unsigned 32-bit value.
std::string MarcSetsBase36(int32_t id)
{
    // The loop below makes no turn for zero and would return an empty string.
    if (id == 0) return "0";
    std::string out;
    uint32_t v = static_cast<uint32_t>(id);
    while (v > 0) {
        const uint32_t d = v % 36;
        out.insert(out.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)));
        v /= 36;
    }
    return out;
}

// The members of a group of one entity type after evaluation; false when the group cannot be had.
bool MarcSetsGroupMembers(int32_t groupId, int32_t entityType, std::vector<int32_t>* out)
{
    uint8_t evaluated = 0;
    GroupRecord g{};
    if (!Grp_Evaluate(groupId, 1, &evaluated) || !Db_Read(groupId, &g)) return false;
    const int32_t list = g.listSet[Grp_TypeToCategory(entityType)];
    // A group without a list for this type is a success with no members, not a failure.
    if (list <= 0) return true;
    for (int32_t n = IdList_Next(DBT_GROUP_LIST, list, -1); Id_IsValid(n); n = IdList_Next(DBT_GROUP_LIST, list, n))
        out->push_back(n);
    // std::unique drops only neighbouring duplicates, so the sort must come first; Marc_WriteSet
    // also needs ascending members to find its ranges.
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    return true;
}

}  // namespace

const char* Marc_WriteSetName(const char* prefix, int32_t id)
{
    char* slot = s_marcSets.ring[s_marcSets.next];
    s_marcSets.next = (s_marcSets.next + 1) % MARC_SET_NAME_RING;
    const std::string suffix = id == -1 ? std::string("ALL") : MarcSetsBase36(id);
    std::snprintf(slot, MARC_SET_NAME_CHARS, "%s%s", prefix, suffix.c_str());
    return slot;
}

void Marc_SortList(std::vector<MarcSortEntry>* list)
{
    std::stable_sort(list->begin(), list->end(), [](const MarcSortEntry& a, const MarcSortEntry& b) {
        if (a.key1 != b.key1) return a.key1 < b.key1;
        return a.key2 < b.key2;
    });
}

void Marc_WriteComment(int32_t entityType, int32_t id, const char* title)
{
    if (Marc_SkipComments()) return;
    char text[27];
    Txt_CopyBounded(text, title != nullptr ? title : "", sizeof text);
    Deck_CleanText(text);
    if (text[0] == '\0') Msg_LoadString(MSG_UNTITLED, text, 26);
    OutFile_Printf("COMMENT, %s %s %ld : %s\n", Shell_Caption() != nullptr ? Shell_Caption() : "",
                   Shell_EntityTypeName(entityType), static_cast<long>(id), text);
}

void Marc_WriteSet(int32_t commentType, const char* title, int32_t id, const char* prefix, const char* keyword,
                   const std::vector<int32_t>& members)
{
    // An empty set is not written: the deck names no set it does not define.
    if (members.empty()) return;
    if (commentType != 0) Marc_WriteComment(commentType, id, title);
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (int32_t m : members) {
        // Only the last range can grow, which is why the members have to ascend: 5, 6, 7, 9
        // becomes 5 to 7 and 9 to 9.
        if (!ranges.empty() && ranges.back().second + 1 == m) ranges.back().second = m;
        else ranges.push_back({m, m});
    }
    OutFile_Printf("DEFINE, %s, SET, %s\n", keyword, Marc_WriteSetName(prefix, id));
    const size_t count = members.size();
    // Ranges are written for at most three runs, and no more than one per ten members: 20 members
    // in two runs pass (2 < 3), nine consecutive ones do not (1 < 1) and are listed.
    if (ranges.size() < 4 && ranges.size() < count / 10 + 1) {
        for (size_t k = 0; k < ranges.size(); ++k)
            OutFile_Printf("%s%ld TO %ld BY %ld", k == 0 ? "" : " AND ", static_cast<long>(ranges[k].first),
                           static_cast<long>(ranges[k].second), 1L);
        OutFile_Printf("\n");
        return;
    }
    size_t onLine = 0;
    for (size_t k = 0; k < count; ++k) {
        const long m = members[k];
        if (k == 0) {
            OutFile_Printf("%ld", m);
            onLine = 1;
        } else if (onLine == 10) {
            // Ten IDs fill a line; the trailing C continues the list on the next one.
            OutFile_Printf(" C\n%ld", m);
            onLine = 1;
        } else {
            OutFile_Printf(",%ld", m);
            ++onLine;
        }
    }
    // A last line holding one ID still ends as a list.
    if (onLine == 1) OutFile_Printf(",");
    OutFile_Printf("\n");
}

void Marc_WriteSetUnion(int32_t id, const char* prefix, const char* unionPrefix, const char* keyword,
                        const std::vector<int32_t>& unionIds)
{
    OutFile_Printf("DEFINE, %s, SET, %s\n", keyword, Marc_WriteSetName(prefix, id));
    for (size_t k = 0; k < unionIds.size(); ++k)
        OutFile_Printf("%s%s", k == 0 ? "" : " AND ", Marc_WriteSetName(unionPrefix, unionIds[k]));
    OutFile_Printf("\n");
}

void Marc_WriteKeySets(const std::vector<MarcSortEntry>& list, std::set<int32_t>* done, const char* prefix,
                       const char* unionPrefix, const char* keyword, bool unionAllowed)
{
    size_t start = 0;
    while (start < list.size()) {
        // The run is measured from its first entry, so whole-number keys group only when equal.
        // Equal keys must already be adjacent, or the same set name would be defined twice.
        size_t end = start + 1;
        while (end < list.size() && std::fabs(list[end].key1 - list[start].key1) <= 0.5) ++end;
        const int32_t runId = static_cast<int32_t>(std::lround(list[start].key1));
        // Fewer than six entries, counted before duplicates are dropped, become a union of the
        // sets named after the second key; otherwise the entity IDs themselves are written.
        if (unionAllowed && end - start < 6) {
            std::vector<int32_t> props;
            for (size_t k = start; k < end; ++k) {
                const int32_t p = static_cast<int32_t>(std::lround(list[k].key2));
                if (std::find(props.begin(), props.end(), p) == props.end()) props.push_back(p);
            }
            Marc_WriteSetUnion(runId, prefix, unionPrefix, keyword, props);
        } else {
            std::vector<int32_t> members;
            for (size_t k = start; k < end; ++k) members.push_back(list[k].id);
            std::sort(members.begin(), members.end());
            Marc_WriteSet(0, nullptr, runId, prefix, keyword, members);
        }
        done->insert(runId);
        start = end;
    }
}

void Marc_WriteGroupSets()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    if (o->groupSets) {
        GroupRecord g{};
        for (int32_t id = 0; Db_ReadNext(&id, &g);) {
            std::vector<int32_t> nodes, elements;
            // A group that fails for either type is skipped whole, so no half of it is written.
            if (!MarcSetsGroupMembers(id, DBT_NODE, &nodes) || !MarcSetsGroupMembers(id, DBT_ELEMENT, &elements))
                continue;
            GroupRecord fresh{};
            const char* title = Db_Read(id, &fresh) ? fresh.title : "";
            char text[sizeof fresh.title + 1];
            Txt_CopyBounded(text, title, sizeof text);
            if (!nodes.empty()) Marc_WriteSet(DBT_GROUP, text, id, "GRN", "NODE", nodes);
            if (!elements.empty()) Marc_WriteSet(DBT_GROUP, text, id, "GRE", "ELEMENT", elements);
        }
    }
    // The scratch tables are std::set and iterate in ascending order, as Marc_WriteSet requires.
    // The ALL sets do not depend on groupSets.
    const std::vector<int32_t> elements(o->scratch.typedElementIds.begin(), o->scratch.typedElementIds.end());
    const std::vector<int32_t> nodes(o->scratch.writtenNodes.begin(), o->scratch.writtenNodes.end());
    Marc_WriteSet(0, nullptr, -1, "GRE", "ELEMENT", elements);
    Marc_WriteSet(0, nullptr, -1, "GRN", "NODE", nodes);
}
