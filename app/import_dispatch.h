// The File import dispatch that start-up calls for the files of its command line: analysis decks
// and neutral files, results files and solid geometry, chosen by program code; and the analysis
// job record. This first form checks the file; the readers come with the analysis interfaces.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

bool App_ReadModelCmd(int32_t programCode, const char* file);
bool App_ReadResultsCmd(int32_t resultsFormat, const char* file);
// filterIndex 2 ACIS, 3 Parasolid.
bool App_ImportGeometryCmd(const char* file, const char* scaleText, int32_t filterIndex);
// Releases the analysis job record when there is one.
void App_FreeAnalysisJob();
// An analysis run has ended (registered message "ANALYSIS_EXIT_CODE"): wParam the completion kind.
void App_OnAnalysisExit(WPARAM completion, LPARAM job);
