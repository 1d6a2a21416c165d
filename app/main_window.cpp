// The main window procedure.
#include "app/main_window.h"

#include <cstdio>
#include <cstring>

#include "app/commands/cmd_table.h"
#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/app_messages.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_menu_state.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_user_menu.h"
#include "app/help.h"
#include "input/input_messages.h"
#include "platform/win/win_help.h"
#include "app/import_dispatch.h"
#include "core/msg/message_output.h"
#include "app/messages/message_window.h"
#include "app/preferences.h"
#include "app/shutdown.h"
#include "app/splash.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "app/toolbox.h"
#include "app/timed_save.h"
#include "automation/basic_script.h"
#include "core/analysis_job.h"
#include "core/db/journal.h"
#include "core/util/file_util.h"
#include "views/workplane.h"
#include "input/program_file.h"
#include "input/prg_recorder.h"
#include "platform/win/win.h"
#include "views/anim_store.h"
#include "platform/win/win_menu.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t CURSOR_HELP = 506;

struct MainWindowState {
    bool redrawPending;
    bool helpArmed;
    char notifyName[FILE_MAX_PATH];
    int32_t analysisPid;
    bool trustedDelivery;  // an analysis message is being handed over by its checked sender
    int32_t ownExitPosts;  // completion messages this program posted itself and not yet handled
    int32_t checkedPosts;  // notices of the queue client, checked and posted, not yet handled
    int32_t ignored;
};
MainWindowState s_main;

bool IsAnalysisMessage(UINT msg)
{
    const UINT exitMsg = App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT);
    const UINT notifyMsg = App_RegisteredMessage(APP_MSG_ANALYSIS_NOTIFY);
    return (exitMsg != 0 && msg == exitMsg) || (notifyMsg != 0 && msg == notifyMsg);
}

// The registered messages; true with *result when msg was one.
bool OnRegisteredMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result)
{
    if (IsAnalysisMessage(msg)) {
        *result = 0;
        // Anything may post a message to the window; only the started process is obeyed.
        // A completion this program posted for its own run (the job record says so) is obeyed
        // once; everything else must come through the checked channel.
        const AnalysisJobRecord* job = Job_Pending();
        const bool own = msg == App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT) && s_main.ownExitPosts > 0 &&
                         job != nullptr && job->byMessage == 1;
        if (own) s_main.ownExitPosts--;
        // A notice the local channel checked is posted, so that its box never opens inside the
        // channel's reading of its partner.
        const bool checked = msg == App_RegisteredMessage(APP_MSG_ANALYSIS_NOTIFY) && s_main.checkedPosts > 0;
        if (checked) s_main.checkedPosts--;
        if (!s_main.trustedDelivery && !own && !checked) {
            s_main.ignored++;
            return true;
        }
        if (msg == App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT)) App_OnAnalysisExit(w, l);
        else App_OnAnalysisNotify(static_cast<int32_t>(w), static_cast<int32_t>(l));
        return true;
    }
    const UINT scriptMsg = App_RegisteredMessage(APP_MSG_SCRIPT_EDIT);
    if (scriptMsg != 0 && msg == scriptMsg) {
        *result = Basic_ScriptFromMessages(w, l);
        return true;
    }
    return false;
}

enum MenuSearch { MENU_NOT_FOUND, MENU_FOUND, MENU_STOP };

// Depth first through at most three menu levels; *holder is the menu that holds the item.
MenuSearch FindMenuItem(HMENU menu, int32_t id, int32_t level, HMENU* holder)
{
    const int32_t n = Win_GetMenuItemCount(menu);
    for (int32_t pos = 0; pos < n; pos++) {
        // A popup's state word carries its item count in the high byte, so ask for a popup first
        // and test the separator flag only on plain items.
        HMENU sub = Win_GetSubMenu(menu, pos);
        if (sub == 0) {
            const int32_t state = Win_GetMenuState(menu, pos, MF_BYPOSITION);
            if (state < 0 || (state & MF_SEPARATOR)) continue;
        }
        if (sub != 0) {
            if (level >= 3) return MENU_STOP;
            MenuSearch r = FindMenuItem(sub, id, level + 1, holder);
            if (r != MENU_NOT_FOUND) return r;
            continue;
        }
        if (Win_GetMenuItemID(menu, pos) == id) {
            *holder = menu;
            return MENU_FOUND;
        }
    }
    return MENU_NOT_FOUND;
}

}  // namespace

LRESULT Main_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    LRESULT result = 0;
    if (msg >= 0xC000 && OnRegisteredMessage(msg, w, l, &result)) return result;
    switch (msg) {
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        if (s_main.helpArmed) {  // the command's help topic, not the command
            s_main.helpArmed = false;
            Cmd_SetHelpMode(false);
            Win_SetCursor(IDC_ARROW);
            Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(id), true);
            return 0;
        }
        // The pick list command (810) serves a caller outside the program: it is not recorded.
        if ((id < CMD_POPUP_FIRST || id > CMD_POPUP_LAST) && id != CMD_WRITE_LIST_FILE)
            Prg_RecordMenuCommand(App_MainMenu(), id);
        // The whole wParam goes on: a command may take an argument in its high word (810 its entity type).
        const bool handled = (id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST)
                                 ? Cmd_DispatchPopup(id, 0)
                                 : Cmd_Dispatch(App_MainMenu(), h, msg, w, l);
        return handled ? 0 : Win_DefWindowProc(h, msg, w, l);
    }
    case WM_MOVE:
    case WM_SIZE:
        // The bars first: they decide the view area.
        if (msg == WM_SIZE) {
            Status_Reposition();
            Toolbar_PlaceAll();
            Toolbox_Reposition();
            Msg_FollowMainWindow();
        }
        // The view windows keep their places relative to the view area.
        if (!Win_IsIconic(h) && (msg == WM_MOVE || w == SIZE_RESTORED || w == SIZE_MAXIMIZED)) {
            View_RelayoutWindows();
            Pick_PlaceCursorDialog();
        }
        return Win_DefWindowProc(h, msg, w, l);
    case WM_TIMER:
        if (w == APP_TIMER_TIMED_SAVE) App_TimedSaveTick();
        else if (w == APP_TIMER_QUICK_INFO) Status_QuickInfoTimer();
        else if (w == APP_TIMER_ANIMATION) Anim_Tick(false, true, false);
        return 0;
    case WM_INITMENUPOPUP:
        Splash_Close(true);
        Cmd_UpdateMenuState(h, msg, static_cast<HMENU>(w), l);
        return 0;
    case WM_MENUSELECT:
        if (Pref_Record().MenuHelp) {
            // Items above 2200 of a tracked popup belong to that popup; everything else to the menu bar.
            const bool popupItem = LOWORD(w) > 2200 && Cmd_PopupShowing();
            const HMENU menu = popupItem ? Cmd_CurrentPopup() : App_MainMenu();
            const int32_t id = Cmd_MenuSelectId(menu, h, w, l);
            if (id > 0) Status_Update(h, false, popupItem, false, false, id, 0, 0, 0);
            else if (id == 0) Status_Update(h, false, false, false, false, -1, 0, 0, 0);
        }
        break;
    case WM_ENTERIDLE:
        if (static_cast<int32_t>(w) == MSGF_MENU && (Win_GetKeyState(VK_F1) & 0x8000)) {
            s_main.helpArmed = true;
            Cmd_SetHelpMode(true);
            Win_PostMessage(h, WM_KEYDOWN, VK_RETURN, 0);
        }
        return 0;
    case WM_RBUTTONDOWN: {
        RECT area;
        const int32_t x = static_cast<int16_t>(LOWORD(l)), y = static_cast<int16_t>(HIWORD(l));
        if (!Cmd_PopupShowing() && Win_GetClientRect(h, &area) && x >= area.left && x < area.right && y >= area.top &&
            y < area.bottom)
            Cmd_ShowWindowPopup(h, x, y, false);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        HWND view = View_ActiveWindow();
        if (view != 0) {
            const int16_t delta = static_cast<int16_t>(HIWORD(w));
            Win_PostMessage(view, WM_COMMAND, delta > 0 ? CMD_TOOLBAR_ZOOM_IN : CMD_TOOLBAR_ZOOM_OUT, 0);
        }
        return 0;
    }
    case WM_CHAR:
        if (!Cmd_CommandRunning()) App_OnMainChar(h, msg, w, l);
        return 0;
    case WM_DESTROY: Win_PostQuitMessage(0); return 0;
    case WM_CLOSE:
        if (Cmd_CommandRunning()) return 0;
        if (App_CloseModel(true)) {
            App_ExitCleanup();
            Prg_Stop(true);
            Win_DestroyWindow(h);
        }
        return 0;
    case WM_QUERYENDSESSION:
        if (Cmd_CommandRunning() || !App_CloseModel(true)) return 0;
        App_ExitCleanup();
        Win_DestroyWindow(h);
        return 1;
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE: App_InitListingSettings(false); break;
    case WM_SETCURSOR:
        if (s_main.helpArmed) {
            Win_SetCursor(CURSOR_HELP);
            return 0;
        }
        break;
    case WM_KEYDOWN: {
        const bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (w == VK_F1 && shift) {
            s_main.helpArmed = true;
            Cmd_SetHelpMode(true);
            Win_SetCursor(CURSOR_HELP);
            break;
        }
        if (w == VK_ESCAPE && s_main.helpArmed) {
            s_main.helpArmed = false;
            Cmd_SetHelpMode(false);
            Win_SetCursor(IDC_ARROW);
        }
        return 0;
    }
    default: break;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// ---------------------------------------------------------------- analysis messages

bool App_OnAnalysisNotify(int32_t position, int32_t character)
{
    if (position == 0) s_main.notifyName[0] = '\0';
    const char c = static_cast<char>(character & 0xFF);
    if (c != '\0') {
        size_t n = std::strlen(s_main.notifyName);
        if (n + 1 < sizeof s_main.notifyName) {
            s_main.notifyName[n] = c;
            s_main.notifyName[n + 1] = '\0';
        }
    } else {
        Msg_Print(MSGF_BOX | MSGF_HILITE, MSG_ANALYSIS_COMPLETED, s_main.notifyName);
    }
    return true;
}

const char* App_NotifyFileName() { return s_main.notifyName; }
void App_SetAnalysisProcess(int32_t pid) { s_main.analysisPid = pid; }
int32_t App_AnalysisProcess() { return s_main.analysisPid; }

bool App_DeliverAnalysisMessage(int32_t sender, UINT msg, WPARAM w, LPARAM l)
{
    if (!IsAnalysisMessage(msg) || s_main.analysisPid <= 0 || sender != s_main.analysisPid) {
        s_main.ignored++;
        return false;
    }
    s_main.trustedDelivery = true;
    Win_SendMessage(App_MainWindow(), msg, w, l);
    s_main.trustedDelivery = false;
    return true;
}

bool App_OnChannelMessage(int32_t sender, const char* name, int32_t w, int32_t l)
{
    // The client started may hand the job to the client already running: that one is heard then.
    if (std::strcmp(name, "QUEUE_CLIENT_PROCESS") == 0 && sender > 0 && sender == File_QueueClientProcess() &&
        w > 0) {
        File_SetQueueClientProcess(w);
        return true;
    }
    if (std::strcmp(name, "ANALYSIS_NOTIFY_MESSAGE") != 0) {
        s_main.ignored++;
        return false;
    }
    // The queue client this program handed a job to is the process whose notices are heard.
    const int32_t client = File_QueueClientProcess();
    const UINT msg = App_RegisteredMessage(APP_MSG_ANALYSIS_NOTIFY);
    if (msg == 0 || client <= 0 || sender != client) {
        s_main.ignored++;
        return false;
    }
    if (!Win_PostMessage(App_MainWindow(), msg, static_cast<WPARAM>(w), static_cast<LPARAM>(l))) return false;
    s_main.checkedPosts++;
    return true;
}

void App_PostOwnAnalysisExit(int32_t code)
{
    const UINT msg = App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT);
    if (msg != 0 && Win_PostMessage(App_MainWindow(), msg, static_cast<WPARAM>(code), 0)) s_main.ownExitPosts++;
}

int32_t App_IgnoredAnalysisMessages() { return s_main.ignored; }

// ---------------------------------------------------------------- view redraw delay

void App_StartViewRedrawDelay(HWND view)
{
    if (s_main.redrawPending) App_EndViewRedrawDelay(view);
    if (Win_SetTimer(view, APP_TIMER_VIEW_REDRAW, APP_VIEW_REDRAW_DELAY_MS, nullptr) != 0) s_main.redrawPending = true;
}

void App_EndViewRedrawDelay(HWND view)
{
    Win_KillTimer(view, APP_TIMER_VIEW_REDRAW);
    s_main.redrawPending = false;
    if (View_SlotOfWindow(view) >= 0) View_Redraw();
}

bool App_ViewRedrawPending() { return s_main.redrawPending; }

// ---------------------------------------------------------------- letter keys

void App_OnMainChar(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    const PreferencesRecord& pref = Pref_Record();
    int32_t id = 0;
    if (w >= 'a' && w <= 'z') id = pref.KeyDefLower[w - 'a'];
    else if (w >= 'A' && w <= 'Z') id = pref.KeyDefUpper[w - 'A'];
    if (id == 0) {
        Win_DefWindowProc(h, msg, w, l);
        return;
    }
    HMENU menu = Win_GetMenu(h);
    HMENU holder = 0;
    const MenuSearch found = menu != 0 ? FindMenuItem(menu, id, 1, &holder) : MENU_NOT_FOUND;
    if (found == MENU_STOP) return;
    if (found == MENU_FOUND && (Win_GetMenuState(holder, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))) {
        Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        return;
    }
    Win_PostMessage(h, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// ---------------------------------------------------------------- clean-up

void App_ExitCleanup()
{
    Journal_Reset(true);
    HWND main = App_MainWindow();
    if (main != 0 && App_MainMenu() != 0) Win_SetMenu(main, App_MainMenu());
    HWND list = App_MessagesWindow();
    if (list != 0 && Win_IsWindow(list)) {
        Win_SetMenu(list, 0);
        Win_SendMessage(list, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    for (int32_t i = 0; i < VIEW_WINDOW_SLOTS; i++) {
        HWND v = View_WindowOfSlot(i);
        if (v != 0 && Win_IsWindow(v)) Win_SetMenu(v, 0);
    }
    Cmd_FreeUserMenus();
    Toolbar_FreeBitmaps();
}

void MainWindow_Reset() { s_main = MainWindowState{}; }
