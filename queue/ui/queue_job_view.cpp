// The shared main window of the queue programs: lists, split, filter, job details, menu marks.
#include "queue/ui/queue_job_view.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "queue/queue_files.h"

namespace {

constexpr int32_t QUEUE_VIEW_GRIP = 9;          // pixels either side of the split line
constexpr int32_t QUEUE_CURSOR_SIZEWE = 32644;  // the west-east sizing cursor
constexpr int32_t QUEUE_VIEW_MENU_SCAN = 1000;  // positions looked at for a menu's first item

QueueViewState g_view = {QUEUE_FILTER_ALL, false, 0.33, false};

int32_t QueueView_ClientWidth(HWND window)
{
    RECT r = {};
    Win_GetClientRect(window, &r);
    return r.right - r.left;
}

}  // namespace

QueueViewState* Queue_View() { return &g_view; }
void Queue_ResetView() { g_view = {QUEUE_FILTER_ALL, false, 0.33, false}; }

void Queue_CreateLists(HWND window)
{
    const uint32_t style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    Win_CreateWindow(0, "ListBox", "", style, 0, 0, 10, 10, window, QUEUE_JOB_LIST, nullptr);
    Win_CreateWindow(0, "ListBox", "", style, 0, 0, 10, 10, window, QUEUE_DETAILS_LIST, nullptr);
    Queue_LayoutLists(window);
}

int32_t Queue_JobListWidth(int32_t width)
{
    const int32_t w = static_cast<int32_t>((width - 30) * g_view.split);
    return w > 9 ? w : 10;
}

void Queue_LayoutLists(HWND window)
{
    RECT r = {};
    if (!Win_GetClientRect(window, &r)) return;
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    const int32_t w = Queue_JobListWidth(width);
    Win_MoveWindow(Win_GetDlgItem(window, QUEUE_JOB_LIST), 10, 2, w, height - 12, true);
    Win_MoveWindow(Win_GetDlgItem(window, QUEUE_DETAILS_LIST), w + 20, 2, width - w - 30, height - 12, true);
}

bool Queue_Splitter(HWND window, UINT msg, LPARAM l)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return false;
    const int32_t x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)));
    const int32_t width = QueueView_ClientWidth(window);
    const int32_t line = Queue_JobListWidth(width) + 10;
    const bool near = x > line - QUEUE_VIEW_GRIP - 1 && x < line + QUEUE_VIEW_GRIP + 1;
    if (msg == WM_LBUTTONUP) {
        if (g_view.dragging) Win_ReleaseCapture();
        g_view.dragging = false;
        return true;
    }
    if (msg == WM_MOUSEMOVE) Win_SetCursor(near || g_view.dragging ? QUEUE_CURSOR_SIZEWE : IDC_ARROW);
    if (msg == WM_LBUTTONDOWN && near) {
        g_view.dragging = true;
        Win_SetCapture(window);
    }
    if (g_view.dragging && width > 0) {
        int32_t at = x < 1 ? 1 : x;
        if (at >= width - 10) at = width - 10;
        g_view.split = static_cast<double>(at) / width;
        Queue_LayoutLists(window);
    }
    return true;
}

bool Queue_JobShown(const JobRecord* job, uint8_t filter, bool onlyMine, const char* user, const char* host)
{
    if (!job->name[0]) return false;
    if (filter != QUEUE_FILTER_ALL && job->status != filter) return false;
    if (onlyMine && (strncasecmp(job->user, user, sizeof job->user) != 0 ||
                     strncasecmp(job->client, host, sizeof job->client) != 0))
        return false;
    return true;
}

void Queue_FillJobs(HWND window, const JobRecord* jobs, const char* user, const char* host)
{
    const HWND list = Win_GetDlgItem(window, QUEUE_JOB_LIST);
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    Win_SendMessage(Win_GetDlgItem(window, QUEUE_DETAILS_LIST), LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i) {
        const JobRecord& j = jobs[i];
        if (!Queue_JobShown(&j, g_view.filter, g_view.onlyMine, user, host)) continue;
        char line[400];
        std::snprintf(line, sizeof line, "%c .. %.50s (%.100s@%.100s)", Queue_StatusLetter(j.status)[0], j.name, j.user,
                      j.client);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

int32_t Queue_SelectedJob(HWND window, const JobRecord* jobs)
{
    const HWND list = Win_GetDlgItem(window, QUEUE_JOB_LIST);
    const LRESULT line = Win_SendMessage(list, LB_GETCURSEL, 0, 0);
    if (line < 0) return -1;
    char text[512] = "";
    const LRESULT n = Win_SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (n < 0 || n >= static_cast<LRESULT>(sizeof text)) return -1;
    Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    // The name runs from the sixth character to the blank before the first "(".
    if (std::strlen(text) < 6) return -1;
    std::string name = text + 5;
    const size_t open = name.find('(');
    if (open == std::string::npos || open == 0) return -1;
    name.erase(open - 1);
    for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i)
        if (jobs[i].name[0] && strncasecmp(jobs[i].name, name.c_str(), sizeof jobs[i].name) == 0 &&
            name.size() < sizeof jobs[i].name)
            return i;
    return -1;
}

bool Queue_SelectJobLine(HWND window, const char* name)
{
    const HWND list = Win_GetDlgItem(window, QUEUE_JOB_LIST);
    const LRESULT count = Win_SendMessage(list, LB_GETCOUNT, 0, 0);
    const std::string middle = std::string(" .. ") + name + " (";
    for (LRESULT k = 0; k < count; ++k) {
        char text[512] = "";
        if (Win_SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0) >= static_cast<LRESULT>(sizeof text))
            continue;
        Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
        if (std::strncmp(text + 1, middle.c_str(), middle.size()) != 0) continue;
        Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(k), 0);
        return true;
    }
    return false;
}

std::string Queue_Thousands(int64_t value)
{
    const std::string text = std::to_string(value);
    const size_t sign = text[0] == '-' ? 1 : 0;
    std::string out = text.substr(0, sign);
    const size_t n = text.size() - sign;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += text[sign + i];
    }
    return out;
}

std::string Queue_TimeText(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm local = {};
    if (!localtime_r(&t, &local)) return "";
    char text[64] = "";
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

std::vector<std::string> Queue_JobInfoLines(const JobRecord* job, const QueueCommandLine* lines,
                                            const std::vector<QueueFolderEntry>& entries)
{
    std::vector<std::string> out;
    char text[1200];
    auto add = [&out, &text](const char* format, auto... args) {
        std::snprintf(text, sizeof text, format, args...);
        out.push_back(text);
    };
    const int32_t row = Queue_JobCommandIndex(job);
    add("Status: %s", Queue_StatusWord(job->status));
    add("Submitted By: %.100s@%.100s", job->user, job->client);
    add("Client Filename: %.260s", job->clientFile);
    add("Server Filename: %.260s", job->serverFile);
    add("Command Line: %.50s", row >= 0 ? lines[row].title : "");
    add("Command Options: %.100s", job->options);
    add("Priority: %s", Queue_PriorityWord(job->priority));
    add("Retrieve: %.2s", job->retrieve);
    add("Delete From Server: %.2s", job->deleteAfter);
    out.push_back(" ");
    add("Submitted: %s", Queue_TimeText(job->submitted).c_str());
    add("Started: %s", job->status == JOB_PENDING ? " " : Queue_TimeText(job->started).c_str());
    const bool finished = job->status == JOB_COMPLETED || job->status == JOB_RETRIEVED;
    add("Finished: %s", finished ? Queue_TimeText(job->finished).c_str() : " ");
    out.push_back(" ");
    out.push_back("Files:");
    int64_t total = 0;
    for (const QueueFolderEntry& e : entries) {
        add("  %s (%s Bytes)", e.name.c_str(), Queue_Thousands(e.size).c_str());
        total += e.size;
    }
    add("Total Size: %s Bytes", Queue_Thousands(total).c_str());
    return out;
}

void Queue_JobInfoText(HWND window, const JobRecord* job, const QueueCommandLine* lines,
                       const std::vector<QueueFolderEntry>& entries)
{
    const HWND list = Win_GetDlgItem(window, QUEUE_DETAILS_LIST);
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : Queue_JobInfoLines(job, lines, entries))
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

std::vector<QueueFolderEntry> Queue_ListLocalFolder(const char* folder)
{
    std::vector<QueueFolderEntry> out;
    DIR* d = opendir(folder);
    if (!d) return out;
    while (const struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;  // hidden, and the folder itself and its parent
        char path[4096];
        Queue_PathIn(folder, e->d_name, path, sizeof path);
        struct stat st = {};
        if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out.push_back({e->d_name, static_cast<int64_t>(st.st_size)});
    }
    closedir(d);
    return out;
}

void Queue_InitMenu(HMENU popup, bool timerRunning)
{
    int32_t first = -1;
    const int32_t count = Win_GetMenuItemCount(popup);
    for (int32_t pos = 0; pos < count && pos < QUEUE_VIEW_MENU_SCAN; ++pos) {
        const int32_t id = Win_GetMenuItemID(popup, pos);
        if (id > 0) {
            first = id;
            break;
        }
    }
    if (first == 1003 || first == 1000) {
        Win_CheckMenuItem(popup, 1000, timerRunning ? MF_CHECKED : MF_UNCHECKED);
        Win_CheckMenuItem(popup, 1001, timerRunning ? MF_UNCHECKED : MF_CHECKED);
    } else if (first == 1200) {
        const uint8_t filters[] = {QUEUE_FILTER_ALL, JOB_ACTIVE, JOB_PENDING, JOB_COMPLETED, JOB_RETRIEVED};
        for (int32_t k = 0; k < 5; ++k)
            Win_CheckMenuItem(popup, 1200 + k, filters[k] == g_view.filter ? MF_CHECKED : MF_UNCHECKED);
        Win_CheckMenuItem(popup, 1205, g_view.onlyMine ? MF_CHECKED : MF_UNCHECKED);
    }
}

bool Queue_ViewCommand(int32_t id)
{
    const uint8_t filters[] = {QUEUE_FILTER_ALL, JOB_ACTIVE, JOB_PENDING, JOB_COMPLETED, JOB_RETRIEVED};
    if (id >= 1200 && id <= 1204) {
        g_view.filter = filters[id - 1200];
        return true;
    }
    if (id == 1205) {
        g_view.onlyMine = !g_view.onlyMine;
        return true;
    }
    return false;
}
