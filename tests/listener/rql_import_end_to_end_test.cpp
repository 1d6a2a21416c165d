// An RQL stream imported by the built program through File, Import, Geometry from a program file:
// the listener turns the plate with three holes into a sheet in the open model, whose area is the
// plate's analytic area whatever import scale factor the read options hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kPlateHoles = "/usr/bin/python3 " TARKO_SOURCE_DIR "/tests/listener/plate_holes.py ";

double Number(const std::string& command)
{
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1.0;
    double v = -1.0;
    if (std::fscanf(p, "%lf", &v) != 1) v = -1.0;
    pclose(p);
    return v;
}

}  // namespace

TEST(RqlImportEndToEnd, PlateWithThreeHolesBecomesASheetOfItsArea)
{
    for (const char* scale : {"1", "39.37"}) {
        SCOPED_TRACE(scale);
        TempFolder dir;
        const double analytic = Number(kPlateHoles + "stream '" + dir.File("plate.rql") + "'");
        ASSERT_GT(analytic, 3.0);
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", "empty.txt"}).status, 0);
        // The read options' scale factor is the preference the program starts with.
        std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nAMMGeomScale=" << scale << "\n";
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIG}plate.rql<OK><OK>\n{FS}\n#ECHO(imported)\n";
        const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "import.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("imported"), std::string::npos) << run.out;
        const TarkoRun dump = RunBuiltProgram(kDbtool, dir.path, {"dump", "plate.mod", "--solids"});
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_NE(dump.out.find("solid 1 "), std::string::npos) << dump.out.substr(0, 400);
        EXPECT_EQ(dump.out.find("solid 2 "), std::string::npos);
        std::ofstream(dir.File("solids.txt")) << dump.out;
        const double area = Number(kPlateHoles + "area '" + dir.File("solids.txt") + "'");
        EXPECT_NEAR(area, analytic, 1e-3);
    }
}
