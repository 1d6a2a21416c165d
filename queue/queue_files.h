// The queue's shared files: the queue file "Welk.que" (encoded, parsed in either byte order,
// written by the server), the job request files "*.job" (section "WelkServer"), the job folders,
// and the list of analysis program types with the words shown for status and priority.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/records/queue_records.h"
#include "queue/queue_state.h"

// Row k of the program type list ("5..ANSYS"), and the value stored for it (the number before
// the first "."); nullptr and -1 outside 0 to 29.
const char* Queue_ProgramTypeText(int32_t row);
int32_t Queue_ProgramTypeValue(int32_t row);
const char* Queue_StatusLetter(uint8_t status);    // "A", "P", "C", else "R"
const char* Queue_StatusWord(uint8_t status);      // "Active", "Pending", "Completed", else "Retrieved"
const char* Queue_PriorityWord(int32_t priority);  // "High", "Normal", "Low", else "Overnight"

// The queue file's bytes: the rows up to the first with an empty title, the jobs whose name is
// not empty, little-endian.
std::string Queue_EncodeQueueFile(int32_t time, const QueueCommandLine* lines, int32_t lineCount, const JobRecord* jobs,
                                  int32_t jobCount);
enum : int32_t { QUEUE_FILE_OK = 0, QUEUE_FILE_BAD_ORDER = 1, QUEUE_FILE_BAD = 2 };
// Parses the bytes of a queue file into content: QUEUE_FILE_BAD_ORDER for a byte-order word that is
// 1 in neither order, QUEUE_FILE_BAD (with a reason) for counts out of range or past the end of the
// file; content is then left as it was. Every text field read ends with a NUL.
int32_t Queue_ParseQueueFile(const uint8_t* data, size_t size, QueueFileContent* content, std::string* reason);
// Reads the file at path; false (content unchanged) when it cannot be opened or parsed.
bool Queue_ReadQueueFileAt(const char* path, QueueFileContent* content);
// Writes the server's queue file into its queue folder through a temporary name renamed into
// place; the time word is now, and at least the previous word plus 1.
bool Queue_WriteQueueFile();
// "Welk.que" in a queue folder.
void Queue_QueueFilePath(const char* queDir, char* out, size_t outSize);

// A file name inside a folder ("/" between them unless the folder ends with one).
void Queue_PathIn(const char* folder, const char* name, char* out, size_t outSize);
// A job's folder: its command line's Dir with blanks trimmed when not empty, else the queue
// folder, and the job name as the last element. lines: the command lines the index refers to.
void Queue_JobFolder(const char* queDir, const JobRecord* job, const QueueCommandLine* lines, char* out,
                     size_t outSize);
// The command-line index of a job (its decimal text); -1 when it is not 0 to 49.
int32_t Queue_JobCommandIndex(const JobRecord* job);
// True for a name that can stand as one file name: not empty, not "." or "..", without "/", "\"
// or control characters.
bool Queue_IsPlainName(const char* name);

// A job request file's keys, cut to the widths the server reads.
struct JobRequest {
    char finishJob[260];
    char deleteJob[260];
    char retrieveJob[260];
    char priorityJob[2];
    char resubmit[5];
    char user[100];
    char client[100];
    char jobname[50];
    char clientFile[260];
    char serverFile[260];
    char command[4];
    char commandOpt[100];
    char priority[2];
    char retrieve[2];
    char deleteAfter[2];
    uint32_t present;  // QUEUE_KEY_* bits of the keys the file holds (an empty value counts)
    uint32_t twice;    // QUEUE_KEY_* bits of the keys the file gives more than once
    bool lastLineCut;  // the file's last line has no line end: the file was cut while written
    bool noSection;    // the file has no "[WelkServer]" line
    int32_t sections;  // how many "[WelkServer]" lines (in any case) the file holds
    bool tooLarge;     // the file is longer than QUEUE_REQUEST_MAX_BYTES: not all of it is read
    uint32_t cut;      // QUEUE_KEY_* bits of the keys whose values are longer than their fields
};
// The longest request file read whole (a submission is a few hundred bytes).
constexpr long QUEUE_REQUEST_MAX_BYTES = 1L << 18;
// The keys of a request, as bits of JobRequest::present.
enum : uint32_t {
    QUEUE_KEY_FINISH = 1u << 0,
    QUEUE_KEY_DELETE = 1u << 1,
    QUEUE_KEY_RETRIEVE = 1u << 2,
    QUEUE_KEY_PRIORITYJOB = 1u << 3,
    QUEUE_KEY_RESUBMIT = 1u << 4,
    QUEUE_KEY_USER = 1u << 5,
    QUEUE_KEY_CLIENT = 1u << 6,
    QUEUE_KEY_JOBNAME = 1u << 7,
    QUEUE_KEY_CLIENTFILE = 1u << 8,
    QUEUE_KEY_SERVERFILE = 1u << 9,
    QUEUE_KEY_COMMAND = 1u << 10,
    QUEUE_KEY_COMMANDOPT = 1u << 11,
    QUEUE_KEY_PRIORITY = 1u << 12,
    QUEUE_KEY_RETRIEVEFLAG = 1u << 13,
    QUEUE_KEY_DELETEFLAG = 1u << 14,
    QUEUE_KEYS_SUBMISSION = 0x7FF0u  // the eleven keys every submission holds
};
bool Queue_ReadRequest(const char* path, JobRequest* request);
// Whether a request read by Queue_ReadRequest is whole: false, with the reason in why ("it lacks
// the keys Priority, Retrieve"), for a file cut while it was written or short of the keys its kind
// of request holds.
bool Queue_RequestWhole(const JobRequest* request, char* why, size_t whySize);
// Whether a request gives each of its keys once: false, with the reason in why ("it gives the key
// Jobname more than once"), for a request whose meaning depends on which of two values is taken.
bool Queue_RequestUnambiguous(const JobRequest* request, char* why, size_t whySize);
// Whether every value of a request is one its field holds as written: false, with the reason in
// why ("its Priority 16 is not 1, 2, 4 or 8"), for a value longer than its field or a flag or
// priority that is none of those a job takes. A request is never run with a value cut or replaced.
bool Queue_RequestValuesFit(const JobRequest* request, char* why, size_t whySize);
// A submission for the job ("[WelkServer]" then the keys in their order, a line each).
bool Queue_WriteSubmission(const char* path, const JobRecord* job, bool resubmit);
