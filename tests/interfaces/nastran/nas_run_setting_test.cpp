// Export with Run Analysis from a program file, by the solver setting: a relative name and a
// missing program are reported by name and nothing runs; a usable program is asked about, run on
// the deck, and its results are read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(NasRunSetting, ExportWithRunAnalysisBySolverSetting)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    // The stand-in solver: logs its deck word and leaves a printed output of one displacement row
    // beside the deck, ended as a solver ends it.
    std::ofstream(dir.File("solver")) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$FAKE_LOG\"\n"
                                         "{\n"
                                         "cat <<'END'\n"
                                         "1   NASTRAN RELEASE TEST   PAGE 1\n"
                                         "     TEST RUN\n"
                                         "0                                                    SUBCASE 1\n"
                                         "                              D I S P L A C E M E N T   V E C T O R\n"
                                         " \n"
                                         "      POINT ID.   TYPE          T1             T2             T3             R1             R2             R3\n"
                                         "             1      G      1.000000E+00   0.0            0.0            0.0            0.0            0.0\n"
                                         "                                        * * * END OF JOB * * *\n"
                                         "END\n"
                                         "} > \"${1%.*}.f06\"\nexit 0\n";
    chmod(dir.File("solver").c_str(), 0755);
    const struct {
        const char* name;
        std::string setting;
        const char* answer;  // to the box or the question that follows the deck
        bool runs;
    } cases[] = {
        {"relative", "solver", "#OPT(PUSH)", false},
        {"missing", dir.File("no/solver"), "#OPT(PUSH)", false},
        {"usable", dir.File("solver"), "#OPT(Y)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(dir.File("log.txt").c_str());
        std::remove(dir.File("cant.nas").c_str());
        std::ofstream(dir.File("run.prg")) << "{FTM}<@14001><SP><@19000>K<OK>\ncant.nas<OK>\n<@13005><ON><OK>\n"
                                           << c.answer << "\n#ECHO(exported)\n";
        TarkoRunOptions options;
        options.env = {{"KZWNAST_EXE", c.setting}, {"FAKE_LOG", dir.File("log.txt")}};
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "run.prg"}, "", options);
        EXPECT_EQ(run.status, c.runs ? 0 : 2) << run.out << run.err;
        EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
        struct stat st;
        EXPECT_EQ(stat(dir.File("log.txt").c_str(), &st) == 0, c.runs);
        if (c.runs) {
            EXPECT_NE(run.out.find("Starting " + c.setting), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("No Errors or Messages Found in File."), std::string::npos) << run.out;
        } else {
            EXPECT_NE(run.out.find("Unable to Run Analysis. Can not find file " + c.setting + "."), std::string::npos)
                << run.out;
        }
    }
}
