// Starting the solver on a finished NASTRAN deck: the direct runs of the KZW and NE solvers, the
// JEL batch run with its options dialog, and the hand-over to the KZW solver shell (local IPC).
// Every program is started from an argument vector; a finished run leaves the pending job record.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t NAS_IDD_JEL_OPTIONS = 363;

// Completion codes of the job record by solver.
enum : int32_t {
    NAS_JOB_KZW = 4,
    NAS_JOB_JEL = 26,
    NAS_JOB_NE = 31,
};

// The KZW route chooser: a direct run when "KZWNAST_EXE" is set outside the KZW edition, else the
// job queue, else the solver shell. True when a route was taken.
bool Nas_RunKzwNastran(const char* deckPath, const char* outputPath, uint8_t* changeFlags, uint8_t* handedToShell,
                       bool runRequested, bool saveDatabases, bool restartPrevious);
bool Nas_RunKzwNastranDirect(const char* deckPath, bool runRequested);
bool Nas_RunNeNastran(const char* deckPath, bool runRequested);
bool Nas_RunJelNastran(const char* deckPath, bool runRequested);
// Dialog 363 "JEL/NASTRAN Analysis Parameters".
intptr_t Nas_JelOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
