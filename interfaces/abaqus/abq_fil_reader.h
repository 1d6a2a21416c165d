// The ABAQUS results-file reader: the ASCII results file (.fil, .fin) read into output sets, one
// per increment, mode or buckling eigenvalue, and, in model mode or over an empty model, the nodes,
// elements, properties and groups the file describes. Owns the reader's preset answers.
#pragma once
#include <cstdint>

// pathGiven: path is read without the file dialog and without asking to begin. modelMode: the
// model records build entities and the read ends at the first increment end. The result is not
// used by any caller (true when the file was opened).
bool Abq_ReadResults(bool pathGiven, const char* path, bool modelMode);
// After a run of the solver: by its completion code, the job record's results file is read. False
// without a job record, for code 0, and when the read failed (the caller takes back its sets).
bool Abq_ReadResultsAfterRun(int32_t completionCode);

// The hook the commands install: the autoscale of the views after a read built the file's model
// (none: nothing is fitted).
struct AbqFilUiHooks {
    void (*autoscale)();
};
void Abq_FilInstallUiHooks(const AbqFilUiHooks& hooks);

// Questions of the reader answered without a box (1 yes, 0 no): for tools, tests and fuzzing.
// An answer preset for a message number wins over the default; -1 as default asks the user.
void Abq_FilPresetAnswer(int32_t msgId, int32_t answer);
void Abq_FilPresetDefaultAnswer(int32_t answer);
void Abq_FilResetAnswers();
