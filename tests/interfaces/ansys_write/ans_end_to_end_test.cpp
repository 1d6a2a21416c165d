// The built program exports the beam frame headless from a program file through the translate
// dialog, dialog 192 (revision 5 and a title) and the file dialog; the deck holds the frame and
// an independent parse of it agrees with the fixture's geometry; the run's exit status is 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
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
    ASSERT_EQ(run.status, 0) << run.out << run.err;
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

}  // namespace
