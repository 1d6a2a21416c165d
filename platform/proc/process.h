// Processes: programs started from an argument vector with posix_spawn (never through a shell, so no
// text in an argument can change what runs), waiting for them, their exit codes, the environment and
// the running program's own path. Owns the table of started programs nobody waits for.
#pragma once
#include <cstddef>
#include <cstdint>

typedef int32_t ProcId;
constexpr ProcId PROC_NONE = -1;

// Finds a program: a name holding "/" is taken as given, any other name is looked for in each
// absolute folder of PATH (empty and relative entries are skipped, so the current folder never
// supplies a program). True and the path in out when an executable file was found.
bool Proc_FindProgram(const char* name, char* out, size_t outSize);

// Starts argv[0] (found by Proc_FindProgram) with argv as its arguments, the caller's environment,
// current folder and standard handles. Returns 0 and the process in *id, or an errno value.
int32_t Proc_Start(const char* const* argv, ProcId* id);
// Proc_Start with folder (when not null) as the program's current folder.
int32_t Proc_StartIn(const char* const* argv, const char* folder, ProcId* id);
// Waits without time limit. The exit code, or 128 + the signal number for a program a signal ended.
bool Proc_Wait(ProcId id, int32_t* exitCode);
// Whether a started program still runs, without waiting: PROC_RUNNING, PROC_ENDED (its exit
// code in *exitCode, and it is reaped) or PROC_UNKNOWN (no program of this process has that ID).
enum : int32_t { PROC_RUNNING = 1, PROC_ENDED = 0, PROC_UNKNOWN = -1 };
int32_t Proc_Poll(ProcId id, int32_t* exitCode);
// As Proc_Poll, telling an exit from a signal: once ended, *exitCode is the program's exit code
// (0 when a signal ended it) and *signal the signal that ended it (0 when it exited).
int32_t Proc_PollEnd(ProcId id, int32_t* exitCode, int32_t* signal);
// Whether a process that this program did not start (one a previous run started) still runs:
// it exists, has not ended, and began within a few seconds of startedAt (seconds since 1970; 0:
// any time), so that a later process that was given the same ID is not taken for it.
bool Proc_OtherRunning(ProcId id, int64_t startedAt);
// Leaves a started program running; it is reaped when it has ended (checked at each start).
void Proc_Detach(ProcId id);
// Reaps detached programs that have ended; returns how many are still running.
int32_t Proc_ReapDetached();

// The value of an environment variable; false when it is not set or does not fit in out.
bool Proc_GetEnv(const char* name, char* out, size_t outSize);
// The absolute path of the running program's own file.
bool Proc_ProgramPath(char* out, size_t outSize);

// Waits for every detached program that has ended and forgets the rest (for tests).
void Proc_Reset();
