// What a COSMIC modal export prints: its output requests cover the roots the extraction card asks
// (a subcase of MODES = n), not every root the tridiagonal method finds past them, which ran large
// models' listings past the solver's line limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

// The modes whose eigenvector tables a listing prints (a long table repeats its title on each page).
std::set<long> EigenvectorTables(const std::string& text)
{
    const std::string title = "R E A L   E I G E N V E C T O R   N O .";
    std::set<long> modes;
    for (size_t at = text.find(title); at != std::string::npos; at = text.find(title, at + 1))
        modes.insert(std::strtol(text.c_str() + at + title.size(), nullptr, 10));
    return modes;
}

}  // namespace

// The default tridiagonal card (10 roots; the solver finds 20 and prints every one it finds unless
// told) and a deck's own inverse power card (2 roots): the listing holds one eigenvector table per
// root asked, each root asked passing the solver's accuracy test.
TEST(CosmicModalOutput, ListingPrintsTheRootsAsked)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    struct Row {
        const char* fixture;
        const char* modes;  // the line the export's case control holds (its lines end in CR LF)
        size_t tables;
    } rows[] = {
        {"cosmic_cantilever_modes.nid", "  MODES = 10\r\n", 10},
        {"cosmic_plate_modes.nid", "  MODES = 2\r\n", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        TempFolder dir;
        const TarkoRun run = RoadTrip(dir, RoadRead(std::string(TARKO_FIXTURES) + "/nastran/" + r.fixture), "2");
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        const std::string back = RoadRead(dir.File("back.inp"));
        const std::string control = back.substr(0, back.find("BEGIN BULK"));
        EXPECT_NE(control.find(r.modes), std::string::npos) << control;
        const std::string listing = RoadSolve(dir, "back.inp");
        const std::string text = RoadRead(listing);
        EXPECT_EQ(text.find("FATAL MESSAGE"), std::string::npos) << listing;
        EXPECT_EQ(EigenvectorTables(text).size(), r.tables) << control;
        EXPECT_GE(RoadPassedRoots(dir, listing, dir.File("back.inp")).size(), r.tables);
    }
}
