// The fatal scratch-file write failure and its headless answer.
#include <cstdio>
#include <cstdlib>

#include "core/db/db_internal.h"
#include "core/db/db_write_failure.h"
#include "core/db/model_file.h"
#include "core/settings.h"
#include "core/msg/unattended_answer.h"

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

}  // namespace

void Db_SetWriteFailureAsk(DbWriteFailureAsk ask) { s_ask = ask ? ask : AskWithoutDisplay; }

void Db_FatalWriteError()
{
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
