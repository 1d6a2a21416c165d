// Telling the main program that a job it handed over has completed: the characters of the deck's
// path as the "ANALYSIS_NOTIFY_MESSAGE" sequence, poked one by one over the main program's local
// channel (its socket in this user's private folder, named by its process id).
#pragma once
#include <cstdint>

// False when the main program cannot be reached or refuses a character.
bool Queue_SendNotification(int32_t mainProcess, const char* file);
// A client the main program started that handed its job to the client already running tells the
// main program that process's id: the notice will come from there.
bool Queue_SendClientProcess(int32_t mainProcess, int32_t client);
