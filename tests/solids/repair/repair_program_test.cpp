// Explode, Stitch and Cleanup from their menu rows, headless from a program file: a 2 x 4 x 1
// block explodes into six sheets, which stitch back (gap tolerance from its dialog) into one
// solid that passes the geometry check of the Cleanup dialog; the volume is judged from the
// stored facets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string BIN = TARKO_BINARY_DIR;
}  // namespace

TEST(RepairProgram, BlockExplodedStitchedAndCheckedFromTheMenu) {
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("repair.prg")) << "#DELAY(1)\n"
                                             "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"
                                             "{~1143}<@11701>1<@11702>1<OK>\n"
                                             "{~1274}<@11701>1<@11702>100<OK><@11001>1e-5<OK>\n"
                                             "{~1288}<@11701>1<@11702>100<OK><@13003><ON><OK>\n"
                                             "{FS}\n#ECHO(repair done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "repair.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("repair done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Exploded Solid 1 into 6 surfaces."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Surfaces successfully stitched."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("passes Geometry Checking"), std::string::npos) << run.out;

    const TarkoRun dump = RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"dump", "m.mod", "--solids"});
    std::ofstream(dir.File("m.solids")) << dump.out;
    const std::string line = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py",
                                              dir.File("m.solids")})
                                 .out;
    // One solid, of the block's volume.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
    const size_t bar = line.rfind('|');
    ASSERT_NE(bar, std::string::npos) << line;
    EXPECT_NEAR(std::stod(line.substr(bar + 1)), 8.0, 1e-6) << line;
}
