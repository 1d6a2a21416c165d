// Starting Olmid: the command file, the program named by OLMID_EXE started without a shell, the
// job record and the completion message, the runs that must not start or must not read results
// that the run did not write, and the whole road through the built program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "interfaces/olmid/olmid_solver.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

int g_posted = 0;

std::string ReadWhole(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stand-in solver: logs its arguments and working folder, then copies $FAKE_RESULTS to the
// results name the command file gives (eighth line), unless that variable is empty; exits with
// $FAKE_EXIT (0 when unset).
void WriteFakeOlmid(const std::string& path)
{
    std::ofstream(path) << "#!/bin/sh\n"
                           "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$FAKE_LOG\"\n"
                           "res=$(sed -n 8p QLSTART | tr -d '\\r')\n"
                           "[ -n \"$FAKE_RESULTS\" ] && cp \"$FAKE_RESULTS\" \"$res\"\n"
                           "exit ${FAKE_EXIT:-0}\n";
    chmod(path.c_str(), 0755);
}

class OlmSolverTest : public ::testing::Test {
protected:
    std::string dir, oldCwd;

    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        std::string tmpl = "/tmp/tarko_olmrun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        oldCwd = std::filesystem::current_path().string();
        std::filesystem::current_path(dir);
        WriteFakeOlmid(dir + "/fake_olmid");
        std::ofstream(dir + "/fixture.res") << "Olmid NEUTRAL RESULTS FILE\n";
        std::ofstream(dir + "/beam.inp") << "deck\n";
        setenv("FAKE_LOG", (dir + "/log.txt").c_str(), 1);
        setenv("FAKE_RESULTS", (dir + "/fixture.res").c_str(), 1);
        unsetenv("FAKE_EXIT");
        setenv("OLMID_EXE", (dir + "/fake_olmid").c_str(), 1);
        g_posted = 0;
        Olm_InstallHooks(OlmidHooks{[](int32_t code) { g_posted = code; }});
    }
    void TearDown() override
    {
        for (const char* v : {"OLMID_EXE", "FAKE_LOG", "FAKE_RESULTS", "FAKE_EXIT"}) unsetenv(v);
        std::filesystem::current_path(oldCwd);
        Job_Reset();
        Msg_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool Start()
    {
        char deck[260];
        std::snprintf(deck, sizeof deck, "%s", (dir + "/beam.inp").c_str());
        return Olm_StartSolver(deck);
    }
    static bool Printed(const std::string& text)
    {
        char buf[200];
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(OlmSolverTest, CommandFileJobRecordAndCompletion)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> lines;
    std::istringstream q(ReadWhole(dir + "/QLSTART"));
    for (std::string l; std::getline(q, l);) lines.push_back(l.substr(0, l.find('\r')));
    const std::vector<std::string> expected = {"QLSTART",         "TARKO", " ", dir + "/beam.inp",
                                               dir + "/beam.OUT", " ",     " ", dir + "/beam.RES"};
    EXPECT_EQ(lines, expected);
    // Started in this folder with no arguments at all: the command file carries the job.
    EXPECT_EQ(ReadWhole(dir + "/log.txt"), dir + "\n");
    const AnalysisJobRecord* job = Job_Pending();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, PROG_OLMID);
    EXPECT_EQ(job->byMessage, 1);
    EXPECT_EQ(std::string(job->jobPath), dir + "/beam.RES");
    EXPECT_EQ(std::string(job->resultsPath), dir + "/beam.RES");  // found in the case the solver wrote
    EXPECT_EQ(g_posted, 1);
}

TEST_F(OlmSolverTest, RunsThatMustNotStartOrMustNotReadResults)
{
    struct Row {
        const char* name;
        const char* program;  // OLMID_EXE; null unset
        const char* exitCode;
        bool results;
        const char* message;
    };
    const std::string fake = dir + "/fake_olmid";
    const Row rows[] = {
        {"unset", nullptr, "0", true, "Can not find file OLMID_EXE."},
        {"relative", "fake_olmid", "0", true, "Can not find file fake_olmid."},
        {"not executable", "/etc/hostname", "0", true, "Can not find file /etc/hostname."},
        {"exit code 3", fake.c_str(), "3", true, "exit code 3"},
        {"no results", fake.c_str(), "0", false, "wrote no file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        if (r.program != nullptr) setenv("OLMID_EXE", r.program, 1);
        else unsetenv("OLMID_EXE");
        setenv("FAKE_EXIT", r.exitCode, 1);
        setenv("FAKE_RESULTS", r.results ? (dir + "/fixture.res").c_str() : "", 1);
        g_posted = 0;
        EXPECT_FALSE(Start());
        EXPECT_TRUE(Printed(r.message));
        EXPECT_EQ(Job_Pending(), nullptr);  // no record left to ask "Analysis Complete" later
        EXPECT_EQ(g_posted, 0);
    }
}

TEST_F(OlmSolverTest, AStaleResultsFileIsNotTaken)
{
    // Left by an earlier run in both letter cases; this run writes none.
    std::ofstream(dir + "/beam.res") << "old\n";
    std::ofstream(dir + "/beam.RES") << "old\n";
    setenv("FAKE_RESULTS", "", 1);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Job_Pending(), nullptr);
    EXPECT_EQ(g_posted, 0);
}

// The whole road: File, Analyze (Olmid) on a deck, the stand-in solver writes the results of the
// block, the completion reads them into the model, which is saved; dbtool and resread see the sets.
TEST(OlmEndToEnd, AnalyzeRunsTheSolverAndReadsItsResults)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n"
                                 "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                 "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                 "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n",
                                 dir.File("block.mod")),
              "");
    std::string res = "Olmid NEUTRAL RESULTS FILE\nTITL\nBLOCK\nVERI MODEL 0 8 NODES 0 1 ELEMENTS\n"
                      "STEP\n     1     1 0.00000E+00     0 0.00000E+00     0 0.00000E+00     0\n"
                      "SOLV       8\n     3          UX          UY          UZ\n";
    for (int n = 1; n <= 8; ++n) {
        char line[80];
        std::snprintf(line, sizeof line, "%6d%12.5E%12.5E%12.5E\n", n, 0.0, 0.0, 0.25 * n);
        res += line;
    }
    res += "ELDA       8     1    48\n     1     2     3     4     5     6     7     8\n"
           "RESU       6  UNIFORM\nSXX         SYY         SZZ         SXY         SYZ         SXZ\n"
           " 1.00000E+02 0.00000E+00 0.00000E+00 0.00000E+00 0.00000E+00 0.00000E+00\nENDF\n";
    std::ofstream(dir.File("block_results.res")) << res;
    std::ofstream(dir.File("block.inp")) << "deck\n";
    WriteFakeOlmid(dir.File("fake_olmid"));
    std::ofstream(dir.File("olmid_analyze.prg")) << "{FIR}<@14017><SP><OK><Esc>\n{FL}block.inp<OK>\n#DELAY(1)\n{FS}\n"
                                                    "#ECHO(analyzed)\n";
    TarkoRunOptions options;
    options.env = {{"OLMID_EXE", dir.File("fake_olmid")},
                   {"FAKE_LOG", dir.File("log.txt")},
                   {"FAKE_RESULTS", dir.File("block_results.res")}};
    const TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "olmid_analyze.prg"}, "", options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("analyzed"), std::string::npos) << run.out;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "block.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Olmid Step 1, Iter 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("min 0.25 max 2 \"Z Translation\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Solid X Normal Stress\""), std::string::npos) << out.out;
    // The shipped reader lists the same sets from the file alone.
    const std::string resread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
    const TarkoRun listed = RunBuiltProgram(resread, dir.path, {"olmid", "block.RES", "--model", "block.mod"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"Olmid Step 1, Iter 1\""), std::string::npos) << listed.out;
}

}  // namespace
