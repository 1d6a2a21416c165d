// A COSMIC deck of 2,121 grids (a clamped bar of 280 twenty-node isoparametric bricks, 2 by 2 by 70,
// pulled and bent at its free end) imported and exported with every dialog's default: the exported
// deck asks displacements, forces and stresses of every grid and element, which runs past the
// solver's default line limit; its listing must still finish with every table and the original's
// displacements.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

// The bar's deck: grids on a lattice of half element sizes (corners and edge middles only), the
// clamped end's translations held, a unit force along X and Z on each grid of the free end.
std::string BrickBarDeck(int along)
{
    std::map<std::tuple<int, int, int>, int> ids;
    std::string grids, bricks, loads, spcs;
    char buf[128];
    auto real = [](double v) {  // a real field: "1." where %g would print the integer "1"
        char text[16];
        std::snprintf(text, sizeof text, "%.4g", v);
        return std::string(text) + (std::string(text).find_first_of(".e") == std::string::npos ? "." : "");
    };
    auto id = [&](int i, int j, int k) {
        auto [it, fresh] = ids.emplace(std::make_tuple(i, j, k), static_cast<int>(ids.size()) + 1);
        if (fresh) {
            std::snprintf(buf, sizeof buf, "GRID    %-8d        %-8s%-8s%-8s        456\n", it->second,
                          real(0.025 * i).c_str(), real(0.025 * j).c_str(), real(0.5 * k / along).c_str());
            grids += buf;
            if (k == 0) {
                std::snprintf(buf, sizeof buf, "SPC1    1       123     %d\n", it->second);
                spcs += buf;
            }
            if (k == 2 * along) {
                std::snprintf(buf, sizeof buf, "FORCE   1       %-8d        1.      1.      0.      1.\n", it->second);
                loads += buf;
            }
        }
        return it->second;
    };
    int element = 0;
    for (int k = 0; k < 2 * along; k += 2)
        for (int j = 0; j < 4; j += 2)
            for (int i = 0; i < 4; i += 2) {
                // Corners and middles around the bottom face, the four vertical middles, the top face.
                const int face[8][2] = {{i, j},         {i + 1, j},     {i + 2, j}, {i + 2, j + 1},
                                        {i + 2, j + 2}, {i + 1, j + 2}, {i, j + 2}, {i, j + 1}};
                std::vector<int> n;
                for (const auto& p : face) n.push_back(id(p[0], p[1], k));
                for (int c : {0, 2, 4, 6}) n.push_back(id(face[c][0], face[c][1], k + 1));
                for (const auto& p : face) n.push_back(id(p[0], p[1], k + 2));
                ++element;
                std::snprintf(buf, sizeof buf, "CIHEX2  %-8d1       %-8d%-8d%-8d%-8d%-8d%-8d+E%-6d\n", element, n[0],
                              n[1], n[2], n[3], n[4], n[5], element);
                bricks += buf;
                std::snprintf(buf, sizeof buf, "+E%-6d%-8d%-8d%-8d%-8d%-8d%-8d%-8d%-8d+F%-6d\n", element, n[6], n[7],
                              n[8], n[9], n[10], n[11], n[12], n[13], element);
                bricks += buf;
                std::snprintf(buf, sizeof buf, "+F%-6d%-8d%-8d%-8d%-8d%-8d%-8d\n", element, n[14], n[15], n[16], n[17],
                              n[18], n[19]);
                bricks += buf;
            }
    return "ID BAR,BRICKS\nSOL 1\nTIME 10\nCEND\nTITLE = BRICK BAR\nSPC = 1\nLOAD = 1\nDISPLACEMENT = ALL\n"
           "BEGIN BULK\n" +
           grids + bricks + "PIHEX   1       1\nMAT1    1       2.+11           .3\n" + spcs + loads + "ENDDATA\n";
}

}  // namespace

TEST(CosmicLargeSolid, TwoThousandGridBrickDeckFinishesWithItsTables)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    const std::string deck = BrickBarDeck(70);
    TempFolder dir;
    const TarkoRun run = RoadTrip(dir, deck, "1");
    ASSERT_NE(run.out.find("2121 Node(s) Translated."), std::string::npos) << run.out << run.err;
    ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
    const std::string back = RoadRead(dir.File("back.inp"));
    EXPECT_NE(back.find("STRESS = ALL"), std::string::npos) << back.substr(0, 600);
    const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
    // The comparison fails on a fatal line, USER FATAL 3019 among them (the listing cut at its line
    // count), and on any grid missing from the exported deck's listing.
    const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                         {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-5"});
    EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
    EXPECT_NE(cmp.out.find("compared 12726 displacement components"), std::string::npos) << cmp.out;
    const std::string listing = RoadRead(second);
    EXPECT_NE(listing.find("S T R E S S E S"), std::string::npos);
}
