// Surfaces, volumes, variables and texts headless from program files: a plate outline with a hole
// made into a boundary (dbtool's counts, geomtool's inside test), a hole outside answered No, the
// bracket whose sides are extruded by a variable's value (gmsh, meshio), and a quarter-cylinder
// volume whose sampled hexahedra add up to the analytic volume (meshio, numpy).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

void SurfaceProgramWriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string SurfaceProgramOutput(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

std::string SurfaceProgramDump(const std::string& model)
{
    return SurfaceProgramOutput(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + model + "'");
}

// A 10 x 6 rectangle (lines 1-4) and a 2 x 2 square inside it (lines 5-8), selected together.
const char* kPlate = R"($ plate with a hole
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>10<@10012>6<@10013>0<OK>
{~1164}<@10011>4<@10012>2<@10013>0<OK><@10011>6<@10012>4<@10013>0<OK>
{~1334}<@11701>1<@11702>8<OK><Esc>
{FS}
)";

TEST(SurfaceProgram, PlateWithHoleBecomesOneBoundary)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Plate\"\n", dir.File("scratch.mod")), "");
    SurfaceProgramWriteFile(dir.File("plate.prg"), kPlate);
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "plate.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string dump = SurfaceProgramDump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 4: 8 records"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 5: 1 records"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 32: 1 records"), std::string::npos) << dump;

    const std::string geomtool = std::string(TARKO_BINARY_DIR) + "/tools/geomtool";
    // Near a corner of the plate: inside; the middle is the hole.
    const TarkoRun corner =
        RunBuiltProgram(geomtool, dir.path, {"inside", "scratch.mod", "boundary", "1", "0.1", "0.1"});
    const TarkoRun middle =
        RunBuiltProgram(geomtool, dir.path, {"inside", "scratch.mod", "boundary", "1", "0.5", "0.5"});
    EXPECT_EQ(corner.out, "1\n") << corner.err;
    EXPECT_EQ(middle.out, "0\n") << middle.err;
}

// The second square lies outside the rectangle: the question is answered No (#OPT(N)).
const char* kOutside = R"($ hole outside
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>10<@10012>6<@10013>0<OK>
{~1164}<@10011>20<@10012>2<@10013>0<OK><@10011>21<@10012>3<@10013>0<OK>
{~1334}<@11701>1<@11702>8<OK>#OPT(N)
{FS}
)";

TEST(SurfaceProgram, HoleOutsideAnsweredNoWritesNoBoundary)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Plate\"\n", dir.File("scratch.mod")), "");
    SurfaceProgramWriteFile(dir.File("outside.prg"), kOutside);
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "outside.prg"});
    EXPECT_EQ(run.out.find("Boundary 1 Created."), std::string::npos) << run.out << run.err;
    const std::string dump = SurfaceProgramDump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 4: 8 records"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("type 32:"), std::string::npos) << dump;
}

// The bracket: the plate outline with its hole made into a boundary, a variable THICK defined in
// the Variables dialog and used as the extrusion length of the outline's four sides, and a text
// note at a model position.
const char* kBracket = R"($ bracket
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>10<@10012>6<@10013>0<OK>
{~1164}<@10011>4<@10012>2<@10013>0<OK><@10011>6<@10012>4<@10013>0<OK>
{~1334}<@11701>1<@11702>8<OK><Esc>
{~1234}<@19000>THICK<@11401>0.25*2<OK><Esc>
{~1206}<@11701>1<@11702>4<OK><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>!THICK<OK><Esc>
{~1219}<@11401>Bracket plate<OK><@10011>5<@10012>7<@10013>0<OK><Esc>
{FS}
)";

// The program's own surfaces: the run has the solid engine switched off (with an engine the
// extrusion makes engine sheets instead; see the next test).
TEST(SurfaceProgram, BracketWithVariableThicknessAndNote)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Bracket\"\n", dir.File("scratch.mod")), "");
    SurfaceProgramWriteFile(dir.File("bracket.prg"), kBracket);
    SurfaceProgramWriteFile(dir.File("TARKO.INI"), "[TARKO]\nGeomEngine=0\n");
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "bracket.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string dump = SurfaceProgramDump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 5: 5 records"), std::string::npos) << dump;   // boundary and four sides
    EXPECT_NE(dump.find("type 21: 1 records"), std::string::npos) << dump;  // the note
    EXPECT_NE(dump.find("type 27: 1 records"), std::string::npos) << dump;  // THICK
    EXPECT_NE(dump.find("type 32: 1 records"), std::string::npos) << dump;

    // A side sampled for gmsh: it rises by THICK.
    const std::string geomtool = std::string(TARKO_BINARY_DIR) + "/tools/geomtool";
    const TarkoRun sample =
        RunBuiltProgram(geomtool, dir.path, {"sample", "scratch.mod", "surface", "2", "4", "s.msh"});
    ASSERT_EQ(sample.status, 0) << sample.err;
    const TarkoRun check = RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-check", "s.msh", "-v", "2"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    SurfaceProgramWriteFile(dir.File("z.py"), R"(import meshio
m = meshio.read('s.msh')
print('ZMAX %.6f' % m.points[:, 2].max())
)");
    const TarkoRun z = RunBuiltProgram("/usr/bin/python3", dir.path, {"z.py"});
    ASSERT_EQ(z.status, 0) << z.err;
    EXPECT_NE(z.out.find("ZMAX 0.500000"), std::string::npos) << z.out;
}

// The same bracket with the first solid engine (the default): the four sides become engine sheets
// (one sheet body each, their faces as surface records) and the extruded lines go to the
// construction layer; the boundary, note and variable are the program's own as before.
TEST(SurfaceProgram, BracketSidesBecomeEngineSheets)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Bracket\"\n", dir.File("scratch.mod")), "");
    SurfaceProgramWriteFile(dir.File("bracket.prg"), kBracket);
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "bracket.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string dump = SurfaceProgramDump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 39: 4 records"), std::string::npos) << dump;  // four sheet bodies
    EXPECT_NE(dump.find("type 5: 5 records"), std::string::npos) << dump;   // the boundary and four faces
    EXPECT_NE(dump.find("type 21: 1 records"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 27: 1 records"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 32: 1 records"), std::string::npos) << dump;
}

// A quarter-disc revolved about Z into a wedge volume (Geometry, Volume, Cylinder: radius 2,
// height 3, angle 90), sampled by geomtool as hexahedra whose summed volume meshio and numpy
// compare with pi r^2 h / 4.
const char* kQuarterCylinder = R"($ quarter cylinder volume
{~1217}<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>3<OK><@10011>0<@10012>0<@10013>0<@10021>1<@10022>0<@10023>0<OK><@10501>2<@10505>90<OK><Esc>
{FS}
)";

TEST(SurfaceProgram, QuarterCylinderVolumeHasTheAnalyticVolume)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Quarter\"\n", dir.File("scratch.mod")), "");
    SurfaceProgramWriteFile(dir.File("quarter.prg"), kQuarterCylinder);
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "quarter.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string dump = SurfaceProgramDump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 6: 1 records"), std::string::npos) << dump;
    const std::string geomtool = std::string(TARKO_BINARY_DIR) + "/tools/geomtool";
    const TarkoRun sample =
        RunBuiltProgram(geomtool, dir.path, {"sample", "scratch.mod", "volume", "1", "24", "v.msh"});
    ASSERT_EQ(sample.status, 0) << sample.err;
    // The wedge's axis edge is a collapsed side of the sampled grid, so gmsh would flag its
    // repeated nodes; meshio reads the file as it is.
    SurfaceProgramWriteFile(dir.File("vol.py"), R"(import meshio, numpy as np
m = meshio.read('v.msh')
p = m.points
total = 0.0
for b in m.cells:
    if b.type != 'hexahedron':
        continue
    h = p[b.data]
    # Six tetrahedra of each hexahedron around its 0-6 diagonal.
    for a, c, d in ((1, 2, 6), (2, 3, 6), (3, 7, 6), (7, 4, 6), (4, 5, 6), (5, 1, 6)):
        total += np.abs(np.einsum('ij,ij->i', h[:, a] - h[:, 0], np.cross(h[:, c] - h[:, 0], h[:, d] - h[:, 0]))).sum() / 6
exact = np.pi * 2.0 ** 2 * 3.0 / 4
print('RATIO %.6f' % (total / exact))
)");
    const TarkoRun vol = RunBuiltProgram("/usr/bin/python3", dir.path, {"vol.py"});
    ASSERT_EQ(vol.status, 0) << vol.err;
    const double ratio = std::atof(vol.out.substr(vol.out.find("RATIO ") + 6).c_str());
    EXPECT_NEAR(ratio, 1.0, 0.005) << vol.out;
}

}  // namespace
