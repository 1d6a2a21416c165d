// COSMIC decks judged by a COSMIC-dialect solver (../shared/judges/nastran95): decks written by hand
// from the solver manual's card tables, read by the program and written back through File, Export,
// solve as they did; decks the program writes of its own models solve to their closed forms; a
// heat-transfer analysis is refused in the dialect by nasdeck and File, Export alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

std::string CosmicJudges() { return Shared_Path("judges/nastran95"); }
std::string CosmicListing() { return std::string(TARKO_FIXTURES) + "/../interfaces/nastran/cosmic_listing.py"; }
std::string CosmicNasdeck() { return std::string(TARKO_BINARY_DIR) + "/tools/nasdeck"; }

bool CosmicSolverPresent() { return Shared_Has(SHARED_NASTRAN95_RUN); }

void CosmicCopyFixture(const std::string& name, const std::string& to)
{
    std::ifstream in(std::string(TARKO_FIXTURES) + "/nastran/" + name, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// Solves deck in the folder; the listing's path (the deck's name with .out).
std::string CosmicSolve(const TempFolder& dir, const std::string& deck)
{
    const TarkoRun run = RunBuiltProgram(CosmicJudges() + "/run", dir.path, {deck});
    EXPECT_EQ(run.status, 0) << deck << "\n" << run.err;
    return dir.File(deck.substr(0, deck.rfind('.')) + ".out");
}

// The numbers the listing judge prints, one a line (the last field of each line).
std::vector<double> CosmicNumbers(const TarkoRun& run)
{
    std::vector<double> out;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find_last_of(' ');
        out.push_back(std::atof(line.substr(at == std::string::npos ? 0 : at + 1).c_str()));
    }
    return out;
}

// The displacement of point along component (1 to 6) in the listing's judge output.
double CosmicDisplacement(const TarkoRun& run, int point, int component)
{
    std::istringstream lines(run.out);
    int p = 0, c = 0;
    double v = 0.0;
    while (lines >> p >> c >> v)
        if (p == point && c == component) return v;
    ADD_FAILURE() << "no displacement " << point << "/" << component << " in\n" << run.out;
    return NAN;
}

}  // namespace

// Each deck, written by hand from the manual, is imported in the COSMIC dialect, written back by
// File, Export and solved again: the displacements and eigenvalues are the original's to 1e-6.
// Pressures on solids (PLOAD3 pressing outward, PLOADs whose grids turn outward on bricks, wedges
// and tetrahedra), plates and a bar under every static load kind (a PLOAD turning against the plate
// normal among them, gravity and temperatures), laminates of each card, a plate with a point mass
// at grid temperatures of no default, a PIHEX with a blank CID, a plate's modes asked by inverse
// power (the export asks the tridiagonal method: Givens stops on the massless rotations), a
// chain of springs and CONM1 masses along Y, and a plate whose SPC1 continuation stands after
// other cards (the solver sorts it after its card, as the reader does: once its support was lost).
TEST(CosmicSolver, DecksReadAndWrittenBackSolveAsTheOriginals)
{
    if (!CosmicSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    struct Row {
        const char* fixture;
        const char* dialogs;  // after the file dialog of File, Export
        const char* type;     // the Translate dialog's analysis type
    } rows[] = {
        // Bulk data dialog: the isoparametric brick (CIHEX1) the deck was written with.
        {"cosmic_bricks.nid", "<OK>\n<OK>\n<@14003><SP><OK>\n", "1"},
        // The same in large fields: a PIHEX and a PLOAD3 fill only the first of a card's two lines.
        {"cosmic_bricks.nid", "<OK>\n<OK>\n<@14003><SP><@14104><SP><OK>\n", "1"},
        {"cosmic_wedge_tetra.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "1"},
        {"cosmic_loads.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "1"},
        // The export's stresses and forces ask a temperature for the point mass, which the set's
        // TEMPD gives (no grid takes it: each has its TEMP).
        {"cosmic_mass_temps.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "1"},
        {"cosmic_laminates.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "1"},
        {"cosmic_plate_modes.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "2"},
        // Method dialog: two roots wanted of a chain of two freedoms.
        {"cosmic_chain.nid", "<@11404>2<OK>\n<OK>\n<OK>\n<OK>\n", "2"},
        {"cosmic_unsorted_continuation.nid", "<OK>\n<OK>\n<OK>\n<OK>\n", "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        TempFolder dir;
        CosmicCopyFixture(r.fixture, dir.File("original.inp"));
        CosmicCopyFixture(r.fixture, dir.File("deck.nid"));
        std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n"
                                            << "{FTM}<@14001><SP><@19000>C<@19001>" << r.type << "<OK>\nback.inp<OK>\n"
                                            << r.dialogs << "<OK>\n#ECHO(written back)\n";
        const TarkoRun run = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        std::ifstream back(dir.File("back.inp"));
        ASSERT_TRUE(back.good()) << run.out;
        const std::string first = CosmicSolve(dir, "original.inp"), second = CosmicSolve(dir, "back.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path, {CosmicListing(), "compare", first, second});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
        EXPECT_EQ(cmp.out.find("compared 0 displacement components (largest 0) and 0 eigenvalues"), std::string::npos)
            << cmp.out;
    }
}

// Decks of the program's own models, written by nasdeck: rods pulled by a force and warmed by
// nodal temperatures stretch by F L / E A and alpha dT L; a chain of rods along Y carrying point
// masses of M alone (My and Mz zero stand for M) has the eigenvalues k/m (3 -+ sqrt 5)/2; a
// clamped column of bars under a unit end load buckles at pi^2 E I / 4 L^2 about either axis; a
// rod chain whose end is moved stretches evenly, with or without a force elsewhere in its load set.
TEST(CosmicSolver, OwnModelsSolveToTheirClosedForms)
{
    if (!CosmicSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Rods\"\nmaterial 1 E=1000 nu=0.3 alpha=1e-3\nproperty 1 ROD 1 2.0\n"
                                 "node 1 0 0 0\nnode 2 4 0 0\nnode 3 0 1 0\nnode 4 4 1 0\n"
                                 "element 1 ROD Line2 1 1 2\nelement 2 ROD Line2 1 3 4\n"
                                 "constraintset 1\nconstraint 1 1 111111\nconstraint 1 2 011111\n"
                                 "constraint 1 3 111111\nconstraint 1 4 011111\n"
                                 "loadset 1\nload 1 force 2 100 - -\nload 1 temperature 1 0\n"
                                 "load 1 temperature 2 0\nload 1 temperature 3 50\nload 1 temperature 4 50\n",
                                 dir.File("rods.mod")),
              "");
    TarkoRun deck = RunBuiltProgram(CosmicNasdeck(), dir.path, {"rods.mod", "rods.inp", "14"});
    ASSERT_EQ(deck.status, 0) << deck.err;
    const TarkoRun rods =
        RunBuiltProgram("/usr/bin/python3", dir.path, {CosmicListing(), "displacements", CosmicSolve(dir, "rods.inp")});
    ASSERT_EQ(rods.status, 0) << rods.out;
    EXPECT_NEAR(CosmicDisplacement(rods, 2, 1), 100.0 * 4.0 / (1000.0 * 2.0), 1e-7);
    EXPECT_NEAR(CosmicDisplacement(rods, 4, 1), 1e-3 * 50.0 * 4.0, 1e-7);

    ASSERT_EQ(BuildModelFromText("title \"Chain\"\nmaterial 1 E=1000 nu=0.3\nproperty 1 ROD 1 1.0\n"
                                 "property 2 MASS 0 0 0 0 0 0 0 0 1.0\n"
                                 "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 2 0\n"
                                 "element 1 ROD Line2 1 1 2\nelement 2 ROD Line2 1 2 3\n"
                                 "element 3 MASS Point1 2 2\nelement 4 MASS Point1 2 3\n"
                                 "constraintset 1\nconstraint 1 1 111111\nconstraint 1 2 101111\n"
                                 "constraint 1 3 101111\n",
                                 dir.File("chain.mod")),
              "");
    deck = RunBuiltProgram(CosmicNasdeck(), dir.path, {"chain.mod", "chain.inp", "14", "0", "2"});
    ASSERT_EQ(deck.status, 0) << deck.err;
    const TarkoRun chain =
        RunBuiltProgram("/usr/bin/python3", dir.path, {CosmicListing(), "eigenvalues", CosmicSolve(dir, "chain.inp")});
    ASSERT_EQ(chain.status, 0) << chain.out;
    const std::vector<double> eigen = CosmicNumbers(chain);
    ASSERT_GE(eigen.size(), 2u) << chain.out;
    EXPECT_NEAR(eigen[0], 1000.0 * (3.0 - std::sqrt(5.0)) / 2.0, 1e-3);
    EXPECT_NEAR(eigen[1], 1000.0 * (3.0 + std::sqrt(5.0)) / 2.0, 1e-2);

    std::string column = "title \"Column\"\nmaterial 1 E=1000 nu=0.3\nproperty 1 BAR 1 1.0 0.1 0.2 0 0.3\n";
    for (int i = 0; i <= 10; ++i) column += "node " + std::to_string(i + 1) + " 0 0 " + std::to_string(i) + "\n";
    for (int i = 1; i <= 10; ++i)
        column += "element " + std::to_string(i) + " BAR Line2 1 " + std::to_string(i) + " " + std::to_string(i + 1) +
                  " orient=1,0,0\n";
    column += "constraintset 1\nconstraint 1 1 111111\nloadset 1\nload 1 force 11 - - -1\n";
    ASSERT_EQ(BuildModelFromText(column, dir.File("column.mod")), "");
    deck = RunBuiltProgram(CosmicNasdeck(), dir.path, {"column.mod", "column.inp", "14", "0", "7"});
    ASSERT_EQ(deck.status, 0) << deck.err;
    const TarkoRun buckling =
        RunBuiltProgram("/usr/bin/python3", dir.path, {CosmicListing(), "eigenvalues", CosmicSolve(dir, "column.inp")});
    ASSERT_EQ(buckling.status, 0) << buckling.out;
    const std::vector<double> factors = CosmicNumbers(buckling);
    ASSERT_GE(factors.size(), 2u) << buckling.out;
    const double euler = 3.141592653589793 * 3.141592653589793 * 1000.0 / (4.0 * 100.0);
    EXPECT_NEAR(factors[0], euler * 0.1, 1e-5 * euler);
    EXPECT_NEAR(factors[1], euler * 0.2, 1e-5 * euler);

    // A chain of two rods whose end is moved 0.01 along it, alone (the solver applies an SPCD only
    // with a load in its set) and next to a force on a rod of its own.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "with a force" : "motion alone");
        std::string pulled = "title \"Pulled\"\nmaterial 1 E=1000 nu=0.3\nproperty 1 ROD 1 2.0\n"
                             "node 1 0 0 0\nnode 2 2 0 0\nnode 3 4 0 0\nnode 4 0 1 0\nnode 5 4 1 0\n"
                             "element 1 ROD Line2 1 1 2\nelement 2 ROD Line2 1 2 3\nelement 3 ROD Line2 1 4 5\n"
                             "constraintset 1\nconstraint 1 1 111111\nconstraint 1 2 011111\n"
                             "constraint 1 3 011111\nconstraint 1 4 111111\nconstraint 1 5 011111\n"
                             "loadset 1\nload 1 displacement 3 0.01 - -\n";
        if (force) pulled += "load 1 force 5 100 - -\n";
        ASSERT_EQ(BuildModelFromText(pulled, dir.File("pulled.mod")), "");
        deck = RunBuiltProgram(CosmicNasdeck(), dir.path, {"pulled.mod", "pulled.inp", "14"});
        ASSERT_EQ(deck.status, 0) << deck.err;
        const TarkoRun moved = RunBuiltProgram("/usr/bin/python3", dir.path,
                                               {CosmicListing(), "displacements", CosmicSolve(dir, "pulled.inp")});
        ASSERT_EQ(moved.status, 0) << moved.out;
        EXPECT_NEAR(CosmicDisplacement(moved, 3, 1), 0.01, 1e-9);
        EXPECT_NEAR(CosmicDisplacement(moved, 2, 1), 0.005, 1e-9);
        EXPECT_NEAR(CosmicDisplacement(moved, 5, 1), force ? 100.0 * 4.0 / (1000.0 * 2.0) : 0.0, 1e-7);
    }
}

// A heat-transfer analysis in the COSMIC dialect: nasdeck exits 2 with the reason and writes no
// deck; File, Export chooses no type for it (not the static one in its place) and asks for one.
TEST(CosmicSolver, HeatTransferIsRefusedWithItsReason)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    const TarkoRun tool = RunBuiltProgram(CosmicNasdeck(), dir.path, {"cant.mod", "heat.nid", "14", "0", "20"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_NE(tool.err.find("Heat Transfer is not written in the COSMIC dialect"), std::string::npos) << tool.err;
    EXPECT_FALSE(std::ifstream(dir.File("heat.nid")).good());

    // The KZW export with heat transfer (the second type of the 2s) makes it the current type;
    // COSMIC then chooses none.
    std::ofstream(dir.File("heat.prg")) << "{FTM}<@14001><SP><@19000>K<@19001>22<OK>\nkzw.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                           "<OK>\n<OK>\n{FTM}<@14001><SP><@19000>C<OK>\n<Esc>\n<Esc>\n#ECHO(asked)\n";
    const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "heat.prg"});
    EXPECT_NE(run.out.find("Please select one of the available analysis types."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("asked"), std::string::npos) << run.out;
}
