// The MARC writer's entry: the rebuild question, the planar check, the deck file chosen, dialogs 394
// and 396, the model definition block by block while the file reports no error, the load history
// step by step, and the clean-up of every expansion and working table on every path.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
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
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/marc/marc_write_messages.h"
#include "interfaces/marc/marc_writer.h"
#include "interfaces/nastran/nas_planar.h"
#include "loads/expansion/expand_contact.h"
#include "platform/win/win_defs.h"

MarcWriteOptions* MarcActiveOptions = nullptr;

namespace {

struct MarcDeckState {
    MarcWriterHooks hooks{};
    time_t (*clock)() = nullptr;
    bool lastComplete = false;
    std::set<int32_t> constraintSetsWritten;  // of the deck being written
};
MarcDeckState s_marcDeck;

// The constraints of a set, noted as written where they are.
void MarcDeckConstraints(int32_t set, bool on)
{
    Marc_WriteConstraints(set, on);
    if (on) s_marcDeck.constraintSetsWritten.insert(set);
}

void MarcDeckNotesLine(const char* text)
{
    char line[160];
    Txt_CopyBounded(line, text, sizeof line);
    Deck_CleanText(line);
    OutFile_Printf("%s\n", line);
}

int32_t MarcDeckActiveId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr && h->activeId[type] > 0 ? h->activeId[type] : 0;
}

bool MarcDeckSound(const MarcWriteOptions* o) { return o->ok && OutFile_Error() == 0; }

// AUTO INCREMENT of a history step: the load set's increments and iterations when it asks for a
// nonlinear solution; written only then or when the model has contact.
void MarcDeckAutoIncrement(const MarcWriteOptions* o, int32_t loadSet)
{
    double fraction = 0.1;
    long count = 100;
    bool nonlinear = false;
    LoadSetRecord set{};
    if (loadSet > 0 && Db_Read(loadSet, &set) && set.nlSolutionType != 0) {
        nonlinear = true;
        if (set.nlIncrements != 0) fraction = 1.0 / set.nlIncrements;
        if (set.nlMaxIterations != 0) count = set.nlMaxIterations;
    }
    if (!nonlinear && !o->hasContact) return;
    OutFile_Printf("AUTO INCREMENT\n %s, %ld,", Txt_FormatReal(fraction, 8, 4), count);
    if (o->maxRecycles != 0) OutFile_Printf(" %ld,", static_cast<long>(o->maxRecycles));
    OutFile_Printf("\n");
}

// The model definition after the header: each block only while the deck is sound.
void MarcDeckModelDefinition(MarcWriteOptions* o)
{
    using Block = void (*)();
    static const Block kBlocks[] = {Marc_WriteHeader,    Marc_WriteConnectivity, Marc_WriteCylindrical,
                                    Marc_WriteCoordinates, Marc_WriteGroupSets, Marc_WriteGeometry,
                                    Marc_WriteOrientation, Marc_WriteSprings,   Marc_WriteMasses,
                                    Marc_WriteTying,     Marc_WriteMaterials};
    for (Block b : kBlocks) {
        if (!MarcDeckSound(o)) return;
        b();
    }
    if (!MarcDeckSound(o)) return;
    Marc_CollectContactBodies();
    Marc_WriteContact();
    if (o->hasContactPairs) Marc_WriteContactTable();
    o->contactNodes = 1;
    Marc_WriteContactNodes();
    if (s_marcDeck.hooks.writeModelNotes != nullptr) s_marcDeck.hooks.writeModelNotes(MarcDeckNotesLine);
    if (o->modelInitial && o->initialSet > 0) {
        Marc_WriteLoadSet(o->initialSet, true);
        if (!MarcDeckSound(o)) return;
    }
    if (o->modelLoads && o->modelLoadSet > 0) {
        Marc_WriteLoadSet(o->modelLoadSet, false);
        if (!MarcDeckSound(o)) return;
    }
    MarcDeckConstraints(o->modelConstraintSet, o->modelConstraints != 0 && o->modelConstraintSet > 0);
    if (!MarcDeckSound(o)) return;
    Marc_WriteOutputRequests();
    Marc_WriteControl();
    OutFile_Printf("END OPTION\n");
    o->modelPhase = 0;
    o->historyNumber = 1;
}

// One step of the automatic history per load set, in increasing ID.
bool MarcDeckAutomaticHistory(MarcWriteOptions* o, bool* first)
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        if (!*first) {
            OutFile_Printf("CONTINUE\n");
            o->stepConstraints = 0;  // constraints change only in the first automatic step
        }
        Marc_WriteLoadSet(set, false);
        if (!MarcDeckSound(o)) return false;
        MarcDeckConstraints(o->stepConstraintSet, o->stepConstraints != 0 && o->stepConstraintSet > 0);
        if (!MarcDeckSound(o)) return false;
        *first = false;
        MarcDeckAutoIncrement(o, set);
    }
    OutFile_Printf("CONTINUE\n");
    return true;
}

// The load history: automatic when every load set is a step, else one dialog 396 per step.
bool MarcDeckHistory(MarcWriteOptions* o)
{
    bool first = true;
    if (o->allLoadSets) return MarcDeckAutomaticHistory(o, &first);
    for (;;) {
        if (!MarcDeckSound(o)) return false;
        // The step's outputs and solution controls start from no change.
        o->outputDestination = 0;
        o->method = 0;
        o->solver = 0;
        o->convergence = o->analysisType == ATYPE_MODES ? 1 : 0;
        if (IfacePrompt_RunDialog(Shell_MainWindow(), MARC_IDD_STEP) != IDOK) {
            if (!first) OutFile_Printf("CONTINUE\n");
            return true;
        }
        if (o->allLoadSets) return MarcDeckAutomaticHistory(o, &first);
        if (!first) OutFile_Printf("CONTINUE\n");
        Marc_WriteControl();
        if (o->stepLoads && o->stepLoadSet > 0) {
            Marc_WriteLoadSet(o->stepLoadSet, false);
            if (!MarcDeckSound(o)) return false;
        }
        if (o->stepLoads || o->stepConstraints) {
            MarcDeckConstraints(o->stepConstraintSet, o->stepConstraints != 0 && o->stepConstraintSet > 0);
            if (!MarcDeckSound(o)) return false;
        }
        first = false;
        o->historyNumber += 1;
        MarcDeckAutoIncrement(o, o->stepLoads ? o->stepLoadSet : 0);
        if (o->analysisType == ATYPE_MODES)
            OutFile_Printf("CONTINUE\nRECOVER\n 1, %ld, %s,\n", static_cast<long>(o->modeCount),
                           o->outStress ? "2" : "1");
    }
}

}  // namespace

void Marc_InstallHooks(const MarcWriterHooks& hooks) { s_marcDeck.hooks = hooks; }
void Marc_SetClock(time_t (*clock)()) { s_marcDeck.clock = clock; }
void MarcWriter_Reset()
{
    s_marcDeck = MarcDeckState{};
    MarcActiveOptions = nullptr;
}
bool Marc_SkipComments() { return s_marcDeck.hooks.skipComments != nullptr && s_marcDeck.hooks.skipComments(); }
bool Marc_LastDeckComplete() { return s_marcDeck.lastComplete; }

void Marc_ResetOptions(MarcWriteOptions* o, int32_t analysisType)
{
    *o = MarcWriteOptions{};
    o->ok = 1;
    o->groupSets = 1;
    o->analysisType = analysisType;
    o->sizingK = 100;
    o->outputDestination = 1;
    o->modelPhase = 1;
    o->modelConstraints = 1;
    o->modelConstraintSet = MarcDeckActiveId(DBT_CONSTRAINT_SET);
    o->stepLoads = 1;
    o->stepLoadSet = MarcDeckActiveId(DBT_LOAD_SET);
    o->outStress = 1;
}

int32_t Marc_FollowerValue(int32_t option, bool* total)
{
    *total = option == 5 || option == 6;
    switch (option) {
    case 2: return 2;
    case 3: return 3;
    case 4: return -1;
    case 5: return 2;
    case 6: return 3;
    default: return 1;
    }
}

void Marc_WriteHeader()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    if (o->title[0] != '\0') {
        char title[MARC_TITLE_CHARS + 1];
        Txt_CopyBounded(title, o->title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("TITLE, %s\n", title);
    } else {
        OutFile_Printf("TITLE, MODEL GENERATED BY TARKO\n");
    }
    if (!Marc_SkipComments()) {
        char model[DECK_PATH_CHARS + 1];
        Txt_CopyBounded(model, Model_FileName() != nullptr ? Model_FileName() : "", sizeof model);
        Deck_CleanText(model);
        const time_t now = s_marcDeck.clock != nullptr ? s_marcDeck.clock() : std::time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        char date[64];
        asctime_r(&local, date);
        OutFile_Printf("COMMENT,\n");
        OutFile_Printf("COMMENT,   Written by : %s\n", Shell_Caption() != nullptr ? Shell_Caption() : "");
        OutFile_Printf("COMMENT,   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char shown[80];
            OutFile_Printf("COMMENT,   From Model : %s\n", Txt_CopyTail(shown, model, 56));
        }
        OutFile_Printf("COMMENT,   Date       : %s", date);
        OutFile_Printf("COMMENT,\n");
    }
    OutFile_Printf("SIZING, %ld000", static_cast<long>(o->sizingK));
    if (o->sizingConstraints != 0) OutFile_Printf(", , ,%ld", static_cast<long>(o->sizingConstraints));
    OutFile_Printf("\n");
    OutFile_Printf("ELEMENTS");
    int32_t onLine = 0;
    for (int32_t n : o->scratch.elementNumbers) {
        if (onLine == 14) {
            OutFile_Printf("\nELEMENTS, %ld", static_cast<long>(n));
            onLine = 1;
            continue;
        }
        OutFile_Printf(", %ld", static_cast<long>(n));
        ++onLine;
    }
    OutFile_Printf("\n");
    if (o->shellIntPoints > 0) OutFile_Printf("SHELL SECT, %ld\n", static_cast<long>(o->shellIntPoints));
    Marc_WriteBeamSections();
    Marc_WriteParameters();
    if (!o->echo) OutFile_Printf("$NO LIST\n");
    if (o->extended) OutFile_Printf("EXTENDED\n");
    OutFile_Printf("END\n");
}

void Marc_WriteParameters()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    if (o->analysisType == ATYPE_MODES) OutFile_Printf("DYNAMIC, 1, , 1, 1\n");
    if (o->followerForce) {
        bool total = false;
        OutFile_Printf("FOLLOW FOR, %ld", static_cast<long>(Marc_FollowerValue(o->followerOption, &total)));
        if (total) OutFile_Printf(", 1");
        OutFile_Printf("\n");
    }
    if (o->plasticity) OutFile_Printf("PLASTICITY, %ld\n", static_cast<long>(o->plasticityProcedure));
    if (o->elasticity) OutFile_Printf("ELASTICITY, %1s\n", o->totalLagrange ? "1" : "2");
    if (o->constantDilatation) OutFile_Printf("CONSTANT\n");
    if (o->largeDisp) OutFile_Printf("LARGE DISP\n");
    if (o->update) OutFile_Printf("UPDATE\n");
    if (o->elastic && !o->largeDisp) OutFile_Printf("ELASTIC\n");
    if (o->distLoads)
        OutFile_Printf("DIST LOADS, %ld, %ld, %ld\n", static_cast<long>(o->distLists), static_cast<long>(o->distElems),
                       static_cast<long>(o->distNodes));
    if (o->tying)
        OutFile_Printf("TIE, %ld, %ld, %ld, %ld\n", static_cast<long>(o->tieConstEq), static_cast<long>(o->tieTypes),
                       static_cast<long>(o->tieServoNodes) + 1, static_cast<long>(o->tieServoLinks));
    if (o->processors) {
        OutFile_Printf("PROCESSOR, %ld", static_cast<long>(o->cpuCount));
        if (o->vectorLength > 0) OutFile_Printf(", %ld", static_cast<long>(o->vectorLength));
        if (o->parallelBeta) OutFile_Printf(", 1");
        OutFile_Printf("\n");
    }
    if (o->outOfCore) {
        OutFile_Printf("ELSTO,");
        if (o->elementStorage > 0) OutFile_Printf(" %ld", static_cast<long>(o->elementStorage));
        OutFile_Printf("\n");
    }
    OutFile_Printf("SETNAME, %ld\n", static_cast<long>(o->typedElements));
}

bool Marc_WriteDeckFile(const char* path, bool append, MarcWriteOptions* o)
{
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    MarcActiveOptions = o;
    o->scratch = MarcScratch{};
    s_marcDeck.constraintSetsWritten.clear();
    Marc_ClassifyElements(&o->hasPlanar, &o->hasAxisym);
    MarcDeckModelDefinition(o);
    bool complete = MarcDeckSound(o) && o->modelPhase == 0 && MarcDeckHistory(o);
    Deck_NameTurnedNodes();
    if (complete && o->analysisType != ATYPE_SS_HEAT && o->analysisType != ATYPE_TRANSIENT_HEAT)
        Deck_NameUnwrittenConstraintSets(s_marcDeck.constraintSetsWritten);
    // Every expansion the blocks made is removed whether they ended or stopped short.
    Expand_RestoreContactSegments(-1, true);
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    // The last buffered lines reach the file only at the close: a failure there is a write error too.
    const bool closeFailed = OutFile_Close() != 0;
    if (closeFailed && !writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    if (writeFailed || closeFailed || !o->ok) complete = false;
    o->scratch = MarcScratch{};
    MarcActiveOptions = nullptr;
    return complete;
}

int32_t Marc_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t)
{
    s_marcDeck.lastComplete = false;
    const MsgWorkScope work;  // the command keeps its own error flag
    auto finish = []() {
        return 0;
    };
    MarcWriteOptions* o = new MarcWriteOptions;
    Marc_ResetOptions(o, analysisType);
    const ModelHeader* h = Db_Header();
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, true, true, 3, 3, false);
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    go = go && Deck_ChooseFile(false, "MARC", ".dat", "*.dat", MARC_STR_PROGRAM, MARC_STR_DECK_FILTER, path, &append);
    MarcActiveOptions = o;
    go = go && IfacePrompt_RunDialog(Shell_MainWindow(), MARC_IDD_OPTIONS) == IDOK;
    // A file that cannot be written is told before the step's dialog; the probe changes nothing
    // (an open closed again would have replaced the old deck with an empty one), so that Cancel
    // leaves the file as it was.
    char why[128] = "";
    if (go && !FileOut_Probe(path, nullptr, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        go = false;
    }
    if (go) go = IfacePrompt_RunDialog(Shell_MainWindow(), MARC_IDD_STEP) == IDOK;
    MarcActiveOptions = nullptr;
    if (go) {
        s_marcDeck.lastComplete = Marc_WriteDeckFile(path, append, o);
        if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    }
    delete o;
    return finish();
}
