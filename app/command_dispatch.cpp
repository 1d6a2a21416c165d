// The command frame and the handlers that exist so far.
#include "app/command_dispatch.h"

#include <cstdio>

#include "app/app_entry.h"
#include "app/timed_save.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/util/txt_format.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "views/view_redraw.h"

namespace {

enum : int32_t {
    CMD_FILE_SAVE = 1003,
    CMD_FILE_EXIT = 1025,
    CMD_EDIT_UNDO = 1101,
    CMD_EDIT_REDO = 1102,
    CMD_VIEW_REDRAW = 2001,
    CMD_VIEW_REGENERATE = 2002,
};

struct DispatchState {
    bool commandRunning;
    int32_t currentCommand;
    int32_t completed;
};
DispatchState s_cmd;

// Runs the handler of id; false when there is none.
bool RunHandler(int32_t id)
{
    switch (id) {
    case CMD_FILE_SAVE: Model_Save(false); return true;
    case CMD_FILE_EXIT: Win_PostMessage(App_MainWindow(), WM_CLOSE, 0, 0); return true;
    case CMD_EDIT_UNDO: Journal_Undo(); return true;
    case CMD_EDIT_REDO: Journal_Redo(); return true;
    case CMD_VIEW_REDRAW: View_Redraw(); return true;
    case CMD_VIEW_REGENERATE: View_Regenerate(); return true;
    default: return false;
    }
}

}  // namespace

bool Cmd_Dispatch(int32_t id, HMENU menu)
{
    if (s_cmd.commandRunning) return false;
    s_cmd.commandRunning = true;
    s_cmd.currentCommand = id;
    if (Model_IsOpen() && !Journal_IsExempt(id)) {
        char title[JOURNAL_TITLE_BYTES] = "";
        if (menu != 0 && Win_GetMenuString(menu, id, title, sizeof title, MF_BYCOMMAND) <= 0) title[0] = '\0';
        Journal_Close();
        Journal_BeginCommand(id, title);
    }
    if (!RunHandler(id)) {
        s_cmd.commandRunning = false;
        return false;
    }
    Cmd_ClearScratchLists();
    if (Model_IsOpen()) Db_BuildDirectIndexes();
    App_TimedSaveAfterCommand();
    Txt_ResetRing();
    s_cmd.completed++;
    s_cmd.commandRunning = false;
    return true;
}

bool Cmd_DispatchPopup(int32_t, HMENU) { return false; }

bool Cmd_CommandRunning() { return s_cmd.commandRunning; }
void Cmd_SetCommandRunning(bool on) { s_cmd.commandRunning = on; }
int32_t Cmd_CurrentCommand() { return s_cmd.currentCommand; }
void Cmd_ClearScratchLists() {}
int32_t Cmd_CompletedCount() { return s_cmd.completed; }
void Cmd_DispatchReset() { s_cmd = DispatchState{}; }
