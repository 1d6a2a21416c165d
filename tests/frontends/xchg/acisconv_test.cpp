// acisconv run as a program on part files stepconv makes from gmsh's STEP; results measured by
// gmsh after export to STEP.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/records/translator_params_record.h"
#include "frontends/common/fe_frame.h"
#include "tests/frontends/xchg/xchg_test_util.h"

namespace {

using namespace xchg_test;

// Holds one folder of gmsh shapes for the whole suite, made once and removed at the end. Parameter
// and log files keep fixed names in it, so runs must follow one another, and a test that expects
// no output first unlinks the name it checks.
class Acisconv : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = MakeShapes(); }
    static void TearDownTestSuite() { RemoveFolder(dir); }
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // Runs stepconv on a fresh record, STEP to part file when importing and part file to STEP
    // otherwise. The tests take an exit status of 1 as success.
    int Step(bool importing, const std::string& in, const std::string& out)
    {
        StepParams p;
        // The struct is written to disk byte for byte, so padding and every field not set below
        // must be zero too.
        std::memset(&p, 0, sizeof p);
        p.head.direction = importing ? 1 : 0;
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", in.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", out.c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("step").c_str());
        p.advanced[0] = 1;
        std::ofstream(P("params.stp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        return RunProgram({TARKO_STEPCONV, P("params.stp")});
    }
    // Runs acisconv on a fresh record and returns its exit status, 1 for a finished conversion and
    // 0 for a failed or interrupted one. With keys the program runs on a terminal that types them;
    // without keys it runs plainly, and console, if given, receives what it printed.
    int Acis(uint8_t direction, const std::string& in, const std::string& out, double scale,
             std::string* console = nullptr, const char* keys = nullptr)
    {
        AcisParams p;
        std::memset(&p, 0, sizeof p);
        p.head.direction = direction;
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", in.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", out.c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("acis.log").c_str());
        p.scale = scale;
        p.cleanup = p.heal = p.check = p.facesIfNoSolid = 1;
        // The temporary stream closes at the end of the statement, so the program finds a complete
        // record.
        std::ofstream(P("params.acp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        if (keys != nullptr) return RunOnTerminal({TARKO_ACISCONV, P("params.acp")}, keys, console);
        return RunProgram({TARKO_ACISCONV, P("params.acp")}, console);
    }
};
std::string Acisconv::dir;

// Both directions start from the same part file, and stepconv can read either result, which brings
// it back to STEP for gmsh to measure.
TEST_F(Acisconv, ConvertsEitherWayWithItsScale)
{
    ASSERT_EQ(Step(true, P("plate_hole.step"), P("plate.x_t")), 1);
    const Measure original = MeasureFile(P("plate_hole.step"));
    for (uint8_t direction : {0, 1}) {
        SCOPED_TRACE(direction);
        const std::string out = P("plate_" + std::to_string(direction) + ".sat");
        std::string console;
        ASSERT_EQ(Acis(direction, P("plate.x_t"), out, 2.0, &console), 1);
        EXPECT_NE(console.find("Body converted successfully"), std::string::npos);
        ASSERT_EQ(Step(false, out, out + ".step"), 1);
        const Measure m = MeasureFile(out + ".step");
        EXPECT_EQ(m.volumes, 1);
        EXPECT_EQ(m.faces, original.faces);
        // Lengths double, so volume grows by 2 * 2 * 2 = 8; a body of volume 6 would come out as
        // 48. The face count above stays as it was.
        EXPECT_NEAR(m.volume, 8 * original.volume, 1e-6 * m.volume);
    }
}

// The progress line names the body and its solids; Esc typed on the terminal interrupts the run
// before anything is written, any other key is ignored.
TEST_F(Acisconv, ProgressCountsBodiesAndEscInterrupts)
{
    ASSERT_EQ(Step(true, P("box.step"), P("esc_box.x_t")), 1);
    const struct {
        const char* keys;
        int code;
        const char* line;
    } CASES[] = {{"\x1b", 0, "Conversion interrupted"}, {"q", 1, "Body converted successfully"}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.line);
        ::unlink(P("esc_out.sat").c_str());
        std::string console;
        EXPECT_EQ(Acis(0, P("esc_box.x_t"), P("esc_out.sat"), 1.0, &console, c.keys), c.code);
        EXPECT_NE(console.find(c.line), std::string::npos) << console;
        // The output exists exactly when the status is 1. Both cases use the same name, so it is
        // unlinked before each run.
        EXPECT_EQ(Exists(P("esc_out.sat")), c.code == 1);
        if (c.code == 1) {
            EXPECT_NE(console.find("\rModel 1 of 1,  Lump 1 of 1,   Healing...        0%"), std::string::npos)
                << console;
            EXPECT_NE(console.find("Post-processing...     "), std::string::npos) << console;
        }
    }
}

// The first two inputs fail by their content or absence. The last two use a good part file, so
// only the scale, zero or negative, can be the cause.
TEST_F(Acisconv, RefusesOtherFilesAndBadScales)
{
    ASSERT_EQ(Step(true, P("box.step"), P("box.x_t")), 1);
    std::ofstream(P("other.sat")) << "700 0 1 0\n@33 Kernel body from somewhere else\n";
    const struct {
        const char* in;
        double scale;
    } CASES[] = {{"other.sat", 1.0}, {"missing.sat", 1.0}, {"box.x_t", 0.0}, {"box.x_t", -1.0}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.in);
        ::unlink(P("out.x_t").c_str());
        std::string console;
        EXPECT_EQ(Acis(1, P(c.in), P("out.x_t"), c.scale, &console), 0);
        EXPECT_NE(console.find("Failed/Aborted during Conversion"), std::string::npos);
        EXPECT_FALSE(Exists(P("out.x_t")));
        EXPECT_NE(Slurp(P("acis.log")).find("Error: "), std::string::npos);
    }
    // A file that is no whole record ends with FE_EXIT_REFUSED, which differs from the 0 of the
    // failed conversions above.
    std::ofstream(P("short.acp"), std::ios::binary) << std::string(799, '\0');
    EXPECT_EQ(RunProgram({TARKO_ACISCONV, P("short.acp")}), FE_EXIT_REFUSED);
}

}  // namespace
