// Crash save: when the program faults or is told to end (SIGTERM, SIGHUP), the open model is
// saved as back000.mod ... back999.mod (or ~backup.mod) with its crash mark set, so the next
// start-up offers a rebuild. The signal handler does only async-signal-safe work: a forked child
// writes the whole model from the memory it shares at that moment (no lock, no allocation), the
// handler waits for it, names the file on standard error and ends the process. What the save
// needs (folder and names) is prepared at start-up and whenever a model is opened.
#pragma once
#include <cstddef>
#include <cstdint>

// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and termination requests (SIGTERM, SIGHUP)
// crash-save the model and end the process with 128 + the signal's number. An alternate stack
// lets a stack overflow be caught too.
void App_InstallFaultHandlers();
void App_RemoveFaultHandlers();
// Takes the backup folder (preference DiskModelScr, else TEMP) and the working file's folder as
// they are now: at start-up and after each model open.
void App_PrepareCrashSave();

// While a script runs a termination request is deferred: the script polls
// App_TerminationRequested, stops at its next statement, and App_EndIfTerminationRequested then
// saves and ends the process as the handler would have. A second request does not wait.
void App_SetTerminationDeferred(bool on);
bool App_TerminationRequested();
void App_EndIfTerminationRequested();

// Saves the open model for recovery and tells the user where it went; safe inside a signal
// handler. The handlers call it (and tests).
void App_CrashSave();
// The name the last crash save used ("" before any).
const char* App_CrashSaveName();

// Faults on purpose (the command line's -TESTFAULT): how tests reach the crash save.
enum : int32_t {
    APP_TESTFAULT_NONE = 0,
    APP_TESTFAULT_CODE = 1,    // an invalid memory write in ordinary code
    APP_TESTFAULT_MALLOC = 2,  // an allocation of APP_TESTFAULT_MALLOC_BYTES: a test allocator faults in it
    APP_TESTFAULT_CACHE = 3,   // the first write of the database cache to its file faults
};
constexpr size_t APP_TESTFAULT_MALLOC_BYTES = 0x7E57FA;
void App_FaultForTest(int32_t place);

void CrashSave_Reset();
