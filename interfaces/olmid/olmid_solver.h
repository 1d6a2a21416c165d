// The Olmid solver start: the command file of a run, the Olmid program named by OLMID_EXE started
// and waited for, and the job record that hands the results file of that run to the results
// reader. Owns the hooks the shell installs for it.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct OlmidHooks {
    void (*postAnalysisExit)(int32_t code);  // posts "ANALYSIS_EXIT_CODE"; none: nothing posted
};
void Olm_InstallHooks(const OlmidHooks& hooks);

// Runs Olmid on the deck (a FILE_MAX_PATH buffer; it is left ending ".RES"). True when the run
// ended with exit code 0 and left a results file newer than its start; the job record then names
// it and the completion message is posted. Every failure is reported and leaves no job record.
bool Olm_StartSolver(char* deckPath);
// Analyze on an existing deck: the deck chosen by the user, then Olm_StartSolver.
bool Olm_RunSolver(HWND owner);
