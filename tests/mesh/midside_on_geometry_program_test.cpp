// Parabolic tetrahedra with "Midside Nodes on Surfaces" from a program file: a capsule gmsh's
// OpenCASCADE kernel wrote, meshed at size 8 with the distortion limit off, its deck judged by the
// kernel. The midside nodes on the solid's edges (the circles where the hemispheres meet the
// cylinder, the seams) stayed at their chords, up to 0.38 off, and the volume fell 4.2 % short; then
// those on the edges where the engine had split a hemisphere stayed 1.2e-3 inside it, on the
// engine's approximation of the edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string MIDSIDE_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/midside_on_geometry.py";
}  // namespace

TEST(MidsideOnGeometryProgram, CapsuleMidsideNodesLieOnItsFacesAndCurves)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "make", dir.path}).status, 0);
    ASSERT_EQ(BuildModelFromText("title \"Capsule\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n",
                                 dir.File("m.mod")),
              "");
    std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n"
                                           "{FIG}capsule.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                           "{~1340}<@10501>8<OK><@19507>1<@12004><PUSH><@13011><ON><@13010><OFF>"
                                           "<OK><OK>\n"
                                           "{FS}\n"
                                           "{FTM}<@14001><SP><@19000>V<OK>\ncapsule.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                           "#ECHO(deck done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Moving Midside Nodes Onto Surfaces..."), std::string::npos) << run.out;
    const TarkoRun judged = RunBuiltProgram(
        "/usr/bin/python3", dir.path, {MIDSIDE_SCRIPT, "judge", dir.File("capsule.step"), dir.File("capsule.nas")});
    ASSERT_EQ(judged.status, 0) << judged.err;
    int midside = 0, off = 0;
    double largest = -1, volume = 0, kernel = 0;
    ASSERT_EQ(std::sscanf(judged.out.c_str(), "midside %d off %d max %lf volume %lf kernel %lf", &midside, &off,
                          &largest, &volume, &kernel),
              5)
        << judged.out;
    EXPECT_GT(midside, 50) << judged.out;
    // The kernel's capsule: 250 pi + 500 pi / 3 = 1309.0 cubic millimetres.
    EXPECT_NEAR(kernel, 250 * M_PI + 500 * M_PI / 3, 1e-6 * kernel) << judged.out;
    EXPECT_NEAR(volume, kernel, 0.01 * kernel) << judged.out;
    // Every one on the geometry to the digits the deck's eight columns carry (six decimals here).
    EXPECT_EQ(off, 0) << judged.out;
    EXPECT_LT(largest, 1e-5) << judged.out;
}
