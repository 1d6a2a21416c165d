// The Olmid results reader: the neutral results file (.res) of an Olmid run read into output sets,
// one per result step, with displacements, reactions and element results. Owns the reader's
// preset answers.
#pragma once
#include <cstdint>

// With a path the file is read without the file dialog and without asking to begin; without one
// the user chooses it. True when a file was read (its sets made as far as it went).
bool Olm_ReadResults(const char* path);
// After a run: state 0 reports that the run did not complete; state 1 reads the job record's
// results file; other states read nothing. False without a job record, for state 0 and when the
// read failed (the caller takes back its sets).
bool Olm_ReadResultsAfterRun(int32_t state, int32_t ignored);

// Questions of the reader answered without a box (1 yes, 0 no): for tools, tests and fuzzing.
// An answer preset for a message number wins over the default; -1 as default asks the user.
void Olm_PresetAnswer(int32_t msgId, int32_t answer);
void Olm_PresetDefaultAnswer(int32_t answer);
void Olm_ResetAnswers();
