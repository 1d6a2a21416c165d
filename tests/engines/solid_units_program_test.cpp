// Tools > Convert Units from a program file on a model with a solid: the body's scale follows
// the length factor (Solid Properties measures the converted block) and its faces are faceted
// again at the new size (the saved facets, as dbtool lists them).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(SolidUnits, ConvertUnitsRescalesAndRefacetsTheBody)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(TARKO_ENGINETOOL, dir.path,
                              {TARKO_PARAENGINE, "block", "10", "20", "30", "--model", "m.mod", "--solids", "1"})
                  .status,
              0);
    // Length times 10, the derived factors recalculated; then the block's mass properties.
    std::ofstream(dir.File("units.prg")) << "{~1022}<@10501>10<OK>#OPT(Y)\n{~1720}1<OK>#OPT(N)\n{FS}\n"
                                            "#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "units.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const size_t at = run.out.find("Volume =");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_NEAR(std::stod(run.out.substr(at + 8)), 6.0e6, 1e-3) << run.out.substr(at, 40);

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "m.mod", "--solids"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    double largest = 0;
    int vertices = 0;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("vertex ", 0) != 0) continue;
        std::istringstream v(line.substr(7));
        int face = 0, index = 0;
        double x = 0, y = 0, z = 0;
        v >> face >> index >> x >> y >> z;
        largest = std::max({largest, x, y, z});
        vertices++;
    }
    EXPECT_GT(vertices, 0) << dump.out;
    EXPECT_NEAR(largest, 300.0, 1e-6) << dump.out;
}
