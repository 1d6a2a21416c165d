// The ANSYS deck writer's entry: the questions and checks before the file, the deck head, the
// analysis block of each pass, the model, the load-step loop and closing lines, and the run stage
// that starts the solver (an argument vector, never a shell) or hands a complete deck to the queue.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "editing/modify/mod_renumber.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/deck/deck_file.h"
#include "core/msg/message_ask.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/win/win_defs.h"

namespace {

// The STR_ values are resource numbers: one names the file filter of the deck chooser, the other
// the prompt for picking a temperature set. ANS_PATH_SIZE bounds the deck path and the solver
// path, terminating null included.
constexpr int32_t STR_FILTER_ANS = 21298;
constexpr int32_t STR_SELECT_TEMPERATURES = 21378;
constexpr int32_t ANS_PATH_SIZE = 260;
constexpr int32_t RENUMBER_LIST = 1;  // DBT_ID_BITS scratch list of the ID check

// What one deck's passes share: the load set chosen and the mode-superposition pass structure.
struct DeckRun {
    LoadSetRecord loadSet{};
    int32_t loadSetId = 0;
    bool haveLoadSet = false;
    bool modeSuperposition = false;
    // In a mode-superposition run, the type the user asked for waits here while analysisType says
    // ATYPE_MODES. WriteClosing puts it back for the second pass.
    int32_t rememberedType = ATYPE_NONE;
    bool dialogs = true;  // false: the record's options serve, no dialog is shown
};

// Zero stands for "no set" when there is no model header. Callers either pass the zero on or look
// for a set themselves.
int32_t ActiveSetOrZero(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[type] : 0;
}

// Counting stops at two, so the result is 0, 1 or 2, where 2 means "two or more". Callers only ask
// whether there is none or more than one, and a large model is not walked to its end for that.
int32_t CountOf(int32_t type)
{
    int32_t n = 0;
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id) && n < 2;
         id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1))
        ++n;
    return n;
}

// The block writers return nothing, so trouble is learned here: from continueFlag in the shared
// state or from an output error. It reads AnsysActiveWriter, which must be set.
bool ContinueCheck() { return AnsysActiveWriter->continueFlag && OutFile_Error() == 0; }

// Headless runs pass at once and keep the options already stored. With dialogs, anything but OK
// counts as a refusal and ends the deck.
bool DynamicOptions(bool dialogs)
{
    return !dialogs || IfacePrompt_RunDialog(Shell_MainWindow(), ANS_IDD_DYNAMIC) == IDOK;
}

// Coordinate systems 3 to 10 have to move, as does anything above maxCsys. With maxCsys 40, IDs 2
// and 40 stay while 5 and 41 move. For the other types maxCsys is ignored: 999999 stays and
// 1000000 moves.
bool NeedsNewId(int32_t type, int32_t id, int32_t maxCsys)
{
    if (type == DBT_CSYS) return (id >= 3 && id <= 10) || id > maxCsys;
    return id > 999999;
}

// The analysis block of a pass; false when a check sends the deck to its end.
bool WriteAnalysisBlock(DeckRun& run)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t type = s->analysisType;
    // Revision 4 takes this short form and leaves before the load set checks. Only static and
    // modal get a KAN line here; Ans_WriteDeck turns dynamic types away for this revision
    // beforehand.
    if (s->revision == 4) {
        if (type == ATYPE_STATIC) OutFile_Printf("KAN,0\n");
        if (type == ATYPE_MODES) OutFile_Printf("KAN,2\n");
        OutFile_Printf("ITER,,1\n");
        return true;
    }
    // With no load set read, the method counts as 0, which dynamicChecks refuses. Value 2 is mode
    // superposition; other nonzero values take the full method.
    const int32_t method = run.haveLoadSet ? run.loadSet.dynFormulation : 0;
    const long set = run.loadSetId;
    // The order decides which message the user sees: first nonlinear with mode superposition, then
    // missing nonlinear options, then a load set of the wrong kind. The caller passes the kind it
    // needs, 1 for transient and 2 for frequency response.
    auto dynamicChecks = [&](int32_t wantedKind) {
        if (type == ATYPE_NL_TRANSIENT && method == 2) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONLINEAR_NEEDS_DIRECT, Shell_EntityTypeName(DBT_LOAD_SET), set);
            return false;
        }
        if (type == ATYPE_NL_TRANSIENT && (!run.haveLoadSet || run.loadSet.nlSolutionType == 0)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONLINEAR_OPTIONS, set);
            return false;
        }
        if (method == 0 || run.loadSet.dynKind != wantedKind) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_DYNAMIC_MISMATCH, Shell_EntityTypeName(DBT_LOAD_SET), set);
            return false;
        }
        return true;
    };
    // Finishes a line the caller left open. A modesCount of 10 gives "TRNOPT,MSUP,10"; zero adds
    // no field and only ends the line, so each MSUP line must be followed by this call.
    auto modes = [&]() {
        if (run.loadSet.modesCount != 0) OutFile_Printf(",%ld\n", static_cast<long>(run.loadSet.modesCount));
        else OutFile_Printf("\n");
    };
    switch (type) {
    case ATYPE_STATIC:
    case ATYPE_BUCKLING:
    case ATYPE_NL_STATIC:
    case ATYPE_SS_HEAT:
        OutFile_Printf("ANTYPE,STATIC,NEW\n");
        // Prestress is switched on in the static solution because the buckling solution that
        // WriteClosing adds later builds on it.
        if (type == ATYPE_BUCKLING) OutFile_Printf("PSTRES,ON\n");
        break;
    case ATYPE_MODES:
        OutFile_Printf("ANTYPE,MODAL,NEW\n");
        OutFile_Printf("MODOPT,SUBSP,%ld,%s", static_cast<long>(s->modeCount), Ans_Real(s->lowFrequency));
        // An upper frequency of practically zero means no upper limit, so the field is left out
        // instead of written as 0.
        if (std::fabs(s->highFrequency) > 1e-15) OutFile_Printf(",%s", Ans_Real(s->highFrequency));
        OutFile_Printf("\n");
        break;
    case ATYPE_TRANSIENT:
    case ATYPE_NL_TRANSIENT:
        if (!dynamicChecks(1)) return false;
        // This is the second pass: the modal pass is already in the same deck. So /SOLU is entered
        // again and ANTYPE goes without NEW, unlike the full method below, which begins a fresh
        // analysis.
        if (method == 2) {
            OutFile_Printf("/SOLU\n");
            OutFile_Printf("ANTYPE,TRANS\n");
            OutFile_Printf("TRNOPT,MSUP");
            modes();
        } else {
            OutFile_Printf("ANTYPE,TRANS,NEW\n");
            OutFile_Printf("TRNOPT,FULL\n");
        }
        break;
    case ATYPE_FREQUENCY:
        if (!dynamicChecks(2)) return false;
        if (method == 2) {
            OutFile_Printf("/SOLU\n");
            OutFile_Printf("ANTYPE,HARMIC\n");
            OutFile_Printf("HROPT,MSUP");
            modes();
        } else {
            OutFile_Printf("ANTYPE,HARMIC,NEW\n");
            OutFile_Printf("HROPT,FULL\n");
        }
        OutFile_Printf("HROUT,ON\n");
        break;
    case ATYPE_RANDOM:
        OutFile_Printf("/SOLU\n");
        OutFile_Printf("ANTYPE,SPECTR\n");
        OutFile_Printf("SPOPT, PSD");
        if (s->elementResults) OutFile_Printf(", ,ON");
        OutFile_Printf("\n");
        break;
    default: break;
    }
    if (type == ATYPE_TRANSIENT || type == ATYPE_NL_TRANSIENT) {
        // An interval of 5 gives OUTPR,ALL,5 and, for the full method, OUTRES,ALL,5. Mode
        // superposition still stores everything with OUTRES,ALL,ALL. Zero means output at all
        // steps. The interval comes from the load set, which dynamicChecks has already required
        // for these types.
        const int32_t interval = run.loadSet.transientOutputInterval;
        if (interval != 0) {
            OutFile_Printf("OUTPR,ALL,%ld\n", static_cast<long>(interval));
            if (method == 2) OutFile_Printf("OUTRES,ALL,ALL\n");
            else OutFile_Printf("OUTRES,ALL,%ld\n", static_cast<long>(interval));
        } else {
            OutFile_Printf("OUTPR,ALL,ALL\n");
            OutFile_Printf("OUTRES,ALL,ALL\n");
        }
    } else if (type != ATYPE_RANDOM) {
        OutFile_Printf("OUTPR,ALL,ALL\n");
        OutFile_Printf("OUTRES,ALL,ALL\n");
    }
    return true;
}

// The writers share state through AnsysActiveWriter and run in this order: coordinate systems and
// the element pre-pass come before the nodes, and nodes and materials before the elements that
// refer to them. The check after each one stops the deck at the first failure.
bool WriteModelBlock()
{
    void (*const writers[])() = {Ans_WriteLocalCsys,
                                 Ans_ElementPrePass,
                                 Ans_WriteNodes,
                                 Ans_WriteMaterials,
                                 Ans_WriteElements,
                                 Ans_WriteRigidCoupling,
                                 Ans_WriteInterpolationElements,
                                 Ans_WriteContactPairs};
    for (auto writer : writers) {
        writer();
        if (!ContinueCheck()) return false;
    }
    return true;
}

// Runs between two load steps of one deck, when the user asks for more sets. It takes away the
// loads, constraints and accelerations of the step just written, so that they do not add to the
// next one.
void WriteResetCommands()
{
    AnsysWriterState* s = AnsysActiveWriter;
    // Revision 5 has to solve the finished step before the delete commands below; otherwise its
    // loads would be gone before the solver used them.
    if (s->revision == 5) {
        Ans_LeavePrep7();
        Ans_WriteExpansion(0);
        Ans_WriteSolve();
        OutFile_Printf("BFEDELE,ALL,TEMP\n");
        OutFile_Printf("BFDELE,ALL,TEMP\n");
    } else {
        OutFile_Printf("TEDELE,ALL\n");
        OutFile_Printf("TDELE,ALL\n");
    }
    OutFile_Printf("CGLOC,0,0,0\n");
    OutFile_Printf("ACEL,0,0,0\n");
    OutFile_Printf("DCGOMG,0,0,0\n");
    OutFile_Printf("CGOMGA,0,0,0\n");
    // TUNIF goes out only if the last step wrote temperatures. Clearing the flag means the next
    // reset repeats it only when a later step writes temperatures again.
    if (s->temperaturesWritten) {
        OutFile_Printf("TUNIF,%s\n", Ans_Real(s->referenceTemperature));
        s->temperaturesWritten = 0;
    }
    OutFile_Printf("FDELE,ALL,ALL\n");
    OutFile_Printf(s->revision == 5 ? "SFEDELE,ALL,ALL,PRES\n" : "EPDELE,ALL,,,ALL\n");
    OutFile_Printf("DDELE,ALL,ALL\n");
    if (s->revision == 4) OutFile_Printf("CEDELE,ALL\n");
}

// The boundary conditions of a load step: prescribed temperatures for heat transfer, otherwise
// the chosen constraint set (none in the second pass of a mode-superposition run). False on Cancel.
bool WriteBoundaryConditions(const DeckRun& run)
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (s->heatTransfer) {
        int32_t set = ActiveSetOrZero(DBT_LOAD_SET);
        // A heat transfer model without load sets has no temperatures to prescribe. That is not an
        // error, so the deck goes on without asking.
        if (CountOf(DBT_LOAD_SET) == 0) return true;
        if (run.dialogs) {
            set = IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_LOAD_SET, STR_SELECT_TEMPERATURES, 0, set, 1);
            if (set < 0) return false;
        }
        return Ans_WriteTemperatureConstraints(set);
    }
    // The modal pass has already written the constraints, and they stay in force in the same deck
    // for the second pass.
    if (run.modeSuperposition && s->analysisType != ATYPE_MODES) return true;
    return Ans_WriteConstraintSet(true, ActiveSetOrZero(DBT_CONSTRAINT_SET));
}

// The loads of a load step by analysis type; false stops the deck.
bool WriteStepLoads(const DeckRun& run, bool* firstStep)
{
    AnsysWriterState* s = AnsysActiveWriter;
    switch (s->analysisType) {
    case ATYPE_STATIC:
    case ATYPE_NL_STATIC:
    case ATYPE_SS_HEAT: return Ans_WriteStaticLoadSteps(0, firstStep);
    case ATYPE_MODES: {
        if (!run.modeSuperposition) {
            // The writer gets a copy, so whatever it does to the flag does not reach the loop in
            // WriteLoadSteps. The static types above share the caller's flag across repeats.
            bool first = *firstStep;
            return Ans_WriteStaticLoadSteps(0, &first);
        }
        // In the modal pass of a superposition run, random response writes no loads here, since
        // Ans_WriteRandomLoadSteps supplies them in the second pass. Other types write the chosen
        // load set during the modal pass.
        if (run.rememberedType == ATYPE_RANDOM || !run.haveLoadSet) return true;
        return Ans_WriteStaticLoadSteps(run.loadSetId, nullptr);
    }
    case ATYPE_BUCKLING: return !run.haveLoadSet || Ans_WriteStaticLoadSteps(run.loadSetId, nullptr);
    case ATYPE_RANDOM: return Ans_WriteRandomLoadSteps();
    case ATYPE_TRANSIENT:
    case ATYPE_FREQUENCY:
    case ATYPE_NL_TRANSIENT: return !run.haveLoadSet || Ans_WriteDynamicLoadStep(run.loadSetId);
    default: return true;
    }
}

// The load-step loop: false when Cancel or a failed writer ends the deck.
bool WriteLoadSteps(const DeckRun& run)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t type = s->analysisType;
    bool firstStep = true;
    for (;;) {
        if (!WriteBoundaryConditions(run) || !ContinueCheck()) return false;
        if (!WriteStepLoads(run, &firstStep) || !ContinueCheck()) return false;
        const bool mayRepeat = type == ATYPE_STATIC || type == ATYPE_NL_STATIC || type == ATYPE_SS_HEAT ||
                               (type == ATYPE_MODES && !run.modeSuperposition);
        // Without dialogs every load set was written in the one pass of the loop.
        if (!run.dialogs || !mayRepeat || (CountOf(DBT_LOAD_SET) < 2 && CountOf(DBT_CONSTRAINT_SET) < 2)) return true;
        // A negative answer is Cancel and ends the deck as incomplete, zero is No and ends it
        // normally, and anything else clears the step and goes round again.
        const int32_t answer = Msg_Ask(MB_YESNOCANCEL, ANS_ASK_MORE_SETS);
        if (answer < 0) return false;
        if (answer == 0) return true;
        WriteResetCommands();
    }
}

// Closing lines of the pass; *again is set when a second pass follows.
bool WriteClosing(DeckRun& run, bool* again)
{
    AnsysWriterState* s = AnsysActiveWriter;
    *again = false;
    OutFile_Printf("IMMED,ON\n");
    OutFile_Printf("EPLOT\n");
    switch (s->analysisType) {
    case ATYPE_STATIC:
    case ATYPE_MODES:
    case ATYPE_NL_STATIC:
    case ATYPE_SS_HEAT: {
        OutFile_Printf("/GOPR\n");
        const bool modalPass = run.modeSuperposition && s->analysisType == ATYPE_MODES;
        // Solve commands are written only when automatic solving is on and the restricted form is
        // off. Without them the deck holds the model and loads and leaves the solution to the
        // user.
        if (!s->restrictedForm && s->autoSolve) {
            if (s->revision == 4) {
                for (const char* line : {"AFWRITE\n", "FINISH\n", "/EXEC\n", "/INPUT,27\n", "FINISH\n", "/AUX1\n",
                                         "BCDCNV,12,14\n", "FINISH\n"})
                    OutFile_Printf("%s", line);
            } else {
                Ans_LeavePrep7();
                Ans_WriteExpansion(0);
                Ans_WriteSolve();
                OutFile_Printf("FINISH\n");
                // The modal pass must not write /EXIT, because the second pass follows in the same
                // deck and the solver would stop before reaching it.
                if (!modalPass) OutFile_Printf("/EXIT,SOLU\n");
            }
        }
        if (modalPass) {
            // Restoring the remembered type makes the next round of WriteDeckBody write the
            // transient, frequency or random pass. As that type is not ATYPE_MODES, this branch
            // cannot ask for a third pass.
            s->analysisType = run.rememberedType;
            *again = true;
        }
        return true;
    }
    case ATYPE_TRANSIENT:
    case ATYPE_FREQUENCY:
    case ATYPE_NL_TRANSIENT:
        OutFile_Printf("FINISH\n");
        if (!s->nonlinear) Ans_WriteExpansion(run.loadSetId);
        OutFile_Printf("/EXIT,SOLU\n");
        return true;
    case ATYPE_RANDOM:
        if (!run.dialogs || IfacePrompt_RunDialog(Shell_MainWindow(), ANS_IDD_RANDOM_OUTPUT) == IDOK) {
            // The relative flag counts only when the quantity is switched on: off gives NONE
            // whatever the second flag says, on with relative gives REL, and on without it gives
            // ABS.
            auto psd = [](uint8_t on, uint8_t relative) { return !on ? "NONE" : relative ? "REL" : "ABS"; };
            OutFile_Printf("PSDRES,DISP,%s\n", psd(s->psdDisplacement, s->psdDisplacementRelative));
            OutFile_Printf("PSDRES,VELO,%s\n", psd(s->psdVelocity, s->psdVelocityRelative));
            OutFile_Printf("PSDRES,ACEL,%s\n", psd(s->psdAcceleration, s->psdAccelerationRelative));
            for (const char* line : {"OUTPR,NSOL,ALL\n", "MCOMB,PSD\n", "SOLVE\n", "FINISH\n", "/EXIT,SOLU\n"})
                OutFile_Printf("%s", line);
            return true;
        }
        return false;
    // Three solutions follow each other: the static one with prestress from WriteAnalysisBlock,
    // the buckling one for modeCount modes, then the expansion of the results. Each ends with
    // FINISH, so /SOLU has to be entered again before the next.
    case ATYPE_BUCKLING:
        OutFile_Printf("FINISH\n");
        OutFile_Printf("/SOLU\n");
        Ans_WriteSolve();
        OutFile_Printf("FINISH\n");
        OutFile_Printf("/SOLU\n");
        OutFile_Printf("ANTYPE,BUCKLE\n");
        OutFile_Printf("BUCOPT,SUBSP,%ld\n", static_cast<long>(s->modeCount));
        Ans_WriteSolve();
        OutFile_Printf("FINISH\n");
        OutFile_Printf("/SOLU\n");
        Ans_WriteExpansion(run.loadSetId);
        Ans_WriteSolve();
        OutFile_Printf("FINISH\n");
        OutFile_Printf("/EXIT,SOLU\n");
        return true;
    default: return true;
    }
}

// Everything after the file is open; true when the deck was written to its end.
bool WriteDeckBody(DeckRun& run)
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (!s->restrictedForm) OutFile_Printf("/PREP7\n");
    s->inPrep7 = 1;
    OutFile_Printf("/NOPR\n");
    OutFile_Printf("IMMED,OFF\n");
    Ans_WriteHeader();
    bool modelWritten = false;
    for (;;) {
        if (s->analysisType == ATYPE_FREQUENCY && !DynamicOptions(run.dialogs)) return false;
        if (!WriteAnalysisBlock(run)) return false;
        // The model belongs in the deck once. The second pass reuses it and adds only its own
        // analysis block, loads and closing lines.
        if (!modelWritten) {
            if (!WriteModelBlock()) return false;
            modelWritten = true;
            // With 50 master degrees of freedom and rotations excluded this writes TOTAL,50,1.
            if (s->analysisType == ATYPE_MODES && s->autoDofEnabled)
                OutFile_Printf("TOTAL,%ld,%i\n", static_cast<long>(s->masterDofCount), s->excludeRotationalDof ? 1 : 0);
            if (s->analysisType == ATYPE_MODES && s->masterDofEnabled) {
                // The flag is up only around this call, so Ans_WriteConstraintSet can tell master
                // degrees of freedom from ordinary constraints. Left set, it would also affect the
                // constraints written later in WriteLoadSteps.
                s->masterDofPass = 1;
                Ans_WriteConstraintSet(false, s->masterDofSet);
                s->masterDofPass = 0;
                if (run.modeSuperposition) s->constraintSetInForce = s->masterDofSet;
            }
            if (OutFile_Error() != 0) return false;
        }
        if (!WriteLoadSteps(run)) return false;
        bool again = false;
        if (!WriteClosing(run, &again)) return false;
        if (!ContinueCheck()) return false;
        if (!again) return true;
    }
}

bool ChooseAnsWriteDeck(bool run, char* path, bool* append)
{
    return Deck_ChooseFile(run, "ANS", ".ans", "*.ans", STR_ANSYS, STR_FILTER_ANS, path, append);
}

// The load set and dynamic options by analysis type; false stops the writer. Without dialogs the
// options already in the record serve (the headless form).
bool ChooseLoadSet(DeckRun& run, bool dialogs)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t type = s->analysisType;
    if (type == ATYPE_MODES) return DynamicOptions(dialogs);
    if (type == ATYPE_RANDOM) {
        run.rememberedType = ATYPE_RANDOM;
        s->analysisType = ATYPE_MODES;
        run.modeSuperposition = true;
        return DynamicOptions(dialogs);
    }
    if (type != ATYPE_TRANSIENT && type != ATYPE_FREQUENCY && type != ATYPE_BUCKLING && type != ATYPE_NL_TRANSIENT)
        return true;
    run.loadSetId = ActiveSetOrZero(DBT_LOAD_SET);
    // With no active load set, the first one in the model becomes the default. Only a model
    // without load sets is refused.
    if (run.loadSetId == 0) run.loadSetId = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(run.loadSetId)) {
        run.loadSetId = 0;
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_NO_LOAD_SETS);
        return false;
    }
    if (dialogs) {
        const int32_t chosen =
            IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_LOAD_SET, ANS_STR_SELECT_ONE, 0, run.loadSetId, 1);
        if (chosen < 0) return false;
        run.loadSetId = chosen;
    }
    // The read gets a copy of the ID, so loadSetId keeps the choice whatever the call does with
    // its argument.
    int32_t at = run.loadSetId;
    run.haveLoadSet = Db_Read(at, &run.loadSet);
    // A set that cannot be read does not stop the writer here. Transient and frequency decks are
    // then refused by dynamicChecks, while a buckling deck goes on without load steps.
    if (!run.haveLoadSet) return true;
    if (type == ATYPE_BUCKLING) return DynamicOptions(dialogs);
    switch (run.loadSet.dynFormulation) {
    case 2:
        run.rememberedType = type;
        s->analysisType = ATYPE_MODES;
        run.modeSuperposition = true;
        return DynamicOptions(dialogs);
    case 0: Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_DYNAMIC_NOT_SET, static_cast<long>(run.loadSetId)); return false;
    default: return true;
    }
}

}  // namespace

// Works in two rounds: first every question is asked, then the agreed types are renumbered. A No
// that stops the writer therefore leaves the model untouched.
bool Ans_CheckIdLimits(uint8_t* modelChanged, int32_t revision)
{
    const int32_t maxCsys = revision == 4 ? 40 : 999999;
    static const int32_t TYPES[] = {DBT_CSYS, DBT_NODE, DBT_ELEMENT, DBT_PROPERTY, DBT_MATERIAL};
    bool marked[5] = {};
    for (int k = 0; k < 5; ++k) {
        const int32_t type = TYPES[k];
        bool need = false, lowCsys = false;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
             id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1))
            if (NeedsNewId(type, id, maxCsys)) {
                need = true;
                lowCsys = lowCsys || (type == DBT_CSYS && id <= 10);
            }
        if (!need) continue;
        const char* name = Shell_EntityTypeName(type);
        if (Msg_Ask(MB_YESNO, revision == 4 ? ANS_ASK_RENUMBER4 : ANS_ASK_RENUMBER5, name, name) == 1) marked[k] = true;
        else if (revision == 4 || lowCsys) return false;
    }
    for (int k = 0; k < 5; ++k) {
        if (!marked[k]) continue;
        const int32_t type = TYPES[k];
        Msg_Print(MSGF_WARNING, ANS_MSG_RENUMBERING, Shell_EntityTypeName(type));
        if (modelChanged != nullptr) *modelChanged = 1;
        // The same scratch list serves each type in turn, so IDs left over from the previous type
        // must be gone before it is filled.
        Db_DeleteSet(DBT_ID_BITS, RENUMBER_LIST);
        bool any = false;
        std::vector<int32_t> moved, kept;
        for (int32_t id : Db_Ids(type)) {
            if (NeedsNewId(type, id, maxCsys)) {
                // IdList_Add stands before the "or" on purpose: the other way round, it would be
                // skipped once one ID had been added.
                any = IdList_Add(DBT_ID_BITS, RENUMBER_LIST, id) || any;
                moved.push_back(id);
            } else {
                kept.push_back(id);
            }
        }
        // Coordinate systems are given 11 here because that is the first number above the range 3
        // to 10 that NeedsNewId rejects.
        if (any &&
            !Mod_RenumberCmd(Shell_MainWindow(), type, Renum_FixupOf(type), RENUMBER_LIST, type == DBT_CSYS ? 11 : 1)) {
            Db_DeleteSet(DBT_ID_BITS, RENUMBER_LIST);
            return false;
        }
        // The renumbering hands out new IDs in the order of the old ones: the IDs that were not
        // there before are the new ones, in that order.
        std::map<int32_t, int32_t> oldToNew;
        // Say nodes 5, 1000000 and 1000003 exist, so kept is {5} and moved holds the other two. If
        // the model then has 1, 2 and 5, the new IDs 1 and 2 pair with 1000000 and 1000003 in
        // turn. The binary search needs kept in ascending order, as Db_Ids must deliver it.
        size_t next = 0;
        for (int32_t id : Db_Ids(type))
            if (!std::binary_search(kept.begin(), kept.end(), id) && next < moved.size()) oldToNew[moved[next++]] = id;
        Deck_NameTypeNumbersChanged(type, oldToNew, "renumbered");
    }
    Db_DeleteSet(DBT_ID_BITS, RENUMBER_LIST);
    return true;
}

// The headless form: the caller fills state, revision included, and owns it; it must live until
// the call returns. There is no planar check, no ID check and no solver start here, and the result
// tells only whether the deck was written to its end.
bool Ans_WriteDeckTo(const char* path, AnsysWriterState* state)
{
    AnsysActiveWriter = state;
    Ans_SetRevisionLimits(state);
    DeckRun run;
    run.dialogs = false;
    Ans_SetStepDialogs(false);
    if (!ChooseLoadSet(run, false)) {
        AnsysActiveWriter = nullptr;
        return false;
    }
    if (!OutFile_Open(path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        AnsysActiveWriter = nullptr;
        return false;
    }
    bool complete = WriteDeckBody(run);
    if (complete) Ans_WriteLineCount();
    // Taken before the close, so that a failure already reported is not reported again if the
    // close fails too.
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // A failure of the close (the last buffered lines) is a write error too, said here.
    if (OutFile_Close() != 0) {
        complete = false;
        if (!writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // These tables outlive the state object. Clearing them keeps entries of this deck out of the
    // next one.
    Ans_ClearElementTables();
    Ans_ClearPrePassTables();
    Ans_ClearTransientTables();
    Ans_ClearNodeMarks(false);
    AnsysActiveWriter = nullptr;
    return complete;
}

bool Ans_RunSolver(const char* deckPath, bool run, bool heatTransfer, int32_t memoryMb)
{
    const char* program = std::getenv("ANSYS_EXE");
    // Without ANSYS_EXE the deck goes to the queue client. A variable that is set but unusable is
    // reported as an error instead and does not fall back to the queue.
    if (program == nullptr) return File_StartQueueClient(PROG_ANSYS44, deckPath, run);
    // Only an absolute path to an executable file is started: a relative name would be looked up
    // in whatever folder the program happens to run in.
    struct stat st;
    const bool usable = std::strlen(program) < ANS_PATH_SIZE && program[0] == '/' && stat(program, &st) == 0 &&
                        S_ISREG(st.st_mode) && access(program, X_OK) == 0;
    if (!usable) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, program);
        return false;
    }
    if (!run && Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return false;
    char job[ANS_PATH_SIZE];
    Txt_CopyBounded(job, deckPath, sizeof job);
    char* slash = std::strrchr(job, '/');
    char* dot = std::strrchr(job, '.');
    // The extension is cut only if the dot comes after the last slash. "/tmp/part.ans" gives job
    // "/tmp/part", but "/tmp/run.1/deck" stays whole, since its dot belongs to a folder.
    if (dot != nullptr && (slash == nullptr || dot > slash)) *dot = '\0';
    // The eight extra characters hold the four-character extension and the terminating null even
    // when job fills its buffer.
    char listing[ANS_PATH_SIZE + 8], results[ANS_PATH_SIZE + 8], memory[16];
    std::snprintf(listing, sizeof listing, "%s.prt", job);
    std::snprintf(results, sizeof results, "%s%s", job, heatTransfer ? ".rth" : ".rst");
    // A results file left from an earlier run must not be read as this run's.
    std::remove(results);
    std::snprintf(memory, sizeof memory, "%ld", static_cast<long>(memoryMb));
    // Seven entries are fixed, the memory option adds two and the null ends the list, so at most
    // ten of the twelve slots are used.
    const char* argv[12] = {program, "-j", job, "-i", deckPath, "-o", listing};
    int argc = 7;
    if (memoryMb != 0) {
        argv[argc++] = "-m";
        argv[argc++] = memory;
    }
    argv[argc] = nullptr;
    int32_t exitCode = -1;
    if (!File_RunProgram(argv, FILE_RUN_WAIT, "ANSYS Solver", &exitCode)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, program);
        return false;
    }
    // A nonzero exit code is reported but does not end the run stage. Whether the results file
    // exists decides that, and as the old one was removed above, its presence means this run wrote
    // it.
    if (exitCode != 0) Msg_Print(MSGF_ERROR, MSG_SOLVER_EXIT, static_cast<long>(exitCode));
    struct stat rs;
    if (stat(results, &rs) != 0) {
        Msg_Print(MSGF_ERROR, MSG_NO_RESULTS, results);
        return false;
    }
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) return false;
    record->runKind = PROG_ANSYS5;
    Txt_CopyBounded(record->jobPath, deckPath, JOB_PATH_CHARS);
    // The path is made absolute for the job record, so the results can be found even if the
    // current folder changes later.
    char absolute[ANS_PATH_SIZE + 8];
    Txt_CopyBounded(absolute, results, sizeof absolute);
    File_FullPath(absolute);
    Txt_CopyBounded(record->resultsPath, absolute, JOB_PATH_CHARS);
    record->window = 0;
    record->byMessage = 1;
    if (Ans_WriterHooks().postAnalysisExit) Ans_WriterHooks().postAnalysisExit(1);
    return true;
}

namespace {
bool s_ansLastDeckComplete = false;  // the outcome of the last Ans_WriteDeck
}  // namespace

// Tells about the deck, not the solution: the flag is set before Ans_RunSolver starts, and that
// call's result is not kept.
bool Ans_LastDeckComplete() { return s_ansLastDeckComplete; }

void Ans_WriteDeck(uint8_t restricted, int32_t analysisType, uint8_t* modelChanged, uint8_t run)
{
    s_ansLastDeckComplete = false;
    const MsgWorkScope work;  // the command keeps its own error flag
    AnsysWriterState state;
    Ans_InitWriterState(&state, restricted, analysisType, ActiveSetOrZero(DBT_CONSTRAINT_SET));
    state.revision = 0;
    // Set before the dialogs run, because none of them is handed the local state. The pointer must
    // be null again before this function returns, which stop and the closing lines both see to.
    AnsysActiveWriter = &state;
    Db_DeleteAllSets(DBT_ID_BITS);
    // Serves the exits before the deck file is open. After that the file must also be closed or
    // set aside, so the later path does its own cleanup.
    auto stop = [&]() {
        Ans_ClearNodeMarks(false);
        Ans_ClearElementTables();
        Ans_ClearPrePassTables();
        Ans_ClearTransientTables();
        AnsysActiveWriter = nullptr;
    };
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) return stop();
    bool flipped = false;
    const bool planar = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, true, true, 3, 3, false);
    // Checked before the planar result, since the model may have been flipped even when the check
    // then fails or is cancelled.
    if (flipped && modelChanged != nullptr) *modelChanged = 1;
    if (!planar) return stop();
    if (IfacePrompt_RunDialog(Shell_MainWindow(), ANS_IDD_OPTIONS) != IDOK) return stop();
    if (state.revision == 4 && state.dynamic) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_REVISION4_TYPES);
        return stop();
    }
    Ans_SetRevisionLimits(&state);
    // Needs the revision from the options dialog, as the coordinate system limit is 40 for
    // revision 4 and 999999 otherwise.
    if (!Ans_CheckIdLimits(modelChanged, state.revision)) return stop();
    char path[ANS_PATH_SIZE] = "";
    bool append = false;
    if (!ChooseAnsWriteDeck(run != 0, path, &append)) return stop();
    DeckRun deck;
    // Ans_WriteDeckTo leaves this setting off, so the interactive form has to switch it on each
    // time.
    Ans_SetStepDialogs(true);
    if (!ChooseLoadSet(deck, true)) return stop();
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return stop();
    }
    // Emptied before the body, so that the list compared afterwards names only the constraint sets
    // of this deck. Heat transfer skips that comparison because it writes prescribed temperatures
    // instead of constraint sets.
    Ans_ForgetConstraintSetsWritten();
    bool complete = WriteDeckBody(deck);
    if (complete && !state.heatTransfer) Deck_NameUnwrittenConstraintSets(Ans_ConstraintSetsWritten());
    if (complete) Ans_WriteLineCount();
    // A deck its dialogs cut short is kept under a name of its own: the file chosen stays as it was.
    const bool cut = !complete && OutFile_Error() == 0;
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    if (cut) {
        Deck_KeepIncomplete(path);
    } else if (OutFile_Close() != 0) {
        // The last buffered lines reach the file only at the close: said here, before the closing line.
        complete = false;
        if (!writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    Db_DeleteAllSets(DBT_ID_BITS);
    // Only a deck written to its end goes to the solver or the job queue; the closing line comes last.
    if (!complete && !cut) Msg_Print(MSGF_ERROR, MSG_NOT_RUN, path);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    const bool heat = state.heatTransfer != 0;
    const int32_t memory = state.memoryMb;
    Ans_ClearNodeMarks(false);
    Ans_ClearElementTables();
    Ans_ClearPrePassTables();
    Ans_ClearTransientTables();
    AnsysActiveWriter = nullptr;
    s_ansLastDeckComplete = complete;
    if (complete) Ans_RunSolver(path, run != 0, heat, memory);
}
