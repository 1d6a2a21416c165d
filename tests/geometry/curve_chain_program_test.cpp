// Geometry, Curve - Spline, Multiple Curves headless from a program file: three sides of a 10 x 6
// rectangle become one curve. With the solid engine the chain is joined exactly, so every sample of
// the new curve lies on the sides (geomtool samples, meshio and numpy measure); with the engine
// switched off the chain is sampled and fitted, and one curve is still made.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The rectangle (lines 1-4), then Multiple Curves over lines 1 to 3 (curve 5); the command
// repeats until Escape.
const char* kChain = R"($ three sides joined
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>10<@10012>6<@10013>0<OK>
{~1298}<@11701>1<@11702>3<OK><Esc>
{FS}
)";

// The largest distance of any sampled point of any curve from the rectangle's outline.
const char* kDeviation = R"(import meshio, numpy
p = meshio.read('c.msh').points[:, :2]
x, y = p[:, 0], p[:, 1]
d = numpy.minimum(numpy.minimum(numpy.abs(x), numpy.abs(x - 10)), numpy.minimum(numpy.abs(y), numpy.abs(y - 6)))
outside = numpy.maximum(numpy.maximum(-x, x - 10), numpy.maximum(-y, y - 6))
print('DEVIATION %.3e' % max(d.max(), outside.max()))
)";

double ChainDeviation(const TempFolder& dir)
{
    const TarkoRun sample = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/geomtool", dir.path,
                                            {"sample", "scratch.mod", "curves", "40", "c.msh"});
    if (sample.status != 0) return -1;
    std::ofstream(dir.File("deviation.py")) << kDeviation;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"deviation.py"});
    const size_t at = check.out.find("DEVIATION ");
    return check.status == 0 && at != std::string::npos ? std::stod(check.out.substr(at + 10)) : -1;
}

TEST(CurveChainProgram, MultipleCurvesJoinExactlyWithTheEngineAndFitWithout)
{
    struct Case {
        const char* name;
        const char* ini;
        bool exact;
    };
    const Case cases[] = {{"engine", "", true}, {"no engine", "[TARKO]\nGeomEngine=0\n", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText("title \"Chain\"\n", dir.File("scratch.mod")), "");
        std::ofstream(dir.File("TARKO.INI")) << k.ini;
        std::ofstream(dir.File("chain.prg")) << kChain;
        const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "chain.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                              {"dump", "scratch.mod"});
        EXPECT_NE(dump.out.find("type 4: 5 records"), std::string::npos) << dump.out << run.out;
        const double deviation = ChainDeviation(dir);
        ASSERT_GE(deviation, 0);
        // The fit through samples of the corners swings off the sides; the exact join does not.
        if (k.exact) EXPECT_LT(deviation, 1e-6);
        else EXPECT_GT(deviation, 1e-3);
    }
}

}  // namespace
