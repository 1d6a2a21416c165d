// Starting the solver on a finished deck: the argument words, the job record and the completion
// message, and the runs that must not start or must not read old results.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/cfb/cfb.h"

namespace {

// Runs Abq_RunSolver against a shell script standing in for the solver and judges each call by its
// traces: the argument log, the pending job record and the code given to the postAnalysisExit
// hook. The fixture steers the script through environment variables, which the child process
// inherits. The hook's lambda captures nothing, so the posted code reaches the tests through this
// global, which SetUp sets back to 0.
int g_posted = 0;

class AbqSolverTest : public ::testing::Test {
protected:
    std::string dir, oldCwd;

    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        AbaqusWriter_Reset();
        std::string tmpl = "/tmp/tarko_abqrun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        oldCwd = std::filesystem::current_path().string();
        // The script writes "$job.fil" relative to its working folder. The working folder belongs
        // to the whole process, so TearDown goes back to the old one before deleting this one.
        std::filesystem::current_path(dir);
        // The stand-in solver: logs each argument on a line of its own and, unless told not to,
        // writes the job's results file in the current folder.
        std::ofstream(dir + "/fake_abaqus") << "#!/bin/sh\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                                               "[ -n \"$FAKE_NO_RESULTS\" ] && exit 0\n"
                                               "job=${1#job=}\n"
                                               "echo results > \"$job.fil\"\n"
                                               "exit 0\n";
        // The temporary stream above is closed at the end of its statement, so the script is
        // complete on disk here; it still needs the execute bit to be started by path.
        chmod((dir + "/fake_abaqus").c_str(), 0755);
        setenv("FAKE_LOG", (dir + "/log.txt").c_str(), 1);
        unsetenv("FAKE_NO_RESULTS");
        g_posted = 0;
        AbqDriverHooks hooks{};
        hooks.postAnalysisExit = [](int32_t code) { g_posted = code; };
        Abq_InstallDriverHooks(hooks);
    }
    void TearDown() override
    {
        unsetenv("ABAQUS_EXE");
        unsetenv("FAKE_LOG");
        unsetenv("FAKE_NO_RESULTS");
        std::filesystem::current_path(oldCwd);
        AbaqusWriter_Reset();
        Job_Reset();
        Msg_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // One entry per logged line, so an argument with blanks stays a single entry; a missing log
    // gives an empty vector.
    std::vector<std::string> LogWords()
    {
        std::vector<std::string> out;
        std::ifstream f(dir + "/log.txt");
        for (std::string line; std::getline(f, line);) out.push_back(line);
        return out;
    }
};

TEST_F(AbqSolverTest, DeckPathWithBlanksAndSemicolonArrivesAsOneWord)
{
    setenv("ABAQUS_EXE", (dir + "/fake_abaqus").c_str(), 1);
    const std::string deck = dir + "/my deck;x.inp";
    std::ofstream(deck) << "*NODE\n";
    ASSERT_TRUE(Abq_RunSolver(deck.c_str(), true));
    const std::vector<std::string> words = LogWords();
    // A shell splitting the unquoted path would break it at the blank and the semicolon, changing
    // this count.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "job=my deck;x");
    EXPECT_EQ(words[1], "input=" + dir + "/my deck;x");
    EXPECT_EQ(words[2], "interactive");
    const AnalysisJobRecord* job = Job_Pending();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, 16);
    EXPECT_EQ(std::string(job->jobPath), deck);
    EXPECT_EQ(std::string(job->resultsPath), dir + "/my deck;x.fil");
    EXPECT_EQ(job->byMessage, 1);
    EXPECT_EQ(g_posted, 1);
}

TEST_F(AbqSolverTest, RelativeOrMissingProgramStartsNothing)
{
    // The first two name the script that does exist in the current folder, so being relative is
    // what refuses them; the third is absolute but absent.
    for (const std::string& program : std::vector<std::string>{"fake_abaqus", "./fake_abaqus", dir + "/missing"}) {
        SCOPED_TRACE(program);
        setenv("ABAQUS_EXE", program.c_str(), 1);
        EXPECT_FALSE(Abq_RunSolver((dir + "/d.inp").c_str(), true));
        EXPECT_FALSE(std::filesystem::exists(dir + "/log.txt"));
        EXPECT_EQ(Job_Pending(), nullptr);
        EXPECT_EQ(g_posted, 0);
    }
}

TEST_F(AbqSolverTest, ResultsLeftFromAnEarlierRunAreNotTaken)
{
    setenv("ABAQUS_EXE", (dir + "/fake_abaqus").c_str(), 1);
    // The script now exits with 0 before writing results, so a zero exit status alone must not
    // count as success.
    setenv("FAKE_NO_RESULTS", "1", 1);
    // Shares the stem of old.inp, so it sits exactly where this run's results would be expected.
    std::ofstream(dir + "/old.fil") << "stale\n";
    EXPECT_FALSE(Abq_RunSolver((dir + "/old.inp").c_str(), true));
    EXPECT_EQ(LogWords().size(), 3u);  // the solver ran
    EXPECT_FALSE(std::filesystem::exists(dir + "/old.fil"));
    EXPECT_EQ(Job_Pending(), nullptr);
    EXPECT_EQ(g_posted, 0);
}

}  // namespace
