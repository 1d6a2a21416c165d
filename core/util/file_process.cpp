// Starting outside programs and handing analysis jobs to the job-queue client. Programs are started
// from argument vectors: a deck path holding blanks or quotes reaches the program as one argument.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/util/file_util.h"
#include "platform/proc/process.h"

namespace {

// The job-queue client's file in the program folder (matched without regard to case).
constexpr const char* QUEUE_CLIENT = "welkclient";

// The question "OK to Begin Solution ?" (message 15082) needs the question dialog, which this build
// does not have yet: it is answered No, as every unanswered question of a run without input is.
bool AskBeginSolution() { return false; }

int32_t g_queueClient = 0;  // the process of the queue client last started

}  // namespace

bool File_RunProgram(const char* const* argv, int32_t mode, const char*, int32_t* exitCode)
{
    ProcId id = PROC_NONE;
    if (Proc_Start(argv, &id) != 0) return false;
    if (mode == FILE_RUN_WAIT || mode == FILE_RUN_WAIT_QUIET) {
        int32_t code = 0;
        if (Proc_Wait(id, &code) && exitCode) *exitCode = code;
    } else {
        Proc_Detach(id);
    }
    return true;
}

bool File_StartQueueClient(int32_t programCode, const char* filePath, bool noQuestion)
{
    char client[FILE_MAX_PATH];
    if (std::snprintf(client, sizeof client, "%s", QUEUE_CLIENT) >= static_cast<int>(sizeof client) ||
        !File_SetFolder(client, File_ProgramFolder()) || !File_ResolveCase(client) ||
        !File_Exists(client, nullptr, nullptr))
        return false;
    if (!noQuestion && !AskBeginSolution()) return false;
    // The client's arguments: where it reaches this program (its process id, which names its
    // local channel), the program code, the deck.
    char self[16], code[16];
    std::snprintf(self, sizeof self, "%i", static_cast<int>(getpid()));
    std::snprintf(code, sizeof code, "%i", static_cast<int>(programCode));
    const char* argv[] = {client, self, code, filePath ? filePath : "", nullptr};
    ProcId id = PROC_NONE;
    if (Proc_Start(argv, &id) != 0) return false;
    g_queueClient = id;
    Proc_Detach(id);
    return true;
}

int32_t File_QueueClientProcess() { return g_queueClient; }
void File_SetQueueClientProcess(int32_t pid) { g_queueClient = pid; }
