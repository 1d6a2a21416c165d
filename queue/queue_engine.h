// The queue server's engine: accepting request files from the queue folder into job folders,
// carrying out finish, delete, retrieve and priority requests, starting Pending jobs within the
// limits of their command lines and in total, noticing when they end, and publishing the queue.
// Jobs start from an argument vector (never a shell) in their job folder; the clock and the
// process starter can be replaced by tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/queue_records.h"

typedef int64_t (*QueueClock)();
struct QueueProcessOps {
    // Starts argv in folder; 0 and the process in *process, else an errno value.
    int32_t (*start)(const char* const* argv, const char* folder, int32_t* process);
    // PROC_RUNNING while the process runs; PROC_ENDED once it has ended, with its exit code in *code
    // and, when a signal ended it, the signal in *signal (else 0); PROC_UNKNOWN for a process that is
    // no child of this one.
    int32_t (*poll)(int32_t process, int32_t* code, int32_t* signal);
};
void Queue_SetClock(QueueClock clock);                 // nullptr: the system clock
void Queue_SetProcessOps(const QueueProcessOps* ops);  // nullptr: real processes
int64_t Queue_Now();
// Starts argv through the installed process starter (the server's jobs, the client's editor).
int32_t Queue_StartProcess(const char* const* argv, const char* folder, int32_t* process);
// A started process nobody waits for (the client's editor): a real one is reaped once it ends.
void Queue_LeaveProcess(int32_t process);

// <0, 0, >0: free records after used ones; then status, priority, submission time ascending.
int Queue_CompareJobs(const JobRecord* a, const JobRecord* b);
void Queue_RefreshServerList();  // sorts the job array, shows it (the window server) and writes the queue file
// The window server's list, filled by every refresh after the sort; nullptr: none (console server).
typedef void (*QueueRefreshHook)();
void Queue_SetRefreshHook(QueueRefreshHook hook);
void Queue_LoadQueueFile();
bool Queue_DropOrphanJobs();  // true when a record was freed
void Queue_ScanJobFiles();
int32_t Queue_PollJobs();  // the number of jobs counted as running
void Queue_StartJobs();    // starts at most one job
void Queue_ServerDeleteJob(int32_t index);

// Whether an Overnight job may start at hhmm (hour x 100 + minute) with the window start..end.
bool Queue_OvernightAllowed(int32_t ovStart, int32_t ovEnd, int32_t hhmm);
// The argument vector of a job: the line's command split into words (double quotes group), the
// job's options as further words, placeholders replaced in one pass inside each word. window
// false: %h, %j and %u give nothing, as in the console server.
void Queue_BuildCommand(const QueueCommandLine* line, const JobRecord* job, bool window,
                        std::vector<std::string>* words);

// The console server: reads the settings, then scans every QueTimer seconds, for ever.
int Queue_ConsoleMain(int argc, char** argv);
