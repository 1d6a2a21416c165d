// The built program, headless from a program file: a node is given an output system whose number
// the ANSYS deck cannot hold (Modify, Update, Output CSys), and File, Export, Analysis Model writes
// the deck through its dialogs, the renumbering declined. The node's N command carries the angles
// of the system's axes, and its constraint and load are written along those axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

// The words of the deck's first line that starts with prefix, split at commas; empty when none.
std::vector<std::string> CardWords(const std::string& deck, const std::string& prefix)
{
    std::istringstream lines(deck);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::vector<std::string> words;
        std::istringstream fields(line);
        std::string w;
        while (std::getline(fields, w, ',')) words.push_back(w);
        return words;
    }
    return {};
}

TEST(AnsTurnedNodeProgram, ExportFromTheMenusTurnsTheNodeByItsSystemsAngles)
{
    TempFolder dir;
    // System 1000005 is turned 30 degrees about Z; the node's load is global X.
    ASSERT_EQ(BuildModelFromText("title Turned\ncsys 1000005 rect 0 0 0 0 0 30\nnode 1 1 2 3\n"
                                 "constraintset 1 title=Held\nconstraint 1 1 110000\n"
                                 "loadset 1 title=Pull\nload 1 force 1 10 0 0\n",
                                 dir.File("turned.mod")),
              "");
    std::ofstream(dir.File("turned.prg")) << "{~1496}<@12503><SP><OK>\n<@19101>1000005<OK>\n"
                                             "{FTM}<@14004><SP><OK>\n"
                                             "<OK>\n#OPT(N)\n"
                                             "turned.ans<OK>\n"
                                             "<OK>\n<@12503><SP><OK>\n#OPT(N)\n"
                                             "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"turned.mod", "-P", "turned.prg"});
    // The system itself cannot be written: an error, so the status is 2, and no dialog was left
    // to the headless answer.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Coordinate System ID 1000005 is not within Allowable Range ( 11 to 999999 )."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 Node(s) with an Output Coordinate System whose number the deck cannot hold turned "
                           "by angles of their own\n    Nodes 1\n"),
              std::string::npos)
        << run.out;

    const std::string deck = ReadTextFile(dir.File("turned.ans"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_EQ(deck.find("LOCAL,1000005"), std::string::npos) << deck;
    // N, node, X, Y, Z, THXY, THYZ, THZX: the position in global axes and the system's rotation.
    const std::vector<std::string> n = CardWords(deck, "N,");
    ASSERT_EQ(n.size(), 8u) << deck;
    const double expected[7] = {1, 1, 2, 3, 30, 0, 0};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(std::atof(n[k + 1].c_str()), expected[k], 1e-9) << "field " << k + 1;
    // The global force (10, 0, 0) along the node's turned axes: (10 cos 30, -10 sin 30).
    const double pi = std::acos(-1.0);
    const std::vector<std::string> fx = CardWords(deck, "F,1,FX,"), fy = CardWords(deck, "F,1,FY,");
    ASSERT_EQ(fx.size(), 4u) << deck;
    ASSERT_EQ(fy.size(), 4u) << deck;
    EXPECT_NEAR(std::atof(fx[3].c_str()), 10 * std::cos(pi / 6), 1e-5) << deck;
    EXPECT_NEAR(std::atof(fy[3].c_str()), -10 * std::sin(pi / 6), 1e-5) << deck;
    EXPECT_NE(deck.find("D,1,UX  ,0.0\nD,1,UY  ,0.0\n"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("D,1,UZ"), std::string::npos) << deck;
}

}  // namespace
