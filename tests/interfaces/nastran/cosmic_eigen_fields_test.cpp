// Every field of the extraction card a deck's METHOD names reaches a later export of the saved model:
// the deck is imported and saved by a program file, nasdeck writes the model in a process of its own,
// and the COSMIC-dialect solver finds on the written deck the roots and mode shapes (normalised as
// the card asked) it finds on the original.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

// The fixture with one card line (from its first field up to the end of the line) replaced.
std::string WithCard(const char* fixture, const std::string& opening, const std::string& lines)
{
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/" + fixture);
    const size_t at = deck.find("\n" + opening) + 1;
    size_t end = deck.find('\n', at) + 1;
    end = deck.find('\n', end) + 1;  // the card and its continuation
    deck.replace(at, end - at, lines);
    return deck;
}

}  // namespace

TEST(CosmicEigenFields, LaterExportWritesTheCardAsRead)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const struct {
        const char* name;
        std::string deck;
        const char* type;          // nasdeck's analysis type
        std::vector<const char*> written;  // texts of the exported card
    } rows[] = {
        // Without its NDN the solver misses the lowest roots of this range.
        {"buckling with NDN and MAX",
         WithCard("cosmic_buckling_plates.nid", "EIGB    4",
                  "EIGB    4       INV     0.      1.+6    3       3       3               +EB4\n+EB4    MAX\n"),
         "7",
         {"       3       3       3", "MAX"}},
        {"modes normalised at a point, with a convergence criterion",
         WithCard("cosmic_chain.nid", "EIGR    9",
                  "EIGR    9       INV     0.      3000.   2       2               1.-6    +E\n+E      POINT   3       2\n"),
         "2",
         {"POINT       3       2", "1.E-6"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.nid")) << r.deck;
        std::ofstream(dir.File("original.inp")) << r.deck;
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n{FS}\n"
                                            << "#ECHO(saved)\n";
        const TarkoRun import = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
        ASSERT_NE(import.out.find("saved"), std::string::npos) << import.out << import.err;
        const TarkoRun later = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                               {"trip.mod", "back.inp", "14", "0", r.type});
        const std::string back = RoadRead(dir.File("back.inp"));
        ASSERT_FALSE(back.empty()) << later.err;
        for (const char* w : r.written) EXPECT_NE(back.find(w), std::string::npos) << w << "\n" << back;
        const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-5"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << back;
    }
}
