// Crash save: when the program faults, the open model is saved as back000.mod ... back999.mod
// (or ~backup.mod) with its crash mark set, so the next start-up offers a rebuild. The signal
// handlers only jump back to the entry's recovery point (faults) or raise a flag the loop reads
// (termination requests); the save itself never runs inside a handler.
#pragma once
#include <setjmp.h>

#include <cstdint>

// The recovery point App_Main sets with sigsetjmp before start-up.
sigjmp_buf* App_FaultRecoveryPoint();
// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) jump back to the recovery point; SIGTERM and
// SIGHUP raise a flag for the loop. An alternate stack lets a stack overflow be caught too.
void App_InstallFaultHandlers();
void App_RemoveFaultHandlers();
// Back at the recovery point: crash-saves the model and gives the exit status (128 + signal).
int32_t App_SaveAfterFault(int32_t signal);
// The termination flag, and the crash save the loop runs when it is set.
int32_t App_TerminationRequested();
int32_t App_SaveAfterTermination();
// Faults on purpose (the command line's -TESTFAULT): how tests reach the crash save.
void App_FaultForTest();

// Saves the open model for recovery and tells the user where it went. Only the recovery paths
// above call it (and tests).
void App_CrashSave();
// The name the last crash save used ("" before any).
const char* App_CrashSaveName();

void CrashSave_Reset();
