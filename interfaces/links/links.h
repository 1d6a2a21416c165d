// The neutral-file links to outside analysis programs: CAEFEM (the model and its results as a
// neutral file beside the model), Flowrin (a neutral file in, a neutral results file back) and the
// Harnik/G converter (a neutral file in, no results back). Each writes the neutral file, starts its
// program from an argument vector and leaves the pending job record of the run.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// What the links ask of the shell, installed at start-up; every entry may be null.
struct LinkHooks {
    const char* (*profilePath)();             // the profile file that names CAEFEM's folder; none: no folder
    bool (*kzwEdition)();                     // the program runs as the KZW edition; none: false
    void (*postAnalysisExit)(int32_t code);   // posts "ANALYSIS_EXIT_CODE"; none: nothing posted
};
void Link_InstallHooks(const LinkHooks& hooks);
void Link_Reset();  // tests: no hooks, no run pending

// The option dialog of the Harnik/G link.
constexpr int32_t HRN_IDD_OPTIONS = 398;

// ---- CAEFEM ----
// Export (dde 0) or Analyze (dde 1) with program code 19 or 20. The model is saved first; the
// neutral file goes to the model path with ".cae" unless an existing CAEFEM database is kept.
// Analyze has no DDE peer here: it is refused with a message and the neutral file is used.
char Caefem_WriteDeck(int32_t analysisType, int32_t programCode, uint8_t* changed, uint8_t dde);
// Starts CAEFEM on file with the database state "old" or "new"; CAEFEM reports its own end.
// True when it started and the job record (run kind 20) is pending.
bool Caefem_RunSolver(const char* file, const char* state, int32_t analysisType, uint8_t dde);
// The end of a CAEFEM run: status 1 or 2 reads the results it left in the .cae file.
bool Caefem_ReadResultsAfterRun(int32_t status, int32_t unused);

// ---- Flowrin ----
char Flow_WriteDeck(int32_t analysisType, uint8_t* changed, uint8_t run);
// Runs Flowrin on the neutral file and waits; always false once it ran (the job record and the
// posted completion carry the outcome).
bool Flow_RunSolver(const char* neutralPath, uint8_t run, int32_t analysisType);
bool Flow_ReadResultsAfterRun(int32_t status, int32_t unused);

// ---- Harnik/G ----
char Hrn_WriteDeck(int32_t analysisType, uint8_t* changed, uint8_t run);
// Dialog 398: the neutral file's option byte and the converter's mode (0 ALL, 1 DAT, 2 CCF).
bool Hrn_ShowOptions(int32_t analysisType, const char* path, uint8_t* options, int32_t* mode);
// Runs the converter on the neutral file in mode and waits; always false once it ran.
bool Hrn_RunConverter(const char* neutralPath, int32_t mode, int32_t analysisType);
// The converter's folder search: "tarko2hg.exe", else "tarko2hg.bat", along PATH and in the
// program folder (never the current folder). out (FILE_MAX_PATH bytes) empty when none is found.
bool Hrn_FindConverter(char* out, bool* batch);

// The working state of dialog 398 while it runs (HrnActiveOptions), valid during Hrn_ShowOptions.
struct HrnDialogState {
    uint8_t options;  // in: 32; out: 32 and the bits of the boxes
    int32_t mode;     // in/out
};
extern HrnDialogState* HrnActiveOptions;
