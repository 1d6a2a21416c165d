// STEP files through the File menu from a program file: a box gmsh wrote is read through the STEP
// front end (File > Import > Geometry, its read options answered) and written back through File >
// Export > Geometry; gmsh measures the file the program wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string BIN = TARKO_BINARY_DIR;
const std::string SHAPES = std::string(TARKO_SOURCE_DIR) + "/tests/frontends/xchg/xchg_shapes.py";

struct StepMeasure {
    int volumes = -1, faces = -1;
    double volume = 0, area = 0;
};
StepMeasure Measure(const TempFolder& dir, const std::string& file) {
    StepMeasure m;
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {SHAPES, "measure", dir.File(file)});
    const size_t last = run.out.find_last_of('\n', run.out.size() >= 2 ? run.out.size() - 2 : 0);
    std::sscanf(run.out.c_str() + (last == std::string::npos ? 0 : last + 1), "%d %d %lf %lf", &m.volumes, &m.faces,
                &m.volume, &m.area);
    return m;
}
}  // namespace

TEST(StepProgram, BoxReadAndWrittenThroughTheFileMenu) {
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {SHAPES, "make", dir.path}).status, 0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"load", "empty.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("step_roundtrip.prg")) << "#DELAY(1)\n"
                                                     "{FIG}box.step<OK><@10002>1<OK>#OPT(Y)\n"
                                                     "{FTG}<@14005><SP><OK><@12503><SP><OK>out.step<OK>\n"
                                                     "{FS}\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "step_roundtrip.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const StepMeasure m = Measure(dir, "out.step");
    EXPECT_EQ(m.volumes, 1) << run.out;
    EXPECT_EQ(m.faces, 6);
    EXPECT_NEAR(m.volume, 6.0, 1e-9 * 6);
    EXPECT_NEAR(m.area, 22.0, 1e-9 * 22);
}
