// The built program exports the bracket headless from a program file through the Translate dialog,
// the file dialog and the Analysis Control dialog, whose OK button has no hot key: the run ends
// with status 0 and the deck holds the fixture's grids and elements as the outside readers see them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sstream>
#include <string>

#include "tests/interfaces/nastran/nas_judge.h"
#include "tests/support/fixture_model.h"
#include "tests/support/laminate_strip.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

TEST(NasEndToEnd, ProgramFileWritesTheDeckThroughTheAnalysisControlDialog)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    // Translate dialog: NASTRAN in its first dialect; file dialog: the deck name; Analysis Control:
    // the foot's constraint set, then OK.
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14001><SP><OK>\nbracket.nas<OK>\n"
                                             "<@13002><ON><@19511>1<OK>\n"
                                             "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;

    const std::string deck = ReadFile(dir.File("bracket.nas"));
    EXPECT_NE(deck.find("ENDDATA"), std::string::npos) << deck;
    EXPECT_NE(deck.find("SPC = 1"), std::string::npos) << deck;

    std::ofstream(dir.File("expected.json")) << ExpectationFromFixture("bracket.txt");
    const std::string judge = std::string(TARKO_FIXTURES) + "/../interfaces/nastran/deck_judge.py";
    const TarkoRun judged =
        RunBuiltProgram("/usr/bin/python3", dir.path, {judge, "bracket.nas", "expected.json", "gmsh"});
    EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
}

}  // namespace

namespace {

// Cards of a deck that begin with name.
int CountCards(const std::string& deck, const std::string& name)
{
    int n = 0;
    std::istringstream in(deck);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size(), name) == 0 && (line.size() == name.size() || line[name.size()] == ' ')) ++n;
    return n;
}

const std::string COSMIC_SOLVER = Shared_Path("judges/nastran95/run");

bool CosmicMissing() { return !Shared_Has(SHARED_NASTRAN95_RUN); }

// Exports the model with the script's loads as a COSMIC deck (star.inp) through File Export.
TarkoRun CosmicExport(TempFolder& dir, const std::string& model, const std::string& script)
{
    EXPECT_EQ(BuildModelFromText(model, dir.File("star.mod")), "");
    std::ofstream(dir.File("enforce.bas")) << script;
    std::ofstream(dir.File("export.prg")) << "#RUN(enforce.bas)\n{FTM}<@14001><SP><@19000>C<OK>\nstar.inp<OK>\n"
                                             "<OK>\n<OK>\n<OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("load refused"), std::string::npos) << run.out;
    return run;
}

// Solves the exported deck and gives the translations of the displacement table by point;
// *listing is the listing and the deck.
std::map<int, std::array<double, 3>> CosmicTranslations(TempFolder& dir, std::string* listing)
{
    std::map<int, std::array<double, 3>> moved;
    const TarkoRun solved = RunBuiltProgram(COSMIC_SOLVER, dir.path, {"star.inp"});
    EXPECT_EQ(solved.status, 0) << solved.out << solved.err;
    *listing = ReadFile(dir.File("star.out")) + ReadFile(dir.File("star.inp"));
    EXPECT_EQ(listing->find("FATAL"), std::string::npos) << *listing;
    // The rows of the displacement table: point, "G", T1, T2, T3, R1, R2, R3.
    const size_t table = listing->find("D I S P L A C E M E N T   V E C T O R");
    EXPECT_NE(table, std::string::npos) << *listing;
    if (table == std::string::npos) return moved;
    std::istringstream lines(listing->substr(table));
    for (std::string line; std::getline(lines, line);) {
        int point;
        char type[4];
        double t[3];
        if (std::sscanf(line.c_str(), "%d %3s %lf %lf %lf", &point, type, &t[0], &t[1], &t[2]) == 5 &&
            std::string(type) == "G" && moved.count(point) == 0)
            moved[point] = {t[0], t[1], t[2]};
    }
    return moved;
}

// Enforced displacements a script gives in a rotated rectangular, a cylindrical and a spherical
// system, exported as a COSMIC deck and solved by that solver: each tip moves by the global vector
// of the system's axes there (SPCD values that eight characters cannot carry to 1e-7 go out in
// large fields). The solver applies an SPCD only on a freedom the selected SPC set holds: where
// the constraint set leaves the tips free, their moved freedoms go into the set's SPC entries,
// named, and the tips move all the same.
TEST(NasEndToEnd, EnforcedDisplacementsInLocalSystemsMoveTheNodesByTheirGlobalVectors)
{
    if (CosmicMissing()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    for (const bool holdTips : {true, false}) {
        SCOPED_TRACE(holdTips ? "tips held by the constraint set" : "tips left free by the constraint set");
        TempFolder dir;
        std::string listing;
        const TarkoRun run = CosmicExport(
            dir, LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 208.3, 1406, holdTips), LocalLoadScript(true));
        const auto moved = CosmicTranslations(dir, &listing);
        ExpectLocalLoadVectors(moved, 1e-6, 0, listing);
        const std::string named = "9 freedom(s) with an enforced motion that Constraint Set 1 leaves free are held";
        EXPECT_EQ(run.out.find(named) != std::string::npos, !holdTips) << run.out;
    }
}

// Two subcases of one constraint set, the first with the enforced motions, the second with a force
// alone, written through the case control dialog: the tips' moved freedoms go into the set's SPC
// entries so that the first subcase moves them, and the second then holds them at 0, named as a
// loss of what it solves.
TEST(NasEndToEnd, EnforcedMotionsOfOneSubcaseAreHeldInTheOtherAndSaidSo)
{
    if (CosmicMissing()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 208.3, 1406) +
                                     "loadset 2 title=Other\nload 2 force 2 0 0 1\n",
                                 dir.File("star.mod")),
              "");
    std::ofstream(dir.File("enforce.bas")) << LocalLoadScript(true);
    // The master case selects constraint set 1 alone (Write Case), subcase 1 load set 1 (Write
    // Case), subcase 2 load set 2 (OK); each written case is reported in a message box.
    std::ofstream(dir.File("export.prg"))
        << "#RUN(enforce.bas)\n{FTM}<@14001><SP><@19000>C<OK>\nstar.inp<OK>\n<OK>\n"
           "<@13005><ON><@19001>1<@13004><OFF><@12001><PUSH><OK>\n"
           "<@11401>1<@13004><ON><@19000>1<@12001><PUSH><OK>\n"
           "<@11401>2<@13004><ON><@19000>2<OK><OK>\n<OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("9 freedom(s) with an enforced motion that Constraint Set 1 leaves free are held"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 case(s) of Constraint Set 1 have a load set that does not move those freedoms: they "
                           "are held at 0 there."),
              std::string::npos)
        << run.out;
    std::string listing;
    ExpectLocalLoadVectors(CosmicTranslations(dir, &listing), 1e-6, 0, listing);  // subcase 1
    // Subcase 2: the tips' translations held at 0.
    const size_t second = listing.find("D I S P L A C E M E N T", listing.find("D I S P L A C E M E N T") + 1);
    ASSERT_NE(second, std::string::npos) << listing;
    std::istringstream rows(listing.substr(second));
    int tips = 0;
    for (std::string line; std::getline(rows, line) && tips < 3;) {
        int point;
        char type[4];
        double t[3];
        if (std::sscanf(line.c_str(), "%d %3s %lf %lf %lf", &point, type, &t[0], &t[1], &t[2]) != 5 || point < 2)
            continue;
        ++tips;
        EXPECT_EQ(t[0], 0.0) << line;
        EXPECT_EQ(t[1], 0.0) << line;
        EXPECT_EQ(t[2], 0.0) << line;
    }
    EXPECT_EQ(tips, 3) << listing;
}

// A radial enforced displacement in a cylindrical system makes a global Z of exactly 0, which has
// no SPCD: the tip's SPC holds it there, and where the constraint set leaves it free it goes into
// the set's SPC entries, named.
TEST(NasEndToEnd, AHeldZeroOfAnEnforcedDisplacementIsKeptByTheConstraint)
{
    if (CosmicMissing()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    std::string script = LocalLoadScript(true);
    // Tip 3 (system 4) radially only.
    const std::string from = "lv.x = 0.01: lv.y = 0.02: lv.z = 0.005\n    If zub_LoadNodal(3, 1, 4,";
    ASSERT_NE(script.find(from), std::string::npos) << script;
    script.replace(script.find(from), from.size(), "lv.x = 0.01: lv.y = 0: lv.z = 0\n    If zub_LoadNodal(3, 1, 4,");
    for (const bool zHeld : {true, false}) {
        SCOPED_TRACE(zHeld ? "tip Z in the constraint set" : "tip Z left free by the constraint set");
        TempFolder dir;
        std::string model = LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 208.3, 1406, true);
        if (!zHeld) model.replace(model.find("constraint 1 3 111000"), 21, "constraint 1 3 110000");
        const TarkoRun run = CosmicExport(dir, model, script);
        std::string listing;
        const auto moved = CosmicTranslations(dir, &listing);
        ASSERT_EQ(moved.count(3), 1u) << listing;
        const double t = std::atan2(70.0, -40.0);
        EXPECT_NEAR(moved.at(3)[0], 0.01 * std::cos(t), 1e-8) << listing;
        EXPECT_NEAR(moved.at(3)[1], 0.01 * std::sin(t), 1e-8) << listing;
        EXPECT_EQ(moved.at(3)[2], 0.0) << listing;
        const std::string named = "1 freedom(s) with an enforced motion that Constraint Set 1 leaves free";
        EXPECT_EQ(run.out.find(named) != std::string::npos, !zHeld) << run.out;
    }
}

}  // namespace

// An axisymmetric model of two linear quads in the XY plane exported in the first dialect: Yes to
// the flip and to forced normals, a force factor of 2, and Yes to the conversion put the model in
// the XZ plane as four triangles with midside nodes whose nodal force has doubled; No to saving
// the flipped model.
TEST(NasEndToEnd, AxisymmetricQuadsAreFlippedScaledAndMadeParabolicTriangles)
{
    TempFolder dir;
    std::ofstream(dir.File("axi.txt")) << "material 1 E=1000 nu=0.3\nproperty 1 AXISYMMETRIC 1\n"
                                          "node 1 5 0 0\nnode 2 6 0 0\nnode 3 7 0 0\n"
                                          "node 4 5 1 0\nnode 5 6 1 0\nnode 6 7 1 0\n"
                                          "element 1 AXISYMMETRIC Quad4 1 1 2 5 4\n"
                                          "element 2 AXISYMMETRIC Quad4 1 2 3 6 5\n"
                                          "loadset 1\nload 1 force 6 1 0 -\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("axi.txt"), dir.File("axi.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14001><SP><OK>\n#OPT(Y)\n#OPT(Y)\n2<OK>\n#OPT(Y)\n"
                                             "axi.nas<OK>\n<OK>\n#OPT(N)\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"axi.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("No boundary conditions have been created on new midside nodes"), std::string::npos)
        << run.out;
    const std::string deck = ReadFile(dir.File("axi.nas"));
    EXPECT_EQ(CountCards(deck, "CTRIAX6"), 4) << deck;
    EXPECT_EQ(CountCards(deck, "CQUADX"), 0) << deck;
    // Six corner grids and the midside grids of the four triangles' nine distinct edges, all at Y 0.
    EXPECT_EQ(CountCards(deck, "GRID"), 15) << deck;
    EXPECT_NE(deck.find("GRID           4       0      5.      0.      1."), std::string::npos) << deck;
    EXPECT_NE(deck.find("FORCE          1       6       0      1.      2.      0.      0."), std::string::npos) << deck;
}

// The frame exported as a normal-modes deck from a program file: the Analysis Control dialog takes
// the analysis type and the feet's constraint set; the deck holds one EIGRL, the cards of both load
// sets, and the independent card reader finds every reference defined exactly once.
TEST(NasEndToEnd, NormalModesDeckOfTheFrameFromAProgramFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("export_modes.prg")) << "{FTM}<@14001><SP><OK>\nframe.nas<OK>\n"
                                                   "<@19000>2<@13002><ON><@19511>1<OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_modes.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = ReadFile(dir.File("frame.nas"));
    EXPECT_NE(deck.find("SOL SEMODES"), std::string::npos) << deck;
    EXPECT_EQ(CountCards(deck, "EIGRL"), 1) << deck;
    EXPECT_EQ(CountCards(deck, "FORCE"), 2) << deck;
    EXPECT_EQ(CountCards(deck, "MOMENT"), 1) << deck;
    EXPECT_EQ(CountCards(deck, "SPCD"), 1) << deck;
    const std::string judgeDir = std::string(TARKO_FIXTURES) + "/../interfaces/nastran";
    const TarkoRun judged = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {"-c",
         "import sys; sys.path.insert(0, sys.argv[1]); import deck_judge as j; c = j.read_cards(sys.argv[2]); "
         "j.check_xref(c, sys.argv[2]); print('\\n'.join(j.errors)); sys.exit(1 if j.errors else 0)",
         judgeDir, "frame.nas"});
    EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
}

// Output requests for a group: a plate grid whose group clips the left half (0 <= X <= 15) is
// exported with that group chosen under For Group. The group is evaluated, its nodes and elements
// become SET 1 and SET 2, and every request names its set instead of ALL.
TEST(NasEndToEnd, OutputRequestsForAGroupNameItsNodeAndElementSets)
{
    TempFolder dir;
    std::string model = "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 2.0\ngroup 1 title=\"Left\"\n";
    for (int i = 1; i <= 16; ++i)
        model += "node " + std::to_string(i) + " " + std::to_string(10 * ((i - 1) % 4)) + " " +
                 std::to_string(10 * ((i - 1) / 4)) + " 0\n";
    for (int e = 1; e <= 9; ++e) {
        const int n1 = (e - 1) / 3 * 4 + (e - 1) % 3 + 1;
        model += "element " + std::to_string(e) + " PLATE Quad4 1 " + std::to_string(n1) + " " +
                 std::to_string(n1 + 1) + " " + std::to_string(n1 + 5) + " " + std::to_string(n1 + 4) + "\n";
    }
    std::ofstream(dir.File("plate.txt")) << model;
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("plate.txt"), dir.File("plate.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{GCC}<A-U><@10501>0<@10502>15<@19501>0<OK>\n"
                                             "{FTM}<@14001><SP><OK>\nplate.nas<OK>\n"
                                             "<@19503>1<OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;

    const std::string deck = ReadFile(dir.File("plate.nas"));
    const size_t cend = deck.find("CEND");
    ASSERT_NE(cend, std::string::npos) << deck;
    EXPECT_EQ(deck.find("= ALL"), std::string::npos) << deck;
    for (const char* line :
         {"SET 1 = 1 THRU 2,5 THRU 6,", "    9 THRU 10,13 THRU 14", "SET 2 = 1 THRU 2,4 THRU 5,", "    7 THRU 8",
          "  DISPLACEMENT(PLOT) = 1", "  SPCFORCE(PLOT) = 1", "  FORCE(PLOT,CORNER) = 2", "  STRESS(PLOT,CORNER) = 2"})
        EXPECT_NE(deck.find(line, cend), std::string::npos) << line << "\n" << deck;
}

namespace {

// A laminate strip whose plies a program file sets from ply 0 (the property's own material),
// exported as a COSMIC deck: its composite card lists ply 0 first, and the solver stretches the
// strip by all three plies.
TEST(NasEndToEnd, PlyZeroOfAScriptIsTheCompositeCardsFirstPly)
{
    const std::string solver = Shared_Path("judges/nastran95/run");
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    const int nx = 8, ny = 2;
    const double a = 400, b = 50, pull = 100, E1 = 200000, E2 = 50000;
    std::ostringstream t;
    t << "title Strip\nmaterial 1 E=" << E1 << " nu=0.3\nmaterial 2 E=" << E2 << " nu=0.3\nproperty 1 LAMINATE 1\n";
    LaminateStrip(t, nx, ny, a, b, pull, "111");
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(t.str(), dir.File("strip.mod")), "");
    std::ofstream(dir.File("plies.bas")) << LAMINATE_STRIP_PLY_ZERO_SCRIPT;
    std::ofstream(dir.File("export.prg")) << "#RUN(plies.bas)\n{FTM}<@14001><SP><@19000>C<OK>\nstrip.inp<OK>\n"
                                             "<OK>\n<OK>\n<OK>\n#ECHO(exported)\n<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.out.find("ply refused"), std::string::npos) << run.out;
    // The one error of the export, whose box the program file answers.
    EXPECT_NE(run.out.find("16 Laminate Elements were written with default orientations."), std::string::npos);
    const std::string deck = ReadFile(dir.File("strip.inp"));
    const size_t card = deck.find("\nPCOMP ");
    // Material, thickness, angle and stress output of each ply, ply 0 first.
    EXPECT_NE(deck.find("       2     0.2      0.     YES       1     0.6     45.     YES", card), std::string::npos)
        << deck;
    ASSERT_NE(card, std::string::npos) << deck;
    const TarkoRun solved = RunBuiltProgram(solver, dir.path, {"strip.inp"});
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    const std::string listing = ReadFile(dir.File("strip.out"));
    ASSERT_EQ(listing.find("FATAL"), std::string::npos) << listing << deck;
    const size_t table = listing.find("D I S P L A C E M E N T   V E C T O R");
    ASSERT_NE(table, std::string::npos) << listing;
    std::map<int, double> along;
    std::istringstream lines(listing.substr(table));
    for (std::string line; std::getline(lines, line);) {
        int point;
        char type[4];
        double t1;
        if (std::sscanf(line.c_str(), "%d %3s %lf", &point, type, &t1) == 3 && std::string(type) == "G" &&
            along.count(point) == 0)
            along[point] = t1;
    }
    const double strain = LaminateStripPlyZeroStrain(pull, b, E1, E2);
    for (int j = 0; j <= ny; ++j)
        for (int i : {2, 4}) {
            const int node = 1 + i + (nx + 1) * j;
            ASSERT_EQ(along.count(node), 1u) << "node " << node << "\n" << listing;
            EXPECT_NEAR(along[node], strain * a * i / nx, 1e-3 * strain * a * i / nx) << "node " << node << "\n" << deck;
        }
}

}  // namespace
