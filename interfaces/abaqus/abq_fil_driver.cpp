// The ABAQUS results-file reader's entry: the file chosen or given, the record dispatch, the
// heading, output request and active-DOF records, one output set per increment or eigenvalue,
// the finish (model check, clean-up of every set made) and the read after a solver run.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "editing/update/update_database.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "platform/win/win_defs.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_store.h"
#include "results/output_bulk.h"

namespace {

constexpr int32_t ANSWER_ASK = -1;
constexpr int32_t SCRATCH_ORDER = 68, SCRATCH_TYPE_71 = 71;

struct Answers {
    std::map<int32_t, int32_t> preset;
    int32_t fallback = ANSWER_ASK;
};
Answers s_answers;
AbqFilUiHooks s_uiHooks;

// A real in the given width and digits, without the blanks that pad it on the left.
void FormatReal(double value, int32_t width, int32_t digits, char* out)
{
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(value, width, digits, text);
    const char* p = text;
    while (*p == ' ') p++;
    std::snprintf(out, TXT_RING_CHARS, "%s", p);
}

// A new output set for the state (value and title by the caller); the record reader stops when the
// store makes none. stepStart: an increment record, which clears the reading-message flags.
void CreateOutputSet(double value, const char* title, bool stepStart)
{
    AbqResultsState* s = g_AbqFil;
    const int32_t set = Out_CreateSet(s->analysisType, ABQ_FIL_PROGRAM, value, title);
    s->outputSet = set;
    if (set == 0) return;
    Out_AppendSetNotes(set, s->path, true);
    if (s->firstOutputSet == 0) s->firstOutputSet = set;
    s->contactCount = 0;
    s->newSet = 1;
    if (stepStart) s->stressesNoted = s->strainsNoted = s->sectionForcesNoted = s->temperaturesNoted = 0;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), (long)set);
}

// ---- record actions (the key is passed to every action) ----

void ReadHeading(int32_t)
{
    char release[9] = {}, date[25] = {}, part[9];
    Abq_FilReadText(true, release);
    for (int32_t i = 0; i < 3; i++)
        if (Abq_FilReadText(true, part) != nullptr) std::strcat(date, part);
    const int32_t elements = Abq_FilReadInt(true);
    const int32_t nodes = Abq_FilReadInt(true);
    Msg_Print(MSGF_HILITE, ABQ_MSG_HEADING, release, date, (long)nodes, (long)elements);
}

void ReadOutputRequest(int32_t)
{
    AbqResultsState* s = g_AbqFil;
    s->outputRequestKind = Abq_FilReadInt(true);
    Abq_FilReadText(false, nullptr);
    Abq_FilReadElementTypeName();
}

void ReadActiveDofs(int32_t)
{
    AbqResultsState* s = g_AbqFil;
    for (int32_t d = 1; d <= 6; d++) s->dofPosition[d] = 0;
    for (int32_t i = 1; i <= 6; i++) {
        const int32_t d = Abq_FilReadInt(true);
        if (d >= 1 && d <= 6) s->dofPosition[d] = i;
    }
    s->dofSeen = 1;
}

void ReadIncrementStart(int32_t)
{
    AbqResultsState* s = g_AbqFil;
    const double totalTime = Abq_FilReadReal(true);
    const double stepTime = Abq_FilReadReal(true);
    Abq_FilReadReal(false);
    Abq_FilReadReal(false);
    const int32_t procedure = Abq_FilReadInt(true);
    const int32_t step = Abq_FilReadInt(true);
    const int32_t increment = Abq_FilReadInt(true);
    Abq_FilReadInt(false);
    Abq_FilReadReal(false);
    const double frequency = Abq_FilReadReal(true);
    s->caseNumber = step;
    char number[TXT_RING_CHARS];
    char title[64];
    FormatReal(stepTime, 8, 5, number);
    std::snprintf(title, sizeof title, "Step %ld-%ld, %s", (long)step, (long)increment, number);
    title[26] = '\0';
    double value = totalTime;
    switch (procedure) {
    case 1:
    case 2:
        s->analysisType = ATYPE_STATIC;
        std::snprintf(title, sizeof title, "Step %ld, Inc %ld", (long)step, (long)increment);
        break;
    case 11:
    case 12:
    case 13:
    case 92:
        s->analysisType = ATYPE_TRANSIENT;
        value = stepTime;
        break;
    case 17:
    case 98:
        s->analysisType = ATYPE_EXPLICIT;
        value = stepTime;
        s->centroidMode = 1;
        break;
    case 31:
        s->analysisType = ATYPE_SS_HEAT;
        std::snprintf(title, sizeof title, "Step %ld, Inc %ld", (long)step, (long)increment);
        break;
    case 32:
    case 33: s->analysisType = ATYPE_TRANSIENT_HEAT; break;
    case 41: s->analysisType = ATYPE_MODES; return;  // each eigenvalue record makes its set
    case 42: s->analysisType = ATYPE_BUCKLING; return;
    case 91:
        s->analysisType = ATYPE_RESPONSE_SPECTRUM;
        value = frequency;
        break;
    case 93:
    case 95:
        s->analysisType = ATYPE_FREQUENCY;
        value = frequency;
        FormatReal(frequency, 8, 5, number);
        std::snprintf(title, sizeof title, "Step %ld, Freq %s", (long)step, number);
        title[26] = '\0';
        break;
    case 94:
        s->analysisType = ATYPE_RANDOM;
        value = frequency;
        break;
    default: s->analysisType = ATYPE_NONE; break;
    }
    CreateOutputSet(value, title, true);
}

// A negative eigenvalue of a modal run (an unstable mode) keeps its sign in the frequency and in
// the title, so that it is not shown as a real frequency.
void ReadEigenvalue(int32_t)
{
    AbqResultsState* s = g_AbqFil;
    s->caseNumber = Abq_FilReadInt(true);
    const double eigenvalue = Abq_FilReadReal(true);
    Abq_FilSkipRecord();
    char number[TXT_RING_CHARS];
    char title[64];
    double value = eigenvalue;
    if (s->analysisType == ATYPE_MODES) {
        value = std::sqrt(std::fabs(eigenvalue)) / 2.0 / M_PI;
        if (eigenvalue < 0.0) value = -value;
        FormatReal(value, 10, 7, number);
        std::snprintf(title, sizeof title, "Mode %ld %s Hz", (long)s->caseNumber, number);
    } else {
        FormatReal(eigenvalue, 10, 7, number);
        std::snprintf(title, sizeof title, "Eigen %ld %s Hz", (long)s->caseNumber, number);
    }
    CreateOutputSet(value, title, false);
}

bool s_endRead = false;  // model mode: the first increment end ends the read

void ReadIncrementEnd(int32_t)
{
    AbqResultsState* s = g_AbqFil;
    if (s->modelMode) {
        s_endRead = true;
        return;
    }
    Abq_FilSkipRecord();
    // A decoded increment end: the decoder passed over the padding and blank lines.
    if (Abq_FilReadingAhead()) return;
    // The rest of the line after an increment is padding; blank lines after it are passed over.
    s->linePos = s->lineLen = 0;
    char next[ABQ_FIL_LINE_CHARS + 1];
    while (!Txt_AtEnd()) {
        next[0] = '\0';
        Txt_ReadLine(next);
        if (!Txt_LineWasRead()) break;
        bool blank = true;
        for (const char* p = next; *p != '\0'; p++)
            if (*p != ' ') blank = false;
        if (!blank) {
            const int32_t n = (int32_t)strnlen(next, ABQ_FIL_LINE_CHARS);
            std::memcpy(s->line, next, (size_t)n);
            s->line[n] = '\0';
            s->lineLen = n;
            break;
        }
    }
}

void ReadModelRecord(int32_t key)
{
    AbqResultsState* s = g_AbqFil;
    if (s->firstModelRecord) {
        s->firstModelRecord = 0;
        const ModelHeader* h = Db_Header();
        s->buildModel = (h->recordCount[DBT_NODE] == 0 && h->recordCount[DBT_ELEMENT] == 0) ? 1 : 0;
    }
    if (!s->buildModel && !s->modelMode) {
        if (key == 1900) Abq_ReadElement(false);
        return;
    }
    switch (key) {
    case 1900: Abq_ReadElement(true); break;
    case 1901: Abq_ReadNode(); break;
    case 1931: Abq_ReadNodeSet(true); break;
    case 1932: Abq_ReadNodeSet(false); break;
    case 1933: Abq_ReadElementSet(true); break;
    case 1934: Abq_ReadElementSet(false); break;
    default: break;
    }
}

void ReadUnsupportedKey(int32_t key)
{
    AbqResultsState* s = g_AbqFil;
    if (key > 999) return;
    if (s->askUnsupported) {
        s->askUnsupported = 0;
        s->readUnsupported = Abq_FilAsk(ABQ_MSG_UNSUPPORTED, nullptr) == 1 ? 1 : 0;
    }
    if (!s->readUnsupported) return;
    const char* name = Abq_UnsupportedName(key);
    Abq_ReadUnsupported(key, name != nullptr ? name : "");
}

void Stresses(int32_t key) { Abq_ReadStresses(key == 62 ? 1000000 : 0); }
void Strains(int32_t key) { Abq_ReadStrains(key == 65 ? 1000000 : 0); }
bool IsNodalKey(int32_t key) { return (key >= 101 && key <= 104) || key == 106 || key == 111 || key == 135; }
void Nodal(int32_t key)
{
    switch (key) {
    case 101: Abq_ReadNodalOutput(0, 0); break;
    case 102: Abq_ReadNodalOutput(1, 0); break;
    case 103: Abq_ReadNodalOutput(2, 0); break;
    case 104: Abq_ReadNodalOutput(3, 0); break;
    case 106: Abq_ReadNodalOutput(4, 0); break;
    case 111: Abq_ReadNodalOutput(0, 1000000); break;
    case 135: Abq_ReadNodalOutput(3, 1000000); break;
    default: break;
    }
}
void ContactCount(int32_t) { g_AbqFil->contactCount++; }
void ContactHeader(int32_t) { Abq_ReadContactHeader(); }
void ContactOutput(int32_t key) { Abq_ReadContactOutput(key); }
void ElementHeader(int32_t) { Abq_ReadElementHeader(); }
void Temperatures(int32_t) { Abq_ReadTemperatures(); }
void Invariants(int32_t) { Abq_ReadStressInvariants(); }
void SectionForces(int32_t) { Abq_ReadSectionForces(); }
void Energies(int32_t) { Abq_ReadEnergies(); }

struct KeyAction {
    int32_t first, last;
    void (*action)(int32_t key);
};
// The records with a reader of their own, by key range; any other key is unsupported output.
constexpr KeyAction kActions[] = {
    {1, 1, ElementHeader},
    {2, 2, Temperatures},
    {11, 11, Stresses},
    {62, 62, Stresses},
    {12, 12, Invariants},
    {13, 13, SectionForces},
    {14, 14, Energies},
    {21, 21, Strains},
    {65, 65, Strains},
    {101, 104, Nodal},
    {106, 106, Nodal},
    {111, 111, Nodal},
    {135, 135, Nodal},
    {1503, 1503, ContactCount},
    {1504, 1504, ContactHeader},
    {1511, 1511, ContactOutput},
    {1521, 1521, ContactOutput},
    {1528, 1544, ContactOutput},
    {1570, 1572, ContactOutput},
    {1900, 1901, ReadModelRecord},
    {1931, 1934, ReadModelRecord},
    {1902, 1902, ReadActiveDofs},
    {1911, 1911, ReadOutputRequest},
    {1921, 1921, ReadHeading},
    {1980, 1980, ReadEigenvalue},
    {2000, 2000, ReadIncrementStart},
    {2001, 2001, ReadIncrementEnd},
};

// Records that store values into the current output set.
bool StoresValues(int32_t key)
{
    if (key == 1 || key == 1503 || key == 1504 || key >= 1900) return false;
    return true;
}

// Model mode reads the model records and the records that describe them, nothing of the results.
bool ReadInModelMode(int32_t key)
{
    return (key >= 1900 && key <= 1902) || key == 1911 || key == 1921 || (key >= 1931 && key <= 1934) || key == 2001;
}

constexpr int32_t LAST_ACTION_KEY = 2001;

// The entry of kActions of each key up to the last with one (1 on; 0: none), made once.
struct KeyTable {
    uint8_t entry[LAST_ACTION_KEY + 1];
};
const KeyTable& Keys()
{
    static const KeyTable table = [] {
        KeyTable t{};
        for (size_t i = 0; i < sizeof kActions / sizeof kActions[0]; i++)
            for (int32_t key = kActions[i].first; key <= kActions[i].last && key <= LAST_ACTION_KEY; key++)
                if (t.entry[key] == 0) t.entry[key] = (uint8_t)(i + 1);
        return t;
    }();
    return table;
}

void Dispatch(int32_t key)
{
    if (g_AbqFil->modelMode && !ReadInModelMode(key)) return;
    const int32_t entry = key >= 0 && key <= LAST_ACTION_KEY ? Keys().entry[key] : 0;
    if (entry != 0) {
        if (StoresValues(key) && !Abq_FilHaveOutputSet()) return;
        kActions[entry - 1].action(key);
        return;
    }
    if (key <= 999 && !Abq_FilHaveOutputSet()) return;
    ReadUnsupportedKey(key);
}

void ClearScratch()
{
    Db_DeleteSet(SCRATCH_TYPE_71, SET_MAIN);
    Db_DeleteSet(SCRATCH_ORDER, SET_MAIN);
}

bool ChoosePath(bool modelMode, char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.fil",
                                  modelMode ? STR_READ_MODEL_FROM : STR_READ_OUTPUT_FROM, STR_ABAQUS,
                                  ABQ_FIL_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

void Finish(AbqResultsState* s)
{
    Txt_Close();
    bool failed = false;
    if (s->buildModel || s->modelMode) {
        failed = Abq_CheckImportedModel();
        Model_UpdateDatabase(false);
        Msg_Print(MSGF_WARNING, MSG_TRANSLATED, (long)s->groupsCreated, Shell_EntityTypeName(DBT_GROUP));
        if (s_uiHooks.autoscale != nullptr) s_uiHooks.autoscale();
    }
    if (!s->modelMode && s->firstOutputSet >= 1) {
        for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->firstOutputSet, 1);
             set >= ID_MIN && set <= ID_MAX; set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1))
            if (!Out_RunCleanup(set, true, true, true)) break;
    }
    ClearScratch();
    Db_DeleteSet(DBT_ID_BITS, s->reducedListSet);
    if (failed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
}

}  // namespace

void Abq_FilInstallUiHooks(const AbqFilUiHooks& hooks) { s_uiHooks = hooks; }

void Abq_FilPresetAnswer(int32_t msgId, int32_t answer) { s_answers.preset[msgId] = answer; }
void Abq_FilPresetDefaultAnswer(int32_t answer) { s_answers.fallback = answer; }
void Abq_FilResetAnswers() { s_answers = Answers{}; }

int32_t Abq_FilAsk(int32_t msgId, const char* argument)
{
    const auto it = s_answers.preset.find(msgId);
    if (it != s_answers.preset.end()) return it->second;
    if (s_answers.fallback != ANSWER_ASK) return s_answers.fallback;
    return argument != nullptr ? Msg_Ask(MB_YESNO, msgId, argument) : Msg_Ask(MB_YESNO, msgId);
}

bool Abq_FilHaveOutputSet()
{
    AbqResultsState* s = g_AbqFil;
    if (s->outputSet != 0) return true;
    if (!s->noSetWarned) Msg_Print(MSGF_WARNING, ABQ_MSG_NO_SET, (long)s->recordKey);
    s->noSetWarned = 1;
    return false;
}

bool Abq_ReadResults(bool pathGiven, const char* path, bool modelMode)
{
    if (g_AbqFil != nullptr) return false;  // not re-entrant
    DbReadBudgetScope budget;  // the pages of the read stay in the cache within its budget
    OutBulkScope bulk;                      // the values go to the pages a whole vector at a time
    AbqResultsState state;
    std::memset(&state, 0, sizeof state);
    AbqResultsState* s = &state;
    g_AbqFil = s;
    Abq_FilResetVectorCache();
    Abq_FilResetNodeSystems();
    ClearScratch();
    s->status = 1;
    s->newSet = 1;
    s->askUnsupported = 1;
    s->firstModelRecord = 1;
    s->modelMode = modelMode ? 1 : 0;
    s->lastBlockKey = s->lastBlockCase = -1;
    // The members of a set are gathered in list 1 of the model's set; the reduced-integration list
    // takes another so that a set record does not wipe it.
    s->reducedListSet = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 2);
    bool opened = false, truncated = false;
    int64_t stoppedAt = -1;  // where the read stopped with data after it
    for (;;) {
        if (pathGiven) {
            std::snprintf(s->path, sizeof s->path, "%s", path != nullptr ? path : "");
        } else if (!ChoosePath(modelMode, s->path)) {
            break;
        }
        if (!Txt_Open(s->path, 0, 0, ABQ_FIL_LINE_CHARS + 1)) {
            if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, s->path, Txt_SystemErrorText());
            break;
        }
        opened = true;
        s->linePos = s->lineLen = 0;
        s_endRead = false;
        Abq_FilStartReadAhead(s->path, modelMode);
        bool restart = false;
        int32_t records = 0;
        while (!s_endRead && Abq_FilNextRecord()) {
            const int32_t key = Abq_FilRecordKey();
            if (key < 0) break;
            ++records;
            // Nodal rows wait for their columns only while nodal records follow one another.
            if (!IsNodalKey(key)) Abq_FilFlushNodalRows();
            if (s->wordsLeft >= 0) Dispatch(key);
            if (key == 1921 && !pathGiven && Abq_FilAsk(MSG_BEGIN_READING, s->path) != 1) {
                restart = true;
                break;
            }
            Abq_FilSkipRecord();
            // The file ended before the words its record announced.
            if (s->wordsLeft > 0 && Txt_AtEnd()) truncated = true;
        }
        Abq_FilStopReadAhead();
        Abq_FilFlushNodalRows();
        // Words left over at the end of the file that make no record: the file was cut.
        if (!restart && !s_endRead && Txt_AtEnd())
            for (int32_t k = s->linePos; k < s->lineLen; k++)
                if (s->line[k] != ' ') truncated = true;
        // Words where no record begins with more of the file after them: the read stopped early.
        if (!restart && !s_endRead && !truncated && records > 0 && !Txt_AtEnd()) {
            bool left = false;
            for (int32_t k = s->linePos; k < s->lineLen && !left; k++) left = s->line[k] != ' ';
            if (left) stoppedAt = Txt_LineStart();
        }
        if (!restart && records == 0) {
            // Not a results file (a text, an input deck, an empty file): nothing is read or changed.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, s->path, ABQ_FIL_KIND);
            Txt_Close();
            opened = false;
            break;
        }
        if (!restart) break;
        Txt_Close();
        s->linePos = s->lineLen = 0;
        opened = false;
    }
    if (opened) Finish(s);
    if (opened && truncated) Msg_Print(MSGF_ERROR | MSGF_BOX, ABQ_MSG_FIL_TRUNCATED, s->path);
    if (opened && stoppedAt >= 0) {
        // What was read is kept and named; the rest of the file is a loss the run reports.
        char text[sizeof s->path + 200];
        const long first = s->firstOutputSet, last = s->outputSet;
        if (first > 0 && last >= first)
            std::snprintf(text, sizeof text,
                          "File %s: the read stops in the line at byte %lld, where no record begins, with data after it; output "
                          "sets %ld to %ld are kept.",
                          s->path, (long long)stoppedAt, first, last);
        else
            std::snprintf(text, sizeof text,
                          "File %s: the read stops in the line at byte %lld, where no record begins, with data after it; no "
                          "output set is kept.",
                          s->path, (long long)stoppedAt);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    }
    Abq_FilResetVectorCache();
    Abq_FilResetNodeSystems();
    g_AbqFil = nullptr;
    return opened && !truncated;
}

bool Abq_ReadResultsAfterRun(int32_t completionCode)
{
    if (completionCode == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    char path[JOB_PATH_CHARS + 1] = {};
    for (int32_t i = 0; i < JOB_PATH_CHARS && job->resultsPath[i] != '\0'; ++i) path[i] = job->resultsPath[i];
    switch (completionCode) {
    case 1: return Abq_ReadResults(true, path, false);
    case 2:
        if (Abq_FilAsk(MSG_ANALYSIS_WARNINGS, nullptr) == 1) return Abq_ReadResults(true, path, false);
        break;
    case 3: Msg_Print(MSGF_HILITE, MSG_DATA_CHECK); break;
    default: Msg_Print(MSGF_HILITE, MSG_WAITING_RESULTS, (long)completionCode); break;
    }
    return true;
}
