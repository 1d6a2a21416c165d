// The window server: its window, scan timer and command table.
#include "queue/ui/queue_server_window.h"

#include <cstdio>
#include <cstring>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "queue/queue_client_jobs.h"
#include "queue/queue_engine.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "queue/ui/queue_client_dialogs.h"
#include "queue/ui/queue_job_view.h"
#include "queue/ui/queue_server_dialogs.h"

namespace {

// Runs the queue engine behind a window: a repeating timer drives the job scans, while menu and
// key commands reach one command switch. The window handle and the timer flag are the shared
// state, and the public functions test the handle before they touch the lists. Creation installs
// the message, question and refresh hooks, then reads the settings, then starts the timer, because
// the timer takes its period from them. Destroying the window stops the timer, drops the refresh
// hook and posts the quit message that ends the message loop.
constexpr uintptr_t QUEUE_SCAN_TIMER = 100;
constexpr const char* QUEUE_SERVER_CLASS = "Welk_Server";
constexpr const char* QUEUE_SERVER_TITLE = "Welk Server";

// Zero until creation succeeds and again after WM_DESTROY.
HWND g_serverWindow = 0;
// Has to match the real timer, since Queue_SetScanTimer does nothing when the wanted state equals
// this flag.
bool g_scanTimer = false;

void QueueSrv_ErrorBox(const char* text)
{
    Win_MessageBox(g_serverWindow, text, QUEUE_SERVER_TITLE, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
// Any answer but Yes counts as a refusal.
bool QueueSrv_Ask(const char* text)
{
    return Win_MessageBox(g_serverWindow, text, QUEUE_SERVER_TITLE, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Returns silently when no line is selected, because it follows list changes and is no command the
// operator gave.
void QueueSrv_ShowDetails()
{
    const int32_t i = Queue_ServerSelectedJob();
    if (i < 0) return;
    const QueueServerState* s = Queue_Server();
    char folder[4096];
    Queue_JobFolder(s->queDir, &s->jobs[i], s->lines, folder, sizeof folder);
    Queue_JobInfoText(g_serverWindow, &s->jobs[i], s->lines, Queue_ListLocalFolder(folder));
}

// The selected job with the checks of Delete and Change Priority; -1 when refused (told).
int32_t QueueSrv_Selected()
{
    const int32_t i = Queue_ServerSelectedJob();
    if (i < 0) Queue_Message("You must select a job from the list before you can retrieve it.");
    return i;
}

void QueueSrv_DeleteJob()
{
    const int32_t i = QueueSrv_Selected();
    if (i < 0) return;
    const JobRecord& j = Queue_Server()->jobs[i];
    if (j.status == JOB_ACTIVE) {
        Queue_Message("Unable to delete Active Jobs.");
        return;
    }
    char name[51];
    // The precision stops reading after 50 characters even if no terminator was met, and the 51st
    // byte holds the closing zero.
    std::snprintf(name, sizeof name, "%.50s", j.name);
    if (Queue_AskBox("Ok to Delete Job %s ?", name)) Queue_ServerDeleteJob(i);
}

// Callback of the priority dialog. It changes the record in memory and accepts any value; the list
// is refreshed by Queue_ServerCommand after the dialog ends with OK.
bool QueueSrv_SetPriority(int32_t index, int32_t priority)
{
    Queue_Server()->jobs[index].priority = priority;
    return true;
}

LRESULT QueueSrv_Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(w) == QUEUE_JOB_LIST) {
            if (HIWORD(w) == LBN_SELCHANGE) QueueSrv_ShowDetails();
            return 0;
        }
        // Notifications of the details list stop here, so that its control id is not passed on as
        // a command.
        if (LOWORD(w) == QUEUE_DETAILS_LIST) return 0;
        Queue_ServerCommand(h, LOWORD(w));
        return 0;
    case WM_TIMER:
        if (w == QUEUE_SCAN_TIMER) Queue_ScanJobFiles();
        return 0;
    case WM_SIZE: Queue_LayoutLists(h); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Queue_Splitter(h, msg, l); return 0;
    case WM_INITMENUPOPUP: Queue_InitMenu(static_cast<HMENU>(w), g_scanTimer); return 0;
    case WM_DESTROY:
        // The flag is cleared with the timer, else a window created later could not start its own.
        // The refresh hook goes before the handle, so no refresh is sent to a window that is gone.
        Win_KillTimer(h, QUEUE_SCAN_TIMER);
        g_scanTimer = false;
        Queue_SetRefreshHook(nullptr);
        g_serverWindow = 0;
        Win_PostQuitMessage(0);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

}  // namespace

HWND Queue_ServerWindow() { return g_serverWindow; }
bool Queue_ScanTimerRunning() { return g_scanTimer; }

// The period is read at the start alone: queTimer 30 gives 30000 milliseconds, and a changed
// setting counts from the next stop and start. Without a window the call has no effect.
void Queue_SetScanTimer(bool start)
{
    if (!g_serverWindow || start == g_scanTimer) return;
    if (start)
        Win_SetTimer(g_serverWindow, QUEUE_SCAN_TIMER, static_cast<uint32_t>(Queue_Server()->queTimer) * 1000u,
                     nullptr);
    else Win_KillTimer(g_serverWindow, QUEUE_SCAN_TIMER);
    g_scanTimer = start;
}

int32_t Queue_ServerSelectedJob()
{
    return g_serverWindow ? Queue_SelectedJob(g_serverWindow, Queue_Server()->jobs) : -1;
}

void Queue_FillServerList()
{
    if (!g_serverWindow) return;
    // The selection is remembered by job name, not by index, because refilling can move or drop
    // lines.
    const int32_t before = Queue_ServerSelectedJob();
    char kept[51] = "";
    if (before >= 0) std::snprintf(kept, sizeof kept, "%.50s", Queue_Server()->jobs[before].name);
    Queue_FillJobs(g_serverWindow, Queue_Server()->jobs, "", "");
    // The details are shown again only if the job still has a line in the new list.
    if (kept[0] && Queue_SelectJobLine(g_serverWindow, kept)) QueueSrv_ShowDetails();
}

void Queue_ServerCommand(HWND h, int32_t id)
{
    switch (id) {
    case 1000: Queue_SetScanTimer(true); break;
    case 1001: Queue_SetScanTimer(false); break;
    // This leads to WM_DESTROY, which does the cleanup and ends the message loop.
    case 1002: Win_DestroyWindow(h); break;
    case 1100:
        // The three configuration dialogs share one pattern: OK writes the settings to the file,
        // and any other result reads the file again, which discards what the dialog may have
        // changed in memory.
        if (Win_DialogBoxNamed(h, QUEUE_SERVER_DIRECTORY_DIALOG, QueueSrv_DirectoryProc, 0) == IDOK) {
            if (!Queue_WriteServerSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
        } else {
            Queue_ReadServerSettings();
        }
        break;
    case 1101:
        if (Win_DialogBoxId(h, QUEUE_COMMAND_LINES_DIALOG, Queue_CommandLinesDialog, 0) == IDOK) {
            if (!Queue_WriteServerSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
        } else {
            Queue_ReadServerSettings();
        }
        break;
    case 1102:
        if (Win_DialogBoxNamed(h, QUEUE_SERVER_OPTIONS_DIALOG, QueueSrv_OptionsProc, 0) == IDOK) {
            if (!Queue_WriteServerSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
        } else {
            Queue_ReadServerSettings();
        }
        break;
    case 1200:
    case 1201:
    case 1202:
    case 1203:
    case 1204:
        Queue_ViewCommand(id);
        // The list is filled anew after a view command, so that it matches the view just chosen.
        Queue_RefreshServerList();
        break;
    case 1300: QueueSrv_DeleteJob(); break;
    case 1301: {
        const int32_t i = QueueSrv_Selected();
        if (i < 0) break;
        if (Queue_Server()->jobs[i].status != JOB_PENDING) {
            Queue_Message("Priority can only be changed on pending jobs.");
            break;
        }
        // The request lives on this stack frame and is passed by address, which works because the
        // dialog call returns only when the dialog has ended.
        QueuePriorityRequest request = {i, Queue_Server()->jobs[i].priority, QueueSrv_SetPriority};
        if (Win_DialogBoxId(h, 620, QueueWin_PriorityProc, reinterpret_cast<LPARAM>(&request)) == IDOK)
            Queue_RefreshServerList();
        break;
    }
    case 1400: Win_DialogBoxId(h, 600, QueueWin_AboutProc, 1); break;
    default: break;
    }
}

HWND Queue_CreateServerWindow()
{
    WinClassInfo info = {};
    info.proc = QueueSrv_Proc;
    info.name = QUEUE_SERVER_CLASS;
    Win_RegisterClass(&info);
    // The result of the class registration is not looked at; a failure shows as a zero handle here
    // and ends the start.
    g_serverWindow = Win_CreateWindow(0, QUEUE_SERVER_CLASS, QUEUE_SERVER_TITLE, WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0,
                                      static_cast<uintptr_t>(Win_LoadMenuNamed(QUEUE_SERVER_CLASS)), nullptr);
    if (!g_serverWindow) return 0;
    Queue_ResetView();
    // The lists must exist before the refresh hook is set and the settings are read, since a
    // refresh writes into them.
    Queue_CreateLists(g_serverWindow);
    Queue_SetMessageOutput(QueueSrv_ErrorBox);
    Queue_SetAskHook(QueueSrv_Ask);
    Queue_SetRefreshHook(Queue_FillServerList);
    Queue_ReadServerSettings();
    Queue_SetScanTimer(true);
    Win_ShowWindow(g_serverWindow, SW_SHOW);
    Win_UpdateWindow(g_serverWindow);
    return g_serverWindow;
}

// Returns 1 when no window could be made, the code of the quit message after a normal end (0 from
// WM_DESTROY), and 0 when fetching a message failed.
int Queue_ServerMain(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    if (!Queue_CreateServerWindow()) return 1;
    // The server's keys; the client's table of the same purpose is "WELK_MainAccel".
    const HACCEL accel = Win_LoadAcceleratorsNamed("Welk_Server_MainAccel");
    MSG m;
    int32_t got;
    while ((got = Win_GetMessage(&m, 0, 0, 0)) > 0) {
        // A key taken as an accelerator has already been sent on as a command, so translating it
        // again would deliver it twice.
        if (accel && Win_TranslateAccelerator(g_serverWindow, accel, &m)) continue;
        Win_TranslateMessage(&m);
        Win_DispatchMessage(&m);
    }
    // A negative result is an error, not a quit, so the window is still there and is destroyed to
    // stop its timer.
    if (got < 0 && g_serverWindow) Win_DestroyWindow(g_serverWindow);
    Queue_SetMessageOutput(nullptr);
    Queue_SetAskHook(nullptr);
    return got == 0 ? static_cast<int>(m.wParam) : 0;
}
