// geomtool as a program: a brick volume on a quarter of a thick cylindrical shell, loaded from
// fixture text, is sampled as a hexahedral grid that gmsh checks and whose summed volume (meshio
// and numpy) is the shell's; surfaces and curves sample to quads and lines; bad calls are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string Geomtool() { return std::string(TARKO_BINARY_DIR) + "/tools/geomtool"; }

// r from 1 to 2, a quarter turn, z from 0 to 1; faces share their edge curves.
const char* const kShell = R"(point 1 0 0 0
point 2 0 0 1
point 3 1 0 0
point 4 0.70710678118654757 0.70710678118654757 0
point 5 0 1 0
point 6 2 0 0
point 7 1.4142135623730951 1.4142135623730951 0
point 8 0 2 0
point 9 1 0 1
point 10 0.70710678118654757 0.70710678118654757 1
point 11 0 1 1
point 12 2 0 1
point 13 1.4142135623730951 1.4142135623730951 1
point 14 0 2 1
line 1 3 6
arc 2 1 6 7 8
line 3 8 5
arc 4 1 5 4 3
line 5 9 12
arc 6 2 12 13 14
line 7 14 11
arc 8 2 11 10 9
line 9 6 12
line 11 9 3
line 13 8 14
line 18 5 11
surface 1 3 1 2 3 4
surface 2 3 5 6 7 8
surface 3 0 1 9 5 11 rev=0010
surface 4 3 2 13 6 9 rev=0011
surface 5 0 3 13 7 18 rev=1001
surface 6 3 4 18 8 11 rev=1000
volume 1 0 1 2 3 4 5 6
)";

const char* const kVolumeSum = R"(import sys, meshio, numpy as np
m = meshio.read(sys.argv[1])
hexes = [b.data for b in m.cells if b.type == "hexahedron"][0]
p = m.points
total = 0.0
for t in ((0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6), (0, 5, 1, 6)):
    a, b, c, d = (p[hexes[:, i]] for i in t)
    total += np.abs(np.einsum("ij,ij->i", b - a, np.cross(c - a, d - a))).sum() / 6.0
print("%.12f %d" % (total, len(hexes)))
)";

}  // namespace

TEST(Geomtool, ShellSectorSamplesToItsVolume)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kShell, dir.File("shell.mod")), "");
    const TarkoRun hex = RunBuiltProgram(Geomtool(), dir.path, {"sample", "shell.mod", "volume", "1", "16", "hex.msh"});
    ASSERT_EQ(hex.status, 0) << hex.err;
    const TarkoRun check = RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-check", "hex.msh", "-v", "2"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::ofstream(dir.File("sum.py")) << kVolumeSum;
    const TarkoRun sum = RunBuiltProgram("/usr/bin/python3", dir.path, {"sum.py", "hex.msh"});
    ASSERT_EQ(sum.status, 0) << sum.err;
    std::istringstream in(sum.out);
    double volume = 0;
    int count = 0;
    in >> volume >> count;
    const double exact = 3.14159265358979 / 4 * 3;
    EXPECT_EQ(count, 16 * 16 * 16);
    EXPECT_NEAR(volume, exact, 0.005 * exact);

    const TarkoRun quads = RunBuiltProgram(Geomtool(), dir.path, {"sample", "shell.mod", "surface", "4", "8", "s.msh"});
    ASSERT_EQ(quads.status, 0) << quads.err;
    const TarkoRun lines = RunBuiltProgram(Geomtool(), dir.path, {"sample", "shell.mod", "curves", "5", "c.msh"});
    ASSERT_EQ(lines.status, 0) << lines.err;
    for (const char* f : {"s.msh", "c.msh"}) {
        const TarkoRun ok = RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-check", f, "-v", "2"});
        EXPECT_EQ(ok.status, 0) << f << ok.err;
    }
}

TEST(Geomtool, RefusesBadCalls)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kShell, dir.File("shell.mod")), "");
    EXPECT_EQ(RunBuiltProgram(Geomtool(), dir.path, {"sample", "shell.mod", "volume", "9", "4", "x.msh"}).status, 2);
    EXPECT_EQ(RunBuiltProgram(Geomtool(), dir.path, {"inside", "shell.mod", "boundary", "1", "0.5", "0.5"}).status, 2);
    EXPECT_EQ(RunBuiltProgram(Geomtool(), dir.path, {"sample", "shell.mod", "volume", "1", "0", "x.msh"}).status, 2);
    // A model it cannot open ends 2 as in the other tools that read models.
    EXPECT_EQ(RunBuiltProgram(Geomtool(), dir.path, {"sample", "none.mod", "curves", "3", "x.msh"}).status, 2);
}

// A model holding the sheets of an IGES file and a line of its own: a face of a sheet samples on
// the solid engine's geometry (within the plate's box), and the curves are sampled whole, the
// sheets' edges with the line. The face was refused by name ("the solid engine holds it") and
// the sheets' edges passed over.
TEST(Geomtool, FacesAndEdgesOfSheetsSampleOnTheEnginesGeometry)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/iges/plate_hole.igs", dir.File("plate_hole.igs"));
    ASSERT_EQ(BuildModelFromText("point 1 0 0 50\npoint 2 10 0 50\nline 1 1 2\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIG}plate_hole.igs<OK><@13007><SP><OK>\n{FS}\n#ECHO(saved)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun face = RunBuiltProgram(Geomtool(), dir.path, {"sample", "m.mod", "surface", "1", "4", "f.msh"});
    ASSERT_EQ(face.status, 0) << face.err;
    const std::string zOf = "import meshio, sys; p = meshio.read(sys.argv[1]).points; "
                            "print(len(p), p[:, 2].min(), p[:, 2].max())";
    const std::string inBox = "import meshio, sys; p = meshio.read(sys.argv[1]).points; "
                              "print(len(p), ((p >= -1e-9) & (p <= [10 + 1e-9, 6 + 1e-9, 1 + 1e-9])).all())";
    const TarkoRun grid = RunBuiltProgram("/usr/bin/python3", dir.path, {"-c", inBox, dir.File("f.msh")});
    EXPECT_NE(grid.out.find("25 True\n"), std::string::npos) << grid.out << grid.err;
    const TarkoRun curves = RunBuiltProgram(Geomtool(), dir.path, {"sample", "m.mod", "curves", "2", "c.msh"});
    ASSERT_EQ(curves.status, 0) << curves.err;
    // The line's three nodes at z = 50 and the plate's edges at z = 0.
    const TarkoRun read = RunBuiltProgram("/usr/bin/python3", dir.path, {"-c", zOf, dir.File("c.msh")});
    EXPECT_NE(read.out.find(" 0.0 50.0\n"), std::string::npos) << read.out << read.err;
}
