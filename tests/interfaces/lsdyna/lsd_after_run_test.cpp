// The end of an LS-DYNA run: the shell's handler of the completion message reads the d3plot the
// run left beside its deck (run kind 28) into output sets without a further command, and refuses
// a file that is not that run's.
#include <sys/time.h>
#include <utime.h>

#include <cstring>
#include <fstream>

#include "app/import_dispatch.h"
#include "core/analysis_job.h"
#include "tests/interfaces/lsdyna/lsd_fixture.h"

namespace {

class DynaAfterRunTest : public DynaReadTest {
protected:
    // A job record as the solver start leaves it: the deck and the d3plot beside it.
    void StartJob(const std::string& deck, const std::string& results)
    {
        AnalysisJobRecord* job = Job_Create();
        ASSERT_NE(job, nullptr);
        job->runKind = 28;
        job->byMessage = 1;
        std::snprintf(job->jobPath, sizeof job->jobPath, "%s", deck.c_str());
        std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", results.c_str());
    }
    static void Age(const std::string& path, long seconds)
    {
        struct utimbuf t;
        t.actime = t.modtime = time(nullptr) - seconds;
        utime(path.c_str(), &t);
    }
    void TearDown() override
    {
        Job_Reset();
        DynaReadTest::TearDown();
    }
};

TEST_F(DynaAfterRunTest, TheRunsDatabaseIsReadWhenTheRunEnds)
{
    const std::string d3plot = Write(R"({"states": 2})");
    const std::string deck = lastFolder + "/job.dyn";
    std::ofstream(deck) << "*KEYWORD\n*END\n";
    Age(deck, 60);
    StartJob(deck, d3plot);
    App_OnAnalysisExit(1, 0);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_EQ(Count(DBT_NODE), 24);
    EXPECT_EQ(Job_Pending(), nullptr);
}

TEST_F(DynaAfterRunTest, OlderOrForeignFilesAreNotRead)
{
    const std::string d3plot = Write(R"({"states": 2})");
    const std::string deck = lastFolder + "/job.dyn";
    std::ofstream(deck) << "*KEYWORD\n*END\n";
    Age(d3plot, 3600);  // left by an earlier run
    StartJob(deck, d3plot);
    App_OnAnalysisExit(1, 0);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_EQ(LinesWith("was not written by the analysis just run"), 1);
    // A results path in another folder than the deck's.
    StartJob(dir + "/job.dyn", d3plot);
    App_OnAnalysisExit(1, 0);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_EQ(LinesWith("was not written by the analysis just run"), 2);
    // Without a job record nothing is read; a failed run reads nothing either.
    EXPECT_FALSE(Dyna_ReadResultsAfterRun(1, 0));
    StartJob(deck, d3plot);
    EXPECT_FALSE(Dyna_ReadResultsAfterRun(0, 0));
    EXPECT_EQ(Count(DBT_NODE), 0);
}

}  // namespace
