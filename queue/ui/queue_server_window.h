// The window server welkserver: the queue engine run from a scan timer, the queue shown in the
// shared job view, and the operator's commands (configuration dialogs, delete, change priority).
// Owns the server's window and its timer flag.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Creates the window "Welk Server", reads the settings (which loads the queue file), starts the
// scan timer and shows the window.
HWND Queue_CreateServerWindow();
HWND Queue_ServerWindow();
int Queue_ServerMain(int argc, char** argv);  // the window and its message loop
void Queue_ServerCommand(HWND h, int32_t id);
void Queue_SetScanTimer(bool start);  // timer 100, QueTimer seconds; one scan a tick
bool Queue_ScanTimerRunning();
// The job list by the view filter, keeping the selected job's line selected.
void Queue_FillServerList();
// The record of the selected line, -1 when none.
int32_t Queue_ServerSelectedJob();
