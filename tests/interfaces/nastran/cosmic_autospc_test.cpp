// What PARAM,AUTOSPC in an exported COSMIC deck constrains: a curved laminate shell whose deck says
// nothing of AUTOSPC (the solver's default: no automatic constraints) has grids on its straight
// edges where plates of one plane meet, whose turn about that plane's normal nothing holds. The
// export asks AUTOSPC for them; the solver then constrains only the freedoms the original's listing
// names as singular, and every other freedom moves as in the original.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

using Freedom = std::pair<long, int>;  // grid, component 1-6

// The freedoms the solver's automatically generated SPC1 cards constrain.
std::set<Freedom> AutoConstrained(const std::string& listing)
{
    std::set<Freedom> out;
    const std::regex card(R"(^\s+\d+-\s+SPC1\s+\d+\s+(\d+)((?:\s+\d+)+)\s*$)");
    std::istringstream in(listing);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, m, card)) continue;
        std::istringstream grids(m[2].str());
        for (long grid; grids >> grid;)
            for (char c : m[1].str()) out.insert({grid, c - '0'});
    }
    return out;
}

// The grids of the listing's grid point singularity table, with each one's order (how many
// freedoms nothing holds there).
std::map<long, int> SingularGrids(const std::string& listing)
{
    std::map<long, int> out;
    const size_t at = listing.find("G R I D   P O I N T   S I N G U L A R I T Y   T A B L E");
    if (at == std::string::npos) return out;
    const std::regex row(R"(^\s+(\d+)\s+G\s+(\d+)\s.*)");
    std::istringstream in(listing.substr(at));
    std::smatch m;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.rfind('1', 0) != 0)
        if (std::regex_match(line, m, row)) out[std::stol(m[1].str())] = std::stoi(m[2].str());
    return out;
}

std::map<Freedom, double> Displacements(const TempFolder& dir, const std::string& listing)
{
    const TarkoRun r =
        RunBuiltProgram("/usr/bin/python3", dir.path, {RoadScript("cosmic_listing.py"), "displacements", listing});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::map<Freedom, double> out;
    std::istringstream in(r.out);
    long grid;
    int component;
    double v;
    while (in >> grid >> component >> v) out[{grid, component}] = v;
    return out;
}

}  // namespace

TEST(CosmicAutoSpc, CurvedShellWithoutTheCardIsConstrainedOnlyWhereNothingHoldsIt)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_curved_shell.nid");
    const std::string card = "PARAM   AUTOSPC 0\n";
    ASSERT_NE(deck.find(card), std::string::npos);
    deck.erase(deck.find(card), card.size());
    TempFolder dir;
    const TarkoRun run = RoadTrip(dir, deck, "1");
    ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
    EXPECT_NE(RoadRead(dir.File("back.inp")).find("PARAM,AUTOSPC,1"), std::string::npos);
    const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");

    // The original's listing names the singular turns: one on each grid of the two straight edges
    // that are not clamped.
    const std::map<long, int> singular = SingularGrids(RoadRead(first));
    EXPECT_EQ(singular.size(), 8u);
    const std::set<Freedom> held = AutoConstrained(RoadRead(second));
    EXPECT_EQ(held.size(), 8u);
    std::map<long, int> perGrid;
    for (const Freedom& f : held) ++perGrid[f.first];
    for (const auto& [grid, count] : perGrid) {
        ASSERT_TRUE(singular.count(grid)) << "grid " << grid << " was constrained, and its plates hold it";
        EXPECT_LE(count, singular.at(grid)) << "grid " << grid;
    }

    // Every grid moves as in the original, and turns so where its plates hold the turn. At a grid
    // of the singularity table the original turns about the plane's normal by whatever its
    // decomposition made of a zero stiffness; that normal is not a global axis, so each of the
    // grid's rotations holds some of it.
    const std::map<Freedom, double> a = Displacements(dir, first), b = Displacements(dir, second);
    ASSERT_EQ(a.size(), 35u * 6u);
    double largest = 0;
    for (const auto& [f, v] : a) largest = std::max(largest, std::abs(v));
    for (const auto& [f, v] : a) {
        if (f.second > 3 && singular.count(f.first)) continue;
        ASSERT_TRUE(b.count(f)) << f.first << " " << f.second;
        EXPECT_NEAR(b.at(f), v, 1e-5 * largest) << "grid " << f.first << " component " << f.second;
    }
}
