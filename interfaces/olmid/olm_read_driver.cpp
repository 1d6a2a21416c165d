// The Olmid results reader's entry: the file chosen or given and checked, the element map rebuilt
// from the model, the record loop, the finish (map deleted, last set cleaned up) and the read
// after a run; also the line and column cursor every record reader takes its fields from.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>

#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olm_numbering.h"
#include "interfaces/olmid/olm_read_internal.h"
#include "interfaces/olmid/olmid_results.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"

OlmResultsState* g_OlmRead = nullptr;

namespace {

constexpr int32_t OLM_ANSWER_ASK = -1;

struct OlmAnswers {
    std::map<int32_t, int32_t> preset;
    int32_t fallback = OLM_ANSWER_ASK;
};
OlmAnswers s_olmAnswers;

int32_t OlmAsk(int32_t msgId, uint32_t style, long a, const char* b, long c, const char* d, long e, const char* f,
               long g, const char* h)
{
    const auto it = s_olmAnswers.preset.find(msgId);
    if (it != s_olmAnswers.preset.end()) return it->second;
    if (s_olmAnswers.fallback != OLM_ANSWER_ASK) return s_olmAnswers.fallback;
    return Msg_Ask(style, msgId, a, b, c, d, e, f, g, h);
}

int32_t OlmAskPath(int32_t msgId, const char* path)
{
    const auto it = s_olmAnswers.preset.find(msgId);
    if (it != s_olmAnswers.preset.end()) return it->second;
    if (s_olmAnswers.fallback != OLM_ANSWER_ASK) return s_olmAnswers.fallback;
    return Msg_Ask(MB_YESNO, msgId, path);
}

bool OlmChooseFile(char* path)
{
    path[0] = '\0';
    std::snprintf(path, FILE_MAX_PATH, "%s", "*.res");
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.res", STR_READ_OUTPUT_FROM, OLM_STR_PROGRAM,
                                  OLM_STR_RESULTS_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

bool OlmMapElement(void*, int32_t element, int32_t firstNumber, int32_t)
{
    OlmElementMapRecord r{element, {0, 0, 0}};
    return Db_Write(firstNumber, &r);
}

bool OlmFinishSet()
{
    OlmResultsState* s = g_OlmRead;
    if (s->outputSet == 0) return true;
    const bool done = Out_RunCleanup(s->outputSet, true, true, true);
    s->outputSet = 0;
    return done;
}

// The header line and the model check. 1 read on, 0 choose again, -1 end.
int32_t OlmCheckModel(const char* path, bool given, const OlmNumbering& numbering)
{
    OlmResultsState* s = g_OlmRead;
    Msg_Print(MSGF_HILITE, MSG_SYSTEM_TEXT, s->line);
    if (Fld_SplitFields(s->line) < 7) return 1;
    FieldTable* t = Fld_Table();
    int32_t fileNodes = 0, fileElements = 0;
    Fld_ParseInt(t->field[3], 0, &fileNodes);
    Fld_ParseInt(t->field[6], 0, &fileElements);
    const long modelNodes = (long)Db_CountRecords(DBT_NODE) + numbering.extraNodes;
    const long modelElements = numbering.counted;
    if (fileNodes != modelNodes || fileElements != modelElements) {
        const char* node = Shell_EntityTypeName(DBT_NODE);
        const char* elem = Shell_EntityTypeName(DBT_ELEMENT);
        if (OlmAsk(OLM_MSG_OTHER_MODEL, MB_YESNO | MB_DEFBUTTON2, modelNodes, node, modelElements, elem,
                   (long)fileNodes, node, (long)fileElements, elem) != 1)
            return 0;
    } else if (!given && OlmAskPath(MSG_BEGIN_READING, path) != 1) {
        return 0;
    }
    return 1;
}

// The records of an opened, valid file. False: choose the file again.
bool OlmReadRecords(const char* path, bool given, const OlmNumbering& numbering)
{
    OlmResultsState* s = g_OlmRead;
    while (s->ok == 1 && Olm_NextLine()) {
        const char* l = s->line;
        if (std::strncmp(l, "TITL", 4) == 0) {
            if (Olm_NextLine()) Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, s->line);
        } else if (std::strncmp(l, "VERI", 4) == 0) {
            const int32_t check = OlmCheckModel(path, given, numbering);
            if (check == 0) return false;
        } else if (std::strncmp(l, "STEP", 4) == 0) {
            if (s->outputSet != 0) {
                s->ok = OlmFinishSet() ? 1 : 0;
                if (s->ok == 0) break;
            }
            s->ok = Olm_ReadStepHeader() ? 1 : 0;
        } else if (std::strncmp(l, "SOLV", 4) == 0) {
            s->ok = Olm_ReadDisplacements() ? 1 : 0;
        } else if (std::strncmp(l, "ELDA", 4) == 0) {
            Olm_ReadElementData();
        } else if (std::strncmp(l, "RESU", 4) == 0) {
            s->ok = Olm_ReadElementResults() ? 1 : 0;
        } else if (std::strncmp(l, "ENDF", 4) == 0) {
            s->ended = 1;
            Olm_SkipToEndOfFile();
            break;
        } else if (std::strncmp(l, "BEGI", 4) == 0) {
            if (std::strstr(l, "OELE") != nullptr) s->outputElementForm = 1;
            Msg_Print(MSGF_WARNING, OLM_MSG_READING_STRESSES, (long)s->stepNumber);
        } else if (std::strncmp(l, " REA", 4) == 0) {
            s->ok = Olm_ReadReactions(true) ? 1 : 0;
        } else if (std::strncmp(l, "REAC", 4) == 0) {
            s->ok = Olm_ReadReactions(false) ? 1 : 0;
        }
    }
    return true;
}

}  // namespace

bool Olm_NextLine()
{
    OlmResultsState* s = g_OlmRead;
    std::memset(s->line, 0, sizeof s->line);
    s->cursor = 0;
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(s->line);
    s->line[OLM_LINE_CHARS] = '\0';
    return Txt_LineWasRead();
}

void Olm_TakeChars(int32_t n, char* out)
{
    OlmResultsState* s = g_OlmRead;
    const int32_t length = (int32_t)std::strlen(s->line);
    int32_t k = 0;
    for (; k < n && s->cursor + k < length; ++k)
        if (out != nullptr) out[k] = s->line[s->cursor + k];
    if (out != nullptr) out[k] = '\0';
    s->cursor = s->cursor + n < OLM_LINE_CHARS ? s->cursor + n : OLM_LINE_CHARS;
}

int32_t Olm_TakeInt()
{
    char text[7];
    Olm_TakeChars(6, text);
    int32_t value = 0;
    if (!Fld_ParseInt(text, 0, &value)) value = 0;
    return value;
}

double Olm_TakeReal()
{
    char text[13];
    Olm_TakeChars(12, text);
    double value = 0.0;
    if (!Fld_ParseReal(text, 0.0, &value) || value != value) value = 0.0;
    return value;
}

void Olm_TakeLabel(char* out)
{
    char text[13];
    Olm_TakeChars(12, text);
    const char* p = text;
    while (*p == ' ') ++p;
    std::snprintf(out, 13, "%s", p);
    size_t n = std::strlen(out);
    while (n > 0 && out[n - 1] == ' ') out[--n] = '\0';
}

void Olm_SkipToEndOfFile()
{
    OlmResultsState* s = g_OlmRead;
    while (Olm_NextLine()) {
        if (std::strncmp(s->line, "ENDW", 4) == 0) break;
        Msg_Print(0, MSG_SYSTEM_TEXT, s->line);
    }
}

bool Olm_ReadResults(const char* givenPath)
{
    OlmResultsState state;
    std::memset(&state, 0, sizeof state);
    OlmResultsState* const saved = g_OlmRead;
    g_OlmRead = &state;
    char path[FILE_MAX_PATH] = {};
    bool given = givenPath != nullptr && givenPath[0] != '\0';
    if (given) std::snprintf(path, sizeof path, "%s", givenPath);
    bool read = false;
    for (;;) {
        std::memset(&state, 0, sizeof state);
        state.ok = 1;
        if (!given && !OlmChooseFile(path)) break;
        if (!Txt_Open(path, 0, 0, OLM_LINE_CHARS + 1)) {
            if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
            break;
        }
        Olm_NextLine();
        if (std::strstr(state.line, "Olmid") == nullptr || std::strstr(state.line, "NEUTRAL RESULTS") == nullptr) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_NOT_RESULTS, path);
            Txt_Close();
            given = false;
            continue;
        }
        // A file cut inside a line is refused before any set is made.
        if (!TxtCut_CheckWhole(path)) {
            Txt_Close();
            break;
        }
        Msg_Print(MSGF_WARNING, MSG_READING);
        Db_DeleteSet(OLM_MAP_TYPE, SET_MAIN);
        OlmNumbering numbering;
        bool again = false;
        if (Olm_NumberElements(OlmMapElement, nullptr, &numbering)) {
            OutBulkScope bulk;  // the values go to the pages a whole vector at a time
            again = !OlmReadRecords(path, given, numbering);
            read = bulk.End() && !again;
            // Results that end before their ENDF line are cut: what came whole is kept, and named.
            if (!again && state.ok == 1 && state.ended == 0)
                TxtCut_SayLoss(path, TxtCut_LinesBefore(path, INT64_MAX),
                               "it ends before the ENDF line that ends its results");
        }
        Txt_Close();
        Db_DeleteSet(OLM_MAP_TYPE, SET_MAIN);
        if (!OlmFinishSet()) read = false;
        if (!again) break;
        given = false;
    }
    g_OlmRead = saved;
    return read;
}

bool Olm_ReadResultsAfterRun(int32_t state, int32_t)
{
    if (state == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    char path[JOB_PATH_CHARS + 1] = {};
    std::memcpy(path, job->resultsPath, JOB_PATH_CHARS);
    return state != 1 || Olm_ReadResults(path);
}

void Olm_PresetAnswer(int32_t msgId, int32_t answer) { s_olmAnswers.preset[msgId] = answer; }
void Olm_PresetDefaultAnswer(int32_t answer) { s_olmAnswers.fallback = answer; }
void Olm_ResetAnswers() { s_olmAnswers = OlmAnswers{}; }
