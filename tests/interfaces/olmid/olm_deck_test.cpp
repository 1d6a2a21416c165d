// The Olmid deck through the built program: a mixed model of every line, plate and solid family
// the library knows, a gap and a curved tube, written by File, Export against its golden deck and
// read back by the independent column reader, which also holds it against the NASTRAN deck of
// the same model as meshio reads it; and the whole road of writing, solving and reading back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string OlmReadWhole(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The deck without its line-end carriage returns and without the lines that name the date and
// the model file.
std::string OlmComparable(const std::string& deck)
{
    std::istringstream in(deck);
    std::string out, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("$   Date       :", 0) == 0 || line.rfind("$   From Model :", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

TEST(OlmDeck, MixedModelMatchesItsGoldenDecksAndTheIndependentReading)
{
    struct Case {
        const char* name;
        const char* program;  // after the Translate dialog's program choice
        const char* golden;
    } cases[] = {
        // static: dialog 233 with a title, every load set, dialog 265 (the gap makes the run
        // iterative) with ten steps of step loading and a convergence check
        {"static", "<OK>\nmixed.inp<OK>\n<@11401>Mixed frame<OK>\n<@12503><SP><OK>\n<OK>\n", "olmid_mixed.inp"},
        // normal modes: dialog 233, then dialog 239 with six modes by subspace iteration
        {"modes", "<@19001>2<OK>\nmixed.inp<OK>\n<OK>\n<@11404>6<OK>\n", "olmid_mixed_modes.inp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("olmid_mixed.txt", dir.File("mixed.mod")), "");
        std::ofstream(dir.File("export.prg")) << "{FTM}<@14017><SP>" << c.program << "#OPT(N)\n#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"mixed.mod", "-P", "export.prg"});
        EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
        // The beam's section has no recovery points: its depths come from area and inertias,
        // which is reported (a batch run that reported errors ends with status 2).
        EXPECT_NE(run.out.find("Computing thicknesses from Area and Inertias for Element 2."), std::string::npos);
        const std::string deck = OlmReadWhole(dir.File("mixed.inp"));
        ASSERT_FALSE(deck.empty()) << run.out;
        const std::string golden =
            OlmReadWhole(std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/olmid/golden/" + c.golden);
        EXPECT_EQ(OlmComparable(deck), golden);

        const TarkoRun nas =
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"mixed.mod", "mixed.nas"});
        ASSERT_EQ(nas.status, 0) << nas.err;
        const TarkoRun judge = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/olmid/olm_deck_judge.py", "mixed.inp", "mixed.nas"});
        EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
        EXPECT_NE(judge.out.find("deck: 25 nodes, 9 element cards"), std::string::npos) << judge.out;
        EXPECT_NE(judge.out.find("nastran: 8 elements matched"), std::string::npos) << judge.out;
    }
}

// Cancel in the load-set selection ends the command: no deck, no negative step count.
TEST(OlmDeck, ACancelledLoadSetChoiceWritesNoDeck)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("olmid_mixed.txt", dir.File("mixed.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14017><SP><OK>\nmixed.inp<OK>\n<OK>\n<Esc>\n#ECHO(done)\n";
    const TarkoRun run = RunTarko(dir.path, {"mixed.mod", "-P", "export.prg"});
    EXPECT_NE(run.out.find("done"), std::string::npos) << run.out << run.err;
    EXPECT_FALSE(std::ifstream(dir.File("mixed.inp")).good());
    EXPECT_EQ(run.out.find("OK to Begin Solution"), std::string::npos) << run.out;
}

// A node number of seven digits cannot stand in the deck's six columns: the deck is reported
// incomplete and the solver is not offered.
TEST(OlmDeck, ANodeNumberTooWideLeavesTheDeckIncomplete)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 ROD 1 2.5\nnode 1 0 0 0\n"
                                 "node 1000000 1 0 0\nelement 1 ROD Line2 1 1 1000000\n",
                                 dir.File("wide.mod")),
              "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14017><SP><OK>\nwide.inp<OK>\n<OK>\n#ECHO(done)\n";
    const TarkoRun run = RunTarko(dir.path, {"wide.mod", "-P", "export.prg"});
    EXPECT_NE(run.out.find("Node 1000000 does not fit in 6 columns."), std::string::npos) << run.out;
    // The closing line comes after everything the export said.
    const size_t notRun = run.out.find("is not complete: the solver is not started");
    EXPECT_NE(notRun, std::string::npos) << run.out;
    EXPECT_GT(run.out.rfind("Errors have Occurred"), notRun) << run.out;
    EXPECT_EQ(run.out.find("OK to Begin Solution"), std::string::npos) << run.out;
    EXPECT_FALSE(std::ifstream(dir.File("wide.inp")).good());  // a refused deck leaves no file
    EXPECT_NE(run.out.find("done"), std::string::npos) << run.out;
}

// Export, Yes to the solution question, the stand-in solver, the results read after the run.
TEST(OlmDeck, WrittenSolvedAndReadBack)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n"
                                 "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                 "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                 "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
                                 "constraintset 1\nconstraint 1 1 111111\nloadset 1\nload 1 force 7 - - 5\n",
                                 dir.File("block.mod")),
              "");
    std::string res = "Olmid NEUTRAL RESULTS FILE\nVERI MODEL 0 8 NODES 0 1 ELEMENTS\n"
                      "STEP\n     1     1 0.00000E+00     0 0.00000E+00     0 0.00000E+00     0\n"
                      "SOLV       1\n     1          UZ\n     7 1.25000E-03\nENDF\n";
    std::ofstream(dir.File("solved.res")) << res;
    std::ofstream(dir.File("fake_olmid")) << "#!/bin/sh\n"
                                             "deck=$(sed -n 4p QLSTART | tr -d '\\r')\n"
                                             "grep -q 'Series 9.2 Node Loadings' \"$deck\" || exit 4\n"
                                             "cp solved.res \"$(sed -n 8p QLSTART | tr -d '\\r')\"\n";
    chmod(dir.File("fake_olmid").c_str(), 0755);
    std::ofstream(dir.File("olmid_analyze.prg")) << "{FTM}<@14017><SP><OK>\nblock.inp<OK>\n<OK>\n<@12503><SP><OK>\n"
                                                    "#OPT(Y)\n#DELAY(1)\n{FS}\n#ECHO(solved)\n";
    TarkoRunOptions options;
    options.env = {{"OLMID_EXE", dir.File("fake_olmid")}};
    const TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "olmid_analyze.prg"}, "", options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("solved"), std::string::npos) << run.out;
    const TarkoRun out =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "block.mod"});
    EXPECT_NE(out.out.find("\"Olmid Step 1, Iter 1\""), std::string::npos) << out.out << run.out;
    EXPECT_NE(out.out.find("\"Z Translation\""), std::string::npos) << out.out;
}

}  // namespace
