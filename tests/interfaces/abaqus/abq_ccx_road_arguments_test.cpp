// The CalculiX road's answers to a results file it cannot write and to a CalculiX it cannot start:
// one line and a status, before any work is lost (they ended in a traceback, the deck solved and
// its answer thrown away, or the deck itself overwritten by the results).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string ARGS_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

// A bar of one truss element pulled at its free end.
const char* const ARGS_DECK =
    "*HEADING\nbar\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 100., 0., 0.\n*ELEMENT, TYPE=T3D2, ELSET=B\n1, 1, 2\n"
    "*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*SOLID SECTION, ELSET=B, MATERIAL=M1\n10.\n*BOUNDARY\n1, 1, 3\n"
    "2, 2, 3\n*STEP\n*STATIC\n*CLOAD\n2, 1, 100.\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";

std::string ArgsReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// A results file in a folder that does not exist, in the deck's place, or that is a folder: status
// 2 and one line naming it, before the deck is translated; the deck is left as it was.
TEST(AbqCcxRoadArguments, AResultsFileThatCannotBeWrittenIsNamedBeforeTheSolve)
{
    const struct {
        const char* results;
        const char* says;
    } cases[] = {
        {"nowhere/bar.neu", "nowhere of the results file does not exist"},
        {"bar.inp", "the results file bar.inp is the deck itself"},
        {"out.neu", "the results file out.neu is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        TempFolder dir;
        std::ofstream(dir.File("bar.inp")) << ARGS_DECK;
        ASSERT_EQ(std::system(("mkdir '" + dir.File("out.neu") + "'").c_str()), 0);
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {ARGS_ROAD, "bar.inp", c.results});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        EXPECT_EQ(ArgsReadFile(dir.File("bar.inp")), ARGS_DECK);
        EXPECT_FALSE(std::ifstream(dir.File("bar_ccx.inp")).good());
    }
}

// Without CalculiX on the search path: status 1 and one line saying it cannot be started.
TEST(AbqCcxRoadArguments, ACalculixThatCannotBeStartedIsOneLine)
{
    TempFolder dir;
    std::ofstream(dir.File("bar.inp")) << ARGS_DECK;
    const TarkoRun run =
        RunBuiltProgram("/usr/bin/env", dir.path, {"PATH=" + dir.path, "/usr/bin/python3", ARGS_ROAD, "bar.inp"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("CalculiX (ccx) cannot be started for"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("bar.neu")).good());
}

// A results file that is a FIFO no program reads: status 2 and one line saying so, before the deck
// is translated or solved; the FIFO stays a FIFO.
TEST(AbqCcxRoadArguments, AResultsFifoNobodyReadsIsNamedBeforeTheSolve)
{
    TempFolder dir;
    std::ofstream(dir.File("bar.inp")) << ARGS_DECK;
    ASSERT_EQ(mkfifo(dir.File("bar.neu").c_str(), 0600), 0);
    TarkoRunOptions options;
    options.limitSeconds = 20;
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {ARGS_ROAD, "bar.inp", "bar.neu"}, "", options);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("cannot write the results file bar.neu: no program reads FIFO bar.neu"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("bar_ccx.inp")).good());
    struct stat st;
    ASSERT_EQ(lstat(dir.File("bar.neu").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
