// stepconv run as a program on STEP files gmsh makes, its output judged by gmsh on re-export.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/records/translator_params_record.h"
#include "frontends/common/fe_frame.h"
#include "tests/frontends/xchg/xchg_test_util.h"

namespace {

using namespace xchg_test;

class Stepconv : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = MakeShapes(); }
    static void TearDownTestSuite() { RemoveFolder(dir); }
    std::string P(const char* name) const { return dir + "/" + name; }

    // Runs stepconv on a record; the default read options keep every class and stitch.
    int Convert(bool importing, const std::string& in, const std::string& out, const std::string& log,
                const uint8_t* options = nullptr)
    {
        StepParams p;
        std::memset(&p, 0, sizeof p);
        p.head.direction = importing ? 1 : 0;
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", in.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", out.c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", log.c_str());
        std::snprintf(reinterpret_cast<char*>(p.reserved781), sizeof p.reserved781, "round trip");
        p.tolerance1 = p.tolerance2 = 1e-6;
        static const uint8_t DEFAULTS[STEP_ADVANCED_OPTIONS] = {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1};
        std::memcpy(p.advanced, options != nullptr ? options : DEFAULTS, sizeof p.advanced);
        const std::string record = P("params.stp");
        std::ofstream(record, std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        return RunProgram({TARKO_STEPCONV, record});
    }
};
std::string Stepconv::dir;

TEST_F(Stepconv, BoxAndPlateSurviveImportAndExport)
{
    for (const char* name : {"box", "plate_hole"}) {
        SCOPED_TRACE(name);
        const std::string xt = P((std::string(name) + "_in").c_str());
        const std::string back = P((std::string(name) + "_back.step").c_str());
        ASSERT_EQ(Convert(true, P((std::string(name) + ".step").c_str()), xt, P("imp")), 1);
        ASSERT_TRUE(Exists(xt + ".X_T"));  // the extension is the front end's to add
        EXPECT_NE(Slurp(P("imp.LOG")).find("Check Input: valid"), std::string::npos);
        ASSERT_EQ(Convert(false, xt + ".X_T", back, P("exp")), 1);
        EXPECT_NE(Slurp(back).find("'TARKO'"), std::string::npos);
        EXPECT_NE(Slurp(back).find("'round trip'"), std::string::npos);
        const Measure a = MeasureFile(P((std::string(name) + ".step").c_str()));
        const Measure b = MeasureFile(back);
        EXPECT_EQ(b.volumes, 1);
        EXPECT_EQ(b.faces, a.faces);
        EXPECT_NEAR(b.volume, a.volume, 1e-6 * a.volume);
        EXPECT_NEAR(b.area, a.area, 1e-6 * a.area);
        if (std::string(name) == "box") {
            EXPECT_EQ(b.faces, 6);
            EXPECT_NEAR(b.volume, 6.0, 1e-9);
        }
    }
}

// The part files of the program's engines carry the file header; the front end reads them, and
// writes its own with the same header.
TEST_F(Stepconv, ReadsAndWritesThePartFilesOfTheEngines)
{
    const std::string tools = std::string(TARKO_BINARY_DIR) + "/tools/enginetool";
    ASSERT_EQ(RunProgram({tools, std::string(TARKO_BINARY_DIR) + "/libparaengine.so", "block", "1", "2", "3", "--save",
                          P("engine_block.x_t")}),
              0);
    ASSERT_EQ(Slurp(P("engine_block.x_t")).rfind("**ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0), 0u);
    ASSERT_EQ(Convert(false, P("engine_block.x_t"), P("engine_block.step"), P("eng")), 1);
    // The engines hold metres, the STEP file millimetres: the block is 1000 x 2000 x 3000 mm.
    const Measure m = MeasureFile(P("engine_block.step"));
    EXPECT_EQ(m.volumes, 1);
    EXPECT_NEAR(m.volume, 6e9, 1e-9 * 6e9);

    ASSERT_EQ(Convert(true, P("box.step"), P("box_header"), P("hdr")), 1);
    const std::string written = Slurp(P("box_header.X_T"));
    EXPECT_EQ(written.rfind("**ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0), 0u);
    EXPECT_NE(written.find("APPL=TARKO Version 7.10;"), std::string::npos);
}

TEST_F(Stepconv, FreeFacesAreStitchedIntoASolidOnlyWhenAsked)
{
    uint8_t options[STEP_ADVANCED_OPTIONS] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(Convert(true, P("box_faces.step"), P("faces_in.X_T"), P("faces.log"), options), 1);
    ASSERT_EQ(Convert(false, P("faces_in.X_T"), P("faces_back.step"), P("faces_exp.log")), 1);
    const Measure stitched = MeasureFile(P("faces_back.step"));
    EXPECT_EQ(stitched.volumes, 1);
    EXPECT_NEAR(stitched.volume, 6.0, 1e-9);

    options[11] = 0;  // no stitching: the faces stay sheets
    ASSERT_EQ(Convert(true, P("box_faces.step"), P("faces_in2.X_T"), P("faces.log"), options), 1);
    ASSERT_EQ(Convert(false, P("faces_in2.X_T"), P("faces_back2.step"), P("faces_exp.log")), 1);
    const Measure loose = MeasureFile(P("faces_back2.step"));
    EXPECT_EQ(loose.volumes, 0);
    EXPECT_EQ(loose.faces, 6);

    options[2] = options[5] = options[6] = 0;  // surfaces not asked for: nothing to write
    ::unlink(P("faces_in3.X_T").c_str());
    EXPECT_EQ(Convert(true, P("box_faces.step"), P("faces_in3.X_T"), P("faces.log"), options), 0);
    EXPECT_FALSE(Exists(P("faces_in3.X_T")));
}

TEST_F(Stepconv, BadInputFailsWithoutOutput)
{
    const std::string box = Slurp(P("box.step"));
    std::ofstream(P("garbage.step")) << "this is no STEP file\n\x01\x02";
    std::ofstream(P("truncated.step")) << box.substr(0, box.size() / 3);
    std::ofstream(P("garbage.X_T")) << "TARKO_BODY;nonsense";
    const struct {
        bool importing;
        const char* in;
    } CASES[] = {{true, "garbage.step"},
                 {true, "truncated.step"},
                 {true, "missing.step"},
                 {false, "garbage.X_T"},
                 {false, "missing.X_T"}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.in);
        const std::string out = P(c.importing ? "bad_out.X_T" : "bad_out.step");
        ::unlink(out.c_str());
        EXPECT_EQ(Convert(c.importing, P(c.in), out, P("bad")), 0);
        EXPECT_FALSE(Exists(out));
        EXPECT_NE(Slurp(P("bad.LOG")).find("Error: "), std::string::npos);
    }
}

TEST_F(Stepconv, RecordOfWrongSizeOrArgumentsIsRefused)
{
    ASSERT_EQ(Convert(true, P("box.step"), P("sized"), P("sized")), 1);
    const std::string good = Slurp(P("params.stp"));
    ::unlink(P("sized.X_T").c_str());
    std::ofstream(P("short.stp"), std::ios::binary) << good.substr(0, good.size() - 1);
    std::ofstream(P("long.stp"), std::ios::binary) << good << 'x';
    EXPECT_EQ(RunProgram({TARKO_STEPCONV, P("short.stp")}), FE_EXIT_REFUSED);
    EXPECT_EQ(RunProgram({TARKO_STEPCONV, P("long.stp")}), FE_EXIT_REFUSED);
    EXPECT_EQ(RunProgram({TARKO_STEPCONV}), FE_EXIT_REFUSED);
    EXPECT_EQ(RunProgram({TARKO_STEPCONV, P("params.stp"), "extra"}), FE_EXIT_REFUSED);
    EXPECT_FALSE(Exists(P("sized.X_T")));
}

}  // namespace
