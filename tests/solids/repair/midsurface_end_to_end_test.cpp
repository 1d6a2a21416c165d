// A thin plate from a STEP file to a solved shell model, headless from one program file: the
// 100 x 50 x 2 solid is imported, Midsurface > Automatic makes its mid-sheet, Assign Mesh
// Attributes gives it a plate property of the wall thickness, the sheet is meshed with
// quadrilaterals and written as a NASTRAN deck. The deck goes through meshio to CalculiX,
// clamped along x = 0 under a uniform pressure, and the deflection must agree with plate theory
// for a 2-thick strip.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string MIDSURFACE_END_TO_END_BIN = TARKO_BINARY_DIR;

// Imports plate.step at scale 1 (faces 1 to 6), mid-surfaces them at target 2.5 (the sheet's face
// is 7), gives face 7 a steel plate property, sizes it at 10, meshes it with quadrilaterals and
// writes plate.nas.
const char* const MIDSURFACE_PROGRAM = "#DELAY(1)\n"
                                       "{FIG}plate.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                       "{~1135}<@11701>1<@11702>6<OK><@11001>2.5<OK>\n"
                                       "{~1139}<@11701>7<@11702>7<OK><@11401>Steel<@11300>200000<@11306>0.3<OK>\n"
                                       "{~1332}<@11701>7<@11702>7<OK><@10501>10<OK>\n"
                                       "{SGF}<@11701>7<@11702>7<OK><@19507>1<@14002><ON><OK>\n"
                                       "{FTM}<@14001><SP><OK>\nplate.nas<OK>\n<OK>\n"
                                       "{FS}\n"
                                       "#ECHO(plate done)\n";

std::string MidsurfaceEndToEndReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(MidsurfaceEndToEnd, SteelPlateFromStepIsMidSurfacedMeshedAndSolvedAsAShell)
{
    TempFolder dir;
    const TarkoRun made =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {"-c", "import gmsh\ngmsh.initialize()\ngmsh.option.setNumber('General.Terminal', 0)\n"
                               "gmsh.model.occ.addBox(0, 0, 0, 100, 50, 2)\ngmsh.model.occ.synchronize()\n"
                               "gmsh.write('plate.step')\ngmsh.finalize()\n"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(MIDSURFACE_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "plate.mod", "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File("midsurface.prg")) << MIDSURFACE_PROGRAM;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "midsurface.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("plate done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Extracting Mid-Surfaces..."), std::string::npos) << run.out;

    // The sheet's plate property carries the wall thickness into the deck.
    const std::string deck = MidsurfaceEndToEndReadAll(dir.File("plate.nas"));
    const size_t shell = deck.find("\nPSHELL");
    ASSERT_NE(shell, std::string::npos) << deck;
    EXPECT_EQ(std::stod(deck.substr(shell + 1 + 24, 8)), 2.0) << deck.substr(shell + 1, 80);

    // Ten by five quadrilaterals of thickness 2, clamped at x = 0 under a pressure of 0.01.
    const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                            {std::string(TARKO_SOURCE_DIR) + "/tests/automation/plate_ccx.py",
                                             dir.File("plate.nas"), dir.path, "200000", "0.3", "2", "0.01", "100"});
    EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
    EXPECT_NE(judged.out.find("quads 50 nodes 66"), std::string::npos) << judged.out;
}
