// The dispatch of the command table's rows and the commands of the File, Tools and Help menus that
// the shell runs itself. A row without a function reports its command as not available.
#include "app/commands/cmd_handlers.h"
#include "app/app_messages.h"
#include "app/commands/cmd_messages.h"
#include "input/input_messages.h"

#include <cstring>

#include "app/toolbox.h"
#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/command_line.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "app/import_dispatch.h"
#include "app/model_notes.h"
#include "app/model_parameters.h"
#include "app/messages/message_window.h"
#include "app/printing.h"
#include "core/msg/message_output.h"
#include "app/shutdown.h"
#include "app/library.h"
#include "app/preferences_dialog.h"
#include "app/timed_save.h"
#include "automation/basic_script.h"
#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_messages.h"
#include "core/msg/strings_common.h"
#include "editing/update/update_database.h"
#include "core/msg/message_ask.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "views/workplane.h"
#include "input/engine_picklist_sketch.h"
#include "input/prg_recorder.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "views/pic_print.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "render_gl/gl_module.h"

namespace {

// Turns a command ID into a handler call and holds the handlers that need more than one forwarded
// call. Both entry points look the ID up in the command table, split the IDs at the popup range
// and run the row found; a test hook, when one is set, takes the place of the row's function.
// Opening, importing a deck through Open and starting anew share one path: the current model is
// closed first, and a refused close ends the command with that model still in place. Handlers
// report back through the CmdFrame, where stop tells the caller that the program is closing. The
// hook table is the state kept here between commands.
constexpr int32_t MSG_MODEL_LOCKED = 10851;
constexpr int32_t MAX_HOOKS = 8;

// A slot with a null hook is free, whatever its id holds; the searches test the hook before they
// compare the id.
struct HookEntry {
    int32_t id;
    CmdHandlerHook hook;
};
// Being static it starts zeroed, so every slot is free before the first hook is set, the same
// state Cmd_HandlersReset restores.
struct HandlerState {
    HookEntry hooks[MAX_HOOKS];
};
HandlerState s_handlers;

// The first match is enough, because Cmd_SetHandlerHook overwrites the entry of an ID it already
// knows and so keeps at most one per ID.
CmdHandlerHook FindHook(int32_t id)
{
    for (const HookEntry& h : s_handlers.hooks)
        if (h.hook != nullptr && h.id == id) return h.hook;
    return nullptr;
}

// Starts an untitled model, reading the neutral file or the analysis deck when given. A model
// that cannot be started closes the program: the user is never left without one.
void StartUntitled(CmdFrame* frame, const char* neutralFile, const char* deck, int32_t program)
{
    Model_SetTitle("", false);
    // The braces zero the whole request, so the strncpy calls below, each stopping one byte short
    // of its buffer, leave a terminated string. The three fields set to -1 would otherwise read 0.
    StartupRequest request{};
    request.geometryKind = -1;
    request.startupProgram = -1;
    request.resultsFormat = -1;
    if (neutralFile != nullptr) std::strncpy(request.neutralFile, neutralFile, sizeof request.neutralFile - 1);
    // The program number counts only together with a deck; without one startupProgram stays -1.
    if (deck != nullptr && deck[0] != '\0') {
        std::strncpy(request.startupFile, deck, sizeof request.startupFile - 1);
        request.startupProgram = program;
    }
    if (!App_Init(false, &request)) {
        // The close is posted, not sent, so this command and its caller unwind before the main
        // window handles it.
        Win_PostMessage(App_MainWindow(), WM_CLOSE, 0, 0);
        frame->stop = true;
    }
}

// Opens a model file in place of the current model (Open and the recent files).
void OpenModelFile(CmdFrame* frame, const char* path)
{
    // A refused close leaves the current model as it was, and nothing of the new file has been
    // touched yet.
    if (!App_CloseModel(false)) return;
    char name[FILE_MAX_PATH];
    char neutral[FILE_MAX_PATH] = "";
    // A writable copy, because Model_CheckVersion may empty the name, and that is the signal
    // tested below. The neutral buffer starts empty, so a plain refusal leads to an untitled model
    // with nothing to read.
    std::strncpy(name, path, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    Model_CheckVersion(name, neutral);
    if (name[0] == '\0') {  // converted from an older version into a neutral file, or refused
        StartUntitled(frame, neutral, nullptr, -1);
        return;
    }
    Model_SetTitle(name, true);
    StartupRequest request{};
    request.geometryKind = -1;
    request.startupProgram = -1;
    request.resultsFormat = -1;
    if (App_Init(false, &request)) {
        Db_ClearChangeLog();  // a model just loaded is not painted as new
        return;
    }
    // App_Init failed but may have left a model open; it has to be closed before an untitled one
    // takes its place. If that close is refused, the model stays.
    if (Model_IsOpen() && !App_CloseModel(false)) return;
    StartUntitled(frame, nullptr, nullptr, -1);
}

// The file is chosen before anything is closed, so cancelling the dialog costs nothing. Kinds 2 to
// 5 become a startup program read into an untitled model; any other kind is opened as a model
// file.
void FileOpen(CmdFrame* frame)
{
    char path[FILE_MAX_PATH] = "";
    int32_t kind = 0;
    if (!Model_ChooseFile(path, &kind, 0, true, false)) return;
    int32_t program = -1;
    switch (kind) {
    case 2: program = PROG_NEUTRAL; break;
    case 3: program = PROG_ABAQUS; break;
    case 4: program = PROG_ANSYS44; break;
    case 5: program = PROG_KZW_NASTRAN; break;
    // Returns from here because OpenModelFile closes the current model itself; falling through
    // would close twice.
    default: OpenModelFile(frame, path); return;
    }
    if (!App_CloseModel(false)) return;
    // The chosen file goes in as the deck even when it is a neutral file, with PROG_NEUTRAL as its
    // program. The neutralFile argument serves the file that Model_CheckVersion names.
    StartUntitled(frame, nullptr, path, program);
}

// n counts from 1. An empty or unreadable entry is passed over silently, while a file that is gone
// or held elsewhere gets a message box; in each case the current model stays open.
void FileRecent(CmdFrame* frame, int32_t n)
{
    char path[PREF_VALUE_SIZE];
    if (!Pref_GetRecentFile(n, path) || path[0] == '\0') return;
    bool locked = false;
    if (!File_Exists(path, &locked, nullptr)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MODEL_MISSING, path);
        return;
    }
    if (locked) {
        // Held by another program, unless it is this model's own working file.
        char mine[FILE_MAX_PATH], wanted[FILE_MAX_PATH];
        std::strncpy(mine, Model_ScratchName() != nullptr ? Model_ScratchName() : "", sizeof mine - 1);
        mine[sizeof mine - 1] = '\0';
        std::strncpy(wanted, path, sizeof wanted - 1);
        wanted[sizeof wanted - 1] = '\0';
        // Both names are made absolute before the comparison, so a relative and a full spelling of
        // one file can match.
        File_FullPath(mine);
        File_FullPath(wanted);
        // Without an open model the lock cannot be our own, so the file is refused whatever the
        // names say.
        if (!Model_IsOpen() || std::strcmp(mine, wanted) != 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MODEL_LOCKED, path);
            return;
        }
    }
    OpenModelFile(frame, path);
}

// The scratch lists are cleared after the name is chosen and before the save, so a cancelled
// dialog leaves them alone and the saved file does not carry them.
void FileSaveAs()
{
    char path[FILE_MAX_PATH] = "";
    int32_t kind = 0;
    if (!Model_ChooseFile(path, &kind, STR_FILE_SAVE_AS, false, false)) return;
    Cmd_ClearScratchLists();
    // In neutral-file mode the neutral file beside the model's new name is written too.
    if (Model_SaveAs(path, false) && App_NeutralMode()) App_WriteNeutralBeside();
}

// Runs the command of row: the test's hook when one is set, else the row's function, else the
// report that the command is not available.
void RunRow(const CmdRow& row, CmdFrame* frame)
{
    // A hook's result goes into frame->created, and mainWindow is left as the caller set it.
    // Functions of the table return nothing and report through the frame themselves.
    if (CmdHandlerHook hook = FindHook(row.id)) {
        frame->created = hook(row.id, frame);
        return;
    }
    frame->mainWindow = App_MainWindow();
    if (row.run != nullptr) row.run(row.id, frame);
    else Cmd_Unavailable(row.id);
}

}  // namespace

// Previous Command replays the whole key path; Previous Menu, the other ID, stops at the popup
// that held the command.
void Cmd_OnReplayMenuKeys(int32_t id, CmdFrame* frame)
{
    frame->reopenMenu = false;
    Cmd_ReplayMenuKeys(frame->window, id == CMD_PREVIOUS_COMMAND);
}

void Cmd_OnFileNew(int32_t, CmdFrame* frame)
{
    if (App_CloseModel(false)) StartUntitled(frame, nullptr, nullptr, -1);
}

void Cmd_OnFileOpen(int32_t, CmdFrame* frame) { FileOpen(frame); }

// In neutral mode the neutral file is written first, and its failure abandons the save before the
// scratch lists or the model file are touched. Save As works the other way round, since there the
// neutral file goes beside a name that exists only after the save.
void Cmd_OnFileSave(int32_t, CmdFrame*)
{
    if (App_NeutralMode() && !App_WriteNeutralBeside()) return;
    Cmd_ClearScratchLists();
    Model_Save(false);
}

void Cmd_OnFileSaveAs(int32_t, CmdFrame*) { FileSaveAs(); }

void Cmd_OnFileTimedSave(int32_t, CmdFrame* frame) { App_TimedSaveCmd(frame->window); }

void Cmd_OnFilePreferences(int32_t, CmdFrame* frame) { Pref_PreferencesCmd(frame->window); }

void Cmd_OnDeleteLibraryMaterial(int32_t, CmdFrame* frame) { Lib_DeleteEntry(frame->window, LIB_KIND_MATERIAL); }

void Cmd_OnDeleteLibraryProperty(int32_t, CmdFrame* frame) { Lib_DeleteEntry(frame->window, LIB_KIND_PROPERTY); }

void Cmd_OnDeleteLibraryView(int32_t, CmdFrame* frame) { Lib_DeleteEntry(frame->window, LIB_KIND_VIEW); }

void Cmd_OnDeleteLibraryFormat(int32_t, CmdFrame* frame) { Lib_DeleteEntry(frame->window, LIB_KIND_OUTPUT_FORMAT); }

void Cmd_OnDeleteLibraryFunction(int32_t, CmdFrame* frame) { Lib_DeleteEntry(frame->window, LIB_KIND_FUNCTION); }

// The running flag is cleared before the close is posted, so the main window does not find this
// command still marked as running when WM_CLOSE arrives.
void Cmd_OnFileExit(int32_t, CmdFrame* frame)
{
    frame->reopenMenu = false;
    frame->exiting = true;
    Cmd_SetCommandRunning(false);
    Win_PostMessage(App_MainWindow(), WM_CLOSE, 0, 0);
}

void Cmd_OnFileImportGeometry(int32_t, CmdFrame*) { App_ImportGeometryCmd(App_MainWindow(), nullptr, nullptr, 0); }

void Cmd_OnFileImportAnalysisModel(int32_t, CmdFrame*) { App_ReadModelCmd(App_MainWindow(), false, 0, nullptr); }

void Cmd_OnFileImportAnalysisResults(int32_t, CmdFrame*) { App_ReadResultsCmd(App_MainWindow(), false, 0, nullptr); }

void Cmd_OnFileImportTarkoNeutral(int32_t, CmdFrame*) { App_ReadNeutralCmd(App_MainWindow()); }

void Cmd_OnFileExportGeometry(int32_t, CmdFrame*) { App_ExportGeometryCmd(App_MainWindow()); }

// Serves two table rows: the export ID writes a deck, any other ID runs the analysis. Both calls
// can set handOver.
void Cmd_OnFileWriteDeckOrAnalyze(int32_t id, CmdFrame* frame)
{
    bool handOver = false;
    if (id == CMD_FILE_EXPORT_ANALYSIS_MODEL) App_WriteDeckCmd(App_MainWindow(), false, &handOver);
    else App_RunAnalysisCmd(App_MainWindow(), true, &handOver);
    if (handOver) frame->stop = true;  // a solver shell took the job and the program closes
}

void Cmd_OnFileExportTarkoNeutral(int32_t, CmdFrame*) { App_WriteNeutralCmd(App_MainWindow()); }

void Cmd_OnFileNotes(int32_t, CmdFrame*) { App_NotesCmd(App_MainWindow()); }

void Cmd_OnToolsParameters(int32_t, CmdFrame*) { App_ParametersCmd(App_MainWindow()); }

void Cmd_OnFilePageSetup(int32_t, CmdFrame* frame) { Print_PageSetupCmd(frame->window); }

void Cmd_OnFilePrinterSetup(int32_t, CmdFrame* frame) { Print_SetupCmd(frame->window); }

void Cmd_OnFileProgramRun(int32_t, CmdFrame* frame) { Prg_RunCommand(frame->window, nullptr); }

void Cmd_OnToolsToolbox(int32_t, CmdFrame*) { Toolbox_Command(); }

void Cmd_OnFileProgramRunScript(int32_t, CmdFrame* frame) { Basic_RunScriptCmd(frame->window); }

void Cmd_OnFileProgramEditScript(int32_t, CmdFrame* frame) { Basic_EditScriptCmd(frame->window); }

void Cmd_OnFileProgramCompileScript(int32_t, CmdFrame* frame) { Basic_CompileScriptCmd(frame->window); }

void Cmd_OnFileProgramRecord(int32_t, CmdFrame* frame) { Prg_RecordCommand(frame->window); }

void Cmd_OnFileProgramStopRecording(int32_t, CmdFrame*) { Prg_StopRecording(); }

// Every window is marked dirty before the single View_Regenerate call, so that one pass finds them
// all marked. Slots are positions in the window list and have to be turned into view IDs first.
void Cmd_RebuildAllViews()
{
    for (int32_t slot = 0; slot < View_WindowCount(); slot++)
        Gl_MarkDirty(View_IdOfSlot(slot), true, true, GL_DIRTY_ALL);
    View_Regenerate(0, true);
}

void Cmd_OnEditUndo(int32_t, CmdFrame*)
{
    // Reached by its key or number where the menu would show the row greyed: said, not done.
    if (!Journal_CanUndo()) {
        Msg_Print(MSGF_WARNING, MSG_NOTHING_TO_UNDO);
        return;
    }
    Journal_Undo();
    // What undo brought back may differ anywhere.
    Cmd_RebuildAllViews();
    // The snap mode is read from the workplane after the undo, so the picking code follows the
    // restored value and not the one in force before.
    Pick_SetSnapMode(Pick_Workplane()->snap_mode, false);
}

void Cmd_OnEditRedo(int32_t, CmdFrame*)
{
    if (!Journal_CanRedo()) {
        Msg_Print(MSGF_WARNING, MSG_NOTHING_TO_REDO);
        return;
    }
    // The same three steps as undo, in the same order: change the model, rebuild the pictures,
    // then apply the snap mode the workplane now holds.
    Journal_Redo();
    Cmd_RebuildAllViews();
    Pick_SetSnapMode(Pick_Workplane()->snap_mode, false);
}

void Cmd_OnToolsAdvancedGeometry(int32_t, CmdFrame*) { Dlg_GeometryEngineCmd(); }

// File Rebuild: Yes a full rebuild with compaction, No the reference check only
void Cmd_OnFileRebuild(int32_t, CmdFrame*)
{
    // No is the default button, so pressing Enter does not start the full rebuild. A negative
    // answer is the cancel and does nothing; 1 passes true and 0 passes false.
    const int32_t answer = Msg_Ask(MB_YESNOCANCEL | MB_DEFBUTTON2, MSG_ASK_FULL_REBUILD);
    if (answer >= 0) Model_UpdateDatabase(answer == 1);
}

void Cmd_OnFileMessagesCopy(int32_t, CmdFrame*) { Msg_CopyToClipboard(); }

void Cmd_OnFileMessagesSave(int32_t, CmdFrame*) { Msg_SaveList(); }

void Cmd_OnFilePictureCopy(int32_t, CmdFrame* frame) { Pic_CopyToClipboard(frame->window); }

void Cmd_OnFilePictureSave(int32_t, CmdFrame* frame) { Pic_Save(frame->window, false); }

void Cmd_OnFilePictureSaveDesktop(int32_t, CmdFrame* frame) { Pic_Save(frame->window, true); }

void Cmd_OnFilePictureReplay(int32_t, CmdFrame* frame) { Pic_Replay(frame->window); }

void Cmd_OnFilePrint(int32_t, CmdFrame* frame) { Pic_PrintDialog(frame->window); }

// Turns the ID into a position counted from 1: CMD_RECENT_FIRST gives 1, the next ID gives 2.
// Cmd_UpdateRecentFiles numbers its menu items by the same rule, so the two must change together.
void Cmd_OnOpenRecentFile(int32_t id, CmdFrame* frame) { FileRecent(frame, id - (CMD_RECENT_FIRST - 1)); }

void Cmd_Unavailable(int32_t id)
{
    (void)id;
    Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
}

// True means that the ID was found, not that the command succeeded: a row without a function
// prints its message and still gives true. Popup IDs are refused here even though they have rows
// in the same table.
bool Cmd_RunHandler(int32_t id, CmdFrame* frame)
{
    const CmdRow* row = Cmd_FindCommand(id);
    if (row == nullptr || (id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST)) return false;
    RunRow(*row, frame);
    return true;
}

bool Cmd_RunPopupHandler(int32_t id, CmdFrame* frame)
{
    // The range is tested before the lookup, so a main command's ID gives false here and the
    // caller can tell the two families apart.
    const CmdRow* row = id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST ? Cmd_FindCommand(id) : nullptr;
    if (row == nullptr) return false;
    RunRow(*row, frame);
    return true;
}

// Two passes: the first looks for an entry of this ID, and only when there is none does the second
// take a free slot. Taking the first free slot at once could leave two entries for one ID. Writing
// a null hook over an entry frees its slot.
void Cmd_SetHandlerHook(int32_t id, CmdHandlerHook hook)
{
    for (HookEntry& h : s_handlers.hooks) {
        if (h.hook != nullptr && h.id == id) {
            h.hook = hook;
            return;
        }
    }
    // Removing a hook that was not set ends here and uses no slot.
    if (hook == nullptr) return;
    for (HookEntry& h : s_handlers.hooks) {
        if (h.hook == nullptr) {
            h = HookEntry{id, hook};
            return;
        }
    }
}

void Cmd_HandlersReset() { s_handlers = HandlerState{}; }
