// The writer's entry: the deck file chosen (a default path or the file dialog), the sections
// written in order with the keep-going and file checks, and the solver started on a complete deck
// from an argument vector, or the deck handed to the job queue.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_loads.h"
#include "core/msg/message_ask.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/iface_prompts.h"
#include "loads/expansion/expand_contact.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/proc/sys_file.h"
#include "platform/win/win_defs.h"

namespace {

constexpr int32_t PATH_SIZE = 260;

struct AbqDriverModule {
    AbqDriverHooks hooks{};
};
AbqDriverModule g_abqDriver;

// Before and after a deck: the scratch lists gone and the contact segments as the user made them
// (what an expansion added removed).
void ClearWriteScratch()
{
    Expand_RestoreContactSegments(-1, true);
    Db_DeleteAllSets(DBT_ID_BITS);
    Db_DeleteAllSets(DBT_ID_ORDER);
    Db_DeleteAllSets(DBT_ID_SORT);
    Abq_ClearOrientations();
    Abq_ClearSections();
    Abq_ClearRigidBodies();
    Abq_ClearOutputSets();
    Abq_ClearMassInertias();
}

void WriteKinematicBoundary()
{
    AbqWriteOptions* o = ActiveWriterOptions;
    if (!o->writeKinematicSet) return;
    uint8_t first = 1;
    Abq_WriteBoundary(1, o->kinematicConstraintSet, &first);
}

void WriteInitialConditions()
{
    AbqWriteOptions* o = ActiveWriterOptions;
    if (o->writeInitialConditions) Abq_WriteInitialConditions(o->initialConditionLoadSet);
    Abq_WriteRadiationConstants(o->writeInitialConditions ? o->initialConditionLoadSet : 0);
}

// The contact of an ABAQUS/Standard deck (an explicit deck writes it inside its first step).
void WriteContact()
{
    AbqWriteOptions* o = ActiveWriterOptions;
    if (o->explicitDeck) return;
    Abq_WriteContactSegments();
    Abq_WriteContactElementPairs();
    Abq_WriteSurfaceInteractions();
    void (*const later[])() = {Abq_WriteGroupContactPairs, Abq_WriteRigidSurfaces, Abq_WriteRigidSurfaceGroups,
                               Abq_WriteGroupRigidBodies, Abq_WriteSlideLines};
    for (auto writer : later) {
        if (!o->keepGoing || OutFile_Error() != 0) return;
        writer();
    }
}

void WriteNodalThickness()
{
    if (ActiveWriterOptions->writeNodalThickness) Abq_WriteNodalThickness();
}

int32_t ActiveOrZero(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[type] : 0;
}

bool ChooseWriteDeck(bool run, char* path, bool* append)
{
    return Deck_ChooseFile(run, "ABA", ".inp", "*.inp", STR_ABAQUS, STR_FILTER_INP, path, append);
}

// The step dialog once per step until Cancel; "All Load Sets as Individual Steps" writes one step
// per load set. False when a step stopped the write.
bool WriteSteps(long* written)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    uint8_t firstStep = 1;
    bool ok = true;
    auto writeOne = [&]() {
        if (!firstStep) OutFile_Printf("*END STEP\n");
        o->keepGoing = 1;
        Abq_WriteLoadStep(&firstStep);
        firstStep = 0;
        ++*written;
        return o->keepGoing && OutFile_Error() == 0;
    };
    for (;;) {
        // A step of a deck read into the model starts from what the deck defined.
        const int32_t kept = Abq_OfferDeckStep(o);
        if (!ok || IfacePrompt_RunDialog(Shell_MainWindow(), ABQ_IDD_STEP) != IDOK) break;
        Abq_NameUncarriedStep(o->stepNumber, kept, o->analysisType);
        if (o->loadSelection == 1) {
            for (int32_t set = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
                 ok && !Id_IsNone(set); set = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
                o->stepLoadSet = set;
                ok = writeOne();
            }
        } else {
            ok = writeOne();
        }
    }
    if (!firstStep) OutFile_Printf("*END STEP\n");
    return ok;
}

}  // namespace

void Abq_InstallDriverHooks(const AbqDriverHooks& hooks) { g_abqDriver.hooks = hooks; }

bool Abq_WriteAllSections()
{
    AbqWriteOptions* o = ActiveWriterOptions;
    void (*const sections[])() = {
        Abq_WriteHeader,        Abq_CollectRigidBodies, Abq_WriteNodes,      Abq_WriteElements,  Abq_WriteReleases,
        Abq_WriteSets,          Abq_WriteSections,      WriteNodalThickness, Abq_WriteMaterials, WriteContact,
        WriteKinematicBoundary, WriteInitialConditions, Abq_WriteAmplitudes};
    for (auto section : sections) {
        o->keepGoing = 1;
        section();
        if (!o->keepGoing || OutFile_Error() != 0) return false;
    }
    return true;
}

bool Abq_WriteMeshDeck(const char* path, int32_t analysisType, const AbqWriteOptions* options)
{
    ClearWriteScratch();
    AbqWriteOptions o;
    if (options != nullptr) {
        o = *options;
    } else {
        Abq_InitOptions(&o, analysisType, 0, 0);
        ActiveWriterOptions = &o;
        Abq_ScanElementKinds();
    }
    ActiveWriterOptions = &o;
    if (!OutFile_Open(path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        ActiveWriterOptions = nullptr;
        return false;
    }
    bool complete = Abq_WriteAllSections();
    if (complete) Abq_WriteNoStepEnd();
    ClearWriteScratch();
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    if (OutFile_Close() != 0) complete = false;
    ActiveWriterOptions = nullptr;
    return complete;
}

bool Abq_RunSolver(const char* deckPath, bool run)
{
    const char* program = std::getenv("ABAQUS_EXE");
    if (program == nullptr) return File_StartQueueClient(PROG_ABAQUS, deckPath, run);
    // Only an absolute path to an executable file is started: a relative name would be looked up
    // in whatever folder the program happens to run in.
    struct stat st;
    const bool usable =
        program[0] == '/' && stat(program, &st) == 0 && S_ISREG(st.st_mode) && access(program, X_OK) == 0;
    if (!run) {
        if (!usable || Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return false;
    } else if (!usable) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, program);
        return false;
    }
    char input[PATH_SIZE];
    Txt_CopyBounded(input, deckPath, sizeof input);
    char* slash = std::strrchr(input, '/');
    char* dot = std::strrchr(input, '.');
    if (dot != nullptr && (slash == nullptr || dot > slash)) *dot = '\0';
    const char* job = (slash = std::strrchr(input, '/')) != nullptr ? slash + 1 : input;
    char results[PATH_SIZE + 8];
    std::snprintf(results, sizeof results, "%s.fil", job);
    // A results file left from an earlier run must not be read as this run's.
    std::remove(results);
    char jobWord[PATH_SIZE + 8], inputWord[PATH_SIZE + 8];
    std::snprintf(jobWord, sizeof jobWord, "job=%s", job);
    std::snprintf(inputWord, sizeof inputWord, "input=%s", input);
    const char* argv[] = {program, jobWord, inputWord, "interactive", nullptr};
    int32_t exitCode = -1;
    if (!File_RunProgram(argv, FILE_RUN_WAIT, "ABAQUS Solver", &exitCode) || exitCode != 0) return false;
    struct stat rs;
    if (stat(results, &rs) != 0) {
        Msg_Print(MSGF_ERROR, MSG_NO_RESULTS, results);
        return false;
    }
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) return false;
    record->runKind = PROG_ABAQUS;
    Txt_CopyBounded(record->jobPath, deckPath, JOB_PATH_CHARS);
    char absolute[PATH_SIZE];
    Txt_CopyBounded(absolute, results, sizeof absolute);
    File_FullPath(absolute);
    Txt_CopyBounded(record->resultsPath, absolute, JOB_PATH_CHARS);
    record->window = 0;
    record->byMessage = 1;
    if (g_abqDriver.hooks.postAnalysisExit) g_abqDriver.hooks.postAnalysisExit(1);
    return true;
}

namespace {
bool s_lastDeckComplete = false;  // the outcome of the last Abq_WriteDeck
}  // namespace

bool Abq_LastDeckComplete() { return s_lastDeckComplete; }

void Abq_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run)
{
    s_lastDeckComplete = false;
    const MsgWorkScope work;  // the command keeps its own error flag
    ClearWriteScratch();
    AbqWriteOptions o;
    Abq_InitOptions(&o, analysisType, ActiveOrZero(DBT_CONSTRAINT_SET), ActiveOrZero(DBT_LOAD_SET));
    Abq_OfferDeckModel(&o);
    ActiveWriterOptions = &o;
    const ModelHeader* h = Db_Header();
    if (h != nullptr) Txt_CopyBounded(o.title, h->title, sizeof h->title);
    Txt_CopyBounded(o.modelPath, Model_FileName() != nullptr ? Model_FileName() : "", sizeof o.modelPath);
    char path[PATH_SIZE] = "";
    bool append = false;
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    // A model without elements gives a solver nothing to solve: no deck.
    if (go && Db_CountRecords(DBT_ELEMENT) == 0) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Model Has No Elements: No ABAQUS Deck Written.");
        go = false;
    }
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, true, true, 3, 3, true);
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    go = go && ChooseWriteDeck(run != 0, path, &append);
    if (go) {
        Abq_ScanElementKinds();
        go = IfacePrompt_RunDialog(Shell_MainWindow(), ABQ_IDD_OPTIONS) == IDOK;
    }
    if (!go) {
        ClearWriteScratch();
        ActiveWriterOptions = nullptr;
        return;
    }
    // A file already at the name is never replaced by a deck whose steps were cancelled at the first.
    const bool oldFile = Sys_PathKind(path) == SYS_KIND_REGULAR;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        ClearWriteScratch();
        ActiveWriterOptions = nullptr;
        return;
    }
    Abq_ForgetConstraintSetsWritten();
    bool complete = Abq_WriteAllSections();
    long steps = 0;
    if (complete) complete = WriteSteps(&steps);
    if (complete) Abq_WriteStepCount(steps);
    // The Cancel of the first step dialog leaves a deck of model data alone. Over a file the user
    // had, that deck is kept under a name of its own beside it, said to be incomplete; without
    // one it is the deck written.
    const bool cut = complete && steps == 0 && oldFile && OutFile_Error() == 0;
    // A deck of model data alone says so at its end, so that its reader tells it from one cut short.
    if (complete && steps == 0 && !cut) Abq_WriteNoStepEnd();
    // A deck of steps holds the constraint sets of its model data and its steps.
    if (complete && steps > 0) Deck_NameUnwrittenConstraintSets(Abq_ConstraintSetsWritten());
    Abq_NamePrintLeftOut();
    if (complete && !cut) Abq_WriteLineCount();
    ClearWriteScratch();
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    if (cut) {
        complete = false;
        Deck_KeepIncomplete(path);
    } else if (OutFile_Close() != 0) {
        // The last buffered lines reach the file only at the close: a failure there is a write
        // error too, said here before the deck's closing line.
        complete = false;
        if (!writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // The Cancel of the step dialog ends the steps: the deck is written, and said so.
    if (complete)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "ABAQUS Deck %s Written with %ld Step(s).", path, steps);
    // Only a deck written to its end goes to the solver or the job queue; the closing line comes last.
    if (!complete) Msg_Print(MSGF_ERROR, MSG_NOT_RUN, path);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    ActiveWriterOptions = nullptr;
    s_lastDeckComplete = complete;
    if (complete) Abq_RunSolver(path, run != 0);
}
