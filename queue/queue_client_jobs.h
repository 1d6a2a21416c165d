// The client's operations on jobs: submitting a deck, fetching a completed job's results, deleting
// a job, changing its priority, editing its input and submitting it again, each ending in a request
// file dropped into the active server's queue folder. Owns the client's session (selection,
// hand-over from the main program, pending notification) and the remembered result folders.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/queue_records.h"

struct QueueClientSession {
    int32_t selected;      // index into the queue copy's jobs, -1: none
    bool startedForMain;   // a hand-over from the main program is in force
    int32_t handedCode;    // its analysis program code
    char handedFile[260];  // its input deck
    bool notifyPending;    // tell the main program when the watched job completes
    char watchedJob[50];
    int32_t handedMain;    // the main program's process, by which its local channel is found; 0: none
};
QueueClientSession* Queue_ClientSession();
void Queue_ResetClientSession();

// Yes/No questions go to this hook; without one every question is answered No.
typedef bool (*QueueAskHook)(const char* text);
void Queue_SetAskHook(QueueAskHook hook);
bool Queue_AskBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Called with the handed-over input deck when the watched job has completed, in place of the
// notice over the main program's local channel.
typedef void (*QueueNotifyHook)(const char* file);
void Queue_SetNotifyHook(QueueNotifyHook hook);
void Queue_NotifyMainWindow();

// This user's log-in name and this computer's name (at most 99 characters each).
void Queue_UserIdentity(char* user, size_t userSize, char* host, size_t hostSize);
// Whether the job is this user's; strict: a foreign job is refused, else the user is asked.
bool Queue_CheckOwner(const JobRecord* job, bool strict);

// The form of the Submit dialog. commandRow: the index of the chosen command line; priority PRIO_*.
struct QueueSubmitForm {
    char jobname[50];
    char filename[260];
    char options[100];
    int32_t commandRow;
    int32_t priority;
    bool retrieve;
    bool deleteAfter;
    bool notify;
};
// OK of the Submit dialog: the checks in order, then the submission. False (with the message shown)
// when the dialog stays open.
bool Queue_SubmitJob(const QueueSubmitForm* form);
// Copies the input, then the request, into the active server's queue folder.
bool Queue_WriteJobFile(JobRecord* job, bool resubmit);

// index -1: the selected job with the user's checks and question; else that job without them.
bool Queue_DeleteJob(int32_t index);
bool Queue_SendRetrieveRequest(int32_t index);
// Fetches the job's files matching patterns ("*.f06;*.op2") into destination; the input file and
// the job's request file are never fetched, nor a listed name that is not a plain file name. True
// when every copy succeeded.
bool Queue_CopyJobFiles(const JobRecord* job, const char* destination, const char* patterns, int32_t index);
// The checks before the Retrieve dialog; the selected job's index, or -1 (refused, told).
int32_t Queue_RetrieveAllowed();
// The Retrieve dialog's To Directory for a job: its client file's folder with a closing "/".
void Queue_RetrieveFolder(const JobRecord* job, char* out, size_t outSize);
// The checks before the Change Priority dialog; the selected job's index, or -1.
int32_t Queue_PriorityAllowed();
bool Queue_ChangePriority(int32_t index, int32_t priority);
bool Queue_EditInput();
bool Queue_ResubmitJob();

// After a queue read: fetches the user's Completed jobs that asked for it into the folder this
// client remembered at submission, and notifies the main program for a watched job.
void Queue_AutoRetrieve();

// The folder a submitted job's results go to, kept beside "Welk.ini" keyed by server and job.
bool Queue_RememberDestination(const char* server, const char* job, const char* folder);
bool Queue_RememberedDestination(const char* server, const char* job, char* out, size_t outSize);
void Queue_ForgetDestination(const char* server, const char* job);

// The list of analysis formats for the main program ("-cmd"): the byte-order word 1, then per
// program type row 1 to 29 the code (row - 1) and the row's text in 52 bytes.
struct QueueFormatRecord {
    int32_t code;
    char name[52];
};
static_assert(sizeof(QueueFormatRecord) == 56);
bool Queue_WriteFormatList(const char* path);
