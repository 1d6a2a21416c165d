// The ANSYS results readers: the revision 5 binary results file (*.rst, *.rth) and the revision 4.4
// postprocessing file (*.dat, internal or text form) read into output sets, one per load step and
// substep (or mode, or iteration). Owns the readers' preset answers.
#pragma once
#include <cstdint>

// pathGiven: path is read without the file dialog and without asking to begin. False, with the
// reader's message, when the file cannot be opened, is not a results file or ends early.
bool Ans_ReadResults(bool pathGiven, const char* path);
// After an ANSYS run: by its completion code, the job record's results file is read. False when
// the code is 0, no job record is pending or the read failed (the caller takes back its sets).
bool Ans_ReadResultsAfterRun(int32_t completionCode);
// The revision 4.4 file. *confirmed 0 asks before reading; the reader sets it to 0 at its end.
// path null or empty lets the user choose the file. Answers 1 when read, 0 when cancelled or
// refused (also a file of another kind), -1 when the file cannot be opened or ends in its header.
int32_t Ans_ReadResults44(uint8_t* confirmed, const char* path = nullptr);

// Questions of both readers answered without a box (1 yes, 0 no): for tools, tests and fuzzing.
// An answer preset for a message number wins over the default; -1 as default asks the user.
void Ans_ResPresetAnswer(int32_t msgId, int32_t answer);
void Ans_ResPresetDefaultAnswer(int32_t answer);
void Ans_ResResetAnswers();
// Tests: no read of either reader in progress, answers back to asking.
void Ans_ReadResultsReset();
