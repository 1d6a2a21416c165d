// vdaconv run as a program on hand-written VDA-FS files; the bodies it writes are exported to
// STEP by stepconv and measured by gmsh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "core/records/translator_params_record.h"
#include "frontends/vdaconv/vda_reader.h"
#include "tests/frontends/xchg/xchg_test_util.h"

namespace {

using namespace xchg_test;

const std::string VDA = std::string(TARKO_FIXTURES) + "/vda/";

class Vdaconv : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/vdaconv_test_XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    void TearDown() override { RemoveFolder(dir); }
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // keys non-null: run on a terminal on which they were typed.
    int Vda(const std::string& in, const std::string& out, std::string* console = nullptr, bool solids = true,
            const char* keys = nullptr)
    {
        VdaParams p;
        std::memset(&p, 0, sizeof p);
        p.head.direction = 1;
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", in.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", out.c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("vda.log").c_str());
        p.readFreeCurves = p.readUntrimmed = p.readTrimmed = 1;
        p.readSolids = solids ? 1 : 0;
        std::ofstream(P("params.vdp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        if (keys != nullptr) return RunOnTerminal({TARKO_VDACONV, P("params.vdp")}, keys, console);
        return RunProgram({TARKO_VDACONV, P("params.vdp")}, console);
    }
    // The part file as gmsh measures it after stepconv writes it as STEP.
    Measure Measured(const std::string& part)
    {
        StepParams p;
        std::memset(&p, 0, sizeof p);
        std::snprintf(p.head.inputPath, XLATE_PATH_SIZE, "%s", part.c_str());
        std::snprintf(p.head.outputPath, XLATE_PATH_SIZE, "%s", (part + ".step").c_str());
        std::snprintf(p.head.logPath, XLATE_PATH_SIZE, "%s", P("step").c_str());
        std::ofstream(P("params.stp"), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
        EXPECT_EQ(RunProgram({TARKO_STEPCONV, P("params.stp")}), 1);
        return MeasureFile(part + ".step");
    }
};

TEST_F(Vdaconv, FixturesGiveTheirAreasAndTheCubeItsVolume)
{
    const double parabola = 2 * (2 * std::sqrt(5.0) + std::asinh(2.0)) / 4;
    const struct {
        const char* file;
        int volumes;
        double volume, area;
    } CASES[] = {{"plate_hole.vda", 0, 0, 56}, {"cylinder_patch.vda", 0, 0, parabola}, {"cube.vda", 1, 1, 6}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.file);
        std::string console;
        const std::string out = P(std::string(c.file) + ".x_t");
        ASSERT_EQ(Vda(VDA + c.file, out, &console), 0);
        EXPECT_NE(console.find("=> Vda Read Successful!"), std::string::npos);
        EXPECT_NE(console.find("=> Parasolid Model saved as..."), std::string::npos);
        const Measure m = Measured(out);
        EXPECT_EQ(m.volumes, c.volumes);
        EXPECT_NEAR(m.area, c.area, 1e-6 * c.area);
        EXPECT_NEAR(m.volume, c.volume, 1e-6);
    }
    // Without solids asked for, the cube's faces stay six sheets.
    ASSERT_EQ(Vda(VDA + "cube.vda", P("faces.x_t"), nullptr, false), 0);
    const Measure faces = Measured(P("faces.x_t"));
    EXPECT_EQ(faces.volumes, 0);
    EXPECT_EQ(faces.faces, 6);
}

TEST_F(Vdaconv, EscOnTheTerminalStopsTheConversionAndWritesNothing)
{
    const struct {
        const char* keys;
        int code;
    } CASES[] = {{"\x1b", VDA_ERR_ABORT}, {"q", 0}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.code);
        ::unlink(P("cube.x_t").c_str());
        std::string console;
        EXPECT_EQ(Vda(VDA + "cube.vda", P("cube.x_t"), &console, true, c.keys), c.code) << console;
        EXPECT_EQ(Exists(P("cube.x_t")), c.code == 0);
        EXPECT_EQ(console.find("=> Vda Read Failed!\tError Code 7") != std::string::npos, c.code != 0) << console;
    }
}

TEST_F(Vdaconv, RoundTripThroughVdaFsKeepsAreasAndVolume)
{
    const struct {
        const char* file;
        int volumes;
        double volume, area;
    } CASES[] = {{"plate_hole.vda", 0, 0, 56}, {"cube.vda", 1, 1, 6}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.file);
        const std::string part = P(std::string(c.file) + ".x_t"), back = P(std::string(c.file) + "_back.x_t");
        ASSERT_EQ(Vda(VDA + c.file, part), 0);
        std::string console;
        ASSERT_EQ(Vda(part, back, &console), 0) << Slurp(P("vda.log"));
        EXPECT_NE(console.find("=> Parasolid -> Vda -> Parasolid Loop Test Successful!"), std::string::npos);
        const Measure m = Measured(back);
        EXPECT_EQ(m.volumes, c.volumes);
        EXPECT_NEAR(m.area, c.area, 1e-6 * c.area);
        EXPECT_NEAR(m.volume, c.volume, 1e-6);
    }
    // A plate with a round hole, from gmsh's STEP: its rational circles and cylinder are written
    // as polynomial approximations, so the plate comes back close, not exact.
    ASSERT_EQ(RunProgram({"/usr/bin/python3", SCRIPT, "make", dir}), 0);
    StepParams s;
    std::memset(&s, 0, sizeof s);
    s.head.direction = 1;
    std::snprintf(s.head.inputPath, XLATE_PATH_SIZE, "%s", P("plate_hole.step").c_str());
    std::snprintf(s.head.outputPath, XLATE_PATH_SIZE, "%s", P("plate.x_t").c_str());
    std::snprintf(s.head.logPath, XLATE_PATH_SIZE, "%s", P("step").c_str());
    s.advanced[0] = 1;
    std::ofstream(P("params.stp"), std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
    ASSERT_EQ(RunProgram({TARKO_STEPCONV, P("params.stp")}), 1);
    ASSERT_EQ(Vda(P("plate.x_t"), P("plate_back.x_t")), 0) << Slurp(P("vda.log"));
    const Measure original = MeasureFile(P("plate_hole.step"));
    const Measure m = Measured(P("plate_back.x_t"));
    EXPECT_EQ(m.volumes, 1);
    EXPECT_EQ(m.faces, original.faces);
    EXPECT_NEAR(m.area, original.area, 5e-4 * original.area);
    EXPECT_NEAR(m.volume, original.volume, 2e-3 * original.volume);
}

TEST_F(Vdaconv, BadFilesFailWithTheirCodeAndNoOutput)
{
    const std::string cube = Slurp(VDA + "cube.vda");
    const struct {
        const char* name;
        std::string text;
        int code;
    } CASES[] = {
        {"garbage.vda", "this is not VDA-FS\n", VDA_ERR_SYNTAX},
        {"truncated.vda", cube.substr(0, cube.size() / 2), -1},
        {"short_curve.vda", "C1      = CURVE / 1, 0., 1., 2, 0., 1., 0.\n", VDA_ERR_ENTITY},
        {"no_surface.vda", "K1      = CONS / S9, 0., 1., 1, 0., 1., 2, 0., 1., 0., 1.\n", VDA_ERR_REFERENCE},
        {"huge_count.vda", "C1      = CURVE / 99999999, 0., 1.\n", VDA_ERR_ENTITY},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        std::ofstream(P(c.name)) << c.text;
        std::string console;
        const int code = Vda(P(c.name), P("out.x_t"), &console);
        if (c.code >= 0) EXPECT_EQ(code, c.code);
        else EXPECT_GT(code, 1);  // a reader failure, whichever the cut falls in
        EXPECT_NE(console.find("=> Vda Read Failed!"), std::string::npos);
        EXPECT_FALSE(Exists(P("out.x_t")));
        EXPECT_NE(Slurp(P("vda.log")).find("(ERROR): "), std::string::npos);
    }
    EXPECT_EQ(Vda(P("missing.vda"), P("out.x_t")), VDA_ERR_OPEN);
    // Points only: read, nothing to save, no output; other kinds of input are not this program's.
    std::ofstream(P("POINTS.VDA")) << "P1      = POINT / 1., 2., 3.\n";
    std::string console;
    EXPECT_EQ(Vda(P("POINTS.VDA"), P("out.x_t"), &console), 0);
    EXPECT_NE(console.find("=> Nothing to Save!"), std::string::npos);
    EXPECT_EQ(Vda(P("model.txt"), P("out.x_t")), 0);
    EXPECT_FALSE(Exists(P("out.x_t")));
}

TEST(VdaReader, ContinuationCommentsAndSequenceColumns)
{
    // Columns 73 to 80 hold a sequence field that is no part of the values.
    auto card = [](std::string s, int seq) {
        s.resize(72, ' ');
        char field[16];
        std::snprintf(field, sizeof field, "%08d\n", seq);
        return s + field;
    };
    const std::string text = "$$ a comment line\n"
                             "HEAD    = HEADER / 1\n"
                             "any text / = , here\n" +
                             card("C1      = CURVE / 2, 0., 1., 3.,", 1) +
                             card("          2, 1.D0, 1., 0., 0., 0., 0.,", 2) +
                             card("          2, 2., 1., 0., 0., 0., 0.", 3) + "G1      = GROUP / C1\n";
    VdaModel m;
    std::string where;
    ASSERT_EQ(Vda_Parse(text.data(), text.size(), &m, &where), VDA_OK) << where;
    ASSERT_EQ(m.curves.size(), 1u);
    EXPECT_EQ(m.header.size(), 1u);
    EXPECT_EQ(m.skipped, 1);
    double xyz[3];
    Vda_EvalCurve(m.curves[0], 2.0, xyz);  // second segment, local 0.5
    EXPECT_DOUBLE_EQ(xyz[0], 2.5);
}

}  // namespace
