// The CalculiX road's answers to a deck or results file that is no regular file, to a results file
// it cannot write and to a CalculiX it cannot start: one line and a status, before any work is lost
// (they ended in a traceback, the deck solved and its answer thrown away, the deck itself
// overwritten by the results, or the road waiting for good on a FIFO).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/full_device.h"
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

// A deck or results name that is a FIFO or a device (the test's own, in its folder): status 2 and
// one line naming what it is, before anything is read or written (a FIFO held the road for good).
TEST(AbqCcxRoadArguments, ADeckOrResultsFileThatIsNoRegularFileIsOneLine)
{
    TempFolder dir;
    std::ofstream(dir.File("bar.inp")) << ARGS_DECK;
    ASSERT_EQ(mkfifo(dir.File("pipe.inp").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("pipe.neu").c_str(), 0600), 0);
    const bool device = MakeOwnNullDevice(dir.File("null.inp")) && MakeOwnNullDevice(dir.File("null.neu"));
    const struct {
        const char* deck;
        const char* results;
        const char* says;
        bool needsDevice;
    } cases[] = {
        {"pipe.inp", nullptr, "pipe.inp is a FIFO, not a deck", false},
        {"bar.inp", "pipe.neu", "the results file pipe.neu is a FIFO", false},
        {"null.inp", nullptr, "null.inp is a device, not a deck", true},
        {"bar.inp", "null.neu", "the results file null.neu is a device", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        if (c.needsDevice && !device) {
            std::printf("no device made in the test's folder: the row \"%s\" is not tried\n", c.says);
            continue;
        }
        std::vector<std::string> args{ARGS_ROAD, c.deck};
        if (c.results) args.push_back(c.results);
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, args);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        EXPECT_FALSE(std::ifstream(dir.File("bar_ccx.inp")).good());
        EXPECT_FALSE(std::ifstream(dir.File("bar_ccx.log")).good());
    }
}

// A deck CalculiX stops on: status 1 and CalculiX's whole error sentence on the road's line (it
// was cut after its first line, before the element type it names).
TEST(AbqCcxRoadArguments, CalculixStoppingIsQuotedWhole)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx (CalculiX) is not installed";
    TempFolder dir;
    std::string deck = ARGS_DECK;
    deck.replace(deck.find("T3D2"), 4, "T3D7");
    std::ofstream(dir.File("bar.inp")) << deck;
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {ARGS_ROAD, "bar.inp"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("*ERROR reading *ELEMENT: T3D7 is an unknown element type"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
}

// A brick of one element, its nodes held as HELD gives them, in the step STEP.
std::string ArgsBrick(const std::string& held, const std::string& step)
{
    return "*HEADING\nbrick\n*NODE, NSET=ALL\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n5, 0, 0, 1\n"
           "6, 1, 0, 1\n7, 1, 1, 1\n8, 0, 1, 1\n*ELEMENT, TYPE=C3D8, ELSET=B\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
           "*MATERIAL, NAME=M1\n*DENSITY\n7.8E-9\n*ELASTIC\n210000., 0.3\n*SOLID SECTION, ELSET=B, MATERIAL=M1\n"
           "*BOUNDARY\n" +
           held + "*STEP\n" + step + "*NODE PRINT, NSET=ALL\nU\n*END STEP\n";
}

// CalculiX stopping without an error line, and its equation solver answering a singular matrix
// with displacements of a rigid motion and no word (the road took them as the answer): status 1
// and the reason on the road's one line.
TEST(AbqCcxRoadArguments, CalculixStopsWithoutAnErrorLineAreQuotedWithTheirReason)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx (CalculiX) is not installed";
    const struct {
        const char* name;
        std::string deck;
        const char* says;
    } cases[] = {
        {"a brick free along X", ArgsBrick("1, 2, 3\n2, 2, 3\n4, 3, 3\n", "*STATIC\n*CLOAD\n7, 1, 100.\n"),
         "the model is not held against a rigid motion (its matrix is singular)"},
        {"modes of a brick held at every node", ArgsBrick("ALL, 1, 3\n", "*FREQUENCY\n6\n"),
         "no degrees of freedom in the model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("brick.inp")) << c.deck;
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {ARGS_ROAD, "brick.inp"});
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        const size_t last = run.out.rfind('\n', run.out.size() - 2);
        const std::string line = run.out.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_NE(line.find("CalculiX failed on"), std::string::npos) << run.out;
        EXPECT_NE(line.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::ifstream(dir.File("brick.neu")).good());
    }
}

// A FIFO at a file of the run beside the deck (the road's log and CalculiX's deck, what CalculiX
// writes, its equation solver's file): status 2 and one line naming it, before anything is
// solved; the FIFO stays a FIFO (such a FIFO held the road for good, printing nothing).
TEST(AbqCcxRoadArguments, AFifoAtAFileOfTheRunIsOneLine)
{
    for (const char* name : {"bar_ccx.log", "bar_ccx.inp", "bar_ccx.dat", "bar_ccx.frd", "bar_ccx.sta", "bar_ccx.cvg",
                             "bar_ccx.12d", "bar_ccx.eig", "spooles.out"}) {
        SCOPED_TRACE(name);
        TempFolder dir;
        std::ofstream(dir.File("bar.inp")) << ARGS_DECK;
        ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0600), 0);
        TarkoRunOptions options;
        options.limitSeconds = 20;
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {ARGS_ROAD, "bar.inp"}, "", options);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(std::string(name) + ", which the road writes beside the deck, is a FIFO"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        EXPECT_FALSE(std::ifstream(dir.File("bar.neu")).good());
        struct stat st;
        ASSERT_EQ(lstat(dir.File(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

// A results file that is a FIFO no program reads: status 2 and one line saying so, before the deck
// is translated or solved (the road takes no FIFO for its results); the FIFO stays a FIFO.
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
    EXPECT_NE(run.out.find("the results file bar.neu is a FIFO"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("bar_ccx.inp")).good());
    struct stat st;
    ASSERT_EQ(lstat(dir.File("bar.neu").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
