// The fatal failure to write the scratch database: the user is told, and the program either ends
// at once or goes on without saving over the model (the scratch file is kept at close).
#pragma once
#include <cstdint>

enum : int32_t { DB_WRITE_FAILURE_CONTINUE = 1, DB_WRITE_FAILURE_ABORT = 12001 };

// Asks the user what to do after a failed write of the scratch file; answers 1 (go on) or 12001
// (end the program at once). The window layer installs the dialog; without one the question is
// printed on standard error and answered as go on.
typedef int32_t (*DbWriteFailureAsk)(const char* scratchName);
void Db_SetWriteFailureAsk(DbWriteFailureAsk ask);

// Shows the failure (once, until Db_ClearScratchWriteFailed; an error of the run, with its cause)
// and follows the answer; called by the database when a page cannot be had.
void Db_FatalWriteError();
// The result of a failed write of the scratch file, for the cause Db_FatalWriteError names.
void Db_NoteWriteResult(int32_t result);

// After a failure the model is read-only (no save over the model file) and the scratch file is kept.
bool Db_ScratchWriteFailed();
void Db_ClearScratchWriteFailed();
