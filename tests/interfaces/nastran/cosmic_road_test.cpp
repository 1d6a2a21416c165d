// COSMIC decks taken through the program as a user takes them: File, Import in the COSMIC dialect,
// then File, Export with every dialog as it opens, both decks solved by the COSMIC-dialect solver
// (../shared/judges/nastran95). What the imported deck asked comes back by default: the extraction
// card its METHOD named, no PARAM,AUTOSPC it did not ask for, the brick form it was read in, a
// buckling deck of plates the buckling analysis takes. A heat-transfer model is refused, an export
// that writes nothing says why, and the demonstration decks of ../shared/data/nastran95-demo solve
// as they did or the program names what it could not carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string RoadJudges() { return std::string(TARKO_SOURCE_DIR) + "/../shared/judges/nastran95"; }
std::string RoadScript(const char* name) { return std::string(TARKO_FIXTURES) + "/../interfaces/nastran/" + name; }
bool RoadSolverPresent() { return std::ifstream(RoadJudges() + "/nastrn.exe").good(); }

std::string RoadRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Imports deck (text) in the COSMIC dialect into an empty model of the folder and exports it as
// back.inp for the analysis type, every dialog taking its defaults.
TarkoRun RoadTrip(const TempFolder& dir, const std::string& deck, const char* type)
{
    std::ofstream(dir.File("deck.nid")) << deck;
    std::ofstream(dir.File("original.inp")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    EXPECT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n"
                                        << "{FTM}<@14001><SP><@19000>C<@19001>" << type << "<OK>\nback.inp<OK>\n"
                                        << "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
    return RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
}

std::string RoadSolve(const TempFolder& dir, const std::string& deck)
{
    RunBuiltProgram(RoadJudges() + "/run", dir.path, {deck});
    return dir.File(deck.substr(0, deck.rfind('.')) + ".out");
}

}  // namespace

// Each deck comes back solving as it did, with what it asked kept in the deck the export writes.
TEST(CosmicRoad, DefaultExportsKeepWhatTheDeckAsked)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << "the COSMIC solver is missing from " << RoadJudges();
    struct Row {
        const char* fixture;
        const char* type;
        const char* tolerance;
        const char* present[3];  // texts the exported deck holds
        const char* absent;      // a text it must not hold
    } rows[] = {
        // A curved laminate shell whose plates hold every rotation: AUTOSPC would constrain some.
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
        EXPECT_EQ(RoadRead(second).find("ACCURACY TEST"), std::string::npos) << "roots failed the accuracy test";
    }
}

// An imported heat-transfer deck exported with the default (static) analysis: refused with its
// reason and status 2, no deck. A model whose update found errors, its question answered No: no
// deck, and the run says why and fails.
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
                                              "CROD    1       1       1       2\nPROD    1       1       1.\n"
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
    const std::string corpus = std::string(TARKO_SOURCE_DIR) + "/../shared/data/nastran95-demo";
    if (!RoadSolverPresent() || !std::ifstream(corpus + "/README.md").good())
        GTEST_SKIP() << "the COSMIC solver or the demonstration decks are missing";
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
    for (const char* name : {"d01122a", "d09041a", "t01201a"})
        EXPECT_NE(row(name).find("refused as asked"), std::string::npos) << row(name);
    int solved = 0;
    const size_t at = run.out.find("solve both ways: ");
    if (at != std::string::npos) std::sscanf(run.out.c_str() + at, "solve both ways: %d", &solved);
    EXPECT_GE(solved, 14) << run.out;
}
