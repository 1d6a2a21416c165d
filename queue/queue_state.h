// The job queue's in-memory state: a client's settings with its server entries and the queue as
// it last read it, a server's settings, command lines and job array, and where "Welk.ini" lies.
// One copy of each per program (module state); the three queue programs share this library.
#pragma once
#include <cstdint>

#include "core/records/queue_records.h"

struct QueueServerEntry {
    char name[50];
    int32_t method;  // XFER_SHARED or XFER_FTP
    char queDir[260];
    char ftpAddr[260];
    char ftpUser[260];
    char ftpPass[260];  // held unscrambled in memory
    char ftpProxy[260];
};

// The queue file's content as a reader finds it.
struct QueueFileContent {
    int32_t time;
    int32_t lineCount;
    QueueCommandLine lines[QUEUE_MAX_LINES];
    int32_t jobCount;
    JobRecord jobs[QUEUE_MAX_JOBS];
};

struct QueueClientState {
    int32_t actServ;   // 0 to 24
    int32_t queTimer;  // seconds
    char cmdOpt[100];
    char fileRet[260];
    char editor[260];
    bool autoRet;
    bool autoDel;
    QueueServerEntry servers[QUEUE_MAX_SERVERS];
    QueueFileContent queue;  // as last read from the active server
    bool queueRead;          // queue holds a file that was read
};

struct QueueServerState {
    char queDir[260];
    int32_t queTimer;
    int32_t queNumJob;
    int32_t queOvStart;  // hhmm; 0: overnight jobs run at any time
    int32_t queOvEnd;
    QueueCommandLine lines[QUEUE_MAX_LINES];
    JobRecord jobs[QUEUE_MAX_JOBS];
    int32_t timeWord;  // of the queue file last written or loaded
};

QueueClientState* Queue_Client();
QueueServerState* Queue_Server();
void Queue_ResetState();  // both back to their defaults (tests, and the settings readers)

// "Welk.ini" in the folder of the running program, unless a path was set (tests).
const char* Queue_IniPath();
void Queue_SetIniPath(const char* path);  // nullptr: the program's own folder again

// Where texts meant for the user go: standard output unless a program installs its own box.
typedef void (*QueueMessageOutput)(const char* text);
void Queue_SetMessageOutput(QueueMessageOutput output);
void Queue_Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line of the server's log (a job accepted, started, completed): standard output, never a box.
void Queue_Note(const char* format, ...) __attribute__((format(printf, 1, 2)));
