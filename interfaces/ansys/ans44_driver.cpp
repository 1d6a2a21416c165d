// The revision 4.4 results reader's entry: the form of the file from its first four bytes, the
// headers, one output set per load step and iteration (or mode), and the displacement, reaction
// and element blocks; the finish cleans up every set made.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/ansys/ans44_internal.h"
#include "interfaces/ansys/ans5_internal.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "results/output_cleanup.h"
#include "results/output_messages.h"
#include "results/output_store.h"
#include "results/output_bulk.h"

namespace {

// Reads one results file in a single forward pass. Ans_ReadResults44 creates the shared state
// g_Ans44, opens the binary or text form, reads two headers and asks for confirmation;
// SkipPreamble then moves to the first result block and ResultLoop hands each block to its reader
// by the leading code. Block readers take values from the current record, so anything needed later
// must be copied out before the next Ans44_ReadRecord. Ans44_EnsureOutputSet has to succeed before
// a block is read, since the vectors are made in s->outputSet.
constexpr uint32_t FORM_INTERNAL = 8192, FORM_TEXT = 0x31202020;
constexpr double BIG_VALUE = 1e29;

// 1 internal, 2 text, 0 neither (refused with its message), -1 the file cannot be opened.
int32_t FormOf(const char* path)
{
    const FileHandle f = File_Open(path, false, false);
    if (f == FILE_INVALID_HANDLE) return -1;
    uint8_t b[4] = {};
    const int64_t got = File_Read(f, b, 4);
    File_Close(f);
    // The first byte is the lowest on any machine: 00 20 00 00 gives 8192, and 20 20 20 31 (three
    // blanks and the character 1) gives 0x31202020. A file of fewer than four bytes fails the got
    // == 4 tests and is refused.
    const uint32_t v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    if (got == 4 && v == FORM_INTERNAL) return 1;
    if (got == 4 && v == FORM_TEXT) return 2;
    Msg_Print(MSGF_ERROR | MSGF_BOX, ANS44_MSG_NOT_RESULTS, path);
    return 0;
}

void FreeBuffers()
{
    Ans44ResultsState* s = g_Ans44;
    delete[] s->block;
    delete[] s->record;
    delete[] s->slots;
    // Nulling the pointers lets the call be repeated, as delete[] on null does nothing.
    s->block = s->record = nullptr;
    s->slots = nullptr;
}

// The block buffer serves the internal form alone. With nothrow new a failure shows as a null
// pointer, so the pointers are tested together and a partial allocation is given back before
// returning false.
bool AllocateAns44Buffers(bool internal)
{
    Ans44ResultsState* s = g_Ans44;
    if (internal) s->block = new (std::nothrow) uint8_t[ANS44_BLOCK_BYTES + 24];
    s->record = new (std::nothrow) uint8_t[ANS44_RECORD_BYTES];
    s->slots = new (std::nothrow) int32_t[ANS44_SLOTS];
    if ((internal && s->block == nullptr) || s->record == nullptr || s->slots == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_MEMORY);
        FreeBuffers();
        return false;
    }
    std::memset(s->slots, 0, sizeof(int32_t) * ANS44_SLOTS);
    return true;
}

bool OpenForm()
{
    Ans44ResultsState* s = g_Ans44;
    // No block is held yet: a place left over from a file declined earlier would otherwise be
    // taken for data of this one.
    s->haveBlock = s->lastBlock = 0;
    s->blockWords = s->blockNext = 0;
    if (s->internalForm) {
        s->file = File_Open(s->path, false, false);
        return s->file != FILE_INVALID_HANDLE;
    }
    return Txt_Open(s->path, 0, 0, ANS44_LINE_CHARS + 1);
}

void CloseForm()
{
    Ans44ResultsState* s = g_Ans44;
    if (s->internalForm) {
        if (s->file != FILE_INVALID_HANDLE) File_Close(s->file);
        // Marks the handle closed, so that Ans44_Reset does not close it again.
        s->file = FILE_INVALID_HANDLE;
    } else {
        Txt_Close();
    }
}

// The records between the headers and the first result block.
bool SkipPreamble(int32_t headerRecords, int32_t elements)
{
    Ans44ResultsState* s = g_Ans44;
    if (s->internalForm) {
        // The integer and the real header were already read by Ans_ReadResults44, hence the minus
        // two: a count of 20 leaves 18 records to pass.
        for (int32_t k = 0; k < headerRecords - 2; k++)
            if (!Ans44_ReadRecord(1, ANS44_INTS, 0, 0)) return false;
    } else {
        // The text form is passed line by line until the first eight characters parse as a number
        // of zero or less. Lines that do not parse are passed as well.
        for (;;) {
            if (!Ans44_NextLine()) return false;
            char text[9] = {};
            std::memcpy(text, s->line, 8);
            int32_t v = 1;
            if (Fld_ParseInt(text, 1, &v) && v <= 0) break;
        }
        for (int32_t k = 0; k < 14; k++)
            if (!Ans44_ReadRecord(1, ANS44_SKIP_INTS, 0, 0)) return false;
    }
    for (int32_t k = 0; k < elements; k++)
        if (!Ans44_ReadRecord(2, ANS44_SKIP_INTS, ANS44_SKIP_REALS, 0)) return false;
    return true;
}

// The meter at the reader's place in the file.
void ShowProgress(int64_t scale)
{
    const Ans44ResultsState* s = g_Ans44;
    const int64_t at = s->internalForm ? File_Seek(s->file, 0, 1) : Txt_Tell();
    if (at >= 0) Status_UpdateProgress((int32_t)(at / scale));
}

// Ends when no further record can be read, when a block reader fails or clears s->status, or at an
// unknown block code. Nothing is returned: sets filled so far stay, and the entry's result is not
// changed.
void ResultLoop()
{
    Ans44ResultsState* s = g_Ans44;
    int64_t size = 0;
    File_Size(s->path, &size);
    int64_t scale = Progress_Scale(size);
    // A zero scale would divide by zero here and in ShowProgress.
    if (scale < 1) scale = 1;
    Status_ShowProgress(true, (int32_t)(size / scale));
    for (;;) {
        ShowProgress(scale);
        // A real takes two words, so the 20 words asked for reach to real 9 (words 18 and 19),
        // which is read below.
        if (!Ans44_ReadRecord(2, ANS44_INTS, ANS44_REALS, 20)) return;
        int32_t h[10];
        for (int32_t k = 0; k < 10; k++) h[k] = Ans44_Int(k);
        const double value = Ans44_Real(9);
        bool ok = true;
        switch (h[0]) {
        case 2:
            Msg_Print(MSGF_WARNING, ANS44_MSG_LOAD_STEP, (long)h[5]);
            ok = Ans44_ReadRecord(1, ANS44_TEXT, 0, 0);
            break;
        // The && keeps a block from being read without its output set. The place of the skip flag
        // depends on the block: h[4] for displacements and reactions, h[3] for elements.
        case 3: ok = Ans44_EnsureOutputSet(h[5], h[6], value) && Ans44_ReadDisplacements(h[2], h[3], h[4]); break;
        case 4: ok = Ans44_EnsureOutputSet(h[5], h[6], value) && Ans44_ReadElementResults(h[2], h[3]); break;
        case 5: ok = Ans44_EnsureOutputSet(h[5], h[6], value) && Ans44_ReadReactions(h[3], h[4]); break;
        default: Msg_Print(MSGF_ERROR | MSGF_BOX, ANS44_MSG_UNKNOWN_BLOCK, (long)h[0]); return;
        }
        if (!ok || !s->status) return;
    }
}

// The values of a reaction group stored for its node (forces and moments turned global).
bool StoreReactionGroup(int32_t node, const int32_t* slots, double* values)
{
    bool lacking = false;
    g_Ans44->status = Ans_StoreNodalSix(node, slots, values, &lacking) ? 1 : 0;
    if (lacking) g_Ans44->nodesPassedOver.insert(node);
    return g_Ans44->status != 0;
}

// Directions lie 32 apart, from 8 for forces and 9 for moments: 41 = 9 + 32 gives index 4, the MY
// of the text overload. Both overloads must give the same index for a label, as it selects the
// slot in Ans44_ReadReactions.
int32_t LabelIndex(int32_t code)
{
    switch (code) {
    case 8: return 0;
    case 40: return 1;
    case 72: return 2;
    case 9: return 3;
    case 41: return 4;
    case 73: return 5;
    default: return -1;
    }
}

int32_t LabelIndex(const char* text)
{
    static const char* const kLabels[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int32_t i = 0; i < 6; i++)
        if (std::strcmp(text, kLabels[i]) == 0) return i;
    return -1;
}

}  // namespace

// Consecutive blocks of one step and iteration share a set; a change of either makes a new one.
// Only the latest pair is remembered, so a pair that comes back after another gets a second set.
// The value goes to the set in every case but is left out of a static title.
bool Ans44_EnsureOutputSet(int32_t step, int32_t iteration, double value)
{
    Ans44ResultsState* s = g_Ans44;
    if (step == s->lastStep && iteration == s->lastIteration && s->outputSet != 0) return true;
    const bool first = s->firstOutputSet == 0;
    s->lastStep = step;
    s->lastIteration = iteration;
    char number[TXT_RING_CHARS];
    Txt_FormatRealTo(value, 10, 7, number);
    const char* p = number;
    while (*p == ' ') p++;
    char title[96];
    if (s->analysisType == ATYPE_STATIC)
        std::snprintf(title, sizeof title, "Load Step %ld, Iter %ld", (long)step, (long)iteration);
    else if (s->analysisType == ATYPE_MODES) std::snprintf(title, sizeof title, "Mode %ld, %s Hz.", (long)step, p);
    else std::snprintf(title, sizeof title, "Step %ld, Iter %ld - %s", (long)step, (long)iteration, p);
    const int32_t set = Out_CreateSet(s->analysisType, ANS5_PROGRAM, value, title);
    if (set == 0) return false;
    Out_AppendSetNotes(set, s->path, true);
    s->outputSet = set;
    if (first) s->firstOutputSet = set;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), (long)set);
    return true;
}

bool Ans44_ReadDisplacements(int32_t records, int32_t perRecord, int32_t skipFlag)
{
    Ans44ResultsState* s = g_Ans44;
    if (perRecord > 6) Msg_Print(MSGF_ERROR, ANS44_MSG_TOO_MANY_DOFS, (long)perRecord);
    // Blocks that are not stored must still be read record by record, or the next block header
    // would be looked for in the middle of this one. A negative count asks for no minimum length.
    if (perRecord > 6 || perRecord < 0 || skipFlag == 2) {
        for (int32_t k = 0; k < records; k++)
            if (!Ans44_ReadRecord(1, ANS44_SKIP_REALS, 0, perRecord >= 0 ? 2 * perRecord : 0)) return false;
        return true;
    }
    if (Out_GetVectorDataSet(s->outputSet, 2) == 0)
        Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, (long)s->lastStep);
    static const int32_t kIds[6] = {2, 3, 4, 6, 7, 8};
    static const char* const kTitles[6] = {"T1 Translation", "T2 Translation", "T3 Translation",
                                           "R1 Rotation",    "R2 Rotation",    "R3 Rotation"};
    int32_t slots[6];
    for (int32_t j = 0; j < 6; j++) slots[j] = Out_FindOrCreateVector(s->outputSet, kIds[j], ANS_OUT_DISP, kTitles[j]);
    for (int32_t node = 1; node <= records; node++) {
        if (!Ans44_ReadRecord(1, ANS44_REALS, 0, 2 * perRecord)) return false;
        // Components the record lacks stay zero and are stored as such: with perRecord 3 the three
        // rotations are 0.
        double v[6] = {};
        for (int32_t d = 0; d < perRecord; d++) v[d] = Ans44_Real(d);
        const int32_t system = Ans_NodeOutputSystem(node);
        if (system < 0) {
            // The file holds a record for every node number up to its highest: a number the model
            // has no node for loses something only where its record holds a value.
            bool any = false;
            for (double x : v) any |= x != 0.0;
            if (any) s->nodesPassedOver.insert(node);
            continue;
        }
        // Translations and rotations are turned as two separate vectors; system 0 needs no
        // turning.
        if (system > 0) {
            Csys_NodeVectorToGlobal(system, node, v);
            Csys_NodeVectorToGlobal(system, node, v + 3);
        }
        for (double& x : v) {
            if (!(std::fabs(x) > BIG_VALUE)) continue;
            x = 0.0;
            // The solver's mark of a value it has not: a note (shown in the error colour), no loss,
            // as the revision-5 reader names it.
            if (!s->bigValueNoted) Msg_Print(MSGF_ERROR | MSGF_NOTE, ANS_MSG_BIG_VALUE, BIG_VALUE);
            s->bigValueNoted = 1;
        }
        s->status = Out_PutEntityValues(6, node, slots, v) ? 1 : 0;
        if (!s->status) return false;
    }
    return true;
}

// Reads count triples of node, label and value, packed several to a record (internal) or line
// (text). Neighbouring triples of one node are gathered into six values and stored together, and a
// group may run on into the next unit. A count of zero stores nothing and succeeds.
bool Ans44_ReadReactions(int32_t count, int32_t skipFlag)
{
    Ans44ResultsState* s = g_Ans44;
    if (Out_GetVectorDataSet(s->outputSet, 52) == 0)
        Msg_Print(MSGF_WARNING, MSG_READING_CONSTRAINT_FORCES, (long)s->lastStep);
    static const int32_t kIds[6] = {52, 53, 54, 56, 57, 58};
    static const char* const kTitles[6] = {"X Constraint Force",  "Y Constraint Force",  "Z Constraint Force",
                                           "X Constraint Moment", "Y Constraint Moment", "Z Constraint Moment"};
    int32_t slots[6];
    for (int32_t j = 0; j < 6; j++) slots[j] = Out_FindOrCreateVector(s->outputSet, kIds[j], ANS_OUT_FORCE, kTitles[j]);
    int32_t taken = 0, node = 0;
    double values[6] = {};
    bool any = false;
    const int32_t perUnit = s->internalForm ? 30 : 3;
    while (taken < count) {
        int32_t inUnit = 0;
        if (s->internalForm) {
            if (!Ans44_ReadRecord(1, ANS44_REALS, 0, 0)) return false;
            inUnit = s->recordWords / 6;
        } else {
            if (!Ans44_NextLine()) return false;
            inUnit = Fld_SplitFields(s->line) / 3;
        }
        if (inUnit > perUnit) inUnit = perUnit;
        // The last unit may hold more than the block has left: with count 35, internal units of 30
        // triples give 30 and then 5.
        if (inUnit > count - taken) inUnit = count - taken;
        if (inUnit <= 0) return false;  // a unit that holds no triple would never finish the block
        taken += inUnit;
        if (skipFlag == 2) continue;
        for (int32_t t = 0; t < inUnit; t++) {
            int32_t tripleNode = 0, label = -1;
            double value = 0.0;
            if (s->internalForm) {
                const double n = Ans44_Real(3 * t);
                // The node number is held as a real. The range test comes before the conversion
                // because an oversized value does not fit int32_t; such a value, or a NaN, becomes
                // node 0.
                tripleNode = std::fabs(n) < 2e9 ? (int32_t)std::lround(n) : 0;
                label = LabelIndex(Ans44_RealByte(3 * t + 1, 4));
                value = Ans44_Real(3 * t + 2);
            } else {
                FieldTable* f = Fld_Table();
                Fld_ParseInt(f->field[3 * t], 0, &tripleNode);
                label = LabelIndex(f->field[3 * t + 1]);
                Fld_ParseReal(f->field[3 * t + 2], 0.0, &value);
            }
            // A new node number closes the group before it; clearing the values keeps its
            // components from showing up at the next node.
            if (any && tripleNode != node) {
                if (!StoreReactionGroup(node, slots, values)) return false;
                std::memset(values, 0, sizeof values);
            }
            node = tripleNode;
            any = true;
            // An unknown label drops its value but still counts for the grouping; of a repeated
            // label the last value holds.
            if (label >= 0) values[label] = value;
        }
    }
    // The last group has no following node to close it.
    if (any && !StoreReactionGroup(node, slots, values)) return false;
    return true;
}

void Ans44_Reset()
{
    if (g_Ans44 == nullptr) return;
    if (g_Ans44->internalForm && g_Ans44->file != FILE_INVALID_HANDLE) File_Close(g_Ans44->file);
    FreeBuffers();
    delete g_Ans44;
    g_Ans44 = nullptr;
}

// Returns 1 after a read, even one that stopped early, 0 when refused or cancelled, and -1 when
// the file cannot be opened or its headers cannot be read. A given path is tried once, while
// without one a declined confirmation leads back to the file chooser. A nonzero *confirmed skips
// the question and is cleared at the end, so it holds for one read.
int32_t Ans_ReadResults44(uint8_t* confirmed, const char* path)
{
    if (g_Ans44 != nullptr) return 0;  // not re-entrant
    OutBulkScope bulk;                 // the values go to the pages a whole vector at a time
    Ans44ResultsState* s = new (std::nothrow) Ans44ResultsState;
    if (s == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_MEMORY);
        return 0;
    }
    g_Ans44 = s;
    Db_DeleteSet(71, SET_MAIN);
    Db_DeleteSet(68, SET_MAIN);
    const bool given = path != nullptr && path[0] != '\0';
    int32_t result = 1;
    bool opened = false;
    for (;;) {
        if (given) {
            std::snprintf(s->path, sizeof s->path, "%s", path);
        } else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), s->path, "*.dat", STR_READ_OUTPUT_FROM, STR_ANSYS,
                                           ANS44_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                           nullptr)) {
            result = 0;
            break;
        }
        const int32_t form = FormOf(s->path);
        if (form < 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, s->path, Txt_SystemErrorText());
        // FormOf has already given the message for form 0; here the form itself serves as the
        // result.
        if (form <= 0) {
            result = form;
            break;
        }
        s->internalForm = form == 1 ? 1 : 0;
        if (!AllocateAns44Buffers(s->internalForm)) break;
        if (!OpenForm()) {
            FreeBuffers();
            result = -1;
            break;
        }
        opened = true;
        if (!Ans44_ReadRecord(1, ANS44_INTS, 0, 100)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ANS44_MSG_NOT_RESULTS, s->path);
            result = -1;
            break;
        }
        int32_t header[100];
        for (int32_t k = 0; k < 100; k++) header[k] = Ans44_Int(k);
        Msg_Print(MSGF_HILITE, ANS44_MSG_HEADER1, (long)header[1], (long)header[2], (long)header[3], (long)header[15]);
        switch (header[15]) {
        case 0: s->analysisType = ATYPE_STATIC; break;
        case 2: s->analysisType = ATYPE_MODES; break;
        case 5: s->analysisType = ATYPE_TRANSIENT; break;
        case 6: s->analysisType = ATYPE_FREQUENCY; break;
        default: s->analysisType = ATYPE_NONE; break;
        }
        if (!Ans44_ReadRecord(1, ANS44_REALS, 0, 200)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ANS44_MSG_NOT_RESULTS, s->path);
            result = -1;
            break;
        }
        Msg_Print(MSGF_HILITE, ANS44_MSG_HEADER2, (long)header[28], (long)header[29], Ans44_Real(6));
        if (!(confirmed != nullptr && *confirmed) && Ans_ResAsk(MSG_BEGIN_READING, s->path) != 1) {
            // Everything opened for the declined file is released, because the next round
            // allocates and opens anew; clearing opened keeps the finish from doing it twice.
            CloseForm();
            FreeBuffers();
            opened = false;
            if (given) {
                result = 0;
                break;
            }
            continue;
        }
        if (SkipPreamble(header[24], header[1])) ResultLoop();
        Ans_NamePassedOverNodes((int64_t)s->nodesPassedOver.size());
        if (Progress_On()) Status_ShowProgress(false, 0);
        break;
    }
    if (opened) {
        CloseForm();
        FreeBuffers();
        Ans_CleanupSetsFrom(s->firstOutputSet);
    }
    Db_DeleteSet(71, SET_MAIN);
    Db_DeleteSet(68, SET_MAIN);
    if (confirmed != nullptr) *confirmed = 0;
    g_Ans44 = nullptr;
    delete s;
    return result;
}
