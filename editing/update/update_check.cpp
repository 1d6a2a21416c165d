// The consistency check: the recount of Update Database run against a sink, compared with the
// counters the records hold, and a look for scratch sets that a command forgot to delete.
#include "editing/update/update_check.h"

#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "editing/update/update_internal.h"
#include "core/msg/message_output.h"
#include "entities/entity_hooks.h"

namespace {

constexpr int32_t MAX_COUNTERS = 7;
constexpr int32_t FIRST_SCRATCH_SET = 99999994;
constexpr int32_t LAST_SCRATCH_SET = 99999999;

using Counters = std::array<int64_t, MAX_COUNTERS>;

struct UpdateCheckState {
    std::map<std::pair<int32_t, int32_t>, Counters> expected;  // (type, ID) -> recounted values
    std::vector<std::string>* problems = nullptr;
    int32_t found = 0;
};
UpdateCheckState g_check;

void Report(const std::string& line)
{
    ++g_check.found;
    if (g_check.problems) g_check.problems->push_back(line);
}

std::string CheckedTypeName(int32_t type)
{
    char name[21];
    Entities_TypeName(type, name);
    std::string text = name;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "type " + std::to_string(type) : text;
}

void CountInto(int32_t type, int32_t set, int32_t id, int32_t counter, int32_t delta)
{
    if (set != SET_MAIN || counter < 0 || counter >= MAX_COUNTERS) return;
    Counters& c = g_check.expected.try_emplace({type, id}, Counters{}).first->second;
    c[static_cast<size_t>(counter)] += delta;
}

void NoteMissing(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    std::string line = "missing " + CheckedTypeName(missingType) + " " + std::to_string(missingId) + " named by " +
                       CheckedTypeName(ownerType) + " " + std::to_string(ownerId);
    if (set != 0) line += " of set " + std::to_string(set);
    Report(line);
}

void CompareCounters()
{
    for (const UpdateCounted& kind : UPDATE_COUNTED) {
        const int32_t size = Db_RecordSize(kind.type);
        if (size < kind.counters * 4) continue;
        for (int32_t id = Update_First(kind.type, SET_MAIN, kind.firstId); !Id_IsNone(id);
             id = Update_Next(kind.type, SET_MAIN, id)) {
            int32_t stored[MAX_COUNTERS] = {};
            int32_t at = id;
            if (!Db_ReadBytes(kind.type, at, stored, kind.counters * 4)) continue;
            const auto found = g_check.expected.find({kind.type, id});
            for (int32_t c = 0; c < kind.counters; ++c) {
                const int64_t want = found == g_check.expected.end() ? 0 : found->second[static_cast<size_t>(c)];
                if (stored[c] == want) continue;
                Report(CheckedTypeName(kind.type) + " " + std::to_string(id) + " counter " + std::to_string(c) +
                       " is " + std::to_string(stored[c]) + ", references " + std::to_string(want));
            }
        }
    }
}

void FindScratch()
{
    for (int32_t type = 0; type <= DBT_LAST_REGISTERED; ++type) {
        if (type == DBT_CHANGE_LOG || Db_RecordSize(type) <= 0) continue;
        for (int32_t set = FIRST_SCRATCH_SET; set <= LAST_SCRATCH_SET; ++set)
            if (!Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1)))
                Report("scratch set " + std::to_string(set) + " of type " + std::to_string(type) + " left behind");
    }
    for (int32_t set = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 0); set >= 0 && set <= ID_MAX;
         set = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_NEXT, set)) {
        if (set >= FIRST_SCRATCH_SET) break;  // reported above
        Report("scratch list " + std::to_string(set) + " of type " + std::to_string(DBT_ID_BITS) + " left behind");
    }
}

}  // namespace

bool Model_CheckConsistency(std::vector<std::string>* problems)
{
    g_check = UpdateCheckState{};
    g_check.problems = problems;
    const ModelHeader header = *Db_Header();

    Db_SetRefCountSink(CountInto);
    Update_SetDanglingSink(NoteMissing);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    *Db_Header() = header;

    CompareCounters();
    FindScratch();
    const bool clean = g_check.found == 0;
    g_check = UpdateCheckState{};
    return clean;
}

namespace {

void IgnoreCount(int32_t, int32_t, int32_t, int32_t, int32_t) {}

// An element without a property (ID 0) is one the model has not given one yet: a matter for
// Update Database, not damage of the file. Every other missing record, ID 0 included (an element
// whose node slot a damaged page zeroed), is damage.
void NoteMissingRecord(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    if (missingId == 0 && missingType == DBT_PROPERTY && ownerType == DBT_ELEMENT) return;
    NoteMissing(missingType, missingId, ownerType, set, ownerId);
}

std::vector<int32_t>* g_withoutProperty = nullptr;

void NoteWithoutProperty(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t, int32_t ownerId)
{
    if (missingId == 0 && missingType == DBT_PROPERTY && ownerType == DBT_ELEMENT && g_withoutProperty)
        g_withoutProperty->push_back(ownerId);
}

}  // namespace

int32_t Model_FindElementsWithoutProperty(std::vector<int32_t>* ids)
{
    std::vector<int32_t> found;
    g_withoutProperty = &found;
    const ModelHeader header = *Db_Header();
    Db_SetRefCountSink(IgnoreCount);
    Update_SetDanglingSink(NoteWithoutProperty);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    *Db_Header() = header;
    g_withoutProperty = nullptr;
    if (ids) *ids = found;
    return static_cast<int32_t>(found.size());
}

int32_t Model_FindMissingReferences(std::vector<std::string>* problems)
{
    g_check = UpdateCheckState{};
    g_check.problems = problems;
    const ModelHeader header = *Db_Header();
    Db_SetRefCountSink(IgnoreCount);
    Update_SetDanglingSink(NoteMissingRecord);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    *Db_Header() = header;
    const int32_t found = g_check.found;
    g_check = UpdateCheckState{};
    return found;
}

bool Model_NameMissingReferences(const char* fileName)
{
    std::vector<std::string> problems;
    const int32_t found = Model_FindMissingReferences(&problems);
    if (found == 0) return true;
    std::string named;
    for (size_t i = 0; i < problems.size() && i < 3; ++i) named += (i ? ", " : "") + problems[i];
    if (problems.size() > 3) named += ", ...";
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "The model file %s is damaged: %d reference(s) to records it does not hold (%s).",
                  fileName, static_cast<int>(found), named.c_str());
    return false;
}
