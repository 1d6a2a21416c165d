// The after-run loaders: by the run's status they read the listing named in the job record
// without asking for it, ask first after warnings, or only report.
#include <cstdio>

#include "core/analysis_job.h"
#include "platform/win/win_defs.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

class F06AfterRunTest : public F06ReadTest {
protected:
    void TearDown() override
    {
        Job_Reset();
        F06ReadTest::TearDown();
    }
    static void PendingJob(const std::string& results)
    {
        AnalysisJobRecord* job = Job_Create();
        std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", results.c_str());
    }
};

TEST_F(F06AfterRunTest, StatusDecidesWhatIsRead)
{
    EXPECT_FALSE(Nas_LoadKzwResultsAfterRun(1));  // no job record
    EXPECT_FALSE(Nas_LoadKzwResultsAfterRun(0));
    EXPECT_TRUE(Printed("Analysis did not Complete. No Results are available for PostProcessing."));
    PendingJob(Fixture("energy.f06"));
    EXPECT_TRUE(Nas_LoadJelResultsAfterRun(7));
    EXPECT_TRUE(Printed("Analysis Complete (7). Waiting for Results..."));
    EXPECT_TRUE(Nas_LoadJelResultsAfterRun(3));
    EXPECT_TRUE(Printed("Data Check Run. No Results are Available for PostProcessing."));
    WinNull_InputKeystroke('N', 0);
    EXPECT_TRUE(Nas_LoadKzwResultsAfterRun(2));
    EXPECT_TRUE(Sets().empty());
    // Read without the file dialog and without the question before reading.
    EXPECT_TRUE(Nas_LoadKzwResultsAfterRun(1));
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets().begin()->second.title, "KZW/NASTRAN Case 3");
    EXPECT_EQ(Sets().begin()->second.source, 4);
}
