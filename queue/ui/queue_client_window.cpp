// The client window, its command table and the job commands' dialogs.
#include "queue/ui/queue_client_window.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "queue/queue_client_jobs.h"
#include "queue/queue_client_view.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "queue/queue_transfer.h"
#include "queue/ui/queue_client_forward.h"

namespace {

constexpr int32_t QUEUE_JOB_LIST = 100;
constexpr uintptr_t QUEUE_STATUS_TIMER = 100;
constexpr const char* QUEUE_CLIENT_CLASS = "Welk_Client";
constexpr const char* QUEUE_CLIENT_TITLE = "Welk Client";

HWND g_window = 0;
bool g_busy = false;
bool g_timer = false;
int32_t g_filter = 1200;  // View: All
bool g_onlyMine = false;
char g_currentJob[50] = "";

void QueueWin_ErrorBox(const char* text) { Win_MessageBox(g_window, text, QUEUE_CLIENT_TITLE, MB_OK | MB_ICONSTOP); }
bool QueueWin_Ask(const char* text)
{
    return Win_MessageBox(g_window, text, QUEUE_CLIENT_TITLE, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A dialog field's text, never more than the field it goes into.
std::string QueueWin_Field(HWND dlg, int32_t id, int32_t width)
{
    char text[1024] = "";
    Win_GetDlgItemText(dlg, id, text, width < static_cast<int32_t>(sizeof text) ? width : sizeof text);
    return text;
}

// The caption with " - " and the active server's name, replacing what followed a "-" before.
void QueueWin_ServerCaption(HWND dlg)
{
    char caption[256] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    std::string text = caption;
    const size_t dash = text.find('-');
    if (dash != std::string::npos) {
        text.erase(dash);
        while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    text += " - ";
    text += Queue_Client()->servers[Queue_Client()->actServ].name;
    Win_SetWindowText(dlg, text.c_str());
}

bool QueueWin_Shown(const JobRecord& j)
{
    if (!j.name[0]) return false;
    const uint8_t wanted[] = {0, JOB_ACTIVE, JOB_PENDING, JOB_COMPLETED, JOB_RETRIEVED};
    if (g_filter > 1200 && g_filter <= 1204) {
        const uint8_t want = wanted[g_filter - 1200];
        // Retrieved stands for every status that is none of the other three.
        if (want == JOB_RETRIEVED ? (j.status == JOB_ACTIVE || j.status == JOB_PENDING || j.status == JOB_COMPLETED)
                                  : j.status != want)
            return false;
    }
    if (g_onlyMine) {
        char user[100], host[100];
        Queue_UserIdentity(user, sizeof user, host, sizeof host);
        if (strncasecmp(j.user, user, sizeof j.user) != 0 || strncasecmp(j.client, host, sizeof j.client) != 0)
            return false;
    }
    return true;
}

// The selection of the list into the session.
void QueueWin_TakeSelection()
{
    const HWND list = Win_GetDlgItem(g_window, QUEUE_JOB_LIST);
    const LRESULT line = Win_SendMessage(list, LB_GETCURSEL, 0, 0);
    Queue_ClientSession()->selected =
        line < 0 ? -1 : static_cast<int32_t>(Win_SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
    if (Queue_ClientSession()->selected >= 0)
        std::snprintf(g_currentJob, sizeof g_currentJob, "%s",
                      Queue_Client()->queue.jobs[Queue_ClientSession()->selected].name);
}

void QueueWin_FillCommandLines(HWND dlg)
{
    Win_SendDlgItemMessage(dlg, 3800, CB_RESETCONTENT, 0, 0);
    const QueueFileContent& q = Queue_Client()->queue;
    for (int32_t i = 0; i < QUEUE_MAX_LINES && q.lines[i].title[0]; ++i) {
        char title[51];
        std::snprintf(title, sizeof title, "%.*s", 50, q.lines[i].title);
        Win_SendDlgItemMessage(dlg, 3800, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    }
    Win_SendDlgItemMessage(dlg, 3800, CB_SETCURSEL, 0, 0);
}

intptr_t QueueWin_ServerSelectProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        const QueueClientState* c = Queue_Client();
        for (int32_t i = 0; i < QUEUE_MAX_SERVERS && c->servers[i].name[0]; ++i)
            Win_SendDlgItemMessage(dlg, 3400, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->servers[i].name));
        Win_SendDlgItemMessage(dlg, 3400, LB_SETCURSEL, static_cast<WPARAM>(c->actServ), 0);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        const LRESULT sel = Win_SendDlgItemMessage(dlg, 3400, LB_GETCURSEL, 0, 0);
        Win_EndDialog(dlg, sel >= 0 ? sel + 1 : 0);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, 0);
        return 1;
    }
    return 0;
}

intptr_t QueueWin_SubmitProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueClientState* c = Queue_Client();
    QueueClientSession* s = Queue_ClientSession();
    if (msg == WM_INITDIALOG) {
        QueueWin_ServerCaption(dlg);
        Win_SendDlgItemMessage(dlg, 3300, EM_LIMITTEXT, 49, 0);
        Win_SendDlgItemMessage(dlg, 3301, EM_LIMITTEXT, 259, 0);
        Win_SendDlgItemMessage(dlg, 3302, EM_LIMITTEXT, 99, 0);
        Win_CheckDlgButton(dlg, 3700, c->autoRet ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, 3701, c->autoDel ? BST_CHECKED : BST_UNCHECKED);
        Win_SetDlgItemText(dlg, 3302, c->cmdOpt);
        QueueWin_FillCommandLines(dlg);
        for (const char* p : {"High", "Normal", "Low", "Overnight"})
            Win_SendDlgItemMessage(dlg, 3801, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
        Win_SendDlgItemMessage(dlg, 3801, CB_SETCURSEL, 1, 0);
        if (s->startedForMain) {
            std::string name = s->handedFile;
            const size_t slash = name.find_last_of("/\\");
            if (slash != std::string::npos) name.erase(0, slash + 1);
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) name.erase(dot);
            Win_SetDlgItemText(dlg, 3300, name.substr(0, 49).c_str());
            Win_SetDlgItemText(dlg, 3301, s->handedFile);
            for (int32_t i = 0; i < QUEUE_MAX_LINES && c->queue.lines[i].title[0]; ++i) {
                if (c->queue.lines[i].prog != s->handedCode + 1) continue;
                Win_SendDlgItemMessage(dlg, 3800, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                break;
            }
            Win_CheckDlgButton(dlg, 3702, BST_CHECKED);
        } else {
            Win_ShowWindow(Win_GetDlgItem(dlg, 3702), SW_HIDE);
            Win_EnableWindow(Win_GetDlgItem(dlg, 3702), false);
        }
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    switch (LOWORD(w)) {
    case 3201: {
        const intptr_t chosen = Win_DialogBoxId(dlg, 614, QueueWin_ServerSelectProc, 0);
        if (chosen > 0) {
            c->actServ = static_cast<int32_t>(chosen - 1);
            Queue_CloseInternet();
            Queue_ReadQueueFile(true);
            QueueWin_ServerCaption(dlg);
            QueueWin_FillCommandLines(dlg);
        }
        return 1;
    }
    case 3200: {
        char file[260] = "";
        WinOpenFile ofn = {};
        ofn.owner = dlg;
        ofn.filter =
            "All Files (*.*)|*.*|NASTRAN Files|*.nas;*.dat;*.nid;*.d|ANSYS Files|*.ans;*.cdb|ABAQUS Files|*.inp";
        ofn.filterIndex = 1;
        ofn.file = file;
        ofn.fileSize = sizeof file;
        ofn.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        if (Win_GetOpenFileName(&ofn)) {
            Win_SetDlgItemText(dlg, 3301, file);
            std::string name = file;
            const size_t slash = name.find_last_of('/');
            if (slash != std::string::npos) name.erase(0, slash + 1);
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) name.erase(dot);
            Win_SetDlgItemText(dlg, 3300, name.substr(0, 49).c_str());
        }
        return 1;
    }
    case IDOK: {
        QueueSubmitForm f = {};
        std::snprintf(f.jobname, sizeof f.jobname, "%s", QueueWin_Field(dlg, 3300, sizeof f.jobname).c_str());
        std::snprintf(f.filename, sizeof f.filename, "%s", QueueWin_Field(dlg, 3301, sizeof f.filename).c_str());
        std::snprintf(f.options, sizeof f.options, "%s", QueueWin_Field(dlg, 3302, sizeof f.options).c_str());
        const LRESULT row = Win_SendDlgItemMessage(dlg, 3800, CB_GETCURSEL, 0, 0);
        f.commandRow = row < 0 ? 0 : static_cast<int32_t>(row);
        const int32_t priorities[] = {PRIO_HIGH, PRIO_NORMAL, PRIO_LOW, PRIO_OVERNIGHT};
        const LRESULT p = Win_SendDlgItemMessage(dlg, 3801, CB_GETCURSEL, 0, 0);
        f.priority = p >= 0 && p < 4 ? priorities[p] : PRIO_NORMAL;
        f.retrieve = Win_IsChecked(dlg, 3700);
        f.deleteAfter = Win_IsChecked(dlg, 3701);
        f.notify = Win_IsChecked(dlg, 3702);
        if (Queue_SubmitJob(&f)) Win_EndDialog(dlg, IDOK);
        return 1;
    }
    case IDCANCEL:
        s->startedForMain = false;
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

intptr_t QueueWin_RetrieveProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Win_SetWindowLong(dlg, DWL_USER, l);
        const JobRecord& j = Queue_Client()->queue.jobs[l];
        QueueWin_ServerCaption(dlg);
        Win_SendDlgItemMessage(dlg, 3301, EM_LIMITTEXT, 259, 0);
        Win_SendDlgItemMessage(dlg, 3302, EM_LIMITTEXT, 259, 0);
        char name[51];
        std::snprintf(name, sizeof name, "%.*s", 50, j.name);
        Win_SetDlgItemText(dlg, 3300, name);
        char folder[4096];
        Queue_RetrieveFolder(&j, folder, sizeof folder);
        Win_SetDlgItemText(dlg, 3301, folder);
        Win_SetDlgItemText(dlg, 3302, Queue_Client()->fileRet);
        Win_CheckDlgButton(dlg, 3700, j.deleteAfter[0] == 'Y' ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        JobRecord job = Queue_Client()->queue.jobs[Win_GetWindowLong(dlg, DWL_USER)];
        std::snprintf(job.deleteAfter, sizeof job.deleteAfter, "%s", Win_IsChecked(dlg, 3700) ? "Y" : "N");
        const std::string folder = QueueWin_Field(dlg, 3301, 260), patterns = QueueWin_Field(dlg, 3302, 260);
        Win_EndDialog(dlg, IDOK);
        Queue_CopyJobFiles(&job, folder.c_str(), patterns.c_str(), -1);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

intptr_t QueueWin_PriorityProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t ids[] = {3501, 3502, 3503, 3504};
    const int32_t values[] = {PRIO_HIGH, PRIO_NORMAL, PRIO_LOW, PRIO_OVERNIGHT};
    if (msg == WM_INITDIALOG) {
        Win_SetWindowLong(dlg, DWL_USER, l);
        for (int32_t k = 0; k < 4; ++k)
            if (Queue_Client()->queue.jobs[l].priority == values[k]) Win_CheckDlgButton(dlg, ids[k], BST_CHECKED);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        const int32_t index = static_cast<int32_t>(Win_GetWindowLong(dlg, DWL_USER));
        for (int32_t k = 0; k < 4; ++k)
            if (Win_IsChecked(dlg, ids[k]) && Queue_ChangePriority(index, values[k])) Win_EndDialog(dlg, IDOK);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

intptr_t QueueWin_NewServerProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueClientState* c = Queue_Client();
    if (msg == WM_INITDIALOG) {
        Win_SendDlgItemMessage(dlg, 3300, EM_LIMITTEXT, sizeof c->servers[0].name - 1, 0);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        std::string name = QueueWin_Field(dlg, 3300, sizeof c->servers[0].name);
        const size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
        name = a == std::string::npos ? "" : name.substr(a, b - a + 1);
        int32_t free = -1;
        bool taken = false;
        for (int32_t i = QUEUE_MAX_SERVERS - 1; i >= 0; --i) {
            if (!c->servers[i].name[0]) free = i;
            taken = taken || (c->servers[i].name[0] && strcasecmp(c->servers[i].name, name.c_str()) == 0);
        }
        if (name.empty()) {
            Queue_Message("Server name must not be blank. Choose another name.");
        } else if (taken) {
            Queue_Message("Server name is already defined. Choose another name.");
        } else if (free < 0) {
            Queue_Message("Unable to define more servers. You have already defined maximum number of servers.");
        } else {
            c->servers[free] = QueueServerEntry{};
            std::snprintf(c->servers[free].name, sizeof c->servers[free].name, "%s", name.c_str());
            c->actServ = free;
            Win_EndDialog(dlg, IDOK);
        }
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

// The FTP fields and their labels follow the method buttons.
void QueueWin_ServersEnable(HWND dlg, bool any)
{
    const bool ftp = any && Win_IsChecked(dlg, 3502);
    for (int32_t id : {3301, 3302, 3303, 3304, 3102, 3103, 3104, 3105}) Win_EnableWindow(Win_GetDlgItem(dlg, id), ftp);
    for (int32_t id : {3202, 3100, 3501, 3502, 3300, 3101, 3200, static_cast<int32_t>(IDOK)})
        Win_EnableWindow(Win_GetDlgItem(dlg, id), any);
}

void QueueWin_ServersShow(HWND dlg)
{
    const QueueClientState* c = Queue_Client();
    const LRESULT sel = Win_SendDlgItemMessage(dlg, 3400, LB_GETCURSEL, 0, 0);
    const QueueServerEntry empty = {};
    const QueueServerEntry& e = sel >= 0 ? c->servers[c->actServ] : empty;
    Win_SetDlgItemText(dlg, 3300, e.queDir);
    Win_SetDlgItemText(dlg, 3301, e.ftpAddr);
    Win_SetDlgItemText(dlg, 3302, e.ftpUser);
    Win_SetDlgItemText(dlg, 3303, e.ftpPass);
    Win_SetDlgItemText(dlg, 3304, e.ftpProxy);
    Win_CheckRadioButton(dlg, 3501, 3502, e.method == XFER_FTP ? 3502 : 3501);
    QueueWin_ServersEnable(dlg, sel >= 0);
}

void QueueWin_ServersFill(HWND dlg)
{
    const QueueClientState* c = Queue_Client();
    Win_SendDlgItemMessage(dlg, 3400, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < QUEUE_MAX_SERVERS && c->servers[i].name[0]; ++i)
        Win_SendDlgItemMessage(dlg, 3400, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->servers[i].name));
    if (c->servers[c->actServ].name[0])
        Win_SendDlgItemMessage(dlg, 3400, LB_SETCURSEL, static_cast<WPARAM>(c->actServ), 0);
    QueueWin_ServersShow(dlg);
}

// The form into the active entry; the FTP values only with Internet / FTP checked.
void QueueWin_ServersStore(HWND dlg)
{
    QueueServerEntry& e = Queue_Client()->servers[Queue_Client()->actServ];
    if (!e.name[0]) return;
    e.method = Win_IsChecked(dlg, 3502) ? XFER_FTP : XFER_SHARED;
    std::snprintf(e.queDir, sizeof e.queDir, "%s", QueueWin_Field(dlg, 3300, sizeof e.queDir).c_str());
    if (e.method != XFER_FTP) return;
    std::snprintf(e.ftpAddr, sizeof e.ftpAddr, "%s", QueueWin_Field(dlg, 3301, sizeof e.ftpAddr).c_str());
    std::snprintf(e.ftpUser, sizeof e.ftpUser, "%s", QueueWin_Field(dlg, 3302, sizeof e.ftpUser).c_str());
    std::snprintf(e.ftpPass, sizeof e.ftpPass, "%s", QueueWin_Field(dlg, 3303, sizeof e.ftpPass).c_str());
    std::snprintf(e.ftpProxy, sizeof e.ftpProxy, "%s", QueueWin_Field(dlg, 3304, sizeof e.ftpProxy).c_str());
}

intptr_t QueueWin_ServersProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueClientState* c = Queue_Client();
    if (msg == WM_INITDIALOG) {
        for (int32_t id : {3300, 3301, 3302, 3303, 3304}) Win_SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 259, 0);
        QueueWin_ServersFill(dlg);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    switch (LOWORD(w)) {
    case 3400:
        if (HIWORD(w) == LBN_SELCHANGE) {
            const LRESULT sel = Win_SendDlgItemMessage(dlg, 3400, LB_GETCURSEL, 0, 0);
            if (sel >= 0) c->actServ = static_cast<int32_t>(sel);
            QueueWin_ServersShow(dlg);
        }
        return 1;
    case 3501:
    case 3502: QueueWin_ServersEnable(dlg, true); return 1;
    case 3201:
        if (Win_DialogBoxId(dlg, 613, QueueWin_NewServerProc, 0) == IDOK) QueueWin_ServersFill(dlg);
        return 1;
    case 3202: {
        if (!c->servers[c->actServ].name[0]) return 1;
        if (!Queue_AskBox("Ok to Delete Server %s?", c->servers[c->actServ].name)) return 1;
        for (int32_t i = c->actServ; i + 1 < QUEUE_MAX_SERVERS; ++i) c->servers[i] = c->servers[i + 1];
        c->servers[QUEUE_MAX_SERVERS - 1] = QueueServerEntry{};
        if (!c->servers[c->actServ].name[0] && c->actServ > 0) --c->actServ;
        QueueWin_ServersFill(dlg);
        return 1;
    }
    case 3203: QueueWin_ServersStore(dlg); return 1;
    case IDOK:
        QueueWin_ServersStore(dlg);
        Win_EndDialog(dlg, IDOK);
        return 1;
    case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
    }
    return 0;
}

intptr_t QueueWin_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueClientState* c = Queue_Client();
    if (msg == WM_INITDIALOG) {
        Win_SendDlgItemMessage(dlg, 3300, EM_LIMITTEXT, 4, 0);
        Win_SendDlgItemMessage(dlg, 3301, EM_LIMITTEXT, sizeof c->cmdOpt - 1, 0);
        Win_SendDlgItemMessage(dlg, 3302, EM_LIMITTEXT, sizeof c->fileRet - 1, 0);
        Win_SendDlgItemMessage(dlg, 3303, EM_LIMITTEXT, sizeof c->editor - 1, 0);
        Win_SetDlgItemInt(dlg, 3300, c->queTimer, false);
        Win_CheckDlgButton(dlg, 3700, c->autoRet ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, 3701, c->autoDel ? BST_CHECKED : BST_UNCHECKED);
        Win_SetDlgItemText(dlg, 3301, c->cmdOpt);
        Win_SetDlgItemText(dlg, 3302, c->fileRet);
        Win_SetDlgItemText(dlg, 3303, c->editor);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        bool ok = false;
        const int32_t interval = Win_GetDlgItemInt(dlg, 3300, &ok, false);
        if (!ok || interval < 1 || interval > 3600) {
            Queue_Message("Job Status Interval must be 1 to 3600 seconds.");
            return 1;
        }
        c->queTimer = interval;
        c->autoRet = Win_IsChecked(dlg, 3700);
        c->autoDel = Win_IsChecked(dlg, 3701);
        std::snprintf(c->cmdOpt, sizeof c->cmdOpt, "%s", QueueWin_Field(dlg, 3301, sizeof c->cmdOpt).c_str());
        std::string patterns = QueueWin_Field(dlg, 3302, sizeof c->fileRet);
        if (patterns.find_first_not_of(' ') == std::string::npos) patterns = "*";
        std::snprintf(c->fileRet, sizeof c->fileRet, "%s", patterns.c_str());
        std::snprintf(c->editor, sizeof c->editor, "%s", QueueWin_Field(dlg, 3303, sizeof c->editor).c_str());
        if (!Queue_WriteClientSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

intptr_t QueueWin_AboutProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) return 1;
    if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    return 0;
}

LRESULT QueueWin_Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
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
            }
            return 0;
        }
        Queue_ClientCommand(h, LOWORD(w));
        return 0;
    case WM_TIMER:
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
        g_window = 0;
        Win_PostQuitMessage(0);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

}  // namespace

HWND Queue_ClientWindow() { return g_window; }
bool Queue_ClientBusy() { return g_busy; }

void Queue_SetTimer(bool start)
{
    if (start) {
        if (g_timer || Queue_NeedsReconfigure() || !g_window) return;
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
    const HWND list = Win_GetDlgItem(g_window, QUEUE_JOB_LIST);
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    const QueueFileContent& q = Queue_Client()->queue;
    for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i) {
        const JobRecord& j = q.jobs[i];
        if (!QueueWin_Shown(j)) continue;
        char line[400];
        std::snprintf(line, sizeof line, "%c .. %.50s (%.100s@%.100s)", Queue_StatusLetter(j.status)[0], j.name, j.user,
                      j.client);
        const LRESULT at = Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (at >= 0) Win_SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
}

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

bool Queue_ReadQueueFile(bool forced)
{
    char remembered[50] = "";
    const int32_t before = Queue_ClientSession()->selected;
    if (before >= 0) std::snprintf(remembered, sizeof remembered, "%s", Queue_Client()->queue.jobs[before].name);
    const bool read = Queue_ClientReadQueue(forced);
    Queue_AutoRetrieve();
    Queue_FillJobList();
    Queue_UpdateTitle();
    Queue_ClientSession()->selected = -1;
    if (g_window && remembered[0]) {
        const HWND list = Win_GetDlgItem(g_window, QUEUE_JOB_LIST);
        const LRESULT count = Win_SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k) {
            const int32_t i = static_cast<int32_t>(Win_SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(k), 0));
            if (std::strncmp(Queue_Client()->queue.jobs[i].name, remembered, 50) != 0) continue;
            Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(k), 0);
            Queue_ClientSession()->selected = i;
        }
    }
    return read;
}

void Queue_ClientCommand(HWND h, int32_t id)
{
    if (g_busy) {
        Queue_Message("Unable to execute a command while another command is still running.");
        return;
    }
    g_busy = true;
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
    case 1204: g_filter = id; break;
    case 1205: g_onlyMine = !g_onlyMine; break;
    case 1206: Queue_ReadQueueFile(true); break;
    case 1300: Queue_DeleteJob(-1); break;
    case 1301: {
        const int32_t index = Queue_PriorityAllowed();
        if (index >= 0) Win_DialogBoxId(h, 620, QueueWin_PriorityProc, index);
        break;
    }
    case 1302: Queue_EditInput(); break;
    case 1303: Queue_ResubmitJob(); break;
    case 1100:
        if (Win_DialogBoxId(h, 610, QueueWin_ServersProc, 0) == IDOK) {
            if (!Queue_WriteClientSettings()) Queue_Message("Unable to write the settings file %s.", Queue_IniPath());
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
    if (g_window) {
        if (HMENU menu = Win_GetMenu(g_window)) {
            for (int32_t v = 1200; v <= 1204; ++v)
                Win_CheckMenuItem(menu, v, v == g_filter ? MF_CHECKED : MF_UNCHECKED);
            Win_CheckMenuItem(menu, 1205, g_onlyMine ? MF_CHECKED : MF_UNCHECKED);
        }
        Queue_FillJobList();
        Queue_UpdateTitle();
    }
    g_busy = false;
}

HWND Queue_CreateClientWindow(int argc, char** argv)
{
    QueueClientSession* s = Queue_ClientSession();
    Queue_ResetClientSession();
    if (argc == 4) {
        s->startedForMain = true;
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
    Win_CreateWindow(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 640, 200, g_window,
                     QUEUE_JOB_LIST, nullptr);
    Queue_ListenForForwarding(g_window);
    Queue_SetMessageOutput(QueueWin_ErrorBox);
    Queue_SetAskHook(QueueWin_Ask);
    Win_ShowWindow(g_window, SW_SHOW);
    Win_UpdateWindow(g_window);
    g_filter = 1200;
    g_onlyMine = false;
    g_currentJob[0] = '\0';
    Queue_ReadClientSettings();
    Queue_FillJobList();
    Queue_SetTimer(true);
    if (s->handedFile[0]) Win_PostMessage(g_window, WM_COMMAND, 1003, 0);
    return g_window;
}

int Queue_ClientMain(int argc, char** argv)
{
    // A client of this user runs already: it takes the command line, and this one ends.
    if (Queue_ForwardToRunningClient(Queue_CommandLineText(argc, argv))) return 0;
    if (!Queue_CreateClientWindow(argc, argv)) return 1;
    const HACCEL accel = Win_LoadAcceleratorsNamed("WELK_MainAccel");
    MSG m;
    int32_t got;
    while ((got = Win_GetMessage(&m, 0, 0, 0)) > 0) {
        if (accel && Win_TranslateAccelerator(g_window, accel, &m)) continue;
        Win_TranslateMessage(&m);
        Win_DispatchMessage(&m);
    }
    if (got < 0 && g_window) Win_DestroyWindow(g_window);  // no input left: end as Exit does
    Queue_SetMessageOutput(nullptr);
    Queue_SetAskHook(nullptr);
    return got == 0 ? static_cast<int>(m.wParam) : 0;
}
