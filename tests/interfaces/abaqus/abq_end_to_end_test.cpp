// The built program exports the bracket headless through the translate dialog, the file dialog and
// the deck dialogs 393 and 236 from a program file: one OK of the step dialog with "All Load Sets
// as Individual Steps" writes three steps; cancelling the first step dialog writes none, and the
// overrides of dialog 235 change the element names. meshio
// reads the deck with the fixture's counts and coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/interfaces/abaqus/abq_cantilever.h"
#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/ccx_filter.h"
#include "tests/support/fixture_model.h"
#include "tests/support/laminate_strip.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"

namespace {

int AbqEndToEndCount(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string AbqEndToEndReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string text;
    for (char c : s.str())
        if (c != '\r') text += c;
    return text;
}

TEST(AbqEndToEnd, ProgramFileExportsTheBracketThroughTheDeckDialogs)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    // Translate dialog: ABAQUS; file dialog: the deck name; 393: the foot's constraint set as the
    // model-level boundary; 236: all load sets as steps, then Cancel ends the steps.
    std::ofstream(dir.File("export_abaqus.prg")) << "{FTM}<@14016><SP><OK>\nbracket.inp<OK>\n"
                                                    "<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n<Esc>\n"
                                                    "{FTM}<@14016><SP><OK>\nnosteps.inp<OK>\n"
                                                    "<@12002><PUSH><@14003><SP><@13001><SP><OK><OK>\n<Esc>\n"
                                                    "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "export_abaqus.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;

    const std::string deck = AbqEndToEndReadFile(dir.File("bracket.inp"));
    EXPECT_EQ(AbqEndToEndCount(deck, "\n*STEP"), 3) << deck;
    EXPECT_EQ(AbqEndToEndCount(deck, "*END STEP\n"), 3) << deck;
    EXPECT_LT(deck.find("*BOUNDARY\n"), deck.find("*STEP")) << deck;
    const std::string plain = AbqEndToEndReadFile(dir.File("nosteps.inp"));
    EXPECT_EQ(plain.find("*STEP"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("*END STEP"), std::string::npos) << plain;
    // Dialog 235 asked for reduced-integration solids and hybrid line elements in the second deck.
    EXPECT_NE(plain.find("*ELEMENT, TYPE=C3D8R, ELSET=P1\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("*ELEMENT, TYPE=T3D2H, ELSET=P2\n"), std::string::npos) << plain;
    EXPECT_NE(deck.find("*ELEMENT, TYPE=C3D8, ELSET=P1\n"), std::string::npos) << deck;

    std::ofstream(dir.File("judge.py")) << "import meshio, sys\nm = meshio.read(sys.argv[1], file_format='abaqus')\n"
                                           "print(len(m.points))\nfor c in m.cells: print(c.type, len(c.data))\n"
                                           "print(' '.join(sorted(m.cell_sets.keys())))\n"
                                           "for p in m.points: print('%.9g %.9g %.9g' % tuple(p))\n";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {"judge.py", "bracket.inp"});
    ASSERT_EQ(judge.status, 0) << judge.out << judge.err;
    std::istringstream out(judge.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "32");
    std::getline(out, line);
    EXPECT_EQ(line, "hexahedron 7");
    std::getline(out, line);
    EXPECT_EQ(line, "line 1");
    std::getline(out, line);
    EXPECT_EQ(line, "OUT_CONT OUT_ROD P1 P2");
    // The fixture's nodes in ID order are the deck's points in order.
    std::istringstream fixture(AbqEndToEndReadFile(FixtureModelPath("bracket.txt")));
    int nodes = 0;
    while (std::getline(fixture, line)) {
        if (line.rfind("node ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        int id;
        double x, y, z, px, py, pz;
        words >> id >> x >> y >> z;
        ASSERT_TRUE(static_cast<bool>(out >> px >> py >> pz)) << id;
        EXPECT_DOUBLE_EQ(px, x) << id;
        EXPECT_DOUBLE_EQ(py, y) << id;
        EXPECT_DOUBLE_EQ(pz, z) << id;
        ++nodes;
    }
    EXPECT_EQ(nodes, 32);
    // The three steps come back from CalculiX as three output sets (the stresses of the solids and
    // of the rod, tables of their own, join their step's set).
    if (std::system("command -v ccx > /dev/null 2>&1") == 0) {
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "bracket.inp"});
        EXPECT_EQ(road.status, 0) << road.out << road.err;
        EXPECT_NE(road.out.find(": 3 output sets (CalculiX static 1, time 1, CalculiX static 2, time 2, CalculiX static "
                                "3, time 3)"),
                  std::string::npos)
            << road.out;
    }
}

TEST(AbqEndToEnd, ProgramFileAnalysisDeckSolvesTheCantilever)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    TempFolder dir;
    const int n = 20;
    const double length = 20, force = 1;
    ASSERT_EQ(BuildModelFromText(CantileverText(n, length, force), dir.File("cantilever.mod")), "");
    // Translate dialog: ABAQUS; the deck's name; dialog 393 with reduced-integration solids chosen
    // in dialog 235; one static step of the active sets with printed output; Cancel ends the steps.
    std::ofstream(dir.File("analyze_abaqus.prg")) << "{FTM}<@14016><SP><OK>\ncantilever.inp<OK>\n"
                                                     "<@12002><PUSH><@14003><SP><OK><OK>\n"
                                                     "<@14302><SP><OK>\n<Esc>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"cantilever.mod", "-P", "analyze_abaqus.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string deck = AbqEndToEndReadFile(dir.File("cantilever.inp"));
    ASSERT_NE(deck.find("*MATERIAL, NAME=M1\n"), std::string::npos) << deck;
    ASSERT_NE(deck.find("*STATIC\n"), std::string::npos) << deck;
    ASSERT_NE(deck.find("*ELEMENT, TYPE=C3D20R, ELSET=P1\n"), std::string::npos) << deck;
    std::vector<std::string> changes;
    std::ofstream(dir.File("solve.inp")) << Ccx_FilterDeck(deck, &changes);
    for (const std::string& c : changes) std::printf("ccx filter: %s\n", c.c_str());
    const TarkoRun solve = RunBuiltProgram("/bin/sh", dir.path, {"-c", "ccx solve > solve.log 2>&1"});
    ASSERT_EQ(solve.status, 0) << AbqEndToEndReadFile(dir.File("solve.log"));
    // The tip's deflection: the mean of the far face's corner nodes against PL^3/3EI.
    const std::string dat = AbqEndToEndReadFile(dir.File("solve.dat"));
    const size_t table = dat.find("displacements (vx,vy,vz)");
    ASSERT_NE(table, std::string::npos) << dat;
    std::istringstream lines(dat.substr(table));
    std::string line;
    std::getline(lines, line);
    double sum = 0;
    int found = 0;
    while (std::getline(lines, line) && found < 4) {
        int id;
        double ux, uy, uz;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &id, &ux, &uy, &uz) != 4) continue;
        if (id >= 1 + 20 * n && id <= 4 + 20 * n) {
            sum += uz;
            ++found;
        }
    }
    ASSERT_EQ(found, 4) << dat;
    const double inertia = 1.0 / 12.0;
    const double hand = force * length * length * length / (3 * 210000 * inertia);
    EXPECT_NEAR(sum / 4, hand, 0.02 * hand);
}

// A deck written with every choice as the dialogs offer it runs in CalculiX exactly as written:
// the printed element output CalculiX stops at goes to the results file only, named once as a
// change (the export ends 0); asked for printed output only, the same variables are named lost.
TEST(AbqEndToEnd, ADefaultDeckRunsInCalculixAsWritten)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(CantileverText(4, 20, 1), dir.File("cantilever.mod")), "");
    std::ofstream(dir.File("defaults.prg")) << "{FTM}<@14016><SP><OK>\ncantilever.inp<OK>\n<OK>\n<OK>\n<Esc>\n";
    const TarkoRun run = RunTarko(dir.path, {"cantilever.mod", "-P", "defaults.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Element Output SINV Goes to the Results File Only (*EL FILE)"), std::string::npos)
        << run.out;
    const std::string deck = AbqEndToEndReadFile(dir.File("cantilever.inp"));
    const size_t print = deck.find("*EL PRINT");
    ASSERT_NE(print, std::string::npos) << deck;
    EXPECT_EQ(deck.substr(print, deck.find("*FILE FORMAT") - print).find("SINV"), std::string::npos) << deck;
    EXPECT_NE(deck.find(" SINV\n", deck.find("*EL FILE")), std::string::npos) << deck;
    const TarkoRun solve = RunBuiltProgram("/bin/sh", dir.path, {"-c", "ccx cantilever > solve.log 2>&1"});
    const std::string log = AbqEndToEndReadFile(dir.File("solve.log"));
    EXPECT_EQ(solve.status, 0) << log;
    EXPECT_EQ(log.find("*ERROR"), std::string::npos) << log;

    // Printed output only: beam-free, so SINV alone, which follows from the stresses printed.
    std::ofstream(dir.File("printed.prg")) << "{FTM}<@14016><SP><OK>\nprinted.inp<OK>\n<OK>\n<@14302><SP><OK>\n<Esc>\n";
    const TarkoRun printed = RunTarko(dir.path, {"cantilever.mod", "-P", "printed.prg"});
    EXPECT_EQ(printed.status, 0) << printed.out << printed.err;
    EXPECT_EQ(AbqEndToEndReadFile(dir.File("printed.inp")).find("SINV"), std::string::npos);
}

// A heat deck read and written with every dialog's default stays a heat deck: the export's
// analysis list starts on the type of the deck's first step, not on the type last chosen.
TEST(AbqEndToEnd, AHeatDeckWrittenWithTheDefaultsStaysAHeatDeck)
{
    const std::string source = Shared_Path("data/ccx-test/decks/beamth.inp");
    if (!std::ifstream(source).good()) GTEST_SKIP() << Shared_Needs("data/ccx-test/decks/beamth.inp", "a CalculiX heat deck");
    TempFolder dir;
    std::filesystem::copy_file(source, dir.File("beamth.inp"));
    ASSERT_EQ(BuildModelFromText("title \"Heat\"\n", dir.File("heat.mod")), "");
    std::ofstream(dir.File("heat.prg")) << "{FIM}<@14016><SP><OK>beamth.inp<OK>#OPT(Y)\n"
                                        << "{FTM}<@14016><SP><OK>\nwritten.inp<OK>\n<OK>\n<OK>\n<Esc>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"heat.mod", "-P", "heat.prg"});
    ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Written as a Static Step"), std::string::npos) << run.out;
    const std::string deck = AbqEndToEndReadFile(dir.File("written.inp"));
    EXPECT_NE(deck.find("*HEAT TRANSFER"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("*STATIC"), std::string::npos) << deck;
}

}  // namespace

// The road to CalculiX as a user takes it: the program writes the ABAQUS deck through the export
// dialogs of a program file, tools/peers/ccx_solve.py translates and solves it and writes every
// step and mode as a neutral file, and File Neutral Read brings the output sets into the model,
// whose values dbtool lists. A skew cantilever of a rectangular general section (I1 != I2) with
// a skew orientation vector: two static steps against the closed form, and its first bending
// modes against Euler-Bernoulli.
namespace {

using namespace abq_ccx_road;

constexpr int CCX_ROAD_ELEMENTS = 20;
constexpr double CCX_ROAD_L = 1000, CCX_ROAD_E = 210000, CCX_ROAD_RHO = 7.85e-9;
constexpr double CCX_ROAD_A = 200, CCX_ROAD_I1 = 20.0 * 20 * 20 * 10 / 12, CCX_ROAD_I2 = 10.0 * 10 * 10 * 20 / 12;

// Along (1, 2, 2) / 3, clamped at node 1, oriented by (0, 0, 1): a 20 by 10 rectangle whose I1
// (bending in plane 1, of the axis and the orientation vector) is 4 times its I2. Load set 1 is
// an oblique force at the tip, set 2 a tip moment across the axis (bending both planes).
std::string CcxRoadCantilever()
{
    std::ostringstream t;
    t << "title \"Skew cantilever\"\nmaterial 1 E=" << CCX_ROAD_E << " nu=0.3 rho=" << CCX_ROAD_RHO << "\n";
    t.precision(15);
    t << "property 1 BEAM 1 " << CCX_ROAD_A << " " << CCX_ROAD_I1 << " " << CCX_ROAD_I2 << " 0 4577.6\n";
    for (int i = 0; i <= CCX_ROAD_ELEMENTS; ++i) {
        const double s = CCX_ROAD_L * i / CCX_ROAD_ELEMENTS / 3;
        t << "node " << i + 1 << " " << s << " " << 2 * s << " " << 2 * s << "\n";
    }
    for (int i = 1; i <= CCX_ROAD_ELEMENTS; ++i)
        t << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\n"
      << "loadset 1 title=Force\nload 1 force " << CCX_ROAD_ELEMENTS + 1 << " 10 -20 5\n"
      << "loadset 2 title=Moment\nload 2 moment " << CCX_ROAD_ELEMENTS + 1 << " 400 -200 0\n";
    return t.str();
}

// Load sets 3 and 4 of line loads on every element, made by a script: 0.01 down global Z, and
// 0.005 along the section's 1-direction (element axis y).
const char* const CCX_ROAD_LINE_LOADS =
    "Type ElemVals\n    v1 As Single\n    v2 As Single\n    unused As Long\n    value As Single\n    fn As Long\n"
    "    phase As Single\n    fn2 As Long\n    flag As Long\nEnd Type\n\n"
    "Sub Main\n    Dim ev As ElemVals, r As Long, k As Long\n"
    "    For k = 1 To 20: r = zub_ListAdd(2, k): Next\n"
    "    r = zub_LoadCreateSet(3, \"Global\")\n"
    "    ev.v1 = -0.01: ev.v2 = -0.01: ev.flag = 6\n"
    "    If zub_LoadElemental(41, 2, 1, ev) = 0 Then Print \"line load refused\"\n"
    "    r = zub_LoadCreateSet(4, \"Axis\")\n"
    "    ev.v1 = 0.005: ev.v2 = 0.005: ev.flag = 2\n"
    "    If zub_LoadElemental(41, 2, 1, ev) = 0 Then Print \"line load refused\"\n"
    "End Sub\n";

TEST(AbqCcxRoad, SkewRectangularCantileverUnderForcesAndLineLoadsMatchesTheClosedForm)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    std::string road;
    std::ofstream(dir.File("lines.bas")) << CCX_ROAD_LINE_LOADS;
    // Dialog 236: all load sets as individual steps.
    const std::string listing = CcxRoadSolve(dir, CcxRoadCantilever(), "<@14002><SP><OK>", &road, "#RUN(lines.bas)\n");
    EXPECT_NE(road.find("PZ line loads on 20 beam elements as consistent nodal forces and moments"), std::string::npos)
        << road;
    EXPECT_NE(road.find("P1 line loads on 20 beam elements"), std::string::npos) << road;
    EXPECT_NE(listing.find("\"CalculiX static 4, time 4\""), std::string::npos) << listing;
    EXPECT_NE(road.find("translate: line"), std::string::npos) << road;
    EXPECT_NE(road.find("20 beam elements as their own stiffness"), std::string::npos) << road;
    EXPECT_NE(listing.find("\"CalculiX static 1, time 1\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("\"CalculiX static 2, time 2\""), std::string::npos) << listing;
    const auto values = CcxRoadValues(listing);

    // The closed form of the tip force: axial stretch, and bending in plane 1 (along n1, stiffness
    // E I1) and plane 2 (along n2 = t x n1, stiffness E I2).
    const Vec3 t = Unit({1, 2, 2});
    const Vec3 n1 = Unit(Vec3{0, 0, 1} + (-Dot({0, 0, 1}, t)) * t), n2 = Cross(t, n1);
    const double L = CCX_ROAD_L, E = CCX_ROAD_E;
    const Vec3 F{10, -20, 5};
    const Vec3 exact = (Dot(F, t) * L / (E * CCX_ROAD_A)) * t + (Dot(F, n1) * L * L * L / (3 * E * CCX_ROAD_I1)) * n1 +
                       (Dot(F, n2) * L * L * L / (3 * E * CCX_ROAD_I2)) * n2;
    const int tip = CCX_ROAD_ELEMENTS + 1;
    const double size = std::sqrt(Dot(exact, exact));
    const double got[3] = {values.at({1, 2, tip}), values.at({1, 3, tip}), values.at({1, 4, tip})};
    const double want[3] = {exact.x, exact.y, exact.z};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-4 * size) << "component " << k;
    // A uniform line load w: the tip stretches by w_t L^2 / 2 E A and bends by w L^4 / 8 E I.
    for (const auto& [set, w] : {std::pair<int, Vec3>{3, {0, 0, -0.01}}, {4, 0.005 * n1}}) {
        const Vec3 line = (Dot(w, t) * L * L / (2 * E * CCX_ROAD_A)) * t +
                          (Dot(w, n1) * L * L * L * L / (8 * E * CCX_ROAD_I1)) * n1 +
                          (Dot(w, n2) * L * L * L * L / (8 * E * CCX_ROAD_I2)) * n2;
        const double lineSize = std::sqrt(Dot(line, line));
        const int lineSet = set;  // a structured binding cannot be captured by every compiler
        auto at = [&](int vec) {
            const auto v = values.find({lineSet, vec, tip});
            return v == values.end() ? 0.0 : v->second;
        };
        EXPECT_NEAR(at(2), line.x, 1e-4 * lineSize) << "set " << set;
        EXPECT_NEAR(at(3), line.y, 1e-4 * lineSize) << "set " << set;
        EXPECT_NEAR(at(4), line.z, 1e-4 * lineSize) << "set " << set;
    }
    // The tip moment M (across the axis): its part about n2 bends the beam in plane 1 (along
    // n2 x t = n1) and its part about n1 in plane 2 (along n1 x t = -n2), each by M L^2 / 2 E I.
    const Vec3 M{400, -200, 0};
    const Vec3 turned = (Dot(M, n2) * L * L / (2 * E * CCX_ROAD_I1)) * n1 + (-Dot(M, n1) * L * L / (2 * E * CCX_ROAD_I2)) * n2;
    const double turnedSize = std::sqrt(Dot(turned, turned));
    EXPECT_NEAR(values.at({2, 2, tip}), turned.x, 1e-4 * turnedSize);
    EXPECT_NEAR(values.at({2, 3, tip}), turned.y, 1e-4 * turnedSize);
    EXPECT_NEAR(values.at({2, 4, tip}), turned.z, 1e-4 * turnedSize);
}

TEST(AbqCcxRoad, CantileverModesMatchEulerBernoulli)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    std::string road;
    // Dialog 236: the second type (Modes), six eigenvalues, no loads.
    const std::string listing = CcxRoadSolve(dir, CcxRoadCantilever(), "<@19000><DOWN><@11401>6<@14003><SP><OK>", &road);
    const auto values = CcxRoadValues(listing);
    // The output sets' values are the frequencies: "set ID VALUE "title"" lines.
    std::vector<double> hz;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        double f;
        if (line.find(" \"Mode ") != std::string::npos && std::sscanf(line.c_str(), "set %*d %lf", &f) == 1)
            hz.push_back(f);
    }
    ASSERT_EQ(hz.size(), 6u) << listing;
    // Bending in plane 2 (I2) and in plane 1 (I1 = 4 I2: twice the frequency) of a clamped-free beam.
    const double beta[3] = {1.87510407, 4.69409113, 7.85475744};
    auto bending = [](double beta, double inertia) {
        return beta * beta / (2 * M_PI * CCX_ROAD_L * CCX_ROAD_L) *
               std::sqrt(CCX_ROAD_E * inertia / (CCX_ROAD_RHO * CCX_ROAD_A));
    };
    const double want[4] = {bending(beta[0], CCX_ROAD_I2), bending(beta[0], CCX_ROAD_I1), bending(beta[1], CCX_ROAD_I2),
                            bending(beta[1], CCX_ROAD_I1)};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(hz[k], want[k], 0.01 * want[k]) << "mode " << k + 1;
    // The third bending mode in plane 2 is among the rest.
    const double third = bending(beta[2], CCX_ROAD_I2);
    bool found = false;
    for (size_t k = 4; k < hz.size(); ++k) found = found || std::fabs(hz[k] - third) < 0.01 * third;
    EXPECT_TRUE(found) << third;
    // Every mode comes back with its shape: the tip moves in each.
    for (int set = 1; set <= 6; ++set) {
        const double u = std::fabs(values.at({set, 2, 21})) + std::fabs(values.at({set, 3, 21})) +
                         std::fabs(values.at({set, 4, 21}));
        EXPECT_GT(u, 0) << "mode " << set;
    }
}

// A square plate of four-node shells, held only against rigid motion, warmed by 50 degrees at
// every node: it expands freely, u = alpha dT x and v = alpha dT y, with no bending.
TEST(AbqCcxRoad, WarmedShellExpandsFreely)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 4;
    const double a = 100, alpha = 1.2e-5, rise = 50;
    std::ostringstream t;
    t << "title \"Warmed plate\"\nmaterial 1 E=210000 nu=0.3 alpha=" << alpha << "\nproperty 1 PLATE 1 2\n";
    auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) t << "node " << node(i, j) << " " << a * i / n << " " << a * j / n << " 0\n";
    for (int j = 0, e = 1; j < n; ++j)
        for (int i = 0; i < n; ++i, ++e)
            t << "element " << e << " PLATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " " << node(i + 1, j + 1)
              << " " << node(i, j + 1) << "\n";
    t << "constraintset 1 title=Rest\nconstraint 1 1 111111\nconstraint 1 " << node(n, 0) << " 011000\n"
      << "loadset 1 title=Heat\n";
    for (int k = 1; k <= node(n, n); ++k) t << "load 1 temperature " << k << " " << rise << "\n";
    TempFolder dir;
    std::string road;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road));
    EXPECT_NE(road.find("*TEMPERATURE without *INITIAL CONDITIONS"), std::string::npos) << road;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = node(i, j);
            auto at = [&](int vec) {
                const auto v = values.find({1, vec, k});
                return v == values.end() ? 0.0 : v->second;
            };
            EXPECT_NEAR(at(2), alpha * rise * a * i / n, 1e-6) << "node " << k;
            EXPECT_NEAR(at(3), alpha * rise * a * j / n, 1e-6) << "node " << k;
            EXPECT_NEAR(at(4), 0, 1e-6) << "node " << k;
        }
}

// A simply supported square plate of 8 by 8 four-node shells (which the road gives CalculiX as
// eight-node ones: its expanded four-node shell buckles a third too late at this mesh), or of two
// triangles a cell (as parts: CalculiX's six-node shell buckled 17 % too late), squeezed along X by
// one force per length on two opposite edges: the first buckling factor is the plate's critical
// load 4 pi^2 D / b^2.
TEST(AbqCcxRoad, SimplySupportedPlateBucklesAtItsCriticalLoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "Tria3" : "Quad4");
        const int n = 8;
        const double b = 100, thick = 1, E = 210000, nu = 0.3, q = 1;
        std::ostringstream t;
        t << "title Plate\nmaterial 1 E=" << E << " nu=" << nu << "\nproperty 1 PLATE 1 " << thick << "\n";
        auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) t << "node " << node(i, j) << " " << b * i / n << " " << b * j / n << " 0\n";
        for (int j = 0, e = 1; j < n; ++j)
            for (int i = 0; i < n; ++i, ++e)
                if (triangles)
                    t << "element " << 2 * e - 1 << " PLATE Tria3 1 " << node(i, j) << " " << node(i + 1, j) << " "
                      << node(i + 1, j + 1) << "\nelement " << 2 * e << " PLATE Tria3 1 " << node(i, j) << " "
                      << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
                else
                    t << "element " << e << " PLATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
                      << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
        // The edges held out of plane, two corners in plane; the squeeze of each edge shared by its
        // nodes, half at the corners.
        t << "constraintset 1 title=Simple\n";
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                if (i != 0 && i != n && j != 0 && j != n) continue;
                const char* mask = j == 0 && i == 0 ? "111000" : j == 0 && i == n ? "011000" : "001000";
                t << "constraint 1 " << node(i, j) << " " << mask << "\n";
            }
        t << "loadset 1 title=Squeeze\n";
        for (int j = 0; j <= n; ++j) {
            const double f = q * b / n * (j == 0 || j == n ? 0.5 : 1);
            t << "load 1 force " << node(n, j) << " " << -f << " - -\nload 1 force " << node(0, j) << " " << f
              << " - -\n";
        }
        TempFolder dir;
        std::string road;
        // Dialog 236: the fifth type (Buckling), three factors, the load set as the step's loads.
        const std::string listing =
            CcxRoadSolve(dir, t.str(), "<@19000><DOWN><DOWN><DOWN><DOWN><@11401>3<@14002><SP><OK>", &road);
        std::vector<double> factors;
        std::istringstream lines(listing);
        std::string line;
        while (std::getline(lines, line)) {
            double f;
            if (line.find(" \"Buckling ") != std::string::npos && std::sscanf(line.c_str(), "set %*d %lf", &f) == 1)
                factors.push_back(f);
        }
        ASSERT_EQ(factors.size(), 3u) << listing;
        EXPECT_NE(road.find(triangles ? "128 three-node shells as 384 eight-node shells (S8R)"
                                      : "64 buckling shells of type S4 as S8R"),
                  std::string::npos)
            << road;
        const double D = E * thick * thick * thick / (12 * (1 - nu * nu));
        const double critical = 4 * M_PI * M_PI * D / (b * b);
        std::printf("%s: first buckling factor %.6g, the plate's %.6g (%+.2f %%)\n", triangles ? "Tria3" : "Quad4",
                    factors[0] * q, critical, 100 * (factors[0] * q / critical - 1));
        EXPECT_NEAR(factors[0] * q, critical, 0.02 * critical);
        EXPECT_LT(factors[0], factors[1]);
    }
}

// A fixed-free chain of six equal springs (stiffness k) and six point masses m along X, held
// across it: its frequencies are 2 sqrt(k / m) sin((2j - 1) pi / 26) / 2 pi, and mode j moves node
// i + 1 as sin(i (2j - 1) pi / 13). As axial springs (SPRINGA: six equations, fewer than CalculiX's
// eigenvalue solver takes for six modes) and as rods of EA / L = k (trusses CalculiX expands,
// whose held nodes carry the masses), asked for all six modes and, as rods, for three and for one.
TEST(AbqCcxRoad, ChainOfSpringsAndMassesMatchesItsClosedFormFrequencies)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double k = 1000, m = 0.002;
    const struct {
        const char* name;
        const char* property;
        const char* element;
        const char* before;
        const char* translation;
        int modes;  // asked for: fewer than the chain has as well as all
    } cases[] = {
        {"springs", "property 1 SPRING 0 1000\n", "SPRING", "#RUN(axial.bas)\n",
         "24 spare equations (nodes 8 to 15 on ground springs", 6},
        {"rods", "property 1 ROD 1 1\n", "ROD", "",
         "6 point masses (MASS elements) at nodes of expanded elements in an eigenvalue analysis moved to spare "
         "nodes 8 to 13", 6},
        {"rods, 3 modes", "property 1 ROD 1 1\n", "ROD", "", "*FREQUENCY of 3 eigenvalues asks CalculiX for 6", 3},
        {"rods, 1 mode", "property 1 ROD 1 1\n", "ROD", "", "*FREQUENCY of 1 eigenvalues asks CalculiX for 6", 1},
    };
    for (const auto& c : cases) {
        const std::string chain = abq_ccx_road::CcxRoadChain(c.property, c.element, m);
        TempFolder dir;
        // The spring property's second flag makes it axial (a spring of translations).
        std::ofstream(dir.File("axial.bas")) << "Sub Main\n    Dim f(3) As Single, v(38) As Single, r As Long\n"
                                                "    r = zub_PropGet(1, f(0), v(0))\n    f(1) = 1\n"
                                                "    If zub_PropPut(1, f(0), v(0)) = 0 Then Print \"refused\"\nEnd Sub\n";
        std::string road;
        // Dialog 236: the second type (Modes), the count of eigenvalues, no loads.
        const std::string listing = CcxRoadSolve(
            dir, chain, "<@19000><DOWN><@11401>" + std::to_string(c.modes) + "<@14003><SP><OK>", &road, c.before);
        EXPECT_NE(road.find(c.translation), std::string::npos) << c.name << ": " << road;
        const std::vector<double> hz = CcxRoadSetValues(listing, "Mode");
        ASSERT_EQ(hz.size(), static_cast<size_t>(c.modes)) << c.name << ": " << listing;
        const auto values = CcxRoadValues(listing);
        for (int j = 1; j <= c.modes; ++j) {
            const double theta = (2 * j - 1) * M_PI / 13;
            const double want = 2 * std::sqrt(k / m) * std::sin(theta / 2) / (2 * M_PI);
            EXPECT_NEAR(hz[j - 1], want, 1e-5 * want) << c.name << ": mode " << j;
            // The shape, scaled to the free end's motion.
            const double end = values.at({j, 2, 7});
            for (int i = 1; i <= 6; ++i)
                EXPECT_NEAR(values.at({j, 2, i + 1}) / end, std::sin(i * theta) / std::sin(6 * theta), 1e-4)
                    << c.name << ": mode " << j << " node " << i + 1;
        }
    }
}

// A slab of ten heat bricks along X, 100 long, held at 100 degrees at X = 0 with a film on its far
// face to a sink at 20 written by a script: the steady temperature falls linearly to
// T(L) = T0 - q L / k with q = (T0 - Tsink) / (L / k + 1 / h).
TEST(AbqCcxRoad, SlabWithAFixedTemperatureAndAFilmMatchesTheOneDimensionalClosedForm)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 10;
    const double L = 100, w = 10, k = 0.05, h = 0.01, t0 = 100, sink = 20;
    std::ostringstream t;
    t << "title Slab\nmaterial 1 E=210000 nu=0.3 k=" << k << "\nproperty 1 SOLID 1\n";
    const double yz[4][2] = {{0, 0}, {w, 0}, {w, w}, {0, w}};
    for (int i = 0; i <= n; ++i)
        for (int c = 0; c < 4; ++c)
            t << "node " << 1 + 4 * i + c << " " << L * i / n << " " << yz[c][0] << " " << yz[c][1] << "\n";
    for (int i = 0; i < n; ++i) {
        t << "element " << i + 1 << " SOLID Brick8 1";
        for (int c = 0; c < 8; ++c) t << " " << 1 + 4 * (i + c / 4) + c % 4;
        t << "\n";
    }
    t << "loadset 1 title=Heat\n";
    for (int c = 1; c <= 4; ++c) t << "load 1 temperature " << c << " " << t0 << "\n";
    TempFolder dir;
    std::ofstream(dir.File("film.bas"))
        << "Type ElemVals\n    v1 As Single\n    v2 As Single\n    unused As Long\n    value As Single\n"
           "    fn As Long\n    phase As Single\n    fn2 As Long\n    flag As Long\nEnd Type\n\n"
           "Sub Main\n    Dim ev As ElemVals, r As Long\n    r = zub_ListAdd(2, "
        << n << ")\n    ev.v1 = " << h << ": ev.v2 = " << sink
        << ": ev.flag = 2\n    If zub_LoadElemental(45, 2, 2, ev) = 0 Then Print \"film refused\"\nEnd Sub\n";
    std::string road;
    // The translate dialog: ABAQUS, the seventh type (Steady-State Heat Transfer); dialog 393 as
    // it opens; dialog 236: all load sets as steps.
    const std::string listing = CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "#RUN(film.bas)\n",
                                             "<@14016><SP><@19001><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><OK>\n"
                                             "beam.inp<OK>\n<OK>\n");
    const std::string deck = AbqEndToEndReadFile(dir.File("beam.inp"));
    ASSERT_NE(deck.find("*HEAT TRANSFER, STEADY STATE"), std::string::npos) << deck;
    ASSERT_NE(deck.find("*FILM"), std::string::npos) << deck;
    EXPECT_NE(listing.find("\"CalculiX heat 1, time 1\""), std::string::npos) << listing;
    const auto values = CcxRoadValues(listing);
    const double q = (t0 - sink) / (L / k + 1 / h);
    for (int i = 0; i <= n; ++i)
        for (int c = 1; c <= 4; ++c) {
            const auto v = values.find({1, 31, 4 * i + c});
            ASSERT_NE(v, values.end()) << "node " << 4 * i + c;
            EXPECT_NEAR(v->second, t0 - q * (L * i / n) / k, 1e-4) << "node " << 4 * i + c;
        }
}

// A clamped L-frame in a skew plane: a column of height H along e_y and a beam of length W along
// e_x (e_x along (1, 2, 2), e_y the rest of Z), each element oriented by the plane's normal plus a
// share of its own axis (a skew vector whose part across the element is the normal), so that both
// members bend in the plane with I2. A force in the plane at the beam's free end: the end moves as
// the frame's own solution by the unit-load method gives (bending and stretching of both members):
//   dx = Fx H^3 / 3EI - Fy W H^2 / 2EI + Fx W / EA
//   dy = Fy W^3 / 3EI + Fy W^2 H / EI - Fx W H^2 / 2EI + Fy H / EA
TEST(AbqCcxRoad, SkewPlaneFrameMatchesItsOwnFrameSolution)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int nc = 12, nb = 16;
    const double H = 600, W = 800, E = CCX_ROAD_E, Fx = 3, Fy = -5;
    const Vec3 ex = Unit({1, 2, 2});
    const Vec3 ey = Unit(Vec3{0, 0, 1} + (-Dot({0, 0, 1}, ex)) * ex), normal = Cross(ex, ey);
    std::ostringstream t;
    t.precision(15);
    t << "title \"L-frame\"\nmaterial 1 E=" << E << " nu=0.3\nproperty 1 BEAM 1 " << CCX_ROAD_A << " " << CCX_ROAD_I1
      << " " << CCX_ROAD_I2 << " 0 4577.6\n";
    std::vector<Vec3> at;
    for (int i = 0; i <= nc; ++i) at.push_back((H * i / nc) * ey);
    for (int i = 1; i <= nb; ++i) at.push_back((H)*ey + (W * i / nb) * ex);
    for (size_t i = 0; i < at.size(); ++i) t << "node " << i + 1 << " " << at[i].x << " " << at[i].y << " " << at[i].z << "\n";
    for (int e = 1; e < static_cast<int>(at.size()); ++e) {
        const Vec3 orient = normal + 0.5 * (e <= nc ? ey : ex);
        t << "element " << e << " BEAM Line2 1 " << e << " " << e + 1 << " orient=" << orient.x << "," << orient.y << ","
          << orient.z << "\n";
    }
    const int tip = static_cast<int>(at.size());
    const Vec3 F = Fx * ex + Fy * ey;
    t << "constraintset 1 title=Foot\nconstraint 1 1 111111\nloadset 1 title=End\nload 1 force " << tip << " " << F.x
      << " " << F.y << " " << F.z << "\n";
    TempFolder dir;
    std::string road;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road));
    const double EI = E * CCX_ROAD_I2, EA = E * CCX_ROAD_A;
    const double dx = Fx * H * H * H / (3 * EI) - Fy * W * H * H / (2 * EI) + Fx * W / EA;
    const double dy = Fy * W * W * W / (3 * EI) + Fy * W * W * H / EI - Fx * W * H * H / (2 * EI) + Fy * H / EA;
    const Vec3 exact = dx * ex + dy * ey;
    const double size = std::sqrt(Dot(exact, exact));
    auto got = [&](int vec) {
        const auto v = values.find({1, vec, tip});
        return v == values.end() ? 0.0 : v->second;
    };
    EXPECT_NEAR(got(2), exact.x, 0.01 * size);
    EXPECT_NEAR(got(3), exact.y, 0.01 * size);
    EXPECT_NEAR(got(4), exact.z, 0.01 * size);
}

// A strip of laminate four-node shells, 400 by 50 (16 by 2), over materials 1 and 2 of moduli
// CCX_STRIP_E1 and CCX_STRIP_E2, its plies set by script, held at X = 0 and pulled by 100 at the far
// end by nodal forces through the CalculiX road: away from the loaded end (where corner forces on
// the eight-node shells CalculiX takes spread unevenly) it stretches by strain, as a bar of
// stiffness sum(E t) b. Gives the road's log and the deck.
constexpr double CCX_STRIP_E1 = 200000, CCX_STRIP_E2 = 50000, CCX_STRIP_B = 50, CCX_STRIP_PULL = 100;

void CcxRoadStripStretches(const std::string& script, double strain, std::string* road, std::string* deck)
{
    const int nx = 16, ny = 2;
    const double a = 400;
    std::ostringstream t;
    t << "title Strip\nmaterial 1 E=" << CCX_STRIP_E1 << " nu=0.3\nmaterial 2 E=" << CCX_STRIP_E2
      << " nu=0.3\nproperty 1 LAMINATE 1\n";
    auto node = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    LaminateStrip(t, nx, ny, a, CCX_STRIP_B, CCX_STRIP_PULL);
    TempFolder dir;
    std::ofstream(dir.File("plies.bas")) << script;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", road, "#RUN(plies.bas)\n"));
    *deck = AbqEndToEndReadFile(dir.File("beam.inp"));
    for (int j = 0; j <= ny; ++j)
        for (int i : {4, 8}) {  // two widths and more from the loaded end
            const auto u = values.find({1, 2, node(i, j)});
            ASSERT_NE(u, values.end()) << "node " << node(i, j);
            EXPECT_NEAR(u->second, strain * a * i / nx, 1e-4 * strain * a * i / nx) << "node " << node(i, j);
        }
}

// Plies 0.2 / 0.6 / 0.2 of materials 1, 2, 1 (the middle one at 45 degrees, which changes nothing).
TEST(AbqCcxRoad, LaminateStripOfFourNodeShellsStretchesByItsPlies)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    std::string road, deck;
    CcxRoadStripStretches("Sub Main\n"
                          "    If zub_PropAddLamina(1, 1, 1, 0.2, 0) = 0 Then Print \"ply refused\"\n"
                          "    If zub_PropAddLamina(1, 2, 2, 0.6, 45) = 0 Then Print \"ply refused\"\n"
                          "    If zub_PropAddLamina(1, 3, 1, 0.2, 0) = 0 Then Print \"ply refused\"\n"
                          "End Sub\n",
                          CCX_STRIP_PULL / CCX_STRIP_B / (CCX_STRIP_E1 * 0.4 + CCX_STRIP_E2 * 0.6), &road, &deck);
    EXPECT_NE(road.find("32 laminate shells of type S4 as S8R with a node amid every edge"), std::string::npos) << road;
    EXPECT_NE(road.find("the angles of 1 isotropic plies of ELSET P1 removed"), std::string::npos) << road;
}

// The same strip with its first ply set as ply 0, the property's own material: the composite
// section lists it first and the strip stretches by all three plies.
TEST(AbqCcxRoad, PlyZeroOfAScriptIsTheSectionsFirstPly)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    std::string road, deck;
    CcxRoadStripStretches(LAMINATE_STRIP_PLY_ZERO_SCRIPT,
                          LaminateStripPlyZeroStrain(CCX_STRIP_PULL, CCX_STRIP_B, CCX_STRIP_E1, CCX_STRIP_E2), &road,
                          &deck);
    EXPECT_NE(road.find("the angles of 1 isotropic plies of ELSET P1 removed"), std::string::npos) << road;
    // Each ply names its orientation, numbered from 1: ply 0 first.
    EXPECT_NE(deck.find("0.2, , M2, L1_0_1\n0.6, , M1, L1_0_2\n0.2, , M2, L1_0_3\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*ORIENTATION, NAME=L1_0_2, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
                        "        1.,        0.,        0.,        0.,        1.,        0.\n 3, 45.\n"),
              std::string::npos)
        << deck;
}

// A frame of three skew members meeting at two joints, clamped at one end and pinned at the
// other, eight elements to a member: line loads along global Z on the first member and along the
// elements' Y and Z axes on the second and third (written by a script), a nodal force at a joint
// and nodal moments about every axis at a joint and amid a member (a twist of a skew member among
// them). Once with one orientation vector per member, once with each element's orientation turned
// 12 degrees about its axis from the one before: every node moves as the exact frame solution.
TEST(AbqCcxRoad, SkewFrameUnderLineLoadsForcesAndMomentsMatchesTheExactFrameSolution)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int per = 8;
    const Vec3 corner[4] = {{0, 0, 0}, {300, 400, 500}, {900, 500, 700}, {1000, 100, 1200}};
    const Vec3 memberOrient[3] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
    const double lineLoad[3] = {-0.01, 0.02, -0.015};  // along Z, element Y, element Z
    const int lineFlag[3] = {6, 2, 3};
    for (const bool turning : {false, true}) {
        FrameModel f;
        f.E = 210000, f.G = 210000 / 2.6, f.A = 50, f.I1 = 104.16667, f.I2 = 26.041667, f.J = 71.6;
        for (int m = 0; m < 3; ++m)
            for (int i = m == 0 ? 0 : 1; i <= per; ++i)
                f.at.push_back(corner[m] + (static_cast<double>(i) / per) * (corner[m + 1] + (-1.0) * corner[m]));
        f.loads.assign(f.at.size(), {});
        f.held.assign(f.at.size(), {});
        std::ostringstream t;
        t.precision(15);
        t << "title Frame\nmaterial 1 E=" << f.E << " nu=0.3\nproperty 1 BEAM 1 " << f.A << " " << f.I1 << " " << f.I2
          << " 0 " << f.J << "\n";
        for (size_t i = 0; i < f.at.size(); ++i)
            t << "node " << i + 1 << " " << f.at[i].x << " " << f.at[i].y << " " << f.at[i].z << "\n";
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < per; ++i) {
                FrameBeam e{m * per + i, m * per + i + 1, memberOrient[m], {}};
                if (turning) {  // the member's vector turned about the element's axis by 12 degrees a step
                    const Vec3 x = Unit(f.at[static_cast<size_t>(e.b)] + (-1.0) * f.at[static_cast<size_t>(e.a)]);
                    const Vec3 y = Unit(e.orient + (-Dot(e.orient, x)) * x), z = Cross(x, y);
                    const double turn = (m * per + i) * 12 * M_PI / 180;
                    e.orient = std::cos(turn) * y + std::sin(turn) * z;
                }
                const Vec3 x = Unit(f.at[static_cast<size_t>(e.b)] + (-1.0) * f.at[static_cast<size_t>(e.a)]);
                const Vec3 y = Unit(e.orient + (-Dot(e.orient, x)) * x);
                const Vec3 dir = m == 0 ? Vec3{0, 0, 1} : m == 1 ? y : Cross(x, y);
                e.line = lineLoad[m] * dir;
                f.beams.push_back(e);
                t << "element " << f.beams.size() << " BEAM Line2 1 " << e.a + 1 << " " << e.b + 1
                  << " orient=" << e.orient.x << "," << e.orient.y << "," << e.orient.z << "\n";
            }
        const int joint1 = per, joint2 = 2 * per, amid = per + per / 2, last = 3 * per;
        t << "constraintset 1 title=Ends\nconstraint 1 1 111111\nconstraint 1 " << last + 1 << " 111000\n";
        f.held[0].fill(true);
        for (size_t c = 0; c < 3; ++c) f.held[static_cast<size_t>(last)][c] = true;
        const struct {
            int node;
            std::array<double, 6> load;
        } nodal[] = {
            {joint1, {10, -20, 5, 0, 0, 0}}, {joint2, {0, 0, 0, 400, -300, 200}}, {amid, {0, 0, 0, 300, 400, 500}}};
        t << "loadset 1 title=Loads\n";
        for (const auto& p : nodal) {
            f.loads[static_cast<size_t>(p.node)] = p.load;
            if (p.load[0] != 0 || p.load[1] != 0 || p.load[2] != 0)
                t << "load 1 force " << p.node + 1 << " " << p.load[0] << " " << p.load[1] << " " << p.load[2] << "\n";
            if (p.load[3] != 0 || p.load[4] != 0 || p.load[5] != 0)
                t << "load 1 moment " << p.node + 1 << " " << p.load[3] << " " << p.load[4] << " " << p.load[5] << "\n";
        }
        TempFolder dir;
        std::ofstream script(dir.File("lines.bas"));
        script << "Type ElemVals\n    v1 As Single\n    v2 As Single\n    unused As Long\n    value As Single\n"
                  "    fn As Long\n    phase As Single\n    fn2 As Long\n    flag As Long\nEnd Type\n\n"
                  "Sub Main\n    Dim ev As ElemVals, r As Long, k As Long\n    r = zub_LoadCreateSet(1, \"Loads\")\n";
        for (int m = 0; m < 3; ++m)
            script << "    For k = " << m * per + 1 << " To " << (m + 1) * per << ": r = zub_ListAdd(" << m + 2
                   << ", k): Next\n    ev.v1 = " << lineLoad[m] << ": ev.v2 = " << lineLoad[m]
                   << ": ev.flag = " << lineFlag[m] << "\n    If zub_LoadElemental(41, " << m + 2
                   << ", 1, ev) = 0 Then Print \"line load refused\"\n";
        script << "End Sub\n";
        script.close();
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "#RUN(lines.bas)\n"));
        EXPECT_NE(road.find("24 beam elements as their own stiffness"), std::string::npos) << road;
        const auto exact = FrameSolve(f);
        double size = 0;
        for (const auto& u : exact) size = std::max({size, std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])});
        ASSERT_GT(size, 0);
        for (size_t i = 0; i < f.at.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                const auto v = values.find({1, c + 2, static_cast<int>(i) + 1});
                EXPECT_NEAR(v == values.end() ? 0.0 : v->second, exact[i][static_cast<size_t>(c)], 1e-3 * size)
                    << (turning ? "turning" : "constant") << " orientation, node " << i + 1 << " component " << c;
            }
    }
}

// A plate of four-node shells in a plane tilted about X by 30 degrees, of a material whose reference
// temperature is 20 (set by a script), warmed to 80 at every node and held only against rigid
// motion: it expands freely by alpha (80 - 20) in its plane.
TEST(AbqCcxRoad, WarmedPlateExpandsFromItsMaterialsReferenceTemperature)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 3;
    const double a = 90, alpha = 1.2e-5, warm = 80, reference = 20, tilt = 30 * M_PI / 180;
    const Vec3 across{0, std::cos(tilt), std::sin(tilt)};
    std::ostringstream t;
    t.precision(15);
    t << "title Tilted\nmaterial 1 E=210000 nu=0.3 alpha=" << alpha << "\nproperty 1 PLATE 1 2\n";
    auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const Vec3 p = Vec3{a * i / n, 0, 0} + (a * j / n) * across;
            t << "node " << node(i, j) << " " << p.x << " " << p.y << " " << p.z << "\n";
        }
    for (int j = 0, e = 1; j < n; ++j)
        for (int i = 0; i < n; ++i, ++e)
            t << "element " << e << " PLATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
              << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
    // Node 1 held, the far corner along X held across X, the corner along the plate's other side
    // held along X: no rigid motion, no restraint of the expansion.
    t << "constraintset 1 title=Rest\nconstraint 1 1 111111\nconstraint 1 " << node(n, 0) << " 011000\nconstraint 1 "
      << node(0, n) << " 100000\nloadset 1 title=Heat\n";
    for (int k = 1; k <= node(n, n); ++k) t << "load 1 temperature " << k << " " << warm << "\n";
    TempFolder dir;
    std::ofstream(dir.File("tref.bas")) << "Sub Main\n    If zub_MatlAddRValue(1, 51, " << reference
                                        << ") = 0 Then Print \"refused\"\nEnd Sub\n";
    std::string road;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "#RUN(tref.bas)\n"));
    EXPECT_NE(road.find("initial temperature 20 (the materials' reference)"), std::string::npos) << road;
    const double strain = alpha * (warm - reference);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const Vec3 want = (strain * a * i / n) * Vec3{1, 0, 0} + (strain * a * j / n) * across;
            auto at = [&](int vec) {
                const auto v = values.find({1, vec, node(i, j)});
                return v == values.end() ? 0.0 : v->second;
            };
            EXPECT_NEAR(at(2), want.x, 1e-6) << "node " << node(i, j);
            EXPECT_NEAR(at(3), want.y, 1e-6) << "node " << node(i, j);
            EXPECT_NEAR(at(4), want.z, 1e-6) << "node " << node(i, j);
        }
}

// A simply supported square plate of 8 by 8 four-node laminate shells, [0/90/90/0] plies of a 2-D
// orthotropic material (made by a script), under a uniform pressure: the centre deflects as the
// Navier series of classical laminate theory gives, sum over odd m, n of
//   16 q / (pi^6 m n) sin(m pi / 2) sin(n pi / 2) / (D11 (m/a)^4 + 2 (D12 + 2 D66) (m n / a^2)^2 + D22 (n/a)^4).
// Its size is compared (the pressure's sense on shells is another matter).
TEST(AbqCcxRoad, CrossPlyLaminateOfOrthotropicPliesDeflectsAsTheNavierSeries)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 8;
    const double a = 100, ply = 0.25, q = 0.01, E1 = 100000, E2 = 10000, G12 = 5000, G3 = 4000, nu12 = 0.25;
    std::ostringstream t;
    t << "title Cross\nproperty 1 LAMINATE 0\n";
    auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) t << "node " << node(i, j) << " " << a * i / n << " " << a * j / n << " 0\n";
    for (int j = 0, e = 1; j < n; ++j)
        for (int i = 0; i < n; ++i, ++e)
            t << "element " << e << " LAMINATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
              << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
    t << "constraintset 1 title=Simple\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            if (i != 0 && i != n && j != 0 && j != n) continue;
            t << "constraint 1 " << node(i, j) << " "
              << (j == 0 && i == 0   ? "111000"
                  : j == 0 && i == n ? "011000"
                                     : "001000")
              << "\n";
        }
    TempFolder dir;
    std::ofstream(dir.File("plies.bas"))
        << "Type ElemVals\n    v1 As Single\n    v2 As Single\n    unused As Long\n    value As Single\n"
           "    fn As Long\n    phase As Single\n    fn2 As Long\n    flag As Long\nEnd Type\n\n"
           "Sub Main\n    Dim o(23) As Double, r As Long, k As Long, ev As ElemVals\n"
        << "    o(0) = " << E1 << ": o(1) = " << E2 << ": o(2) = " << G12 << ": o(3) = " << G3 << ": o(4) = " << G3
        << ": o(5) = " << nu12 << "\n    r = zub_MatlCreateOrtho2D(1, \"ply\", 0, 1, o(0))\n"
        << "    If zub_PropAddLamina(1, 1, 1, " << ply << ", 0) = 0 Then Print \"ply refused\"\n"
        << "    If zub_PropAddLamina(1, 2, 1, " << ply << ", 90) = 0 Then Print \"ply refused\"\n"
        << "    If zub_PropAddLamina(1, 3, 1, " << ply << ", 90) = 0 Then Print \"ply refused\"\n"
        << "    If zub_PropAddLamina(1, 4, 1, " << ply << ", 0) = 0 Then Print \"ply refused\"\n"
        << "    r = zub_LoadCreateSet(1, \"Pressure\")\n    For k = 1 To " << n * n << ": r = zub_ListAdd(2, k): Next\n"
        << "    ev.value = " << q
        << "\n    If zub_LoadElemental(42, 2, 1, ev) = 0 Then Print \"pressure refused\"\nEnd Sub\n";
    std::string road;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "#RUN(plies.bas)\n"));
    // The export writes the plies' lamina constants as engineering constants, which CalculiX reads:
    // the road passes them as written.
    EXPECT_EQ(road.find("the lamina constants of material"), std::string::npos) << road;
    EXPECT_NE(road.find("2 ply angles of the laminate of ELSET P1 as orientations"), std::string::npos) << road;
    // The bending stiffnesses of the plies, 0 degrees outside and 90 inside.
    const double nu21 = nu12 * E2 / E1, d = 1 - nu12 * nu21;
    const double Q11 = E1 / d, Q22 = E2 / d, Q12 = nu12 * E2 / d, Q66 = G12;
    const double outer = (std::pow(2 * ply, 3) - std::pow(ply, 3)) * 2 / 3, inner = std::pow(ply, 3) * 2 / 3;
    const double D11 = Q11 * outer + Q22 * inner, D22 = Q22 * outer + Q11 * inner, D12 = Q12 * (outer + inner),
                 D66 = Q66 * (outer + inner);
    double centre = 0;
    for (int m = 1; m < 200; m += 2)
        for (int k = 1; k < 200; k += 2) {
            const double am = m / a, ak = k / a;
            centre += 16 * q / (std::pow(M_PI, 6) * m * k) * std::sin(m * M_PI / 2) * std::sin(k * M_PI / 2) /
                      (D11 * std::pow(am, 4) + 2 * (D12 + 2 * D66) * am * am * ak * ak + D22 * std::pow(ak, 4));
        }
    const auto w = values.find({1, 4, node(n / 2, n / 2)});
    ASSERT_NE(w, values.end()) << "no deflection at the centre";
    EXPECT_NEAR(std::fabs(w->second), centre, 0.02 * centre);
}

// The strip's text turned into the YZ plane (X to Y, Y to Z, Z to X): nodes, the freedoms of
// its constraints and its forces alike.
std::string TurnedIntoYz(const std::string& text)
{
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::vector<std::string> f;
        for (std::string word; w >> word;) f.push_back(word);
        if (f.size() == 5 && f[0] == "node") {
            out << "node " << f[1] << " " << f[4] << " " << f[2] << " " << f[3] << "\n";
        } else if (f.size() == 4 && f[0] == "constraint" && f[3].size() == 6) {
            const std::string& d = f[3];
            out << "constraint " << f[1] << " " << f[2] << " " << d[2] << d[0] << d[1] << d[5] << d[3] << d[4] << "\n";
        } else if (f.size() == 7 && f[0] == "load" && f[2] == "force") {
            out << "load " << f[1] << " force " << f[3] << " " << f[6] << " " << f[4] << " " << f[5] << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

// A strip of four-node laminate shells, 400 by 50, of two plies at +30 degrees of a 2-D
// orthotropic material, held along X = 0 against X, at its corner against Y and everywhere
// against Z, pulled by a force per width sigma h along X at the far end: away from that end it
// strains as an off-axis ply, eps_x = S11' sigma, eps_y = S12' sigma and gamma_xy = S16' sigma,
// so that u = eps_x x and v = eps_y y + gamma_xy x (S16' changes its sign with the angle's). The
// same strip turned into the YZ plane strains alike along its own axes: its plies, of no material
// angle, lie along the elements' first edges there too, not along global X (normal to it).
TEST(AbqCcxRoad, OffAxisPliesStrainAsTheirTurnedCompliance)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int nx = 16, ny = 2;
    const double a = 400, b = 50, ply = 0.5, pull = 100, angle = 30;
    const double E1 = 100000, E2 = 10000, G12 = 5000, nu12 = 0.25;
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "in the YZ plane" : "in the XY plane");
        std::ostringstream t;
        t << "title Strip\nproperty 1 LAMINATE 0\n";
        auto node = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
        LaminateStrip(t, nx, ny, a, b, pull);
        TempFolder dir;
        std::ofstream(dir.File("plies.bas")) << "Sub Main\n    Dim o(23) As Double, r As Long\n    o(0) = " << E1
                                             << ": o(1) = " << E2 << ": o(2) = " << G12 << ": o(3) = 4000: o(4) = 4000"
                                             << ": o(5) = " << nu12
                                             << "\n    r = zub_MatlCreateOrtho2D(1, \"ply\", 0, 1, o(0))\n"
                                             << "    If zub_PropAddLamina(1, 1, 1, " << ply << ", " << angle
                                             << ") = 0 Then Print \"ply refused\"\n"
                                             << "    If zub_PropAddLamina(1, 2, 1, " << ply << ", " << angle
                                             << ") = 0 Then Print \"ply refused\"\nEnd Sub\n";
        std::string road;
        const auto values = CcxRoadValues(
            CcxRoadSolve(dir, turned ? TurnedIntoYz(t.str()) : t.str(), "<@14002><SP><OK>", &road, "#RUN(plies.bas)\n"));
        const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
        const double S11 = 1 / E1, S22 = 1 / E2, S12 = -nu12 / E1, S66 = 1 / G12;
        const double T11 = S11 * c * c * c * c + (2 * S12 + S66) * s * s * c * c + S22 * s * s * s * s;
        const double T12 = S12 * (s * s * s * s + c * c * c * c) + (S11 + S22 - S66) * s * s * c * c;
        const double T16 = (2 * S11 - 2 * S12 - S66) * s * c * c * c - (2 * S22 - 2 * S12 - S66) * s * s * s * c;
        const double sigma = pull / (b * 2 * ply);
        const double size = std::fabs(T11 * sigma * a);
        for (int j = 0; j <= ny; ++j)
            for (int i : {4, 8}) {  // two widths and more from the loaded end
                const double x = a * i / nx, y = b * j / ny;
                auto at = [&](int vec) {
                    const auto v = values.find({1, vec + (turned ? 1 : 0), node(i, j)});
                    return v == values.end() ? 0.0 : v->second;
                };
                EXPECT_NEAR(at(2), T11 * sigma * x, 1e-3 * size) << "node " << node(i, j);
                EXPECT_NEAR(at(3), T12 * sigma * y + T16 * sigma * x, 1e-3 * size) << "node " << node(i, j);
            }
    }
}

// A cantilever of a general beam section (expansion 1.2e-5, reference temperature 20) written by
// hand as the deck writer writes one, warmed to 80: its free end moves by alpha (80 - 20) L (the
// road's own section material keeps the reference temperature), as CalculiX reports it.
TEST(AbqCcxRoad, GeneralBeamSectionExpandsFromItsReferenceTemperature)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    std::ofstream(dir.File("hand.inp"))
        << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 50., 0., 0.\n3, 100., 0., 0.\n"
           "*ELEMENT, TYPE=B31, ELSET=P1_1\n1, 1, 2\n2, 2, 3\n*BEAM GENERAL SECTION, SECTION=GENERAL,\n"
           "    ELSET=P1_1, POISSON=0.3, ZERO=20.\n200., 6666.67, 0., 1666.67, 4577.6\n0., 0., 1.\n"
           "210000., 80769.2, 1.2E-5\n*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n*TEMPERATURE\nGLOBAL, 80.\n"
           "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
    ASSERT_EQ(road.status, 0) << road.out << road.err;
    const std::string dat = AbqEndToEndReadFile(dir.File("hand_ccx.dat"));
    double u = 0;
    const size_t at = dat.find("\n         3 ");
    ASSERT_NE(at, std::string::npos) << dat;
    ASSERT_EQ(std::sscanf(dat.c_str() + at, "%*d %lf", &u), 1);
    EXPECT_NEAR(u, 1.2e-5 * (80 - 20) * 100, 1e-7);
}

// A cantilever of two beams held at its root, its tip moved by a prescribed deflection (its
// rotation free) or turned by a prescribed rotation (its deflection free), by half in a first step
// and in full in a second, written by hand as the deck writer writes one: the beams go as their own stiffness, and the
// middle and the tip deflect as the Euler-Bernoulli beam does, d (3 L x^2 - x^3) / (2 L^3) and
// -theta x^2 / (2 L).
TEST(AbqCcxRoad, PrescribedTipDeflectionAndRotationBendTheCantileverAsTheClosedForm)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double L = 100, d = -0.01, theta = 0.002;
    const struct {
        const char *first, *line;
        double middle, tip;
    } cases[] = {
        {"    3,    3,    ,    -0.005\n", "    3,    3,    ,     -0.01\n", d * (3 * L * 2500 - 125000) / (2 * L * L * L), d},
        {"    3,    5,    ,     0.001\n", "    3,    5,    ,     0.002\n", -theta * 2500 / (2 * L), -theta * L / 2},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        std::ofstream(dir.File("hand.inp"))
            << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 50., 0., 0.\n3, 100., 0., 0.\n"
               "*ELEMENT, TYPE=B31, ELSET=P1_1\n1, 1, 2\n2, 2, 3\n*BEAM SECTION, ELSET=P1_1, MATERIAL=M1, SECTION=RECT\n"
               "10., 20.\n0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n"
               "*BOUNDARY, OP=MOD\n"
            << c.first << "*END STEP\n*STEP\n*STATIC\n*BOUNDARY, OP=MOD\n" << c.line << "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
        ASSERT_EQ(road.status, 0) << c.line << road.out << road.err;
        const std::string dat = AbqEndToEndReadFile(dir.File("hand_ccx.dat"));
        std::array<double, 2> w{};
        const size_t table = dat.rfind("displacements");
        for (int node : {2, 3}) {
            const size_t at = dat.find("\n         " + std::to_string(node) + " ", table);
            ASSERT_NE(at, std::string::npos) << dat;
            ASSERT_EQ(std::sscanf(dat.c_str() + at, "%*d %*f %*f %lf", &w[node - 2]), 1) << dat;
        }
        EXPECT_NEAR(w[0], c.middle, 1e-3 * std::fabs(c.tip)) << c.line;
        EXPECT_NEAR(w[1], c.tip, 1e-3 * std::fabs(c.tip)) << c.line;
    }
}

// Enforced displacements a script gives in a rotated rectangular, a cylindrical and a spherical
// system, at the tips of three beams from a clamped root: CalculiX moves each tip by the global
// vector the components make with the system's axes at that node.
TEST(AbqCcxRoad, EnforcedDisplacementsInLocalSystemsMoveTheNodesByTheirGlobalVectors)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    std::ofstream(dir.File("enforce.bas")) << LocalLoadScript();
    std::string road;
    const std::string model =
        LocalLoadStarModel(CCX_ROAD_E, CCX_ROAD_RHO, CCX_ROAD_A, CCX_ROAD_I1, CCX_ROAD_I2, 4577.6);
    const auto values = CcxRoadValues(CcxRoadSolve(dir, model, "<@14002><SP><OK>", &road, "#RUN(enforce.bas)\n"));
    std::map<int, std::array<double, 3>> moved;
    for (const auto& [key, value] : values)
        if (std::get<0>(key) == 1 && std::get<1>(key) >= 2 && std::get<1>(key) <= 4)
            moved[std::get<2>(key)][std::get<1>(key) - 2] = value;
    ExpectLocalLoadVectors(moved, 0, 1e-6, road);
}

// The systems of LocalLoadStarModel at the corners of a brick off the origin: a script gives each
// enforced corner its load's system as its output system where CalculiX takes it as a *TRANSFORM
// (rectangular, cylindrical), the spherical load's corner the rectangular one, and enforces the
// displacements by zub_LoadNodal; File Export writes the deck and CalculiX, which solves it, moves
// each corner by the global vector of its components.
TEST(AbqEndToEnd, ScriptLoadsInLocalSystemsAtTransformedNodesMoveThemByTheirGlobalVectors)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    const double corner[3] = {20, 30, 40}, side = 10;
    const int enforced[3] = {2, 3, 7};  // corners of the brick in its node order
    const int outCsys[3] = {3, 4, 3};
    LocalLoadCase cases[3] = {{2, 3, {}, {0.01, -0.02, 0.005}}, {3, 4, {}, {0.004, -0.006, 0.015}},
                              {7, 5, {}, {0.02, 0.007, -0.01}}};
    const int offsets[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::ostringstream model;
    model << "material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n"
             "csys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\n";
    for (int n = 1; n <= 8; ++n)
        model << "node " << n << " " << corner[0] + side * offsets[n][0] << " " << corner[1] + side * offsets[n][1]
              << " " << corner[2] + side * offsets[n][2] << "\n";
    model << "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
             "constraintset 1 title=Held\nconstraint 1 1 111000\nconstraint 1 4 111000\nconstraint 1 5 111000\n";
    std::string script = LocalLoadScript();
    std::ostringstream systems;
    for (int k = 0; k < 3; ++k) {
        LocalLoadCase& c = cases[k];
        ASSERT_EQ(c.node, enforced[k]);
        for (int i = 0; i < 3; ++i) c.position[i] = corner[i] + side * offsets[c.node][i];
        systems << "    r = zub_NodeCreate(" << c.node << ", 0, 1, 0, " << outCsys[k] << ", " << c.position[0] << ", "
                << c.position[1] << ", " << c.position[2] << ")\n";
    }
    // The star's cases give way to the brick's, and the corners get their output systems first.
    for (int k = 0; k < 3; ++k) {
        const LocalLoadCase& star = LOCAL_LOAD_CASES[k];
        std::ostringstream from, to;
        from << "zub_ListAdd(1, " << star.node << ")\n    lv.x = " << star.local[0] << ": lv.y = " << star.local[1]
             << ": lv.z = " << star.local[2] << "\n    If zub_LoadNodal(3, 1, " << star.csys;
        to << "zub_ListAdd(1, " << cases[k].node << ")\n    lv.x = " << cases[k].local[0]
           << ": lv.y = " << cases[k].local[1] << ": lv.z = " << cases[k].local[2] << "\n    If zub_LoadNodal(3, 1, "
           << cases[k].csys;
        const size_t at = script.find(from.str());
        ASSERT_NE(at, std::string::npos) << from.str() << "\n" << script;
        script.replace(at, from.str().size(), to.str());
    }
    const std::string create = "    r = zub_LoadCreateSet(";
    ASSERT_NE(script.find(create), std::string::npos) << script;
    script.insert(script.find(create), systems.str());

    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model.str(), dir.File("brick.mod")), "");
    std::ofstream(dir.File("enforce.bas")) << script;
    std::ofstream(dir.File("export.prg"))
        << "#RUN(enforce.bas)\n{FTM}<@14016><SP><OK>\nbrick.inp<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n\n"
           "<Esc>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"brick.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out;
    ASSERT_EQ(run.out.find("load refused"), std::string::npos) << run.out;
    const std::string deck = AbqEndToEndReadFile(dir.File("brick.inp"));
    ASSERT_EQ(AbqEndToEndCount(deck, "*TRANSFORM, NSET="), 2) << deck;

    // Every corner's displacement printed in global components.
    std::vector<std::string> changes;
    std::string judged = Ccx_FilterDeck(deck, &changes);
    const size_t step = judged.find("*STEP"), end = judged.rfind("*END STEP");
    ASSERT_TRUE(step != std::string::npos && end != std::string::npos && step < end) << judged;
    judged.insert(end, "*NODE PRINT, NSET=JUDGED, GLOBAL=YES\nU\n");
    judged.insert(step, "*NSET, NSET=JUDGED, GENERATE\n1, 8\n");
    std::ofstream(dir.File("solve.inp")) << judged;
    ASSERT_EQ(std::system(("cd '" + dir.path + "' && ccx solve > solve.log 2>&1").c_str()), 0)
        << AbqEndToEndReadFile(dir.File("solve.log")) << judged;
    const std::string dat = AbqEndToEndReadFile(dir.File("solve.dat"));
    std::map<int, std::array<double, 3>> moved;
    std::istringstream lines(dat.substr(std::min(dat.size(), dat.rfind("displacements"))));
    for (std::string line; std::getline(lines, line);) {
        int node;
        std::array<double, 3> u;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &u[0], &u[1], &u[2]) == 4) moved[node] = u;
    }
    ExpectLoadVectors(cases, 3, moved, 1e-6, 1e-8, judged + dat);
}

// A folded laminate of lamina plies (CalculiX takes one orientation per ply for all its elements)
// written by hand as the deck writer writes one (*SHELL SECTION, COMPOSITE with its plies), a general beam section that
// is no rectangle or circle, a moment about the axis of a beam along no global axis in a buckling
// step (whose beams stay CalculiX's own), two materials of different reference temperatures
// meeting at a warmed node and temperatures given in a buckling step (CalculiX stopped on them,
// the road's line cut short of why): each stops the road with the construct, its line and its element set
// or node named, before CalculiX is started.
TEST(AbqCcxRoad, ConstructsWithoutACalculixFormAreNamed)
{
    const std::string head = "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                             "4, 0., 1., 0.\n";
    const struct {
        const char* name;
        std::string deck;
        const char* message;
    } cases[] = {
        {"laminate", head + "5, 2., 0., 1.\n6, 2., 1., 1.\n*ELEMENT, TYPE=S4, ELSET=P1\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n"
                            "*SHELL SECTION, ELSET=P1, COMPOSITE\n0.1, 3, M1, 0.\n0.1, 3, M1, 90.\n*MATERIAL, NAME=M1\n"
                            "*ELASTIC, TYPE=LAMINA\n1.E5, 1.E4, 0.3, 5000., 5000., 5000.\n*STEP\n*STATIC\n*END STEP\n",
         "line 13: the laminate of ELSET P1 of orthotropic plies is not flat (element 2 faces another way)"},
        {"general section", head + "*ELEMENT, TYPE=B31, ELSET=P2_1\n1, 1, 2\n*BEAM GENERAL SECTION, SECTION=GENERAL,\n"
                                   "    ELSET=P2_1, DENSITY=7.85E-9, POISSON=0.3\n100., 500., 0., 2000., 0.\n"
                                   "0., 0., 1.\n210000., 80769.2, 0.\n*STEP\n*STATIC\n*END STEP\n",
         "line 10: *BEAM GENERAL SECTION of ELSET P2_1 (A=100, I11=500, I22=2000) is neither a rectangle nor a circle"},
        {"twist", head + "*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 3\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n"
                         "1., 1.\n0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*BOUNDARY\n1, 1, 6\n*STEP\n"
                         "*BUCKLE\n1\n*CLOAD\n3, 4, 1.\n3, 5, 1.\n*END STEP\n",
         "line 21: a twisting moment of 1.41421 at node 3 of beam element 1, which runs along no global axis"},
        {"reference temperatures",
         head + "*ELEMENT, TYPE=T3D2, ELSET=A\n1, 1, 2\n*ELEMENT, TYPE=T3D2, ELSET=B\n2, 2, 3\n"
                "*SOLID SECTION, ELSET=A, MATERIAL=M1\n1.\n*SOLID SECTION, ELSET=B, MATERIAL=M2\n1.\n"
                "*MATERIAL, NAME=M1\n*ELASTIC\n1000., 0.3\n*EXPANSION, TYPE=ISO\n1.E-5, 20.\n*MATERIAL, NAME=M2\n"
                "*ELASTIC\n1000., 0.3\n*EXPANSION, TYPE=ISO, ZERO=30.\n1.E-5\n*BOUNDARY\n1, 1, 3\n*STEP\n*STATIC\n"
                "*TEMPERATURE\nGLOBAL, 50.\n*END STEP\n",
         "node 2 joins material M1 of reference temperature 20 and M2 of 30"},
        {"prescribed then free",
         head + "*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n1., 1.\n"
                "0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n"
                "*BOUNDARY\n2, 5, 5, 0.01\n*END STEP\n*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n1, 1, 6\n*END STEP\n",
         "freedom 5 of beam node 2 is prescribed in one step and free in step 2"},
        {"warmed buckling step",
         head + "*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n1., 1.\n"
                "0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*EXPANSION\n1.2E-5\n*BOUNDARY\n1, 1, 6\n"
                "2, 1, 1\n*STEP\n*BUCKLE\n1\n*TEMPERATURE\nGLOBAL, 100.\n*END STEP\n",
         "line 24: *TEMPERATURE in step 1, a buckling step: CalculiX takes no temperatures as the load of a buckling "
         "step"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << c.deck;
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
        EXPECT_EQ(road.status, 3) << c.name << ": " << road.out << road.err;
        EXPECT_NE(road.out.find(c.message), std::string::npos) << c.name << ": " << road.out;
        std::ifstream deck(dir.File("hand_ccx.inp"));
        EXPECT_FALSE(deck.good()) << c.name;
    }
}

}  // namespace
