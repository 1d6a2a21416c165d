// The window server's dialogs: Working Directory, Command Lines, Options and Job Priority.
#include "queue/ui/queue_server_dialogs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "queue/ui/queue_client_dialogs.h"

namespace {

// A field's integer: blanks trimmed, then the leading digits after an optional sign; empty gives 0.
int32_t QueueSrv_FieldInt(HWND dlg, int32_t id)
{
    const std::string text = QueueWin_Field(dlg, id, 32);
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    return static_cast<int32_t>(std::strtol(p, nullptr, 10));
}

// The integer of a field within lo..hi; false (told) when it is outside.
bool QueueSrv_FieldInRange(HWND dlg, int32_t id, int32_t lo, int32_t hi, int32_t* value)
{
    *value = QueueSrv_FieldInt(dlg, id);
    if (*value >= lo && *value <= hi) return true;
    Queue_Message("Specified Value %ld is not within Allowable Range ( %ld to %ld ).", static_cast<long>(*value),
                  static_cast<long>(lo), static_cast<long>(hi));
    return false;
}

void QueueSrv_Enable(HWND dlg, int32_t id, bool on) { Win_EnableWindow(Win_GetDlgItem(dlg, id), on); }

// ---- Command Lines

void QueueSrv_LinesEnable(HWND dlg)
{
    const bool link = Win_IsChecked(dlg, 3502);
    QueueSrv_Enable(dlg, 3302, !link);
    QueueSrv_Enable(dlg, 3801, link);
}

void QueueSrv_LinesFill(HWND dlg, int32_t selected)
{
    const QueueServerState* s = Queue_Server();
    Win_SendDlgItemMessage(dlg, 3400, LB_RESETCONTENT, 0, 0);
    Win_SendDlgItemMessage(dlg, 3801, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < QUEUE_MAX_LINES && s->lines[i].title[0]; ++i) {
        char text[320];
        std::snprintf(text, sizeof text, "%.50s <%.250s>", s->lines[i].title, s->lines[i].command);
        Win_SendDlgItemMessage(dlg, 3400, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    for (int32_t i = 0; i < QUEUE_MAX_LINES; ++i) {
        char title[51];
        std::snprintf(title, sizeof title, "%.50s", s->lines[i].title);
        Win_SendDlgItemMessage(dlg, 3801, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    }
    if (selected >= 0) Win_SendDlgItemMessage(dlg, 3400, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void QueueSrv_LinesShow(HWND dlg, int32_t index)
{
    const QueueCommandLine& l = Queue_Server()->lines[index];
    char text[261];
    std::snprintf(text, sizeof text, "%.50s", l.title);
    Win_SetDlgItemText(dlg, 3300, text);
    std::snprintf(text, sizeof text, "%.250s", l.command);
    Win_SetDlgItemText(dlg, 3301, text);
    std::snprintf(text, sizeof text, "%.260s", l.dir);
    Win_SetDlgItemText(dlg, 3303, text);
    int32_t row = 0;
    for (int32_t r = 0; r < QUEUE_PROGRAM_TYPES; ++r)
        if (Queue_ProgramTypeValue(r) == l.prog) row = r;
    Win_SendDlgItemMessage(dlg, 3800, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    if (l.maxJob < 0) {
        Win_CheckRadioButton(dlg, 3501, 3502, 3502);
        Win_SendDlgItemMessage(dlg, 3801, CB_SETCURSEL, static_cast<WPARAM>(-l.maxJob - 1), 0);
    } else {
        Win_CheckRadioButton(dlg, 3501, 3502, 3501);
        Win_SetDlgItemInt(dlg, 3302, l.maxJob == 0 ? 1 : l.maxJob, true);
    }
    QueueSrv_LinesEnable(dlg);
}

// The form into line index; false (told, the line unchanged) when a check refuses it.
bool QueueSrv_LinesStore(HWND dlg, int32_t index)
{
    QueueServerState* s = Queue_Server();
    int32_t maxJob = 0;
    if (Win_IsChecked(dlg, 3502)) {
        const LRESULT target = Win_SendDlgItemMessage(dlg, 3801, CB_GETCURSEL, 0, 0);
        const int32_t t = target < 0 ? 0 : static_cast<int32_t>(target);
        // A line linked to itself would count its own jobs against a negative limit: refused too.
        if (t >= QUEUE_MAX_LINES || s->lines[t].maxJob < 0 || t == index) {
            Queue_Message("Unable to link to another linked command line.");
            return false;
        }
        maxJob = -t - 1;
    } else if (!QueueSrv_FieldInRange(dlg, 3302, 1, 300, &maxJob)) {
        return false;
    }
    QueueCommandLine& l = s->lines[index];
    l.maxJob = maxJob;
    std::snprintf(l.title, sizeof l.title, "%s", QueueWin_Field(dlg, 3300, sizeof l.title).c_str());
    std::snprintf(l.command, sizeof l.command, "%s", QueueWin_Field(dlg, 3301, sizeof l.command).c_str());
    std::snprintf(l.dir, sizeof l.dir, "%s", QueueWin_Field(dlg, 3303, sizeof l.dir).c_str());
    const LRESULT row = Win_SendDlgItemMessage(dlg, 3800, CB_GETCURSEL, 0, 0);
    l.prog = row < 0 ? 0 : Queue_ProgramTypeValue(static_cast<int32_t>(row));
    if (l.prog < 0) l.prog = 0;
    return true;
}

int32_t QueueSrv_LinesSelected(HWND dlg)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, 3400, LB_GETCURSEL, 0, 0);
    return sel < 0 || sel >= QUEUE_MAX_LINES ? -1 : static_cast<int32_t>(sel);
}

// ---- Options

void QueueSrv_OptionsEnable(HWND dlg)
{
    const bool overnight = Win_IsChecked(dlg, 3502);
    for (int32_t id : {3301, 3302, 3001, 3002, 3003, 3004}) QueueSrv_Enable(dlg, id, overnight);
}

}  // namespace

bool Queue_FolderWritable(const char* folder)
{
    if (!folder[0]) return false;
    char path[4096];
    Queue_PathIn(folder, "zub.tmp", path, sizeof path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return unlink(path) == 0;
    }
    // A file of that name is there already: it is not ours to delete, so the folder's own
    // permissions answer.
    return errno == EEXIST && access(folder, W_OK | X_OK) == 0;
}

int32_t Queue_ParseClockTime(const char* text)
{
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (*p != ':') digits += *p;
    size_t at = 0;
    while (at < digits.size() && (digits[at] == ' ' || digits[at] == '\t')) ++at;
    int32_t value = 0, count = 0;
    while (at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])) && count < 9) {
        value = value * 10 + (digits[at] - '0');
        ++at;
        ++count;
    }
    if (value < 1 || value > 2399 || value % 100 >= 60) return -1;
    return value;
}

void Queue_DeleteCommandLine(int32_t index)
{
    QueueCommandLine* lines = Queue_Server()->lines;
    if (index < 0 || index >= QUEUE_MAX_LINES) return;
    for (int32_t i = index; i + 1 < QUEUE_MAX_LINES; ++i) lines[i] = lines[i + 1];
    lines[QUEUE_MAX_LINES - 1] = QueueCommandLine{};
    // Links keep naming the line they named; a link to the removed line becomes a limit of 1.
    for (int32_t i = 0; i < QUEUE_MAX_LINES; ++i) {
        if (lines[i].maxJob >= 0) continue;
        const int32_t target = -lines[i].maxJob - 1;
        if (target == index) lines[i].maxJob = 0;
        else if (target > index) lines[i].maxJob = -(target - 1) - 1;
    }
}

intptr_t QueueSrv_DirectoryProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueServerState* s = Queue_Server();
    if (msg == WM_INITDIALOG) {
        Win_SendDlgItemMessage(dlg, 3300, EM_LIMITTEXT, sizeof s->queDir - 1, 0);
        Win_SetDlgItemText(dlg, 3300, s->queDir);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(w) == 3200) {  // Browse: the folder is taken at once; Cancel of the dialog rereads it
        std::string chosen;
        if (QueueWin_BrowseFolder(dlg, 3300, sizeof s->queDir, &chosen))
            std::snprintf(s->queDir, sizeof s->queDir, "%s", chosen.c_str());
        return 1;
    }
    if (LOWORD(w) == IDOK) {
        std::snprintf(s->queDir, sizeof s->queDir, "%s", QueueWin_Field(dlg, 3300, sizeof s->queDir).c_str());
        if (!Queue_FolderWritable(s->queDir)) {
            Queue_Message("Working directory is invalid or has incorrect permissions.\n\r\nPress OK and Respecify.");
            return 1;
        }
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    if (LOWORD(w) == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    return 0;
}

intptr_t Queue_CommandLinesDialog(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueServerState* s = Queue_Server();
    if (msg == WM_INITDIALOG) {
        Win_SendDlgItemMessage(dlg, 3300, EM_LIMITTEXT, sizeof s->lines[0].title - 1, 0);
        Win_SendDlgItemMessage(dlg, 3301, EM_LIMITTEXT, sizeof s->lines[0].command - 1, 0);
        Win_SendDlgItemMessage(dlg, 3303, EM_LIMITTEXT, sizeof s->lines[0].dir - 1, 0);
        Win_SendDlgItemMessage(dlg, 3302, EM_LIMITTEXT, 4, 0);
        for (int32_t r = 0; r < QUEUE_PROGRAM_TYPES; ++r)
            Win_SendDlgItemMessage(dlg, 3800, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Queue_ProgramTypeText(r)));
        QueueSrv_LinesFill(dlg, s->lines[0].title[0] ? 0 : -1);
        QueueSrv_LinesShow(dlg, 0);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    switch (LOWORD(w)) {
    case 3400:
        if (HIWORD(w) == LBN_SELCHANGE) {
            const int32_t sel = QueueSrv_LinesSelected(dlg);
            if (sel >= 0) QueueSrv_LinesShow(dlg, sel);
        }
        return 1;
    case 3501:
    case 3502: QueueSrv_LinesEnable(dlg); return 1;
    case 3200: {  // New
        int32_t free = -1;
        for (int32_t i = 0; i < QUEUE_MAX_LINES && free < 0; ++i)
            if (!s->lines[i].title[0]) free = i;
        if (free < 0) {
            Queue_Message("Unable to add command line. Too many command lines already exist.");
            return 1;
        }
        if (QueueSrv_LinesStore(dlg, free)) QueueSrv_LinesFill(dlg, free);
        return 1;
    }
    case 3201: {  // Update
        const int32_t sel = QueueSrv_LinesSelected(dlg);
        if (sel >= 0 && QueueSrv_LinesStore(dlg, sel)) QueueSrv_LinesFill(dlg, sel);
        return 1;
    }
    case 3202: {  // Delete
        const int32_t sel = QueueSrv_LinesSelected(dlg);
        if (sel < 0) return 1;
        Queue_DeleteCommandLine(sel);
        const int32_t shown = !s->lines[sel].title[0] && sel > 0 ? sel - 1 : sel;
        QueueSrv_LinesFill(dlg, s->lines[shown].title[0] ? shown : -1);
        QueueSrv_LinesShow(dlg, shown);
        return 1;
    }
    case IDOK: Win_EndDialog(dlg, IDOK); return 1;
    case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
    }
    return 0;
}

intptr_t QueueSrv_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    QueueServerState* s = Queue_Server();
    if (msg == WM_INITDIALOG) {
        for (int32_t id : {3300, 3303}) Win_SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 4, 0);
        for (int32_t id : {3301, 3302}) Win_SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 9, 0);
        Win_SetDlgItemInt(dlg, 3300, s->queTimer, true);
        Win_SetDlgItemInt(dlg, 3303, s->queNumJob, true);
        if (s->queOvStart != 0) {
            Win_CheckRadioButton(dlg, 3501, 3502, 3502);
            Win_SetDlgItemInt(dlg, 3301, s->queOvStart, true);
            Win_SetDlgItemInt(dlg, 3302, s->queOvEnd, true);
        } else {
            Win_CheckRadioButton(dlg, 3501, 3502, 3501);
        }
        QueueSrv_OptionsEnable(dlg);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    switch (LOWORD(w)) {
    case 3501:
    case 3502: QueueSrv_OptionsEnable(dlg); return 1;
    case IDOK: {
        int32_t interval = 0, jobs = 0;
        if (!QueueSrv_FieldInRange(dlg, 3300, 1, 3600, &interval) || !QueueSrv_FieldInRange(dlg, 3303, 1, 300, &jobs))
            return 1;
        int32_t start = 0, end = 0;
        if (Win_IsChecked(dlg, 3502)) {
            start = Queue_ParseClockTime(QueueWin_Field(dlg, 3301, 10).c_str());
            end = Queue_ParseClockTime(QueueWin_Field(dlg, 3302, 10).c_str());
            if (start < 0 || end < 0) {
                Queue_Message("Invalid Time. Set Time in Format HH:MM (like 17:30), between 0:00 and 23:59");
                return 1;
            }
        }
        s->queTimer = interval;
        s->queNumJob = jobs;
        s->queOvStart = start;
        s->queOvEnd = end;
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
    }
    return 0;
}
