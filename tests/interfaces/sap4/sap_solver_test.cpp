// The solver named by WINTESS: started from an argument vector (a deck path with blanks and ";"
// arrives as one word) only on a complete deck, a relative WINTESS refused, and the job record
// naming the deck and its ".011" results.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "core/records/analysis_job_record.h"
#include "interfaces/sap4/sap_writer.h"
#include "tests/support/fixture_model.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace {

// A stand-in solver that writes its arguments, one a line, into log.
void WriteFakeSolver(const std::string& path, const std::string& log)
{
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << log << ".part\"\n"
                        << "mv \"" << log << ".part\" \"" << log << "\"\n";
    chmod(path.c_str(), 0755);
}

std::string WaitForFile(const std::string& path)
{
    for (int k = 0; k < 100; ++k) {
        std::ifstream f(path);
        if (f) {
            std::stringstream s;
            s << f.rdbuf();
            return s.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

const char* const SAP_BAR_MODEL = "material 1 E=210000 nu=0.3\nproperty 1 ROD 1 2.5\n"
                                  "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\n";

TEST(SapSolver, StartsOnACompleteDeckWithTheDeckPathAsOneArgument)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_BAR_MODEL, dir.File("bar.mod")), "");
    WriteFakeSolver(dir.File("fake_sap"), dir.File("argv.log"));
    // Export, 234 OK, then Yes to 15082.
    std::ofstream(dir.File("run.prg")) << "{FTM}<@14018><SP><OK>\nmy deck;1.sap<OK>\n<OK>\n#OPT(Y)\n";
    TarkoRunOptions options;
    options.env = {{"WINTESS", dir.File("fake_sap")}};
    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tarko", dir.path,
                                         {"-NOSPL", "-P", "run.prg", "bar.mod"}, "", options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string argv = WaitForFile(dir.File("argv.log"));
    std::istringstream lines(argv);
    std::string deck, window, extra;
    std::getline(lines, deck);
    std::getline(lines, window);
    EXPECT_EQ(deck, dir.File("my deck;1.sap")) << argv;
    EXPECT_FALSE(window.empty()) << argv;
    EXPECT_EQ(window.find_first_not_of("0123456789"), std::string::npos) << argv;
    EXPECT_FALSE(std::getline(lines, extra)) << argv;
}

TEST(SapSolver, AnIncompleteDeckStartsNothing)
{
    TempFolder dir;
    // Node 100000 needs six columns: the deck cannot be completed.
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 ROD 1 2.5\nnode 1 0 0 0\n"
                                 "node 100000 1 0 0\nelement 1 ROD Line2 1 1 100000\n",
                                 dir.File("wide.mod")),
              "");
    WriteFakeSolver(dir.File("fake_sap"), dir.File("argv.log"));
    std::ofstream(dir.File("run.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nwide.sap<OK>\n<OK>\n";
    TarkoRunOptions options;
    options.env = {{"WINTESS", dir.File("fake_sap")}};
    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tarko", dir.path,
                                         {"-NOSPL", "-P", "run.prg", "wide.mod"}, "", options);
    EXPECT_EQ(run.status, 2) << run.out << run.err;  // a batch run that reported errors
    EXPECT_NE(run.out.find("does not fit in 5 columns"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("is not complete: the solver is not started"), std::string::npos) << run.out;
    // The closing line comes after everything the export said.
    EXPECT_GT(run.out.rfind("Errors have Occurred"), run.out.find("is not complete: the solver is not started"))
        << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("wide.sap")).good());  // a refused deck leaves no file
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::ifstream(dir.File("argv.log")).good());
}

// A deck whose writing fails (the deck's name leads to a full device) is not complete either: the
// write error is said and nothing is started, without asking.
TEST(SapSolver, AFailedWriteStartsNothing)
{
    TempFolder dir;
    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    ASSERT_EQ(BuildModelFromText(SAP_BAR_MODEL, dir.File("bar.mod")), "");
    WriteFakeSolver(dir.File("fake_sap"), dir.File("argv.log"));
    ASSERT_EQ(symlink(full.c_str(), dir.File("full.sap").c_str()), 0);
    std::ofstream(dir.File("run.prg")) << "{FTM}<@14018><SP><OK>\nfull.sap<OK>\n#OPT(N)\n<OK>\n";
    TarkoRunOptions options;
    options.env = {{"WINTESS", dir.File("fake_sap")}};
    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tarko", dir.path,
                                         {"-NOSPL", "-P", "run.prg", "bar.mod"}, "", options);
    EXPECT_NE((run.out + run.err).find("Error Writing File"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("is not complete: the solver is not started"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("OK to Begin Solution"), std::string::npos) << run.out;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::ifstream(dir.File("argv.log")).good());
    EXPECT_TRUE(IsFullDevice(dir.File("full.sap"))) << "the device was replaced";
}

class SapSolverRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        Job_Reset();
        Msg_Reset();
    }
    void TearDown() override
    {
        unsetenv("WINTESS");
        Job_Reset();
        Msg_Reset();
    }
};

TEST_F(SapSolverRecord, JobRecordNamesDeckAndResultsAndRelativeProgramsAreRefused)
{
    TempFolder dir;
    WriteFakeSolver(dir.File("fake_sap"), dir.File("argv.log"));
    const std::string deck = dir.File("frame.sap");
    std::ofstream(deck) << "deck\n";
    std::ofstream(dir.File("frame.011")) << "old results\n";

    setenv("WINTESS", "fake_sap", 1);  // relative: refused, and said to be relative, not missing
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Sap_StartSolver(deck.c_str(), true));
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(Job_Pending(), nullptr);
    EXPECT_NE(said.find("The program fake_sap is named by a relative path"), std::string::npos) << said;
    // On File Export as well, and said: a relative program is not passed over without a word.
    const int32_t errors = Msg_ErrorsPrinted();
    EXPECT_FALSE(Sap_StartSolver(deck.c_str(), false));
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    EXPECT_EQ(Job_Pending(), nullptr);

    setenv("WINTESS", dir.File("fake_sap").c_str(), 1);
    ASSERT_TRUE(Sap_StartSolver(deck.c_str(), true));
    const AnalysisJobRecord* job = Job_Pending();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, PROG_SAP4);
    EXPECT_EQ(std::string(job->jobPath), deck);
    EXPECT_EQ(std::string(job->resultsPath), dir.File("frame.011"));
    EXPECT_EQ(job->byMessage, 1);
    // Results of an earlier run are not taken for this run's.
    EXPECT_FALSE(std::ifstream(dir.File("frame.011")).good());
    EXPECT_FALSE(WaitForFile(dir.File("argv.log")).empty());
}

}  // namespace
