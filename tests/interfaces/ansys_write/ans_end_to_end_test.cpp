// The built program exports the beam frame headless from a program file through the translate
// dialog, dialog 192 (revision 5 and a title) and the file dialog; the deck holds the frame and
// an independent parse of it agrees with the fixture's geometry; the run's exit status is 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string text;
    for (char c : s.str())
        if (c != '\r') text += c;
    return text;
}

TEST(AnsEndToEnd, ProgramFileExportsTheFrameThroughDialog192)
{
    TempFolder dir;
    // The fixture's fourth section value is a product of inertia, which a deck leaves out with an
    // error message; here the 1406 is the torsional constant it stands for.
    std::string text = ReadFile(FixtureModelPath("beam_frame.txt"));
    const std::string section = "833.333333333333 1406";
    ASSERT_NE(text.find(section), std::string::npos);
    text.replace(text.find(section), section.size(), "833.333333333333 0 1406");
    ASSERT_EQ(BuildModelFromText(text, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export_ansys.prg")) << "{FTM}<@14004><SP><OK>\n"
                                                  "<@14002><SP><@11401>Portal frame<OK>\n"
                                                  "frame.ans<OK>\n"
                                                  "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_ansys.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    const std::string deck = ReadFile(dir.File("frame.ans"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_NE(deck.find("/TITLE,Portal frame\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ANTYPE,STATIC,NEW\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("ET,1,BEAM44\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("EN,10,10,11,"), std::string::npos) << deck;

    // The fixture's nodes and the frame's elements as a dump for the independent parse.
    std::ifstream fixture(FixtureModelPath("beam_frame.txt"));
    std::ofstream dump(dir.File("model.txt"));
    std::string line;
    while (std::getline(fixture, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "node") {
            std::string id, x, y, z;
            in >> id >> x >> y >> z;
            dump << "N " << id << " " << x << " " << y << " " << z << "\n";
        } else if (word == "element") {
            std::string id, type, topology, property, a, b;
            in >> id >> type >> topology >> property >> a >> b;
            dump << "E " << id << " 0 " << a << " " << b;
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

}  // namespace
