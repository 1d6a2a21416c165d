// The built program exports the bracket headless through the translate dialog, the file dialog and
// the deck dialogs 393 and 236 from a program file: one OK of the step dialog with "All Load Sets
// as Individual Steps" writes three steps; cancelling the first step dialog writes none, and the
// overrides of dialog 235 change the element names. meshio
// reads the deck with the fixture's counts and coordinates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>
#include <map>
#include <sstream>
#include <string>

#include "tests/interfaces/abaqus/abq_cantilever.h"
#include "tests/support/ccx_filter.h"
#include "tests/support/fixture_model.h"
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

}  // namespace
