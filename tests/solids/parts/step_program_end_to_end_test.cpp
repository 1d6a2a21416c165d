// STEP files through the File menu from a program file: a box gmsh wrote is read through the STEP
// front end (File > Import > Geometry, its read options answered) and written back through File >
// Export > Geometry; gmsh measures the file the program wrote. The other translators the same
// way: a VDA-FS cube, a second-engine block converted on import, a box written as IGES and read
// back. A selection of only the second engine's solids is refused before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {
using xchg_test::Measure;
using xchg_test::MeasureFile;
const std::string STEP_PROGRAM_END_TO_END_BIN = TARKO_BINARY_DIR;

}  // namespace

TEST(StepProgram, BoxReadAndWrittenThroughTheFileMenu)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "make", dir.path}).status, 0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(
        RunBuiltProgram(STEP_PROGRAM_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"})
            .status,
        0);
    std::ofstream(dir.File("step_roundtrip.prg")) << "#DELAY(1)\n"
                                                     "{FIG}box.step<OK><@10002>1<OK>#OPT(Y)\n"
                                                     "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n"
                                                     "{FS}\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "step_roundtrip.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const Measure m = MeasureFile(dir.File("out.step"));
    EXPECT_EQ(m.volumes, 1) << run.out;
    EXPECT_EQ(m.faces, 6);
    EXPECT_NEAR(m.volume, 6.0, 1e-9 * 6);
    EXPECT_NEAR(m.area, 22.0, 1e-9 * 22);
}

TEST(StepProgram, OtherTranslatorsThroughTheFileMenu)
{
    const std::string toStep = "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n";
    const struct {
        const char* what;
        std::string program;  // after the model's import
        const char* written;
        double volume, area;
    } CASES[] = {
        // VDA Read Options with solids asked for (off by default): six faces joined into a cube.
        {"vda", "{FIG}cube.vda<OK><@13004><SP><OK>\n" + toStep, "out.step", 1, 6},
        // A block of the second engine converted to the first on import, so that it can be STEP;
        // 1 x 2 x 3 in the engines' unit, the metre, is 1000 x 2000 x 3000 mm in the file.
        {"conversion", "{FIG}b.sat<OK><@10002>1<@10011><SP><OK>#OPT(Y)\n" + toStep, "out.step", 6e9, 22e6},
        // The IGES format of the export dialog: file name first, then the solids.
        {"iges", "{FIG}box.step<OK><@10002>1<OK>#OPT(Y)\n{FTG}<@14006><SP><OK>out.igs<OK><@12503><SP><OK>\n", "out.igs",
         6, 22},
        // That IGES file read back through the IGES reader's "Alternate..." (the front end), and
        // the solid it gave (solid 2) written as STEP.
        {"iges back",
         "{FIG}box.step<OK><@10002>1<OK>#OPT(Y)\n{FTG}<@14006><SP><OK>box.igs<OK><@12503><SP><OK>\n"
         "{FIG}box.igs<OK><@12001><PUSH><OK>\n{FTG}<@14005><SP><OK><@11701>2<@11702>2<OK>out.step<OK>\n",
         "out.step", 6, 22},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "make", dir.path}).status, 0);
        ASSERT_EQ(RunBuiltProgram(
                      STEP_PROGRAM_END_TO_END_BIN + "/tools/enginetool", dir.path,
                      {STEP_PROGRAM_END_TO_END_BIN + "/libacisengine.so", "block", "1", "2", "3", "--save", "b.sat"})
                      .status,
                  0);
        std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/vda/cube.vda", dir.File("cube.vda"));
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(
            RunBuiltProgram(STEP_PROGRAM_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"})
                .status,
            0);
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << c.program << "#ECHO(written)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "run.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("written"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        const Measure m = MeasureFile(dir.File(c.written));
        EXPECT_EQ(m.volumes, 1) << run.out;
        EXPECT_EQ(m.faces, 6);
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume);
        EXPECT_NEAR(m.area, c.area, 1e-9 * c.area);
    }
}

TEST(StepProgram, SecondEngineSolidsAreSkippedAndNothingRuns)
{
    TempFolder dir;
    const std::string tool = STEP_PROGRAM_END_TO_END_BIN + "/tools/enginetool";
    ASSERT_EQ(
        RunBuiltProgram(tool, dir.path,
                        {STEP_PROGRAM_END_TO_END_BIN + "/libacisengine.so", "block", "1", "2", "3", "--save", "b.sat"})
            .status,
        0);
    ASSERT_EQ(
        RunBuiltProgram(tool, dir.path,
                        {STEP_PROGRAM_END_TO_END_BIN + "/libparaengine.so", "block", "1", "1", "1", "--save", "p.x_t"})
            .status,
        0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(
        RunBuiltProgram(STEP_PROGRAM_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status,
        0);
    // Solid 1 of the second engine, solid 2 of the first; only solid 1 is chosen for STEP.
    std::ofstream(dir.File("skip.prg")) << "#DELAY(1)\n"
                                           "{FIG}b.sat<OK><@10002>1<OK>#OPT(Y)\n"
                                           "{FIG}p.x_t<OK><@10002>1<OK>#OPT(Y)\n"
                                           "{FTG}<@14005><SP><OK><@11701>1<@11702>1<OK>#OPT(PUSH)\n"
                                           "#ECHO(after)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "skip.prg"});
    const size_t skipped = run.out.find("ACIS Solid 1 being skipped");
    const size_t none = run.out.find("No Parasolid Solids selected for output to STEP.");
    ASSERT_NE(skipped, std::string::npos) << run.out << run.err;
    ASSERT_NE(none, std::string::npos) << run.out << run.err;
    EXPECT_LT(skipped, none);
    EXPECT_NE(run.out.find("after"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << "no file was asked for: " << run.err;
    EXPECT_EQ(run.out.find("Input:"), std::string::npos) << "the front end ran: " << run.out;
}
