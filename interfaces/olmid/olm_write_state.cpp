// The Olmid writer state of one translation, its in-memory tables (element entries, generated
// nodes), the header's clock and the hooks the shell installs.
#include <cstring>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "interfaces/olmid/olmid_writer.h"

// Keeps the shared state of a translation where the writer's functions reach it through
// g_OlmWriter and a few accessors instead of passing it along. Olm_ResetState fills a caller's
// state with defaults and the first free node number, but neither publishes it in g_OlmWriter nor
// empties the tables. Olm_ResetWriter drops the pointer, clock, hooks and tables together, without
// deleting the state object.
OlmidWriterState* g_OlmWriter = nullptr;

struct OlmWriterTables {
    std::map<int32_t, OlmElementEntry> entries;
    std::vector<OlmGeneratedNode> generated;
};

namespace {
OlmWriterTables s_olmTables;
time_t (*s_olmClock)() = nullptr;
OlmidWriterHooks s_olmWriterHooks{};
}  // namespace

OlmWriterTables* Olm_Tables() { return &s_olmTables; }

// Null means the element has no entry. The pointer goes into the map, so it survives later
// insertions but not Olm_ClearTables.
OlmElementEntry* Olm_FindEntry(int32_t element)
{
    const auto it = s_olmTables.entries.find(element);
    return it == s_olmTables.entries.end() ? nullptr : &it->second;
}

void Olm_SetEntry(int32_t element, const OlmElementEntry& entry) { s_olmTables.entries[element] = entry; }

std::vector<int32_t> Olm_EntryElements()
{
    std::vector<int32_t> ids;
    ids.reserve(s_olmTables.entries.size());
    for (const auto& e : s_olmTables.entries) ids.push_back(e.first);
    return ids;
}

std::vector<OlmGeneratedNode>& Olm_GeneratedNodes() { return s_olmTables.generated; }

void Olm_ClearTables() { s_olmTables = OlmWriterTables{}; }

void Olm_ResetState(OlmidWriterState* s, int32_t analysisType)
{
    std::memset(s, 0, sizeof *s);
    s->analysisType = analysisType;
    // Buckling is stored as a modal run plus a flag, so tests for ATYPE_MODES cover both.
    if (analysisType == ATYPE_BUCKLING) {
        s->analysisType = ATYPE_MODES;
        s->buckling = 1;
    }
    s->cont = 1;
    // Takes the first gap counting from 1: with nodes 1, 2 and 4 stored, the result is 3.
    int32_t free = 1;
    while (Db_RecordExists(DBT_NODE, SET_MAIN, free)) ++free;
    s->nextFreeNode = free;
    s->noGapYet = 1;
    s->stepLoading = 0;
    s->steps = 1;
    s->maxTempChange = 10.0;
    // dialog 233 and 239 defaults
    s->autoMerge = 1;
    s->mergeTolerance = 1e-8;
    s->wavefront = 1;
    s->reactions = s->displacements = s->stresses = s->postProcessing = s->strains = 1;
    s->independentLoads = 1;
    s->modes = 10;
    s->method = 1;
    s->criterion = 0.001;
}

void Olm_SetClock(time_t (*clock)()) { s_olmClock = clock; }
time_t Olm_Now() { return s_olmClock != nullptr ? s_olmClock() : std::time(nullptr); }

void Olm_InstallWriterHooks(const OlmidWriterHooks& hooks)
{
    // A null member leaves the installed hook in place; Olm_ResetWriter is what removes hooks.
    if (hooks.skipComments) s_olmWriterHooks.skipComments = hooks.skipComments;
    if (hooks.writeModelNotes) s_olmWriterHooks.writeModelNotes = hooks.writeModelNotes;
}

bool Olm_SkipComments() { return s_olmWriterHooks.skipComments != nullptr && s_olmWriterHooks.skipComments(); }

void Olm_WriteModelNotesHook(void (*printLine)(const char*))
{
    if (s_olmWriterHooks.writeModelNotes) s_olmWriterHooks.writeModelNotes(printLine);
}

void Olm_ResetWriter()
{
    g_OlmWriter = nullptr;
    s_olmClock = nullptr;
    s_olmWriterHooks = OlmidWriterHooks{};
    Olm_ClearTables();
}
