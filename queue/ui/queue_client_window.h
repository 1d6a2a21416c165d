// The queue client's window: the job list, the menu's command table with its busy refusal, and
// the status timer that reads the queue file and fetches results (its dialogs are in
// queue_client_dialogs.h). Owns the window, its view filter and its busy flag.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Reads the hand-over from the command line (handle, program code, input deck), creates the
// window, reads the settings and the queue, starts the timer and, with a deck, posts Submit.
HWND Queue_CreateClientWindow(int argc, char** argv);
HWND Queue_ClientWindow();
int Queue_ClientMain(int argc, char** argv);  // the window and its message loop
void Queue_ClientCommand(HWND h, int32_t id);
// forced: keep what is read whatever its time word. Refills the list and fetches results.
bool Queue_ReadQueueFile(bool forced);
void Queue_FillJobList();
void Queue_UpdateTitle();
void Queue_SetTimer(bool start);
bool Queue_ClientBusy();
