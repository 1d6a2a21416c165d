// Decks whose coordinate systems stand on three grids or points that cannot place them (on one
// line, two at one place, a grid named twice, a Z axis of no length), read by the program from a
// program file: each is refused before anything is written, with status 2 and a line naming the
// system and its grids or points, and the model file dumps as it did before the import. Some of
// them lie on one line only once the systems their positions are given in are placed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string CsysDeckDump(const std::string& folder)
{
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder, {"dump", "m.mod", "--entities"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.out;
}

}  // namespace

TEST(BulkCsysDegenerateProgram, SystemsThatCannotBePlacedRefuseTheDeck)
{
    // The model holds node 60 (at 5, 5, 5) and system 20 before the import.
    const char* MODEL = "node 60 5 5 5\ncsys 20 rect 1 2 3 0 0 0\n";
    const char* GRIDS = "GRID    61              0.      0.      0.\n"
                        "GRID    62              1.      0.      0.\n"
                        "GRID    63              2.      0.      0.\n"
                        "GRID    64              0.      1.      0.\n";
    const struct {
        const char* what;
        const char* cards;
        const char* line;
    } CASES[] = {
        {"CORD1R on grids on one line", "CORD1R  10      61      62      63\n",
         "Coordinate System 10 (CORD1R) cannot be placed: its grids 61, 62 and 63 lie on one line"},
        {"CORD1C on two grids at one place", "GRID    65              1.      0.      0.\nCORD1C  11      62      65      64\n",
         "Coordinate System 11 (CORD1C) cannot be placed: its grids 62 and 65 stand at one place"},
        {"CORD1S naming a grid twice", "CORD1S  12      61      64      61\n",
         "Coordinate System 12 (CORD1S) cannot be placed: it names grid 61 twice"},
        {"the second system of a CORD1R card", "CORD1R  13      61      62      64      14      61      62      63\n",
         "Coordinate System 14 (CORD1R) cannot be placed: its grids 61, 62 and 63 lie on one line"},
        {"CORD1R on grids given in a cylindrical system, on one line globally",
         "CORD2C  30      0       0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n"
         "GRID    71      30      1.      45.     0.\nGRID    72      30      2.      45.     0.\n"
         "GRID    73      30      3.      45.     0.\nCORD1R  15      71      72      73\n",
         "Coordinate System 15 (CORD1R) cannot be placed: its grids 71, 72 and 73 lie on one line"},
        {"CORD1R on a model node and deck grids on one line",
         "GRID    74              6.      6.      6.\nGRID    75              7.      7.      7.\n"
         "CORD1R  16      60      74      75\n",
         "Coordinate System 16 (CORD1R) cannot be placed: its grids 60, 74 and 75 lie on one line"},
        {"CORD2R with a Z axis of no length", "CORD2R  17      0       1.      1.      1.      1.      1.      1.\n"
                                             "+       2.      0.      0.\n",
         "Coordinate System 17 (CORD2R) cannot be placed: its points A and B stand at one place (its Z axis has "
         "no length)"},
        {"CORD2C on points on one line", "CORD2C  18      20      0.      0.      0.      0.      0.      1.\n"
                                         "+       0.      0.      5.\n",
         "Coordinate System 18 (CORD2C) cannot be placed: its points A, B and C lie on one line"},
        {"CORD2R in the deck's cylindrical system 1, on one line globally",
         "CORD2C  1       0       0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n"
         "CORD2R  19      1       0.      0.      0.      1.      90.     0.\n+       2.      90.     0.\n",
         "Coordinate System 19 (CORD2R) cannot be placed: its points A, B and C lie on one line"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(MODEL, dir.File("m.mod")), "");
        const std::string before = CsysDeckDump(dir.path);
        ASSERT_NE(before.find("node 60 5 5 5"), std::string::npos) << before;
        // A grid placed in the system too: none of them may be written.
        std::ofstream(dir.File("deck.bdf")) << "BEGIN BULK\n"
                                            << GRIDS << c.cards << "GRID    80      10      1.      1.      1.\n"
                                            << "ENDDATA\n";
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIM}<OK>deck.bdf<OK>#OPT(Y)\n{FS}\n#ECHO(deck done)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
        ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(std::string(c.line) + "\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Deck not read: the model is as it was before the import"), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("Node(s) Translated."), std::string::npos) << run.out;
        EXPECT_EQ(CsysDeckDump(dir.path), before);
    }
}

// The same forms on grids and points that do place a system: read, and the grid in it placed.
TEST(BulkCsysDegenerateProgram, SystemsOnGoodPointsAreRead)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 60 5 5 5\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("deck.bdf"))
        << "BEGIN BULK\n"
           "CORD2C  30      0       0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n"
           "GRID    71      30      1.      0.      0.\nGRID    72      30      2.      0.      0.\n"
           "GRID    73      30      1.      90.     0.\nCORD1R  15      71      72      73\n"
           "GRID    80      15      0.      0.      1.\n"
           "CORD2R  19      30      0.      0.      0.      1.      90.     0.\n+       1.      0.      0.\n"
           "GRID    81      19      0.      0.      1.\n"
           "ENDDATA\n";
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIM}<OK>deck.bdf<OK>#OPT(Y)\n{FS}\n#ECHO(deck done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
    ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("cannot be placed"), std::string::npos) << run.out;
    const std::string after = CsysDeckDump(dir.path);
    // System 15: origin at grid 71 (1, 0, 0), Z towards 72 (global X): grid 80 one along it.
    double x = 0, y = 0, z = 0;
    int cp = 0;
    ASSERT_NE(after.find("node 80 "), std::string::npos) << after;
    ASSERT_EQ(std::sscanf(after.substr(after.find("node 80 ")).c_str(), "node 80 %lf %lf %lf %d", &x, &y, &z, &cp), 4)
        << after;
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
    EXPECT_EQ(cp, 15);
    // System 19: origin at 0, Z along global Y: grid 81 at (0, 1, 0).
    ASSERT_NE(after.find("node 81 "), std::string::npos) << after;
    ASSERT_EQ(std::sscanf(after.substr(after.find("node 81 ")).c_str(), "node 81 %lf %lf %lf %d", &x, &y, &z, &cp), 4)
        << after;
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
    EXPECT_EQ(cp, 19);
}
