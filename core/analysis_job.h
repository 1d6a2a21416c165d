// The pending analysis job: the one job record of the last solver run, made by an interface's run
// function and taken by the shell when the run completes. Owns the record.
#pragma once

#include "core/records/analysis_job_record.h"

// A new zero-filled record that replaces (and frees) the one pending; the run function fills it.
AnalysisJobRecord* Job_Create();
AnalysisJobRecord* Job_Pending();  // null when no run is pending
void Job_Free();
void Job_Reset();
