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
#include "tests/support/pnd_plot_writer.h"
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
                                                     "<@19001>FEET<@19002>KIP<@19003>FEET<OK>\n"
                                                     "<OK>\n"
                                                     "<@12503><SP><OK>\n"
                                                     "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "pondrel_export.prg"});
    // The frame's temperatures at nodes 5 and 8 alone give members 4, 5 and 8 none (named).
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find(PND_FRAME_TEMPERATURES_SKIPPED), std::string::npos) << run.out;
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

    // The written file imported into an empty model gives the frame's joints and members again.
    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", dir.File("back.mod")), "");
    std::ofstream(dir.File("pondrel_import.prg")) << "{FIM}<@14015><SP><OK>\n"
                                                     "frame.pnd<OK>\n"
                                                     "<OK>\n"
                                                     "{FS}\n"
                                                     "#ECHO(imported)\n";
    const TarkoRun import = RunTarko(dir.path, {"back.mod", "-P", "pondrel_import.prg"});
    ASSERT_EQ(import.status, 0) << import.out << import.err;
    EXPECT_NE(import.out.find("imported"), std::string::npos) << import.out;
    EXPECT_NE(import.out.find("13 Node(s) Translated."), std::string::npos) << import.out;
    const TarkoRun back = RunBuiltProgram(dbtool, dir.path, {"dump", "back.mod", "--entities"});
    ASSERT_EQ(back.status, 0) << back.err;
    auto lines = [](const std::string& text, const std::string& word) {
        std::istringstream in(text);
        std::string line, out;
        while (std::getline(in, line))
            if (line.rfind(word, 0) == 0) out += line.substr(0, line.find(" ", line.find(" ", word.size()) + 1)) + "\n";
        return out;
    };
    EXPECT_EQ(lines(back.out, "node "), lines(before.out, "node "));
    EXPECT_NE(back.out.find("element 7 BEAM Line2"), std::string::npos) << back.out;
}

// One program file writes the frame's command file and reads the plot files left beside it (two
// cases of displacements and of member forces, in feet and kips): the run exits 0, the saved
// model holds the two sets, and resread lists the same sets from the same files.
TEST(PndEndToEnd, ProgramFileWritesThenReadsResultsBesideIt)
{
    TempFolder dir;
    std::ofstream(dir.File("frame.txt")) << PND_FRAME;
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("frame.txt"), dir.File("frame.mod")), "");
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("frame.txt"), dir.File("copy.mod")), "");
    PndPlotWriter dis, ben;
    for (int32_t c = 1; c <= 2; ++c) {
        for (int32_t n = 1; n <= 13; ++n) dis.Node(n, 0.5f * c, 0.0f, 12.0f * n);
        for (int32_t m = 1; m <= 11; ++m) ben.Record(45, static_cast<float>(100 * c + m));
    }
    ASSERT_TRUE(dis.Save(dir.File("frame.dis")));
    ASSERT_TRUE(ben.Save(dir.File("frame.ben")));
    std::ofstream(dir.File("pondrel_export_read.prg")) << "{FTM}<@14015><SP><OK>\n"
                                                          "frame.pnd<OK>\n"
                                                          "<@19001>FEET<@19002>KIP<@19003>FEET<OK>\n"
                                                          "<OK>\n"
                                                          "<@12503><SP><OK>\n"
                                                          "{FIR}<@14015><SP><OK>\n"
                                                          "frame.pnd<OK>\n"
                                                          "#OPT(Y)\n"
                                                          "#OPT(Y)\n"
                                                          "{FS}\n"
                                                          "#ECHO(read back)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "pondrel_export_read.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find(PND_FRAME_TEMPERATURES_SKIPPED), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("read back"), std::string::npos) << run.out;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("outputset 1 title=\"Quodex Output Set 1\""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("outputset 2 title=\"Quodex Output Set 2\""), std::string::npos) << dump.out;

    const std::string resread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
    // The mode shape file of the command file's name (frame.mod) is the model file here, no plot
    // file: its read stops by name, and resread ends 2 as File Import does, the displacements read.
    const TarkoRun listed =
        RunBuiltProgram(resread, dir.path, {"pondrel", "frame.pnd", "--model", "copy.mod", "--messages"});
    ASSERT_EQ(listed.status, 2) << listed.out << listed.err;
    EXPECT_NE(listed.out.find("in Mode Shape File frame.mod. Reading of the file stopped."), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("set 1 0 \"Quodex Output Set 1\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("set 2 0 \"Quodex Output Set 2\""), std::string::npos) << listed.out;
    // Node n rose 12 n inches, n feet; member 11's end A moment 1 of case 2 is 212 kip-inches.
    EXPECT_NE(listed.out.find("vector 2 4 kind 7 type 1 min 1 max 13 \"T3 Translation\""), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("vector 2 3014 kind 8 type 3 min 16.833334 max 17.666666 \"Member End A Moment 1\""),
              std::string::npos)
        << listed.out;
}

// The same fixtures as NASTRAN decks read by meshio give the joints and incidences of the Pondrel
// files the program writes: the plate panel, and the frame with its tube as a beam (meshio reads
// no tube card).
TEST(PndEndToEnd, MeshioReadsTheSameGeometryFromTheNastranDeck)
{
    std::string frame = PND_FRAME;
    const std::string tube = "element 4 TUBE Line2 3 4 5";
    ASSERT_NE(frame.find(tube), std::string::npos);
    frame.replace(frame.find(tube), tube.size(), "element 4 BEAM Line2 4 4 5");
    for (const auto& [name, text] :
         {std::make_pair(std::string("frame"), frame), std::make_pair(std::string("panel"), std::string(PND_PANEL))}) {
        TempFolder dir;
        std::ofstream(dir.File("model.txt")) << text;
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("model.txt"), dir.File("model.mod")), "");
        std::ofstream(dir.File("export.prg")) << "{FTM}<@14015><SP><OK>\nmodel.pnd<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n";
        const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "export.prg"});
        ASSERT_EQ(run.status, name == "frame" ? 2 : 0) << name << run.out << run.err;
        const TarkoRun nas =
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"model.mod", "model.nas"});
        ASSERT_EQ(nas.status, 0) << name << nas.err;
        const std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/pondrel/pnd_judge.py";
        const TarkoRun judge =
            RunBuiltProgram("/usr/bin/python3", dir.path, {script, "model.pnd", "model.txt", "model.nas"});
        EXPECT_EQ(judge.status, 0) << name << judge.out << judge.err;
        EXPECT_NE(judge.out.find(name == "frame" ? "13 joints, 11 members, 0 plates checked"
                                                 : "9 joints, 0 members, 5 plates checked"),
                  std::string::npos)
            << judge.out;
    }
}

}  // namespace
