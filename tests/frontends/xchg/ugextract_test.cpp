// The UG part reader on synthetic part files (both byte orders, plain and compressed sections,
// blanked bodies, layer 300, with and without a layer mask) with a test-double receive, and
// ugextract run as a program on the files that must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/ugextract/ug_prt_reader.h"
#include "frontends/ugextract/ugextract.h"
#include "core/records/translator_params_record.h"
#include "frontends/common/fe_frame.h"
#include "tests/frontends/xchg/xchg_test_util.h"

namespace {

using namespace xchg_test;

const std::string UG_SCRIPT = std::string(TARKO_FIXTURES) + "/../frontends/xchg/ug_make.py";

std::vector<std::string> g_received;  // the extracted files, in the order received

int32_t Capture(const char* path, std::vector<int32_t>* parts)
{
    g_received.push_back(Slurp(path));
    parts->push_back(static_cast<int32_t>(g_received.size()));
    return 0;
}

class UgReader : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/ug_test_XXXXXX";
        dir = ::mkdtemp(tmpl);
        ASSERT_EQ(RunProgram({"/usr/bin/python3", UG_SCRIPT, dir}), 0);
    }
    static void TearDownTestSuite() { RemoveFolder(dir); }
    std::string P(const std::string& name) const { return dir + "/" + name; }
    // The payload files of the sections read, in the order received.
    std::vector<std::string> Expected(const std::string& file, std::initializer_list<int> ids) const
    {
        std::vector<std::string> out;
        for (int id : ids) out.push_back(Slurp(P(file + "_" + std::to_string(id) + ".bin")));
        return out;
    }
    int32_t Read(const std::string& file, bool blanked, bool invisible, bool* compressed)
    {
        g_received.clear();
        std::vector<int32_t> parts;
        return UgPrt_Read(P(file + ".prt").c_str(), Capture, &parts, compressed, blanked, invisible);
    }
};
std::string UgReader::dir;

TEST_F(UgReader, SelectionFollowsLayersBlankingAndMask)
{
    const struct {
        const char* file;
        bool blanked, invisible;
        std::vector<int> ids;  // sections received, layers in the order first met
    } CASES[] = {
        {"le", false, false, {7}},        {"le", true, false, {7, 8}}, {"le", false, true, {7, 9}},
        {"le", true, true, {7, 8, 9}},    {"be", false, false, {7}},   {"be", true, true, {7, 8, 9}},
        {"nomask", false, false, {7, 9}},  // no mask: every layer visible, 300 too
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::string(c.file) + (c.blanked ? " blanked" : "") + (c.invisible ? " invisible" : ""));
        bool compressed = true;
        ASSERT_EQ(Read(c.file, c.blanked, c.invisible, &compressed), UGPRT_OK);
        EXPECT_FALSE(compressed);
        std::vector<std::string> want;
        for (int id : c.ids) want.push_back(Expected(c.file, {id})[0]);
        EXPECT_EQ(g_received, want);  // header prefix and data, byte for byte
    }
}

TEST_F(UgReader, CompressedFilesInflateEveryBody)
{
    for (const char* file : {"zle", "zbe"}) {
        SCOPED_TRACE(file);
        bool compressed = false;
        ASSERT_EQ(Read(file, false, false, &compressed), UGPRT_OK);
        EXPECT_TRUE(compressed);
        EXPECT_EQ(g_received, Expected(file, {7, 8, 9, 10}));  // inflated data as zlib made it
    }
}

TEST_F(UgReader, DamagedFilesGiveTheirCodes)
{
    bool compressed;
    EXPECT_EQ(Read("notug", false, false, &compressed), UGPRT_NOT_A_PART_FILE);
    EXPECT_EQ(Read("notable", false, false, &compressed), UGPRT_NO_LAYER_TABLE);
    EXPECT_EQ(Read("nobodies", false, false, &compressed), UGPRT_NO_SOLID_DATA);
    EXPECT_EQ(Read("missing", false, false, &compressed), UGPRT_CANNOT_OPEN);
    std::vector<int32_t> parts;
    EXPECT_EQ(UgPrt_Read("", Capture, &parts, &compressed, false, false), UGPRT_EMPTY_PATH);
    // A directory count or section offset past the file's end is a short read, not a wild one.
    std::string le = Slurp(P("le.prt"));
    for (const size_t at : {size_t(544), size_t(552 + 16 + 8)}) {
        std::string bad = le;
        const int32_t huge = 0x7ffffff0;
        std::memcpy(&bad[at], &huge, 4);
        std::ofstream(P("bad.prt"), std::ios::binary) << bad;
        EXPECT_EQ(Read("bad", true, true, &compressed), UGPRT_SHORT_READ) << at;
    }
    // Cut short inside the compressed data: the section fails, nothing is received.
    const std::string z = Slurp(P("zle.prt"));
    std::ofstream(P("cut.prt"), std::ios::binary) << z.substr(0, 544 + 8 + 16 * 6 + 20 + 8 + 150);
    const int32_t r = Read("cut", true, true, &compressed);
    EXPECT_TRUE(r == UGPRT_OK || r == UGPRT_SHORT_READ) << r;
    EXPECT_TRUE(g_received.empty());
}

TEST_F(UgReader, ExtractorReportsFailuresAndWritesOnlyBodiesItCanRead)
{
    auto run = [&](const std::string& file, std::string* console) {
        UgParams p;
        std::memset(&p, 0, sizeof p);
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", P(file + ".prt").c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", P("out.x_t").c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("ug.log").c_str());
        std::ofstream(P("params.ugp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        return RunProgram({TARKO_UGEXTRACT, P("params.ugp")}, console);
    };
    const struct {
        const char* file;
        int code;
        const char* text;
    } CASES[] = {
        {"notug", 1, "Error: Input file is not a valid UG Part file. Exiting..."},
        {"nobodies", 1, "Input file does not contain Parasolid data.\nNo geometry to import. Exiting..."},
        {"notable", 1, "Error while extracting Parasolid data sections from UG Part file.\nError code: 13 Exiting..."},
        // sections of an outside kernel's data cannot be received here
        {"le", 0, "0 Parasolid entities read."},
        {"zle", 0, "Warning: The file contained data in 'compressed' form, so all data was imported."},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.file);
        std::string console;
        EXPECT_EQ(run(c.file, &console), c.code);
        EXPECT_NE(console.find(c.text), std::string::npos) << console;
        EXPECT_NE(Slurp(P("ug.log")).find(c.text), std::string::npos);
        EXPECT_FALSE(Exists(P("out.x_t")));
    }
    EXPECT_EQ(RunProgram({TARKO_UGEXTRACT}), FE_EXIT_REFUSED);
    EXPECT_EQ(RunProgram({TARKO_UGEXTRACT, P("params.ugp"), "more"}), FE_EXIT_REFUSED);

    // No temporary folder to extract the sections into (code 5); the record is the last run's.
    {
        std::string console;
        run("le", nullptr);
        EXPECT_EQ(
            RunProgram({"/usr/bin/env", "TMPDIR=" + P("no_such_folder"), TARKO_UGEXTRACT, P("params.ugp")}, &console),
            1);
        EXPECT_NE(console.find("Error: Unable to access TEMP directory. Exiting..."), std::string::npos) << console;
        EXPECT_FALSE(Exists(P("out.x_t")));
    }

    // A section that holds bodies of ours is received and written as a part file the STEP front
    // end reads.
    const std::string bin = TARKO_BINARY_DIR;
    ASSERT_EQ(RunProgram({bin + "/tools/enginetool", bin + "/libparaengine.so", "block", "1", "2", "3", "--save",
                          P("block.x_t")}),
              0);
    ASSERT_EQ(RunProgram({"/usr/bin/python3", UG_SCRIPT, dir, P("block.x_t")}), 0);
    std::string console;
    EXPECT_EQ(run("ours", &console), 0);
    EXPECT_NE(console.find("1 Parasolid entities read."), std::string::npos) << console;
    ASSERT_TRUE(Exists(P("out.x_t"))) << console;
    StepParams s;
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.head.inputPath, XLATE_PATH_SIZE, "%s", P("out.x_t").c_str());
    std::snprintf(s.head.outputPath, XLATE_PATH_SIZE, "%s", P("out.step").c_str());
    std::snprintf(s.head.logPath, XLATE_PATH_SIZE, "%s", P("step").c_str());
    std::ofstream(P("params.stp"), std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
    ASSERT_EQ(RunProgram({TARKO_STEPCONV, P("params.stp")}), 1);
    // The 1 x 2 x 3 body is in the engines' unit, the metre: 6e9 cubic millimetres in the file.
    const Measure m = MeasureFile(P("out.step"));
    EXPECT_EQ(m.volumes, 1);
    EXPECT_NEAR(m.volume, 6e9, 1e-9 * 6e9);
}

}  // namespace
