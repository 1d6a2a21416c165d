// A handful of CalculiX's test decks taken as a user takes them: File, Import, ABAQUS into an empty
// model (one run of the program), File, Export, ABAQUS of that model (another), and CalculiX on the
// original deck and, through tools/peers/ccx_solve.py, on the deck written: every displacement the
// original prints comes back the same to 1e-6 of the largest. The decks hold their sections on sets
// that *ELSET makes and their loads and conditions on node sets; the heated beam's held ends are a
// set whose last member is a comma-less line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

struct RoundTripDeck {
    const char* name;
    const char* exportKeys;  // dialogs 393 and 236
    const char* row = "";    // the row's name where one deck is taken two ways
};

// The deck's model-level conditions as the model's boundary (393), every load set a step of its
// own without a constraint set of the step (236).
const char* const EVERY_LOAD_SET = "<@13001><ON><@19511>1<OK>\n<@13001><OFF><@14002><SP><OK>\n";
// The same, with the temperatures of *INITIAL CONDITIONS (load set 1) as the model's initial
// conditions and the step's load set (2) as the one step.
const char* const INITIAL_AND_STEP =
    "<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n<@13001><OFF><@14001><SP><@19508>2<OK>\n";
// Every dialog as it first shows: the model's constraints and the first step's loads.
const char* const DEFAULTS = "<OK>\n<OK>\n";

const RoundTripDeck ROUND_TRIP_DECKS[] = {
    {"achtelp", EVERY_LOAD_SET}, {"achtelc", EVERY_LOAD_SET}, {"beampis", EVERY_LOAD_SET},
    {"beampo2", EVERY_LOAD_SET}, {"beamt", INITIAL_AND_STEP},
    // Model-level supports beside a step's own, and a *TRANSFORM on a set made by *NSET.
    {"solidshell1", EVERY_LOAD_SET}, {"segmentf", EVERY_LOAD_SET},
    {"solidshell1", DEFAULTS, "solidshell1_defaults"}, {"achtelp", DEFAULTS, "achtelp_defaults"},
};

class AbqCcxRoundTrip : public ::testing::TestWithParam<RoundTripDeck> {};

}  // namespace

TEST_P(AbqCcxRoundTrip, WrittenDeckSolvesAsTheOriginal)
{
    const std::string decks = Shared_Path("data/ccx-test/decks");
    const std::string name = GetParam().name;
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx (CalculiX) is not installed";
    std::ifstream original(decks + "/" + name + ".inp", std::ios::binary);
    if (!original) GTEST_SKIP() << Shared_Needs("data/ccx-test/decks/" + name, "a CalculiX test deck");
    TempFolder dir;
    std::ofstream(dir.File("orig.inp"), std::ios::binary) << original.rdbuf();
    ASSERT_EQ(RunBuiltProgram("/bin/sh", dir.path, {"-c", "ccx -i orig > orig.log 2>&1"}).status, 0);

    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "model.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>orig.inp<OK>\n{FS}\n#ECHO(imported)\n";
    const TarkoRun import = RunTarko(dir.path, {"model.mod", "-P", "import.prg"});
    ASSERT_EQ(import.status, 0) << import.out << import.err;
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14016><SP><OK>\nwritten.inp<OK>\n"
                                          << GetParam().exportKeys << "<Esc>\n#ECHO(exported)\n";
    const TarkoRun exported = RunTarko(dir.path, {"model.mod", "-P", "export.prg"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    // The Cancel that ends the steps is no cancelled command.
    EXPECT_EQ(exported.out.find("Command Cancelled"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("ABAQUS Deck written.inp Written with "), std::string::npos) << exported.out;
    const TarkoRun road = RunBuiltProgram(
        "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "written.inp"});
    ASSERT_EQ(road.status, 0) << road.out << road.err;

    const TarkoRun compare = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/abaqus_read/ccx_dat_compare.py", "orig.dat",
         "written_ccx.dat"});
    ASSERT_EQ(compare.status, 0) << compare.err;
    int nodes = 0;
    double largest = 0, difference = 1;
    ASSERT_EQ(std::sscanf(compare.out.c_str(), "NODES %d LARGEST %lf DIFFERENCE %lf", &nodes, &largest, &difference), 3)
        << compare.out;
    std::printf("ROW %s nodes %d largest %g difference %g\n", name.c_str(), nodes, largest, difference);
    EXPECT_GT(largest, 0);
    EXPECT_LE(difference, 1e-6 * largest) << compare.out;
}

INSTANTIATE_TEST_SUITE_P(CcxTest, AbqCcxRoundTrip, ::testing::ValuesIn(ROUND_TRIP_DECKS),
                         [](const ::testing::TestParamInfo<RoundTripDeck>& i) {
                             return std::string(i.param.row[0] ? i.param.row : i.param.name);
                         });
