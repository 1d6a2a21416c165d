// The LS-DYNA writer's entry: the rebuild question, the deck file chosen, dialog 389, the blocks in
// their fixed order while the file reports no error, the clean-up of every expansion and working
// table on every path, and the solver started on a complete deck only.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/analysis_codes.h"
#include "interfaces/deck/deck_loads.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_contact.h"
#include "platform/win/win.h"
#include "platform/win/win_defs.h"

// Builds an LS-DYNA keyword deck from the open model and, once it is complete, starts the solver
// or hands the deck to the job queue. Dyna_WriteDeck owns the options and collects the answers;
// Dyna_WriteDeckFile opens the output, runs the blocks in their fixed order and closes it again.
// The header and control-card writers take no argument and read their options through this
// pointer, so it is set around the dialog and around the blocks and is null otherwise. Hooks,
// clock and last outcome sit in s_dyna and outlive a single deck.
DynaWriteOptions* DynaActiveOptions = nullptr;

namespace {

struct DynaDeckState {
    DynaWriterHooks hooks{};
    time_t (*clock)() = nullptr;
    bool lastComplete = false;  // the outcome of the last Dyna_WriteDeck
};
DynaDeckState s_dyna;

void DynaDeckNotesLine(const char* text)
{
    char line[160];
    Txt_CopyBounded(line, text, sizeof line);
    Deck_CleanText(line);
    OutFile_Printf("%s\n", line);
}

// Gives 0 both without a model header and without a positive active ID; the blocks take 0 to mean
// that there is no such set and leave it out.
int32_t DynaDeckActiveId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr && h->activeId[type] > 0 ? h->activeId[type] : 0;
}

// The blocks after the curves, coordinate systems and numbering, each only while the file is sound.
void DynaDeckBlocks(DynaWriteOptions* o)
{
    Dyna_WriteHeader();
    Dyna_WriteControlCards();
    Dyna_WriteCurves();
    Dyna_WriteCoordinateSystems();
    Dyna_InitNumbering();
    Dyna_AssignMaterialParts();
    // The constraint expansion lives from here to the second restore below, so the blocks in
    // between see the expanded constraints. Both early returns come after that restore and
    // therefore leave no constraint expansion behind.
    if (o->constraintSetId > 0) {
        Expand_RestoreConstraints(o->constraintSetId);
        Expand_GeometricConstraints(o->constraintSetId, -1, false, true);
    }
    Dyna_WriteContactSegmentSets();
    if (o->initialSetId > 0) Dyna_WriteInitialConditions();
    if (o->loadSetId > 0) Dyna_WriteLoads();
    if (o->loadSetId > 0) Dyna_WriteThermalLoads();
    if (o->constraintSetId > 0) Dyna_WriteConstraints();
    if (o->constraintSetId > 0) Expand_RestoreConstraints(o->constraintSetId);
    Deck_NameUnwrittenConstraintSets({o->constraintSetId});
    Deck_NameUnwrittenLoadSets({o->loadSetId, o->initialSetId});
    Dyna_WriteNodes();
    // Write errors and a cancel are looked at here and again after the elements. Either return
    // leaves the deck without its *END line, and the caller finds the same conditions and reports
    // the deck as incomplete.
    if (OutFile_Error() != 0 || o->cancelled) return;
    Dyna_WriteElements();
    if (OutFile_Error() != 0 || o->cancelled) return;
    if (o->controlShellNeeded) OutFile_Printf("*CONTROL_SHELL\n  ,1\n");
    Dyna_WriteDatabaseCards();
    if (o->groupsAsNodeSets) Dyna_WriteGroupNodeSets();
    Dyna_WriteParts();
    if (o->materialBasedPlateParts) Dyna_WriteCombinedParts();
    Dyna_WriteMaterials();
    Dyna_WriteDamping();
    OutFile_Printf("*END\n");
}

}  // namespace

void Dyna_InstallHooks(const DynaWriterHooks& hooks) { s_dyna.hooks = hooks; }
void Dyna_SetClock(time_t (*clock)()) { s_dyna.clock = clock; }
void DynaWriter_Reset()
{
    s_dyna = DynaDeckState{};
    DynaActiveOptions = nullptr;
}

bool Dyna_SkipComments() { return s_dyna.hooks.skipComments != nullptr && s_dyna.hooks.skipComments(); }

void Dyna_ResetOptions(DynaWriteOptions* o, int32_t analysisType)
{
    *o = DynaWriteOptions{};
    o->analysisType = analysisType;
    o->loadSetId = DynaDeckActiveId(DBT_LOAD_SET);
    o->constraintSetId = DynaDeckActiveId(DBT_CONSTRAINT_SET);
    o->terminationTime = 1.0;
    o->outputInterval = o->terminationTime / 100.0;
    o->groupsAsNodeSets = 1;
    o->shellIntegrationPoints = 8;
}

void Dyna_WriteHeader()
{
    const DynaWriteOptions* o = DynaActiveOptions;
    OutFile_Printf("*KEYWORD\n*TITLE\n");
    if (o->deckTitle[0] != '\0') {
        char title[DYNA_TITLE_CHARS + 1];
        Txt_CopyBounded(title, o->deckTitle, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("%s", title);
    }
    // Written for an empty title as well: *TITLE is followed by one data line, and without this
    // newline the next keyword or comment would land in its place.
    OutFile_Printf("\n");
    if (!Dyna_SkipComments()) {
        const std::string stars(75, '*');
        char model[DYNA_PATH_CHARS + 1];
        Txt_CopyBounded(model, Model_FileName() != nullptr ? Model_FileName() : "", sizeof model);
        Deck_CleanText(model);
        const time_t now = s_dyna.clock != nullptr ? s_dyna.clock() : std::time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        char date[64];
        asctime_r(&local, date);
        OutFile_Printf("$ %s\n", stars.c_str());
        OutFile_Printf("$   Written by : %s\n", Shell_Caption() != nullptr ? Shell_Caption() : "");
        OutFile_Printf("$   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char shown[80];
            // The text before the name takes 17 columns, which leaves 63 of the 80.
            OutFile_Printf("$   From Model : %s\n", Txt_CopyTail(shown, model, 63));
        }
        OutFile_Printf("$   Date       : %s", date);
        OutFile_Printf("$ %s\n", stars.c_str());
        OutFile_Printf("$ \n");
    }
    // Outside the comment test: the notes are written even when comments are skipped.
    if (s_dyna.hooks.writeModelNotes != nullptr) s_dyna.hooks.writeModelNotes(DynaDeckNotesLine);
}

void Dyna_WriteControlCards()
{
    const DynaWriteOptions* o = DynaActiveOptions;
    const int32_t solution = o->analysisType == ATYPE_SS_HEAT || o->analysisType == ATYPE_TRANSIENT_HEAT ? 1 : 0;
    OutFile_Printf("*CONTROL_SOLUTION\n%1i\n", static_cast<int>(solution));
    OutFile_Printf("*CONTROL_TERMINATION\n%s\n", Txt_FormatReal(o->terminationTime, 8, 4));
    if (!o->springback && !o->implicitSolver) return;
    // Springback wins when both options are set: flag 2 and a step of a tenth of the termination
    // time, so 1.0 gives 0.1. A plain implicit run has flag 1 and step 0 unless the load set gives
    // one.
    const int32_t flag = o->springback ? 2 : 1;
    double step = o->springback ? o->terminationTime * 0.1 : 0.0;
    long updates = 11, iterations = 15, steps = 0;
    double dispTol = 0.001, energyTol = 0.001, lineTol = 0.9;
    bool nonlinear = false;
    LoadSetRecord set{};
    // The load set counts only if it can be read and has a nonlinear solution type. A zero in one
    // of its fields means not given and keeps the default above.
    if (o->loadSetId > 0 && Db_Read(o->loadSetId, &set) && set.nlSolutionType != 0) {
        nonlinear = true;
        if (set.nlTimeIncrement != 0) step = set.nlTimeIncrement;
        if (set.nlStiffnessIterations != 0) updates = set.nlStiffnessIterations;
        if (set.nlMaxIterations != 0) iterations = set.nlMaxIterations;
        if (set.nlDispTol != 0) dispTol = set.nlDispTol;
        if (set.nlWorkTol != 0) energyTol = set.nlWorkTol;
        if (set.nlLineSearchTol != 0) lineTol = set.nlLineSearchTol;
        if (set.nlIncrements != 0) steps = set.nlIncrements;
    }
    OutFile_Printf("*CONTROL_IMPLICIT_GENERAL\n %1i, %s,", static_cast<int>(flag), Txt_FormatReal(step, 8, 4));
    if (steps != 0 && o->springback) OutFile_Printf("  , %ld,", steps);
    OutFile_Printf("\n");
    if (nonlinear)
        OutFile_Printf("*CONTROL_IMPLICIT_NONLINEAR\n 2, %ld, %ld, %s, %s, , %s\n\n", updates, iterations,
                       Txt_FormatReal(dispTol, 8, 4), Txt_FormatReal(energyTol, 8, 4), Txt_FormatReal(lineTol, 8, 4));
}

// Returns true only for a deck that was not cancelled and was written and closed without error.
// The caller keeps ownership of the options; a deck that stopped short is not deleted here.
bool Dyna_WriteDeckFile(const char* path, bool append, DynaWriteOptions* o)
{
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    DynaActiveOptions = o;
    DynaDeckBlocks(o);
    // Every expansion the blocks made is removed whether they ended or stopped short.
    Expand_RestoreContactSegments(-1, true);
    bool complete = !o->cancelled;
    // Read before the close and kept, so that a failed write followed by a failed close gives one
    // message.
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    // The last buffered lines reach the file only at the close: a failure there is a write error too.
    const bool closeFailed = OutFile_Close() != 0;
    if (closeFailed && !writeFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    if (writeFailed || closeFailed) complete = false;
    // The options outlive this call, so the working tables are emptied here; rows such as the
    // rigid constraints would otherwise pass into a second deck written with them.
    o->scratch = DynaScratch{};
    DynaActiveOptions = nullptr;
    return complete;
}

// Without LSDYNA_EXE the deck goes to the queue client; otherwise the program runs from here. The
// result is 0 whether or not a run was started.
int32_t Dyna_RunSolver(const char* deckPath, uint8_t run, int32_t)
{
    const char* program = std::getenv("LSDYNA_EXE");
    if (program == nullptr) {
        File_StartQueueClient(PROG_LSDYNA, deckPath, run != 0);
        return 0;
    }
    if (!run) {
        if (!Deck_ProgramUsable(program) || Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return 0;
    }
    char deck[DECK_PATH_CHARS];
    Txt_CopyBounded(deck, deckPath, sizeof deck);
    File_FullPath(deck);
    std::string results = deck;
    const size_t slash = results.rfind('/');
    // The results are looked for beside the deck: /work/a.dyn gives /work/d3plot, and a name
    // without a slash gives plain d3plot.
    results = (slash == std::string::npos ? std::string() : results.substr(0, slash + 1)) + "d3plot";
    DeckSolverRun r{};
    r.argv = {program, std::string("I=") + deck};
    r.title = "LS-DYNA3D";
    r.deckPath = deck;
    r.resultsPath = results.c_str();
    r.runKind = DYNA_RUN_KIND;
    r.okExitCodes = 1;
    r.postAnalysisExit = s_dyna.hooks.postAnalysisExit;
    // The main window is minimised while the solver runs and maximised again at its end.
    const HWND main = Shell_MainWindow();
    if (main != 0) Win_ShowWindow(main, SW_MINIMIZE);
    Deck_RunSolver(r);
    if (main != 0) Win_ShowWindow(main, SW_MAXIMIZE);
    return 0;
}

// Needed because Dyna_WriteDeck returns 0 for a good deck and a failed one alike. It stays false
// after a refused question, a cancelled dialog or a file that cannot be written.
bool Dyna_LastDeckComplete() { return s_dyna.lastComplete; }

// Has four early exits before the deck is opened, and each deletes the options first. The result
// is 0, or the dialog's own answer when that is not IDOK.
int32_t Dyna_WriteDeck(int32_t analysisType, uint8_t*, uint8_t run)
{
    s_dyna.lastComplete = false;
    const MsgWorkScope work;  // the command keeps its own error flag
    auto finish = [](int32_t result) {
        return result;
    };
    DynaWriteOptions* o = new DynaWriteOptions;
    Dyna_ResetOptions(o, analysisType);
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) {
        delete o;
        return finish(0);
    }
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    if (!Deck_ChooseFile(false, "DYNA", ".dyn", "*.dyn", DYNA_STR_LABEL, DYNA_STR_FILTER, path, &append)) {
        delete o;
        return finish(0);
    }
    DynaActiveOptions = o;
    const intptr_t answer = IfacePrompt_RunDialog(Shell_MainWindow(), DYNA_IDD_OPTIONS);
    // Cleared before the answer is looked at, so the deletes below leave no dangling pointer.
    DynaActiveOptions = nullptr;
    if (answer != IDOK) {
        delete o;
        return finish(static_cast<int32_t>(answer));
    }
    // A file that cannot be written is told before any work; the probe changes nothing (an open
    // closed again would have replaced the old deck with an empty one before a byte was written).
    char why[128] = "";
    if (!FileOut_Probe(path, nullptr, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        delete o;
        return finish(0);
    }
    const bool complete = Dyna_WriteDeckFile(path, append, o);
    s_dyna.lastComplete = complete;
    delete o;
    // Only a deck written to its end goes to the solver or the job queue; the closing line comes last.
    if (!complete) Msg_Print(MSGF_ERROR, MSG_NOT_RUN, path);
    // Depends on the messages of the whole command, not on complete: a deck written to its end can
    // still bring this line, and it is then passed on to the solver all the same.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (complete) Dyna_RunSolver(path, run, analysisType);
    return finish(0);
}
