// Starting the solver on a finished deck: the argument words, the job record and the completion
// message, and the runs that must not start, must not read old results or end badly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "interfaces/ansys/ansys_writer.h"

namespace {

int g_ans_solver_posted = 0;

class AnsSolverTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        AnsysWriter_Reset();
        std::string tmpl = "/tmp/tarko_ansrun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // The stand-in solver: logs each argument on a line of its own and, unless told not to,
        // writes the job's results file; FAKE_EXIT gives its exit code.
        std::ofstream(dir + "/fake ansys") << "#!/bin/sh\n"
                                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                                              "[ -z \"$FAKE_NO_RESULTS\" ] && echo results > \"$2.rst\"\n"
                                              "exit ${FAKE_EXIT:-0}\n";
        chmod((dir + "/fake ansys").c_str(), 0755);
        setenv("FAKE_LOG", (dir + "/log.txt").c_str(), 1);
        setenv("ANSYS_EXE", (dir + "/fake ansys").c_str(), 1);
        unsetenv("FAKE_NO_RESULTS");
        unsetenv("FAKE_EXIT");
        g_ans_solver_posted = 0;
        AnsWriterHooks hooks{};
        hooks.postAnalysisExit = [](int32_t code) { g_ans_solver_posted = code; };
        Ans_InstallWriterHooks(hooks);
    }
    void TearDown() override
    {
        for (const char* v : {"ANSYS_EXE", "FAKE_LOG", "FAKE_NO_RESULTS", "FAKE_EXIT"}) unsetenv(v);
        AnsysWriter_Reset();
        Job_Reset();
        Msg_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::string> LogWords()
    {
        std::vector<std::string> out;
        std::ifstream f(dir + "/log.txt");
        for (std::string line; std::getline(f, line);) out.push_back(line);
        return out;
    }
    static bool Printed(const std::string& text)
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t n = 1; n <= Msg_LineCount(); ++n)
            if (Msg_ReadHistoryLine(n, buf) && std::string(buf).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AnsSolverTest, ArgumentVectorJobRecordAndCompletionMessage)
{
    const std::string deck = dir + "/my deck;x.ans";
    std::ofstream(deck) << "/PREP7\n";
    ASSERT_TRUE(Ans_RunSolver(deck.c_str(), true, false, 64));
    const std::vector<std::string> expected = {"-j", dir + "/my deck;x",     "-i", deck,
                                               "-o", dir + "/my deck;x.prt", "-m", "64"};
    EXPECT_EQ(LogWords(), expected);
    const AnalysisJobRecord* job = Job_Pending();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, 5);
    EXPECT_EQ(std::string(job->jobPath), deck);
    EXPECT_EQ(std::string(job->resultsPath), dir + "/my deck;x.rst");
    EXPECT_EQ(job->byMessage, 1);
    EXPECT_EQ(g_ans_solver_posted, 1);
}

TEST_F(AnsSolverTest, NoMemoryOptionWithoutMemory)
{
    const std::string deck = dir + "/d.ans";
    std::ofstream(deck) << "/PREP7\n";
    ASSERT_TRUE(Ans_RunSolver(deck.c_str(), true, false, 0));
    EXPECT_EQ(LogWords().size(), 6u);
}

TEST_F(AnsSolverTest, RelativeMissingOrOverlongProgramStartsNothing)
{
    const std::vector<std::string> programs = {"fake ansys", dir + "/missing", "/" + std::string(300, 'a')};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program.substr(0, 40));
        setenv("ANSYS_EXE", program.c_str(), 1);
        EXPECT_FALSE(Ans_RunSolver((dir + "/d.ans").c_str(), true, false, 0));
        EXPECT_FALSE(std::filesystem::exists(dir + "/log.txt"));
        EXPECT_EQ(Job_Pending(), nullptr);
        EXPECT_EQ(g_ans_solver_posted, 0);
    }
    EXPECT_TRUE(Printed("Unable to Run Analysis."));
}

TEST_F(AnsSolverTest, StaleResultsAreNotTakenAndAFailedRunIsReported)
{
    setenv("FAKE_NO_RESULTS", "1", 1);
    setenv("FAKE_EXIT", "3", 1);
    std::ofstream(dir + "/old.rst") << "stale\n";
    EXPECT_FALSE(Ans_RunSolver((dir + "/old.ans").c_str(), true, false, 0));
    EXPECT_EQ(LogWords().size(), 6u);  // the solver ran
    EXPECT_FALSE(std::filesystem::exists(dir + "/old.rst"));
    EXPECT_EQ(Job_Pending(), nullptr);
    EXPECT_EQ(g_ans_solver_posted, 0);
    EXPECT_TRUE(Printed("exit code 3"));
    EXPECT_TRUE(Printed("No results"));
}

TEST_F(AnsSolverTest, HeatTransferResultsFile)
{
    std::ofstream(dir + "/fake ansys") << "#!/bin/sh\necho r > \"$2.rth\"\n";
    const std::string deck = dir + "/t.ans";
    ASSERT_TRUE(Ans_RunSolver(deck.c_str(), true, true, 0));
    ASSERT_NE(Job_Pending(), nullptr);
    EXPECT_EQ(std::string(Job_Pending()->resultsPath), dir + "/t.rth");
}

}  // namespace
