// The pending analysis job record.
#include "core/analysis_job.h"

#include <new>

namespace {
// Keeps one heap record behind a static pointer that starts null.
struct JobState {
    AnalysisJobRecord* pending;
};
JobState s_job;
}  // namespace

AnalysisJobRecord* Job_Create()
{
    Job_Free();
    // A failed allocation leaves null here, with the old record already freed.
    s_job.pending = new (std::nothrow) AnalysisJobRecord{};
    return s_job.pending;
}

AnalysisJobRecord* Job_Pending() { return s_job.pending; }

void Job_Free()
{
    delete s_job.pending;
    // A repeated Job_Free then deletes null, a no-op.
    s_job.pending = nullptr;
}

void Job_Reset() { Job_Free(); }
