// The client window and its command table.
#include "queue/ui/queue_client_window.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "queue/queue_client_jobs.h"
#include "queue/queue_client_view.h"
#include "queue/queue_files.h"
#include "queue/queue_notify.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "queue/queue_transfer.h"
#include "queue/ui/queue_client_dialogs.h"
#include "queue/ui/queue_client_forward.h"
#include "queue/ui/queue_job_view.h"

namespace {

// Runs the client's main window, from its creation through the message loop to its end.
// Queue_ClientMain first offers the command line to a running client and builds a window only if
// none takes it. Menu commands go through the window procedure to Queue_ClientCommand, timer ticks
// to Queue_ReadQueueFile; both paths run under g_busy, so neither starts inside the other while a
// dialog lets messages through. The session's selected is an index into the queue's job records,
// so it is looked up again by job name after the queue file is read.
constexpr uintptr_t QUEUE_STATUS_TIMER = 100;
constexpr const char* QUEUE_CLIENT_CLASS = "Welk_Client";
constexpr const char* QUEUE_CLIENT_TITLE = "Welk Client";

// 0 before creation and again after WM_DESTROY; the functions below test it before they touch the
// window.
HWND g_window = 0;
bool g_busy = false;
bool g_timer = false;
char g_currentJob[50] = "";

void QueueWin_ErrorBox(const char* text)
{
    Win_MessageBox(g_window, text, QUEUE_CLIENT_TITLE, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
bool QueueWin_Ask(const char* text)
{
    return Win_MessageBox(g_window, text, QUEUE_CLIENT_TITLE, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The job folder of a job as this client reaches it, listed through the transfer layer.
std::vector<QueueFolderEntry> QueueWin_ListJobFolder(const JobRecord& job)
{
    std::vector<QueueFolderEntry> entries;
    const QueueClientState* c = Queue_Client();
    // pattern is larger than folder to leave room for the separator and the "*".
    char folder[4096], pattern[4200];
    Queue_JobFolder(c->servers[c->actServ].queDir, &job, c->queue.lines, folder, sizeof folder);
    Queue_PathIn(folder, "*", pattern, sizeof pattern);
    QueueFindData data = {};
    const QueueFindHandle h = Queue_FindFirst(pattern, &data);
    if (h == QUEUE_INVALID_HANDLE) return entries;
    // Queue_FindFirst has already delivered an entry, so it is examined before the next one is
    // asked for. Folders, hidden files and names that are not plain are left out.
    do {
        if (!data.folder && !data.hidden && Queue_IsPlainName(data.name)) entries.push_back({data.name, data.size});
    } while (Queue_FindNext(h, &data));
    Queue_FindClose(h);
    return entries;
}

void QueueWin_ShowDetails()
{
    const int32_t i = Queue_ClientSession()->selected;
    if (!g_window || i < 0) return;
    const JobRecord& job = Queue_Client()->queue.jobs[i];
    Queue_JobInfoText(g_window, &job, Queue_Client()->queue.lines, QueueWin_ListJobFolder(job));
}

// The selection of the list into the session.
void QueueWin_TakeSelection()
{
    Queue_ClientSession()->selected = Queue_SelectedJob(g_window, Queue_Client()->queue.jobs);
    // g_currentJob changes only when a job is selected, so the title goes on following the last
    // chosen job after the selection is gone.
    if (Queue_ClientSession()->selected >= 0)
        std::snprintf(g_currentJob, sizeof g_currentJob, "%s",
                      Queue_Client()->queue.jobs[Queue_ClientSession()->selected].name);
}

LRESULT QueueWin_Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // The number is registered at run time and therefore cannot be a case label below.
    if (msg == Queue_CommandLineMessage()) {
        Queue_OnForwardedChar(h, w, l);
        return 0;
    }
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(w) == QUEUE_JOB_LIST) {
            if (HIWORD(w) == LBN_SELCHANGE) {
                QueueWin_TakeSelection();
                Queue_UpdateTitle();
                QueueWin_ShowDetails();
            }
            return 0;
        }
        // The lists report through WM_COMMAND too. Both are dealt with before Queue_ClientCommand,
        // which would otherwise take their notifications for commands and complain when busy.
        if (LOWORD(w) == QUEUE_DETAILS_LIST) return 0;
        Queue_ClientCommand(h, LOWORD(w));
        return 0;
    case WM_SIZE: Queue_LayoutLists(h); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Queue_Splitter(h, msg, l); return 0;
    case WM_INITMENUPOPUP: Queue_InitMenu(static_cast<HMENU>(w), g_timer); return 0;
    case WM_TIMER:
        // A tick during a command or another read is dropped, not saved up; the next one tries
        // again.
        if (w == QUEUE_STATUS_TIMER && !g_busy) {
            g_busy = true;
            Queue_ReadQueueFile(false);
            g_busy = false;
        }
        return 0;
    case WM_DESTROY:
        Queue_StopListening();
        Queue_CloseInternet();
        Win_KillTimer(h, QUEUE_STATUS_TIMER);
        g_timer = false;
        Queue_SetTimerRunning(false);
        // Cleared while the window is being destroyed, so that the Exit command, which returns
        // from Win_DestroyWindow afterwards, sees that no window is left to refresh.
        g_window = 0;
        Win_PostQuitMessage(0);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

}  // namespace

HWND Queue_ClientWindow() { return g_window; }
bool Queue_ClientBusy() { return g_busy; }

// Starting a running timer changes nothing, so a new interval takes a stop and then a start. It
// also refuses while the transfer layer asks to be reconfigured.
void Queue_SetTimer(bool start)
{
    if (start) {
        if (g_timer || Queue_NeedsReconfigure() || !g_window) return;
        // The interval is in seconds, the timer in milliseconds: 30 becomes 30000.
        Win_SetTimer(g_window, QUEUE_STATUS_TIMER, static_cast<uint32_t>(Queue_Client()->queTimer) * 1000u, nullptr);
        g_timer = true;
    } else {
        if (!g_timer) return;
        Win_KillTimer(g_window, QUEUE_STATUS_TIMER);
        g_timer = false;
    }
    Queue_SetTimerRunning(g_timer);
}

void Queue_FillJobList()
{
    if (!g_window) return;
    char user[100], host[100];
    Queue_UserIdentity(user, sizeof user, host, sizeof host);
    Queue_FillJobs(g_window, Queue_Client()->queue.jobs, user, host);
}

// Shows the status letter and name of the last chosen job, as in the letter followed by
// ":wing-Welk Client". The first record of that name decides; when none is left, the plain title
// returns.
void Queue_UpdateTitle()
{
    if (!g_window) return;
    const QueueFileContent& q = Queue_Client()->queue;
    for (const JobRecord& j : q.jobs) {
        if (!g_currentJob[0] || !j.name[0] || std::strncmp(j.name, g_currentJob, sizeof j.name) != 0) continue;
        char title[128];
        std::snprintf(title, sizeof title, "%c:%.50s-%s", Queue_StatusLetter(j.status)[0], j.name, QUEUE_CLIENT_TITLE);
        Win_SetWindowText(g_window, title);
        return;
    }
    Win_SetWindowText(g_window, QUEUE_CLIENT_TITLE);
}

// Reads the queue, retrieves what is due and rebuilds the display while keeping the user's
// selection. The steps after the read run whether or not it succeeded; the result is only passed
// on.
bool Queue_ReadQueueFile(bool forced)
{
    char remembered[50] = "";
    const int32_t before = Queue_ClientSession()->selected;
    // The name is copied before the read, because the records may be replaced or move: a job at
    // index 4 may come back at index 2, and the old index would then mean another job.
    if (before >= 0) std::snprintf(remembered, sizeof remembered, "%s", Queue_Client()->queue.jobs[before].name);
    const bool read = Queue_ClientReadQueue(forced);
    Queue_AutoRetrieve();
    Queue_FillJobList();
    Queue_UpdateTitle();
    // Stays -1 when the job is no longer listed or there is no window, so no old index is left in
    // use.
    Queue_ClientSession()->selected = -1;
    if (g_window && remembered[0] && Queue_SelectJobLine(g_window, remembered)) {
        Queue_ClientSession()->selected = Queue_SelectedJob(g_window, Queue_Client()->queue.jobs);
        QueueWin_ShowDetails();
    }
    return read;
}

// Carries out one menu command at a time. g_busy is held through the whole command, including the
// time a dialog is open, and is released at the single exit at the end; a case must therefore
// leave by break, not by return.
void Queue_ClientCommand(HWND h, int32_t id)
{
    if (g_busy) {
        Queue_Message("Unable to execute a command while another command is still running.");
        return;
    }
    g_busy = true;
    // Takes the selection from the list first, since the job commands below work on the session's
    // selected job.
    QueueWin_TakeSelection();
    switch (id) {
    case 1003: Win_DialogBoxId(h, 630, QueueWin_SubmitProc, 0); break;
    case 1004: {
        const int32_t index = Queue_RetrieveAllowed();
        if (index >= 0) Win_DialogBoxId(h, 631, QueueWin_RetrieveProc, index);
        break;
    }
    case 1000: Queue_SetTimer(true); break;
    case 1001: Queue_SetTimer(false); break;
    case 1002: Win_DestroyWindow(h); break;
    case 1200:
    case 1201:
    case 1202:
    case 1203:
    case 1204:
    case 1205: Queue_ViewCommand(id); break;
    case 1206: Queue_ReadQueueFile(true); break;
    case 1300: Queue_DeleteJob(-1); break;
    case 1301: {
        const int32_t index = Queue_PriorityAllowed();
        if (index < 0) break;
        // The request lives on this stack frame. That is enough because the dialog is modal and
        // returns before the block ends.
        QueuePriorityRequest request = {index, Queue_Client()->queue.jobs[index].priority, Queue_ChangePriority};
        Win_DialogBoxId(h, 620, QueueWin_PriorityProc, reinterpret_cast<LPARAM>(&request));
        break;
    }
    case 1302: Queue_EditInput(); break;
    case 1303: Queue_ResubmitJob(); break;
    case 1100:
        if (Win_DialogBoxId(h, 610, QueueWin_ServersProc, 0) == IDOK) {
            if (!Queue_WriteClientSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
            // The kept connection may belong to the settings before the edit, so it is dropped.
            // The reconfigure flag must be cleared before the timer is started, since
            // Queue_SetTimer refuses while it is set.
            Queue_CloseInternet();
            Queue_ClearReconfigure();
            Queue_SetTimer(true);
            Queue_ReadQueueFile(true);
        } else {
            Queue_ReadClientSettings();  // every change of the dialog thrown away
        }
        break;
    case 1102:
        if (Win_DialogBoxId(h, 612, QueueWin_OptionsProc, 0) == IDOK) {
            Queue_SetTimer(false);  // the new period, and Pause undone
            Queue_SetTimer(true);
        } else {
            Queue_ReadClientSettings();
        }
        break;
    case 1400: Win_DialogBoxId(h, 600, QueueWin_AboutProc, 0); break;
    default: break;
    }
    // Commands may have changed jobs or their status, so list and title are rebuilt, except after
    // Exit, when the window is gone.
    if (g_window) {
        Queue_FillJobList();
        Queue_UpdateTitle();
    }
    g_busy = false;
}

HWND Queue_CreateClientWindow(int argc, char** argv)
{
    QueueClientSession* s = Queue_ClientSession();
    Queue_ResetClientSession();
    // Three arguments after the program name, the handle, the code and the file, mean a start by
    // the main program.
    if (argc == 4) {
        s->startedForMain = true;
        s->handedMain = std::atoi(argv[1]);
        s->handedCode = std::atoi(argv[2]);
        std::snprintf(s->handedFile, sizeof s->handedFile, "%s", argv[3]);
    }
    WinClassInfo info = {};
    info.proc = QueueWin_Proc;
    info.name = QUEUE_CLIENT_CLASS;
    Win_RegisterClass(&info);
    g_window = Win_CreateWindow(0, QUEUE_CLIENT_CLASS, QUEUE_CLIENT_TITLE, WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0,
                                static_cast<uintptr_t>(Win_LoadMenuNamed(QUEUE_CLIENT_CLASS)), nullptr);
    if (!g_window) return 0;
    Queue_ResetView();
    Queue_CreateLists(g_window);
    // The result is not used: without the socket the client still runs, but later clients cannot
    // hand over to it.
    Queue_ListenForForwarding(g_window);
    Queue_SetMessageOutput(QueueWin_ErrorBox);
    Queue_SetAskHook(QueueWin_Ask);
    Win_ShowWindow(g_window, SW_SHOW);
    Win_UpdateWindow(g_window);
    g_currentJob[0] = '\0';
    // Must come before the timer is started, which takes its interval from the client's settings.
    Queue_ReadClientSettings();
    Queue_FillJobList();
    Queue_SetTimer(true);
    // Posted, so that Submit opens once the message loop runs and the window is complete.
    if (s->handedFile[0]) Win_PostMessage(g_window, WM_COMMAND, 1003, 0);
    return g_window;
}

int Queue_ClientMain(int argc, char** argv)
{
    // A client of this user runs already: it takes the command line, and this one ends.
    int32_t taker = 0;
    if (Queue_ForwardToRunningClient(Queue_CommandLineText(argc, argv), &taker)) {
        // Started by the main program: it hears the job's completion from the client that took it.
        if (argc == 4 && std::atoi(argv[1]) > 0) Queue_SendClientProcess(std::atoi(argv[1]), taker);
        return 0;
    }
    if (!Queue_CreateClientWindow(argc, argv)) return 1;
    const HACCEL accel = Win_LoadAcceleratorsNamed("WELK_MainAccel");
    MSG m;
    int32_t got;
    // 0 means the quit message and a negative value a failure; both end the loop.
    while ((got = Win_GetMessage(&m, 0, 0, 0)) > 0) {
        // A translated key has already been delivered as a command and must not be dispatched a
        // second time.
        if (accel && Win_TranslateAccelerator(g_window, accel, &m)) continue;
        Win_TranslateMessage(&m);
        Win_DispatchMessage(&m);
    }
    if (got < 0 && g_window) Win_DestroyWindow(g_window);  // no input left: end as Exit does
    Queue_SetMessageOutput(nullptr);
    Queue_SetAskHook(nullptr);
    return got == 0 ? static_cast<int>(m.wParam) : 0;
}
