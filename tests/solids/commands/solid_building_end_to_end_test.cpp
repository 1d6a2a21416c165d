// The Solid menu from a program file: a block, then a radial pattern of four holes removed from
// it through the Primitives and Patterns dialogs, saved, reopened and saved again; the volume
// judged from the stored facets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string BIN = TARKO_BINARY_DIR;

double Volume(const TempFolder& dir, const std::string& model, std::string* line) {
    const TarkoRun dump = RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"dump", model, "--solids"});
    std::ofstream(dir.File(model + ".solids")) << dump.out;
    *line = RunBuiltProgram("/usr/bin/python3", dir.path,
                            {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py",
                             dir.File(model + ".solids")})
                .out;
    const size_t bar = line->rfind('|');
    return bar == std::string::npos ? -1.0 : std::stod(line->substr(bar + 1));
}
}  // namespace

TEST(SolidMenu, BlockWithAPatternOfHolesFromAProgramFile) {
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    // Block - Corner 2 x 4 x 1; then cylinders of radius 0.25 removed (height turned back to
    // Positive), four about (1, 2) starting at (1.5, 2).
    std::ofstream(dir.File("make.prg"))
        << "#DELAY(1)\n"
           "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"
           "{ESP}<@14103><SP><@14201><SP><@10171>1.5<@10172>2<@14003><SP><@10501>0.25<@10503>1"
           "<@12005><PUSH><@14003><SP><@10171>1<@10172>2<@11403>4<@10503>360<OK><OK>\n"
           "{FS}\n#ECHO(made)\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const double exact = 8 - 4 * M_PI * 0.25 * 0.25;
    std::string line;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line;
    EXPECT_EQ(line.rfind("Primitive|", 0), 0u) << "one solid: " << line;

    std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "again.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line;
}
