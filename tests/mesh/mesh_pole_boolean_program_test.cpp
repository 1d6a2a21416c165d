// A sphere less a cylinder whose wall runs through the sphere's pole, made from a program file with
// the Primitives dialog and written as a STEP file: gmsh measures the solid the subtraction left.
// The sphere is split at its poles; the kit's Boolean of those faces left the cylinder's faces
// inside the untouched sphere, and splitting the merged result again along meridians through the
// pole gave a broken solid that gmsh reads as no volume.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string POLE_BOOLEAN_BIN = TARKO_BINARY_DIR;
}  // namespace

TEST(PoleBooleanProgram, CylinderThroughThePoleIsTakenFromTheSphere)
{
    // The part of the cylinder (radius 0.3 about x = 0.3, from z = 0 up) inside the unit sphere:
    // the disc's integral of the sphere's height, by scipy's dblquad.
    const double removed = 0.262568417879768;
    const double exact = (4 * M_PI / 3 - removed) * 1e9;  // mm^3 in the STEP file
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "title \"Pole\"\n";
    ASSERT_EQ(RunBuiltProgram(POLE_BOOLEAN_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("make.prg"))
        << "#DELAY(1)\n{ESP}<@14005><SP><@10501>1<OK>\n"
           "{ESP}<@14003><SP><@14103><SP><@14201><SP><@10171>0.3<@10172>0<@10501>0.3<@10503>2<OK>\n"
           "{FTG}<@14005><SP><OK><@12503><SP><OK>cut.step<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const xchg_test::Measure m = xchg_test::MeasureFile(dir.File("cut.step"));
    EXPECT_EQ(m.volumes, 1) << run.out;
    EXPECT_NEAR(m.volume, exact, 1e-6 * exact) << run.out;
}
