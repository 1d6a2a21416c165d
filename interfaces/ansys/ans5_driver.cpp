// The revision 5 results reader's entry: the file chosen or given, the headers and tables of the
// file checked against its size, one output set per load step and substep, the nodal, reaction and
// element readers per result set, the finish (clean-up of every set made) and the read after a run.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/ansys/ans44_internal.h"
#include "interfaces/ansys/ans5_internal.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "platform/win/win_defs.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "results/output_bulk.h"

namespace {

// Marks a fallback that has not been given, so that Ans_ResAsk puts the question to the user. It
// has this meaning in the fallback alone: a preset of -1 for a single message is returned as the
// answer.
constexpr int32_t ANS5_ANSWER_ASK = -1;
constexpr int32_t ANS5_SCRATCH_ORDER = 68, SCRATCH_LIST = 69, ANS5_SCRATCH_TYPE_71 = 71;

struct Ans5Answers {
    std::map<int32_t, int32_t> preset;
    int32_t fallback = ANS5_ANSWER_ASK;
};
Ans5Answers s_ans5Answers;

constexpr int32_t kBrickRoutines[] = {5, 30, 45, 46, 58, 64, 65, 69, 70, 73, 80, 86, 90, 95, 96, 107};
constexpr int32_t kTetRoutines[] = {72, 87, 92, 98};

// The two lists share no routine, so the order of the searches does not matter. A routine found in
// neither gives 0, and ReadTables then sets neither hasBrick nor hasTet for it.
int32_t RoutineKind(int32_t routine)
{
    for (int32_t r : kBrickRoutines)
        if (r == routine) return ANS5_KIND_BRICK;
    for (int32_t r : kTetRoutines)
        if (r == routine) return ANS5_KIND_TET;
    return 0;
}

struct KindRow {
    int32_t kind, analysisType;
    bool complex;
};
// Matched on word 8 of the results header. Kind 3, for example, gives analysis type 4 and a
// complex file, whose imaginary sets are then read. A kind without a row leaves ATYPE_NONE and a
// file taken as not complex.
constexpr KindRow kKinds[] = {{0, 1, false}, {2, 2, false}, {3, 4, true}, {6, 4, true},
                              {4, 3, false}, {5, 3, false}, {8, 6, false}};

// Run before a read, in FinishAns5 and again as Ans_ReadResults leaves, so that the ways out that
// pass FinishAns5 by (no file chosen, no memory, a file that does not open) clear the scratch sets
// too.
void ClearAns5Scratch()
{
    Db_DeleteSet(ANS5_SCRATCH_TYPE_71, SET_MAIN);
    Db_DeleteAllSets(ANS5_SCRATCH_ORDER);
    Db_DeleteAllSets(SCRATCH_LIST);
}

bool ChooseAns5Path(char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.rst", STR_READ_OUTPUT_FROM, ANS_STR_PROGRAM5,
                                  ANS_STR_FILTER5, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

// n words, item by item, from the word after the record's N (word position + 2).
bool ReadItems(int64_t position, int32_t n, std::vector<int32_t>* out)
{
    // One entry more than n, so that item k sits at index k as in the file's own counting; entry 0
    // stays 0. n must not be negative, which ReadTables makes sure of with Fits before it calls.
    out->assign((size_t)n + 1, 0);
    if (n == 0) return true;
    if (!Ans5_SeekWord(position + 2, false)) return false;
    for (int32_t k = 1; k <= n; k++)
        if (!Ans5_ReadWord(&(*out)[(size_t)k])) return false;
    return true;
}

// A count from a header that stands for at least one word each in the file: refused when the file
// cannot hold that many (so no table is made larger than the file).
bool Fits(int64_t count, const Ans5ReaderState* s) { return count >= 0 && count <= s->fileBytes / 4; }

// Whether the records after the farthest one the read took (a length word, that many bytes, a
// trailer word each) end where the file ends: a file cut inside a later record, its trailer
// among them, is no whole file.
bool EndsWhole(const Ans5ReaderState* s)
{
    FILE* f = std::fopen(s->path, "rb");
    if (f == nullptr) return false;
    // The walk starts where the reader's last framed record ended and steps from length word to
    // length word. A record of 400 bytes moves it on by 408, and even an empty one by 8, so the
    // loop always comes to an end.
    int64_t at = s->framedEnd;
    bool whole = false;
    for (;;) {
        if (at == s->fileBytes) {
            whole = true;
            break;
        }
        uint8_t b[4];
        // Fewer than 8 bytes left cannot hold a length word and a trailer, so such a remainder
        // counts as a cut file.
        if (at + 8 > s->fileBytes || fseeko(f, (off_t)at, SEEK_SET) != 0 || std::fread(b, 1, 4, f) != 4) break;
        // The length is put together with its high byte first, whatever the byte order of the
        // machine. A top bit that is set gives a negative length, which the next test refuses.
        const int32_t length = (int32_t)((uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]);
        if (length < 0 || at + 8 + length > s->fileBytes) break;
        at += 8 + length;
    }
    std::fclose(f);
    return whole;
}

// Reads the first two records in file order and leaves the file just after the results header,
// where ReadTables goes on without a seek. False stands for a failure and also for a user who
// declined this file; the caller tells them apart by looking at again first.
bool ReadHeaders(bool pathGiven, bool* again, int32_t* header)
{
    Ans5ReaderState* s = g_Ans5;
    *again = false;
    if (!Ans5_ReadRecord(1, 100, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, s->path, ANS5_KIND);
        return false;
    }
    if (s->words[2] != 1) {
        Msg_Print(MSGF_ERROR, ANS_MSG_NOT_EXTERNAL);
        return false;
    }
    // Release and machine identifier are text kept in words, in the file's byte order.
    char release[5] = {}, machine[13] = {};
    // Both arrays are zeroed and one byte longer than what is copied, so the texts are terminated
    // even when all their bytes are used. Unprintable bytes become blanks below, while a zero byte
    // is kept and ends the text.
    std::memcpy(release, s->record + 4 * 10, 4);
    std::memcpy(machine, s->record + 4 * 12, 12);
    for (char& c : release)
        if (c != '\0' && (c < ' ' || c > '~')) c = ' ';
    for (char& c : machine)
        if (c != '\0' && (c < ' ' || c > '~')) c = ' ';
    Msg_Print(MSGF_HILITE, ANS_MSG_RELEASE, release, machine);
    // A release text that gives no finite number is read as 6.0, which selects the newer layouts:
    // 64-bit set bases (from 5.5) and 25-word element index records (from 5.39).
    double revision = 6.0;
    if (!Fld_ParseReal(release, 6.0, &revision) || !std::isfinite(revision)) revision = 6.0;
    s->revision = revision;

    if (!Ans5_ReadRecord(1, 40, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, s->path, ANS5_KIND);
        return false;
    }
    // The copy is needed because the next record read replaces s->words. 41 entries keep word k of
    // the 40-word record at header[k].
    std::memcpy(header, s->words, sizeof(int32_t) * 41);
    s->analysisType = ATYPE_NONE;
    s->complexFile = 0;
    for (const KindRow& r : kKinds)
        if (r.kind == header[8]) {
            s->analysisType = r.analysisType;
            s->complexFile = r.complex ? 1 : 0;
        }
    Msg_Print(MSGF_HILITE, ANS_MSG_HEADER, (long)header[6], (long)header[2], (long)header[9], (long)header[5],
              (long)header[8]);
    // The question comes after the header lines have been printed, so the user can judge the file
    // by them. A refusal sends Ans_ReadResults back to the file choice; a path given by the caller
    // is read without asking, so it can never loop.
    if (!pathGiven && Ans_ResAsk(MSG_BEGIN_READING, s->path) != 1) {
        *again = true;
        return false;
    }
    return true;
}

// Fills the tables that stay the same for the whole file: DOF codes, node and element numbers, set
// bases and element types. The counts are checked before any table is sized from them. It must run
// straight after ReadHeaders, since the DOF record is read from the current file position.
bool ReadTables(const int32_t* header)
{
    Ans5ReaderState* s = g_Ans5;
    const int32_t nodes = header[3], indexSize = header[4], dofs = header[5], elements = header[7];
    const int32_t sets = header[9];
    if (dofs > ANS5_MAX_DOFS) {
        Msg_Print(MSGF_ERROR, ANS_MSG_TOO_MANY_DOFS, (long)dofs, (long)ANS5_MAX_DOFS);
        return false;
    }
    if (dofs < 0 || !Fits(nodes, s) || !Fits(elements, s) || !Fits(indexSize, s) || !Fits(sets, s)) {
        Msg_Print(MSGF_ERROR, ANS_MSG_BUFFER);
        return false;
    }
    // The DOF record follows the results header.
    if (!Ans5_ReadRecord(1, dofs, false)) return false;
    s->dofCodes.assign((size_t)dofs + 1, 0);
    for (int32_t k = 1; k <= dofs; k++) s->dofCodes[(size_t)k] = s->words[k];

    if (!ReadItems(header[15], nodes, &s->nodeIds)) return false;
    if (!ReadItems(header[14], elements, &s->elementIds)) return false;
    s->resultIndex.assign((size_t)elements + 1, 0);
    bool missing = false;
    // Every missing element is reported before the one question is asked. If the user goes on, the
    // element solution later finds these elements absent from the database and passes over them.
    for (int32_t k = 1; k <= elements; k++) {
        const int32_t id = s->elementIds[(size_t)k];
        if (id < ID_MIN || id > ID_MAX || !Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) {
            Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_ELEMENT), (long)id);
            missing = true;
        }
    }
    if (missing && Ans_ResAsk(ANS_MSG_MISSING, nullptr) != 1) return false;

    // The data-set index: positions below revision 5.5, 64-bit bases (low halves, then high) after.
    const bool wide = s->revision >= 5.5 - 1e-9;
    if (!Ans5_SeekWord(header[11], false)) return false;
    int32_t n = 0;
    if (!Ans5_ReadWord(&n) || !Ans5_ReadWord(&n)) return false;  // L, then N
    const int64_t expected = wide ? 2LL * indexSize : indexSize;
    if (n != expected) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_COUNT, (long)expected, (long)n);
        return false;
    }
    std::vector<int32_t> index((size_t)expected);
    for (int64_t k = 0; k < expected; k++)
        if (!Ans5_ReadWord(&index[(size_t)k])) return false;
    // The header may name more sets than the index has room for, or fewer; the smaller count keeps
    // the reads below inside the index.
    const int32_t used = sets < indexSize ? sets : indexSize;
    s->setBases.clear();
    for (int32_t k = 0; k < used; k++) {
        // The halves pass through uint32_t so that a low half with its top bit set does not spread
        // its sign into the high half. A high half of 1 with a low half of 16 gives 4294967312.
        const uint64_t low = (uint32_t)index[(size_t)k];
        const uint64_t high = wide ? (uint32_t)index[(size_t)(indexSize + k)] : 0;
        s->setBases.push_back(high << 32 | low);
    }

    // Geometry header, element type index and the types in use.
    if (!Ans5_SeekWord(header[16], false) || !Ans5_ReadRecord(1, 20, false)) return false;
    // These four words are taken out at once, as the record reads that follow overwrite s->words.
    const int32_t highestType = s->words[2], typeIndex = s->words[7], descIndex = s->words[11];
    const int32_t typeLength = s->words[19];
    // The type index is read as a single record into s->words, so its length must fit that buffer
    // as well as the file.
    if (!Fits(highestType, s) || highestType > ANS5_RECORD_WORDS - 1) {
        Msg_Print(MSGF_ERROR, ANS_MSG_BUFFER);
        return false;
    }
    s->types.assign((size_t)highestType + 1, Ans5ElementType{});
    if (highestType > 0) {
        if (!Ans5_SeekWord(typeIndex, false) || !Ans5_ReadRecord(1, highestType, false)) return false;
        // The positions are copied first because reading each type's record below overwrites the
        // words they came from.
        std::vector<int32_t> positions(s->words + 1, s->words + 1 + highestType);
        for (int32_t t = 1; t <= highestType; t++) {
            const int32_t p = positions[(size_t)(t - 1)];
            // A position of 0 marks a type number not in use. Its entry stays with used false, and
            // an element that refers to it is refused further down.
            if (p == 0) continue;
            if (!Ans5_SeekWord(p, false) || !Ans5_ReadRecord(1, typeLength, false)) return false;
            Ans5ElementType& e = s->types[(size_t)t];
            e.position = p;
            e.routine = typeLength >= 2 ? s->words[2] : 0;
            e.kind = RoutineKind(e.routine);
            e.used = true;
            if (e.kind == ANS5_KIND_BRICK) s->hasBrick = 1;
            if (e.kind == ANS5_KIND_TET) s->hasTet = 1;
        }
    }
    // With both kinds in the file the kind of each element decides its tetrahedron corners.
    if (s->hasBrick && s->hasTet) {
        if (!ReadItems(descIndex, elements, &s->descriptions)) return false;
        // Of the first four items of an element's description, the second is its type and the
        // fourth its number. The kind is stored under the element number, the key Ans5_TetMoves
        // looks up, and not under k.
        for (int32_t k = 1; k <= elements; k++) {
            int32_t items[5] = {};
            if (!Ans5_SeekWord((int64_t)s->descriptions[(size_t)k] + 2, false)) return false;
            for (int32_t i = 1; i <= 4; i++)
                if (!Ans5_ReadWord(&items[i])) return false;
            const int32_t type = items[2];
            if (type < 1 || type > highestType || !s->types[(size_t)type].used) {
                Msg_Print(MSGF_ERROR, ANS_MSG_MISSING_TYPE, (long)type, Shell_EntityTypeName(DBT_ELEMENT),
                          (long)items[4]);
                return false;
            }
            s->kindOfElement[items[4]] = s->types[(size_t)type].kind;
        }
    }
    return true;
}

// Walks the sets in index order. The readers called here work on state set in this loop (set base,
// imaginary flag, output set), so these must be in place before the first of them runs. Any
// failure or a stop ends the walk; sets already stored are left to FinishAns5.
bool ReadAns5Sets(const int32_t* header)
{
    Ans5ReaderState* s = g_Ans5;
    const int32_t dofs = header[5];
    const bool wide = s->revision >= 5.5 - 1e-9;
    s->progressScale = Progress_Scale(s->fileBytes);
    if (s->progressScale < 1) s->progressScale = 1;
    Status_ShowProgress(true, (int32_t)(s->fileBytes / s->progressScale));
    for (size_t k = 0; k < s->setBases.size(); k++) {
        const uint64_t base = s->setBases[k];
        Ans5_SetSetBase((uint32_t)base, (uint32_t)(base >> 32));
        if (base > (uint64_t)INT64_MAX / 8) {
            Msg_Print(MSGF_ERROR, ANS_MSG_OUTSIDE, (long long)base);
            return false;
        }
        // With 64-bit bases the set header is sought at word 0 of the base just given to
        // Ans5_SetSetBase; below revision 5.5 the base itself is the word position.
        if (!Ans5_SeekWord(wide ? 0 : (int64_t)base, wide)) return false;
        if (!Ans5_ReadRecord(1, 100, false)) return false;
        int32_t h[101];
        std::memcpy(h, s->words, sizeof h);
        // In a file that is not complex, a set with a nonzero word 19 is passed over. In a complex
        // file 1 marks the imaginary part, and any other value is read as a real one.
        if (h[19] != 0 && !s->complexFile) continue;
        s->imaginary = h[19] == 1 ? 1 : 0;
        if (!Ans5_ReadRecord(2, 0, false)) return false;
        const double value = s->valueCount >= 1 ? s->values[0] : 0.0;
        // An imaginary part starts no output set of its own. It is read with the output set that
        // is current, so a real part has to come before its imaginary part in the file.
        if (!s->imaginary && !Ans5_StartOutputSet(h[5], h[6], value)) return false;
        if (s->outputSet == 0) continue;  // an imaginary part before any real part has no set
        const int32_t setDofs = dofs;
        if (!Ans5_ReadNodalSolution(h[11], h[3], setDofs) || s->stop) return false;
        if (!Ans5_ReadReactions(h[13], h[8], setDofs) || s->stop) return false;
        if (!Ans5_ReadElementSolution(h[12], h[2], setDofs) || s->stop) return false;
    }
    return true;
}

// Runs after a failed read as well as a good one, so sets begun before an error are also cleaned
// up. g_Ans5 must still be set, as the close, free and count steps work on the state behind it.
void FinishAns5()
{
    Ans5ReaderState* s = g_Ans5;
    if (Progress_On()) Status_ShowProgress(false, 0);
    Ans5_CloseFile();
    ClearAns5Scratch();
    Ans5_FreeBuffers();
    Ans5_ReleaseColumns();
    int64_t passedOver = 0;
    for (uint8_t p : s->nodePassedOver) passedOver += p;
    Ans_NamePassedOverNodes(passedOver);
    Ans_CleanupSetsFrom(s->firstOutputSet);
}

bool AllocateBuffers()
{
    Ans5ReaderState* s = g_Ans5;
    s->record = new (std::nothrow) uint8_t[ANS5_RECORD_BYTES + 4];
    // The slots must start at zero: the element readers fill only the ones they use, and
    // Ans5_StoreSlots clears only the range it handed over.
    s->slots = new (std::nothrow) int32_t[ANS5_SLOTS]();
    bool ok = s->record != nullptr && s->slots != nullptr;
    if (ok) {
        try {
            s->view.resize(1 << 20);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_MEMORY);
        Ans5_FreeBuffers();
    }
    return ok;
}

}  // namespace

// Ans_ReadResults clears g_Ans5 on its way out, so a state found here belongs to a read that did
// not reach its end. The file and buffers are released before the delete because the helpers reach
// them through g_Ans5. Preset answers are dropped too.
void Ans_ReadResultsReset()
{
    if (g_Ans5 != nullptr) {
        Ans5_CloseFile();
        Ans5_FreeBuffers();
        Ans5_ReleaseColumns();
        delete g_Ans5;
        g_Ans5 = nullptr;
    }
    Ans44_Reset();
    Ans_ResResetAnswers();
}

void Ans_ResPresetAnswer(int32_t msgId, int32_t answer) { s_ans5Answers.preset[msgId] = answer; }
void Ans_ResPresetDefaultAnswer(int32_t answer) { s_ans5Answers.fallback = answer; }
void Ans_ResResetAnswers() { s_ans5Answers = Ans5Answers{}; }

// A preset for this very message wins, then the fallback, and the user is asked only when neither
// is there. The callers here take 1 as consent and anything else as refusal.
int32_t Ans_ResAsk(int32_t msgId, const char* argument)
{
    const auto it = s_ans5Answers.preset.find(msgId);
    if (it != s_ans5Answers.preset.end()) return it->second;
    if (s_ans5Answers.fallback != ANS5_ANSWER_ASK) return s_ans5Answers.fallback;
    return argument != nullptr ? Msg_Ask(MB_YESNO, msgId, argument) : Msg_Ask(MB_YESNO, msgId);
}

bool Ans_ReadResults(bool pathGiven, const char* path)
{
    if (g_Ans5 != nullptr) return false;  // not re-entrant
    DbReadBudgetScope budget;  // the pages of the read stay in the cache within its budget
    OutBulkScope bulk;                    // the values go to the pages a whole vector at a time
    Ans5ReaderState* s = new (std::nothrow) Ans5ReaderState;
    if (s == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_MEMORY);
        return false;
    }
    g_Ans5 = s;
    ClearAns5Scratch();
    bool read = false;
    // A second pass happens only when the user declines the file shown, and then a new choice is
    // offered. Every other way through ends in a break.
    for (;;) {
        if (pathGiven) {
            std::snprintf(s->path, sizeof s->path, "%s", path != nullptr ? path : "");
        } else if (!ChooseAns5Path(s->path)) {
            break;
        }
        if (!AllocateBuffers()) break;
        int64_t size = 0;
        File_Size(s->path, &size);
        s->fileBytes = size;
        s->file = File_Open(s->path, false, true);
        if (s->file == FILE_INVALID_HANDLE) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, s->path, Txt_SystemErrorText());
            // This way out does not pass through FinishAns5, so the buffers are given back here.
            Ans5_FreeBuffers();
            break;
        }
        s->viewStart = s->viewLength = 0;
        s->position = 0;
        bool again = false;
        int32_t header[41] = {};
        const bool headersRead = ReadHeaders(pathGiven, &again, header);
        // The next pass allocates buffers afresh and opens another file, so both are released
        // first; otherwise the old ones would be lost.
        if (again) {
            Ans5_CloseFile();
            Ans5_FreeBuffers();
            continue;
        }
        // A file that ends inside its tables or sets keeps what was read, but is no success.
        read = headersRead && ReadTables(header) && ReadAns5Sets(header) && !s->stop;
        if (read && !EndsWhole(s)) {
            char text[sizeof s->path + 96];
            std::snprintf(text, sizeof text, "File %s ends inside a record: the file is cut, and no set of it is kept.", s->path);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
            read = false;
        }
        FinishAns5();
        break;
    }
    ClearAns5Scratch();
    g_Ans5 = nullptr;
    delete s;
    return read;
}

// True does not mean that results were read: a data check, a code still waiting and a refused
// question after warnings also return true with nothing read. False comes from code 0, from no
// pending job or from a read that failed.
bool Ans_ReadResultsAfterRun(int32_t completionCode)
{
    if (completionCode == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    // The array is zeroed and one longer than the most characters copied, so the path is
    // terminated even if the job's field is filled to its end.
    char path[JOB_PATH_CHARS + 1] = {};
    for (int32_t i = 0; i < JOB_PATH_CHARS && job->resultsPath[i] != '\0'; ++i) path[i] = job->resultsPath[i];
    switch (completionCode) {
    case 1: return Ans_ReadResults(true, path);
    case 2:
        if (Ans_ResAsk(MSG_ANALYSIS_WARNINGS, nullptr) == 1) return Ans_ReadResults(true, path);
        break;
    case 3: Msg_Print(MSGF_HILITE, MSG_DATA_CHECK); break;
    default: Msg_Print(MSGF_HILITE, MSG_WAITING_RESULTS, (long)completionCode); break;
    }
    return true;
}
