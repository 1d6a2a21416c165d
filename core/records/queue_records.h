// The job queue's file layouts: the command-line row and the job record of the queue file
// "Welk.que" (32-bit fields little-endian as the server writes them), the codes they hold and the
// sizes of the server's tables.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t QUEUE_MAX_LINES = 50;      // command lines of a server
constexpr int32_t QUEUE_MAX_JOBS = 300;      // job records of a server
constexpr int32_t QUEUE_MAX_SERVERS = 25;    // server entries of a client
constexpr int32_t QUEUE_PROGRAM_TYPES = 30;  // rows of the analysis program list

enum : int32_t { PRIO_HIGH = 1, PRIO_NORMAL = 2, PRIO_LOW = 4, PRIO_OVERNIGHT = 8 };
enum : uint8_t { JOB_ACTIVE = 1, JOB_PENDING = 2, JOB_COMPLETED = 4, JOB_RETRIEVED = 8 };
enum : int32_t { XFER_SHARED = 0, XFER_FTP = 1 };

struct QueueCommandLine {
    char title[50];     // 0: shown to users; empty marks an unused row and ends the list
    char command[250];  // 50: the program's command, with placeholders
    char dir[260];      // 300: job folder base; empty: the queue folder
    int32_t prog;       // 560: analysis program row
    int32_t maxJob;     // 564: >0 a limit, <0 linked to line ~maxJob, 0 a limit of 1
};
static_assert(sizeof(QueueCommandLine) == 568);
static_assert(offsetof(QueueCommandLine, command) == 50);
static_assert(offsetof(QueueCommandLine, dir) == 300);
static_assert(offsetof(QueueCommandLine, prog) == 560);
static_assert(offsetof(QueueCommandLine, maxJob) == 564);

struct JobRecord {
    int32_t priority;      // 0: PRIO_*
    int32_t submitted;     // 4: seconds since 1970 when the server accepted the job
    int32_t started;       // 8
    int32_t finished;      // 12
    char name[50];         // 16: unique without regard to case; empty: a free record
    char user[100];        // 66
    char client[100];      // 166
    char clientFile[260];  // 266: the input file on the submitting computer
    char serverFile[260];  // 526: the input file on the server (in the job folder once accepted)
    char options[100];     // 786
    char command[4];       // 886: command-line index as decimal text
    char retrieve[2];      // 890: "Y" or "N"
    char deleteAfter[2];   // 892: "Y" or "N"
    uint8_t status;        // 894: JOB_*
    uint8_t padding;       // 895
    int32_t process;       // 896: the server's process while Active, else 0
};
static_assert(sizeof(JobRecord) == 900);
static_assert(offsetof(JobRecord, name) == 16);
static_assert(offsetof(JobRecord, user) == 66);
static_assert(offsetof(JobRecord, client) == 166);
static_assert(offsetof(JobRecord, clientFile) == 266);
static_assert(offsetof(JobRecord, serverFile) == 526);
static_assert(offsetof(JobRecord, options) == 786);
static_assert(offsetof(JobRecord, command) == 886);
static_assert(offsetof(JobRecord, retrieve) == 890);
static_assert(offsetof(JobRecord, deleteAfter) == 892);
static_assert(offsetof(JobRecord, status) == 894);
static_assert(offsetof(JobRecord, padding) == 895);
static_assert(offsetof(JobRecord, process) == 896);
