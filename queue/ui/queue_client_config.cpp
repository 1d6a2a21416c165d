// The client's configuration dialogs: Servers with New Server, and Options.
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

namespace {

// Edits the client's server list and options through dialog procedures that work on the shared
// state of Queue_Client(). The Servers procedure lists servers[], shows the entry at actServ and
// stores the form back into that entry; New Server adds an entry and makes it active, after which
// the list is filled again. The entries must stay packed from index 0: the fill loop ends at the
// first empty name, and a list row is used directly as an index. Changes land in memory at once.
// Options writes the settings file itself, while the caller of Servers writes it after OK and
// rereads it after Cancel.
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
        // "  Lab 2 " has a = 2 and b = 6, so the 5 characters "Lab 2" remain. A text of nothing
        // but blanks has no such position and becomes empty, which is refused below.
        name = a == std::string::npos ? "" : name.substr(a, b - a + 1);
        int32_t free = -1;
        bool taken = false;
        // Counting down leaves free at the lowest empty slot, so the new entry follows the last
        // used one without a gap; it stays -1 when the array is full. Names are compared without
        // regard to case: "LAB" clashes with "lab".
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
            // The slot is reset first so that nothing but the name is set. Moving actServ here
            // lets the refilled Servers list open on the new entry.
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
    // With any false, ftp is false whatever the radio buttons show, so both groups below are
    // disabled, OK included.
    const bool ftp = any && Win_IsChecked(dlg, 3502);
    for (int32_t id : {3301, 3302, 3303, 3304, 3102, 3103, 3104, 3105}) Win_EnableWindow(Win_GetDlgItem(dlg, id), ftp);
    for (int32_t id : {3202, 3100, 3501, 3502, 3300, 3101, 3200, static_cast<int32_t>(IDOK)})
        Win_EnableWindow(Win_GetDlgItem(dlg, id), any);
}

void QueueWin_ServersShow(HWND dlg)
{
    const QueueClientState* c = Queue_Client();
    // The list answers a negative row when nothing is selected, and the form is then shown blank.
    // Otherwise the entry comes from actServ, not from sel, so a caller must have set actServ to
    // the selected row before.
    const LRESULT sel = Win_SendDlgItemMessage(dlg, 3400, LB_GETCURSEL, 0, 0);
    const QueueServerEntry empty = {};
    const QueueServerEntry& e = sel >= 0 ? c->servers[c->actServ] : empty;
    Win_SetDlgItemText(dlg, 3300, e.queDir);
    Win_SetDlgItemText(dlg, 3301, e.ftpAddr);
    Win_SetDlgItemText(dlg, 3302, e.ftpUser);
    Win_SetDlgItemText(dlg, 3303, e.ftpPass);
    Win_SetDlgItemText(dlg, 3304, e.ftpProxy);
    // Must come before the enabling below, which reads button 3502 to decide on the FTP fields.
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
    // With no server defined the active slot has no name, and there is nothing to store into.
    if (!e.name[0]) return;
    e.method = Win_IsChecked(dlg, 3502) ? XFER_FTP : XFER_SHARED;
    std::snprintf(e.queDir, sizeof e.queDir, "%s", QueueWin_Field(dlg, 3300, sizeof e.queDir).c_str());
    // A shared-folder entry keeps the FTP values it already had, so they are back in the form when
    // the method is changed to FTP again.
    if (e.method != XFER_FTP) return;
    std::snprintf(e.ftpAddr, sizeof e.ftpAddr, "%s", QueueWin_Field(dlg, 3301, sizeof e.ftpAddr).c_str());
    std::snprintf(e.ftpUser, sizeof e.ftpUser, "%s", QueueWin_Field(dlg, 3302, sizeof e.ftpUser).c_str());
    std::snprintf(e.ftpPass, sizeof e.ftpPass, "%s", QueueWin_Field(dlg, 3303, sizeof e.ftpPass).c_str());
    std::snprintf(e.ftpProxy, sizeof e.ftpProxy, "%s", QueueWin_Field(dlg, 3304, sizeof e.ftpProxy).c_str());
}

}  // namespace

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
            // The new row becomes active before the form is shown. Text typed for the previous
            // entry is not stored by this change; that takes button 3203 or OK.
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
        // Closes the gap so that the list stays packed. With A, B, C and B deleted, C moves to
        // index 1 and actServ stays 1, now meaning C. With C deleted, index 2 is empty and actServ
        // steps back to 1.
        for (int32_t i = c->actServ; i + 1 < QUEUE_MAX_SERVERS; ++i) c->servers[i] = c->servers[i + 1];
        // The loop copies the last slot but does not empty it; in a full array the last server
        // would otherwise appear twice.
        c->servers[QUEUE_MAX_SERVERS - 1] = QueueServerEntry{};
        if (!c->servers[c->actServ].name[0] && c->actServ > 0) --c->actServ;
        QueueWin_ServersFill(dlg);
        return 1;
    }
    case 3200: QueueWin_BrowseFolder(dlg, 3300, sizeof c->servers[0].queDir, nullptr); return 1;
    case 3203: QueueWin_ServersStore(dlg); return 1;
    case IDOK:
        // Stores the entry on show; the settings file is written by the caller once it sees IDOK.
        QueueWin_ServersStore(dlg);
        Win_EndDialog(dlg, IDOK);
        return 1;
    case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
    }
    return 0;
}

// Loads the fields from the client state when opened and writes them back on OK. The interval is
// checked before the first assignment, so a refused OK leaves the state as it was and the dialog
// open. The caller restarts the timer after IDOK to put a new interval into effect.
intptr_t QueueWin_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueClientState* c = Queue_Client();
    if (msg == WM_INITDIALOG) {
        // Four digits are enough for 3600 but also let 9999 through, hence the range check on OK.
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
        // An empty or blank pattern field is stored as "*", so "   " does not end up as a list
        // without a pattern.
        if (patterns.find_first_not_of(' ') == std::string::npos) patterns = "*";
        std::snprintf(c->fileRet, sizeof c->fileRet, "%s", patterns.c_str());
        std::snprintf(c->editor, sizeof c->editor, "%s", QueueWin_Field(dlg, 3303, sizeof c->editor).c_str());
        // A failed write is reported, yet the dialog still closes with IDOK and the new values
        // stay in force in memory.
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
