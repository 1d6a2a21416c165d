// modconv_70 as the main program and a user run it: neutral files of version 7.0 into 7.0 model
// files (judged by outside readers of the compound file) and back, the same text as the main
// program's writer for version 7.0 but for block 734, the 7.0 thermal records carried in that
// block, and the main program opening a 7.0 model through the converter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string BIN70 = TARKO_BINARY_DIR;

std::string Conv70Bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TarkoRun Conv70Run(const std::string& program, const std::string& folder, const std::vector<std::string>& args)
{
    std::filesystem::create_directories(folder + "/.temp");
    return RunBuiltProgram(BIN70 + "/" + program, folder, args, folder + "/.temp");
}

std::vector<std::string> Conv70Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The text without block n (its opening "-1" and number through its closing "-1").
std::string Conv70WithoutBlock(const std::string& text, int n)
{
    const std::vector<std::string> lines = Conv70Lines(text);
    char number[16];
    std::snprintf(number, sizeof number, "%6d", n);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "   -1" && i + 1 < lines.size() && lines[i + 1] == number) {
            size_t j = i + 2;
            while (j < lines.size() && lines[j] != "   -1") ++j;
            i = j;
            continue;
        }
        out += lines[i] + "\n";
    }
    return out;
}

// The lines of block n, without its frame.
std::vector<std::string> Conv70Block(const std::string& text, int n)
{
    const std::vector<std::string> lines = Conv70Lines(text);
    char number[16];
    std::snprintf(number, sizeof number, "%6d", n);
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "   -1" || lines[i + 1] != number) continue;
        for (size_t j = i + 2; j < lines.size() && lines[j] != "   -1"; ++j) out.push_back(lines[j]);
        break;
    }
    return out;
}

const char* CONV70_EXTRA = "point 901 0 0 0\npoint 902 1 0 0\npoint 903 1 1 0\npoint 904 0 1 0\n"
                           "line 901 901 902 mesh=4 bias=1.5\nline 902 902 903\nline 903 903 904\nline 904 904 901\n"
                           "surface 901 3 901 902 903 904\ngroup 7 title=Everything\n"
                           "outputset 1 title=Static\noutputvector 1 1 1 nodal title=Total\noutputvalue 1 1 1 0.5\n"
                           "loadset 1\nload 1 force 25 10 - -\nconstraintset 1\nconstraint 1 1 111000\n";

TEST(SevenZero, NeutralFileToModelAndBackGivesTheMainWritersText)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(Conv70Bytes(FixtureModelPath("plate_4x4.txt")) + CONV70_EXTRA, dir.File("m.mod")), "");
    // The main program's writer for version 7.0, with the converters' options.
    ASSERT_EQ(
        RunBuiltProgram(BIN70 + "/tools/neutool", dir.path, {"write", "m.mod", "main.neu", "-v", "7.0", "-m"}).status,
        0);
    for (const char* sub : {"a", "b"}) std::filesystem::create_directories(dir.File(sub));
    std::filesystem::copy_file(dir.File("main.neu"), dir.File("a/f.neu"));
    const TarkoRun in = Conv70Run("modconv_70", dir.File("a"), {"f.neu"});
    ASSERT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(in.err.find("headless"), std::string::npos) << in.err;

    // The model file as outside readers see it: a compound file whose header says 7.0.
    const TarkoRun ole = RunBuiltProgram("/usr/bin/python3", dir.path,
                                         {"-c", "import olefile;o=olefile.OleFileIO('a/f.mod');"
                                                "print(o.openstream('Mod00000/DBInfo').read(8).hex())"});
    ASSERT_EQ(ole.status, 0) << ole.err;
    EXPECT_EQ(ole.out, "0000000000001c40\n");
    const TarkoRun gsf = RunBuiltProgram("/usr/bin/gsf", dir.path, {"list", "a/f.mod"});
    EXPECT_EQ(gsf.status, 0) << gsf.err;
    EXPECT_NE(gsf.out.find("Mod00000/DBData"), std::string::npos) << gsf.out;

    std::filesystem::copy_file(dir.File("a/f.mod"), dir.File("b/f.mod"));
    const TarkoRun out = Conv70Run("modconv_70", dir.File("b"), {"f.mod"});
    ASSERT_EQ(out.status, 0) << out.out << out.err;
    const std::string written = Conv70Bytes(dir.File("b/f.neu"));
    // Block 734 is always written, in the 7.0 layout: empty here.
    EXPECT_NE(written.find("   -1\r\n   734\r\n   -1\r\n"), std::string::npos);
    EXPECT_EQ(Conv70WithoutBlock(written, 734), Conv70WithoutBlock(Conv70Bytes(dir.File("main.neu")), 734));

    // The main program's converter for 7.0 files gives the model back.
    std::filesystem::create_directories(dir.File("c"));
    std::filesystem::copy_file(dir.File("b/f.neu"), dir.File("c/f.neu"));
    const TarkoRun back = Conv70Run("modconv_71", dir.File("c"), {"f.neu"});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    const TarkoRun before = RunBuiltProgram(BIN70 + "/tools/dbtool", dir.path, {"dump", "m.mod", "--entities"});
    const TarkoRun after = RunBuiltProgram(BIN70 + "/tools/dbtool", dir.path, {"dump", "c/f.mod", "--entities"});
    EXPECT_EQ(before.out, after.out);
}

// Block 734 of a 7.0 file: 53 lines per record, read into 7.0 thermal records and written back
// as they were; the main program's reader, which cannot hold them, skips the block as unknown.
TEST(SevenZero, ThermalRecordsTravelInBlock734)
{
    TempFolder dir;
    std::string text = "   -1\r\n   100\r\n<NULL>\r\n7.,\r\n   -1\r\n   -1\r\n   734\r\n";
    for (int rec = 0; rec < 2; ++rec) {
        text += rec == 0 ? "1,3,\r\n" : "2,1,\r\n";
        for (int group = 0; group < 4; ++group) {
            const int count = group == 3 ? 272 : 80;
            for (int i = 0; i < count; ++i) {
                const int v = group == 2 ? (i + rec) % 2 : group == 3 ? (i % 7) - 3 : i + 100 * rec;
                text += group == 1 ? std::to_string(v) + ".5," : std::to_string(v) + ",";
                if (i % 10 == 9 || i == count - 1) text += "\r\n";
            }
        }
    }
    text += "   -1\r\n   -1\r\n   735\r\n   -1\r\n   -1\r\n   738\r\n   -1\r\n";
    std::filesystem::create_directories(dir.File("a"));
    std::filesystem::create_directories(dir.File("b"));
    std::ofstream(dir.File("a/t.neu"), std::ios::binary) << text;
    const TarkoRun in = Conv70Run("modconv_70", dir.File("a"), {"t.neu"});
    ASSERT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(in.out.find("Unknown"), std::string::npos) << in.out;  // empty 735 to 738: no message
    std::filesystem::copy_file(dir.File("a/t.mod"), dir.File("b/t.mod"));
    const TarkoRun out = Conv70Run("modconv_70", dir.File("b"), {"t.mod"});
    ASSERT_EQ(out.status, 0) << out.out << out.err;
    const std::string written = Conv70Bytes(dir.File("b/t.neu"));
    const std::vector<std::string> block = Conv70Block(written, 734);
    EXPECT_EQ(block.size(), 2u * 53u);
    EXPECT_EQ(block, Conv70Block(text, 734));
    EXPECT_EQ(Conv70Block(written, 735).size(), 0u);

    const TarkoRun main = RunBuiltProgram(BIN70 + "/tools/neutool", dir.File("b"), {"read", "main.mod", "t.neu"});
    EXPECT_NE(main.out.find("Unknown Neutral File Packet Type 734. Information Skipped."), std::string::npos)
        << main.out;
    EXPECT_NE(main.out.find("Errors have Occurred."), std::string::npos) << main.out;
    const TarkoRun dump = RunBuiltProgram(BIN70 + "/tools/dbtool", dir.File("b"), {"dump", "main.mod"});
    EXPECT_EQ(dump.out.find("type 107"), std::string::npos) << dump.out;
}

// The binary form of block 734: values of -1 inside a record are values, not the block's end.
TEST(SevenZero, BinaryThermalBlockKeepsItsValues)
{
    TempFolder dir;
    std::string bin("TARKO Binary Neutral File", 25);
    bin.push_back('\0');
    const auto le32 = [](std::string* out, int32_t v) { out->append(reinterpret_cast<const char*>(&v), 4); };
    const auto block = [&](int32_t id, const std::string& data) {
        le32(&bin, -1);
        le32(&bin, id);
        le32(&bin, static_cast<int32_t>(data.size()) + 4);
        bin += data;
        le32(&bin, -1);
    };
    std::string header("x", 1);
    header.push_back('\0');
    const double seven = 7.0;
    header.append(reinterpret_cast<const char*>(&seven), sizeof seven);
    block(100, header);
    std::string thermal;
    le32(&thermal, 1);
    le32(&thermal, 4);
    for (int32_t i = 0; i < 80; ++i) le32(&thermal, i % 3 == 0 ? -1 : i);
    for (int32_t i = 0; i < 80; ++i) {
        const double v = 0.25 * i;
        thermal.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    for (int32_t i = 0; i < 80; ++i) le32(&thermal, i % 2);
    for (int32_t i = 0; i < 272; ++i) le32(&thermal, i % 5 == 0 ? -1 : 2);
    block(734, thermal);
    std::filesystem::create_directories(dir.File("a"));
    std::filesystem::create_directories(dir.File("b"));
    std::ofstream(dir.File("a/t.neu"), std::ios::binary) << bin;
    const TarkoRun in = Conv70Run("modconv_70", dir.File("a"), {"t.neu"});
    ASSERT_EQ(in.status, 0) << in.out << in.err;
    std::filesystem::copy_file(dir.File("a/t.mod"), dir.File("b/t.mod"));
    ASSERT_EQ(Conv70Run("modconv_70", dir.File("b"), {"t.mod"}).status, 0);
    const std::vector<std::string> lines = Conv70Block(Conv70Bytes(dir.File("b/t.neu")), 734);
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[0], "1,4,");
    EXPECT_EQ(lines[1], "-1,1,2,-1,4,5,-1,7,8,-1,");
    EXPECT_EQ(lines[9], "0.,0.25,0.5,0.75,1.,1.25,1.5,1.75,2.,2.25,");
    EXPECT_EQ(lines[17], "0,1,0,1,0,1,0,1,0,1,");
    EXPECT_EQ(lines[25], "-1,2,2,2,2,-1,2,2,2,2,");
    EXPECT_EQ(lines[52], "-1,2,");
}

// The main program opens a 7.0 model: it asks, runs modconv_70 beside it and reads the neutral
// file that the converter left.
TEST(SevenZero, MainProgramOpensASevenZeroModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
    ASSERT_EQ(RunBuiltProgram(BIN70 + "/tools/neutool", dir.path, {"write", "m.mod", "old70.neu", "-v", "7.0"}).status,
              0);
    ASSERT_EQ(Conv70Run("modconv_70", dir.path, {"old70.neu"}).status, 0);
    std::filesystem::remove(dir.File("old70.neu"));
    std::ofstream(dir.File("open70.prg"), std::ios::binary) << "{~1002}old70.mod<OK>#OPT(Y)<OK>\r\n{~1572}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "open70.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Converted " + dir.File("old70.mod") + " to " + dir.File("old70.neu") + "."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("25 Node(s) Translated."), std::string::npos) << run.out;
    // The converter's empty block 734 is passed over: no message, no error.
    EXPECT_EQ(run.out.find("Unknown Neutral File Packet"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Node                              1       25       25"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Element                           1       16       16"), std::string::npos) << run.out;
}

// A 7.0 model named on the command line converts as File Open converts it, with nothing to
// answer: naming it asks for it, and no program file has started that could answer the question.
TEST(SevenZero, OlderModelNamedOnTheCommandLineConverts)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
    ASSERT_EQ(RunBuiltProgram(BIN70 + "/tools/neutool", dir.path, {"write", "m.mod", "old70.neu", "-v", "7.0"}).status,
              0);
    ASSERT_EQ(Conv70Run("modconv_70", dir.path, {"old70.neu"}).status, 0);
    std::filesystem::remove(dir.File("old70.neu"));
    std::ofstream(dir.File("list.prg"), std::ios::binary) << "{~1572}\r\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-NOSPL", "old70.mod"}, std::vector<std::string>{"old70.mod", "-P", "list.prg"}}) {
        SCOPED_TRACE(args.back());
        std::filesystem::remove(dir.File("old70.neu"));
        const TarkoRun run = RunTarko(dir.path, args);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("Converted " + dir.File("old70.mod") + " to " + dir.File("old70.neu") + "."),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("25 Node(s) Translated."), std::string::npos) << run.out;
        if (args.back() == "list.prg")
            EXPECT_NE(run.out.find("Node                              1       25       25"), std::string::npos) << run.out;
    }
}

}  // namespace

// A boundary of more curves than a 7.0 neutral file's 150 slots (a polygon a program file made)
// written as 7.0: the curves past them are named with their count, status 2; one of 150 goes out
// whole, status 0.
TEST(SevenZero, ABoundaryOfMoreCurvesThanA70FileHoldsIsNamed)
{
    TempFolder dir;
    for (int n : {150, 151}) {
        SCOPED_TRACE(n);
        const std::string N = std::to_string(n), mod = "b" + N + ".mod", bas = "b" + N + ".bas";
        std::ofstream(dir.File(bas)) << "Dim p(" << N << ") As Long\nFor k = 0 To " << n - 1
                                     << "\n  p(k) = zub_PointCreate(0, 1, 10 * Cos(6.283185307 * k / " << N
                                     << "), 10 * Sin(6.283185307 * k / " << N << "), 0)\nNext\nFor k = 0 To " << n - 1
                                     << "\n  c = zub_LinePoints(0, 1, p(k), p((k + 1) Mod " << N
                                     << "))\n  r = zub_ListAdd(1, c)\nNext\nr = zub_SurfBoundary(1)\nr = zub_FileSaveAs(\""
                                     << mod << "\")\n";
        const TarkoRun made = RunTarko(dir.path, {"new" + N + ".mod", "-P", bas});
        ASSERT_EQ(made.status, 0) << made.out << made.err;
        const TarkoRun w = RunBuiltProgram(BIN70 + "/tools/neutool", dir.path, {"write", mod, "b" + N + ".neu", "-v", "7.0"});
        const std::string said = w.out + w.err;
        const bool named =
            said.find("1 Boundar(ies) hold 1 curve(s) past the 150 a neutral file of this version holds") != std::string::npos;
        EXPECT_EQ(w.status, n > 150 ? 2 : 0) << said;
        EXPECT_EQ(named, n > 150) << said;
    }
}
