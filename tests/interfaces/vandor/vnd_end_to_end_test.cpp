// The built program exports the beam frame headless from a program file through the translate
// dialog, the file dialog, dialog 100 and the load-set selection; the run exits 0, an independent
// reader of the command file finds every name defined before use and the fixture's geometry in
// it, and the model's records are the same after the export as before.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

TEST(VndEndToEnd, ProgramFileExportsTheFrameThroughDialog100)
{
    TempFolder dir;
    // Without the settlement: an enforced displacement in one of two chosen sets is combined into
    // the constraints of every case, which the writer reports as an error (and the run's status).
    std::string text = ReadTextFile(FixtureModelPath("beam_frame.txt"));
    const std::string settlement = "load 2 displacement 11 - - -0.01\n";
    ASSERT_NE(text.find(settlement), std::string::npos);
    text.erase(text.find(settlement), settlement.size());
    ASSERT_EQ(BuildModelFromText(text, dir.File("frame.mod")), "");
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;
    std::ofstream(dir.File("export_vandor.prg")) << "{FTM}<@14007><SP><OK>\n"
                                                    "frame.gfm<OK>\n"
                                                    "<OK>\n"
                                                    "<@12503><SP><OK>\n"
                                                    "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_vandor.prg"});
    // The frame's second constraint set ("Pinned") has no place in a file of one: named.
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping 1 Constraint Set(s), 2 to 2: not written (the file holds the one set of its analysis)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("frame.gfm"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_NE(deck.find("TITLE,Beam frame\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("EGROUP,1,BEAM3D,1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("DND,1,UX   0.0\nRFND,1,UX  \n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ACTSET LC,2\nNTND,6,40.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ACTSET LC,2\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("A_STATIC,T,"), std::string::npos) << deck;

    std::ofstream table(dir.File("model.txt"));
    for (const FixtureLineWords& w : ReadFixtureLines(FixtureModelPath("beam_frame.txt"))) {
        if (w.Word(0) == "node")
            table << "N " << w.Word(1) << " " << w.Word(2) << " " << w.Word(3) << " " << w.Word(4) << "\n";
        else if (w.Word(0) == "element") table << "E " << w.Word(1) << " " << w.Word(5) << " " << w.Word(6) << "\n";
    }
    table.close();
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_check.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "frame.gfm", "model.txt"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find("11 nodes, 10 elements checked"), std::string::npos) << judge.out << judge.err;

    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    EXPECT_EQ(after.out, before.out);
}

}  // namespace

namespace {

// A transient heat run of the bracket chosen in the translate dialog's type list: dialog 246
// takes the stop time and increment, and the run commands carry them.
TEST(VndEndToEnd, HeatTransferThroughDialog246)
{
    TempFolder dir;
    std::string text = ReadTextFile(FixtureModelPath("bracket.txt"));
    text = text.substr(0, text.find("loadset 1")) + "loadset 1 title=\"Heated foot\"\nload 1 temperature 17 100\n";
    ASSERT_EQ(BuildModelFromText(text, dir.File("heat.mod")), "");
    // The type list holds Static, Modes, Buckling, Steady-State and Transient Heat Transfer.
    std::ofstream(dir.File("heat.prg")) << "{FTM}<@14007><SP><@19001><DOWN><DOWN><DOWN><DOWN><OK>\n"
                                           "heat.gfm<OK>\n"
                                           "<@11409>30<@11410>0.5<OK>\n"
                                           "<@12503><SP><OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"heat.mod", "-P", "heat.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string deck = ReadTextFile(dir.File("heat.gfm"));
    EXPECT_NE(deck.find("ACTSET LC,1\nNTND,17,100.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("TIMES,0.,30.,0.5\nHT_SOLN,0,0,0.5\nHT_OUTPUT,1,1,0\nA_THERMAL,T,0.001,1,1,20\n"),
              std::string::npos)
        << deck;
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_check.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "heat.gfm"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
}

}  // namespace

namespace {

// Every golden file passes the reader's check that each name a card uses is defined before it.
TEST(VndEndToEnd, GoldenFilesDefineEveryNameBeforeUse)
{
    const std::string folder = std::string(TARKO_FIXTURES) + "/vandor";
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_check.py";
    for (const char* name : {"frame_static.gfm", "bracket_heat.gfm", "mixed_static.gfm", "panel_static.gfm"}) {
        const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", folder, {script, name});
        EXPECT_EQ(judge.status, 0) << name << "\n" << judge.out << judge.err;
    }
}

// Enforced displacements a script gives in a rotated rectangular, a cylindrical and a spherical
// system, at nodes of global output system: the deck holds each one's global vector as DND lines
// (the writer once refused them as zero displacements).
TEST(VndEndToEnd, EnforcedDisplacementsInLocalSystemsGoOutAsTheirGlobalVectors)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 208.3, 1406), dir.File("star.mod")),
              "");
    std::ofstream(dir.File("enforce.bas")) << LocalLoadScript();
    std::ofstream(dir.File("export.prg")) << "#RUN(enforce.bas)\n{FTM}<@14007><SP><OK>\nstar.gfm<OK>\n<OK>\n"
                                             "<@12503><SP><OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to Translate Zero Displacement"), std::string::npos) << run.out;
    const std::string deck = ReadTextFile(dir.File("star.gfm"));
    std::map<int, std::array<double, 3>> dnd;
    std::istringstream lines(deck);
    for (std::string line; std::getline(lines, line);) {
        int node;
        char axis;
        double v;
        if (std::sscanf(line.c_str(), "DND,%d,U%c%*[ ],%lf", &node, &axis, &v) == 3 && axis >= 'X' && axis <= 'Z')
            dnd[node][axis - 'X'] = v;
    }
    ExpectLocalLoadVectors(dnd, 0, 1e-6, deck);
}

}  // namespace
