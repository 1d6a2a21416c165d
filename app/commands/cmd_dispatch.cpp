// The command frame of Cmd_Dispatch and Cmd_DispatchPopup, the scratch-list clean-up and the
// low-disk warning.
#include "app/commands/cmd_dispatch.h"
#include "app/import_dispatch.h"
#include "app/help.h"
#include "platform/win/win_help.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/splash.h"
#include "app/toolbars.h"
#include "app/app_entry.h"
#include "app/commands/cmd_handlers.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_table.h"
#include "app/commands/cmd_user_menu.h"
#include "core/msg/message_output.h"
#include "core/util/line_reader.h"
#include "app/preferences.h"
#include "app/timed_save.h"
#include "automation/dde_server.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/util/file_output.h"
#include "core/util/txt_format.h"
#include "geometry/spline_math.h"
#include "editing/groups/group_commands.h"
#include "input/dialog_runner.h"
#include "input/prg_recorder.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "views/view_options.h"
#include "views/anim_store.h"
#include "views/pick_highlight.h"
#include "views/pick_nearest.h"
#include "views/view_redraw.h"
#include "render_gl/gl_module.h"
#include "views/view_windows.h"
#include "solids/binding/solid_bodies.h"
#include "results/output_store.h"

namespace {

constexpr int32_t LABEL_SIZE = 261;
constexpr int32_t VIEW_MENU_FIRST = 2000, VIEW_MENU_LAST = 2059;
constexpr int32_t MSG_DDE_ACTIVE = 10648, MSG_LOW_DISK = 11073;
constexpr int32_t MSG_COMMAND_CANCELLED = 12566;

struct DispatchState {
    bool commandRunning;
    int32_t currentCommand;
    bool popupCommandRunning;
    bool toolbarDisabled;
    bool lowDiskWarningShown;  // the warning is due while this is false
    int32_t completed;
    int32_t lastRunCount;
    CmdFreeSpaceHook freeSpaceHook;
    uint32_t removalsAtStart;  // the database's removal count when the run of the command began
};
DispatchState s_cmd;

// Reports, when the command ends however it ends, every write of it that failed without a word,
// closes a command that printed errors without its summary with "Errors have Occurred", then
// prints the closing line it held (the update's "No Errors"), which an error drops.
struct UnsaidWritesReport {
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    const int32_t summariesBefore = Msg_SummariesPrinted();
    ~UnsaidWritesReport()
    {
        FileOut_ReportUnsaid();
        Msg_CloseRun(errorsBefore, summariesBefore);
        Msg_ReleaseHeld();
    }
};

// The scratch lists a command leaves behind, in the order they are deleted.
const int32_t kScratchTypes[] = {78, 76, 68, 69, 90, 71};

// Lines selected in the messages window are let go before a command, except by the commands
// that work on them (print, copy and save the messages).
void DropMessageSelection(int32_t id)
{
    if (id <= 1000 || id == CMD_FILE_PRINT || id == CMD_FILE_MESSAGES_COPY || id == CMD_FILE_MESSAGES_SAVE) return;
    int32_t first = -1, last = -1;
    Msg_SelectedRange(&first, &last);
    if (first < 0 && last < 0) return;
    Msg_SetSelection(-1, -1);
    HWND messages = App_MessagesWindow();
    if (messages != 0) {
        Win_InvalidateRect(messages, nullptr, true);
        Win_UpdateWindow(messages);
    }
}

void PostCommandSteps()
{
    // New entities join the automatic-add group before the scratch lists go.
    if (Model_IsOpen() && Grp_AutoAddTarget() != 0 &&
        Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_AT_OR_AFTER, 1, 1, 1) <= 99999999)
        Grp_AutoAddNewEntities(0);
    Spline_LockWorkArrays(0);
    Cmd_ClearScratchLists();
    if (Model_IsOpen()) Db_BuildDirectIndexes();
    // What the command removed (deleted, merged away, renumbered) is still in the pictures: every
    // window rebuilds, as after an undo. What it only added or rewrote is painted into every view
    // at once.
    if (Model_IsOpen() && Db_RemovalCount() != s_cmd.removalsAtStart) {
        Cmd_RebuildAllViews();
    } else if (Model_IsOpen() && Db_ChangeNumber() > 0) {
        // The active window's OpenGL lists no longer hold the model (nothing without the module).
        Gl_MarkDirty(View_IdOfSlot(0), false, true, 0);
        View_PaintNow(0, true, 0);
    } else if (Model_IsOpen() && Pick_MarkersShown()) {
        // A command that changed nothing leaves no mark of its picks: the views as View Redraw draws them.
        View_Redraw(0, true, false);
    }
    App_TimedSaveAfterCommand();
    Txt_ResetRing();
    if (App_AnalysisJobPending()) App_PollAnalysisJob();
}

// What a run of a command starts from: a command that the user went into (a dialog answered)
// and then left by a Cancel, having changed nothing, written no file and said nothing after it,
// says that it was cancelled (a dialog cancelled after a file was written whole ends a command
// that did its work: "Nothing was Created" would be false). A write given up at a cancel made
// nothing, whatever it said of its progress before the cancel.
struct CancelWatch {
    DlgAnswerTally dialogs;
    int32_t changeNumber;
    int32_t filesWritten;
    int32_t writesCancelled;
    uint32_t outputWrites;  // output sets, vectors and values are no logged change: counted apart
};

CancelWatch Cmd_WatchStart()
{
    return {Dlg_AnswerTally(), Model_IsOpen() ? Db_ChangeNumber() : 0, FileOut_FinishedCount(),
            FileOut_CancelledCount(), Out_WriteStamp()};
}

void Cmd_ReportSilentCancel(const CancelWatch& start, const CmdFrame& frame)
{
    if (frame.created || frame.exiting) return;
    const DlgAnswerTally now = Dlg_AnswerTally();
    if (now.answered == start.dialogs.answered || now.cancelled == start.dialogs.cancelled || !now.lastCancelled)
        return;
    if (Model_IsOpen() && Db_ChangeNumber() != start.changeNumber && !Journal_CommandRolledBack()) return;
    if (Out_WriteStamp() != start.outputWrites) return;
    if (FileOut_FinishedCount() != start.filesWritten) return;
    if (Msg_LinesPrinted() != now.linesAtCancel && FileOut_CancelledCount() == start.writesCancelled) return;
    Msg_Print(MSGF_WARNING, MSG_COMMAND_CANCELLED);
}

// Runs id once; false when the ID is not a command of this dispatcher.
bool RunOnce(int32_t id, CmdFrame* frame)
{
    if (id >= CMD_USER_MENU_FIRST && id <= CMD_USER_MENU_LAST) {
        Cmd_RunUserMenuEntry(id);
        return true;
    }
    if (id >= CMD_USER_FILE_FIRST && id <= CMD_USER_FILE_LAST) {
        Cmd_RunUserCommandFile(id);
        return true;
    }
    return Cmd_RunHandler(id, frame);
}

}  // namespace

bool Cmd_Dispatch(HMENU menu, HWND window, UINT message, WPARAM w, LPARAM l)
{
    const UnsaidWritesReport report;
    Splash_Close(true);
    int32_t id = LOWORD(w);
    if (Help_OnMenuArmed()) return Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(id), true) != 0;
    if (Dde_ConversationActive()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DDE_ACTIVE);
        return false;
    }
    Anim_StopTimer(false);  // no frame is drawn over a window while a command redraws it
    // The entity an earlier command's pick highlighted is not this command's.
    Pick_HighlightUnderCursor(window, 0, 0, 0, true);
    s_cmd.commandRunning = true;
    Toolbar_SetCommandRunning(0, true);
    s_cmd.popupCommandRunning = false;
    if (Model_IsOpen()) Db_SetTracking(true, true);
    if (id >= VIEW_MENU_FIRST && id <= VIEW_MENU_LAST) s_cmd.toolbarDisabled = true;
    s_cmd.currentCommand = id;
    Win_SetCursor(IDC_WAIT);

    char label[LABEL_SIZE];
    Cmd_MenuPath(menu, id, label, false);
    Msg_SetErrorOccurred(false);
    Txt_ForgetCutLines();
    DropMessageSelection(id);
    if (Model_IsOpen() && !Journal_IsExempt(id)) {
        char title[JOURNAL_TITLE_BYTES];
        std::strncpy(title, label, sizeof title - 1);
        title[sizeof title - 1] = '\0';
        Journal_Close();
        Journal_BeginCommand(id, title);
    }

    CmdFrame frame{};
    frame.menu = menu;
    frame.window = window;
    frame.message = message;
    frame.w = w;
    frame.l = l;
    frame.restoreFocus = true;
    frame.reopenMenu = true;
    s_cmd.lastRunCount = 0;
    for (;;) {
        frame.created = false;
        frame.nextId = 0;
        const CancelWatch watch = Cmd_WatchStart();
        s_cmd.removalsAtStart = Db_RemovalCount();
        if (!RunOnce(id, &frame)) {
            s_cmd.commandRunning = false;
            Toolbar_SetCommandRunning(0, false);
            Win_SetCursor(IDC_ARROW);
            Prg_CommandEnded();
            return false;
        }
        s_cmd.lastRunCount++;
        if (frame.stop) {
            s_cmd.commandRunning = false;
            Toolbar_SetCommandRunning(0, false);
            Win_SetCursor(IDC_ARROW);
            Prg_CommandEnded();
            return false;
        }
        if (frame.nextId != 0) {  // another view dialog in the same frame and journal
            id = frame.nextId;
            frame.w = static_cast<WPARAM>(id);
            s_cmd.currentCommand = id;
            continue;
        }
        Cmd_ReportSilentCancel(watch, frame);
        PostCommandSteps();
        if (frame.created && !frame.exiting && Cmd_IsRepeating(id) && Pref_Record().AutoRepeatCreate) continue;
        break;
    }

    if (window != 0 && Win_IsWindow(window) && frame.restoreFocus && Win_GetActiveWindow() != 0) Win_SetFocus(window);
    s_cmd.commandRunning = false;
    Kernel_FacetBuffers(false, false);  // the edge facet buffers are locked only within a command
    Toolbar_SetCommandRunning(0, false);
    Prg_AfterCommand();
    Status_Update(App_MainWindow(), false, false, false, false, -1, -1, 0, 0);
    if (s_cmd.toolbarDisabled) s_cmd.toolbarDisabled = false;
    Win_SetCursor(IDC_ARROW);
    Cmd_CheckDiskSpace();
    Anim_Resume();
    if (Pref_Record().AutoPopupMenus && frame.reopenMenu && !frame.exiting) Cmd_ReplayMenuKeys(window, false);
    s_cmd.completed++;
    return true;
}

bool Cmd_DispatchPopup(HMENU popup, HWND window, UINT message, WPARAM w, LPARAM l)
{
    (void)popup;
    Splash_Close(true);
    const UnsaidWritesReport report;
    const int32_t id = LOWORD(w);
    const bool nested = s_cmd.commandRunning;
    if (Dde_ConversationActive()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DDE_ACTIVE);
        return false;
    }
    Anim_StopTimer(false);
    HWND target = nested ? Win_GetActiveWindow() : App_MainWindow();
    if (target == 0) target = window;
    Pick_HighlightUnderCursor(window, 0, 0, 0, true);
    s_cmd.commandRunning = true;
    s_cmd.popupCommandRunning = true;
    if (Model_IsOpen()) Db_SetTracking(true, true);
    if (id != CMD_POPUP_FIRST) s_cmd.toolbarDisabled = true;
    s_cmd.currentCommand = id;
    Win_SetCursor(IDC_WAIT);
    // Recorded by its ID: the menu letters of the last main command do not name a popup command.
    if (Prg_Recording()) Cmd_ClearRememberedKeys();
    if (!nested && Model_IsOpen() && !Journal_IsExempt(id)) {
        Journal_Close();
        Journal_BeginCommand(id, "");
    }
    CmdFrame frame{};
    frame.window = target;
    frame.message = message;
    frame.w = w;
    frame.l = l;
    const bool result = Cmd_RunPopupHandler(id, &frame);
    Anim_StartTimer(false);
    s_cmd.commandRunning = nested;
    s_cmd.popupCommandRunning = false;
    s_cmd.toolbarDisabled = false;
    Win_SetCursor(IDC_ARROW);
    if (!nested) Prg_CommandEnded();
    return result;
}

bool Cmd_Dispatch(int32_t id, HMENU menu)
{
    return Cmd_Dispatch(menu, App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

bool Cmd_DispatchPopup(int32_t id, HMENU popup)
{
    return Cmd_DispatchPopup(popup, App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

void Cmd_ClearScratchLists()
{
    if (!Model_IsOpen()) return;
    for (int32_t type : kScratchTypes) Db_DeleteAllSets(type);
}

int32_t Cmd_FreeMegabytes(const char* path)
{
    if (s_cmd.freeSpaceHook != nullptr) return s_cmd.freeSpaceHook(path);
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(path, ec);
    if (ec) return -1;
    const double megabytes = static_cast<double>(space.available) / 1048576.0;
    return megabytes > 2147483647.0 ? 2147483647 : static_cast<int32_t>(std::lround(megabytes));
}

void Cmd_CheckDiskSpace()
{
    const int32_t lowDisk = Pref_Record().LowDisk;
    if (lowDisk <= 0 || s_cmd.lowDiskWarningShown || !Model_IsOpen()) return;
    const char* working = Model_ScratchName();
    if (working == nullptr || working[0] == '\0') return;
    char folder[LABEL_SIZE];
    std::strncpy(folder, working, sizeof folder - 1);
    folder[sizeof folder - 1] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) std::strcpy(folder, ".");
    else slash[1] = '\0';
    const int32_t freeMb = Cmd_FreeMegabytes(folder);
    if (freeMb < 0 || freeMb >= lowDisk) return;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LOW_DISK, folder, static_cast<long>(lowDisk));
    s_cmd.lowDiskWarningShown = true;
}

bool Cmd_CommandRunning() { return s_cmd.commandRunning; }
void Cmd_SetCommandRunning(bool on) { s_cmd.commandRunning = on; }
int32_t Cmd_CurrentCommand() { return s_cmd.currentCommand; }
bool Cmd_PopupCommandRunning() { return s_cmd.popupCommandRunning; }
// The flag belongs to the views: their dialogs set it too.
bool Cmd_AllViews() { return View_AllViews(); }
void Cmd_ToggleAllViews() { View_SetAllViews(!View_AllViews()); }
int32_t Cmd_CompletedCount() { return s_cmd.completed; }
int32_t Cmd_LastRunCount() { return s_cmd.lastRunCount; }
void Cmd_SetFreeSpaceHook(CmdFreeSpaceHook hook) { s_cmd.freeSpaceHook = hook; }
void Cmd_DispatchReset()
{
    s_cmd = DispatchState{};
    Cmd_HandlersReset();
    Cmd_MenuPathReset();
    Cmd_StatusReset();
    Cmd_UserMenuReset();
}
