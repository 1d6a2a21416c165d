// Starting the solver on a finished keyword deck: the stand-in solver records its argument vector
// and writes "d3plot" beside the deck; one table of runs covers the run that is announced (job
// record of run kind 28, "ANALYSIS_EXIT_CODE" with wParam 1) and those that are not: a failing exit
// code, no results, stale results from before the run, a relative LSDYNA_EXE, and an unset one that
// hands the deck to the job queue.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "core/records/analysis_job_record.h"
#include "core/util/file_util.h"
#include "interfaces/lsdyna/lsdyna_writer.h"

namespace {

int g_dynaPosted = -1;

std::string DynaRunReadAll(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string DynaRunWaitForFile(const std::string& path)
{
    for (int k = 0; k < 100; ++k) {
        if (std::ifstream(path).good()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return DynaRunReadAll(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

class DynaSolverTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        DynaWriter_Reset();
        std::string tmpl = "/tmp/tarko_dynarun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // The stand-in solver: each argument on a line of its own, then the environment; the exit
        // code from FAKE_EXIT; "d3plot" beside the deck unless FAKE_NO_RESULTS is set.
        std::ofstream(dir + "/fake dyna") << "#!/bin/sh\n"
                                             "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                                             "env >> \"$FAKE_LOG.env\"\n"
                                             "deck=${1#I=}\n"
                                             "[ -z \"$FAKE_NO_RESULTS\" ] && echo states > \"${deck%/*}/d3plot\"\n"
                                             "exit ${FAKE_EXIT:-0}\n";
        chmod((dir + "/fake dyna").c_str(), 0755);
        // The stand-in queue client of the program folder.
        std::ofstream(dir + "/welkclient")
            << "#!/bin/sh\n"
               "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG.part\"\n"
               "mv \"$FAKE_LOG.part\" \"$FAKE_LOG\"\n";
        chmod((dir + "/welkclient").c_str(), 0755);
        File_SetProgramFolder(dir.c_str());
        g_dynaPosted = -1;
        DynaWriterHooks hooks{};
        hooks.postAnalysisExit = [](int32_t code) { g_dynaPosted = code; };
        Dyna_InstallHooks(hooks);
    }
    void TearDown() override
    {
        for (const char* v : {"LSDYNA_EXE", "FAKE_LOG", "FAKE_EXIT", "FAKE_NO_RESULTS"}) unsetenv(v);
        File_Reset();
        DynaWriter_Reset();
        Job_Reset();
        Msg_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(DynaSolverTest, OnlyACompletedRunWithFreshResultsIsAnnounced)
{
    struct Row {
        const char* name;
        const char* program;  // "abs": the stand-in by absolute path, "rel": by a relative name, "": unset
        const char* exitCode;
        bool noResults, staleResults;
        bool announced;
    };
    const Row rows[] = {
        {"finished run", "abs", "0", false, false, true},
        {"exit code 3", "abs", "3", false, false, false},
        {"no d3plot", "abs", "0", true, false, false},
        {"stale d3plot", "abs", "0", true, true, false},
        {"relative LSDYNA_EXE", "rel", "0", false, false, false},
        {"unset LSDYNA_EXE: the job queue", "", "0", false, false, false},
    };
    int32_t k = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Job_Reset();
        g_dynaPosted = -1;
        const std::string folder = dir + "/run " + std::to_string(++k) + ";x";
        std::filesystem::create_directories(folder);
        const std::string deck = folder + "/my deck;1.dyn";
        std::ofstream(deck) << "*KEYWORD\n*END\n";
        const std::string log = folder + "/argv.log";
        setenv("FAKE_LOG", log.c_str(), 1);
        setenv("FAKE_EXIT", r.exitCode, 1);
        if (r.noResults) setenv("FAKE_NO_RESULTS", "1", 1);
        else unsetenv("FAKE_NO_RESULTS");
        if (r.staleResults) std::ofstream(folder + "/d3plot") << "old states\n";
        const std::string program = dir + "/fake dyna";
        if (std::string(r.program) == "abs") setenv("LSDYNA_EXE", program.c_str(), 1);
        else if (std::string(r.program) == "rel") setenv("LSDYNA_EXE", "fake dyna", 1);
        else unsetenv("LSDYNA_EXE");

        EXPECT_EQ(Dyna_RunSolver(deck.c_str(), 1, 9), 0);

        const AnalysisJobRecord* job = Job_Pending();
        if (r.announced) {
            ASSERT_NE(job, nullptr);
            EXPECT_EQ(job->runKind, 28);
            EXPECT_EQ(std::string(job->jobPath), deck);
            EXPECT_EQ(std::string(job->resultsPath), folder + "/d3plot");
            EXPECT_EQ(g_dynaPosted, 1);
        } else {
            EXPECT_EQ(job, nullptr);
            EXPECT_EQ(g_dynaPosted, -1);
        }
        if (std::string(r.program) == "abs") {
            // The argument vector exactly: the program and "I=" with the absolute deck as one word.
            EXPECT_EQ(Lines(DynaRunReadAll(log)), (std::vector<std::string>{program, "I=" + deck}));
            EXPECT_NE(DynaRunReadAll(log + ".env").find("FAKE_LOG="), std::string::npos);
        } else if (std::string(r.program) == "rel") {
            EXPECT_FALSE(std::ifstream(log).good());
        } else {
            // The queue client: where it reaches this program (its process id), the code, the deck.
            EXPECT_EQ(Lines(DynaRunWaitForFile(log)),
                      (std::vector<std::string>{dir + "/welkclient", std::to_string(getpid()), "31", deck}));
        }
        if (r.staleResults) EXPECT_FALSE(std::ifstream(folder + "/d3plot").good());
    }
    char buf[MSG_HISTORY_RECORD_SIZE];
    std::string messages;
    for (int32_t n = 1; n <= Msg_LineCount(); ++n)
        if (Msg_ReadHistoryLine(n, buf)) messages += std::string(buf) + "\n";
    EXPECT_NE(messages.find("Can not find file fake dyna"), std::string::npos) << messages;
}

}  // namespace
