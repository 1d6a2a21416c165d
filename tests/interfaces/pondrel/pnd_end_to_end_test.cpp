// The built program exports the Pondrel frame headless from a program file through the translate
// dialog, the file dialog, dialog 229, the constraint-set and the load-set selection; the run
// exits 0, an independent reader of the command language finds every joint, member and plate of
// the fixture in it, and the model's records are the same after the export as before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/interfaces/pondrel/pnd_write_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string PndEndToEndRead(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string text;
    for (char c : s.str())
        if (c != '\r') text += c;
    return text;
}

TEST(PndEndToEnd, ProgramFileExportsTheFrameThroughDialog229)
{
    TempFolder dir;
    std::ofstream(dir.File("frame.txt")) << PND_FRAME;
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("frame.txt"), dir.File("frame.mod")), "");
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;
    std::ofstream(dir.File("pondrel_export.prg")) << "{FTM}<@14015><SP><OK>\n"
                                                     "frame.pnd<OK>\n"
                                                     "<@19001>FEET<@19002>KIP<OK>\n"
                                                     "<OK>\n"
                                                     "<@12503><SP><OK>\n"
                                                     "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "pondrel_export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = PndEndToEndRead(dir.File("frame.pnd"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_EQ(deck.rfind("PONDREL SPACE\nUNIT FEET KIP\n", 0), 0u) << deck;
    EXPECT_NE(deck.find("SUPPORTS\n1 FIXED\n7 PINNED\n10 FIXED BUT FX MZ\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("LOADING 1 Wind\nJOINT LOAD\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("LOADING 2 Settle and heat\nSUPPORT DISPLACEMENT\n7 FY -0.1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*   From Model : "), std::string::npos) << deck;

    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/pondrel/pnd_judge.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "frame.pnd", "frame.txt"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find("13 joints, 11 members, 0 plates checked"), std::string::npos) << judge.out;

    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    EXPECT_EQ(after.out, before.out);
}

}  // namespace
