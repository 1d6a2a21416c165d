// A flat plate taken through the COSMIC road: its plates hold no turn about their common normal,
// so the exported deck asks AUTOSPC for it, where a deck that left it out would stop in the solver
// as singular. The plate is a cantilever strip of 4 by 1 plates under a tip force across it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

std::string FlatPlateDeck()
{
    std::ostringstream d;
    d << "$ A flat cantilever strip of plates, tip force across it; no PARAM,AUTOSPC.\n"
         "ID FLAT,PLATE\nSOL 1\nTIME 5\nCEND\nTITLE = FLAT PLATE\nSPC = 1\nLOAD = 1\nDISPLACEMENT = ALL\n"
         "BEGIN BULK\n";
    char line[96];
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 4; ++i) {
            std::snprintf(line, sizeof line, "GRID    %-8d        %-8.1f%-8.1f0.\n", 1 + i + 5 * j, 2.5 * i, 2.5 * j);
            d << line;
        }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, "CQUAD4  %-8d1       %-8d%-8d%-8d%-8d\n", i + 1, 1 + i, 2 + i, 7 + i, 6 + i);
        d << line;
    }
    d << "PSHELL  1       1       .1      1               1\n"
         "MAT1    1       2.1+5           .3\n"
         "SPC1    1       123456  1       6\n"
         "FORCE   1       5               1.      0.      0.      1.\n"
         "FORCE   1       10              1.      0.      0.      1.\n"
         "ENDDATA\n";
    return d.str();
}

}  // namespace

TEST(CosmicFlatPlate, ExportAsksAutoSpcForTheTurnAboutTheNormalAndSolves)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    const TarkoRun run = RoadTrip(dir, FlatPlateDeck(), "1");
    ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
    const std::string back = RoadRead(dir.File("back.inp"));
    ASSERT_FALSE(back.empty()) << run.out;
    EXPECT_NE(back.find("AUTOSPC"), std::string::npos) << back;
    const std::string listing = RoadRead(RoadSolve(dir, "back.inp"));
    EXPECT_EQ(listing.find("FATAL"), std::string::npos) << listing;
    EXPECT_NE(listing.find("D I S P L A C E M E N T"), std::string::npos) << listing;
}
