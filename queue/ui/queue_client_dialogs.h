// The dialogs of the client window: the job commands' (Submit with its Server Selection,
// Retrieve, Job Priority, About) and the configuration's (Servers with New Server, Options), and
// the field helpers they share. Each procedure reads its fields no longer than their targets.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"

// A dialog field's text, never more than width - 1 characters.
std::string QueueWin_Field(HWND dlg, int32_t id, int32_t width);
// Browse... of a working-directory field: the folder browser starts at the field's folder and the
// chosen folder replaces the field's text; false (field kept) when cancelled or too long for width.
bool QueueWin_BrowseFolder(HWND dlg, int32_t id, int32_t width, std::string* chosen);
// The caption with " - " and the active server's name, replacing what followed a "-" before.
void QueueWin_ServerCaption(HWND dlg);

intptr_t QueueWin_SubmitProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);    // 630
intptr_t QueueWin_RetrieveProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);  // 631, l: the job's index
// Job Priority (620): l points to the request; OK applies the checked priority and closes the
// dialog when apply succeeds (the client sends a request, the window server sets the record).
struct QueuePriorityRequest {
    int32_t index;    // the job's record
    int32_t current;  // its priority, checked at opening
    bool (*apply)(int32_t index, int32_t priority);
};
intptr_t QueueWin_PriorityProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t QueueWin_AboutProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);     // 600, l 1: the server's
intptr_t QueueWin_ServersProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);   // 610
intptr_t QueueWin_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);   // 612
