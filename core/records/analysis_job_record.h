// The analysis job record: what a solver run started by an interface leaves for its completion,
// the run kind that picks the after-run reader, the deck and results files and the solver's window.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t JOB_PATH_CHARS = 260;

struct AnalysisJobRecord {
    int32_t runKind;                   // 0: AnalysisRunKind
    char jobPath[JOB_PATH_CHARS];      // 4: deck or job file
    char resultsPath[JOB_PATH_CHARS];  // 264: the file the after-run reader reads
    int32_t reserved;                  // 524: 0
    uint32_t window;                   // 528: window of the running analysis, 0 none
    uint8_t byMessage;                 // 532: completion arrives as "ANALYSIS_EXIT_CODE"
    uint8_t pad[3];                    // 533
};
static_assert(sizeof(AnalysisJobRecord) == 536);
static_assert(offsetof(AnalysisJobRecord, jobPath) == 4);
static_assert(offsetof(AnalysisJobRecord, resultsPath) == 264);
static_assert(offsetof(AnalysisJobRecord, reserved) == 524);
static_assert(offsetof(AnalysisJobRecord, window) == 528);
static_assert(offsetof(AnalysisJobRecord, byMessage) == 532);
