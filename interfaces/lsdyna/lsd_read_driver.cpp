// The LS-DYNA database reader's entry: the file chosen or given, the family and its byte order,
// the control block and the time-history range lists, dialog 386, the order of the sections, the
// cleanup of every output set made, and the read after a solver run.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/lsdyna/lsd_read_internal.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"

DynaReaderState* g_DynaRead = nullptr;

namespace {

struct DynaReadState {
    DynaUiHooks hooks;
    DynaResultsChoices preset;
    bool presetOn;
    DynaResultsChoices* active;
};
DynaReadState s_dynaRead;

// The name without its folder.
const char* Dyna_FileName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// 1 state database, 0 time history, -1 neither name.
int32_t Dyna_KindOfName(const char* path)
{
    const char* name = Dyna_FileName(path);
    if (strcasecmp(name, "d3plot") == 0) return 1;
    if (strcasecmp(name, "d3thdt") == 0) return 0;
    return -1;
}

// The file to read and its kind; false when the user cancels (or a given path has neither name).
bool Dyna_ChoosePath(const char* given, char* path, uint8_t* stateDb)
{
    if (given != nullptr && given[0] != '\0') {
        std::snprintf(path, FILE_MAX_PATH, "%s", given);
        const int32_t kind = Dyna_KindOfName(path);
        if (kind < 0) {
            Msg_Print(MSGF_NEWLINE | MSGF_ERROR, DYNA_MSG_NAME_FILTER, path);
            return false;
        }
        *stateDb = (uint8_t)kind;
        return true;
    }
    for (;;) {
        path[0] = '\0';
        int32_t filter = 1;
        if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "d3*.", STR_READ_OUTPUT_FROM, DYNA_STR_LABEL,
                                    DYNA_STR_READ_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, &filter, nullptr))
            return false;
        if (filter == 2) {
            *stateDb = 1;
            return true;
        }
        if (filter == 3) {
            *stateDb = 0;
            return true;
        }
        const int32_t kind = Dyna_KindOfName(path);
        if (kind >= 0) {
            *stateDb = (uint8_t)kind;
            return true;
        }
        Msg_Print(MSGF_NEWLINE | MSGF_ERROR, DYNA_MSG_NAME_FILTER, path);
    }
}

// A database without coordinates (0) is no layout this reader knows, in either byte order.
bool Dyna_DimensionOk(int32_t dimension) { return dimension >= 1 && dimension <= 5; }

// A database of 8-byte words read as 4-byte words: its dimension word is the low half of the
// sixteenth 8-byte word, whose other half is 0.
bool Dyna_LooksWide(const int32_t* raw)
{
    for (int32_t swap = 0; swap < 2; swap++) {
        int32_t lo = raw[30], hi = raw[31];
        if (swap) {
            WordFile_SwapWords(&lo, 1);
            WordFile_SwapWords(&hi, 1);
        }
        if (lo >= 1 && lo <= 5 && hi == 0) return true;
        if (hi >= 1 && hi <= 5 && lo == 0) return true;
    }
    return false;
}

// The counts of the control block: none negative, words per element within reason.
bool Dyna_CountsOk()
{
    static constexpr int32_t kCounts[] = {17, 19, 20, 24, 25, 26, 28, 29, 30, 31, 32, 33,
                                          34, 35, 36, 40, 41, 42, 43, 61, 62, 63, 64};
    for (int32_t n : kCounts)
        if (Dyna_Word(n) < 0) return false;
    for (int32_t n : {21, 22, 23})
        if (Dyna_Word(n) < 0 || Dyna_Word(n) > 1) return false;
    return true;
}

// Range list of kind: count pairs (first, last) of 1-based positions, expanded in list order.
bool Dyna_ReadRangeList(int32_t kind, int32_t pairs)
{
    DynaReaderState* s = g_DynaRead;
    if (pairs == 0) return true;
    if ((int64_t)pairs * 2 > Dyna_WordsLeft()) return Dyna_Corrupt("range list");
    std::vector<int32_t> ranges((size_t)pairs * 2);
    s->block = "range list";
    if (!Dyna_ReadWords((int64_t)pairs * 2, ranges.data())) return false;
    int64_t total = 0;
    for (int32_t p = 0; p < pairs; p++) {
        const int32_t first = ranges[(size_t)p * 2], last = ranges[(size_t)p * 2 + 1];
        if (first < 1 || last < first || last > s->count[kind]) return Dyna_Corrupt("range list");
        total += (int64_t)last - first + 1;
    }
    // Every listed entity has at least one word in the first state: longer lists cannot be held.
    if (total > Dyna_WordsLeft()) return Dyna_Corrupt("range list");
    s->listed[kind].reserve((size_t)total);
    for (int32_t p = 0; p < pairs; p++)
        for (int32_t e = ranges[(size_t)p * 2]; e <= ranges[(size_t)p * 2 + 1]; e++) s->listed[kind].push_back(e);
    return true;
}

bool Dyna_ReadControl()
{
    DynaReaderState* s = g_DynaRead;
    int32_t raw[DYNA_CONTROL_WORDS];
    s->block = "control block";
    if (!WordFile_ReadRaw(&s->file, sizeof raw, raw)) {
        Msg_Print(MSGF_ERROR, DYNA_MSG_BAD_HEADER);
        s->failed = 1;
        return false;
    }
    std::memcpy(s->control, raw, sizeof raw);
    if (!Dyna_DimensionOk(Dyna_Word(16))) {
        s->file.swapped = 1;
        WordFile_SwapWords(s->control + 10, DYNA_CONTROL_WORDS - 10);  // the title stays as read
    }
    if (!Dyna_DimensionOk(Dyna_Word(16)) || !Dyna_CountsOk()) {
        if (Dyna_LooksWide(raw)) Msg_Print(MSGF_ERROR, DYNA_MSG_WIDE_WORDS, s->file.basePath);
        else Msg_Print(MSGF_ERROR, DYNA_MSG_BAD_HEADER);
        s->failed = 1;
        return false;
    }
    std::memcpy(&s->version, &s->control[14], sizeof s->version);
    s->coords = Dyna_Word(16) < 3 ? Dyna_Word(16) : 3;
    s->count[DYNA_NODE] = Dyna_Word(17);
    s->count[DYNA_SOLID] = Dyna_Word(24);
    s->count[DYNA_BEAM] = Dyna_Word(29);
    s->count[DYNA_SHELL] = Dyna_Word(32);
    s->count[DYNA_TSHELL] = Dyna_Word(41);
    if (!s->stateDb) {
        static constexpr int32_t kRangeWords[DYNA_KINDS] = {26, 61, 62, 63, 64};
        for (int32_t kind = 0; kind < DYNA_KINDS; kind++)
            if (!Dyna_ReadRangeList(kind, Dyna_Word(kRangeWords[kind]))) return false;
    }
    char title[41];
    std::memcpy(title, s->control, 40);
    title[40] = '\0';
    for (char& c : title)
        if (c != '\0' && (c < ' ' || c > '~')) c = ' ';
    Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, title);
    const int32_t v = Dyna_Word(37);
    if (v >= 0) {
        s->points = v > 10000 ? v - 10000 : v;
        s->deletion = 0;
    } else if (v < -10000) {
        s->points = -v - 10000;
        s->deletion = 2;
    } else {
        s->points = -v;
        s->deletion = 1;
    }
    return true;
}

bool Dyna_SkipMaterialTypes()
{
    if (Dyna_Word(16) != 5) return true;
    g_DynaRead->block = "material types";
    int32_t head[2];
    if (!Dyna_ReadWords(2, head)) return false;
    if (head[1] < 0 || head[1] > Dyna_WordsLeft()) return Dyna_Corrupt("material types");
    return Dyna_SkipWords(head[1]);
}

// The short read's message, once: the file and the block reached.
void Dyna_ReportFailure()
{
    DynaReaderState* s = g_DynaRead;
    if (s->failed || s->file.failure == WORDFILE_OK) return;
    s->failed = 1;
    char where[96];
    if (s->stateCounter > 0)
        std::snprintf(where, sizeof where, "state %ld (%s)", (long)s->stateCounter, s->block ? s->block : "");
    else std::snprintf(where, sizeof where, "the %s", s->block ? s->block : "");
    // A family that ends where a later numbered file still exists lacks the file between.
    char gap[FILE_MAX_PATH], after[FILE_MAX_PATH];
    WordFile_PartPath(s->file.basePath, s->file.parts, gap, sizeof gap);
    WordFile_PartPath(s->file.basePath, s->file.parts + 1, after, sizeof after);
    int64_t size = 0;
    const bool hole = s->file.family && File_Size(after, &size) >= 0;
    if (s->file.failure == WORDFILE_MISSING) Msg_Print(MSGF_ERROR, DYNA_MSG_MISSING_PART, s->file.openPath, where);
    else if (hole) Msg_Print(MSGF_ERROR, DYNA_MSG_MISSING_PART, gap, where);
    else Msg_Print(MSGF_ERROR, DYNA_MSG_TRUNCATED, s->file.openPath, where);
}

void Dyna_Cleanup()
{
    DynaReaderState* s = g_DynaRead;
    for (int32_t set : s->sets)
        if (set != 0 && !Out_RunCleanup(set, true, true, true)) break;
}

}  // namespace

// ---- words ----

bool Dyna_ReadWords(int64_t count, void* out)
{
    DynaReaderState* s = g_DynaRead;
    if (!WordFile_Read(&s->file, count, out)) {
        Dyna_ReportFailure();
        return false;
    }
    return true;
}

bool Dyna_SkipWords(int64_t count)
{
    DynaReaderState* s = g_DynaRead;
    if (!WordFile_Skip(&s->file, count)) {
        Dyna_ReportFailure();
        return false;
    }
    return true;
}

int64_t Dyna_WordsLeft() { return WordFile_Left(&g_DynaRead->file) / 4; }

bool Dyna_Corrupt(const char* what)
{
    DynaReaderState* s = g_DynaRead;
    if (!s->failed) Msg_Print(MSGF_ERROR, DYNA_MSG_CORRUPT);
    s->failed = 1;
    s->block = what;
    return false;
}

bool Dyna_Truncated(const char* what)
{
    DynaReaderState* s = g_DynaRead;
    s->block = what;
    if (s->file.failure == WORDFILE_OK) s->file.failure = WORDFILE_SHORT;
    Dyna_ReportFailure();
    return false;
}

// ---- choices ----

void Dyna_InstallUiHooks(const DynaUiHooks& hooks)
{
    if (hooks.resultsDialog != nullptr) s_dynaRead.hooks.resultsDialog = hooks.resultsDialog;
    if (hooks.autoscale != nullptr) s_dynaRead.hooks.autoscale = hooks.autoscale;
}

DynaResultsChoices* Dyna_ActiveChoices() { return s_dynaRead.active; }

void Dyna_PresetChoices(const DynaResultsChoices* c)
{
    s_dynaRead.presetOn = c != nullptr;
    if (c != nullptr) s_dynaRead.preset = *c;
}

void Dyna_DefaultChoices(DynaResultsChoices* c)
{
    const DynaResultsChoices keep = *c;
    std::memset(c, 0, sizeof *c);
    c->nodal = c->elemental = 1;
    c->displacement = c->velocity = c->acceleration = c->temperature = 1;
    c->forceStress = c->strain = c->extra = 1;
    c->stepMode = DYNA_STEPS_ALL;
    c->nth = 1;
    c->timeHistory = keep.timeHistory;
    c->asFunctions = keep.timeHistory;
    c->hasDisplacement = keep.hasDisplacement;
    c->hasVelocity = keep.hasVelocity;
    c->hasAcceleration = keep.hasAcceleration;
    c->hasTemperature = keep.hasTemperature;
    c->shellStress = keep.shellStress;
    c->shellStrain = keep.shellStrain;
    c->shellForce = keep.shellForce;
    c->solidExtra = keep.solidExtra;
    c->shellExtra = keep.shellExtra;
    c->version = keep.version;
}

bool Dyna_ControlEnabled(const DynaResultsChoices* c, int32_t id)
{
    const bool old = c->version < 900.0f;
    switch (id) {
    case DYNA_IDC_DISPLACEMENT: return c->nodal && c->hasDisplacement != 0;
    case DYNA_IDC_VELOCITY: return c->nodal && c->hasVelocity != 0;
    case DYNA_IDC_ACCELERATION: return c->nodal && c->hasAcceleration != 0;
    case DYNA_IDC_TEMPERATURE: return c->nodal && c->hasTemperature != 0;
    case DYNA_IDC_FORCE_STRESS: return c->elemental && (c->shellStress != 0 || c->shellForce != 0 || old);
    case DYNA_IDC_STRAIN: return c->elemental && (c->shellStrain != 0 || old);
    case DYNA_IDC_EXTRA: return c->elemental && (c->solidExtra != 0 || c->shellExtra != 0 || old);
    case DYNA_IDC_T1: return c->stepMode == DYNA_STEPS_BEFORE || c->stepMode == DYNA_STEPS_BETWEEN;
    case DYNA_IDC_T2: return c->stepMode == DYNA_STEPS_AFTER || c->stepMode == DYNA_STEPS_BETWEEN;
    case DYNA_IDC_NTH: return c->everyNth != 0;
    case DYNA_IDC_FUNCTIONS: return c->timeHistory != 0;
    default: return true;
    }
}

void Dyna_ApplyEnablingRules(DynaResultsChoices* c)
{
    struct Switch {
        int32_t id;
        uint8_t DynaResultsChoices::*field;
    };
    static constexpr Switch kSwitches[] = {
        {DYNA_IDC_DISPLACEMENT, &DynaResultsChoices::displacement},
        {DYNA_IDC_VELOCITY, &DynaResultsChoices::velocity},
        {DYNA_IDC_ACCELERATION, &DynaResultsChoices::acceleration},
        {DYNA_IDC_TEMPERATURE, &DynaResultsChoices::temperature},
        {DYNA_IDC_FORCE_STRESS, &DynaResultsChoices::forceStress},
        {DYNA_IDC_STRAIN, &DynaResultsChoices::strain},
        {DYNA_IDC_EXTRA, &DynaResultsChoices::extra},
        {DYNA_IDC_FUNCTIONS, &DynaResultsChoices::asFunctions},
    };
    for (const Switch& sw : kSwitches)
        if (!Dyna_ControlEnabled(c, sw.id)) c->*sw.field = 0;
    if (!c->everyNth || c->nth < 1) c->nth = 1;
}

// ---- the read ----

namespace {

// The dialog, a preset or the defaults; false when the dialog is cancelled.
bool Dyna_AskChoices(DynaReaderState* s)
{
    DynaResultsChoices* c = &s->choices;
    c->timeHistory = s->stateDb ? 0 : 1;
    c->hasDisplacement = Dyna_Word(21);
    c->hasVelocity = Dyna_Word(22);
    c->hasAcceleration = Dyna_Word(23);
    c->hasTemperature = Dyna_Word(20);
    c->shellStress = Dyna_Word(44);
    c->shellStrain = Dyna_Word(45);
    c->shellForce = Dyna_Word(46);
    c->solidExtra = Dyna_Word(35);
    c->shellExtra = Dyna_Word(36);
    c->version = s->version;
    Dyna_DefaultChoices(c);
    if (s_dynaRead.presetOn) {
        const DynaResultsChoices info = *c;
        *c = s_dynaRead.preset;
        c->timeHistory = info.timeHistory;
        c->hasDisplacement = info.hasDisplacement;
        c->hasVelocity = info.hasVelocity;
        c->hasAcceleration = info.hasAcceleration;
        c->hasTemperature = info.hasTemperature;
        c->shellStress = info.shellStress;
        c->shellStrain = info.shellStrain;
        c->shellForce = info.shellForce;
        c->solidExtra = info.solidExtra;
        c->shellExtra = info.shellExtra;
        c->version = info.version;
    } else if (s_dynaRead.hooks.resultsDialog != nullptr) {
        s_dynaRead.active = c;
        const intptr_t answer = s_dynaRead.hooks.resultsDialog(Shell_MainWindow(), c);
        s_dynaRead.active = nullptr;
        if (answer != IDOK) return false;
    }
    Dyna_ApplyEnablingRules(c);
    return true;
}

int32_t Dyna_ProgressTotal(int64_t bytes)
{
    const int64_t k = bytes / 1024 + 1;
    return k > 2000000000 ? 2000000000 : (int32_t)k;
}

}  // namespace

int32_t Dyna_ReadResults(int32_t, const char* path, bool modelOnly)
{
    if (g_DynaRead != nullptr) return 0;  // not re-entrant
    DynaReaderState* s = new DynaReaderState();
    g_DynaRead = s;
    s->modelOnly = modelOnly ? 1 : 0;
    char chosen[FILE_MAX_PATH];
    if (!Dyna_ChoosePath(path, chosen, &s->stateDb)) {
        g_DynaRead = nullptr;
        delete s;
        return 0;
    }
    OutBulkScope bulk;
    Status_ShowProgress(true, Dyna_ProgressTotal(WordFile_FamilySize(chosen)));
    bool read = false;
    if (!WordFile_Open(&s->file, chosen, true)) {
        Msg_Print(MSGF_ERROR, DYNA_MSG_IN_USE, chosen);
    } else if (Dyna_ReadControl()) {
        const ModelHeader* h = Db_Header();
        const bool emptyModel = h->recordCount[DBT_NODE] == 0 && h->recordCount[DBT_ELEMENT] == 0;
        if (modelOnly || Dyna_AskChoices(s)) {
            bool ok =
                Dyna_SkipMaterialTypes() && Dyna_ReadGeometry() && Dyna_ReadNumbering() && Dyna_CheckConnectivity();
            if (ok && (modelOnly || emptyModel)) Dyna_BuildModel();
            if (ok && !modelOnly) Dyna_ReadStates();
            read = ok && !s->failed;
        }
    }
    WordFile_Close(&s->file);
    Status_ShowProgress(false, 0);
    bulk.End();
    Dyna_Cleanup();
    if (s->modelBuilt) {
        Model_UpdateDatabase(false);
        if (s_dynaRead.hooks.autoscale != nullptr) s_dynaRead.hooks.autoscale();
    }
    g_DynaRead = nullptr;
    delete s;
    return read ? 1 : 0;
}

bool Dyna_ReadResultsAfterRun(int32_t status, int32_t)
{
    if (status == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    char results[JOB_PATH_CHARS + 1] = {}, deck[JOB_PATH_CHARS + 1] = {};
    std::memcpy(results, job->resultsPath, JOB_PATH_CHARS);
    std::memcpy(deck, job->jobPath, JOB_PATH_CHARS);
    // Only the d3plot the run left beside its deck, written by that run: never an older one and
    // never another file that a job record names.
    auto ours = [&]() {
        if (job->runKind != 28 || Dyna_KindOfName(results) != 1) return false;
        char a[FILE_MAX_PATH], b[FILE_MAX_PATH];
        std::snprintf(a, sizeof a, "%s", results);
        std::snprintf(b, sizeof b, "%s", deck);
        if (!File_FolderOf(a) || !File_FolderOf(b) || std::strcmp(a, b) != 0) return false;
        return File_CompareDates(results, deck) >= 0 && File_CompareDates(results, deck) != 2;
    };
    switch (status) {
    case 1:
    case 2:
        if (!ours()) {
            Msg_Print(MSGF_ERROR, DYNA_MSG_NOT_OURS, results);
            break;
        }
        if (status == 2 && Msg_Ask(MB_YESNO, MSG_ANALYSIS_WARNINGS) != 1) break;
        return Dyna_ReadResults(1, results, false) != 0;
    case 3: Msg_Print(MSGF_HILITE, MSG_DATA_CHECK); break;
    default: Msg_Print(MSGF_HILITE, MSG_WAITING_RESULTS, (long)status); break;
    }
    return true;
}
