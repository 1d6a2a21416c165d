// COSMIC decks taken through the program as a user takes them: File, Import in the COSMIC dialect,
// then File, Export with every dialog as it opens, both decks solved by the COSMIC-dialect solver
// (../shared/judges/nastran95). What the imported deck asked comes back by default: the extraction
// card its METHOD named, no PARAM,AUTOSPC it did not ask for, the brick form it was read in, a
// buckling deck of plates the buckling analysis takes. A heat-transfer model is refused, an export
// that writes nothing says why, and the demonstration decks of ../shared/data/nastran95-demo solve
// as they did or the program names what it could not carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"
#include "tests/support/shared_data.h"

// Each deck comes back solving as it did, with what it asked kept in the deck the export writes.
TEST(CosmicRoad, DefaultExportsKeepWhatTheDeckAsked)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    struct Row {
        const char* fixture;
        const char* type;
        const char* tolerance;
        const char* present[3];  // texts the exported deck holds
        const char* absent;      // a text it must not hold
    } rows[] = {
        // A curved laminate shell whose deck asks AUTOSPC off: the export keeps that.
        {"cosmic_curved_shell.nid", "1", "1e-5", {"PCOMP", nullptr, nullptr}, "AUTOSPC"},
        // The isoparametric brick goes back as CIHEX1 without the bulk data dialog's choice.
        {"cosmic_bricks.nid", "1", "1e-6", {"CIHEX1 ", "PIHEX", nullptr}, "CHEXA1"},
        // The deck's inverse power card and its range, not the tridiagonal method about zero.
        {"cosmic_plate_modes.nid", "2", "1e-6", {"EIGR           9     INV", nullptr, nullptr}, "FEER"},
        // Buckling of quadrilaterals and triangles: the homogeneous plate cards rigid format 5
        // takes, and the EIGB the buckling subcase's METHOD names.
        {"cosmic_buckling_plates.nid", "7", "1e-6", {"CQUAD2", "PTRIA2", "EIGB           4     INV"}, "CTRIA3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        TempFolder dir;
        const TarkoRun run = RoadTrip(dir, RoadRead(std::string(TARKO_FIXTURES) + "/nastran/" + r.fixture), r.type);
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        const std::string back = RoadRead(dir.File("back.inp"));
        ASSERT_FALSE(back.empty()) << run.out;
        for (const char* text : r.present)
            if (text) EXPECT_NE(back.find(text), std::string::npos) << text << "\n" << back;
        EXPECT_EQ(back.find(r.absent), std::string::npos) << r.absent << "\n" << back;
        const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", first, second, r.tolerance});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
        if (RoadRead(second).find("E I G E N V A L U E S") != std::string::npos)
            RoadPassedRoots(dir, second, dir.File("back.inp"));  // fails when fewer pass than asked
    }
}

// Without an extraction card from the imported deck, the export's default method finds the
// lowest roots, each passing the solver's accuracy test: a cantilever's bending modes and a simply
// supported plate's against their formulas (eigenvalues, twice the frequencies' error), the plates'
// buckling factors against the deck's own inverse power card over a range that holds only the lowest
// (over 0 to 50 it finds the two about 25).
TEST(CosmicRoad, DefaultMethodFindsTheLowestRoots)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    // The deck without its EIGR or EIGB cards (and their continuations).
    auto withoutCards = [](const std::string& deck) {
        std::istringstream in(deck);
        std::string out, line;
        bool dropping = false;
        while (std::getline(in, line)) {
            const bool card = line.rfind("EIGR", 0) == 0 || line.rfind("EIGB", 0) == 0;
            dropping = card || (dropping && line.rfind('+', 0) == 0);
            if (!dropping) out += line + "\n";
        }
        return out;
    };
    const std::string plate = Shared_Path("data/nastran95-demo/d03012a.inp");
    const double pi = 3.141592653589793;
    struct Row {
        std::string deck;
        const char* type;
        std::vector<double> hertz;  // expected lowest cyclic frequencies; empty: the original's roots
        double tolerance;
    } rows[] = {
        {RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_cantilever_modes.nid"), "2", {16.154, 101.24, 283.47},
         2e-2},
        // A 20 by 40 half plate of 861 grids: about a shift of zero its tridiagonal method gave 10033
        // for a first root of 32.45 (0.9069 cycles), all but one root failing the accuracy test.
        {std::ifstream(plate).good() ? withoutCards(RoadRead(plate)) : std::string(), "2", {0.9069, 2.2672, 4.5345},
         1e-2},
        {RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_buckling_plates.nid"), "7", {}, 1e-5},
    };
    for (const Row& r : rows) {
        if (r.deck.empty()) {
            std::printf("%s\n", Shared_Needs("data/nastran95-demo/d03012a.inp", "a NASTRAN-95 demonstration deck; not tried").c_str());
            continue;
        }
        SCOPED_TRACE(r.deck.substr(0, 60));
        TempFolder dir;
        const TarkoRun run = RoadTrip(dir, r.hertz.empty() ? withoutCards(r.deck) : r.deck, r.type);
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        const std::string back = RoadRead(dir.File("back.inp"));
        EXPECT_NE(back.find("FEER"), std::string::npos) << back.substr(0, 2000);
        const std::vector<double> found = RoadPassedRoots(dir, RoadSolve(dir, "back.inp"), dir.File("back.inp"));
        std::vector<double> expected;
        for (double f : r.hertz) expected.push_back(4.0 * pi * pi * f * f);
        if (r.hertz.empty()) {
            std::string lowest = r.deck;
            const std::string wide = "EIGB    4       INV     0.      50.     2       2 ";
            ASSERT_NE(lowest.find(wide), std::string::npos);
            lowest.replace(lowest.find(wide), wide.size(), "EIGB    4       INV     0.      6.      3       3 ");
            std::ofstream(dir.File("original.inp")) << lowest;
            expected = RoadPassedRoots(dir, RoadSolve(dir, "original.inp"), dir.File("original.inp"));
        }
        ASSERT_FALSE(expected.empty());
        ASSERT_GE(found.size(), expected.size()) << run.out;
        // Buckling factors of either sign: each expected one is among the roots that passed.
        for (size_t k = 0; k < expected.size(); ++k) {
            double nearest = found[k];
            if (r.hertz.empty())
                for (double v : found)
                    if (std::abs(v - expected[k]) < std::abs(nearest - expected[k])) nearest = v;
            EXPECT_NEAR(nearest, expected[k], r.tolerance * expected[k]) << "root " << k + 1;
        }
    }
}

// An imported heat-transfer deck exported with the default (static) analysis: refused with its
// reason and status 2, no deck. A model whose update found errors (a rod naming a property the
// deck lacks), its question answered No: no deck, and the run says why and fails.
TEST(CosmicRoad, ExportsThatWriteNoDeckSayWhyAndFail)
{
    TempFolder dir;
    TarkoRun run = RoadTrip(dir, RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_heat_rods.nid"), "1");
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Heat Transfer is not written in the COSMIC dialect"), std::string::npos) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("back.inp")).good());

    TempFolder broken;
    std::ofstream(broken.File("deck.nid")) << "ID BROKEN,DECK\nSOL 1\nCEND\nDISP = ALL\nBEGIN BULK\n"
                                              "GRID    1               0.      0.      0.\n"
                                              "GRID    2               1.      0.      0.\n"
                                              "CROD    1       1       1       2\n"
                                              "MAT1    1       1.+7            .3\nENDDATA\n";
    std::ofstream(broken.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(broken.File("empty.txt"), broken.File("trip.mod")), "");
    std::ofstream(broken.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n"
                                              "{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nN#ECHO(asked)\n";
    run = RunTarko(broken.path, {"trip.mod", "-P", "trip.prg"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("No deck was written: the model has not passed its update without errors"),
              std::string::npos)
        << run.out << run.err;
}

// The demonstration decks: each one's import, export, two solves and comparison, its row and the
// named differences printed. No deck solves differently without a named loss, gives roots that
// failed the solver's accuracy test, or ends its listing without tables or a fatal line; the heat
// decks are refused; the decks that match stay matched.
TEST(CosmicCorpus, DemonstrationDecksSolveAsTheyDidOrNameWhy)
{
    const std::string corpus = Shared_Path("data/nastran95-demo");
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    SHARED_SKIP_UNLESS("data/nastran95-demo/README.md", "the NASTRAN-95 demonstration decks");
    TempFolder dir;
    const TarkoRun run = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {RoadScript("cosmic_corpus.py"), corpus, dir.File("work"), std::string(TARKO_BINARY_DIR) + "/tarko",
         std::string(TARKO_BINARY_DIR) + "/tools/dbtool", RoadJudges() + "/run"});
    std::printf("%s", run.out.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    auto row = [&](const std::string& name) {
        const size_t at = run.out.find("\n" + name + " ");
        return at == std::string::npos ? std::string() : run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
    };
    for (const char* name : {"t01261a", "t01321a"}) EXPECT_NE(row(name).find(" match "), std::string::npos) << row(name);
    // The 861-grid modal deck finishes (it stopped at the listing's line limit), the buckling
    // deck of triangles solves.
    for (const char* name : {"d03012a", "d05011a"})
        EXPECT_NE(row(name).find(" differs "), std::string::npos) << row(name);
    // The delta wing's listing is sorted by point (one row a subcase under each point's title): its
    // membranes read as plates move it by a few per cent, not by fifty times its largest value.
    double wing = 1.0;
    std::sscanf(row("d01012a").c_str(), "%*s %*s differs %*s %*s largest difference %lf", &wing);
    EXPECT_LT(wing, 0.1) << row("d01012a");
    for (const char* name : {"d01122a", "d09041a", "t01201a"})
        EXPECT_NE(row(name).find("refused as asked"), std::string::npos) << row(name);
    int solved = 0;
    const size_t at = run.out.find("solve both ways: ");
    if (at != std::string::npos) std::sscanf(run.out.c_str() + at, "solve both ways: %d", &solved);
    EXPECT_GE(solved, 14) << run.out;
}
