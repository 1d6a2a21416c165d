// File Import, Export and Analyze: the Translate dialog before the call, the choice of the
// interface entry by program code, the save offer after a writer changed the model, the geometry
// import and export, and the completion of an analysis run.
#include "app/import_dispatch.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/commands/cmd_dispatch.h"
#include "app/dispatch_tables.h"
#include "app/preferences.h"
#include "app/app_messages.h"
#include "app/translate.h"
#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/iges_params_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "input/program_file.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/iface_prompts.h"
#include "loads/expansion/expand_report.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_read_undo.h"
#include "solids/binding/engine_table.h"
#include "views/view_redraw.h"

namespace {

enum : int32_t {
    IDD_TRANSLATE = 319,
    IDD_ANSYS_REVISION = 206,
    IDD_EXPORT_GEOMETRY = 344,
    IDD_IGES_OPTIONS = 433,
    MSG_SAVE_RENUMBERED = 15069,
    MSG_SAVE_ADDED = 15101,
    MSG_NO_MESH = 15088,
    MSG_RUN_COMPLETE = 15093,
    MSG_NO_OUTPUT = 10588,
    MSG_PROE_OR_UG = 15197,
    STR_GEOMETRY_FILTERS = 21970,
    STR_GEOMETRY_TITLE = 21972,
    IDC_FORMAT_FIRST = 14001,  // 14001 + format
    IDC_VERSION_LABEL = 17000,
    IDC_VERSION_LIST = 18000,
    IDC_IGES_OPTIONS = 12001,
};
constexpr int32_t EXPORT_FORMATS = 6;
constexpr int32_t ENGINE_INDEX_PARASOLID = 0, ENGINE_INDEX_ACIS = 1;
// String resources in the order the version list shows them, the first being preselected. Each
// text needs a blank followed by the version number, because the OK branch of
// App_ExportGeometryDlgProc parses what follows the first blank.
constexpr int32_t kParasolidVersions[] = {22679, 22559, 22085, 22086};
constexpr int32_t kAcisVersions[] = {22782, 22601, 22532, 22292, 22080, 22081, 22082, 22083, 22084};
// Geometry kind of each file-type filter of list 21970 (index 1 decides by the extension).
constexpr int32_t kFilterCodes[] = {PROG_IGES,  PROG_IGES, PROG_ACIS,      PROG_PARASOLID,  PROG_IGES,
                                    PROG_STL,   PROG_DXF,  PROG_STEP,      PROG_VDA,        PROG_ORVESSA,
                                    PROG_CATIA, PROG_PROE, PROG_SOLIDEDGE, PROG_UNIGRAPHICS};

// Shared by the export command and its two dialog procedures, which have no other way to pass
// values to each other.
struct ImportDispatchState {
    // Runs from 0 to 5 and serves both as the offset of the radio button from IDC_FORMAT_FIRST and
    // as the index into g_App_GeometryExporters, so buttons and table must keep the same order.
    int32_t exportFormat;  // kept from one geometry export to the next
    // Written only when format 0 or 1 is accepted; an export in another format still passes on the
    // last value stored here.
    double exportVersion;
    // Points at a local of App_ExportGeometryCmd while its dialog is up and is null otherwise, so
    // it must not be kept beyond that call.
    IgesParams* iges;  // the record dialog 433 edits during a geometry export
};
ImportDispatchState s_dispatch;

// Calls an interface entry; one not built yet reports so. A road that printed a loss, a refusal or
// an error closes with "Errors have Occurred", whether or not the reader or writer said it.
bool Invoke(AppTranslateEntry entry, const AppTranslateCall& call)
{
    if (entry == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        return false;
    }
    // The counts are taken before the entry runs, so that Msg_CloseCommand can tell what this call
    // printed from what was printed earlier.
    const int32_t errors = Msg_ErrorsPrinted(), summaries = Msg_SummariesPrinted();
    const bool done = entry(&call);
    Msg_CloseCommand(errors, summaries);
    return done;
}

// Calls a deck writer; the load and constraint sets it wrote that hold nothing are named after it.
bool InvokeWriter(AppTranslateEntry entry, const AppTranslateCall& call)
{
    // Begin and end must stay paired around the call. Invoke returns normally for an empty table
    // slot too, so the watch is closed in that case as well.
    Expand_BeginDeckWatch();
    const bool done = Invoke(entry, call);
    Expand_EndDeckWatch();
    return done;
}

// Calls a results reader as one change: when it answers that the read failed, the output sets and
// vectors it made before it stopped are removed again (a cancelled read made none).
bool InvokeRead(AppTranslateEntry entry, const AppTranslateCall& call)
{
    return Out_ReadAsOneChange([&] { return Invoke(entry, call); });
}

// A file named by the caller is checked before any reader runs, so a missing file leaves the
// model as it was. A folder, FIFO or device is refused by its kind, before a blocking open.
bool Readable(const char* path)
{
    // No name means there is nothing to check yet, so the call goes on with the path as it is.
    if (path == nullptr || path[0] == '\0') return true;
    char why[64];
    if (!File_CheckInput(path, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        return false;
    }
    // The file is opened only to prove that it can be, and is closed again at once; the reader
    // gets the path, not this handle.
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    return true;
}

// The ANSYS revision (4 or 5) from dialog 206; 0 when cancelled.
int32_t AskAnsysRevision()
{
    if (Dlg_Modal(Shell_MainWindow(), IDD_ANSYS_REVISION, App_AnsysRevisionDlgProc) != IDOK) return 0;
    return App_AnsysRevision();
}

// After a writer: a renumbered, flipped or grown model is offered for saving.
void OfferSave(uint8_t outcome)
{
    // Outcome 0, or a value other than 1 and 2, asks nothing, so a writer that leaves the outcome
    // alone causes no save offer.
    int32_t question = 0;
    if (outcome == 1) question = MSG_SAVE_RENUMBERED;
    if (outcome == 2) question = MSG_SAVE_ADDED;
    if (question != 0 && Msg_Ask(MB_YESNO, question) == 1) Model_Save(false);
}

// The record starts zeroed, so a field the caller does not set reaches the entry as null, 0 or
// false. The analysis type comes from the preferences, not from the caller.
AppTranslateCall BaseCall(HWND parent, int32_t code)
{
    AppTranslateCall call{};
    call.parent = parent;
    call.code = code;
    call.type = Pref_Record().DefAnalysis;
    return call;
}

// Writes and deletes of records of every kind: whether a reader made or changed anything.
uint64_t ModelChangeStamps()
{
    // The sum means nothing by itself; it is only compared for equality before and after a reader
    // has run.
    uint64_t total = 0;
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; ++t) total += Db_ChangeStamp(t);
    return total;
}

// A model reader that opened a file, said nothing wrong and changed no record read a file of
// another kind (a text that is no deck of its format): that is a refusal of the file, said as one.
void RefuseFileReadToNothing(AppTranslateEntry entry, const AppTranslateCall& call)
{
    // With no model open there is no earlier state to compare against, so the reader runs without
    // the check for an empty result.
    if (!Model_IsOpen()) {
        Invoke(entry, call);
        return;
    }
    // These three values must be taken before the reader runs. The count of chosen files shows
    // later whether the reader itself asked for a file during this call.
    const int32_t chosen = IfacePrompt_FilesChosen(), errors = Msg_ErrorsPrinted();
    const uint64_t records = ModelChangeStamps();
    Invoke(entry, call);
    // An error already printed explains the failure, and a moved stamp proves that something was
    // read; in either case a second message would be wrong.
    if (!Model_IsOpen() || Msg_ErrorsPrinted() != errors || ModelChangeStamps() != records) return;
    // A path passed in wins. Otherwise the last chosen file counts only if the number of choices
    // moved during this call; if it did not, the user probably cancelled the chooser and file
    // stays null, so nothing is reported.
    const char* file = call.path != nullptr && call.path[0] != '\0' ? call.path
                       : IfacePrompt_FilesChosen() != chosen  ? IfacePrompt_LastChosen()
                                                              : nullptr;
    if (file != nullptr) {
        // Invoke has already closed the reader's own output, so the summary count is taken afresh
        // for this extra message, while the error count from before the reader still holds because
        // the test above found it unchanged.
        const int32_t summaries = Msg_SummariesPrinted();
        Msg_Print(MSGF_ERROR | MSGF_REFUSAL, MSG_FILE_READ_TO_NOTHING, file);
        Msg_CloseCommand(errors, summaries);
    }
}

bool HasMesh()
{
    const ModelHeader* h = Db_Header();
    return Model_IsOpen() && h->recordCount[DBT_NODE] > 0 && h->recordCount[DBT_ELEMENT] > 0;
}

}  // namespace

// False means that the user cancelled the Translate or the revision dialog. An unreadable file, a
// program without an interface and a failed read all return true, since the answer of InvokeRead
// is not passed on.
bool App_ReadResultsCmd(HWND parent, bool given, int32_t code, const char* path)
{
    App_SetTranslateMode(APP_TRANSLATE_IMPORT_RESULTS);
    App_SetAnsysRevision(0);
    bool fileGiven = false;
    if (given) {
        // A code of 0 or more names the program and marks the file as given. A negative code takes
        // the preferred program instead and leaves fileGiven false, even though the path is still
        // handed over.
        if (code >= 0) fileGiven = true;
        else code = Pref_Record().Translator;
        if (!Readable(path)) return true;
    } else {
        // Played from a program file the import goes on as into a model with a mesh, so that the
        // same recorded answers serve either model (an answer to the question is passed over).
        if (!HasMesh() && !Prg_Playing() && Msg_Ask(MB_YESNO, MSG_NO_MESH) != 1) return true;
        if (Dlg_Modal(parent, IDD_TRANSLATE, App_TranslateDlgProc) != IDOK) return false;
        code = Pref_Record().Translator;
        path = nullptr;
    }
    AppTranslateCall call = BaseCall(parent, code);
    call.path = path;
    // The entry gets the address of a local, which is valid only until this command returns.
    call.fileGiven = &fileGiven;
    int32_t slot = -1;
    switch (code) {
    case PROG_KZW_NASTRAN:
    case PROG_VYR_NASTRAN:
    case PROG_COSMIC_NASTRAN:
    case PROG_ME_NASTRAN:
    case PROG_JEL_NASTRAN: slot = APP_RESULTS_NASTRAN; break;
    case PROG_ZYT_NASTRAN: slot = APP_RESULTS_ZYT; break;
    case PROG_TOVEL2:
    case PROG_SPRINT: slot = APP_RESULTS_TOVEL; break;
    case PROG_BRANTOR: slot = APP_RESULTS_BRANTOR; break;
    case PROG_ANSYS44:
    case PROG_ANSYS5: {
        // The revision is asked for with either ANSYS code, and the answer rather than the code
        // picks the reader: 4 takes the ANSYS44 slot, 5 the other. Cancelling leaves before a
        // reader has run.
        const int32_t revision = AskAnsysRevision();
        if (revision == 0) return false;
        slot = revision == 4 ? APP_RESULTS_ANSYS44 : APP_RESULTS_ANSYS;
        break;
    }
    case PROG_ALGOR: slot = APP_RESULTS_ALGOR; break;
    case PROG_VANDOR: slot = APP_RESULTS_VANDOR; break;
    case PROG_LUMBRA: slot = APP_RESULTS_LUMBRA; break;
    case PROG_NEUTRAL:
    case PROG_CAEFEM:
    case PROG_FLOWRIN:
    case PROG_HARNIK:
    case PROG_NE_NASTRAN: slot = APP_RESULTS_NEUTRAL; break;
    case PROG_CSV: slot = APP_RESULTS_CSV; break;
    case PROG_PONDREL: slot = APP_RESULTS_PONDREL; break;
    case PROG_ABAQUS: slot = APP_RESULTS_ABAQUS; break;
    case PROG_OLMID: slot = APP_RESULTS_OLMID; break;
    case PROG_SAP4: slot = APP_RESULTS_SAP; break;
    case PROG_GENESIS: slot = APP_RESULTS_GENESIS; break;
    case PROG_LSDYNA: slot = APP_RESULTS_DYNA; break;
    case PROG_MARC: slot = APP_RESULTS_MARC; break;
    default: return true;  // no interface for this program
    }
    // Each case above either sets a slot or returns, so the -1 never gets here as an index. A new
    // case must do the same.
    InvokeRead(g_App_ResultsReaders[slot], call);
    return true;
}

// Returns false only for a cancelled dialog, as App_ReadResultsCmd does. Unlike there, a given
// code is used as it stands, with no fallback to the preferred program for a negative one.
bool App_ReadModelCmd(HWND parent, bool given, int32_t code, const char* path)
{
    App_SetTranslateMode(APP_TRANSLATE_IMPORT_MODEL);
    App_SetAnsysRevision(0);
    if (!given) {
        if (Dlg_Modal(parent, IDD_TRANSLATE, App_TranslateDlgProc) != IDOK) return false;
        path = nullptr;
        code = Pref_Record().Translator;
    } else if (!Readable(path)) {
        return true;
    }
    AppTranslateCall call = BaseCall(parent, code);
    call.path = path;
    int32_t slot = -1;
    switch (code) {
    case PROG_KZW_NASTRAN:
    case PROG_ZYT_NASTRAN:
    case PROG_VYR_NASTRAN:
    case PROG_COSMIC_NASTRAN:
    case PROG_ME_NASTRAN:
    case PROG_GENESIS:
    case PROG_JEL_NASTRAN:
    case PROG_NE_NASTRAN: slot = APP_MODEL_NASTRAN; break;
    case PROG_TOVEL2:
    case PROG_SPRINT: slot = APP_MODEL_TOVEL; break;
    case PROG_BRANTOR: slot = APP_MODEL_BRANTOR; break;
    case PROG_ANSYS44:
    case PROG_ANSYS5:
        // For this reader the variant is the revision itself, 4 or 5; the deck writer is given 0
        // or 1 in the same field.
        call.variant = AskAnsysRevision();
        if (call.variant == 0) return false;
        slot = APP_MODEL_ANSYS;
        break;
    case PROG_ALGOR: slot = APP_MODEL_ALGOR; break;
    case PROG_VANDOR: slot = APP_MODEL_VANDOR; break;
    case PROG_LUMBRA: slot = APP_MODEL_LUMBRA; break;
    case PROG_NEUTRAL:
    case PROG_CAEFEM:
    case PROG_FLOWRIN:
    case PROG_HARNIK: slot = APP_MODEL_NEUTRAL; break;
    case PROG_PONDREL: slot = APP_MODEL_PONDREL; break;
    case PROG_ABAQUS: slot = APP_MODEL_ABAQUS; break;
    case PROG_SAP4: slot = APP_MODEL_SAP; break;
    case PROG_ORVESSA: slot = APP_MODEL_ORVESSA; break;
    case PROG_LSDYNA:
        slot = APP_MODEL_DYNA;
        call.variant = 1;
        break;
    case PROG_MARC:
        slot = APP_MODEL_MARC;
        call.variant = 1;
        break;
    default: return true;
    }
    // The results readers on this road keep their own rule for a file that gives no output.
    if (slot == APP_MODEL_DYNA || slot == APP_MODEL_MARC) {
        // Leaving here skips both the check for a file read to nothing and the activation of
        // imported sets below.
        Invoke(g_App_ModelReaders[slot], call);
        return true;
    }
    // The sets a file brings are the ones a deck written next selects; the NASTRAN and ABAQUS
    // readers choose them from the file's own cases, the neutral file names its active sets.
    const bool ownActive = slot == APP_MODEL_NASTRAN || slot == APP_MODEL_ABAQUS || slot == APP_MODEL_NEUTRAL;
    // Has to come before the reader, because afterwards the sets it brought could no longer be
    // told from those already in the model.
    const IfaceSetsBefore setsBefore = Iface_SetsBeforeImport();
    RefuseFileReadToNothing(g_App_ModelReaders[slot], call);
    if (!ownActive) Iface_ActivateImportedSets(setsBefore);
    return true;
}

// Writes the deck for the preferred program, asking through the Translate dialog first unless
// given is set. False means that the dialog was cancelled; a writer that fails still gives true.
bool App_WriteDeckCmd(HWND parent, bool given, bool* handOver)
{
    App_SetTranslateMode(APP_TRANSLATE_EXPORT);
    if (handOver != nullptr) *handOver = false;
    uint8_t outcome = 0;
    if (!given && Dlg_Modal(parent, IDD_TRANSLATE, App_TranslateDlgProc) != IDOK) return false;
    // Read after the dialog has closed, so that a program picked there takes effect.
    const int32_t code = Pref_Record().Translator;
    AppTranslateCall call = BaseCall(parent, code);
    call.outcome = &outcome;
    call.handOver = handOver;
    call.given = given;
    int32_t slot = -1;
    switch (code) {
    case PROG_KZW_NASTRAN:
    case PROG_ZYT_NASTRAN:
    case PROG_VYR_NASTRAN:
    case PROG_COSMIC_NASTRAN:
    case PROG_ME_NASTRAN:
    case PROG_GENESIS:
    case PROG_JEL_NASTRAN:
    case PROG_NE_NASTRAN:
        // The analysis type matters for one code only: PROG_KZW_NASTRAN with ATYPE_CFD goes to the
        // FLOWRIN writer, and every other combination in this group to the NASTRAN writer.
        slot = code == PROG_KZW_NASTRAN && call.type == ATYPE_CFD ? APP_WRITE_FLOWRIN : APP_WRITE_NASTRAN;
        break;
    case PROG_TOVEL2:
    case PROG_SPRINT: slot = APP_WRITE_TOVEL; break;
    case PROG_BRANTOR: slot = APP_WRITE_BRANTOR; break;
    case PROG_ANSYS44:
    case PROG_ANSYS5:
        slot = APP_WRITE_ANSYS;
        call.variant = code == PROG_ANSYS5 ? 1 : 0;
        break;
    case PROG_ALGOR: slot = APP_WRITE_ALGOR; break;
    case PROG_VANDOR: slot = APP_WRITE_VANDOR; break;
    case PROG_LUMBRA: slot = APP_WRITE_LUMBRA; break;
    case PROG_NEUTRAL: slot = APP_WRITE_NEUTRAL; break;
    case PROG_CSV: slot = APP_WRITE_CSV; break;
    case PROG_PONDREL: slot = APP_WRITE_PONDREL; break;
    case PROG_ABAQUS: slot = APP_WRITE_ABAQUS; break;
    case PROG_OLMID: slot = APP_WRITE_OLMID; break;
    case PROG_SAP4: slot = APP_WRITE_SAP; break;
    case PROG_CAEFEM: slot = APP_WRITE_CAEFEM; break;
    case PROG_ORVESSA: slot = APP_WRITE_ORVESSA; break;
    case PROG_FLOWRIN: slot = APP_WRITE_FLOWRIN; break;
    case PROG_LSDYNA: slot = APP_WRITE_DYNA; break;
    case PROG_MARC: slot = APP_WRITE_MARC; break;
    case PROG_HARNIK: slot = APP_WRITE_HARNIK; break;
    case PROG_FATIGUE: slot = APP_WRITE_FATIGUE; break;
    default: return true;
    }
    InvokeWriter(g_App_DeckWriters[slot], call);
    // The writer sets this flag through the pointer in the call. The save offer is then skipped,
    // so no question appears while the program closes.
    if (handOver != nullptr && *handOver) return true;  // the program is closing
    OfferSave(outcome);
    return true;
}

// Every path returns true, including the export-only one, where the answer of App_WriteDeckCmd is
// dropped. No dialog is shown here before a solver deck is written; the program comes straight
// from the preferences.
bool App_RunAnalysisCmd(HWND parent, bool given, bool* handOver)
{
    if (handOver != nullptr) *handOver = false;
    uint8_t outcome = 0;
    const int32_t code = Pref_Record().Translator;
    AppTranslateCall call = BaseCall(parent, code);
    call.outcome = &outcome;
    call.handOver = handOver;
    call.given = given;
    // Asks the writer to start a run as well. The NASTRAN group below sets it back to 0, so a new
    // case inherits 1 unless it says otherwise.
    call.run = 1;
    int32_t slot = -1;
    switch (code) {
    case PROG_KZW_NASTRAN:
    case PROG_JEL_NASTRAN:
    case PROG_NE_NASTRAN:
        slot = APP_WRITE_NASTRAN;
        call.run = 0;
        break;
    case PROG_ANSYS44:
    case PROG_ANSYS5:
        slot = APP_WRITE_ANSYS;
        call.variant = code == PROG_ANSYS5 ? 1 : 0;
        break;
    case PROG_ABAQUS: slot = APP_WRITE_ABAQUS; break;
    // The APP_RUN slots index the same g_App_DeckWriters table as the APP_WRITE ones, so the two
    // sets of numbers must not overlap.
    case PROG_OLMID: slot = APP_RUN_OLMID; break;
    case PROG_SAP4: slot = APP_WRITE_SAP; break;
    case PROG_SPRINT:
    case PROG_CAEFEM: slot = APP_WRITE_CAEFEM; break;
    case PROG_FLOWRIN: slot = APP_WRITE_FLOWRIN; break;
    case PROG_LSDYNA: slot = APP_WRITE_DYNA; break;
    case PROG_MARC: slot = APP_WRITE_MARC; break;
    case PROG_HARNIK: slot = APP_WRITE_HARNIK; break;
    case PROG_FATIGUE: slot = APP_RUN_FATIGUE; break;
    default:  // no solver to start: export only, with its own save offer
        App_WriteDeckCmd(parent, given, handOver);
        return true;
    }
    InvokeWriter(g_App_DeckWriters[slot], call);
    if (handOver != nullptr && *handOver) return true;
    OfferSave(outcome);
    return true;
}

bool App_ReadNeutralCmd(HWND parent)
{
    // A neutral file of results alone names no active output set: the last set it made becomes it.
    const OutReadMark mark = Out_MarkRead();
    const bool done = Invoke(g_App_ModelReaders[APP_MODEL_NEUTRAL], BaseCall(parent, PROG_NEUTRAL));
    // The mark was taken before the read, so only sets made by this read are candidates; after a
    // failed read the active set is left alone.
    if (done) Out_ActivateReadSet(mark);
    return done;
}

bool App_WriteNeutralCmd(HWND parent)
{
    uint8_t outcome = 0;  // nobody reads it
    AppTranslateCall call = BaseCall(parent, PROG_NEUTRAL);
    call.outcome = &outcome;
    // Invoke is called directly here, so this road neither names empty sets, as InvokeWriter does,
    // nor offers to save the model.
    return Invoke(g_App_DeckWriters[APP_WRITE_NEUTRAL], call);
}

// ---- geometry import ----

bool App_IsProEPart(const char* path)
{
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) return false;
    unsigned char head[6] = {};
    const int64_t n = File_Read(h, head, sizeof head);
    File_Close(h);
    // A file shorter than six bytes cannot be judged and gives false, which
    // App_GeometryCodeForFile turns into PROG_UNIGRAPHICS.
    if (n != (int64_t)sizeof head) return false;
    // The cheap signs are tried first: a leading '#' decides for one kind, "UGII" in bytes 2 to 5
    // for the other. Only a file with neither sign leads to the question, where any answer but yes
    // gives false.
    if (head[0] == '#') return true;
    if (head[2] == 'U' && head[3] == 'G' && head[4] == 'I' && head[5] == 'I') return false;
    return Msg_Ask(MB_YESNO, MSG_PROE_OR_UG) == 1;
}

int32_t App_GeometryCodeForFile(const char* path, int32_t filterIndex)
{
    // A specific filter overrides the extension: index 7 gives PROG_STEP even for a name ending in
    // .igs. The upper limit is the last index of kFilterCodes and must move with the table.
    if (filterIndex >= 2 && filterIndex <= 13) return kFilterCodes[filterIndex];
    if (filterIndex != 1 || path == nullptr) return PROG_IGES;
    // The search for the dot starts at the last slash, so a dot in a folder name is not taken for
    // an extension: "/a.b/part" has none and gives PROG_IGES.
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(slash != nullptr ? slash : path, '.');
    if (dot == nullptr) return PROG_IGES;
    // Holds up to three upper-case letters and a terminator, so ".step" becomes "STE". Unused
    // places stay zero, which lets the tests on the second and third letter run on short
    // extensions: ".d" gives PROG_DXF.
    char ext[4] = {};
    for (int32_t i = 0; i < 3 && dot[1 + i] != '\0'; i++) ext[i] = (char)std::toupper((unsigned char)dot[1 + i]);
    switch (ext[0]) {
    case 'D': return ext[1] == 'L' ? PROG_CATIA : PROG_DXF;
    case 'E':
    case 'M': return PROG_CATIA;
    case 'I': return PROG_IGES;
    case 'R': return ext[1] == 'Q' ? PROG_ORVESSA : PROG_IGES;
    case 'P':
        // The extension .par goes to PROG_SOLIDEDGE at once, while .prt is shared by two programs
        // and needs a look into the file, possibly with a question to the user.
        if (ext[1] != 'R') return PROG_SOLIDEDGE;
        return App_IsProEPart(path) ? PROG_PROE : PROG_UNIGRAPHICS;
    case 'S':
        if (ext[1] == 'A') return PROG_ACIS;
        // The third letter separates the rest: "STL" gives PROG_STL, while "STP" and "STE" give
        // PROG_STEP.
        return ext[2] == 'L' ? PROG_STL : PROG_STEP;
    case 'V': return PROG_VDA;
    case 'X': return ext[1] == '_' || ext[1] == 'M' ? PROG_PARASOLID : PROG_IGES;  // .x_t, .xmt_txt
    default: return PROG_IGES;
    }
}

bool App_ImportGeometryCmd(HWND parent, const char* path, const char* scaleText, int32_t filterIndex)
{
    bool scaleGiven = false;
    char chosen[FILE_MAX_PATH] = "";
    if (path != nullptr && path[0] != '\0') {
        Msg_Print(MSGF_HILITE, MSG_OPENING_FILE, path);
        double scale = 0;
        // A scale that does not parse, or is not above 1e-15, is passed over without a message;
        // the import goes on with the preference unchanged and scaleGiven false.
        if (scaleText != nullptr && scaleText[0] != '\0' && Fld_ParseReal(scaleText, 0.0, &scale) && scale > 1e-15) {
            // The scale is written to the preferences record and so outlasts this import.
            Pref_Record().AMMGeomScale = scale;
            scaleGiven = true;
        }
    } else {
        // The pattern of the chooser's name field (21971) lists several extensions, so none of
        // them is put on a typed name: the file is read and must exist as typed.
        int32_t index = 1;
        if (!Dlg_ChooseFile(parent, chosen, nullptr, STR_GEOMETRY_TITLE, 0, STR_GEOMETRY_FILTERS,
                            DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, &index, nullptr))
            return false;
        path = chosen;
        filterIndex = index;
    }
    // The code is worked out before Readable runs. A missing .prt file therefore first comes out
    // as PROG_UNIGRAPHICS, and the check below then reports it.
    AppTranslateCall call = BaseCall(parent, App_GeometryCodeForFile(path, filterIndex));
    call.path = path;
    call.scaleGiven = scaleGiven;
    // This table is indexed by the program code itself, not by a slot as for readers and writers,
    // so it must have an entry for each code that App_GeometryCodeForFile can return.
    if (Readable(path)) Invoke(g_App_GeometryImporters[call.code], call);
    View_Regenerate(0, true);
    return true;
}

// ---- geometry export ----

int32_t App_ExportFormat() { return s_dispatch.exportFormat; }
double App_ExportVersion() { return s_dispatch.exportVersion; }

// Rebuilds everything in the dialog that depends on the format. It runs when the dialog opens and
// again on each click on a format button, so it empties the list before filling it.
void App_FillExportVersions(HWND dlg)
{
    const int32_t format = Dlg_GetRadio(dlg, IDC_FORMAT_FIRST, IDC_FORMAT_FIRST + EXPORT_FORMATS - 1, 0);
    Win_SendDlgItemMessage(dlg, IDC_VERSION_LIST, CB_RESETCONTENT, 0, 0);
    const int32_t* ids = nullptr;
    int32_t count = 0;
    // Format 0 is confirmed on the button itself before the Parasolid versions are offered.
    if (format == 0 && Win_IsDlgButtonChecked(dlg, IDC_FORMAT_FIRST) == BST_CHECKED) {
        ids = kParasolidVersions;
        count = (int32_t)(sizeof kParasolidVersions / sizeof kParasolidVersions[0]);
    } else if (format == 1) {
        ids = kAcisVersions;
        count = (int32_t)(sizeof kAcisVersions / sizeof kAcisVersions[0]);
    }
    Dlg_Enable(dlg, IDC_VERSION_LIST, count > 0);
    Dlg_Enable(dlg, IDC_VERSION_LABEL, count > 0);
    for (int32_t i = 0; i < count; i++) Dlg_AddListItemRes(dlg, IDC_VERSION_LIST, -1, ids[i], false, false);
    // The first version is preselected because the OK branch refuses to close the dialog for
    // formats 0 and 1 while nothing is selected.
    if (count > 0) Win_SendDlgItemMessage(dlg, IDC_VERSION_LIST, CB_SETCURSEL, 0, 0);
    Dlg_ShowEnable(dlg, IDC_IGES_OPTIONS, format == 5);
}

intptr_t App_ExportGeometryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const bool para = Kernel_EngineLoaded(ENGINE_INDEX_PARASOLID), acis = Kernel_EngineLoaded(ENGINE_INDEX_ACIS);
        // Formats 0, 4 and 5 depend on the Parasolid engine and format 1 on ACIS; 2 and 3 need
        // neither, which makes 2 the fallback that can always be chosen.
        if (!para) {
            Dlg_Enable(dlg, IDC_FORMAT_FIRST + 0, false);
            Dlg_Enable(dlg, IDC_FORMAT_FIRST + 4, false);
            Dlg_Enable(dlg, IDC_FORMAT_FIRST + 5, false);
        }
        if (!acis) Dlg_Enable(dlg, IDC_FORMAT_FIRST + 1, false);
        // A reference into the shared state, so a format replaced here stays replaced even if the
        // dialog is then cancelled.
        int32_t& format = s_dispatch.exportFormat;
        // With format 0 remembered and no Parasolid engine, the choice moves to 1 if ACIS is
        // loaded and to 2 if not. The next test catches the other formats whose engine is absent.
        if (format == 0 && !para) format = acis ? 1 : 2;
        if (((format == 4 || format == 5) && !para) || (format == 1 && !acis)) format = 2;
        Win_CheckRadioButton(dlg, IDC_FORMAT_FIRST, IDC_FORMAT_FIRST + EXPORT_FORMATS - 1, IDC_FORMAT_FIRST + format);
        App_FillExportVersions(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            const int32_t format = Dlg_GetRadio(dlg, IDC_FORMAT_FIRST, IDC_FORMAT_FIRST + EXPORT_FORMATS - 1, 0);
            if (format == 0 || format == 1) {
                const LRESULT sel = Win_SendDlgItemMessage(dlg, IDC_VERSION_LIST, CB_GETCURSEL, 0, 0);
                char text[DLG_TEXT_SIZE] = "";
                // CB_GETLBTEXT is given no buffer size, so the length must be tested first; below
                // DLG_TEXT_SIZE there is still room for the terminator. Returning here keeps the
                // dialog open with nothing stored.
                if (sel < 0 ||
                    Win_SendDlgItemMessage(dlg, IDC_VERSION_LIST, CB_GETLBTEXTLEN, (WPARAM)sel, 0) >= DLG_TEXT_SIZE)
                    return 1;
                Win_SendDlgItemMessage(dlg, IDC_VERSION_LIST, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
                // The version is the number after the first blank, so an entry "Name 7.0" stores
                // 7.0. An entry without a blank keeps the dialog open.
                const char* blank = std::strchr(text, ' ');
                if (blank == nullptr) return 1;
                double version = 0;
                Fld_ParseReal(blank + 1, 0.0, &version);
                s_dispatch.exportVersion = version;
            }
            // Stored only once the version has been accepted, so a refused OK leaves the
            // remembered format and version as they were.
            s_dispatch.exportFormat = format;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_IGES_OPTIONS) {
            Dlg_Modal(dlg, IDD_IGES_OPTIONS, App_IgesOptionsDlgProc);
        } else if (id >= IDC_FORMAT_FIRST && id < IDC_FORMAT_FIRST + EXPORT_FORMATS) {
            App_FillExportVersions(dlg);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Edits the record behind s_dispatch.iges, which is written on OK only. Without a record the
// dialog still opens and closes, but shows and stores nothing.
intptr_t App_IgesOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    IgesParams* p = s_dispatch.iges;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        if (p != nullptr) {
            // Each radio group holds its value as the offset from its first button: trimCurves 2
            // checks 14103, and Dlg_GetRadio turns that back into 2. The fields must therefore
            // stay within 0 to 2, 0 to 2 and 0 to 3.
            Win_CheckRadioButton(dlg, 14001, 14003, 14001 + p->bodyType);
            Win_CheckRadioButton(dlg, 14101, 14103, 14101 + p->trimCurves);
            Win_CheckRadioButton(dlg, 14201, 14204, 14201 + p->customization);
            Win_CheckDlgButton(dlg, 13001, p->curvesAsSplines != 0 ? BST_CHECKED : BST_UNCHECKED);
            Win_CheckDlgButton(dlg, 13002, p->surfacesAsSplines != 0 ? BST_CHECKED : BST_UNCHECKED);
            Win_CheckDlgButton(dlg, 13003, p->trimmedAsBounded != 0 ? BST_CHECKED : BST_UNCHECKED);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, IDOK));
        // By the Win32 convention, 0 here says that the procedure has set the focus itself; 1
        // would let the dialog manager move it off the OK button.
        return 0;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (p != nullptr) {
                p->bodyType = Dlg_GetRadio(dlg, 14001, 14003, 0);
                p->trimCurves = Dlg_GetRadio(dlg, 14101, 14103, 0);
                p->customization = Dlg_GetRadio(dlg, 14201, 14204, 0);
                p->curvesAsSplines = Win_IsDlgButtonChecked(dlg, 13001) == BST_CHECKED ? 1 : 0;
                p->surfacesAsSplines = Win_IsDlgButtonChecked(dlg, 13002) == BST_CHECKED ? 1 : 0;
                p->trimmedAsBounded = Win_IsDlgButtonChecked(dlg, 13003) == BST_CHECKED ? 1 : 0;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool App_ExportGeometryCmd(HWND parent)
{
    // Made anew for each export, so the IGES options start from their defaults every time, whereas
    // format and version are remembered.
    IgesParams params{};
    s_dispatch.iges = &params;
    const intptr_t answer = Dlg_Modal(parent, IDD_EXPORT_GEOMETRY, App_ExportGeometryDlgProc);
    // Cleared as soon as the dialog is done, so the shared pointer cannot outlive the local
    // record. The exporter gets the record through the call instead.
    s_dispatch.iges = nullptr;
    if (answer != IDOK) return false;
    // The code field carries the export format, 0 to 5, on this road and not a program code.
    AppTranslateCall call = BaseCall(parent, s_dispatch.exportFormat);
    call.version = s_dispatch.exportVersion;
    call.igesParams = &params;
    const bool done = Invoke(g_App_GeometryExporters[s_dispatch.exportFormat], call);
    // Formats 2 and 3 count as done whatever their exporter answered; for the others its answer is
    // passed on.
    return s_dispatch.exportFormat == 2 || s_dispatch.exportFormat == 3 ? true : done;
}

// ---- analysis runs ----

bool App_AnalysisJobPending() { return Job_Pending() != nullptr; }
void App_FreeAnalysisJob() { Job_Free(); }

void App_OnAnalysisExit(WPARAM completion, LPARAM l)
{
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return;
    const int32_t kind = job->runKind;
    // The kind indexes g_App_AfterRunReaders, so it is checked against the table size first. A
    // kind outside the range, or missing from the list below, is read by nobody and its job is
    // simply freed.
    if (kind >= 0 && kind < APP_RUN_KINDS) {
        static constexpr int32_t kKindsWithReader[] = {4, 5, 16, 17, 18, 20, 26, 27, 28, 30, 31};
        for (int32_t k : kKindsWithReader) {
            if (k != kind) continue;
            if (g_App_AfterRunReaders[kind] != nullptr) g_App_AfterRunReaders[kind](completion, l);
            else Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        }
    }
    if (Job_Pending() == job) Job_Free();  // a reader may have started a new run
}

// Finds out by looking whether a run has ended, for jobs whose byMessage is 0. It returns at once
// while there is nothing to do, and so can be called repeatedly.
void App_PollAnalysisJob()
{
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr || job->byMessage != 0) return;
    if (job->window != 0 && Win_IsWindow(job->window)) {
        char caption[JOB_PATH_CHARS] = "";
        Win_GetWindowText(job->window, caption, JOB_PATH_CHARS);
        // A run counts as finished when its window is gone or its caption starts with '('. An
        // empty caption counts as still running.
        if (caption[0] != '(') return;  // still running
    }
    // The flag is held while the question and the reader are up, then put back to its earlier
    // value rather than to false, so a command already under way stays marked as running.
    const bool wasRunning = Cmd_CommandRunning();
    Cmd_SetCommandRunning(true);
    if (Msg_Ask(MB_YESNO, MSG_RUN_COMPLETE) == 1) {
        char results[JOB_PATH_CHARS];
        // Copied out of the job because a reader may replace the job record while it still uses
        // the path.
        std::snprintf(results, sizeof results, "%s", job->resultsPath);
        if (results[0] != '\0' && File_Exists(results, nullptr, nullptr)) {
            bool fileGiven = true;
            // The code set here suits run kind 4; the other kinds below put in their own before
            // the reader is called.
            AppTranslateCall call = BaseCall(Shell_MainWindow(), PROG_KZW_NASTRAN);
            call.path = results;
            call.fileGiven = &fileGiven;
            switch (job->runKind) {
            case 4: InvokeRead(g_App_ResultsReaders[APP_RESULTS_NASTRAN], call); break;
            case 7:
                call.code = PROG_VANDOR;
                InvokeRead(g_App_ResultsReaders[APP_RESULTS_VANDOR], call);
                break;
            case 11:
                call.code = PROG_ZYT_NASTRAN;
                InvokeRead(g_App_ResultsReaders[APP_RESULTS_ZYT], call);
                break;
            case 17:
                call.code = PROG_OLMID;
                InvokeRead(g_App_ResultsReaders[APP_RESULTS_OLMID], call);
                break;
            // Other run kinds have no reader on this road, so a yes reads nothing and prints
            // nothing.
            default: break;
            }
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_OUTPUT);
        }
    }
    Cmd_SetCommandRunning(wasRunning);
    // The job is freed whether the question was answered yes or no, so the same run is not asked
    // about again. The comparison spares a new job started in the meantime.
    if (Job_Pending() == job) Job_Free();
}

void App_ImportDispatchReset()
{
    // Puts the remembered export format and version back to 0 and the IGES record pointer to null.
    s_dispatch = ImportDispatchState{};
    Job_Reset();
    App_TranslateReset();
    App_ResetDispatchTables();
}
