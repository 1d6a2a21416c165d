// The NASTRAN writer's command; see nas_write_cmd.h.
#include "interfaces/nastran/cmd/nas_write_cmd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/deck/deck_file.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "input/file_dialog.h"
#include "interfaces/nastran/cmd/nas_analysis_dlg.h"
#include "interfaces/nastran/cmd/nas_launch.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

const char* DeckPattern(int32_t code)
{
    switch (code) {
    case PROG_VYR_NASTRAN: return "*.d";
    case PROG_COSMIC_NASTRAN: return "*.nid";
    case PROG_GENESIS:
    case PROG_JEL_NASTRAN: return "*.dat";
    default: return Nas_KzwEdition() ? "*.dat" : "*.nas";
    }
}

// String numbers of the file dialog's filter per dialect.
int32_t FilterId(int32_t code)
{
    switch (code) {
    case PROG_VYR_NASTRAN: return 28122;
    case PROG_COSMIC_NASTRAN: return 28123;
    case PROG_GENESIS: return 28124;
    case PROG_JEL_NASTRAN: return 28125;
    default: return Nas_KzwEdition() ? 28125 : 28121;
    }
}

// The numbered deck name of the KZW edition's analysis command: the first five characters of the
// model file's name (up to its first '.'), or MODEL, then 000 to 999 and ".dat".
bool NumberedDeckName(char* out)
{
    char base[NAS_PATH_SIZE] = "MODEL";
    const char* model = Model_FileName();
    if (model && *model) {
        const char* name = std::strrchr(model, '/');
        name = name ? name + 1 : model;
        int n = 0;
        char tmp[8];
        while (name[n] && name[n] != '.' && n < 5) {
            tmp[n] = name[n];
            ++n;
        }
        tmp[n] = '\0';
        if (n > 0) {
            char folder[NAS_PATH_SIZE];
            Txt_CopyBounded(folder, model, sizeof folder);
            char* slash = std::strrchr(folder, '/');
            if (slash) slash[1] = '\0';
            else folder[0] = '\0';
            std::snprintf(base, sizeof base, "%s%s", folder, tmp);
        }
    }
    if (!File_NumberedName(base, ".dat", out)) return false;
    File_FullPath(out);
    return true;
}

// Opens the deck and writes it: the Analysis Control dialog first for the KZW and JEL dialects,
// whose OK writes the whole deck, and the step-by-step dialogs after its Advanced... and for
// every other dialect.
bool WriteThroughDialog(const char* path, bool append)
{
    if (!Nas_OpenDeck(path, append)) return false;
    NastranWriterState* s = Nas_State();
    intptr_t result = IDOK;
    if (s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN) {
        result = Nas_RunAnalysisControl(Shell_MainWindow());
        if (result == IDCANCEL) s->runAnalysis = 0;
    }
    if (result == NAS_ADVANCED || (s->programCode != PROG_KZW_NASTRAN && s->programCode != PROG_JEL_NASTRAN)) {
        // The deck is written section by section; its dialogs end it with ENDDATA.
        s->advancedPath = 1;
        if (!Nas_RunStepDialogs(Shell_MainWindow())) s->sectionCancelled = 1;
    } else if (result != IDOK) {
        s->sectionCancelled = 1;
    }
    const int32_t err = OutFile_Error();
    if (err != 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err));
    // A deck that would solve another model (none of its elements, a load not expanded) is not
    // kept, nor one a cancelled dialog cut short of its ENDDATA in place of the file chosen: what it
    // holds is kept under a name of its own, and the file as it was before stays.
    if (s->sectionCancelled && err == 0) Deck_CancelWrite(path);
    else if (Nas_DeckUnfit()) OutFile_Discard();
    else {
        Nas_WriteLineCount();
        if (OutFile_Close() != 0 && err == 0) s->deckDamaged = 1;
    }
    return Nas_DeckComplete();
}

// Starts the solver of the dialect on the complete deck at its full path.
void RunSolver(const char* deck, uint8_t* changeFlags, uint8_t* handedToShell)
{
    const NastranWriterState* s = Nas_State();
    if (s->programCode == PROG_JEL_NASTRAN) Nas_RunJelNastran(deck, s->runRequested);
    else if (s->neDialect) Nas_RunNeNastran(deck, s->runRequested);
    else
        Nas_RunKzwNastran(deck, s->outputPath, changeFlags, handedToShell, s->runRequested, s->saveDatabases,
                          s->restartPrevious);
}

}  // namespace

namespace {
bool s_nasLastDeckComplete = false;  // the outcome of the last Nas_WriteModel
const char* s_nasLastCause = "";     // and, when it is incomplete, why
bool s_nasLastCauseSaid = false;     // the export said it as its "No deck was written" line

// The cause of an incomplete deck from the state the writing left.
const char* IncompleteCause(const NastranWriterState* s)
{
    if (s->sectionCancelled) return "a dialog of the export was cancelled before ENDDATA";
    if (s->noElementWritten) return "the dialect takes none of the model's elements";
    if (s->loadUnexpanded) return "a load on geometry could not be expanded onto the mesh (see the errors above)";
    if (s->deckDamaged) return "a card or field could not be written (see the errors above)";
    if (OutFile_Error() != 0) return "the deck file could not be written";
    if (!s->endDataWritten) return "the deck was not written to its ENDDATA";
    return "";
}

bool HeatKind(int32_t kind)
{
    return kind == LOAD_NODAL_HEAT_FLUX || kind == LOAD_NODAL_HEAT_GEN || kind == LOAD_ELEM_HEAT_FLUX ||
           kind == LOAD_CONVECTION || kind == LOAD_RADIATION || kind == LOAD_ELEM_HEAT_GEN;
}

// A heat-transfer model, whatever analysis type the export was asked for: a load set holds heat
// loads, or its materials conduct heat and none has an elastic stiffness (a deck of MAT4 cards).
bool HeatTransferModel()
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET))
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l;
            int32_t key = id;
            if (Db_Read(key, &l, set) && HeatKind(l.kind)) return true;
        }
    bool conducts = false, stiff = false;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        int32_t key = id;
        if (!Db_Read(key, &m)) continue;
        for (int32_t k = 0; k <= 8; ++k) stiff = stiff || m.value[k] != 0.0;
        conducts = conducts || m.value[42] != 0.0;
    }
    return conducts && !stiff;
}

// An export that ends without a deck says so as an error, with its cause.
void NoDeck(const char* cause)
{
    s_nasLastCause = cause;
    s_nasLastCauseSaid = true;
    // An error the run counts: a headless run that wrote no deck ends with status 2.
    char text[400];
    std::snprintf(text, sizeof text, "No deck was written: %s.", cause);
    Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
}

// The analysis sets of an imported deck that the export's dialect or analysis cannot take (the
// GENESIS dialect writes none; a heat-transfer analysis has no free body to support): each named,
// and the cause of the refusal filled; false when every set can be written.
bool AnalysisSetsRefused(const NastranWriterState* s, char* cause, size_t size)
{
    static const char* const CARDS[6] = {"OMIT", "ASET", "QSET", "SUPORT", "CSET", "BSET"};
    bool refused = false;
    for (int32_t i = 0; i < 6; ++i) {
        if (!s->setFlags[i] || s->setIds[i] <= 0) continue;
        const bool cannot = s->programCode == PROG_GENESIS || (s->heatTransfer && i == 3);
        if (!cannot) continue;
        char text[240];
        std::snprintf(text, sizeof text, "%s %ld holds the %s cards of the deck it was read from: %s.",
                      Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(s->setIds[i]), CARDS[i],
                      s->programCode == PROG_GENESIS ? "the GENESIS dialect writes no analysis sets"
                                                     : "a heat-transfer analysis takes no SUPORT cards");
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
        if (!refused)
            std::snprintf(cause, size, "%s %ld holds %s cards, which this %s cannot take",
                          Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(s->setIds[i]), CARDS[i],
                          s->programCode == PROG_GENESIS ? "dialect" : "analysis");
        refused = true;
    }
    return refused;
}

}  // namespace

bool Nas_LastDeckComplete() { return s_nasLastDeckComplete; }
bool Nas_LastDeckCauseSaid() { return !s_nasLastDeckComplete && s_nasLastCauseSaid; }
const char* Nas_LastDeckCause() { return s_nasLastDeckComplete ? "" : s_nasLastCause; }

void Nas_WriteModel(int32_t analysisType, int32_t programCode, uint8_t* changeFlags, bool runRequested,
                    uint8_t* handedToShell)
{
    s_nasLastDeckComplete = false;
    s_nasLastCause = "the export was not started";
    s_nasLastCauseSaid = false;
    const MsgWorkScope work;  // the command keeps its own error flag
    const int32_t errorsCounted = Msg_ErrorsPrinted();
    NastranWriterState* s = Nas_BeginState(analysisType, programCode, changeFlags, runRequested);
    if (s->programCode == PROG_COSMIC_NASTRAN && (s->heatTransfer || HeatTransferModel())) {
        // The dialect's writer has no heat-transfer deck: refused before a file is chosen, for a
        // heat-transfer model whatever analysis type was asked (a static deck of it solves nothing).
        Msg_Print(MSGF_ERROR | MSGF_BOX, NAS_MSG_NO_COSMIC_HEAT);
        s_nasLastCause = "heat transfer is not written in the COSMIC dialect";
        Nas_EndState();
        return;
    }
    // A deck without grid points or without elements solves nothing (a model that an import left
    // empty, or with its grids alone once the cards it could not read were named).
    if (Id_IsNone(Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1))) {
        NoDeck("the model holds no node, so its deck would hold nothing to solve");
        Nas_EndState();
        return;
    }
    if (Id_IsNone(Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1))) {
        NoDeck("the model holds no element, so its deck would hold nothing to solve");
        Nas_EndState();
        return;
    }
    static char setCause[160];
    if (AnalysisSetsRefused(s, setCause, sizeof setCause)) {
        NoDeck(setCause);
        Nas_EndState();
        return;
    }
    ModelHeader* h = Db_Header();
    if (h && h->notRebuilt && Msg_Ask(MB_YESNO, NAS_MSG_REBUILD_QUESTION) != 1) {
        NoDeck("the model has not passed its update without errors, and translating it was not confirmed");
        Nas_EndState();
        return;
    }
    bool flipped = false;
    if (!Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, false, false, 2, 3, false)) {
        NoDeck("the check of the planar model stopped the export");
        Nas_EndState();
        return;
    }
    if (flipped && changeFlags) *changeFlags = 1;
    if (s->programCode == PROG_KZW_NASTRAN) Nas_PrepareAxisymmetric(Shell_MainWindow());

    char path[FILE_MAX_PATH] = "";
    bool append = false;
    if (Nas_KzwEdition() && runRequested) {
        if (!NumberedDeckName(path)) {
            NoDeck("no free numbered deck name");
            Nas_EndState();
            return;
        }
        Msg_Print(MSGF_HILITE, NAS_MSG_OPENING_FILE, path);
    } else {
        if (!Dlg_ChooseFile(Shell_MainWindow(), path, DeckPattern(s->programCode), NAS_STR_TITLE_WRITE_MODEL, 0,
                            FilterId(s->programCode), DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append)) {
            s_nasLastCause = "no deck file was chosen";
            Nas_EndState();
            return;
        }
    }
    const bool complete = WriteThroughDialog(path, append);
    s_nasLastDeckComplete = complete;
    s_nasLastCause = complete ? "" : IncompleteCause(s);
    if (!complete && s_nasLastCause[0] == '\0') s_nasLastCause = "the deck file could not be opened";
    // A deck the export stopped keeping for what it lacks says so; a cancelled dialog was the user's.
    if (s->loadUnexpanded && !s->sectionCancelled) NoDeck(s_nasLastCause);
    // The summary goes with an error of the export; warnings shown in the error colour alone (a
    // laminate's default orientation) leave the run's status as it is and get none.
    // Only a deck written to its end goes to the solver; that it does not is said before the closing line.
    const bool toSolver = s->runAnalysis && (s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN);
    if (toSolver && !complete) Msg_Print(MSGF_ERROR, NAS_MSG_NOT_RUN, path);
    if (Msg_ErrorOccurred() && Msg_ErrorsPrinted() > errorsCounted) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (toSolver && complete) {
        char full[FILE_MAX_PATH] = "";
        if (File_Exists(path, nullptr, full)) RunSolver(full, changeFlags, handedToShell);
    }
    Nas_EndState();
}
