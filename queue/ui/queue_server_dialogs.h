// The window server's dialogs: Working Directory, Command Lines and Options (its own forms of
// the configuration dialogs; Job Priority is the client's dialog, setting the record directly).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The server's forms of dialogs 610 and 612 are named apart from the client's of the same numbers.
constexpr const char* QUEUE_SERVER_DIRECTORY_DIALOG = "Welk_Server_610";
constexpr const char* QUEUE_SERVER_OPTIONS_DIALOG = "Welk_Server_612";
constexpr int32_t QUEUE_COMMAND_LINES_DIALOG = 611;

intptr_t QueueSrv_DirectoryProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Queue_CommandLinesDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t QueueSrv_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Whether a folder takes a new file: "zub.tmp" created there and deleted again.
bool Queue_FolderWritable(const char* folder);
// A time field of the Options dialog ("17:30", "1730") as hhmm; -1 when it is no time of day.
int32_t Queue_ParseClockTime(const char* text);
// Removes command line index, moving the following lines up and keeping what their links name.
void Queue_DeleteCommandLine(int32_t index);
