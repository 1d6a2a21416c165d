// The queue's main window as the client and the window server share it: the job list on the left,
// the selected job's details on the right, the movable split between them, the View filter and
// the check marks of the pop-up menus. Owns the view state (filter, split, drag) of the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/queue_records.h"
#include "platform/win/win_defs.h"

constexpr int32_t QUEUE_JOB_LIST = 100;  // child IDs of the main window
constexpr int32_t QUEUE_DETAILS_LIST = 101;
constexpr uint8_t QUEUE_FILTER_ALL = 255;

struct QueueViewState {
    uint8_t filter;  // QUEUE_FILTER_ALL or a status
    bool onlyMine;   // client only
    double split;    // the job list's share of the width less 30 pixels
    bool dragging;
};
QueueViewState* Queue_View();
void Queue_ResetView();  // All, Only My Jobs off, split 0.33

// The two list boxes of a main window, placed by Queue_LayoutLists.
void Queue_CreateLists(HWND window);
// The job list's width for a client width: (W - 30) x split when above 9, else 10.
int32_t Queue_JobListWidth(int32_t width);
void Queue_LayoutLists(HWND window);
// Mouse move, left button down and up of the main window; true when the message was one of them.
bool Queue_Splitter(HWND window, UINT msg, LPARAM l);

// Whether a job shows under the filter (and Only My Jobs, for the user and host given).
bool Queue_JobShown(const JobRecord* job, uint8_t filter, bool onlyMine, const char* user, const char* host);
// Empties both lists and adds "%c .. %s (%s@%s)" for every shown job, in record order.
void Queue_FillJobs(HWND window, const JobRecord* jobs, const char* user, const char* host);
// The record of the selected line, found by the name the line shows; -1 when none matches.
int32_t Queue_SelectedJob(HWND window, const JobRecord* jobs);
// Selects the line of the job named, when it is shown; false when it is not.
bool Queue_SelectJobLine(HWND window, const char* name);

// "1,234,567": decimal with a "," before every group of three digits from the right.
std::string Queue_Thousands(int64_t value);
// The 24-character local time "Mon Jan  2 15:04:05 2006".
std::string Queue_TimeText(int64_t seconds);
// One entry of a job folder: its name and size.
struct QueueFolderEntry {
    std::string name;
    int64_t size;
};
// The details of a job: status, owner, files, command line, times, then the job folder's files
// (entries as listed; listed false when the folder could not be listed) and their total.
std::vector<std::string> Queue_JobInfoLines(const JobRecord* job, const QueueCommandLine* lines,
                                            const std::vector<QueueFolderEntry>& entries);
// Fills the details list with those lines.
void Queue_JobInfoText(HWND window, const JobRecord* job, const QueueCommandLine* lines,
                       const std::vector<QueueFolderEntry>& entries);
// The plain files of a folder on this computer (no folders, no hidden files).
std::vector<QueueFolderEntry> Queue_ListLocalFolder(const char* folder);

// A pop-up menu about to open: Watch/Start and Pause follow the timer, the View items the filter.
void Queue_InitMenu(HMENU popup, bool timerRunning);
// The View commands 1200 to 1205; true when id was one of them.
bool Queue_ViewCommand(int32_t id);
