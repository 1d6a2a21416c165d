// The fatal scratch-file write failure and its headless answer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db_internal.h"
#include "core/db/db_messages.h"
#include "core/db/db_write_failure.h"
#include "core/db/model_file.h"
#include "core/settings.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "platform/cfb/cfb.h"

namespace {

int32_t AskWithoutDisplay(const char* scratchName)
{
    fprintf(stderr,
            "Unable to Write to Model Scratch File\n"
            "Scratch file: %s\n"
            "1. Exit without saving.\n"
            "2. Copy the scratch file elsewhere and rename it to .MOD.\n"
            "3. Make room on the disk.\n"
            "4. Reopen the copy and run File Rebuild with the Full Rebuild option.\n",
            scratchName && *scratchName ? scratchName : "(none)");
    Msg_AnswerUnattended("Unable to Write to Model Scratch File");
    return DB_WRITE_FAILURE_CONTINUE;
}

DbWriteFailureAsk s_ask = AskWithoutDisplay;
int32_t s_lastResult = CFB_OK;  // the last failed write's result and system error, for the message
int s_lastOsError = 0;

}  // namespace

void Db_SetWriteFailureAsk(DbWriteFailureAsk ask) { s_ask = ask ? ask : AskWithoutDisplay; }

void Db_NoteWriteResult(int32_t result)
{
    if (result == CFB_OK) return;
    s_lastResult = result;
    s_lastOsError = Cfb_LastOsError();
}

void Db_FatalWriteError()
{
    // Asked once: the writes of the rest of the command fail too, and a question a write would
    // have it answered millions of times over (a mesher writes a page every few nodes).
    if (g_db.writeFailed) return;
    // Said once as an error with its cause, so that a run without a display ends in failure.
    char cause[256];
    if (s_lastResult == CFB_E_IO && s_lastOsError != 0)
        std::snprintf(cause, sizeof cause, "%s (%s)", Cfb_ResultText(s_lastResult), std::strerror(s_lastOsError));
    else if (s_lastResult != CFB_OK)
        std::snprintf(cause, sizeof cause, "%s", Cfb_ResultText(s_lastResult));
    else
        std::snprintf(cause, sizeof cause, "a page could not be written");
    Msg_Print(MSGF_ERROR, MSG_SCRATCH_WRITE_FAILED, g_db.path[0] ? g_db.path : "(none)", cause);
    s_lastResult = CFB_OK;
    if (s_ask(g_db.path) == DB_WRITE_FAILURE_ABORT) abort();  // at once: no clean-up, no save
    // From now on the model is read-only (never saved over its file) and the scratch file, which
    // may hold the only copy of the latest work, is kept at close.
    g_db.writeFailed = true;
    Model_SetReadOnly(true);
    Core_Settings().KillScratchFile = false;
    Db_FlushCache();
}

bool Db_ScratchWriteFailed() { return g_db.writeFailed; }
void Db_ClearScratchWriteFailed() { g_db.writeFailed = false; }
