// Starting the NASTRAN solvers on a finished deck: the argument words the stand-in solver
// receives, the job record and completion message, the exit codes that count as failures, the
// programs that are refused and the splitting of free-text options.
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
#include "interfaces/deck/deck_run.h"
#include "interfaces/nastran/nas_launch.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

int g_posted = 0;

class NasLaunchTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        NastranWriter_Reset();
        std::string tmpl = "/tmp/tarko_nasrun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // The stand-in solver logs each argument on a line of its own and, unless told not to,
        // writes the results file beside the deck (first argument) with FAKE_EXT.
        std::ofstream(dir + "/fake solver") << "#!/bin/sh\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                                               "[ -z \"$FAKE_NO_RESULTS\" ] && echo r > \"${1%.*}$FAKE_EXT\"\n"
                                               "exit ${FAKE_EXIT:-0}\n";
        chmod((dir + "/fake solver").c_str(), 0755);
        setenv("FAKE_LOG", (dir + "/log.txt").c_str(), 1);
        setenv("FAKE_EXT", ".f06", 1);
        for (const char* v : {"FAKE_NO_RESULTS", "FAKE_EXIT", "KZWNAST_EXE", "NENAST_EXE", "NASTDIR"}) unsetenv(v);
        g_posted = 0;
        NasWriterHooks hooks{};
        hooks.postAnalysisExit = [](int32_t code) { g_posted = code; };
        Nas_InstallHooks(hooks);
    }
    void TearDown() override
    {
        for (const char* v : {"FAKE_LOG", "FAKE_EXT", "FAKE_NO_RESULTS", "FAKE_EXIT", "KZWNAST_EXE", "NENAST_EXE"})
            unsetenv(v);
        NastranWriter_Reset();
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

TEST_F(NasLaunchTest, KzwDirectRunPassesTheDeckAsOneWordAndLeavesTheJobRecord)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    const std::string deck = dir + "/my deck;x.dat";
    std::ofstream(deck) << "CEND\n";
    ASSERT_TRUE(Nas_RunKzwNastranDirect(deck.c_str(), true));
    EXPECT_EQ(LogWords(), (std::vector<std::string>{deck, "bat=no"}));
    const AnalysisJobRecord* job = Job_Pending();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, NAS_JOB_KZW);
    EXPECT_EQ(std::string(job->jobPath), deck);
    EXPECT_EQ(std::string(job->resultsPath), dir + "/my deck;x.f06");
    EXPECT_EQ(job->byMessage, 1);
    EXPECT_EQ(g_posted, 1);
    EXPECT_TRUE(Printed("Starting " + dir + "/fake solver"));
}

TEST_F(NasLaunchTest, NeDirectRunTakesTheTnoFile)
{
    setenv("NENAST_EXE", (dir + "/fake solver").c_str(), 1);
    setenv("FAKE_EXT", ".tno", 1);
    const std::string deck = dir + "/plate.nas";
    ASSERT_TRUE(Nas_RunNeNastran(deck.c_str(), true));
    EXPECT_EQ(LogWords(), (std::vector<std::string>{deck}));
    ASSERT_NE(Job_Pending(), nullptr);
    EXPECT_EQ(Job_Pending()->runKind, NAS_JOB_NE);
    EXPECT_EQ(std::string(Job_Pending()->resultsPath), dir + "/plate.tno");
}

TEST_F(NasLaunchTest, ExitCodesAndMissingResults)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    const std::string deck = dir + "/d.dat";
    struct Case {
        const char* exit;
        bool results;
        bool ok;
        const char* message;
    };
    // Exit code 1 still counts as a finished KZW run; 3 does not, whatever it left behind.
    for (const Case& c : {Case{"1", true, true, nullptr}, Case{"3", true, false, "exit code 3"},
                          Case{"0", false, false, "No results"}}) {
        SCOPED_TRACE(c.exit);
        Job_Reset();
        g_posted = 0;
        setenv("FAKE_EXIT", c.exit, 1);
        if (c.results) unsetenv("FAKE_NO_RESULTS");
        else setenv("FAKE_NO_RESULTS", "1", 1);
        EXPECT_EQ(Nas_RunKzwNastranDirect(deck.c_str(), true), c.ok);
        EXPECT_EQ(Job_Pending() != nullptr, c.ok);
        EXPECT_EQ(g_posted, c.ok ? 1 : 0);
        if (c.message) EXPECT_TRUE(Printed(c.message));
    }
}

TEST_F(NasLaunchTest, ResultsOlderThanTheRunAreNotTaken)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    setenv("FAKE_NO_RESULTS", "1", 1);
    std::ofstream(dir + "/old.f06") << "stale\n";
    EXPECT_FALSE(Nas_RunKzwNastranDirect((dir + "/old.dat").c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(dir + "/old.f06"));
    EXPECT_EQ(Job_Pending(), nullptr);
}

TEST_F(NasLaunchTest, RelativeMissingOrNonExecutableProgramsAreRefusedByName)
{
    std::ofstream(dir + "/plain") << "#!/bin/sh\n";
    for (const std::string& program : {std::string("fake solver"), dir + "/missing", dir + "/plain", dir}) {
        SCOPED_TRACE(program);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        setenv("KZWNAST_EXE", program.c_str(), 1);
        EXPECT_FALSE(Nas_RunKzwNastranDirect((dir + "/d.dat").c_str(), true));
        EXPECT_FALSE(std::filesystem::exists(dir + "/log.txt"));
        EXPECT_TRUE(Printed("Can not find file " + program));
        EXPECT_EQ(Job_Pending(), nullptr);
    }
    // Without the variable nothing happens and nothing is printed.
    unsetenv("KZWNAST_EXE");
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
    EXPECT_FALSE(Nas_RunKzwNastranDirect((dir + "/d.dat").c_str(), true));
    EXPECT_EQ(Msg_LineCount(), 0);
}

TEST_F(NasLaunchTest, OptionWordsSplitOnBlanksGroupQuotesAndRefuseControlCharacters)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    for (const Case& c : {Case{"", {}}, Case{"  a  b\tc ", {"a", "b", "c"}},
                          Case{"x=\"two words\" y", {"x=two words", "y"}}, Case{"\"\"", {""}},
                          Case{"a;rm -rf", {"a;rm", "-rf"}}, Case{"\"open end", {"open end"}}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        EXPECT_TRUE(Deck_SplitWords(c.text, &words));
        EXPECT_EQ(words, c.words);
    }
    std::vector<std::string> words = {"kept"};
    EXPECT_FALSE(Deck_SplitWords("a\nb", &words));
    EXPECT_FALSE(Deck_SplitWords("a\x1b[0m", &words));
    EXPECT_EQ(words, std::vector<std::string>{"kept"});
}

}  // namespace
