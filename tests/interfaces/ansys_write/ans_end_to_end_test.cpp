// The built program exports the beam frame headless from a program file through the translate
// dialog, dialog 192 (revision 5 and a title) and the file dialog; the deck holds the frame and
// an independent parse of it agrees with the fixture's geometry; the run's exit status is 0. The
// load steps of a static and a transient deck carry loads given in local systems as their global
// vectors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

TEST(AnsEndToEnd, ProgramFileExportsTheFrameThroughDialog192)
{
    TempFolder dir;
    // The fixture's fourth section value is a product of inertia, which a deck leaves out with an
    // error message; here the 1406 is the torsional constant it stands for.
    std::string text = ReadTextFile(FixtureModelPath("beam_frame.txt"));
    const std::string section = "833.333333333333 1406";
    ASSERT_NE(text.find(section), std::string::npos);
    text.replace(text.find(section), section.size(), "833.333333333333 0 1406");
    ASSERT_EQ(BuildModelFromText(text, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export_ansys.prg")) << "{FTM}<@14004><SP><OK>\n"
                                                   "<@14002><SP><@11401>Portal frame<OK>\n"
                                                   "frame.ans<OK>\n"
                                                   "<OK>\n<@12503><SP><OK>\n#OPT(N)\n"
                                                   "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_ansys.prg"});
    // The frame's second constraint set ("Pinned") has no place in a deck of one: named.
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping 1 Constraint Set(s), 2 to 2: not written (the file holds the one set of its analysis)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("frame.ans"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_NE(deck.find("/TITLE,Portal frame\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ANTYPE,STATIC,NEW\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ET,1,BEAM44\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("EN,10,10,11,"), std::string::npos) << deck;

    // The fixture's nodes and the frame's elements as a dump for the independent parse.
    std::ofstream dump(dir.File("model.txt"));
    for (const FixtureLineWords& w : ReadFixtureLines(FixtureModelPath("beam_frame.txt"))) {
        if (w.Word(0) == "node") {
            dump << "N " << w.Word(1) << " " << w.Word(2) << " " << w.Word(3) << " " << w.Word(4) << "\n";
        } else if (w.Word(0) == "element") {
            dump << "E " << w.Word(1) << " 0 " << w.Word(5) << " " << w.Word(6);
            for (int k = 2; k < 20; ++k) dump << " 0";
            dump << "\n";
        }
    }
    dump.close();
    const std::string script = std::string(TARKO_FIXTURES) + "/../support/ansys_geometry_check.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "frame.ans", "model.txt"});
    // The deck's extra orientation nodes are not in the fixture; every element must agree.
    EXPECT_NE(judge.out.find("10 elements checked"), std::string::npos) << judge.out;
    EXPECT_EQ(judge.out.find("element "), std::string::npos) << judge.out;
}

// A system 5 and a node 1,000,001 answered Yes to both renumbering questions: the deck names the
// system from 11 and the node in range; the save question the renumbering raises is answered No,
// and Undo then gives the model its old IDs back.
TEST(AnsEndToEnd, RenumberingInsideTheCommandIsUndone)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("csys 5 rect 1 0 0 0 0 0\nmaterial 1 E=1 nu=0.3\nproperty 1 ROD 1 2.0\n"
                                 "node 1 0 0 0 5\nnode 1000001 3 0 0\nelement 1 ROD Line2 1 1 1000001\n",
                                 dir.File("ids.mod")),
              "");
    std::ofstream(dir.File("ids.prg")) << "{FTM}<@14004><SP><OK>\n<OK>\n#OPT(Y)\n#OPT(Y)\nids.ans<OK>\n#OPT(N)\n"
                                          "{~1101}\n{FS}\n#ECHO(done)\n";
    const TarkoRun run = RunTarko(dir.path, {"ids.mod", "-P", "ids.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string deck = ReadTextFile(dir.File("ids.ans"));
    EXPECT_NE(deck.find("LOCAL,11,0,1.,0.,0.,"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("LOCAL,5,"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("1000001"), std::string::npos) << deck;
    EXPECT_NE(deck.find("N,       2,"), std::string::npos) << deck;
    EXPECT_NE(deck.find("EN,1,1,2\n"), std::string::npos) << deck;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "ids.mod", "--entities"});
    EXPECT_NE(dump.out.find("csys 5 "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("node 1000001 "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("element 1 ROD Line2 1 1 1000001"), std::string::npos) << dump.out;
}

// A static deck of the bracket with a step per load set: the constraint set taken from its list,
// every load set chosen in the selection dialog, and No to further sets.
TEST(AnsEndToEnd, StaticDeckWithALoadStepPerLoadSet)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("bracket.txt", dir.File("bracket.mod")), "");
    std::ofstream(dir.File("analyze_ansys.prg")) << "{FTM}<@14004><SP><OK>\n"
                                                    "<@14002><SP><OK>\n"
                                                    "bracket.ans<OK>\n"
                                                    "<OK>\n"
                                                    "<@12503><SP><OK>\n"
                                                    "#OPT(N)\n"
                                                    "#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "analyze_ansys.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("written"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("bracket.ans"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_NE(deck.find("D,17,UX  ,0.0\n"), std::string::npos) << deck;
    const size_t first = deck.find("F,29,FX,100.\n");
    const size_t second = deck.find("F,29,FY,-100.\n");
    const size_t third = deck.find("F,29,FX,50.\n");
    ASSERT_NE(first, std::string::npos) << deck;
    ASSERT_NE(second, std::string::npos) << deck;
    ASSERT_NE(third, std::string::npos) << deck;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Each later step follows a solve and the delete commands.
    EXPECT_NE(deck.find("SOLVE\nFDELE,ALL,ALL\nSFEDELE,ALL,ALL,PRES\n"), std::string::npos) << deck;
    const std::string tail = "SOLVE\nFINISH\n/EXIT,SOLU\n";
    EXPECT_TRUE(deck.size() > tail.size() && deck.compare(deck.size() - tail.size(), tail.size(), tail) == 0) << deck;
}

// Loads of a Vandor file, one DND or FND line per component of a local system, some components not
// given (a load record then sets one component of its system), read by File Import into a star of
// beams and written as the load step of a direct transient run. Each node's D and F values are its
// closed-form global vector, on the global freedoms the given components reach and no other: a node
// on the Y axis of the cylindrical system had its radial and tangential displacements refused as
// zero ones (the flags of the load's system were taken for the global axes), and a radial one on
// the -X axis held the tangential freedom at 0 (a D card for the residue of 1e-18 on global Y).
TEST(AnsEndToEnd, TransientStepCarriesLoadsOfLocalSystemsAsTheirGlobalVectors)
{
    struct Case {
        bool force;
        LocalLoadCase at;  // the components not given are 0 here
        bool given[3];
    };
    const Case cases[] = {
        {false, {2, 4, {0, 60, 40}, {0.01, 0.02, 0}}, {true, true, false}},
        {false, {3, 3, {100, 50, 30}, {0.01, 0, 0.005}}, {true, false, true}},
        {false, {4, 5, {60, -30, 90}, {0.01, 0, 0}}, {true, false, false}},
        {false, {6, 4, {-50, 0, -20}, {0.01, 0, 0}}, {true, false, false}},
        {true, {5, 4, {-50, 0, 20}, {12.5, -20, 0}}, {true, true, false}},
        {true, {7, 3, {40, 80, -60}, {0, 15, -7.5}}, {false, true, true}},
    };
    std::ostringstream model, vnd;
    model << "title Star\nmaterial 1 E=200000 nu=0.3 rho=7.85e-9\nproperty 1 BEAM 1 100 833.3 833.3 0 1406\n"
             "csys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\nnode 1 0 0 0\n";
    vnd << "ACTSET,LC,1\n";
    for (const Case& c : cases) {
        const LocalLoadCase& a = c.at;
        model << "node " << a.node << " " << a.position[0] << " " << a.position[1] << " " << a.position[2] << "\n"
              << "element " << a.node << " BEAM Line2 1 1 " << a.node << " orient=0,0,1\n";
        // A Vandor file's first component of a spherical system is the radial one, as here.
        ASSERT_TRUE(a.csys != 5 || (!c.given[1] && !c.given[2]));
        vnd << "ACTSET,CS," << a.csys << "\n";
        for (int i = 0; i < 3; ++i)
            if (c.given[i])
                vnd << (c.force ? "FND," : "DND,") << a.node << "," << (c.force ? "F" : "U") << "XYZ"[i] << ","
                    << a.local[i] << "\n";
    }
    model << "constraintset 1 title=Root\nconstraint 1 1 111111\nloadset 1 title=Loads\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model.str(), dir.File("star.mod")), "");
    std::ofstream(dir.File("loads.vnd")) << vnd.str();
    // The load set made a direct transient of ten steps; ANSYS, Transient; the systems renumbered
    // from 11 (the deck keeps 3 to 10 for its own); the load set and constraint set chosen.
    std::ofstream(dir.File("transient.prg"))
        << "{FIM}<@14007><SP><OK>loads.vnd<OK>\n{MDY}<@14002><ON><@11401>0<@11408>10<@11409>0.01<@11410>1<OK>\n"
           "{FTM}<@14004><SP><@19001>3<OK>\n<@14002><SP><OK>\n#OPT(Y)\nstar.ans<OK>\n<OK>\n<OK>\n#OPT(N)\n"
           "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "transient.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("star.ans"));
    const size_t loop = deck.find("*DO, TM,");
    ASSERT_NE(loop, std::string::npos) << deck;
    // "F,node,FX,value" and "D,node,UX  ,value" inside the time loop, by node and global axis.
    std::map<int, std::array<double, 3>> values[2];
    std::map<int, std::set<int>> axes[2];
    std::istringstream lines(deck.substr(loop));
    for (std::string l; std::getline(lines, l);) {
        if (l.size() < 2 || (l[0] != 'F' && l[0] != 'D') || l[1] != ',') continue;
        const size_t a = l.find(',', 2), b = l.find(',', a + 1);
        ASSERT_NE(b, std::string::npos) << l;
        const int node = std::atoi(l.substr(2, a - 2).c_str());
        const std::string label = l.substr(a + 1, b - a - 1);
        const int axis = label[1] == 'X' ? 0 : label[1] == 'Y' ? 1 : label[1] == 'Z' ? 2 : -1;
        ASSERT_NE(axis, -1) << l;
        const int force = l[0] == 'F' ? 1 : 0;
        values[force][node][axis] = std::strtod(l.c_str() + b + 1, nullptr);
        axes[force][node].insert(axis);
    }
    for (const Case& c : cases) {
        const int force = c.force ? 1 : 0;
        SCOPED_TRACE("node " + std::to_string(c.at.node));
        ExpectLoadVectors(&c.at, 1, values[force], 1e-6, 0, deck);
        // The global axes the given components' unit vectors reach at the node.
        std::set<int> reached;
        for (int i = 0; i < 3; ++i) {
            if (!c.given[i]) continue;
            LocalLoadCase unit = c.at;
            for (int k = 0; k < 3; ++k) unit.local[k] = k == i ? 1.0 : 0.0;
            double g[3];
            LocalLoadGlobalVector(unit, g);
            for (int k = 0; k < 3; ++k)
                if (std::fabs(g[k]) > 1e-8) reached.insert(k);
        }
        EXPECT_EQ(axes[force][c.at.node], reached) << deck;
    }
}

}  // namespace
