// The job commands' dialogs of the client window and the shared field helpers.
#include "queue/ui/queue_client_dialogs.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "queue/queue_client_jobs.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "queue/queue_transfer.h"
#include "queue/ui/queue_client_window.h"

// A dialog field's text, never more than the field it goes into.
std::string QueueWin_Field(HWND dlg, int32_t id, int32_t width)
{
    char text[1024] = "";
    // The size counts the closing NUL: a width of 50 yields at most 49 characters. Widths above
    // 1024 are held to the local buffer.
    Win_GetDlgItemText(dlg, id, text, width < static_cast<int32_t>(sizeof text) ? width : sizeof text);
    return text;
}

// One limit, the smaller of width and the local buffer, serves both for reading the field and for
// the browser, so the result fits the target the caller has in mind. chosen may be null when the
// field's text is enough.
bool QueueWin_BrowseFolder(HWND dlg, int32_t id, int32_t width, std::string* chosen)
{
    char folder[1024] = "";
    const int32_t size = width < static_cast<int32_t>(sizeof folder) ? width : sizeof folder;
    Win_GetDlgItemText(dlg, id, folder, size);
    if (!Win_BrowseForFolder(dlg, "Select Working Directory", folder, size)) return false;
    Win_SetDlgItemText(dlg, id, folder);
    if (chosen) *chosen = folder;
    return true;
}

// The caption with " - " and the active server's name, replacing what followed a "-" before.
void QueueWin_ServerCaption(HWND dlg)
{
    char caption[256] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    std::string text = caption;
    const size_t dash = text.find('-');
    if (dash != std::string::npos) {
        // Cutting at the dash and dropping the blanks before it lets the caption be set again and
        // again: "Submit - Lab" becomes "Submit", then "Submit - Main", with no names piling up.
        text.erase(dash);
        while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    text += " - ";
    text += Queue_Client()->servers[Queue_Client()->actServ].name;
    Win_SetWindowText(dlg, text.c_str());
}

namespace {

// Rows are added in the order of the queue file's lines, from index 0 to the first empty title.
// The Submit dialog relies on this, as it selects a row by a line's index, so the box must not
// sort its rows.
void QueueWin_FillCommandLines(HWND dlg)
{
    Win_SendDlgItemMessage(dlg, 3800, CB_RESETCONTENT, 0, 0);
    const QueueFileContent& q = Queue_Client()->queue;
    for (int32_t i = 0; i < QUEUE_MAX_LINES && q.lines[i].title[0]; ++i) {
        char title[51];
        // The precision bounds the reading as well as the copy, so at most 50 characters of the
        // title are touched; the 51st place is for the NUL.
        std::snprintf(title, sizeof title, "%.*s", 50, q.lines[i].title);
        Win_SendDlgItemMessage(dlg, 3800, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    }
    Win_SendDlgItemMessage(dlg, 3800, CB_SETCURSEL, 0, 0);
}

// The result is the selected row plus one, so that 0 can stand for Cancel or no selection: row 0
// ends the dialog with 1. The active server is left alone here; the caller subtracts the one and
// switches.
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

}  // namespace

// Collects a job's data and passes it to Queue_SubmitJob. The form starts from the client's
// options and, when the main program handed over a file, from that file and its program code.
// Changing the server inside the dialog changes the active server of the whole client, and Cancel
// does not undo it.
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
        // Row 1 is Normal. The rows must keep the order of the priorities table used on OK.
        Win_SendDlgItemMessage(dlg, 3801, CB_SETCURSEL, 1, 0);
        if (s->startedForMain) {
            // The job name is the file's name without folder and extension: "/jobs/v1.2/wing.dat"
            // gives "wing". The folder goes first; otherwise, for a file without an extension, the
            // dot in "v1.2" would be taken as the start of one.
            std::string name = s->handedFile;
            const size_t slash = name.find_last_of("/\\");
            if (slash != std::string::npos) name.erase(0, slash + 1);
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) name.erase(dot);
            // Cut here because an edit field's text limit holds for typing, not for text set by
            // the program.
            Win_SetDlgItemText(dlg, 3300, name.substr(0, 49).c_str());
            Win_SetDlgItemText(dlg, 3301, s->handedFile);
            for (int32_t i = 0; i < QUEUE_MAX_LINES && c->queue.lines[i].title[0]; ++i) {
                // The handed code counts one lower than prog: code 2 selects the first line whose
                // prog is 3. Without a match the box stays on row 0, set when it was filled.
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
            // The order matters: the new server is made active, the connection kept for the former
            // one is closed, and the queue file is read anew. Only then do the command lines
            // belong to the new server and can be listed.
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
        // Choosing a file replaces the job name as well; cancelling leaves both fields untouched.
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
        // No selection counts as row 0, so commandRow is never negative.
        f.commandRow = row < 0 ? 0 : static_cast<int32_t>(row);
        // Indexed by the combo box row: row 0 is High, row 3 Overnight. A row outside the table
        // falls back to Normal.
        const int32_t priorities[] = {PRIO_HIGH, PRIO_NORMAL, PRIO_LOW, PRIO_OVERNIGHT};
        const LRESULT p = Win_SendDlgItemMessage(dlg, 3801, CB_GETCURSEL, 0, 0);
        f.priority = p >= 0 && p < 4 ? priorities[p] : PRIO_NORMAL;
        f.retrieve = Win_IsChecked(dlg, 3700);
        f.deleteAfter = Win_IsChecked(dlg, 3701);
        f.notify = Win_IsChecked(dlg, 3702);
        // When the job is not submitted the dialog stays open with the entries, and the user can
        // correct them and try again.
        if (Queue_SubmitJob(&f)) Win_EndDialog(dlg, IDOK);
        return 1;
    }
    case IDCANCEL:
        // Ends the hand-over, so that Submit chosen later from the menu does not start with the
        // main program's file.
        s->startedForMain = false;
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

// Asks for the folder and patterns, then copies the job's files. l is the job's index in the
// queue; it is kept in the dialog's user data because OK arrives in a later call.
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
        // Works on a copy of the record: the delete choice made here applies to this retrieval and
        // leaves the client's queue data unchanged.
        JobRecord job = Queue_Client()->queue.jobs[Win_GetWindowLong(dlg, DWL_USER)];
        std::snprintf(job.deleteAfter, sizeof job.deleteAfter, "%s", Win_IsChecked(dlg, 3700) ? "Y" : "N");
        // Both fields are read before the dialog is ended, and the copying starts from these
        // strings.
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

// l points to the caller's request, which must live until the dialog closes. ids and values run in
// parallel, so button 3503 stands for PRIO_LOW. A current priority that is not in the table leaves
// all four buttons unchecked.
intptr_t QueueWin_PriorityProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t ids[] = {3501, 3502, 3503, 3504};
    const int32_t values[] = {PRIO_HIGH, PRIO_NORMAL, PRIO_LOW, PRIO_OVERNIGHT};
    if (msg == WM_INITDIALOG) {
        Win_SetWindowLong(dlg, DWL_USER, l);
        const QueuePriorityRequest* r = reinterpret_cast<const QueuePriorityRequest*>(l);
        for (int32_t k = 0; k < 4; ++k)
            if (r->current == values[k]) Win_CheckDlgButton(dlg, ids[k], BST_CHECKED);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == IDOK) {
        const QueuePriorityRequest* r = reinterpret_cast<const QueuePriorityRequest*>(Win_GetWindowLong(dlg, DWL_USER));
        // apply is called for a checked button only. When it returns false the dialog stays open,
        // and with nothing checked OK has no effect.
        for (int32_t k = 0; k < 4; ++k)
            if (Win_IsChecked(dlg, ids[k]) && r->apply(r->index, values[k])) Win_EndDialog(dlg, IDOK);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

// Uses the dialog's own texts unless l is 1. OK and Cancel both end it with IDOK, as there is
// nothing to decide.
intptr_t QueueWin_AboutProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        if (l == 1) {  // the window server's
            Win_SetWindowText(dlg, "About Welk Server");
            Win_SetDlgItemText(dlg, 3000, "Welk Server");
        }
        return 1;
    }
    if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    return 0;
}
